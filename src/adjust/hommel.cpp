#include <algorithm>
#include <vector>
#include <limits>

#include "adjust/procedures.hpp"

namespace bonferroni::adjust {

void adjust_hommel(std::span<const Ranked> ranked, double tests, std::span<double> out) {
  const std::size_t n = static_cast<std::size_t>(tests);
  std::vector<double> p(n, 1.0);
  for (std::size_t i = 0; i < ranked.size(); ++i) p[i] = ranked[i].p;
  if (n <= 2) {
    // One or two tests: Hommel is Hochberg.
    double bound = 1;
    for (std::size_t i = ranked.size(); i-- > 0;) {
      bound = std::min(bound, static_cast<double>(n - i) * p[i]);
      out[ranked[i].index] = bound;
    }
    return;
  }
  double all = p[0] * static_cast<double>(n);
  for (std::size_t i = 1; i < n; ++i) all = std::min(all, static_cast<double>(n) * p[i] / static_cast<double>(i + 1));
  std::vector<double> q(n, all), pa(n, all);
  for (std::size_t m = n - 1; m >= 2; --m) {
    const double k = static_cast<double>(m);
    double q1 = std::numeric_limits<double>::infinity();
    for (std::size_t j = 2; j <= m; ++j) q1 = std::min(q1, k * p[n - m + j - 1] / static_cast<double>(j));
    for (std::size_t i = 0; i <= n - m; ++i) q[i] = std::min(k * p[i], q1);
    for (std::size_t i = n - m + 1; i < n; ++i) q[i] = q[n - m];
    for (std::size_t i = 0; i < n; ++i) pa[i] = std::max(pa[i], q[i]);
  }
  for (std::size_t i = 0; i < ranked.size(); ++i) out[ranked[i].index] = std::max(pa[i], p[i]);
}

}  // namespace bonferroni::adjust
