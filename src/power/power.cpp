/*
 * Computes a rejection probability in two steps: the design, effect and n become a noncentrality
 * with its degrees of freedom, then the noncentral tail is taken beyond the critical value found
 * at those same degrees of freedom.
 */
#include "exact/boost_tables.hpp"
#include "power/power.hpp"

#include <cmath>

#include <boost/math/special_functions/erf.hpp>

#include "exact/quantiles.hpp"
#include "power/correlation.hpp"
#include "power/noncentral_chi_square.hpp"
#include "power/noncentral_f.hpp"
#include "power/noncentral_t.hpp"

namespace bonferroni::power {
namespace {

namespace bm = boost::math;
using Policy = bm::policies::policy<bm::policies::overflow_error<bm::policies::ignore_error>>;

// Going through erfc rather than 1 minus a lower tail keeps small results accurate; at z = 0 it
// gives 1/2.
long double normal_upper(long double z) { return bm::erfc(z / std::sqrt(2.0L), Policy()) / 2; }

}  // namespace

long double comparison_power(const Design& design, double effect, double n, double level) {
  const Noncentral at = noncentral(design, effect, n);
  const bool two = design.tails == 2;
  switch (design.test) {
    case Test::kZ: {
      const double c = exact::critical_z(level, design.tails);
      const long double ncp = at.noncentrality;
      // By symmetry P(Z + ncp < -c) is Q(c + ncp). With c = 1.96 and ncp = 2.8 the tails are about
      // 0.80 and 1e-6.
      return normal_upper(c - ncp) + (two ? normal_upper(c + ncp) : 0);
    }
    case Test::kT: {
      const double c = exact::critical_t(at.df1, level, design.tails);
      const long double upper = noncentral_t_upper(at.df1, at.noncentrality, c);
      // The upper tail must come first: passed as `beside`, it sets the precision the lower one
      // needs.
      return upper + (two ? noncentral_t_lower(at.df1, at.noncentrality, -c, upper) : 0);
    }
    // F and chi-squared reject only for large values, so `design.tails` plays no part.
    case Test::kF:
      return noncentral_f_upper(at.df1, at.df2, at.noncentrality, exact::critical_f(at.df1, at.df2, level));
    case Test::kChiSquare:
      return noncentral_chi_square_upper(at.df1, at.noncentrality, exact::critical_chi_square(at.df1, level));
    case Test::kR: {
      const double c = exact::critical_r(at.df1, level, design.tails);
      return two ? correlation_beyond(n, at.noncentrality, c) : correlation_upper(n, at.noncentrality, c);
    }
  }
  return 0;
}

}  // namespace bonferroni::power
