#pragma once
// Library codes (TabLibDll.Composant / AComposant.RComposant) and element
// kinds (AComposant.RNumCompo of a placed component, RComposant.RNumCompo of
// a branch record) of our component libraries. A host places a component by
// writing the library code and the kind into the AComposant before calling
// the library's MakeCompo.

#include <cstdint>

namespace lscomp {

// basis.dll: the ground and the shunt element of the measuring instrument.
inline constexpr uint32_t kBasisCode = 0x2E808424;
inline constexpr uint16_t kKindGround = 0;  // placed and record: one pin, vertex 0
inline constexpr uint16_t kKindShunt = 2;   // record only: resistor of RDonne[0] ohms

// passive.dll: resistor, capacitor, inductor, coupled inductors.
inline constexpr uint32_t kPassiveCode = 0x2E808430;
inline constexpr uint16_t kKindResistor = 1;
inline constexpr uint16_t kKindCapacitor = 2;
inline constexpr uint16_t kKindInductor = 3;
inline constexpr uint16_t kKindCoupled = 4;           // placed: four pins, two records
inline constexpr uint16_t kKindCoupledPrimary = 4;    // record: winding of pins 0-1
inline constexpr uint16_t kKindCoupledSecondary = 5;  // record: winding of pins 2-3

// sources.dll: independent sources and the current-controlled current source.
inline constexpr uint32_t kSourcesCode = 0x2E808431;
inline constexpr uint16_t kKindVoltageSource = 1;
inline constexpr uint16_t kKindCurrentSource = 2;
inline constexpr uint16_t kKindCccs = 3;

// semis.dll: junction diode.
inline constexpr uint32_t kSemisCode = 0x2E808432;
inline constexpr uint16_t kKindDiode = 1;        // placed; record: the junction
inline constexpr uint16_t kKindDiodeSeries = 2;  // record only: series resistance RS

// controlled.dll: controlled sources (components/controlled/controlled_records.h).
inline constexpr uint32_t kControlledCode = 0x2E808433;
inline constexpr uint16_t kKindVcvs = 1;  // placed: E, four pins
inline constexpr uint16_t kKindVccs = 2;  // placed: G, four pins
inline constexpr uint16_t kKindCcvs = 3;  // placed: H, two pins, entry 1 the controlling source

// RABorn value of a record end that stands for no pin of the placed
// component (an internal node between two records of one component).
inline constexpr int16_t kInternalEnd = -1;

}  // namespace lscomp
