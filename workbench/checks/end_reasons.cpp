/*
 * Translates the texts a run reports into an English explanation with advice. ExplainEndReason
 * fetches catalogue messages by number in the run's language and compares them with the reason, so
 * the table needs no translated texts. A failed branch-equation call with an earlier report takes
 * its advice from WhatToTryFor, which looks for known phrases in that report; ExplainSolverNote
 * draws on the same advice for notes of the linear mode.
 */
#include "workbench/checks/end_reasons.h"

#include "workbench/cli/utf.h"

namespace wb {
namespace {

// One catalogue message by number, with the two halves of the sentence that ExplainEndReason joins
// with "; try: ".
struct Meaning {
  int message;
  bool followedByNumbers;  // the report adds numbers after the text
  const char* meaning;
  const char* tryThis;
};

// Searched from the top, and the first match wins. A message that is not listed has no
// explanation.
constexpr Meaning kMeanings[] = {
    {1, false, "the instrument's circuit gave fewer than 3 branch records (the instrument, a ground and at least one "
               "more element)",
     "add the circuit the instrument is to measure"},
    {2, false, "an element of the instrument's circuit depends on another one (an F source on its controlling "
               "source) that is not placed",
     "check the controlling source named on the F line"},
    {4, false, "the instrument's circuit has no ground", "connect the circuit to node 0"},
    {5, false, "a pin of the instrument's circuit is not connected to anything",
     "every node needs two connections; connect or remove the element with the open pin"},
    {101, false, "every branch of the instrument's circuit is short-circuited (both ends on one node): nothing is "
                 "left to solve",
     "check the nodes of the instrument's circuit"},
    {102, false, "the loops of the circuit could not be derived from its branches",
     "look for a loop of voltage sources or a node reached only through current sources"},
    {104, false, "a display step did not converge even after halving its sub-step down to the number of sub-steps "
                 "host parameter 4 allows (1024 unless set)",
     "look for a loop of voltage sources, a cut set of current sources, or a part of the circuit joined to the "
     "rest only through diodes (when they are all off it floats: give it a resistor to node 0, e.g. 10 Mohm); for "
     "a fast but sound circuit take a shorter time base (--timebase) or allow more sub-steps (--param 4=8192)"},
    {106, true, "a component could not give its branch equation (the numbers: the operation, then the component "
                "library's code)",
     "check the values of the components of that library"},
    {107, true, "the numerical library answered a step with a form of result the engine does not know (the number "
                "after the text)",
     "this is a fault of the numerical library or of a component library; report the netlist"},
};

// The catalogue message of a failed branch-equation call.
constexpr int kCalCompoError = 106;

// A failed branch-equation call whose pass reported its cause first (the
// numerical library names what a step without a solution leaves open): the
// cause is what the user needs, the numbers only say where the pass stopped.
std::string FailedCallWithCause(const std::u16string& cause) {
  // Quotes the cause as reported and adds the advice for it, in place of the general text the
  // table has for this message.
  return "a call for a component's branch equation failed, and the line before it in the message area gives the "
         "cause: " + ToUtf8(cause) + "; try: " + WhatToTryFor(cause);
}

}  // namespace

std::string WhatToTryFor(const std::u16string& cause) {
  // The phrases are matched as fixed English text and in this order, so a cause that contains two
  // of them gets the advice of the first. Changing the wording of such a report means changing it
  // here too.
  if (cause.find(u"fed by current sources alone") != std::u16string::npos)
    return "give each node it names a path to the rest of the circuit through a resistor (a floating part, such as "
           "a load behind diodes that are all off, needs one to node 0; some megohms, e.g. 10 Mohm, change little)";
  if (cause.find(u"a loop of voltage sources") != std::u16string::npos)
    return "put a small resistance into the loop it names";
  if (cause.find(u"did not converge") != std::u16string::npos)
    return "look for a part of the circuit that is joined to the rest only through diodes or current sources and "
           "give it a resistor to node 0 (some megohms, e.g. 10 Mohm, change little)";
  // The fallback still leads somewhere, as the caller shows the cause itself next to it.
  return "check the components it names";
}

std::optional<std::string> ExplainSolverNote(const std::u16string& note) {
  // One phrase identifies the note; without it the result is empty rather than a guess.
  if (note.find(u"had no solution and measured 0 A") == std::u16string::npos) return std::nullopt;
  return "in the linear mode a step without a solution is shown as 0 A and the run goes on from the step before "
         "it, so those samples are not the circuit's current; try: " + WhatToTryFor(note);
}

std::optional<std::string> ExplainEndReason(const std::u16string& reason,
                                            const std::function<std::u16string(int)>& message,
                                            const std::u16string& reportBefore) {
  for (const Meaning& m : kMeanings) {
    const std::u16string text = message(m.message);
    // An empty text would count as the beginning of any reason, so it must be skipped before the
    // comparison.
    if (text.empty()) continue;
    // rfind from position 0 tests only whether the reason begins with the text. Messages without
    // numbers must match in full, so a longer reason that merely starts the same way is not taken
    // for them.
    const bool match = m.followedByNumbers ? reason.rfind(text, 0) == 0 : reason == text;
    if (!match) continue;
    // Without an earlier report the numbers are all there is, and the table's own text for this
    // message is used.
    if (m.message == kCalCompoError && !reportBefore.empty()) return FailedCallWithCause(reportBefore);
    return std::string(m.meaning) + "; try: " + m.tryThis;
  }
  return std::nullopt;
}

}  // namespace wb
