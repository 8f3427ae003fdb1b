#include "cli/classic.hpp"

#include <string_view>

#include "runtime/errors.hpp"
#include "runtime/runtime.hpp"
#include "flow/locations.hpp"
#include "flow/overflow_trap.hpp"
#include "flow/rounding.hpp"
#include "platform/quiet_platform.hpp"

namespace bonferroni::cli {
namespace {

// The page asks again, silently, for a df it does not take.
constexpr std::string_view kOneDfRefused = "the page takes df above 0.5";
constexpr std::string_view kTwoDfRefused = "the page takes df of 1 or more";

// Thrown by the trap's handler in place of the failing step, with the text the
// page shows first for the error: the overflow trap's message for the series
// exponential, else the stop report's words up to the module.
struct ClassicFailure {
  std::string text;
};

}  // namespace

ClassicOutcome classic_value(const Statistic& statistic, const CellDf& df, double p, double comparisons) {
  // A context of its own for every cell, so nothing of one search reaches the next.
  QuietPlatform platform;
  Runtime rt(platform);
  trap_on(rt, [&rt] {
    const ErrorState& errors = rt.errors;
    throw ClassicFailure{is_exp_overflow(errors) ? exp_overflow_text()
                                                 : stop_text(errors.error_number, errors.error_location)};
  });
  try {
    // The page's order: the df dialog, then the count of comparisons, then the search.
    switch (statistic.df_kind) {
      case DfKind::kNone:
        break;
      case DfKind::kOne:
        begin_step(rt, statistic.classic_df_location);
        if (round_to_short(rt, df.df) <= 0) return {std::nullopt, std::string(kOneDfRefused)};
        break;
      case DfKind::kTwo:
        if (df.df1 < 1 || df.df2 < 1) return {std::nullopt, std::string(kTwoDfRefused)};
        break;
    }
    begin_step(rt, kComparisonsLocation);
    round_to_long(rt, comparisons);
    return {statistic.classic(rt, df, p), ""};
  } catch (const ClassicFailure& failure) {
    return {std::nullopt, failure.text};
  }
}

}  // namespace bonferroni::cli
