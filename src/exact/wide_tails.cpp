#include "exact/wide_tails.hpp"

#include "exact/residuals.hpp"

#include <cstdint>

#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>

namespace bonferroni::exact {
namespace {

namespace bm = boost::math;
namespace mp = boost::multiprecision;
namespace policies = bm::policies;

// IEEE quadruple's precision and exponent range, without expression
// templates, which Boost.Math's special functions do not need.
using Wide = mp::number<mp::cpp_bin_float<113, mp::digit_base_2, void, std::int32_t, -16382, 16383>, mp::et_off>;
using Policy = policies::policy<policies::overflow_error<policies::ignore_error>,
                                policies::max_series_iterations<10000000>>;

}  // namespace

long double f_residual_wide(double df1, double df2, double q, long double f) {
  // The upper tail is I(y; df2 / 2, df1 / 2) at y = df2 / (df2 + df1 f), the
  // lower one its complement; each goes to Boost at the smaller of y and 1 - y.
  const Wide scaled = Wide(df1) * Wide(f);
  const Wide sum = Wide(df2) + scaled;
  const Wide y = Wide(df2) / sum;
  const Wide z = scaled / sum;
  const Wide a = Wide(df2) / 2;
  const Wide b = Wide(df1) / 2;
  const auto tail = [&](Side side, const Wide&) {
    const bool upper = side == Side::kUpper;
    if (y < z) return upper ? bm::ibeta(a, b, y, Policy()) : bm::ibetac(a, b, y, Policy());
    return upper ? bm::ibetac(b, a, z, Policy()) : bm::ibeta(b, a, z, Policy());
  };
  return static_cast<long double>(residual(tail, q, Wide(f)));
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

long double chi_square_density_wide(double df, long double x) {
  return static_cast<long double>(bm::gamma_p_derivative(Wide(df) / 2, Wide(x) / 2, Policy()) / 2);
}

}  // namespace bonferroni::exact
