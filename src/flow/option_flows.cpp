/*
 * Runs one statistic from its questions to its printout, driven by a table row that says which df
 * dialog to show and which location numbers to set. The dialogs fill the degrees and the plan
 * inside the working values; the search reads both, and the reports read them again along with the
 * critical value. The order is therefore fixed: df, rate and comparisons, search, screen, and the
 * printer only if asked for.
 */
#include "flow/option_flows.hpp"

#include <array>
#include <cstdlib>

#include "runtime/errors.hpp"
#include "runtime/runtime.hpp"
#include "flow/dialogs.hpp"
#include "flow/locations.hpp"
#include "flow/reports.hpp"
#include "flow/working_values.hpp"
#include "math/chi_square.hpp"
#include "math/f_statistic.hpp"
#include "math/r_statistic.hpp"
#include "math/t_statistic.hpp"
#include "math/normal.hpp"

namespace bonferroni {
namespace {

enum class DfDialog : std::uint8_t { kNone, kDf, kTopAndBottomDf };

struct OptionFlow {
  StatisticKind kind;
  DfDialog df_dialog;
  std::uint16_t df_location;       // the df step, for the dialog of t, r and chi-squared
  std::uint16_t rate_location;     // the rate and comparisons dialog
  std::uint16_t result_location;   // the search and the screen report
};

// A 0 in the df location is never read: z has no df dialog, and the one for F takes no location
// from here.
constexpr std::array<OptionFlow, kStatisticCount> kOptionFlows{{
    {StatisticKind::kZ, DfDialog::kNone, 0, kZRateLocation, kZResultLocation},
    {StatisticKind::kStudentT, DfDialog::kDf, kTDfLocation, kTRateLocation, kTResultLocation},
    {StatisticKind::kF, DfDialog::kTopAndBottomDf, 0, kFRateLocation, kFResultLocation},
    {StatisticKind::kPearsonR, DfDialog::kDf, kRDfLocation, kRRateLocation, kRResultLocation},
    {StatisticKind::kChiSquared, DfDialog::kDf, kChiSquaredDfLocation, kChiSquaredRateLocation,
     kChiSquaredResultLocation},
}};
// The lookup by kind - 1 rests on this order, so a row out of place stops the build.
static_assert(rows_follow_kinds(kOptionFlows));

double find_critical_value(Runtime& rt, StatisticKind kind, const DegreesOfFreedom& degrees,
                           double p) {
  switch (kind) {
    case StatisticKind::kZ:
      return find_critical_z(rt, p);
    case StatisticKind::kStudentT:
      return find_critical_t(rt, degrees.df, p);
    case StatisticKind::kF:
      return find_critical_f(rt, degrees.top_df, degrees.bottom_df, p);
    case StatisticKind::kPearsonR:
      return find_critical_r(rt, degrees.df, p);
    case StatisticKind::kChiSquared:
      return find_critical_chi_square(rt, degrees.df, p);
    case StatisticKind::kReturnToMainMenu:
      break;
  }
  // Choice 6 ends the main loop before any option flow runs.
  std::abort();
}

}  // namespace

void run_option_flow(Runtime& rt, WorkingValues& values, StatisticKind kind) {
  // Kinds 1 to 5 map to rows 0 to 4, so F (3) reads row 2. Choice 6 would index past the end; the
  // main loop returns before calling with it.
  const OptionFlow& flow = kOptionFlows[static_cast<std::size_t>(kind) - 1];
  switch (flow.df_dialog) {
    case DfDialog::kNone:
      break;
    case DfDialog::kDf:
      ask_df(rt, values.degrees, flow.df_location);
      break;
    case DfDialog::kTopAndBottomDf:
      ask_top_and_bottom_df(rt, values.degrees);
      break;
  }
  begin_step(rt, flow.rate_location);
  ask_rate_and_comparisons(rt, values.plan);

  begin_step(rt, flow.result_location);
  // A reference into the working values: the result stays in this statistic's own slot, and the
  // screen and the printer both show that same number.
  double& critical_value = values.critical_value(kind);
  // The search takes the rate per comparison, not the overall one: 0.05 over 10 comparisons is
  // searched at 0.005.
  critical_value = find_critical_value(rt, kind, values.degrees, values.plan.per_comparison_rate);
  begin_step(rt, flow.result_location);
  announce_result(rt, values.plan);
  begin_step(rt, flow.result_location);
  show_result(rt, kind, values.plan, values.degrees, critical_value);

  begin_step(rt, flow.result_location);
  if (!ask_printout(rt)) return;
  print_rate_split(rt, values.plan);
  print_result(rt, kind, values.plan, values.degrees, critical_value);
}

}  // namespace bonferroni
