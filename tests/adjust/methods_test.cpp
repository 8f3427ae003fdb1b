// What holds of every method: the table of methods, the bounds and order of
// the adjusted p-values, how the methods compare, missing values, the
// verdict at alpha and the p-values refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numeric>
#include <random>
#include <set>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

#include "adjust/adjust.hpp"
#include "adjust/harmonic.hpp"
#include "support/ulps.hpp"

namespace bonferroni {
namespace {

using adjust::ErrorRate;
using adjust::Method;
using test_support::ulps_between;

constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

// Each method is found back from its entry, by a name the command line can
// take (lower-case letters and hyphens, no two alike) and a title of its own.
TEST(AdjustMethods, EachMethodHasItsOwnNameAndTitle) {
  std::set<std::string_view> names;
  std::set<std::string_view> titles;
  for (const adjust::MethodInfo& info : adjust::methods()) {
    EXPECT_EQ(&adjust::info(info.method), &info) << info.name;
    EXPECT_FALSE(info.name.empty());
    EXPECT_TRUE(std::all_of(info.name.begin(), info.name.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; }))
        << info.name;
    EXPECT_TRUE(names.insert(info.name).second) << info.name << " twice";
    EXPECT_FALSE(info.title.empty()) << info.name;
    EXPECT_TRUE(titles.insert(info.title).second) << info.title << " twice";
  }
}

// Random p-values with ties, zeros, ones and missing values, some with more
// tests than p-values.
struct RandomSet {
  std::vector<double> p;
  std::size_t tests;
};
std::vector<RandomSet> random_sets() {
  std::mt19937_64 random(1995);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<RandomSet> sets;
  for (int round = 0; round < 400; ++round) {
    std::vector<double> p(1 + round % 60);
    std::size_t present = 0;
    for (double& value : p) {
      const double u = unit(random);
      value = u < 0.05 ? 0.0 : u < 0.1 ? 1.0 : u < 0.15 ? kMissing
            : u < 0.5  ? std::round(unit(random) * 20) / 200
                       : std::pow(10.0, -8 * unit(random));
      present += std::isnan(value) ? 0 : 1;
    }
    sets.push_back({p, present + (round % 3 == 0 ? random() % 10 : 0)});
  }
  return sets;
}

// Each adjusted p-value at least its p-value and at most 1, in the order of
// the p-values (ties alike), NaN where one is missing; from one ranking.
TEST(AdjustMethods, BoundedByThePValueAndOneAndInItsOrder) {
  for (const RandomSet& set : random_sets()) {
    const adjust::RankedPValues ranked(set.p, set.tests);
    std::vector<std::size_t> order(set.p.size());
    std::iota(order.begin(), order.end(), 0);
    std::erase_if(order, [&](std::size_t i) { return std::isnan(set.p[i]); });
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return set.p[a] < set.p[b]; });
    std::vector<double> adjusted(set.p.size());
    for (const adjust::MethodInfo& method : adjust::methods()) {
      ranked.adjust(method.method, adjusted);
      for (std::size_t i = 0; i < set.p.size(); ++i) {
        if (std::isnan(set.p[i])) {
          EXPECT_TRUE(std::isnan(adjusted[i])) << method.name;
        } else {
          EXPECT_GE(adjusted[i], set.p[i]) << method.name;
          EXPECT_LE(adjusted[i], 1.0) << method.name;
        }
      }
      for (std::size_t r = 1; r < order.size(); ++r) {
        const double below = adjusted[order[r - 1]];
        const double above = adjusted[order[r]];
        if (set.p[order[r - 1]] == set.p[order[r]]) {
          EXPECT_EQ(below, above) << method.name << " of a tie";
        } else {
          EXPECT_LE(below, above) << method.name;
        }
      }
    }
  }
}

