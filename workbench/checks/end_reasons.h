// What the reasons a run ends with mean, and what to try: the reports of
// the instrument library's catalogue (in the run's language) explained in
// English for the workbench's user.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace wb {

// The explanation of `reason`, the report text the run ended with (a
// catalogue message, possibly followed by numbers); nothing for a reason
// that is not an early end. `message` gives catalogue message N in the run's
// language. `reportBefore` is the run's report at the same step just before
// the reason (empty if none): a pass that fails reports the cause there.
std::optional<std::string> ExplainEndReason(const std::u16string& reason,
                                            const std::function<std::u16string(int)>& message,
                                            const std::u16string& reportBefore = {});

}  // namespace wb
