#include "workbench/outputs/sample_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace wb {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Rows kept for later writing come out complete and in order, whether the
// run ends with some kept, none kept or many more than are kept at a time;
// the figures count every sample at once.
TEST(SampleLog, WritesEveryRowInOrderHoweverTheWritesFall) {
  const std::string path = (std::filesystem::temp_directory_path() / "sample_log_test.csv").string();
  for (int samples : {0, 1, 63, 64, 65, 200}) {
    for (bool writeBetween : {false, true}) {
      SampleLog log;
      std::string error;
      ASSERT_TRUE(log.Open(path, error)) << error;
      std::string expected = kSamplesHeader;
      for (int i = 1; i <= samples; ++i) {
        const Sample s{i, i * 6.25e-5, static_cast<float>(i) * -1e-3f};
        log.Add(s);
        EXPECT_EQ(log.Count(), i);
        EXPECT_EQ(log.Last().step, i);
        expected += SampleRow(s);
        if (writeBetween && i % 3 == 0) log.WritePending();
      }
      ASSERT_TRUE(log.Close(error)) << error;
      EXPECT_EQ(ReadAll(path), expected) << samples << " samples";
    }
  }
  std::filesystem::remove(path);
}

// A new run recorded into the same file: the file holds the new run alone
// from its header on, whether the last run's rows were still kept, already
// written, or the file was closed after it; the figures are the new run's.
TEST(SampleLog, RestartRewritesTheFileForTheNewRunOnly) {
  const std::string path = (std::filesystem::temp_directory_path() / "sample_log_restart_test.csv").string();
  for (int before : {0, 3, 64, 130}) {
    for (bool closedBetween : {false, true}) {
      SampleLog log;
      std::string error;
      ASSERT_TRUE(log.Open(path, error)) << error;
      for (int i = 1; i <= before; ++i) log.Add({i, i * 1e-3, 1.0f});
      if (closedBetween) {
        ASSERT_TRUE(log.Close(error)) << error;
      }
      log.Restart();
      std::string expected = kSamplesHeader;
      for (int i = 1; i <= 2; ++i) {
        const Sample s{i, i * 6.25e-5, -2.0f};
        log.Add(s);
        expected += SampleRow(s);
      }
      EXPECT_EQ(log.Count(), 2);
      EXPECT_EQ(log.Figures().max, -2.0);
      ASSERT_TRUE(log.Close(error)) << error;
      EXPECT_EQ(ReadAll(path), expected) << before << " rows before, closed between: " << closedBetween;
    }
  }
  std::filesystem::remove(path);
}

// A file that cannot be opened again for the new run is an error at the end.
TEST(SampleLog, RestartThatCannotReopenIsReportedByClose) {
  const auto dir = std::filesystem::temp_directory_path() / "sample_log_restart_dir";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "samples.csv").string();
  SampleLog log;
  std::string error;
  ASSERT_TRUE(log.Open(path, error)) << error;
  ASSERT_TRUE(log.Close(error)) << error;
  std::filesystem::remove_all(dir);
  log.Restart();
  log.Add({1, 1e-3, 1.0f});
  EXPECT_FALSE(log.Close(error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace wb
