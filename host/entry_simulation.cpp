// Simulation entry points: number of branch records, the instrument's branch
// record, and the (empty) branch computation.
#include "host/boundary.h"
#include "host/entry_points.h"
#include "host/instrument_record.h"
#include "host/library_state.h"

extern "C" QM_EXPORT int32_t RInCompo(uint64_t /*appHandle*/, AComposant* /*component*/, PTabd /*pd*/,
                                      PPTp /*parms*/) {
  return 1;
}

extern "C" QM_EXPORT Boolean InitParCompo(uint64_t /*appHandle*/, uint16_t componentIndex,
                                          uint16_t* recordIndex, PPTa /*pa*/, PPTr pr, PTabd /*pd*/,
                                          uint16_t* runningNumber, PPTp /*parms*/, uint16_t /*language*/,
                                          TI /*values*/, Boolean /*flag*/) {
  return host::Guarded<Boolean>(0, [&]() -> Boolean {
    plat::CriticalSectionGuard hold(host::LibraryLock());
    if (recordIndex == nullptr || runningNumber == nullptr) return 0;
    // Check everything before writing, so that a failed call changes nothing.
    RComposant& record = host::AtVar(pr, *recordIndex);
    if (*runningNumber == UINT16_MAX) return 0;  // the running number would overflow
    *runningNumber = static_cast<uint16_t>(*runningNumber + 1);
    host::WriteBranchRecord(record, componentIndex, *runningNumber);
    return 1;
  });
}

extern "C" QM_EXPORT Boolean CalCompo(uint16_t /*Op*/, PTAc* /*A*/, PTRc* /*R*/, uint16_t /*NumLg*/,
                                      TabDll* /*TBDll*/, int32_t /*i*/, TI* /*Ai*/, TI* /*Vi*/,
                                      double* /*iq*/, TI* /*Vm*/, int32_t /*i1*/, TI* /*Par*/,
                                      TI* /*Par2*/, double /*Dxt*/, double /*Ta*/, double /*T*/,
                                      Boolean /*Def*/, char16_t* /*Ano*/, int32_t /*N*/, TA* /*TY*/,
                                      int16_t* /*Ok*/, PTPa* /*Parm*/, int32_t /*iB*/) {
  return 1;
}
