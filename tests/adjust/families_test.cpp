// Families adjusted apart against R 4.2.2 Patched (2022-11-10 r83330): each
// method as ave(p, g, FUN = function(x) p.adjust(x, method)), and with each
// family's own count of tests n = c(20, 15, 12)[g + 1] through split and
// unsplit, printed with sprintf("%.17g"); to the bit. The p-values are
//   set.seed(5); p <- round(runif(30)^2, 3); g <- sample(0:2, 30, TRUE); p[c(4, 17)] <- NA
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

#include "adjust/adjust.hpp"
#include "adjust/families.hpp"
#include "support/ulps.hpp"

namespace bonferroni {
namespace {

using adjust::Method;
using test_support::WithinUlps;

constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

const std::vector<double> kP{
    0.040000000000000001, 0.46999999999999997, 0.84099999999999997, kMissing, 0.010999999999999999,
    0.49099999999999999, 0.27900000000000003, 0.65300000000000002, 0.91500000000000004, 0.012, 0.074999999999999997,
    0.24099999999999999, 0.10100000000000001, 0.313, 0.069000000000000006, 0.041000000000000002, kMissing,
    0.78800000000000003, 0.308, 0.70899999999999996, 0.79200000000000004, 0.51900000000000002, 0.044999999999999998,
    0.050999999999999997, 0.02, 0.23000000000000001, 0.191, 0.93300000000000005, 0.02, 0.91200000000000003};
const std::vector<std::uint32_t> kFamily{1, 2, 0, 1, 1, 0, 2, 2, 2, 1, 1, 1, 0, 1, 1,
                                         0, 2, 0, 2, 2, 1, 0, 2, 2, 2, 1, 0, 1, 1, 0};

struct Answer {
  Method method;
  std::vector<double> adjusted;
};

void expect_each_family_as_r(const std::vector<std::size_t>& tests, const std::vector<Answer>& answers) {
  const adjust::Families families(kFamily, 3);
  for (const Answer& answer : answers) {
    std::vector<double> adjusted(kP.size());
    families.adjust_each(kP, adjusted, [&](std::span<const double> p, std::size_t family, std::span<double> out) {
      adjust::RankedPValues(p, tests.empty() ? 0 : tests[family]).adjust(answer.method, out);
    });
    for (std::size_t i = 0; i < kP.size(); ++i) {
      EXPECT_TRUE(WithinUlps(answer.adjusted[i], adjusted[i], 0)) << adjust::info(answer.method).name << ", " << i;
    }
  }
}

TEST(Families, EachAdjustedApartAsRsAve) {
  expect_each_family_as_r({}, {
      {Method::kBonferroni,
        {0.44, 1, 1, kMissing, 0.121, 1, 1, 1, 1, 0.13200000000000001, 0.82499999999999996, 1, 0.80800000000000005,
         1, 0.75900000000000012, 0.32800000000000001, kMissing, 1, 1, 1, 1, 1, 0.40499999999999997,
         0.45899999999999996, 0.17999999999999999, 1, 1, 1, 0.22, 1}},
      {Method::kHolm,
        {0.32000000000000001, 1, 1, kMissing, 0.121, 1, 1, 1, 1, 0.121, 0.48300000000000004, 1, 0.70700000000000007,
         1, 0.48300000000000004, 0.32800000000000001, kMissing, 1, 1, 1, 1, 1, 0.35999999999999999,
         0.35999999999999999, 0.17999999999999999, 1, 1, 1, 0.17999999999999999, 1}},
      {Method::kHochberg,
        {0.32000000000000001, 0.91500000000000004, 0.91200000000000003, kMissing, 0.12, 0.91200000000000003,
         0.91500000000000004, 0.91500000000000004, 0.91500000000000004, 0.12, 0.44999999999999996,
         0.93300000000000005, 0.70700000000000007, 0.93300000000000005, 0.44999999999999996, 0.32800000000000001,
         kMissing, 0.91200000000000003, 0.91500000000000004, 0.91500000000000004, 0.93300000000000005,
         0.91200000000000003, 0.35699999999999998, 0.35699999999999998, 0.17999999999999999, 0.93300000000000005,
         0.91200000000000003, 0.93300000000000005, 0.17999999999999999, 0.91200000000000003}},
      {Method::kHommel,
        {0.26250000000000001, 0.91500000000000004, 0.91200000000000014, kMissing, 0.10000000000000001,
         0.91200000000000014, 0.91500000000000004, 0.91500000000000004, 0.91500000000000004, 0.108,
         0.44999999999999996, 0.72299999999999998, 0.66849999999999998, 0.93300000000000016, 0.41400000000000003,
         0.32800000000000001, kMissing, 0.91200000000000014, 0.91500000000000004, 0.91500000000000004,
         0.93300000000000016, 0.91200000000000014, 0.315, 0.35699999999999998, 0.16, 0.69000000000000006,
         0.91200000000000014, 0.93300000000000016, 0.16874999999999998, 0.91200000000000014}},
      {Method::kBenjaminiHochberg,
        {0.11, 0.70499999999999996, 0.91200000000000003, kMissing, 0.066000000000000003, 0.83040000000000003, 0.5544,
         0.79762499999999992, 0.91500000000000004, 0.066000000000000003, 0.13749999999999998, 0.33137499999999998,
         0.40400000000000003, 0.38255555555555559, 0.13749999999999998, 0.32800000000000001, kMissing,
         0.91200000000000003, 0.5544, 0.79762499999999992, 0.87120000000000009, 0.83040000000000003, 0.153, 0.153,
         0.153, 0.33137499999999998, 0.5093333333333333, 0.93300000000000005, 0.073333333333333334,
         0.91200000000000003}},
      {Method::kBenjaminiYekutieli,
        {0.33218650793650795, 1, 1, kMissing, 0.19931190476190477, 1, 1, 1, 1, 0.19931190476190477,
         0.41523313492063491, 1, 1, 1, 0.41523313492063491, 0.89145714285714295, kMissing, 1, 1, 1, 1, 1,
         0.43283214285714283, 0.43283214285714283, 0.43283214285714283, 1, 1, 1, 0.22145767195767196, 1}},
  });
}

TEST(Families, EachWithItsOwnCountOfTests) {
  expect_each_family_as_r({20, 15, 12}, {
      {Method::kBonferroni,
        {0.59999999999999998, 1, 1, kMissing, 0.16499999999999998, 1, 1, 1, 1, 0.17999999999999999, 1, 1, 1, 1, 1,
         0.82000000000000006, kMissing, 1, 1, 1, 1, 1, 0.54000000000000004, 0.61199999999999999, 0.23999999999999999,
         1, 1, 1, 0.29999999999999999, 1}},
      {Method::kHolm,
        {0.47999999999999998, 1, 1, kMissing, 0.16499999999999998, 1, 1, 1, 1, 0.16800000000000001,
         0.75900000000000012, 1, 1, 1, 0.75900000000000012, 0.82000000000000006, kMissing, 1, 1, 1, 1, 1, 0.495,
         0.51000000000000001, 0.23999999999999999, 1, 1, 1, 0.26000000000000001, 1}},
      {Method::kHochberg,
        {0.47999999999999998, 1, 1, kMissing, 0.16499999999999998, 1, 1, 1, 1, 0.16800000000000001, 0.75, 1, 1, 1,
         0.75, 0.82000000000000006, kMissing, 1, 1, 1, 1, 1, 0.495, 0.51000000000000001, 0.23999999999999999, 1, 1,
         1, 0.26000000000000001, 1}},
      {Method::kHommel,
        {0.41249999999999998, 1, 1, kMissing, 0.14299999999999999, 1, 1, 1, 1, 0.156, 0.75, 1, 1, 1,
         0.69000000000000006, 0.82000000000000006, kMissing, 1, 1, 1, 1, 1, 0.44999999999999996, 0.51000000000000001,
         0.22, 1, 1, 1, 0.24374999999999999, 1}},
      {Method::kBenjaminiHochberg,
        {0.14999999999999999, 0.93999999999999995, 1, kMissing, 0.089999999999999997, 1, 0.73919999999999997, 1, 1,
         0.089999999999999997, 0.1875, 0.45187499999999997, 1, 0.52166666666666672, 0.1875, 0.82000000000000006,
         kMissing, 1, 0.73919999999999997, 1, 1, 1, 0.20399999999999999, 0.20399999999999999, 0.20399999999999999,
         0.45187499999999997, 1, 1, 0.10000000000000001, 1}},
      {Method::kBenjaminiYekutieli,
        {0.49773434898434898, 1, 1, kMissing, 0.29864060939060938, 1, 1, 1, 1, 0.29864060939060938,
         0.6221679362304362, 1, 1, 1, 0.6221679362304362, 1, kMissing, 1, 1, 1, 1, 1, 0.63305497835497826,
         0.63305497835497826, 0.63305497835497826, 1, 1, 1, 0.33182289932289932, 1}},
  });
}

TEST(Families, MembersInTheirOrderAndFamiliesWithoutAny) {
  const adjust::Families families(std::vector<std::uint32_t>{2, 0, 2, 2, 0}, 4);
  ASSERT_EQ(families.size(), 4u);
  EXPECT_EQ(families.values(), 5u);
  const auto as_vector = [](std::span<const std::uint32_t> s) { return std::vector<std::uint32_t>(s.begin(), s.end()); };
  EXPECT_EQ(as_vector(families.members(0)), (std::vector<std::uint32_t>{1, 4}));
  EXPECT_TRUE(families.members(1).empty());
  EXPECT_EQ(as_vector(families.members(2)), (std::vector<std::uint32_t>{0, 2, 3}));
  EXPECT_TRUE(families.members(3).empty());
  EXPECT_THROW(adjust::Families(std::vector<std::uint32_t>{0, 3}, 3), std::invalid_argument);
  std::vector<double> out(4);
  const std::vector<double> values(5);
  EXPECT_THROW(families.adjust_each(values, out, [](auto, auto, auto) {}), std::invalid_argument);
}

}  // namespace
}  // namespace bonferroni
