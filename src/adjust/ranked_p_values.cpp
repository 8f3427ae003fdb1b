#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "adjust/adjust.hpp"
#include "adjust/procedures.hpp"
#include "adjust/ranking.hpp"

namespace bonferroni::adjust {

RankedPValues::RankedPValues(std::span<const double> p, std::size_t tests) : size_(p.size()) {
  if (p.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("too many p-values");
  std::size_t present = 0;
  for (double value : p) {
    if (std::isnan(value)) continue;
    if (!(value >= 0 && value <= 1)) throw std::invalid_argument("a p-value lies outside [0, 1]");
    ++present;
  }
  if (tests != 0 && tests < present) throw std::invalid_argument("fewer tests than p-values");
  tests_ = tests == 0 ? present : tests;
  ranked_.reserve(present);
  for (std::size_t i = 0; i < p.size(); ++i) {
    // Adding 0 turns -0 into +0, whose bits the ranking orders.
    if (!std::isnan(p[i])) ranked_.push_back({p[i] + 0.0, static_cast<std::uint32_t>(i)});
  }
  sort_by_p_value(ranked_);
}

void RankedPValues::adjust(Method method, std::span<double> out) const {
  if (out.size() != size_) throw std::invalid_argument("the answer's size is not the p-values'");
  std::fill(out.begin(), out.end(), std::numeric_limits<double>::quiet_NaN());
  adjust_ranked(ranked_, static_cast<double>(tests_), method, out);
}

std::vector<double> adjusted_p_values(std::span<const double> p, Method method, std::size_t tests) {
  std::vector<double> out(p.size());
  RankedPValues(p, tests).adjust(method, out);
  return out;
}

}  // namespace bonferroni::adjust
