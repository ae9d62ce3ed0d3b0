// The devices of a run reached through the component libraries' CalCompo
// entry points (the addresses in the block's TAdr), with the operations and
// arguments that docs/component-protocol.md describes.
#pragma once

#include <string>
#include <vector>

#include "host/records.h"
#include "numlib/src/device_set.h"

namespace numlib {

// CalCompo operations.
inline constexpr uint16_t kOpDescribe = 1;
inline constexpr uint16_t kOpTimeZero = 2;
inline constexpr uint16_t kOpLoad = 3;
inline constexpr uint16_t kOpAccept = 4;
inline constexpr uint16_t kOpNextCorner = 5;

// Entries of the answer row (row 0) and the input row (row 1) of TY.
inline constexpr int kAnswerEntries = 12;
// Answer entry of the describe operation: 1 when the device does nothing in
// the accept operation, which the library may then leave out.
inline constexpr int kAnswerNoAccept = 9;
// Answer entries of the describe operation: the kind of equation the library
// may form itself (FixedKind; 0: ask at every load) and its C or L.
inline constexpr int kAnswerFixedKind = 10;
inline constexpr int kAnswerFixedValue = 11;
// Input entry 6: the display step, from which a source takes the length of
// an edge its parameters leave at 0.
inline constexpr int kInputDisplayStep = 6;
inline constexpr int kInputEntries = 7;
// Size of the text buffer a device gets in the accept operation.
inline constexpr int32_t kDeviceTextUnits = 5000;

// The `Ok` forms of an answer.
inline constexpr int16_t kOkNorton = 1;
inline constexpr int16_t kOkThevenin = 2;

// The answer/input matrix handed to CalCompo as TY, in the host's array
// format, allocated by this module.
class AnswerMatrix {
 public:
  AnswerMatrix();
  ~AnswerMatrix();
  AnswerMatrix(const AnswerMatrix&) = delete;
  AnswerMatrix& operator=(const AnswerMatrix&) = delete;
  TA* Variable() { return &matrix_; }
  TI& Answer() { return matrix_.At(0); }
  TI& Input() { return matrix_.At(1); }
  // Buffer of kDeviceTextUnits code units for the accept texts.
  char16_t* TextBuffer() { return text_.data(); }

 private:
  TA matrix_{nullptr};
  std::u16string text_ = std::u16string(static_cast<std::size_t>(kDeviceTextUnits), u'\0');
};

class ProtocolDevices : public DeviceSet {
 public:
  // `block` is the engine's block (or its copy); `recordOf` maps each branch
  // to its record index.
  ProtocolDevices(TBlockPar& block, const std::vector<int>& recordOf, AnswerMatrix& ty);

  // The arrays handed to the devices as the start point of a step (`Vm`,
  // `Par`): the block's own unless set here (the library's internal steps
  // start from points of their own).
  void UseStartPoint(TI* voltages, TI* currents);

  bool Describe(int k, DeviceDescription& out) override;
  bool Equation(int k, const EquationRequest& request, BranchEquation& out) override;
  bool Accept(int k, std::u16string* reports) override;
  bool NextCorner(int k, double t, double displayStep, double& corner) override;

 private:
  bool Call(uint16_t op, int k, double time, double h, char16_t* text, int32_t units, int16_t& ok);

  TBlockPar& block_;
  const std::vector<int>& recordOf_;
  AnswerMatrix& ty_;
  TI* startV_;
  TI* startI_;
};

}  // namespace numlib
