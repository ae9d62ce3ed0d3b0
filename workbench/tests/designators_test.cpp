#include "workbench/placing/designators.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace wb {
namespace {

TEST(Designators, SplitName) {
  const struct {
    const char* name;
    bool instrument;
    const char* type;
    std::optional<uint16_t> number;
  } cases[] = {
      {"R12", false, "R", 12},      {"r12", false, "R", 12},          {"VIns3", true, "Ins", 3},
      {"vins", true, "Ins", {}},    {"Rload", false, "Rload", {}},    {"R007", false, "R", 7},
      {"R99999", false, "R", {}},   {"Rverylongname1", false, "Rverylongn", 1},
  };
  for (const auto& c : cases) {
    const Designator d = SplitName(c.name, c.instrument);
    EXPECT_EQ(d.type, c.type) << c.name;
    EXPECT_EQ(d.number, c.number) << c.name;
  }
}

// R1 and C1 of one library would be the same component to a pin link, so
// the later one moves to a free number; other libraries keep theirs.
TEST(Designators, NumbersAreUniquePerLibraryCode) {
  const std::vector<NumberRequest> req = {
      {7, 1}, {7, 1}, {8, 1}, {7, {}}, {7, 3}, {7, 0}, {8, {}},
  };
  EXPECT_EQ(AssignNumbers(req), (std::vector<uint16_t>{1, 2, 1, 4, 3, 5, 2}));
}

// A code holds 65535 numbers: the last free one is handed out, one more
// component is refused; a wanted number taken early is skipped over.
TEST(Designators, ACodeRunsOutOfNumbersAfter65535) {
  std::vector<NumberRequest> req(65535, NumberRequest{7, {}});
  req[0].wanted = 65535;
  const std::vector<uint16_t> n = AssignNumbers(req);
  EXPECT_EQ(n[0], 65535);
  EXPECT_EQ(n[1], 1);
  EXPECT_EQ(n.back(), 65534);
  req.push_back({7, {}});
  EXPECT_THROW(AssignNumbers(req), std::runtime_error);
  req.back().code = 8;
  EXPECT_EQ(AssignNumbers(req).back(), 1);
}

}  // namespace
}  // namespace wb
