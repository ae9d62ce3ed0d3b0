#pragma once
// Branch records of controlled.dll, the controlled sources the component
// protocol can express. An equation may depend on the current of another
// record's branch (its coupling K, Part of every answer); a voltage is
// sensed as the current of a sensing branch of kSenseOhms between the two
// control pins, which draws 1 nA per volt from them.
//
// VCVS E (placed kind 1, pins out+ out- c+ c-): record kind 1 the sensing
//   branch (pins 2-3, a conductance 1/kSenseOhms), record kind 2 the output
//   (pins 0-1): V(out+) − V(out−) = gain · V(c+, c−).
// VCCS G (placed kind 2): record kind 1 the sensing branch, record kind 3 the
//   output: gm · V(c+, c−) flows through it from pin 0 to pin 1.
// Both outputs: RDonne[kGain] the gain, RDonne[kSensor] the offset (−1) from
//   the output record to its sensing record.
// CCVS H (placed kind 3, two pins): record kind 4: V(pin 0) − V(pin 1) =
//   transresistance · (current of the controlling voltage source, entry 1
//   of the placed component, resolved by the engine into LienCompo).

#include "host/records.h"

namespace lscomp::controlled {

inline constexpr double kSenseOhms = 1e9;

inline constexpr int kGain = 0;
inline constexpr int kSensor = 1;

inline constexpr uint16_t kRecordSense = 1;
inline constexpr uint16_t kRecordVcvs = 2;
inline constexpr uint16_t kRecordVccs = 3;
inline constexpr uint16_t kRecordCcvs = 4;

}  // namespace lscomp::controlled
