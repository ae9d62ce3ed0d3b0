// The whole stack from a netlist to the measured trace: the workbench places
// the RC example, opens the instrument, runs it through the engine, the
// numerical library and the component libraries, and records the currents.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "workbench/netlist/netlist_parser.h"
#include "workbench/run/run_session.h"

namespace wb {
namespace {

class RunEndToEnd : public ::testing::Test {
 protected:
  // A fresh folder of this test (several builds may run the tests at once),
  // removed afterwards.
  std::filesystem::path TempDir(const char* name) {
    static const unsigned salt = std::random_device{}();
    const auto dir = std::filesystem::temp_directory_path() / (std::string(name) + "_" + std::to_string(salt));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    dirs_.push_back(dir);
    return dir;
  }
  void TearDown() override {
    std::error_code ec;
    for (const auto& d : dirs_) std::filesystem::remove_all(d, ec);
  }

 private:
  std::vector<std::filesystem::path> dirs_;
};

struct RunOutcome {
  int code = 0;
  std::string out, err;
  std::vector<Sample> samples;
};

// The samples file as the run left it.
std::vector<Sample> ReadSamples(const std::string& path) {
  std::vector<Sample> rows;
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    Sample s;
    char comma = 0;
    std::istringstream row(line);
    long long step = 0;
    row >> step >> comma >> s.time >> comma >> s.current;
    s.step = step;
    rows.push_back(s);
  }
  return rows;
}

RunOutcome RunFile(RunOptions o) {
  std::ostringstream out, err;
  RunContext ctx;
  o.quiet = true;
  ctx.options = o;
  ctx.out = &out;
  ctx.err = &err;
  RunOutcome r;
  r.code = RunWorkbench(ctx);
  r.out = out.str();
  r.err = err.str();
  if (!ctx.options.samples.empty()) r.samples = ReadSamples(ctx.options.samples);
  EXPECT_EQ(static_cast<int64_t>(r.samples.size()), ctx.probes.empty() ? 0 : ctx.probes[0]->samples.Count());
  return r;
}

// The RC example: a 4 V step into 1 kohm and 1 uF.
double RcCurrent(double t) { return 4e-3 * std::exp(-t / 1e-3); }

TEST_F(RunEndToEnd, RcExampleFollowsTheAnalyticCurrent) {
  const auto dir = TempDir("wb_rc_end_to_end");
  RunOptions o;
  o.file = WB_EXAMPLES_DIR "/rc.cir";
  o.outDir = dir.string();
  const RunOutcome r = RunFile(o);
  ASSERT_EQ(r.code, kExitTimeReached) << r.out << r.err;
  // 1 ms per division, 16 display steps per division, 10 ms: steps 1 .. 159.
  ASSERT_EQ(r.samples.size(), 159u) << r.out;
  for (const Sample& s : r.samples) {
    EXPECT_DOUBLE_EQ(s.time, static_cast<double>(s.step) * 1e-3 / 16);
    EXPECT_NEAR(s.current, RcCurrent(s.time), 2e-3 * 4e-3) << "t = " << s.time;
  }
  EXPECT_NE(r.out.find("summary: Time reached | 159 display steps"), std::string::npos) << r.out;
  EXPECT_TRUE(std::filesystem::exists(dir / "rc.png"));
  EXPECT_TRUE(std::filesystem::exists(dir / "rc.csv"));
  std::ifstream messages(dir / "rc.messages.txt");
  std::string first;
  std::getline(messages, first);
  EXPECT_EQ(first.rfind("0101;Quellmar.dll;", 0), 0u) << first;
}

// Without a file the embedded RC circuit runs and its files carry the
// example's name; the printed paths are where the files are.
TEST_F(RunEndToEnd, NoFileRunsTheEmbeddedRcCircuit) {
  const auto dir = TempDir("wb_default_circuit");
  RunOptions o;
  o.outDir = dir.string();
  const RunOutcome r = RunFile(o);
  ASSERT_EQ(r.code, kExitTimeReached) << r.out << r.err;
  ASSERT_EQ(r.samples.size(), 159u) << r.out;
  const Sample& oneDivision = r.samples[15];  // step 16: 1 ms, one time constant
  EXPECT_DOUBLE_EQ(oneDivision.time, 1e-3);
  EXPECT_NEAR(oneDivision.current, RcCurrent(1e-3), 2e-3 * 4e-3);
  for (const char* name : {"rc.png", "rc.csv", "rc.messages.txt"}) {
    EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
    EXPECT_NE(r.out.find((dir / name).string()), std::string::npos) << r.out;
  }
}

// Settings set through the window's controls reach the host record and are
// written back into the file, where the next run reads them.
TEST_F(RunEndToEnd, SavedSettingsTravelWithTheFile) {
  const auto dir = TempDir("wb_save_settings");
  const auto file = dir / "rc.cir";
  std::filesystem::copy_file(WB_EXAMPLES_DIR "/rc.cir", file);
  RunOptions o;
  o.file = file.string();
  o.outDir = dir.string();
  o.timebase = 11;  // 2 ms per division
  o.range = 6;
  o.divide = true;
  o.end = "00:00:00:004000";
  o.save = true;
  const RunOutcome r = RunFile(o);
  ASSERT_EQ(r.code, kExitTimeReached) << r.out << r.err;
  EXPECT_EQ(r.samples.size(), 31u);  // 2 ms / 16 = 125 us per step, up to 4 ms
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  const ParseResult p = ParseNetlist(text.str());
  ASSERT_TRUE(p.errors.empty()) << p.errors[0].what;
  ASSERT_EQ(p.netlist.settings.size(), 1u);
  EXPECT_EQ(p.netlist.settings[0].timebase, 11);
  EXPECT_EQ(p.netlist.settings[0].range, 6);
  EXPECT_EQ(p.netlist.settings[0].divide, true);
  EXPECT_EQ(p.netlist.elements.size(), 4u);
}

TEST_F(RunEndToEnd, ACircuitWithoutGroundEndsWithTheInstrumentsReport) {
  RunOptions o;
  o.file = WB_EXAMPLES_DIR "/missing_ground.cir";
  o.outDir = TempDir("wb_missing_ground").string();
  const RunOutcome r = RunFile(o);
  EXPECT_EQ(r.code, kExitRunFailed);
  EXPECT_NE(r.out.find("summary: Miss at least ground"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("no element touches node 0"), std::string::npos) << r.err;
}

TEST_F(RunEndToEnd, NoEndTimeIsRefusedBeforeAnythingRuns) {
  const auto dir = TempDir("wb_no_end");
  const auto file = dir / "x.cir";
  std::ofstream(file) << "no tran\nV1 a 0 1\nR1 a b 1k\nVIns1 b 0 0\n";
  RunOptions o;
  o.file = file.string();
  o.outDir = dir.string();
  const RunOutcome r = RunFile(o);
  EXPECT_EQ(r.code, kExitBadInput);
  EXPECT_NE(r.err.find("no end time"), std::string::npos) << r.err;
  EXPECT_TRUE(r.samples.empty());
}

// Two instruments in one run: two windows, two workers at once, each with
// its own samples and end.
TEST_F(RunEndToEnd, EveryInstrumentRunsAtOnce) {
  const auto dir = TempDir("wb_all_instruments");
  std::ostringstream out, err;
  RunContext ctx;
  ctx.options.file = WB_EXAMPLES_DIR "/two_circuits.cir";
  ctx.options.outDir = dir.string();
  ctx.options.instruments = {"all"};
  ctx.options.quiet = true;
  ctx.out = &out;
  ctx.err = &err;
  ASSERT_EQ(RunWorkbench(ctx), kExitTimeReached) << out.str() << err.str();
  ASSERT_EQ(ctx.probes.size(), 2u);
  for (const auto& probe : ctx.probes) {
    EXPECT_EQ(probe->samples.Count(), 159) << probe->name;
    EXPECT_TRUE(probe->timeReached) << probe->name;
  }
  EXPECT_EQ(ctx.probes[1]->name, "Ins2");
  EXPECT_GT(ctx.probes[1]->samples.Figures().max, 10 * ctx.probes[0]->samples.Figures().max);
  EXPECT_EQ(ctx.host->WindowsOpened(), 2);
  EXPECT_EQ(ctx.host->WindowsClosed(), 2);
}

}  // namespace
}  // namespace wb
