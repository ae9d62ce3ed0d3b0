// Circuit records shared by address with the host, the other component
// libraries and the numerical library. Their byte layout is an external
// interface (64-bit Windows layout: fields aligned to their own size, every
// alignment gap spelled out as a named filler), checked field by field below.
//
// Types: Word uint16_t, SmallInt int16_t, Integer int32_t, Cardinal uint32_t,
// Byte uint8_t, ShortInt int8_t, Boolean one byte (Boolean below: 0 false,
// non-zero true; read as a byte so that any value the host stores is valid),
// Double IEEE binary64, pointers 8 bytes, texts UTF-16 code units (char16_t).
// Host dynamic arrays are THostArray<T> (host/host_array.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/host_array.h"

using Boolean = uint8_t;  // 0 false, anything else true; written as 0 or 1

// Pin of a component (12 bytes).
struct TBorne {
  uint16_t XBorn;     // horizontal pin position in the component image, pixels from the left
  uint16_t YBorn;     // vertical pin position, pixels from the top
  uint32_t LienCode;  // component code of what the pin is connected to; 0: not connected
  uint16_t LienRang;  // RangCompo of that component or record
  uint8_t LienBorn;   // pin index on that component or record
  uint8_t RienB;      // written 0 by PointCompo; not read by this library
};

// One placed component of the schematic, owned by the host (6680 bytes).
struct AComposant {
  uint32_t RComposant;       // component code under which its library registers it
  uint16_t RNumCompo;        // not used by this library
  char16_t RTypCompo[10];    // type name ("Ins" for the instrument); designator = type name + RangCompo
  uint8_t Gap26[2];          // alignment gap
  int32_t RX;                // not used by this library
  int32_t RY;                // not used by this library
  uint16_t BX;               // image width in pixels (16 for the instrument)
  uint16_t BY;               // image height in pixels (16 for the instrument)
  uint16_t PageCompo;        // not used by this library
  uint16_t Rien3;            // not used by this library
  uint16_t RangCompo;        // component number; with RComposant it names the component
  int16_t RotationA;         // not used by this library
  uint16_t RInterdit;        // flag word: 128 normal, 185 while the instrument window is open
  uint16_t RNbBorn;          // number of pins in use (2 for the instrument)
  TBorne RBorne[61];         // pins 0 .. 60
  uint8_t RBornS[4880];      // host data; not used by this library
  int16_t Rien2;             // not used by this library
  char16_t ADonne[20][16];   // stored texts kept with the schematic, entry k of 16 units
  uint8_t Gap6306[6];        // alignment gap
  uint8_t ADonDll[320];      // not used by this library
  int16_t RInvers;           // not used by this library
  uint8_t PosText;           // not used by this library
  uint8_t TempTag;           // not used by this library
  uint8_t Gap6636[4];        // alignment gap
  uint64_t RPtrCompo;        // not used by this library
  double TypeEnvCtrl;        // not used by this library
  double TypeRecCtrl;        // not used by this library
  uint16_t LgPtr;            // not used by this library
  uint16_t RLgPtr;           // not used by this library
  uint8_t Gap6668[4];        // alignment gap
  uint64_t RPtr;             // not used by this library
};

// One branch record of a simulation, filled by a library's InitParCompo (152 bytes).
struct RComposant {
  uint32_t RComposant;  // component code; 0x2E808424 with RNumCompo 0 is a ground
  uint16_t RNumCompo;   // element kind within the component code (2: the instrument)
  uint8_t Gap6[2];      // alignment gap
  int32_t AffiCompo;    // index in PTAc of the placed component this record belongs to
  int32_t LienCompo;    // dependency: 0 none; 999999 unresolved; else offset to the first record depended on
  uint16_t RangCompo;   // running number of the record, from 1 in a run
  uint16_t RNbBorn;     // pins in use, at most 2
  TBorne RBorne[2];     // the record's pins 0 and 1 (link fields filled by the engine)
  int16_t RABorn[2];    // for record pins 0 and 1, the component pin they stand for
  int8_t Sens;          // not used by this library
  uint8_t Rien1[3];     // not used by this library
  int32_t Rien2;        // not used by this library
  int16_t Indice;       // branch number from the topology; -1: takes no part in the solution
  uint8_t Rien3[14];    // not used by this library
  double RDonne[10];    // electrical values; meaning belongs to the record's library
};

