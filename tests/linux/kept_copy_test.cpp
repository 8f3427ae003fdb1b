/*
 * Checks choosing the folder for print copies, writing a copy there, and turning a job into lines
 * of text. state_folder works on the values passed to it; keep_copy then makes the folder if
 * needed, judges it and returns either the new file's path or the reason for refusing. The fixture
 * holds a temporary folder in which the tests build the links, modes and owners that keep_copy
 * must judge. A refusal is checked by its exact message and, for the folders the tests made, by
 * the folder staying empty.
 */
#include "linux/kept_copy.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_folder.hpp"

namespace bonferroni {
namespace {

namespace fs = std::filesystem;
using test_support::read_file;

TEST(StateFolder, XdgStateHomeWhenAbsoluteElseTheHomeFolders) {
  const struct {
    const char* xdg;
    const char* home;
    std::string folder;
  } cases[] = {
      {"/var/state", "/home/ann", "/var/state/bonferroni"},
      {nullptr, "/home/ann", "/home/ann/.local/state/bonferroni"},
      {"", "/home/ann", "/home/ann/.local/state/bonferroni"},
      {"state", "/home/ann", "/home/ann/.local/state/bonferroni"},  // relative: ignored
      {"/var/state", nullptr, "/var/state/bonferroni"},
      {nullptr, nullptr, ""},
      {nullptr, "home", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
    EXPECT_EQ(state_folder(c.xdg, c.home), c.folder);
  }
}

// A copy kept nowhere is shown on standard error: its printed lines as they
// would stand on paper, each byte as the page's glyph, so no byte of it can
// act on the terminal.
TEST(JobLines, EachPrintedLineOnceWithEveryByteAsItsGlyph) {
  // \r\n, a lone \r and a lone \n each end one line: "a\rb\n\nc" gives a, b, an empty line and c,
  // the last without any line end. In the third job 0x1B becomes U+2190, NUL a space, 0x07 U+2022,
  // 0xC9 U+2554 and 0xFF U+00A0. An empty job has no lines, not one empty line.
  const struct {
    std::string job;
    std::vector<std::string> lines;
  } cases[] = {
      {"E/w alpha\r\n   =  3.1693\n\r\n", {"E/w alpha", "   =  3.1693", ""}},
      {"a\rb\n\nc", {"a", "b", "", "c"}},
      {std::string("\x1b[2J\0\x07\xC9\xFF\r\n", 9), {"\u2190[2J \u2022\u2554\u00A0"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.job);
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(c.job.data()), c.job.size());
    EXPECT_EQ(job_lines(bytes), c.lines);
  }
}

struct KeptCopyTest : ::testing::Test {
  test_support::TempFolder temp{"kept-copy"};
  const fs::path dir = temp.path();
  static unsigned mode_of(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    // Keeps the set-id and sticky bits besides the permissions, so 0600 means exactly that. A
    // failed stat leaves the zeroed info, and mode 0 matches none of the expected modes.
    return info.st_mode & 07777;
  }
};

TEST_F(KeptCopyTest, TheBytesGoExactlyIntoANewPrivateFileOfAFolderMadeForThem) {
  const fs::path folder = dir / "state" / "bonferroni";
  const std::string job("E/w\r\n\0\xC9\n\r\n", 10);
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(job.data()), job.size());
  const KeptCopy first = keep_copy(folder.string(), bytes);
  // The same bytes again must get a file of their own, so that a repeated print does not overwrite
  // the earlier copy.
  const KeptCopy second = keep_copy(folder.string(), bytes);
  ASSERT_TRUE(first.kept) << first.error;
  ASSERT_TRUE(second.kept) << second.error;
  EXPECT_NE(first.path, second.path);
  EXPECT_EQ(fs::path(first.path).parent_path(), folder);
  EXPECT_TRUE(fs::path(first.path).filename().string().starts_with("print-"));
  EXPECT_EQ(fs::path(first.path).extension(), ".prn");
  EXPECT_EQ(read_file(first.path), job);
  EXPECT_EQ(mode_of(first.path), 0600u);
  // The parent was missing too, and must be made as private as the folder itself.
  EXPECT_EQ(mode_of(dir / "state"), 0700u);
  EXPECT_EQ(mode_of(folder), 0700u);
}

TEST_F(KeptCopyTest, WhatStopsTheCopyIsTold) {
  std::ofstream(dir / "file") << "";
  const std::uint8_t byte = 'x';
  // The empty folder is what state_folder returns when it finds none, so keep_copy has to turn it
  // into a message.
  const struct {
    const char* name;
    std::string folder;
    std::string error;
  } cases[] = {
      {"no folder known", "", "no state folder (neither XDG_STATE_HOME nor HOME is set)"},
      {"a file in the way", (dir / "file" / "bonferroni").string(),
       (dir / "file" / "bonferroni").string() + ": Not a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const KeptCopy copy = keep_copy(c.folder, {&byte, 1});
    EXPECT_FALSE(copy.kept);
    EXPECT_EQ(copy.error, c.error);
  }
}

// A copy is kept only in the user's own real folder that no one else can
// write to: through a planted link it would land wherever the link points, and
// in a folder others can write to it could be read, replaced or removed.
TEST_F(KeptCopyTest, OnlyTheUsersOwnFolderThatNoOneElseCanWriteToKeepsACopy) {
  const std::uint8_t byte = 'x';
  const fs::path elsewhere = dir / "elsewhere";
  fs::create_directory(elsewhere);
  ::chmod(elsewhere.c_str(), 0700);
  const fs::path link = dir / "link" / "bonferroni";
  fs::create_directory(dir / "link");
  fs::create_directory_symlink(elsewhere, link);
  const fs::path shared = dir / "shared";
  const fs::path open_to_all = dir / "open-to-all";
  const fs::path sticky = dir / "sticky";
  // chmod sets the modes afterwards because the umask can take bits from a folder's mode at
  // creation. The sticky bit keeps others from deleting files that are not theirs, but not from
  // adding some, so 01777 is refused as well.
  for (const auto& [folder, mode] : {std::pair{shared, 0770}, {open_to_all, 0777}, {sticky, 01777}}) {
    fs::create_directory(folder);
    ASSERT_EQ(::chmod(folder.c_str(), static_cast<mode_t>(mode)), 0);
  }
  const struct {
    const char* name;
    fs::path folder;
    std::string error;
  } cases[] = {
      {"a symbolic link", link,
       link.string() + " is a symbolic link; copies are kept only in a real folder of your own (remove the link and "
                       "it is made anew)"},
      {"writable by the group", shared,
       shared.string() + " is writable by others (mode 0770); copies are kept only in a folder no one else can "
                         "write to (chmod go-w it)"},
      {"writable by all", open_to_all,
       open_to_all.string() + " is writable by others (mode 0777); copies are kept only in a folder no one else "
                              "can write to (chmod go-w it)"},
      {"writable by all, sticky", sticky,
       sticky.string() + " is writable by others (mode 1777); copies are kept only in a folder no one else can "
                         "write to (chmod go-w it)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const KeptCopy copy = keep_copy(c.folder.string(), {&byte, 1});
    EXPECT_FALSE(copy.kept);
    EXPECT_EQ(copy.error, c.error);
    // is_empty follows the link, so the first row looks into elsewhere.
    EXPECT_TRUE(fs::is_empty(c.folder)) << "a copy was left in " << c.folder;
  }
  EXPECT_TRUE(fs::is_empty(elsewhere));
  // Readable by others is no danger: the copies themselves are 0600.
  const fs::path readable = dir / "readable";
  fs::create_directory(readable);
  ::chmod(readable.c_str(), 0755);
  const KeptCopy kept = keep_copy(readable.string(), {&byte, 1});
  ASSERT_TRUE(kept.kept) << kept.error;
  EXPECT_EQ(read_file(kept.path), "x");
  EXPECT_EQ(mode_of(kept.path), 0600u);
}

TEST_F(KeptCopyTest, AFolderOfAnotherUserKeepsNoCopy) {
  // As root the test can give a folder away; otherwise the root folder is one
  // of another user's.
  fs::path folder = "/";
  if (::geteuid() == 0) {
    folder = dir / "theirs";
    fs::create_directory(folder);
    ::chmod(folder.c_str(), 0700);
    // The mode is 0700 already, so the owner is all that is left to object to.
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
  }
  const std::uint8_t byte = 'x';
  const KeptCopy copy = keep_copy(folder.string(), {&byte, 1});
  EXPECT_FALSE(copy.kept);
  EXPECT_EQ(copy.error, folder.string() + " belongs to another user; copies are kept only in a folder of your own");
  // The root folder is not empty, so only the folder made here can show that nothing was written.
  if (folder != "/") {
    EXPECT_TRUE(fs::is_empty(folder));
  }
}

}  // namespace
}  // namespace bonferroni
