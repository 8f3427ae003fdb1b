/*
 * Checks where print copies go and how they are written. state_folder turns the two environment
 * values into a folder name, empty when neither is usable, and keep_copy writes bytes into such a
 * folder and reports either a path or an error. The filesystem tests share a fixture with a
 * temporary folder, so the real state folder is not touched.
 */
#include "linux/kept_copy.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_folder.hpp"

namespace bonferroni {
namespace {

namespace fs = std::filesystem;
using test_support::read_file;

TEST(StateFolder, XdgStateHomeWhenAbsoluteElseTheHomeFolders) {
  // A null pointer stands for an unset variable. The last row shows that a relative HOME is
  // refused like a relative XDG_STATE_HOME, which leaves the empty result.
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

struct KeptCopyTest : ::testing::Test {
  test_support::TempFolder folder{"kept-copy"};
  // Declared after folder because members are initialised in that order and this one reads it.
  const fs::path dir = folder.path();
  static unsigned mode_of(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
  }
};

TEST_F(KeptCopyTest, TheBytesGoExactlyIntoANewPrivateFileOfAFolderMadeForThem) {
  const fs::path folder = dir / "state" / "bonferroni";
  // The length is given because the text holds a NUL, where the one-argument constructor would
  // stop after 5 of the 10 bytes.
  const std::string job("E/w\r\n\0\xC9\n\r\n", 10);
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(job.data()), job.size());
  const KeptCopy first = keep_copy(folder.string(), bytes);
  const KeptCopy second = keep_copy(folder.string(), bytes);
  ASSERT_TRUE(first.kept) << first.error;
  ASSERT_TRUE(second.kept) << second.error;
  EXPECT_NE(first.path, second.path);
  EXPECT_EQ(fs::path(first.path).parent_path(), folder);
  EXPECT_TRUE(fs::path(first.path).filename().string().starts_with("print-"));
  EXPECT_EQ(fs::path(first.path).extension(), ".prn");
  EXPECT_EQ(read_file(first.path), job);
  EXPECT_EQ(mode_of(first.path), 0600u);
  EXPECT_EQ(mode_of(dir / "state"), 0700u);
  EXPECT_EQ(mode_of(folder), 0700u);
}

TEST_F(KeptCopyTest, WhatStopsTheCopyIsTold) {
  // A plain file used as a parent folder makes the failure certain, whatever the user's rights.
  std::ofstream(dir / "file") << "";
  const std::uint8_t byte = 'x';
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

}  // namespace
}  // namespace bonferroni
