// Rewriting a file from empty keeps what the file was besides its content:
// its permissions, and the names and links that lead to it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "plat/file.h"

namespace {

namespace fs = std::filesystem;

std::string Content(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Rewrite(const fs::path& p, const std::string& text) {
  std::FILE* f = plat::OpenForRewriting(p.string());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(std::fwrite(text.data(), 1, text.size(), f), text.size());
  EXPECT_EQ(std::fclose(f), 0);
}

TEST(OpenForRewriting, KeepsPermissionsNamesAndLinks) {
  const fs::path dir = fs::temp_directory_path() / ("plat_rewrite_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "out.csv";

  Rewrite(file, "a first, longer content\n");  // a new file
  EXPECT_EQ(Content(file), "a first, longer content\n");

  Rewrite(file, "short\n");
  EXPECT_EQ(Content(file), "short\n");

#if !defined(_WIN32)
  // The permission bits stay (Windows has none of these bits to keep).
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  Rewrite(file, "again\n");
  EXPECT_EQ(Content(file), "again\n");
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  // Through a symbolic link the target is rewritten, the link stays.
  const fs::path link = dir / "link.csv";
  fs::create_symlink(file, link);
  Rewrite(link, "via the link\n");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Content(file), "via the link\n");

  // A file with a second name is rewritten in place: both names see it.
  const fs::path second = dir / "second.csv";
  fs::create_hard_link(file, second);
  Rewrite(file, "both names\n");
  EXPECT_EQ(Content(second), "both names\n");
#endif
  fs::remove_all(dir);
}

}  // namespace
