#pragma once
// What a component library tells the host about itself and its components.
// Every library of ours is one ModuleDesc; the shared entry points
// (entry_impl.h) answer the host's calls from it.

#include <cstdint>
#include <span>
#include <string_view>

#include "host/records.h"

namespace lscomp {

class RecordWriter;

// Position of one pin in the component's picture.
struct PinPos {
  uint16_t x;  // pixels from the left
  uint16_t y;  // pixels from the top
};

// Everything CalCompo receives, by name (the 23 parameters of the protocol).
struct CalCall {
  uint16_t op;       // operation asked for
  PTAc* a;           // the host's component table
  PTRc* r;           // the engine's branch records
  uint16_t numLg;    // language
  TabDll* tbDll;     // the host's library table
  int32_t i;         // record index
  TI* ai;            // branch currents
  TI* vi;            // branch voltages
  double* iq;        // out: a value handed back
  TI* vm;            // branch voltages of the step
  int32_t i1;        // branch index
  TI* par;           // per-branch state array
  TI* par2;          // per-component state array
  double dxt;        // simulated time at the end of the sub-step
  double ta;         // host parameter 0
  double t;          // sub-step
  Boolean def;       // flag
  char16_t* ano;     // report text buffer
  int32_t n;         // its size in code units
  TA* ty;            // matrix
  int16_t* ok;       // out: result code
  PTPa* parm;        // the host's parameter array
  int32_t iB;        // sub-steps per display step
};

// One kind of placed component of a library.
struct KindDesc {
  uint16_t kind;                   // AComposant.RNumCompo that selects it
  std::u16string_view typeName;    // RTypCompo written by MakeCompo (at most 9 units)
  std::u16string_view catalogue;   // name shown in the host's catalogue (GetCompo)
  const char* bitmap;              // name of the catalogue bitmap resource
  uint16_t width, height;          // picture size in pixels
  std::span<const PinPos> pins;    // pin 0, pin 1, ...
  // Number of branch records the placed component needs; below 1 when its
  // parameters cannot be used. May throw; the entry point then answers 0.
  int32_t (*recordCount)(const AComposant& c);
  // Writes the component's records. False, or a throw, when it cannot.
  bool (*describe)(const AComposant& c, RecordWriter& out);
};

struct ModuleDesc {
  const char* description;  // Identity: what the library holds
  const char* author;       // Identity: maker
  const char* version;      // Identity
  const char* web;          // Identity: web address
  const char* moduleName;   // Identity: module name
  uint32_t code;            // library code of all its components
  std::span<const KindDesc> kinds;
  // The library's CalCompo: true on success. May throw; the entry point then
  // answers false.
  bool (*calc)(const CalCall& call);
};

// The kind of a placed component (by its RNumCompo), or nullptr.
const KindDesc* FindKind(const ModuleDesc& m, uint16_t kind);

}  // namespace lscomp
