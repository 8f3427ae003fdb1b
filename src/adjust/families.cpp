/*
 * Groups value positions by family in one flat array with start offsets, then runs a caller's
 * adjustment on each family's values and scatters the answers back.
 */
#include "adjust/families.hpp"

#include <limits>
#include <stdexcept>

namespace bonferroni::adjust {

// A counting sort of the places by family keeps each family's in their order.
Families::Families(std::span<const std::uint32_t> family, std::size_t count)
    : places_(family.size()), starts_(count + 1, 0) {
  if (family.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("too many p-values");
  for (const std::uint32_t f : family) {
    if (f >= count) throw std::invalid_argument("a family beyond the count of families");
    // Counted one slot up, so the running sum leaves starts_[f] at f's first place: families {1,
    // 0, 1} count to {0, 1, 2}, then sum to {0, 1, 3}.
    ++starts_[f + 1];
  }
  for (std::size_t f = 0; f < count; ++f) starts_[f + 1] += starts_[f];
  // A copy serves as the write cursors, since members() still needs starts_ unmoved; the example
  // fills places_ with {1, 0, 2}.
  std::vector<std::size_t> next(starts_.begin(), starts_.end() - 1);
  for (std::size_t i = 0; i < family.size(); ++i) places_[next[family[i]]++] = static_cast<std::uint32_t>(i);
}

std::span<const std::uint32_t> Families::members(std::size_t family) const {
  return std::span(places_).subspan(starts_[family], starts_[family + 1] - starts_[family]);
}

void Families::adjust_each(std::span<const double> values, std::span<double> out, const Adjuster& adjust_family) const {
  if (values.size() != places_.size() || out.size() != places_.size()) {
    throw std::invalid_argument("the values' count is not the families'");
  }
  std::vector<double> gathered;
  std::vector<double> answers;
  for (std::size_t f = 0; f < size(); ++f) {
    const std::span<const std::uint32_t> places = members(f);
    gathered.resize(places.size());
    answers.resize(places.size());
    for (std::size_t i = 0; i < places.size(); ++i) gathered[i] = values[places[i]];
    // Called for empty families too; answers may still hold the previous family's values, so the
    // callback must write every element.
    adjust_family(gathered, f, answers);
    for (std::size_t i = 0; i < places.size(); ++i) out[places[i]] = answers[i];
  }
}

}  // namespace bonferroni::adjust
