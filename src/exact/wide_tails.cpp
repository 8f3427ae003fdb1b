/*
 * Works out tails of F, Student's t and chi-squared in 113 bits and rounds to long double last, so
 * a residual near 0 keeps its sign and digits. For F and chi-squared, residual picks the tail from
 * q; Student's t goes through t_residual_in instead. One chi-squared tail runs in long double,
 * with only its density factor redone in 113 bits at large df.
 */
#include "exact/boost_tables.hpp"
#include "exact/wide_tails.hpp"

#include "exact/residuals.hpp"
#include "exact/wide.hpp"

#include <cmath>

#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/gamma.hpp>

namespace bonferroni::exact {
namespace {

namespace bm = boost::math;
namespace policies = bm::policies;

using Policy = policies::policy<policies::overflow_error<policies::ignore_error>,
                                policies::max_series_iterations<10000000>>;


// F's tails at f from the beta variable's smaller side: the upper tail is
// I(y; df2 / 2, df1 / 2) at y = df2 / (df2 + df1 f), the lower one its
// complement; each goes to Boost at the smaller of y and z = 1 - y.
class FTails {
 public:
  FTails(double df1, double df2, long double f) : a_(Wide(df2) / 2), b_(Wide(df1) / 2) {
    const Wide scaled = Wide(df1) * Wide(f);
    const Wide sum = Wide(df2) + scaled;
    // Both are divided out, since 1 - y would lose digits of a small z. With df1 = df2 = 2 and f =
    // 3, scaled is 6 and sum 8, so y = 1/4 and z = 3/4.
    y_ = Wide(df2) / sum;
    z_ = scaled / sum;
  }

  Wide at(Side side) const {
    const bool upper = side == Side::kUpper;
    if (y_ < z_) return upper ? bm::ibeta(a_, b_, y_, Policy()) : bm::ibetac(a_, b_, y_, Policy());
    // I(y; a, b) = 1 - I(z; b, a), so with the parameters swapped the upper tail is the
    // complement.
    return upper ? bm::ibetac(b_, a_, z_, Policy()) : bm::ibeta(b_, a_, z_, Policy());
  }

 private:
  Wide a_;
  Wide b_;
  Wide y_;
  Wide z_;
};

}  // namespace

long double f_residual_wide(double df1, double df2, double q, long double f) {
  const FTails tails(df1, df2, f);
  // The lambda ignores the point it is passed, because tails already holds f.
  return static_cast<long double>(residual([&](Side side, const Wide&) { return tails.at(side); }, q, Wide(f)));
}

long double f_upper_tail_wide(double df1, double df2, long double f) {
  return static_cast<long double>(FTails(df1, df2, f).at(Side::kUpper));
}

long double t_residual_wide(double df, double q, long double t) {
  return static_cast<long double>(t_residual_in<Wide, Policy>(Wide(df), q, Wide(t)));
}

long double chi_square_residual_wide(double df, double q, long double x) {
  const Wide a = Wide(df) / 2;
  const auto tail = [&](Side side, const Wide& at) {
    return side == Side::kUpper ? bm::gamma_q(a, at / 2, Policy()) : bm::gamma_p(a, at / 2, Policy());
  };
  return static_cast<long double>(residual(tail, q, Wide(x)));
}

long double chi_square_tail(double df, Side side, long double x) {
  const long double a = static_cast<long double>(df) / 2;
  const long double half_x = x / 2;
  const long double tail =
      side == Side::kUpper ? bm::gamma_q(a, half_x, Policy()) : bm::gamma_p(a, half_x, Policy());
  if (df <= kWideChiSquareDf || tail == 0) return tail;
  const long double factor = bm::gamma_p_derivative(a, half_x, Policy());
  // Dividing by a factor that underflowed to 0 would ruin the result, so the long double tail
  // stands.
  if (!(factor > 0) || !std::isfinite(factor)) return tail;
  const Wide wide_factor = bm::gamma_p_derivative(Wide(a), Wide(half_x), Policy());
  return static_cast<long double>(Wide(tail / factor) * wide_factor);
}

}  // namespace bonferroni::exact