// One loaded component library, owned by the host (64 bytes).
struct TabLibDll {
  char16_t Name[17];      // file name of the library, compared in ASCII lower case
  uint8_t Gap34[6];       // alignment gap
  uint64_t Handle;        // module handle; 0 ends the table for PElectro's walk
  uint32_t Composant;     // component code of the components the library provides
  uint16_t Operat;        // flag word; not used by this library
  uint16_t RangCp;        // not used by this library
  uint8_t Divers;         // PElectro sets it to 0 in this library's own entry
  uint8_t Activate;       // counter, decremented (if not 0) when an instrument window is destroyed
  uint16_t NbrMaxCompo;   // not used by this library
  uint16_t NbrCompo;      // not used by this library
  uint8_t Gap62[2];       // alignment gap
};

// Topology bookkeeping, one per RComposant record at the same index (128 bytes).
struct TGest {
  int32_t Circuit;      // 0 before the topology; 1 for a record of the instrument's circuit
  uint16_t Sommet[61];  // vertex numbers; 0 and 1 are the record's pins; 0 ground; 9999 unassigned
  Boolean ZeroPot;      // true: record takes no part in the solution
  uint8_t Gap127;       // alignment gap
};

// Dynamic array and pointer types of the protocol.
using PTAc = THostArray<AComposant>;  // placed components
using PTRc = THostArray<RComposant>;  // branch records of a simulation
using TabDll = THostArray<TabLibDll>; // loaded component libraries
using PTPa = THostArray<double>;      // host simulation parameters
using TI = THostArray<double>;        // array of Double
using TA = THostArray<TI>;            // matrix stored row by row
using PTA = TA*;                      // address of a TA variable
using PPTa = PTAc*;                   // address of the host's PTAc variable
using PPTr = PTRc*;                   // address of a PTRc variable
using PTabd = TabDll*;                // address of the host's TabDll variable
using PPTp = PTPa*;                   // address of the host's parameter array variable

// Address of a component library's CalCompo entry point (see host/entry_points.h
// for the parameter list; declared here because TBlockPar carries an array of them).
extern "C" {
typedef Boolean (*TCalCompo)(uint16_t Op, PTAc* A, PTRc* R, uint16_t NumLg, TabDll* TBDll,
                             int32_t i, TI* Ai, TI* Vi, double* iq, TI* Vm, int32_t i1, TI* Par,
                             TI* Par2, double Dxt, double Ta, double T, Boolean Def,
                             char16_t* Ano, int32_t N, TA* TY, int16_t* Ok, PTPa* Parm,
                             int32_t iB);
}

// Parameter block of a run, handed to the numerical library by address (192 bytes).
struct TBlockPar {
  int32_t Ni;                     // Newton iteration within the sub-step, from 1
  int32_t j;                      // highest branch index
  int32_t l;                      // highest vertex number
  uint16_t JNbrComposant;         // highest index of the RComposant array
  uint8_t Gap14[2];               // alignment gap
  int32_t iB;                     // sub-steps per display step
  uint8_t Gap20[4];               // alignment gap
  double T;                       // time step of the solution
  Boolean auto_;                  // false: linear solution; else the state's auto flag ("auto")
  Boolean Preci;                  // cleared by the engine before each Newton iteration
  Boolean Err;                    // status flag shared with the numerical library
  uint8_t Gap35[5];               // alignment gap
  double VPci;                    // host parameter 5
  double Dxt;                     // simulated time at the end of the sub-step
  double VTa;                     // host parameter 0
  uint16_t NumLg;                 // current language
  uint8_t Gap66[6];               // alignment gap
  PPTa Pa;                        // the host's component table variable
  PPTr PR;                        // the engine's RComposant array variable
  PTA A;                          // the engine's incidence matrix variable (row per branch)
  PTA C;                          // the engine's mesh matrix variable
  TI Par;                         // the engine's array TP (same array, not a copy)
  TI Par2;                        // the engine's array TP2
  TI Vm;                          // the engine's array TV
  TI Vj;                          // the engine's array TVj
  TI Am;                          // the engine's array AV
  TI Aj;                          // the engine's array AVj
  PTabd PD;                       // the host's library table variable
  PPTp Parms;                     // the host's parameter array variable
  THostArray<TCalCompo> TAdr;     // one CalCompo address per branch, in branch order
  THostArray<TGest> Gest;         // one TGest per RComposant record
  Boolean* Termine;               // address of the worker's stop-request flag
};

