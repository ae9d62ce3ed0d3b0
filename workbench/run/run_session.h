// One run of the workbench: read the netlist, place it, open the instrument,
// set it up and switch it on as a user would, handle the window messages
// until the run ends, and report. A chain of passes over one RunContext.
#pragma once

#include <chrono>
#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "workbench/cli/command_line.h"
#include "workbench/placing/host_tables.h"
#include "workbench/run/host_window.h"
#include "workbench/run/instrument_panel.h"
#include "workbench/run/pace.h"
#include "workbench/run/step_clock.h"
#include "workbench/placing/library_set.h"
#include "workbench/netlist/netlist.h"
#include "workbench/placing/placement_plan.h"
#include "workbench/outputs/run_summary.h"
#include "workbench/outputs/output_paths.h"
#include "workbench/outputs/sample_log.h"
#include "workbench/plot/plot_trace.h"

namespace wb {

// Exit codes of "workbench run".
inline constexpr int kExitTimeReached = 0;
inline constexpr int kExitRunFailed = 1;
inline constexpr int kExitBadInput = 2;
inline constexpr int kExitHostFault = 3;

// One opened instrument, as a host with several instruments placed has
// them: its own window (and so its own worker), its measurements, its files
// and the reason its run ended. On the screen the user may switch it on
// again after a run: each power-on starts a new recording, and what it
// keeps is of its last run.
struct Probe {
  int part = -1;                 // index of its placed component (and host record)
  std::string name;              // "Ins2" as the netlist names it (VIns2)
  InstrumentPanel panel;
  double secondsPerDivision = 0; // set on the time-base dial before the first run
  SampleLog samples;             // every measurement, streamed to its samples file
  PlotTrace plot;                // its whole run in bounded memory, for --plot
  StepClock clock;               // display steps begun (messages 1025) and their simulated time
  RunPace pace;                  // its run's wall clock for --pace
  int recordings = 0;            // runs recorded
  bool switchedOn = false;       // switched on: its next display step begins a new recording
  bool firstStepOpen = false;    // its recording's first step has begun and not yet measured
  bool running = false;          // its run is on, as the host last saw the power button
  bool unwritten = false;        // a run was recorded since its files were written
  size_t reportsFrom = 0;        // first report of its run in the message area
  std::chrono::steady_clock::time_point started, ended;  // its run's wall clock
  std::u16string reason;         // end reason reported by its run
  std::u16string reportBefore;   // its run's report just before the end reason, at the same step (or empty)
  std::u16string caption;        // its window's caption
  bool timeReached = false;
  std::string png, samplesPath, plotPath;  // its files (empty: none)
};

struct RunContext {
  RunOptions options;
  std::ostream* out = nullptr;  // summary, message area
  std::ostream* err = nullptr;  // faults, progress

  std::string fileText;
  std::vector<std::string> includedFiles;  // the files the netlist includes, as read
  Netlist netlist;
  PlacementPlan plan;
  std::string endTime;           // hh:mm:ss:uuuuuu typed into the end-time field
  double endSeconds = 0;
  uint16_t language = 9;

  OutputPaths outputs;           // where the run's files go

  std::unique_ptr<HostWindow> host;
  LibrarySet libraries;
  HostTables tables;
  // The opened instruments, in netlist order (the plan's instruments).
  std::vector<std::unique_ptr<Probe>> probes;
  int interrupt = 0;             // SIGINT / SIGTERM / SIGHUP that stopped the run, or 0
  bool onScreen = false;         // the windows are on the screen (--window with a screen)
  bool hostClosed = false;       // the user closed the host's window
  bool keptOpenSaid = false;     // "the windows stay open" was printed
  std::chrono::steady_clock::time_point started, ended;  // of the workbench's run (all instruments)
  // What the message hook saw of the runs (run_loop.cpp).
  struct Activity {
    uint64_t messages = 0;       // messages of the runs to the instruments' windows
    bool stepping = false;       // the last one was a display step's: its run is on
    bool stepBegun = false;      // the last one began a display step: the worker computes it
  } activity;
};

// Runs every pass; returns the exit code (128 + the signal's number when
// SIGINT or SIGTERM stopped the run: what was collected is written first).
int RunWorkbench(RunContext& ctx);

}  // namespace wb
