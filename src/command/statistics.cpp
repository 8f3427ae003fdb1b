/*
 * Binds each statistic's name to three plain functions: a rate to its exact critical value, a rate
 * to its classic search, and an observed value to its p-value. A caller looks a row up by name,
 * then calls through its pointers with a CellDf, of which each row reads just the fields it needs.
 * The lambdas capture nothing, so they convert to function pointers and the table can be
 * constexpr. Rows are filled by position, so their values must keep the order of Statistic's
 * fields. For F and chi-squared the exact value and the p-value ignore `tails`.
 */
#include "command/statistics.hpp"

#include <array>
#include <limits>

#include "command/names.hpp"
#include "exact/p_values.hpp"
#include "exact/quantiles.hpp"
#include "flow/locations.hpp"
#include "math/chi_square.hpp"
#include "math/f_statistic.hpp"
#include "math/r_statistic.hpp"
#include "math/t_statistic.hpp"
#include "math/normal.hpp"

namespace bonferroni::cli {
namespace {

// F and chi-squared lie above 0 at every rate below 1, so an exact 0 is a value
// below the double range (chi-squared with 0.001 df at one half is 9.78e-603):
// like one beyond it, the cell has no exact value.
double above_zero(double value) { return value == 0 ? std::numeric_limits<double>::quiet_NaN() : value; }

// The classic values are the page's own searches, called as its option flows
// call them.
constexpr std::array kStatistics{
    Statistic{"z", "", "Z", DfKind::kNone, true, false,
              [](const CellDf&, double p, int tails) { return exact::critical_z(p, tails); }, 0,
              [](Runtime& rt, const CellDf&, double p) { return find_critical_z(rt, p); },
              [](const CellDf&, double z, int tails) { return exact::p_value_z(z, tails); }, -kUnbounded,
              kUnbounded},
    Statistic{"t", "", "Student's t", DfKind::kOne, true, true,
              [](const CellDf& d, double p, int tails) { return exact::critical_t(d.df, p, tails); },
              kTDfLocation,
              [](Runtime& rt, const CellDf& d, double p) { return find_critical_t(rt, d.df, p); },
              [](const CellDf& d, double t, int tails) { return exact::p_value_t(d.df, t, tails); }, -kUnbounded,
              kUnbounded},
    Statistic{"f", "", "F", DfKind::kTwo, false, true,
              [](const CellDf& d, double p, int) { return above_zero(exact::critical_f(d.df1, d.df2, p)); }, 0,
              [](Runtime& rt, const CellDf& d, double p) {
                // The classic signature has no `tails`, so a choice of tails reaches only the
                // exact value and the p-value.
                return find_critical_f(rt, d.df1, d.df2, p);
              },
              [](const CellDf& d, double f, int) { return exact::p_value_f(d.df1, d.df2, f); }, 0, kUnbounded},
    Statistic{"r", "", "Pearson's r", DfKind::kOne, true, false,
              [](const CellDf& d, double p, int tails) { return exact::critical_r(d.df, p, tails); },
              kRDfLocation,
              [](Runtime& rt, const CellDf& d, double p) { return find_critical_r(rt, d.df, p); },
              [](const CellDf& d, double r, int tails) { return exact::p_value_r(d.df, r, tails); }, -1, 1},
    Statistic{"chi2", "chisq", "chi-squared", DfKind::kOne, false, false,
              [](const CellDf& d, double p, int) { return above_zero(exact::critical_chi_square(d.df, p)); },
              kChiSquaredDfLocation,
              [](Runtime& rt, const CellDf& d, double p) {
                // The search's result is handed on as it comes; only the exact value above turns 0
                // into NaN.
                return find_critical_chi_square(rt, d.df, p);
              },
              [](const CellDf& d, double x, int) { return exact::p_value_chi_square(d.df, x); }, 0, kUnbounded},
};

}  // namespace

// The span views a static array, so it and pointers to its rows stay valid for the whole run.
std::span<const Statistic> statistics() { return kStatistics; }

const Statistic* find_statistic(std::string_view name) {
  for (const Statistic& statistic : kStatistics) {
    // The title is not compared here, unlike in find_rate_method: "chisq" reaches the last row
    // through its alias.
    if (same_name(name, statistic.name) || same_name(name, statistic.alias)) {
      return &statistic;
    }
  }
  return nullptr;
}

}  // namespace bonferroni::cli