// ---- Layout checks -------------------------------------------------------

#define QM_FIELD(rec, field, off, width)                                  \
  static_assert(offsetof(rec, field) == (off), #rec "." #field " offset"); \
  static_assert(sizeof(rec::field) == (width), #rec "." #field " width")

QM_FIELD(TBorne, XBorn, 0, 2);
QM_FIELD(TBorne, YBorn, 2, 2);
QM_FIELD(TBorne, LienCode, 4, 4);
QM_FIELD(TBorne, LienRang, 8, 2);
QM_FIELD(TBorne, LienBorn, 10, 1);
QM_FIELD(TBorne, RienB, 11, 1);
static_assert(sizeof(TBorne) == 12);

QM_FIELD(AComposant, RComposant, 0, 4);
QM_FIELD(AComposant, RNumCompo, 4, 2);
QM_FIELD(AComposant, RTypCompo, 6, 20);
QM_FIELD(AComposant, Gap26, 26, 2);
QM_FIELD(AComposant, RX, 28, 4);
QM_FIELD(AComposant, RY, 32, 4);
QM_FIELD(AComposant, BX, 36, 2);
QM_FIELD(AComposant, BY, 38, 2);
QM_FIELD(AComposant, PageCompo, 40, 2);
QM_FIELD(AComposant, Rien3, 42, 2);
QM_FIELD(AComposant, RangCompo, 44, 2);
QM_FIELD(AComposant, RotationA, 46, 2);
QM_FIELD(AComposant, RInterdit, 48, 2);
QM_FIELD(AComposant, RNbBorn, 50, 2);
QM_FIELD(AComposant, RBorne, 52, 732);
QM_FIELD(AComposant, RBornS, 784, 4880);
QM_FIELD(AComposant, Rien2, 5664, 2);
QM_FIELD(AComposant, ADonne, 5666, 640);
QM_FIELD(AComposant, Gap6306, 6306, 6);
QM_FIELD(AComposant, ADonDll, 6312, 320);
QM_FIELD(AComposant, RInvers, 6632, 2);
QM_FIELD(AComposant, PosText, 6634, 1);
QM_FIELD(AComposant, TempTag, 6635, 1);
QM_FIELD(AComposant, Gap6636, 6636, 4);
QM_FIELD(AComposant, RPtrCompo, 6640, 8);
QM_FIELD(AComposant, TypeEnvCtrl, 6648, 8);
QM_FIELD(AComposant, TypeRecCtrl, 6656, 8);
QM_FIELD(AComposant, LgPtr, 6664, 2);
QM_FIELD(AComposant, RLgPtr, 6666, 2);
QM_FIELD(AComposant, Gap6668, 6668, 4);
QM_FIELD(AComposant, RPtr, 6672, 8);
static_assert(sizeof(AComposant) == 6680);
static_assert(offsetof(AComposant, ADonne) + 1 * 32 == 5698, "ADonne entry 1");
static_assert(offsetof(AComposant, ADonne) + 17 * 32 == 6210, "ADonne entry 17");
static_assert(offsetof(AComposant, ADonne) + 18 * 32 == 6242, "ADonne entry 18");
static_assert(offsetof(AComposant, ADonne) + 19 * 32 == 6274, "ADonne entry 19");

QM_FIELD(RComposant, RComposant, 0, 4);
QM_FIELD(RComposant, RNumCompo, 4, 2);
QM_FIELD(RComposant, Gap6, 6, 2);
QM_FIELD(RComposant, AffiCompo, 8, 4);
QM_FIELD(RComposant, LienCompo, 12, 4);
QM_FIELD(RComposant, RangCompo, 16, 2);
QM_FIELD(RComposant, RNbBorn, 18, 2);
QM_FIELD(RComposant, RBorne, 20, 24);
QM_FIELD(RComposant, RABorn, 44, 4);
QM_FIELD(RComposant, Sens, 48, 1);
QM_FIELD(RComposant, Rien1, 49, 3);
QM_FIELD(RComposant, Rien2, 52, 4);
QM_FIELD(RComposant, Indice, 56, 2);
QM_FIELD(RComposant, Rien3, 58, 14);
QM_FIELD(RComposant, RDonne, 72, 80);
static_assert(sizeof(RComposant) == 152);

QM_FIELD(TabLibDll, Name, 0, 34);
QM_FIELD(TabLibDll, Gap34, 34, 6);
QM_FIELD(TabLibDll, Handle, 40, 8);
QM_FIELD(TabLibDll, Composant, 48, 4);
QM_FIELD(TabLibDll, Operat, 52, 2);
QM_FIELD(TabLibDll, RangCp, 54, 2);
QM_FIELD(TabLibDll, Divers, 56, 1);
QM_FIELD(TabLibDll, Activate, 57, 1);
QM_FIELD(TabLibDll, NbrMaxCompo, 58, 2);
QM_FIELD(TabLibDll, NbrCompo, 60, 2);
QM_FIELD(TabLibDll, Gap62, 62, 2);
static_assert(sizeof(TabLibDll) == 64);

QM_FIELD(TGest, Circuit, 0, 4);
QM_FIELD(TGest, Sommet, 4, 122);
QM_FIELD(TGest, ZeroPot, 126, 1);
QM_FIELD(TGest, Gap127, 127, 1);
static_assert(sizeof(TGest) == 128);

QM_FIELD(TBlockPar, Ni, 0, 4);
QM_FIELD(TBlockPar, j, 4, 4);
QM_FIELD(TBlockPar, l, 8, 4);
QM_FIELD(TBlockPar, JNbrComposant, 12, 2);
QM_FIELD(TBlockPar, Gap14, 14, 2);
QM_FIELD(TBlockPar, iB, 16, 4);
QM_FIELD(TBlockPar, Gap20, 20, 4);
QM_FIELD(TBlockPar, T, 24, 8);
QM_FIELD(TBlockPar, auto_, 32, 1);
QM_FIELD(TBlockPar, Preci, 33, 1);
QM_FIELD(TBlockPar, Err, 34, 1);
QM_FIELD(TBlockPar, Gap35, 35, 5);
QM_FIELD(TBlockPar, VPci, 40, 8);
QM_FIELD(TBlockPar, Dxt, 48, 8);
QM_FIELD(TBlockPar, VTa, 56, 8);
QM_FIELD(TBlockPar, NumLg, 64, 2);
QM_FIELD(TBlockPar, Gap66, 66, 6);
QM_FIELD(TBlockPar, Pa, 72, 8);
QM_FIELD(TBlockPar, PR, 80, 8);
QM_FIELD(TBlockPar, A, 88, 8);
QM_FIELD(TBlockPar, C, 96, 8);
QM_FIELD(TBlockPar, Par, 104, 8);
QM_FIELD(TBlockPar, Par2, 112, 8);
QM_FIELD(TBlockPar, Vm, 120, 8);
QM_FIELD(TBlockPar, Vj, 128, 8);
QM_FIELD(TBlockPar, Am, 136, 8);
QM_FIELD(TBlockPar, Aj, 144, 8);
QM_FIELD(TBlockPar, PD, 152, 8);
QM_FIELD(TBlockPar, Parms, 160, 8);
QM_FIELD(TBlockPar, TAdr, 168, 8);
QM_FIELD(TBlockPar, Gest, 176, 8);
QM_FIELD(TBlockPar, Termine, 184, 8);
static_assert(sizeof(TBlockPar) == 192);

#undef QM_FIELD

static_assert(sizeof(TCalCompo) == 8);
static_assert(sizeof(PTAc) == 8 && sizeof(TA) == 8 && sizeof(PPTa) == 8);

// ---- Protocol constants --------------------------------------------------

namespace host {

inline constexpr uint32_t kGroundCode = 0x2E808424;  // with RNumCompo 0: a ground record
inline constexpr uint16_t kInstrumentNumCompo = 2;    // RNumCompo of the instrument's record
inline constexpr int32_t kUnresolvedLink = 999999;    // LienCompo of an unresolved dependency
inline constexpr uint16_t kVertexUnassigned = 9999;   // Sommet entry not yet numbered
inline constexpr uint16_t kRInterditNormal = 128;     // RInterdit in the normal state
inline constexpr uint16_t kRInterditOpen = 185;       // RInterdit while the window is open
inline constexpr int kADonneEntries = 20;             // entries of AComposant.ADonne
inline constexpr int kADonneUnits = 16;               // UTF-16 units per ADonne entry
inline constexpr int kPinCount = 61;                  // pins of AComposant.RBorne

// ---- Fixed-width UTF-16 text fields ---------------------------------------

// The text of a fixed-width field: the code units up to the first zero, or
// all N when there is none.
template <std::size_t N>
std::u16string_view FieldText(const char16_t (&field)[N]) {
  std::size_t n = 0;
  while (n < N && field[n] != u'\0') ++n;
  return std::u16string_view(field, n);
}

// Writes text into a fixed-width field: at most N - 1 code units, then zeros
// up to the field's end (so the text is always terminated).
template <std::size_t N>
void SetFieldText(char16_t (&field)[N], std::u16string_view text) {
  static_assert(N >= 1);
  std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
  for (std::size_t k = 0; k < n; ++k) field[k] = text[k];
  for (std::size_t k = n; k < N; ++k) field[k] = u'\0';
}

// Entry k (0 .. 19) of a component's ADonne; throws RangeError for another k.
inline char16_t (&ADonneEntry(AComposant& c, int k))[kADonneUnits] {
  if (k < 0 || k >= kADonneEntries) throw RangeError("ADonne entry out of range");
  return c.ADonne[k];
}
inline const char16_t (&ADonneEntry(const AComposant& c, int k))[kADonneUnits] {
  if (k < 0 || k >= kADonneEntries) throw RangeError("ADonne entry out of range");
  return c.ADonne[k];
}

// Pin p (0 .. 60) of a placed component; throws RangeError for another p.
inline TBorne& PinAt(AComposant& c, int64_t p) {
  if (p < 0 || p >= kPinCount) throw RangeError("pin index out of range");
  return c.RBorne[p];
}

// Sommet entry k (0 .. 60) of a TGest; throws RangeError for another k.
inline uint16_t& SommetAt(TGest& g, int64_t k) {
  if (k < 0 || k >= kPinCount) throw RangeError("vertex entry out of range");
  return g.Sommet[k];
}

// True when the library-table name equals `lower` after converting the name's
// ASCII letters to lower case (`lower` must already be lower case).
inline bool NameEqualsLower(const TabLibDll& e, std::u16string_view lower) {
  std::u16string_view name = FieldText(e.Name);
  if (name.size() != lower.size()) return false;
  for (std::size_t k = 0; k < name.size(); ++k) {
    char16_t c = name[k];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != lower[k]) return false;
  }
  return true;
}

}  // namespace host
