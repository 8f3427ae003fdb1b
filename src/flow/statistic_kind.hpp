// The menu choice: one statistic, or the end of the program.
#pragma once

#include <cstddef>
#include <cstdint>

namespace bonferroni {

enum class StatisticKind : std::int16_t {
  kZ = 1,
  kStudentT = 2,
  kF = 3,
  kPearsonR = 4,
  kChiSquared = 5,
  kReturnToMainMenu = 6,
};

inline constexpr int kStatisticCount = 5;

// Tables with one row per statistic are looked up by kind: row i is kind i + 1.
template <typename Table>
constexpr bool rows_follow_kinds(const Table& table) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (static_cast<std::size_t>(table[i].kind) != i + 1) return false;
  }
  return true;
}

}  // namespace bonferroni
