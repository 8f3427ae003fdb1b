// Tests in families (outcomes, contrasts, chromosomes, genes): each family is
// adjusted apart, with its own count of tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace bonferroni::adjust {

class Families {
 public:
  // `family[i]`, below `count`, is the family of the i-th p-value. Throws
  // std::invalid_argument for a family at or above `count`.
  Families(std::span<const std::uint32_t> family, std::size_t count);

  std::size_t size() const { return starts_.size() - 1; }
  std::size_t values() const { return places_.size(); }
  // The places of a family's p-values among those given, in their order.
  std::span<const std::uint32_t> members(std::size_t family) const;

  // Each family's values gathered in their order, handed with the family to
  // `adjust_family`, which writes as many answers, and the answers put back
  // in their places in `out` (of the values' size).
  using Adjuster = std::function<void(std::span<const double> values, std::size_t family, std::span<double> out)>;
  void adjust_each(std::span<const double> values, std::span<double> out, const Adjuster& adjust_family) const;

 private:
  std::vector<std::uint32_t> places_;  // family by family
  std::vector<std::size_t> starts_;    // where each family's places begin, and the end
};

}  // namespace bonferroni::adjust
