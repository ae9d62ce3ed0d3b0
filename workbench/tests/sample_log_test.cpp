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

}  // namespace
}  // namespace wb
