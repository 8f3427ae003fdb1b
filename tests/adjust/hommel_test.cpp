// Hommel's adjusted p-values against their definition: for each hypothesis,
// the largest Simes p-value over the sets that hold it. The definition is
// evaluated directly, over every subset for a few p-values and over the
// largest set of each size for up to 200.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

#include "adjust/adjust.hpp"
#include "support/ulps.hpp"

namespace bonferroni {
namespace {

using adjust::Method;
using test_support::WithinUlps;

constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

// min over j of k q(j) / j, for q ascending.
double simes(std::vector<double> q) {
  std::sort(q.begin(), q.end());
  const auto k = static_cast<double>(q.size());
  double least = std::numeric_limits<double>::infinity();
  for (std::size_t j = 0; j < q.size(); ++j) least = std::min(least, k * q[j] / static_cast<double>(j + 1));
  return least;
}

// The p-values present and, for the tests beyond them, ones.
std::vector<double> every_test(const std::vector<double>& p, std::size_t tests) {
  std::vector<double> all;
  for (double value : p) {
    if (!std::isnan(value)) all.push_back(value);
  }
  all.resize(std::max(tests, all.size()), 1.0);
  return all;
}

// Over every subset that holds each hypothesis: 2^(n - 1) sets each.
std::vector<double> hommel_over_subsets(const std::vector<double>& p, std::size_t tests) {
  const std::vector<double> all = every_test(p, tests);
  std::vector<double> adjusted(all.size(), 0.0);
  for (std::uint32_t set = 1; set < (1u << all.size()); ++set) {
    std::vector<double> q;
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (set & (1u << i)) q.push_back(all[i]);
    }
    const double value = simes(q);
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (set & (1u << i)) adjusted[i] = std::max(adjusted[i], value);
    }
  }
  return adjusted;
}

// Over the sets that hold each hypothesis and the k - 1 largest others, for
// every k: raising a member never lowers a Simes p-value, so of the sets of
// k that hold it this one has the largest. A hypothesis among the k - 1
// largest is in the set of the k largest; any other is the least of its set,
// which shares the terms j >= 2 with the others.
std::vector<double> hommel_over_largest_sets(const std::vector<double>& p, std::size_t tests) {
  std::vector<double> all = every_test(p, tests);
  const std::size_t n = all.size();
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return all[a] < all[b]; });
  std::vector<double> adjusted(n, 0.0);
  for (std::size_t k = 1; k <= n; ++k) {
    const auto size = static_cast<double>(k);
    // q(j) for j = 2..k: the k - 1 largest, ranks n - k + 1 to n - 1 from 0.
    double beyond_the_least = std::numeric_limits<double>::infinity();
    for (std::size_t j = 2; j <= k; ++j) {
      beyond_the_least = std::min(beyond_the_least, size * all[order[n - k + j - 1]] / static_cast<double>(j));
    }
    const double of_the_largest = std::min(size * all[order[n - k]] / 1, beyond_the_least);
    for (std::size_t rank = 0; rank < n; ++rank) {
      const double value =
          rank < n - k ? std::min(size * all[order[rank]] / 1, beyond_the_least) : of_the_largest;
      adjusted[order[rank]] = std::max(adjusted[order[rank]], value);
    }
  }
  return adjusted;
}

// Random p-values: spread over many magnitudes, subnormal, or drawn from a few
// values so that ties and repeats abound, with zeros, ones and missing values.
std::vector<double> random_p_values(std::mt19937_64& random, std::size_t count) {
  std::uniform_real_distribution<double> unit(0, 1);
  const int style = static_cast<int>(random() % 5);
  std::vector<double> pool;
  for (int i = 0; i < 6; ++i) pool.push_back(std::pow(10.0, -4 * unit(random)));
  std::vector<double> p(count);
  for (double& value : p) {
    const double u = unit(random);
    if (style == 0) {
      value = unit(random);
    } else if (style == 1) {
      value = std::pow(10.0, -12 * unit(random));
    } else if (style == 2) {
      value = pool[random() % pool.size()];
    } else if (style == 3) {
      value = u < 0.5 ? 5e-324 * static_cast<double>(random() % 50) : 1e-308 * unit(random);
    } else {
      value = u < 0.05 ? 0.0 : u < 0.1 ? 1.0 : u < 0.15 ? kMissing : std::round(unit(random) * 40) / 400;
    }
  }
  return p;
}

std::size_t present(const std::vector<double>& p) {
  return static_cast<std::size_t>(std::count_if(p.begin(), p.end(), [](double v) { return !std::isnan(v); }));
}

// The adjusted value of each given p-value against the definition's, NaN
// where one is missing.
void expect_hommel(const std::vector<double>& p, std::size_t tests, const std::vector<double>& by_definition,
                   std::uint64_t ulps) {
  const std::vector<double> fast = adjust::adjusted_p_values(p, Method::kHommel, tests);
  ASSERT_EQ(fast.size(), p.size());
  std::size_t next = 0;  // by_definition holds the p-values present in order
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (std::isnan(p[i])) {
      EXPECT_TRUE(std::isnan(fast[i])) << "missing value " << i << " of " << p.size();
    } else {
      EXPECT_TRUE(WithinUlps(by_definition[next++], fast[i], ulps))
          << "p-value " << i << " of " << p.size() << ", " << tests << " tests";
    }
  }
}

TEST(Hommel, EqualsTheLargestSimesPValueOverEverySubset) {
  std::mt19937_64 random(20190101);
  for (int round = 0; round < 300; ++round) {
    const std::size_t count = 1 + round % 9;
    const std::vector<double> p = random_p_values(random, count);
    const std::size_t tests = std::min<std::size_t>(11, present(p) + (round % 3 == 0 ? random() % 3 : 0));
    expect_hommel(p, tests, hommel_over_subsets(p, tests), 4);
  }
}

TEST(Hommel, EqualsTheLargestSimesPValueOverTheLargestSetsOfEachSize) {
  std::mt19937_64 random(17100827);
  for (int round = 0; round < 1200; ++round) {
    const std::size_t count = 1 + round % 200;
    const std::vector<double> p = random_p_values(random, count);
    const std::size_t tests = present(p) + (round % 4 == 0 ? random() % (count + 1) : 0);
    expect_hommel(p, tests, hommel_over_largest_sets(p, tests), 4);
    if (HasFailure()) return;
  }
}

// Large enough that the ranking sorts by radix and the hull runs long.
TEST(Hommel, EqualsTheDefinitionOnThousandsOfPValues) {
  std::mt19937_64 random(61);
  for (const std::size_t count : {1500u, 3000u}) {
    const std::vector<double> p = random_p_values(random, count);
    const std::size_t tests = present(p) + count / 3;
    expect_hommel(p, tests, hommel_over_largest_sets(p, tests), 4);
  }
}

// One p-value among many tests without one: the sets that hold it are it
// with ones, whose largest Simes p-value is n p.
TEST(Hommel, AmongFarMoreTestsIsTheBonferroniValue) {
  for (const double p : {1e-300, 3e-13, 0.02}) {
    for (const std::size_t tests : {std::size_t{3}, std::size_t{1} << 40, std::size_t{1} << 53}) {
      const double n = static_cast<double>(tests);
      EXPECT_EQ(adjust::adjusted_p_values(std::vector{p}, Method::kHommel, tests)[0], std::min(1.0, n * p));
    }
  }
}

}  // namespace
}  // namespace bonferroni
