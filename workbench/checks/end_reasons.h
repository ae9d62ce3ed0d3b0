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

// What to try for the cause a report of the numerical library gives for a
// step without a solution (the vertices or the loop it names).
std::string WhatToTryFor(const std::u16string& cause);

// The explanation of a note the numerical library gives the host after a
// run (numlib/run_notes.h); nothing for a note it does not know.
std::optional<std::string> ExplainSolverNote(const std::u16string& note);

}  // namespace wb
