// The statistics of the command line, one row each: its names, its degrees of
// freedom, its tails, its exact value and its classic search. A statistic
// turns a per-comparison rate into a critical value and knows nothing of the
// methods that make the rates.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

namespace bonferroni {
struct Runtime;
}

namespace bonferroni::cli {

// The degrees of freedom of one cell: `df` for t, r and chi-squared, `df1`
// and `df2` for F.
struct CellDf {
  double df = 0;
  double df1 = 0;
  double df2 = 0;
};

inline constexpr double kUnbounded = std::numeric_limits<double>::infinity();

enum class DfKind : std::uint8_t { kNone, kOne, kTwo };

struct Statistic {
  std::string_view name;   // as the command line and the forms name it
  std::string_view alias;  // a second accepted name, or empty
  std::string_view title;  // for captions: "Student's t"
  DfKind df_kind;
  bool two_tailed;         // the default; false: the upper tail, and --tails is refused
  bool infinite_df;        // `inf` is the limit of df (t) or df2 (F)
  double (*exact)(const CellDf& df, double p, int tails);
  // The classic search, with the page's own df step for the rounding of df
  // (0 when the statistic takes one df and no rounding, or none).
  std::uint16_t classic_df_location;
  double (*classic)(Runtime& rt, const CellDf& df, double p);
  // The p-value of an observed value: as far out, in the tails the critical
  // value has; the observations taken lie from `lowest` to `highest`.
  double (*p_value)(const CellDf& df, double observed, int tails);
  double lowest;
  double highest;
};

std::span<const Statistic> statistics();
// By name or alias, letters in any case; nullptr when there is none.
const Statistic* find_statistic(std::string_view name);

}  // namespace bonferroni::cli
