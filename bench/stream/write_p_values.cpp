// Writes N uniform p-values, one a line, to standard output as fast as it
// can (splitmix64, the shortest text of each double): the input of
// bench/threshold_run, through a pipe, so that no file of 10^9 lines is
// ever on disk.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bonferroni_p_stream COUNT\n");
    return 2;
  }
  const std::uint64_t count = std::strtoull(argv[1], nullptr, 10);
  std::vector<char> buffer(1 << 20);
  std::size_t used = 0;
  std::uint64_t seed = 23;
  for (std::uint64_t i = 0; i < count; ++i) {
    std::uint64_t z = (seed += 0x9e3779b97f4a7c15);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
    z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
    const double p = static_cast<double>((z ^ (z >> 31)) >> 11) * 0x1p-53;
    if (buffer.size() - used < 32) {
      if (std::fwrite(buffer.data(), 1, used, stdout) != used) return 1;
      used = 0;
    }
    const auto [end, error] = std::to_chars(buffer.data() + used, buffer.data() + buffer.size(), p);
    used = static_cast<std::size_t>(end - buffer.data());
    buffer[used++] = '\n';
  }
  return std::fwrite(buffer.data(), 1, used, stdout) == used ? 0 : 1;
}
