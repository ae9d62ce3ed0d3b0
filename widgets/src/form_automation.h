// The form's answers to the automation messages (widgets/automation.h).
#pragma once

#include <cstdint>

namespace widgets {

class TForm;

// [ui thread] Whether `msg` is an automation message.
bool IsAutomationMessage(uint32_t msg);

// [ui thread] Answers automation message `msg` whose record lies at `lparam`
// by driving `form`; returns what the send returns. Never throws. The form
// may be freed by the time it returns (a close with caFree), so the caller
// must run it inside a DispatchScope of the form and not touch the form
// after that scope.
intptr_t AnswerAutomation(TForm& form, uint32_t msg, intptr_t lparam);

}  // namespace widgets
