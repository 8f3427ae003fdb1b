// A full disk for a test: a file system of a few pages of its own, seen only
// by the process that mounts it.
#pragma once

#include <cstddef>
#include <filesystem>

namespace bonferroni::test_support {

// For a forked child only (it changes the process's namespaces): mounts a
// memory file system of `bytes` (whole pages) over the empty folder `at`, in a
// mount namespace of the child's own, in a user namespace too when the child
// is not root. With `files`, it holds at most that many files and folders,
// itself counted. False when the machine allows neither.
bool mount_small_disk(const std::filesystem::path& at, std::size_t bytes, std::size_t files = 0);

}  // namespace bonferroni::test_support
