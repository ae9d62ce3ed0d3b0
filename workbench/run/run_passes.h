// The passes of a run (run_session.h), each a step of RunWorkbench over the
// one RunContext. A pass returns kContinue or the exit code that ends the run.
#pragma once

#include <string>
#include <vector>

#include "workbench/run/run_session.h"

namespace wb {

inline constexpr int kContinue = -1;

// Setting up (run_setup.cpp): read and plan the netlist, load the libraries,
// place the circuit, open the instrument window and set its controls.
int ReadInput(RunContext& ctx);
// Where the files go, checked before anything runs (outputs/output_paths.h).
int PlanOutputs(RunContext& ctx);
int OpenHost(RunContext& ctx);
int PlaceCircuit(RunContext& ctx);
int OpenInstrument(RunContext& ctx);
int SetControls(RunContext& ctx);

// The run itself (run_loop.cpp): switch on, handle the window messages and
// record the measurements (streamed to the samples file) until the run
// ends, or until SIGINT or SIGTERM, which switch the instrument off.
// On the screen the recorder (the message hook) stays after the run, so
// that a run the user switches on again is recorded too: RecordRunAgain
// records it until it ends, and StopRecorder removes the hook. All three
// [ui thread].
int RunInstrument(RunContext& ctx);
int RecordRunAgain(RunContext& ctx);
void StopRecorder(RunContext& ctx);

// After the run (run_outputs.cpp): files, closing the window, the message
// area and the summary. WriteOutputs and PrintMessageArea return kContinue
// or the exit code of a file that could not be written.
// WriteOutputs writes the files of the instruments that ran since it last did.
int WriteOutputs(RunContext& ctx);
// --save: the instruments' kept settings into the netlist file; WriteOutputs
// does it, except on the screen, where it waits until the windows are closed.
int SaveKeptSettings(RunContext& ctx);
void CloseInstrument(RunContext& ctx);
// The whole-run plot (--plot) of one instrument, from its trace and its
// window's scales (plot_output.cpp).
int WritePlot(RunContext& ctx, Probe& probe);
int PrintMessageArea(const RunContext& ctx);
void PrintSummary(const RunContext& ctx);
// The numerical library's notes of the run (numlib/run_notes.h), one per
// line, as it gives them (the netlist's names put in) and what each means.
std::vector<std::u16string> TakeSolverNotes(const RunContext& ctx);
void PrintSolverNotes(const RunContext& ctx);

// Message `number` of the instrument library's catalogue in the run's language.
std::u16string Message(const RunContext& ctx, int number);

}  // namespace wb