// Each pair: the first never adjusts more than the second. Šidák's product
// rule beats Bonferroni's sum, stepping down beats one step, stepping up
// beats stepping down, Hommel's closure beats Hochberg, and the
// Benjamini-Yekutieli factor 1 + 1/2 + ... + 1/n is what it pays over BH.
// Hommel's k p / j rounds apart from Hochberg's (n - i + 1) p by up to an
// ulp, as in R (p.adjust(rep(0.095, 4), "hommel") is 0.095000000000000015,
// "hochberg" 0.095000000000000001).
TEST(AdjustMethods, TheMorePowerfulMethodAdjustsLess) {
  struct Pair {
    Method less;
    Method more;
    std::uint64_t ulps;
  };
  const Pair pairs[]{
      {Method::kSidak, Method::kBonferroni, 0},
      {Method::kHolm, Method::kBonferroni, 0},
      {Method::kHolmSidak, Method::kSidak, 0},
      {Method::kHolmSidak, Method::kHolm, 0},
      {Method::kHochberg, Method::kHolm, 0},
      {Method::kHommel, Method::kHochberg, 1},
      {Method::kBenjaminiHochberg, Method::kHochberg, 0},
      {Method::kBenjaminiHochberg, Method::kBenjaminiYekutieli, 0},
  };
  for (const RandomSet& set : random_sets()) {
    const adjust::RankedPValues ranked(set.p, set.tests);
    std::vector<double> less(set.p.size());
    std::vector<double> more(set.p.size());
    for (const Pair& pair : pairs) {
      ranked.adjust(pair.less, less);
      ranked.adjust(pair.more, more);
      for (std::size_t i = 0; i < set.p.size(); ++i) {
        if (std::isnan(set.p[i]) || less[i] <= more[i]) continue;
        EXPECT_LE(ulps_between(less[i], more[i]), pair.ulps)
            << adjust::info(pair.less).name << " " << less[i] << " against " << adjust::info(pair.more).name << " "
            << more[i];
      }
    }
  }
}

// What each method says it controls holds of its answers: a method of the
// familywise error rate on Bonferroni's sum never adjusts below
// Benjamini-Hochberg, which controls only the false discovery rate (Hommel by
// up to an ulp, as above); Šidák's product 1 - (1 - p)^m, exact only for
// independent tests, may (at p = 0.3, 0.9 it is 0.51 against BH's 0.6). The
// false discovery rate's own methods lie from BH to Benjamini-Yekutieli.
TEST(AdjustMethods, AFamilywiseMethodAdjustsNoLessThanBenjaminiHochberg) {
  for (const RandomSet& set : random_sets()) {
    const adjust::RankedPValues ranked(set.p, set.tests);
    std::vector<double> bh(set.p.size());
    std::vector<double> by(set.p.size());
    std::vector<double> adjusted(set.p.size());
    ranked.adjust(Method::kBenjaminiHochberg, bh);
    ranked.adjust(Method::kBenjaminiYekutieli, by);
    for (const adjust::MethodInfo& method : adjust::methods()) {
      ranked.adjust(method.method, adjusted);
      for (std::size_t i = 0; i < set.p.size(); ++i) {
        if (std::isnan(set.p[i])) continue;
        if (method.controls == ErrorRate::kFamilywise) {
          if (method.method == Method::kSidak || method.method == Method::kHolmSidak) continue;
          if (adjusted[i] < bh[i]) {
            EXPECT_LE(ulps_between(adjusted[i], bh[i]), 1u) << method.name;
          }
        } else {
          EXPECT_GE(adjusted[i], bh[i]) << method.name;
          EXPECT_LE(adjusted[i], by[i]) << method.name;
        }
      }
    }
  }
}

// The ranking against a stable comparison sort, on sets long enough for its
// radix sort: subnormals, -0, zeros, ones, ties and missing values.
TEST(AdjustMethods, RanksByPValueTiesInTheirOrder) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> unit(0, 1);
  for (const std::size_t count : {1023u, 1024u, 5000u, 70000u}) {
    std::vector<double> p(count);
    for (double& value : p) {
      const double u = unit(random);
      value = u < 0.1 ? 0.0 : u < 0.15 ? -0.0 : u < 0.2 ? 1.0 : u < 0.25 ? kMissing : u < 0.3 ? 5e-324 * (random() % 9)
            : u < 0.6 ? std::round(unit(random) * 50) / 50 : std::pow(10.0, -300 * unit(random));
    }
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::erase_if(order, [&](std::size_t i) { return std::isnan(p[i]); });
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return p[a] < p[b]; });
    const adjust::RankedPValues ranked(p);
    ASSERT_EQ(ranked.ranked().size(), order.size());
    EXPECT_EQ(ranked.size(), count);
    EXPECT_EQ(ranked.tests(), order.size());
    for (std::size_t r = 0; r < order.size(); ++r) {
      ASSERT_EQ(ranked.ranked()[r].index, order[r]) << "rank " << r << " of " << count;
      ASSERT_EQ(ranked.ranked()[r].p, p[order[r]]);
    }
  }
}

