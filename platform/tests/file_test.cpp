// Rewriting a file from empty keeps what the file was besides its content:
// its permissions, and the names and links that lead to it; so does a new
// file that takes an old one's place. Files are named
// in UTF-8, whatever the system's narrow encoding.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "plat/file.h"
#include "plat/utf8_path.h"

namespace {

namespace fs = std::filesystem;

std::string Content(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Rewrite(const fs::path& p, const std::string& text) {
  std::FILE* f = plat::OpenForRewriting(plat::Utf8FromPath(p));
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

// A file written beside another takes its place in one step, also where
// the old file is there (Windows renames over a file only when asked to),
// and has the old file's permissions from the start.
TEST(CreateReplacementFile, TakesThePlaceOfTheOldFile) {
  const fs::path dir =
      fs::temp_directory_path() / ("plat_replace_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "out.csv";
  Rewrite(file, "old\n");
#if !defined(_WIN32)
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
#endif
  std::string error;
  const std::string temp = plat::CreateReplacementFile(plat::Utf8FromPath(file), error);
  ASSERT_FALSE(temp.empty()) << error;
  const fs::path tempPath = plat::PathFromUtf8(temp);
  EXPECT_EQ(tempPath.parent_path(), file.parent_path());
  EXPECT_EQ(tempPath.extension(), ".csv");  // writers that go by the extension take it
  EXPECT_NE(temp, plat::CreateReplacementFile(plat::Utf8FromPath(file), error));  // a name of its own each time
#if !defined(_WIN32)
  EXPECT_EQ(fs::status(tempPath).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
#endif
  Rewrite(tempPath, "new\n");
  EXPECT_EQ(Content(file), "old\n");
  ASSERT_TRUE(plat::MoveFileOver(temp, plat::Utf8FromPath(file), error)) << error;
  EXPECT_EQ(Content(file), "new\n");
  EXPECT_FALSE(fs::exists(tempPath));
  EXPECT_FALSE(plat::MoveFileOver(temp, plat::Utf8FromPath(file), error));  // nothing to move: the file stays
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Content(file), "new\n");
  fs::remove_all(dir);
}

// A UTF-8 name makes, opens and lists as the file of that name (on Windows
// the narrow C library would take it in the ANSI code page, which has
// neither these Latin nor these CJK characters, and store other names).
TEST(OpenFile, NamesFilesInUtf8) {
  const std::string folderName =
      "plat_ütf8 日本_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed());
  const std::string fileName = "rç 回路.txt";
  const fs::path dir = fs::temp_directory_path() / plat::PathFromUtf8(folderName);
  fs::remove_all(dir);
  ASSERT_TRUE(fs::create_directories(dir));
  EXPECT_EQ(plat::Utf8FromPath(dir.filename()), folderName);
  const std::string file = plat::Utf8FromPath(dir / plat::PathFromUtf8(fileName));

  std::FILE* f = plat::OpenFile(file, "wb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(std::fclose(f), 0);
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(dir))
    names.push_back(plat::Utf8FromPath(e.path().filename()));
  EXPECT_EQ(names, std::vector<std::string>{fileName});

  Rewrite(plat::PathFromUtf8(file), "again\n");
  f = plat::OpenFile(file, "rb");
  ASSERT_NE(f, nullptr);
  char text[16] = {};
  EXPECT_EQ(std::fread(text, 1, sizeof text, f), 6u);
  EXPECT_STREQ(text, "again\n");
  std::fclose(f);
  fs::remove_all(dir);
}

// Names of files yet to be made are one file when the system resolves them
// to one: on Windows whatever the case, the dots and blanks that end a name
// and the kind of slash; reserved names are devices in any folder, and some
// characters make no name at all.
TEST(SameFileName, ResolvesNamesAsTheSystemDoes) {
  const struct {
    const char* first;
    const char* second;
    bool same;
  } cases[] = {
    {"out.png", "out.png", true},
    {"out.png", "./out.png", true},
    {"out.png", "sub/../out.png", true},
    {"out.png", "out.csv", false},
#if defined(_WIN32)
    {"out.png", "OUT.PNG", true},
    {"out.png", "out.png.", true},
    {"out.png", "out.png ", true},
    {"sub/out.png", "SUB\\out.png", true},
    {"Ä.png", "ä.png", true},
#else
    {"out.png", "OUT.PNG", false},
    {"out.png", "out.png.", false},
#endif
  };
  for (const auto& c : cases)
    EXPECT_EQ(plat::SameFileName(c.first, c.second), c.same) << c.first << " / " << c.second;

  const struct {
    const char* name;
    bool device;
  } names[] = {
    {"out.png", false}, {"nullish.png", false}, {"sub/console.csv", false},
#if defined(_WIN32)
    {"nul", true}, {"NUL.png", true}, {"con.cir", true}, {"sub\\aux", true}, {"com1.csv", true}, {"LPT9", true},
#else
    {"nul", false}, {"con.cir", false},
#endif
  };
  for (const auto& n : names) EXPECT_EQ(plat::IsDeviceName(n.name), n.device) << n.name;

  const struct {
    const char* name;
    bool allowed;
  } allowed[] = {
    {"out.png", true}, {"sub/ä 日本.csv", true},
#if defined(_WIN32)
    {"C:out.png", true}, {"C:\\sub\\out.png", true}, {"\\\\?\\C:\\sub\\out.png", true},
    {"a?b.png", false}, {"a*b.png", false}, {"a<b>.png", false}, {"a|b.png", false}, {"\"a\".png", false},
    {"x.csv:stream", false}, {"sub:x/out.png", false}, {"a\tb.png", false},
#else
    {"a?b.png", true}, {"x.csv:stream", true},
#endif
  };
  for (const auto& n : allowed) EXPECT_EQ(plat::FileNameFault(n.name).empty(), n.allowed) << n.name;
}

}  // namespace
