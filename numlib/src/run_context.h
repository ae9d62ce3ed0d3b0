// What the library keeps about a running circuit between calls: the branch
// ends read from the incidence matrix, the record of each branch, the solver
// with its kept factorisation, and report texts waiting for the next accept.
// None of it is a value a step depends on: every call checks it against the
// block and rebuilds what no longer matches, and a lost context costs only
// time.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "host/records.h"
#include "numlib/src/protocol_devices.h"
#include "numlib/src/step_integrator.h"
#include "numlib/src/transient_core.h"

namespace numlib {

// A branch array in the host's format owned by the library, handed to the
// devices in place of one of the block's.
class HostVector {
 public:
  HostVector() = default;
  ~HostVector() { host::FreeHostArray(array_); }
  HostVector(const HostVector&) = delete;
  HostVector& operator=(const HostVector&) = delete;
  // The array, sized to n entries.
  std::span<double> Sized(int64_t n) {
    if (array_.Count() != n) host::ResizeHostArray(array_, n);
    return std::span<double>(array_.Data, static_cast<std::size_t>(n));
  }
  TI* Variable() { return &array_; }

 private:
  TI array_{nullptr};
};

class RunContext {
 public:
  TransientCore core;
  StepIntegrator integrator;
  HostVector startV, startI;          // start point of the internal steps as the devices see it
  std::vector<int> recordOf;          // record index of each branch
  std::vector<TI> rows;               // incidence row variables as last read
  AnswerMatrix ty;                    // TY of the CalCompo calls
  std::u16string pendingReports;      // texts for the next accept, each ended by ";"
  // The report of a step that has no solution, for the next accept, which
  // then fails (ended by ";"; empty: none).
  std::u16string failureReport;
  // The engine step whose integration failed last (its end time, length and
  // start voltages), so that the engine's further iterations of the same
  // step answer at once.
  struct FailedStep {
    bool valid = false;
    double timeEnd = 0.0, length = 0.0;
    const double* start = nullptr;
  } failed;

  // Brings the topology and the branch records up to date with the block;
  // throws host::RangeError for arrays of the wrong size or a malformed
  // incidence row. The full check reads every incidence row and record; the
  // quick one, enough while a run goes on (the engine changes neither during
  // a run), only looks for moved rows.
  void Refresh(const TBlockPar& block, bool full);
  bool fresh = true;                  // not refreshed yet
  int64_t branches = 0;               // the core's branch count as last refreshed
  const void* recordsSeen = nullptr;  // record array and incidence matrix as last refreshed
  const void* incidenceSeen = nullptr;
  // Which branches' devices want the accept (a byte per branch, as the core
  // says after the last integration); empty while unknown, as after a
  // refresh, which may change the topology.
  std::vector<uint8_t> wantsAccept;
  // Takes the core's answer for every branch.
  void NoteAcceptBranches();
  // The state arrays of the block, checked against the branch count.
  EngineArrays Arrays(const TBlockPar& block) const;
};

// The contexts of the runs seen recently, by the addresses that identify a
// run's block (its incidence matrix variable, record array variable and
// voltage array). Not thread-safe: callers serialise.
class RunRegistry {
 public:
  // The context for the block, refreshed: fully for a new context and for a
  // sub-step that starts at time 0 (the first of every run), quickly otherwise.
  RunContext& For(const TBlockPar& block);
  // The context for the block if one exists, without refreshing it.
  RunContext* Find(const TBlockPar& block);
  // For the accept calls, branch by branch: the context without a refresh
  // when it holds the block's record array and incidence matrix as last
  // refreshed and knows branch k by the record the engine names; otherwise
  // as For(). Null when even the refreshed context does not know branch k by
  // that record.
  RunContext* ForBranch(const TBlockPar& block, int32_t recordIndex, int32_t k);
  // Whether the context For() refreshed last holds the block's record array
  // and incidence matrix as then and knows branch k by the record the engine
  // names. Neither refreshes nor looks up anything.
  bool LastKnows(const TBlockPar& block, int32_t recordIndex, int32_t k) const;
  // That context; only after LastKnows() said true.
  RunContext& Last() const { return *last_.context; }

 private:
  struct Key {
    const void* incidence;
    const void* records;
    const void* voltages;
    bool operator==(const Key&) const = default;
  };
  struct Entry {
    Key key;
    std::unique_ptr<RunContext> context;
  };
  // The context For() refreshed last, without error, with its key and what
  // the accept calls check a block against, side by side: those calls, one
  // per branch, find it without walking the list, with a handful of
  // compares. The context is always the list's first entry, which is never
  // evicted; branches is 0 while there is none.
  struct LastRun {
    const void* incidence = nullptr;      // the key: the block's A, PR and Vm.Data
    const void* records = nullptr;
    const double* voltages = nullptr;
    const void* incidenceData = nullptr;  // A->Data and PR->Data as refreshed
    const void* recordsData = nullptr;
    const int* recordOf = nullptr;        // the context's record of each branch
    uint64_t branches = 0;                // the context's branch count
    int32_t highestBranch = -1;           // the block's j as refreshed
    RunContext* context = nullptr;
  };
  static Key KeyOf(const TBlockPar& block) { return Key{block.A, block.PR, block.Vm.Data}; }
  // Whether context c, refreshed for a block of the same key, holds the
  // block's record array and incidence matrix as last refreshed and knows
  // branch k by the record the engine names.
  static bool Knows(const RunContext& c, const TBlockPar& block, int32_t recordIndex, int32_t k);
  RunContext* ForBranchLookedUp(const TBlockPar& block, int32_t recordIndex, int32_t k);
  std::list<Entry> entries_;  // most recent first
  LastRun last_;
};

// Most runs kept at once (several instruments may run together).
inline constexpr std::size_t kMaxRunContexts = 8;

inline bool RunRegistry::Knows(const RunContext& c, const TBlockPar& block, int32_t recordIndex, int32_t k) {
  return k >= 0 && k < c.branches && static_cast<int64_t>(block.j) + 1 == c.branches &&
         block.PR->Data == c.recordsSeen && block.A->Data == c.incidenceSeen &&
         c.recordOf[static_cast<std::size_t>(k)] == recordIndex;
}

inline bool RunRegistry::LastKnows(const TBlockPar& block, int32_t recordIndex, int32_t k) const {
  // The key holds the block's incidence matrix and record array variables,
  // which the context's refresh found non-null; k is checked against the
  // branch count before anything is read through them.
  const LastRun& l = last_;
  return block.A == l.incidence && block.PR == l.records && block.Vm.Data == l.voltages &&
         block.j == l.highestBranch && static_cast<uint64_t>(static_cast<uint32_t>(k)) < l.branches &&
         block.A->Data == l.incidenceData && block.PR->Data == l.recordsData && l.recordOf[k] == recordIndex;
}

inline RunContext* RunRegistry::ForBranch(const TBlockPar& block, int32_t recordIndex, int32_t k) {
  if (LastKnows(block, recordIndex, k)) [[likely]] return last_.context;
  return ForBranchLookedUp(block, recordIndex, k);
}

// A span over the first n elements of a host array; throws host::RangeError
// when the array holds fewer.
inline std::span<double> CheckedSpan(const TI& array, int64_t n) {
  if (n < 0 || array.Count() < n) [[unlikely]] throw host::RangeError("branch array too short");
  return std::span<double>(array.Data, static_cast<std::size_t>(n));
}

}  // namespace numlib
