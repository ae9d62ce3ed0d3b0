#pragma once
// Branch records of sources.dll: what each record kind keeps in RDonne.
//
// Voltage source (kind 1): V(pin 0) − V(pin 1) = the source value.
// Current source (kind 2): the source value flows through the source from
//   pin 0 to pin 1 (it leaves the source at pin 1).
// Both: RDonne[kWave] = 0 DC, 1 PULSE, 2 SIN, 3 PWL, 4 EXP; RDonne[kDc]
//   the DC value; PULSE's 8 values (V1 V2 TD TR TF PW PER NP), SIN's 6 (VO
//   VA FREQ TD THETA PHASE) or EXP's 6 (V1 V2 TD1 TAU1 TD2 TAU2) from
//   RDonne[kArgs] on, as written (0 where left out); PWL: RDonne[kArgs] the
//   number of points, the points themselves are read from the placed
//   component's text.
// Current-controlled current source (kind 3): gain × (current of the
//   controlling voltage source, from its pin 0 through it to its pin 1)
//   flows through the source from pin 0 to pin 1; RDonne[kGain] the gain;
//   the record depends on the controlling source (LienCompo, resolved by the
//   engine to the offset of that source's record).

#include "components/sources/waveform.h"
#include "host/records.h"

namespace lscomp::sources {

inline constexpr int kWave = 0;
inline constexpr int kDc = 1;
inline constexpr int kArgs = 2;
inline constexpr int kGain = 0;

enum WaveCode { kWaveDc = 0, kWavePulse = 1, kWaveSin = 2, kWavePwl = 3, kWaveExp = 4 };

// Stores a parsed source value into a record.
void StoreSource(const SourceDescription& source, RComposant& r);

// The source's value at time t of the record `r` of the placed component
// `c`; `tstep` stands in for rise and fall times (EXP time constants and
// second delay) left at 0. Throws host::RangeError when the record does not
// hold a usable source.
double RecordSourceValue(const RComposant& r, const AComposant& c, double t, double tstep);
// The first corner of that source's time function after time t (+infinity
// for none); throws as RecordSourceValue.
double RecordSourceNextCorner(const RComposant& r, const AComposant& c, double t, double tstep);

}  // namespace lscomp::sources
