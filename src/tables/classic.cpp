#include "tables/classic.hpp"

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

// The quiet machine, watched: its frames are the search's reports, and a
// break asked for at one is the break key, taken at the next statement check.
// The statement check itself only reads a flag, so the search runs as fast
// as on the quiet machine.
class WatchedPlatform final : public QuietPlatform {
 public:
  explicit WatchedPlatform(const SearchWatch& watch) : watch_(watch) {}
  void present(const Page&) override {
    // Once the break is noted, the frames of the program's end are its own.
    if (break_noted_) return;
    if (watch_.frame) watch_.frame();
    if (watch_.interrupted && watch_.interrupted()) break_noted_ = true;
  }
  bool break_pending() override { return break_noted_; }

 private:
  const SearchWatch& watch_;
  bool break_noted_ = false;
};

}  // namespace

ClassicOutcome classic_value(const Statistic& statistic, const CellDf& df, double p, double comparisons,
                             const SearchWatch& watch) {
  // A context of its own for every cell, so nothing of one search reaches the next.
  WatchedPlatform platform(watch);
  Runtime rt(platform);
  trap_on(rt, [&rt] {
    const ErrorState& errors = rt.errors;
    throw ClassicFailure{is_exp_overflow(errors) ? exp_overflow_text()
                                                 : stop_text(errors.error_number, errors.trapped_location)};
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
  } catch (const ProgramEnded&) {
    // The break, the one way this machine ends the program.
    return {std::nullopt, "", true};
  }
}

}  // namespace bonferroni::cli