// The ranking is made once, by whichever thread first needs it.
TEST(AdjustMethods, OneRankingServesSeveralThreadsAtOnce) {
  std::mt19937_64 random(4);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<double> p(20000);
  for (double& value : p) value = unit(random);
  std::vector<std::vector<double>> alone;
  for (const adjust::MethodInfo& method : adjust::methods()) alone.push_back(adjust::adjusted_p_values(p, method.method));
  const adjust::RankedPValues ranked(p);
  std::vector<std::vector<double>> together(alone.size(), std::vector<double>(p.size()));
  std::vector<std::thread> threads;
  for (std::size_t m = 0; m < alone.size(); ++m) {
    threads.emplace_back([&, m] { ranked.adjust(adjust::methods()[m].method, together[m]); });
  }
  for (std::thread& thread : threads) thread.join();
  for (std::size_t m = 0; m < alone.size(); ++m) EXPECT_EQ(together[m], alone[m]) << adjust::methods()[m].name;
}

TEST(AdjustMethods, NothingPresentIsNothingToAdjust) {
  for (const adjust::MethodInfo& method : adjust::methods()) {
    EXPECT_TRUE(adjust::adjusted_p_values({}, method.method).empty());
    const std::vector<double> adjusted = adjust::adjusted_p_values(std::vector{kMissing, kMissing}, method.method, 4);
    ASSERT_EQ(adjusted.size(), 2u);
    EXPECT_TRUE(std::isnan(adjusted[0]) && std::isnan(adjusted[1])) << method.name;
  }
}

// Rejected when the adjusted p-value is at most alpha: 5 x 0.01 is the
// double nearest 0.05.
TEST(AdjustMethods, TheVerdictRejectsAtAlphaItself) {
  const double adjusted = adjust::adjusted_p_values(std::vector{0.01}, Method::kBonferroni, 5)[0];
  ASSERT_EQ(adjusted, 0.05);
  EXPECT_TRUE(adjust::rejected(adjusted, 0.05));
  EXPECT_TRUE(adjust::rejected(std::nextafter(0.05, 0.0), 0.05));
  EXPECT_FALSE(adjust::rejected(std::nextafter(0.05, 1.0), 0.05));
  EXPECT_TRUE(adjust::rejected(0.0, 0.0));
  EXPECT_FALSE(adjust::rejected(kMissing, 0.05));
}

TEST(AdjustMethods, RefusesPValuesOutsideTheUnitIntervalAndTooFewTests) {
  const double infinity = std::numeric_limits<double>::infinity();
  for (const double bad : {-0.1, -5e-324, 1.0000000000000002, infinity, -infinity}) {
    EXPECT_THROW(adjust::RankedPValues(std::vector{0.5, bad}), std::invalid_argument) << bad;
  }
  EXPECT_THROW(adjust::RankedPValues(std::vector{0.1, kMissing, 0.2, 0.3}, 2), std::invalid_argument);
  EXPECT_NO_THROW(adjust::RankedPValues(std::vector{0.1, kMissing, 0.2, 0.3}, 3));
  const std::vector<double> p{0.1, 0.2};
  const adjust::RankedPValues ranked(p);
  std::vector<double> short_answer(1);
  EXPECT_THROW(ranked.adjust(Method::kHolm, short_answer), std::invalid_argument);
}

// 1 + 1/2 + ... + 1/n against mpmath 1.3.0's harmonic(n) at 50 digits, to the
// bit; at 19 and 26 R's sum of the rounded 1/i is one ulp low.
TEST(AdjustMethods, TheBenjaminiYekutieliFactorIsTheNearestHarmonicNumber) {
  struct Row {
    double n;
    double sum;
  };
  const Row rows[]{
      {1, 1.0},
      {2, 1.5},
      {3, 1.8333333333333333},
      {19, 3.547739657143682},
      {26, 3.8544197162150455},
      {100, 5.187377517639621},
      {1000, 7.485470860550345},
      {12345, 9.998262568361625},
      {1048576, 14.440159752937522},
      {1048577, 14.440160706610929},
      {10000000, 16.69531136585985},
      {1000000000, 21.300481502347942},
      {1000000000000, 28.208236780830582},
      {9007199254740992, 37.31401623457863},
  };
  for (const Row& row : rows) EXPECT_EQ(adjust::harmonic_number(row.n), row.sum) << row.n;
}

}  // namespace
}  // namespace bonferroni
