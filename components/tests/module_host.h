#pragma once
// A small host for tests: loads a component library from the build's bin
// folder through the platform layer, keeps a component table and a record
// array in the host's array format, and calls the entry points as the host
// and the engine do.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "components/common/branch_equation.h"
#include "components/common/param_text.h"
#include "host/entry_points.h"
#include "host/records.h"
#include "plat/module.h"

namespace lscomp::testing {

inline constexpr uint16_t kEnglish = 9;

template <class T>
struct OwnedArray {
  THostArray<T> a{nullptr};
  OwnedArray() = default;
  explicit OwnedArray(int64_t n) { host::ResizeHostArray(a, n); }
  OwnedArray(const OwnedArray&) = delete;
  OwnedArray& operator=(const OwnedArray&) = delete;
  ~OwnedArray() { host::FreeHostArray(a); }
};

class ModuleHost {
 public:
  ModuleHost(const char* file, uint32_t code) : code_(code) {
    module_ = plat::LoadModule(file);
    if (module_ == 0) ADD_FAILURE() << file << ": " << plat::LastModuleError();
  }
  ~ModuleHost() { host::FreeHostArray(ty_rows_[0]), host::FreeHostArray(ty_rows_[1]); }

  bool loaded() const { return module_ != 0; }
  plat::ModuleHandle handle() const { return module_; }

  template <class F>
  F Entry(const char* name) const {
    return reinterpret_cast<F>(plat::GetProcAddress(module_, name));
  }

  // Places a component of `kind` with number `rang`, parameter text `text`
  // and dependency `dep` (ADonne entry 1); returns its table index.
  int Place(uint16_t kind, std::u16string_view text, uint16_t rang,
            std::u16string_view dep = u"") {
    const int64_t index = comps_.a.Count();
    host::ResizeHostArray(comps_.a, index + 1);
    AComposant& c = comps_.a.At(index);
    c.RComposant = code_;
    c.RNumCompo = kind;
    c.RangCompo = rang;
    EXPECT_EQ(Entry<TMakeCompo>("MakeCompo")(0, static_cast<uint16_t>(index), &comps_.a, 0, 0, 0,
                                             kEnglish),
              1);
    EXPECT_TRUE(WriteParamText(c, text));
    host::SetFieldText(c.ADonne[1], dep);
    return static_cast<int>(index);
  }

  AComposant& Component(int index) { return comps_.a.At(index); }
  PTAc& Components() { return comps_.a; }
  PTRc& Records() { return records_.a; }
  RComposant& Record(int index) { return records_.a.At(index); }
  int RecordCount() const { return static_cast<int>(next_); }

  int32_t RecordsNeeded(int index) {
    return Entry<TRInCompo>("RInCompo")(0, &comps_.a.At(index), nullptr, nullptr);
  }

  // Asks the library for the component's records as the engine does: room
  // for RInCompo's count, InitParCompo at the next free index. Returns the
  // index of its first record, or -1 when either call refuses.
  int Describe(int index) {
    const int32_t n = RecordsNeeded(index);
    if (n < 1) return -1;
    host::ResizeHostArray(records_.a, next_ + n + 1);
    uint16_t at = next_;
    const int first = at;
    const Boolean ok = Entry<TInitParCompo>("InitParCompo")(
        0, static_cast<uint16_t>(index), &at, &comps_.a, &records_.a, nullptr, &running_, nullptr,
        kEnglish, TI{nullptr}, 0);
    if (!ok) return -1;
    EXPECT_EQ(at, first + n - 1) << "index left at the component's last record";
    next_ = static_cast<uint16_t>(at + 1);
    return first;
  }

  uint16_t running() const { return running_; }

  // Equation matrix TY: row 0 the answer (10 entries), row 1 the input (6).
  void SetCompanion(double c0, double c1, double c2, double h, double vj = 0, bool limited = false) {
    EnsureTy();
    const double in[kInputEntries] = {c0, c1, c2, h, vj, limited ? 1.0 : 0.0};
    for (int k = 0; k < kInputEntries; ++k) ty_rows_[1].At(k) = in[k];
  }
  // Gives the input row the display step entry, as a library that hands it
  // over does (without it the row has the older length).
  void SetDisplayStep(double step) {
    EnsureTy();
    if (ty_rows_[1].Count() <= kInDisplayStep) host::ResizeHostArray(ty_rows_[1], kInDisplayStep + 1);
    ty_rows_[1].At(kInDisplayStep) = step;
    ty_.a.At(1) = ty_rows_[1];
  }
  // Gives the answer row the room of the fixed-equation entries of describe,
  // as a library that reads them does.
  void WidenAnswer() {
    EnsureTy();
    if (ty_rows_[0].Count() <= kAnsFixedValue) host::ResizeHostArray(ty_rows_[0], kAnsFixedValue + 1);
    ty_.a.At(0) = ty_rows_[0];
  }
  double Answer(int k) { return ty_rows_[0].At(k); }

  // Calls CalCompo for record `record` (branch `branch`) with the branch
  // arrays `vm` (start voltages) and `par` (start currents).
  Boolean Cal(uint16_t op, int record, int branch, TI& vm, TI& par, double time, double h,
              int16_t& ok, int32_t iB = 1) {
    EnsureTy();
    for (int64_t k = 0; k < ty_rows_[0].Count(); ++k) ty_rows_[0].At(k) = 0;
    ok = 0;
    double iq = 0;
    return Entry<TCalCompo>("CalCompo")(op, &comps_.a, &records_.a, kEnglish, nullptr, record, &par,
                                        &vm, &iq, &vm, branch, &par, nullptr, time, 0.0, h, 1,
                                        nullptr, 0, &ty_.a, &ok, nullptr, iB);
  }

  // The accept operation for record `record` (branch `branch`) with the
  // final branch voltages `vi`, the per-component array `par2`, host
  // parameter 0 `ta` and a report buffer of `units` code units.
  Boolean Accept(int record, int branch, TI& vi, TI& par2, double ta, char16_t* ano, int32_t units) {
    EnsureTy();
    int16_t ok = 0;
    double iq = 0;
    return Entry<TCalCompo>("CalCompo")(kOpAccept, &comps_.a, &records_.a, kEnglish, nullptr, record,
                                        &vi, &vi, &iq, &vi, branch, &vi, &par2, 1e-3, ta, 1e-6, 1,
                                        ano, units, &ty_.a, &ok, nullptr, 1);
  }

 private:
  void EnsureTy() {
    if (!ty_.a.Empty()) return;
    host::ResizeHostArray(ty_.a, 2);
    host::ResizeHostArray(ty_rows_[0], kAnswerEntries);
    host::ResizeHostArray(ty_rows_[1], kInputEntries);
    ty_.a.At(0) = ty_rows_[0];
    ty_.a.At(1) = ty_rows_[1];
  }

  uint32_t code_;
  plat::ModuleHandle module_ = 0;
  OwnedArray<AComposant> comps_;
  OwnedArray<RComposant> records_;
  OwnedArray<TI> ty_;
  TI ty_rows_[2] = {{nullptr}, {nullptr}};
  uint16_t next_ = 0;
  uint16_t running_ = 0;
};

}  // namespace lscomp::testing
