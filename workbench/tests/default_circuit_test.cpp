#include "workbench/netlist/default_circuit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "workbench/netlist/netlist_parser.h"

namespace wb {
namespace {

// The embedded circuit is examples/rc.cir as the build found it: a stale copy
// (the file edited without a rebuild) shows here.
TEST(DefaultCircuit, IsTheRcExample) {
  std::ifstream in(WB_EXAMPLES_DIR "/rc.cir", std::ios::binary);
  ASSERT_TRUE(in);
  std::ostringstream file;
  file << in.rdbuf();
  EXPECT_EQ(DefaultCircuitText(), file.str());
  const ParseResult p = ParseNetlist(std::string(DefaultCircuitText()));
  EXPECT_TRUE(p.errors.empty());
  ASSERT_TRUE(p.netlist.tran.has_value());
  EXPECT_DOUBLE_EQ(p.netlist.tran->stop, 10e-3);
}

}  // namespace
}  // namespace wb
