// Families adjusted apart against R's ave and p.adjust (the table and its
// source in support/family_references.hpp), to the bit.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "adjust/adjust.hpp"
#include "adjust/families.hpp"
#include "support/family_references.hpp"
#include "support/ulps.hpp"

namespace bonferroni {
namespace {

using test_support::WithinUlps;
using namespace test_support::family_references;

// Checks that splitting p-values into families, adjusting each one separately and putting the
// results back in place reproduces the reference answers. The first two tests share this helper
// and differ in whether each family brings its own count of tests. The last one uses small
// hand-made families to pin down member order, empty families and refused input.
void expect_each_family_as_r(const std::vector<std::size_t>& tests, const std::vector<Answer>& answers) {
  const adjust::Families families(kFamily, 3);
  for (const Answer& answer : answers) {
    std::vector<double> adjusted(kP.size());
    families.adjust_each(kP, adjusted, [&](std::span<const double> p, std::size_t family, std::span<double> out) {
      // An empty list of counts passes 0 for every family; otherwise the family's number selects
      // its count.
      adjust::RankedPValues(p, tests.empty() ? 0 : tests[family]).adjust(answer.method, out);
    });
    for (std::size_t i = 0; i < kP.size(); ++i) {
      // A distance of 0 ulps allows no rounding difference from the reference.
      EXPECT_TRUE(WithinUlps(answer.adjusted[i], adjusted[i], 0)) << adjust::info(answer.method).name << ", " << i;
    }
  }
}

TEST(Families, EachAdjustedApartAsRsAve) { expect_each_family_as_r({}, kEachApart); }

TEST(Families, EachWithItsOwnCountOfTests) { expect_each_family_as_r(kTests, kWithItsCount); }

TEST(Families, MembersInTheirOrderAndFamiliesWithoutAny) {
  // Each entry is the family of the value at that position, so family 2 holds positions 0, 2 and
  // 3, family 0 holds 1 and 4, and families 1 and 3 exist without members.
  const adjust::Families families(std::vector<std::uint32_t>{2, 0, 2, 2, 0}, 4);
  ASSERT_EQ(families.size(), 4u);
  EXPECT_EQ(families.values(), 5u);
  const auto as_vector = [](std::span<const std::uint32_t> s) { return std::vector<std::uint32_t>(s.begin(), s.end()); };
  EXPECT_EQ(as_vector(families.members(0)), (std::vector<std::uint32_t>{1, 4}));
  EXPECT_TRUE(families.members(1).empty());
  EXPECT_EQ(as_vector(families.members(2)), (std::vector<std::uint32_t>{0, 2, 3}));
  EXPECT_TRUE(families.members(3).empty());
  // With three families the valid numbers are 0 to 2, so 3 is the first one out of range.
  EXPECT_THROW(adjust::Families(std::vector<std::uint32_t>{0, 3}, 3), std::invalid_argument);
  // One place short of the five values, so the sizes disagree and the call must throw.
  std::vector<double> out(4);
  const std::vector<double> values(5);
  EXPECT_THROW(families.adjust_each(values, out, [](auto, auto, auto) {}), std::invalid_argument);
}

}  // namespace
}  // namespace bonferroni
