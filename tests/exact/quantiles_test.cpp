// Exact critical values against reference values computed without Boost:
// published tables, closed forms, and arbitrary-precision evaluations of the
// incomplete beta and gamma functions (mpmath 1.3.0 at 50 digits: betainc,
// gammainc and erfc of the double inputs, the tail equation solved by
// bisection to 30 digits, the root written to 21 digits). A reference of 17
// digits or more must be met to the bit: the value is the double nearest it.
// The identities between the statistics are checked on top, so a wrong tail
// or a wrong degree of freedom shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <numbers>
#include <string_view>

#include "exact/quantiles.hpp"
#include "support/upper_tails.hpp"

namespace bonferroni {
namespace {

// The value rounded to as many significant digits as `expected` shows equals
// `expected` rounded the same way; from 17 digits on, the value is the double
// nearest `expected`, to the bit.
::testing::AssertionResult MatchesDigits(std::string_view expected, double value) {
  int digits = 0;
  bool leading = true;
  for (const char c : expected) {
    if (c == 'e') break;
    if (!std::isdigit(static_cast<unsigned char>(c)) || (leading && c == '0')) continue;
    leading = false;
    ++digits;
  }
  if (digits >= 17) {
    const double nearest = std::strtod(std::string(expected).c_str(), nullptr);
    if (value == nearest) return ::testing::AssertionSuccess();
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return ::testing::AssertionFailure() << text << " is not the double nearest " << expected << " ("
                                         << std::abs(value - nearest) / std::abs(std::nextafter(nearest, 0.0) - nearest)
                                         << " ulp off)";
  }
  auto rounded = [digits](double x) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*e", digits - 1, x);
    return std::string(text);
  };
  const std::string want = rounded(std::strtod(std::string(expected).c_str(), nullptr));
  if (rounded(value) == want) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << rounded(value) << " is not " << want;
}

constexpr double kInf = std::numeric_limits<double>::infinity();

enum class Stat { kZ, kT, kF, kR, kChi };

struct ExactCase {
  Stat stat;
  double df1;  // df of t, r, chi-squared; numerator df of F
  double df2;  // denominator df of F
  double p;    // the per-comparison rate
  int tails;
  std::string_view expected;  // compared at the digits it shows
  std::string_view source;
};

void PrintTo(const ExactCase& c, std::ostream* out) {
  *out << static_cast<int>(c.stat) << " df " << c.df1 << "," << c.df2 << " p " << c.p << " tails " << c.tails
       << " expected " << c.expected << " (" << c.source << ")";
}

double exact_value(const ExactCase& c) {
  switch (c.stat) {
    case Stat::kZ:
      return exact::critical_z(c.p, c.tails);
    case Stat::kT:
      return exact::critical_t(c.df1, c.p, c.tails);
    case Stat::kF:
      return exact::critical_f(c.df1, c.df2, c.p);
    case Stat::kR:
      return exact::critical_r(c.df1, c.p, c.tails);
    case Stat::kChi:
      break;
  }
  return exact::critical_chi_square(c.df1, c.p);
}

constexpr std::string_view kDunn = "Bonferroni z table, two-tailed, alpha .05 (Dunn 1961)";
constexpr std::string_view kTTable = "Student's t table, two-tailed (Fisher and Yates)";
constexpr std::string_view kFTable = "F table, upper 5 % and 1 % points (Biometrika tables)";
constexpr std::string_view kChiTable = "chi-squared table, upper 5 % and 1 % points";
constexpr std::string_view kRTable = "critical r table, two-tailed";
constexpr std::string_view kMpmath = "mpmath 1.3.0, 50 digits";
// The tails by gammainc and by the incomplete beta's continued fraction as
// tests/reference/check_exact.py takes them, the tail equation solved by two
// secant steps from a root within 1e-14, written to 30 digits.
constexpr std::string_view kMpmathSecant = "mpmath 1.3.0, 50 digits, secant steps";

const ExactCase kExactCases[] = {
    // z, two-tailed Bonferroni at .05 for 1 to 10 comparisons.
    {Stat::kZ, 0, 0, 0.05 / 1, 2, "1.9600", kDunn},
    {Stat::kZ, 0, 0, 0.05 / 2, 2, "2.2414", kDunn},
    {Stat::kZ, 0, 0, 0.05 / 3, 2, "2.3940", kDunn},
    {Stat::kZ, 0, 0, 0.05 / 4, 2, "2.4977", kDunn},
    {Stat::kZ, 0, 0, 0.05 / 5, 2, "2.5758", kDunn},
    {Stat::kZ, 0, 0, 0.05 / 6, 2, "2.6383", kDunn},
    {Stat::kZ, 0, 0, 0.05 / 7, 2, "2.6901", kDunn},
    {Stat::kZ, 0, 0, 0.05 / 8, 2, "2.7344", kDunn},
    {Stat::kZ, 0, 0, 0.05 / 9, 2, "2.7729", kDunn},
    {Stat::kZ, 0, 0, 0.05 / 10, 2, "2.8070", kDunn},
    {Stat::kZ, 0, 0, 0.05 / 10, 2, "2.80703376834380411052", kMpmath},
    {Stat::kZ, 0, 0, 0.05, 1, "1.64485362695147268795", kMpmath},
    {Stat::kZ, 0, 0, 0.05 / 3, 1, "2.12804523418498472112", kMpmath},
    // Where the classic search is off: the true value at p = 1e-9.
    {Stat::kZ, 0, 0, 1e-9, 2, "6.10941020486939712999", kMpmath},
    // t, two-tailed.
    {Stat::kT, 1, 0, 0.05, 2, "12.706", kTTable},
    {Stat::kT, 2, 0, 0.05, 2, "4.303", kTTable},
    {Stat::kT, 5, 0, 0.05, 2, "2.571", kTTable},
    {Stat::kT, 10, 0, 0.05, 2, "2.228", kTTable},
    {Stat::kT, 30, 0, 0.05, 2, "2.042", kTTable},
    {Stat::kT, 120, 0, 0.05, 2, "1.980", kTTable},
    {Stat::kT, kInf, 0, 0.05, 2, "1.960", kTTable},
    {Stat::kT, 1, 0, 0.01, 2, "63.657", kTTable},
    {Stat::kT, 10, 0, 0.01, 2, "3.169", kTTable},
    {Stat::kT, 30, 0, 0.01, 2, "2.750", kTTable},
    {Stat::kT, 1, 0, 0.05 / 20, 2, "254.646599948747775669", kMpmath},
    {Stat::kT, 2, 0, 0.05 / 20, 2, "19.9624804516429715252", kMpmath},
    {Stat::kT, 5, 0, 0.05 / 20, 2, "5.60416547849817173044", kMpmath},
    {Stat::kT, 10, 0, 0.05 / 20, 2, "4.00453044767097477362", kMpmath},
    {Stat::kT, 30, 0, 0.05 / 5, 2, "2.74999565356722532382", kMpmath},
    {Stat::kT, 120, 0, 0.05 / 20, 2, "3.08847182259229648487", kMpmath},
    {Stat::kT, 1000, 0, 0.05, 2, "1.96233908082640846118", kMpmath},
    {Stat::kT, 1000, 0, 0.05 / 20, 2, "3.03102394719641016849", kMpmath},
    {Stat::kT, 7.4, 0, 0.05 / 3, 2, "3.07838661119499826455", kMpmath},
    {Stat::kT, 10, 0, 0.05, 1, "1.81246112281167637960", kMpmath},
    {Stat::kT, 20, 0, 0.05 / 4, 1, "2.42311653987340760629", kMpmath},
    // F, the upper tail.
    {Stat::kF, 1, 1, 0.05, 1, "161.45", kFTable},
    {Stat::kF, 1, 1, 0.01, 1, "4052.2", kFTable},
    {Stat::kF, 3, 12, 0.05, 1, "3.49", kFTable},
    {Stat::kF, 5, 10, 0.05, 1, "3.33", kFTable},
    {Stat::kF, 5, 10, 0.01, 1, "5.64", kFTable},
    {Stat::kF, 10, 20, 0.01, 1, "3.37", kFTable},
    {Stat::kF, 3, 12, 0.01, 1, "5.95254468154586864744", kMpmath},
    {Stat::kF, 2, 50, 0.05, 1, "3.18260985204277519760", kMpmath},
    {Stat::kF, 4, 1000, 0.01, 1, "3.33795296173975153814", kMpmath},
    {Stat::kF, 30, 30, 0.01, 1, "2.38596735345851957618", kMpmath},
    {Stat::kF, 4, kInf, 0.05, 1, "2.37193225919528915432", kMpmath},
    // chi-squared, the upper tail.
    {Stat::kChi, 1, 0, 0.05, 1, "3.841", kChiTable},
    {Stat::kChi, 2, 0, 0.01, 1, "9.210", kChiTable},
    {Stat::kChi, 10, 0, 0.05, 1, "18.307", kChiTable},
    {Stat::kChi, 25, 0, 0.05, 1, "37.652", kChiTable},
    {Stat::kChi, 100, 0, 0.05, 1, "124.342", kChiTable},
    {Stat::kChi, 10, 0, 0.01, 1, "23.2092511589543596179", kMpmath},
    {Stat::kChi, 25, 0, 0.01, 1, "44.3141048962191653104", kMpmath},
    {Stat::kChi, 100, 0, 0.01, 1, "135.806723171026780370", kMpmath},
    {Stat::kChi, 1000, 0, 0.05, 1, "1074.67944880344098320", kMpmath},
    {Stat::kChi, 1000, 0, 0.01, 1, "1106.96899435221735445", kMpmath},
    // r, two-tailed.
    {Stat::kR, 10, 0, 0.05, 2, "0.576", kRTable},
    {Stat::kR, 20, 0, 0.05, 2, "0.423", kRTable},
    {Stat::kR, 100, 0, 0.05, 2, "0.195", kRTable},
    {Stat::kR, 1, 0, 0.05, 2, "0.996917333733127975856", kMpmath},
    {Stat::kR, 1, 0, 0.005, 2, "0.999969157644789712200", kMpmath},
    {Stat::kR, 20, 0, 0.005, 2, "0.576268262151149198173", kMpmath},
    {Stat::kR, 1000, 0, 0.05, 2, "0.0619354751708051852025", kMpmath},
    {Stat::kR, 1000, 0, 0.005, 2, "0.0886136804923886446283", kMpmath},
    {Stat::kR, 20, 0, 0.05, 1, "0.359826940822551611617", kMpmath},
    // The bands where a correction on the tail matters: F with few numerator
    // and a few hundred denominator df (F(26, 227) at .05 came out
    // 1.5445383010065286), chi-squared with 1e7 to 1e10 df at 1e-100
    // (1e8 df came out 100301153.179797), F with an infinite df2, t below 1
    // df, r near 1 and the far tails.
    {Stat::kF, 26, 227, 0.05, 1, "1.54453830100592944311", kMpmath},
    {Stat::kF, 1, 100, 0.05, 1, "3.93614298631264987663", kMpmath},
    {Stat::kF, 3, 500, 0.01, 1, "3.82099657858934787954", kMpmath},
    {Stat::kF, 5, 1000, 1e-6, 1, "7.29688510602883437163", kMpmath},
    {Stat::kF, 10, 2000, 0.0025, 1, "2.72420067704857040342", kMpmath},
    {Stat::kF, 13, 227, 0.05, 1, "1.76346949014160351942", kMpmath},
    {Stat::kF, 30, 100, 0.01, 1, "1.89325403141116494303", kMpmath},
    {Stat::kF, 2, 1500, 0.001, 1, "6.93966455751330891564", kMpmath},
    {Stat::kF, 20, 750, 1e-10, 1, "4.68034821414469554059", kMpmath},
    {Stat::kF, 7, 300, 0.05, 1, "2.04015949141159549562", kMpmath},
    {Stat::kF, 17, 140, 0.05, 1, "1.69620266600139555437", kMpmath},
    {Stat::kF, 29, 1999, 0.01, 1, "1.71959356713360614091", kMpmath},
    {Stat::kF, 26, 227, 0.5, 1, "0.977353374595470545362", kMpmath},
    {Stat::kF, 4, 120, 0.95, 1, "0.176737617737584110317", kMpmath},
    {Stat::kChi, 1e7, 0, 1e-100, 1, "10095439.0516341112013", kMpmath},
    {Stat::kChi, 3.7e7, 0, 1e-100, 1, "37183302.3293160055186", kMpmath},
    {Stat::kChi, 1e8, 0, 1e-100, 1, "100301153.179768981176", kMpmath},
    {Stat::kChi, 1e9, 0, 1e-100, 1, "1000951678.82900105451", kMpmath},
    {Stat::kChi, 1e10, 0, 1e-100, 1, "10003008821.7017741948", kMpmath},
    {Stat::kF, 1, kInf, 0.05, 1, "3.84145882069412586528", kMpmath},
    {Stat::kF, 10, kInf, 1e-10, 1, "6.81676181386179227238", kMpmath},
    {Stat::kF, 30, kInf, 1e-50, 1, "10.7455935681540360542", kMpmath},
    {Stat::kF, 0.5, kInf, 0.01, 1, "9.73554168878813114429", kMpmath},
    {Stat::kF, 1e6, kInf, 1e-100, 1, "1.03038698809387145440", kMpmath},
    {Stat::kT, 0.5, 0, 0.05, 2, "164.557673480488514846", kMpmath},
    {Stat::kT, 0.9, 0, 0.01, 2, "99.2365168219318006794", kMpmath},
    {Stat::kT, 0.3, 0, 0.2, 1, "6.41457680169234952097", kMpmath},
    {Stat::kT, 0.001, 0, 0.45, 1, "9.0498010339417161809e+43", kMpmath},
    {Stat::kT, 0.01, 0, 0.3, 1, "768454187044735784214", kMpmath},
    {Stat::kT, 0.7, 0, 1e-30, 1, "1.35573131217344334389e+42", kMpmath},
    {Stat::kT, 0.05, 0, 0.9, 2, "0.924384345907648884812", kMpmath},
    {Stat::kR, 1, 0, 1e-10, 2, "0.999999999999999999988", kMpmath},
    {Stat::kR, 3, 0, 1e-4, 1, "0.996971257435588565670", kMpmath},
    {Stat::kR, 5, 0, 1e-20, 2, "0.999999992297734857347", kMpmath},
    {Stat::kZ, 0, 0, 1e-100, 1, "21.2734535609653242942", kMpmath},
    {Stat::kZ, 0, 0, 1e-100, 2, "21.3059400693515274446", kMpmath},
    {Stat::kT, 10, 0, 1e-100, 1, "25645257189.4819782289", kMpmath},
    {Stat::kT, 1e10, 0, 1e-100, 2, "21.3059403116762808760", kMpmath},
    {Stat::kF, 5, 20, 1e-100, 1, "55891072404.6825221372", kMpmath},
    {Stat::kChi, 3, 0, 1e-100, 1, "466.214357571291349053", kMpmath},
    {Stat::kF, 1, 1, 1e-100, 1, "4.05284734569351069571e+199", kMpmath},
    // F where Boost's normalised incomplete beta would step to its large-a
    // series, with non-integer df, and far out where the density's factors
    // alone fall below the normal range.
    {Stat::kF, 5, 20, 1e-4, 1, "9.38799089284066713344", kMpmath},
    {Stat::kF, 5, 20, 3e-4, 1, "7.91035850810973310519", kMpmath},
    {Stat::kF, 10, 25, 0.01, 1, "3.12940603858968163667", kMpmath},
    {Stat::kF, 3.5, 7.25, 0.001, 1, "17.0364414684856330491", kMpmath},
    {Stat::kF, 12, 9, 1e-6, 1, "49.821777883005498126", kMpmath},
    {Stat::kF, 31.66186339212854, 1, 3.874605155895044e-81, 1, "4.17414985196336910243e+160", kMpmath},
    // F with a df2 above 2000 and a df1 from 80 to 2000 (long double steps,
    // 113 bits within 1/8 ulp of a midpoint), and with both above 2000 (one
    // 113-bit step after the long double ones).
    {Stat::kF, 150, 1e6, 0.7, 1, "0.936375646628610191514", kMpmath},
    {Stat::kF, 1500, 2500, 1e-30, 1, "1.68336333830701483225", kMpmath},
    {Stat::kF, 777, 1e10, 0.95, 1, "0.918037731942671087924", kMpmath},
    {Stat::kF, 3000, 1e5, 0.05, 1, "1.04352152152230428318", kMpmath},
    // Where long double tails are not enough: F with a df above 2000 (with
    // df1 in the billions and a small df2, and with both near 1e9), chi-squared
    // with billions of df twenty deviations out, and df below 1, whose far
    // tails hold their quantiles' digits hundreds of times over.
    {Stat::kF, 5558000000, 25, 1e-76, 1, "2743210.70293682519963", kMpmath},
    {Stat::kF, 9198000000, 10, 1e-40, 1, "191925974.068819631169", kMpmath},
    {Stat::kF, 1538700000, 3, 4.3624825e-08, 1, "100117.206844167219776", kMpmath},
    {Stat::kF, 140060000, 487060000, 0.654887, 1, "0.999945956836344963477", kMpmath},
    {Stat::kF, 2891700000, 5655200000, 0.011017266666666668, 1, "1.00007403287961096007", kMpmath},
    {Stat::kF, 32845, 5, 2.712286666666667e-32, 1, "6546288223014.77127027", kMpmath},
    {Stat::kChi, 3499400000, 0, 1.7593555555555555e-59, 1, "3500757297.88601421229", kMpmath},
    {Stat::kChi, 5e9, 0, 1e-100, 1, "5002127646.40651196983", kMpmath},
    {Stat::kChi, 0.0047932, 0, 0.816286, 1, "1.02054522856537385859e-307", kMpmath},
    {Stat::kF, 0.001407, 66, 0.31960533333333335, 1, "1.52945658051585619841e-235", kMpmath},
    {Stat::kF, 0.001189, 0.90996, 0.160984, 1, "2.31723957596395711167e-125", kMpmath},
    {Stat::kF, 0.005532, kInf, 0.09763166666666667, 1, "1.50745894876687678343e-14", kMpmath},
    // Where Boost's inverse in plain double is far off (4.9e57) and the steps
    // from it run out: they start again from the long double inverse.
    {Stat::kF, 0.0038204, 11.842, 1.00603e-96, 1, "1.3032287552740280021e19", kMpmath},
    // Chi-squared above 2e4 df, whose tails near the middle come from Temme's
    // expansion: from the middle (where Boost itself takes it) out to 1e-100,
    // both tails, and F with an infinite df2 through the same tails.
    {Stat::kChi, 20001, 0, 0.999, 1, "19388.6333207925163771", kMpmath},
    {Stat::kChi, 25000, 0, 1e-100, 1, "30062.5182675222964863", kMpmath},
    {Stat::kChi, 43608, 0, 9.63065e-98, 1, "50089.8985320406513285", kMpmath},
    {Stat::kChi, 70000, 0, 1e-60, 1, "76315.1399894892275381", kMpmath},
    {Stat::kChi, 1e5, 0, 0.5, 1, "99999.3333341234625593", kMpmath},
    {Stat::kChi, 200001, 0, 0.05, 1, "201042.435163873586569", kMpmath},
    {Stat::kChi, 3e5, 0, 0.999, 1, "297612.014903437771315", kMpmath},
    {Stat::kChi, 1e6, 0, 1e-100, 1, "1030386.9880938714544", kMpmath},
    {Stat::kChi, 1234567.5, 0, 0.25, 1, "1235626.99453151144569", kMpmath},
    {Stat::kChi, 1e7, 0, 0.9, 1, "9994269.15558573928563", kMpmath},
    {Stat::kChi, 1e8, 0, 1e-10, 1, "100089989.258568357789", kMpmath},
    {Stat::kChi, 5e8, 0, 0.5, 1, "499999999.333333333491", kMpmath},
    {Stat::kChi, 2.5e9, 0, 1e-30, 1, "2500810715.91117148378", kMpmath},
    {Stat::kChi, 1e10, 0, 0.05, 1, "10000232618.5677587544", kMpmath},
    {Stat::kChi, 1e10, 0, 0.999, 1, "9999562980.85585767969", kMpmath},
    {Stat::kF, 250000, kInf, 1e-100, 1, "1.06138048169670909944", kMpmath},
    // F with both df from 2e4 on, whose tails come from Temme's expansion of
    // the incomplete beta: near the middle and far out, both tails, equal df
    // and df up to half a million times apart either way.
    {Stat::kF, 2e4, 2e4, 1e-115, 1, "1.38217753241850667401", kMpmath},
    {Stat::kF, 2e4, 1e10, 1e-115, 1, "1.24602949438509467575", kMpmath},
    {Stat::kF, 1e10, 2e4, 0.999, 1, "0.969755691314764770739", kMpmath},
    {Stat::kF, 5e4, 3e4, 1e-5, 1, "1.04512811134569457067", kMpmath},
    {Stat::kF, 1e5, 1e5, 0.05, 1, "1.01045731673304468067", kMpmath},
    {Stat::kF, 1e5, 1e5, 1e-115, 1, "1.1554530520285613761", kMpmath},
    {Stat::kF, 1e5, 1e10, 0.999, 1, "0.986236970394778837574", kMpmath},
    {Stat::kF, 1e10, 1e5, 1e-115, 1, "1.10949256552289822307", kMpmath},
    {Stat::kF, 2.5e5, 7e6, 0.3, 1, "1.00150769464182311193", kMpmath},
    {Stat::kF, 1e6, 1e6, 1e-50, 1, "1.03031773738998098932", kMpmath},
    {Stat::kF, 1e7, 1e7, 0.05, 1, "1.00104083812164225712", kMpmath},
    {Stat::kF, 1e7, 1e7, 1e-115, 1, "1.01454780564773705724", kMpmath},
    {Stat::kF, 1e9, 1e9, 1e-30, 1, "1.0007253115027469781", kMpmath},
    {Stat::kF, 1e7, 1e10, 0.999, 1, "0.998617886563599596288", kMpmath},
    {Stat::kF, 1e7, 1e10, 1e-60, 1, "1.00735465613255197976", kMpmath},
    {Stat::kF, 1e10, 1e7, 1e-8, 1, "1.00251529175220883343", kMpmath},
    {Stat::kF, 1e10, 1e7, 0.9, 1, "0.999426871795198247283", kMpmath},
    {Stat::kF, 3.3e8, 2.1e7, 0.01, 1, "1.00074080180739954849", kMpmath},
    {Stat::kF, 1e10, 1e10, 1e-100, 1, "1.00042555959763854389", kMpmath},
    {Stat::kF, 3e6, kInf, 0.5, 1, "0.999999777777786556929", kMpmath},
    {Stat::kF, 7e9, kInf, 0.01, 1, "1.00003932287625441149", kMpmath},
    // F with a df2 above 2000 and a df1 up to 80, whose long double tails
    // are decided in 113 bits near a midpoint: the first three lie so near
    // one that the long double tails alone round them the wrong way.
    {Stat::kF, 33, 5000, 5e-102, 1, "18.7125577014917165998", kMpmath},
    {Stat::kF, 1.5, 1e6, 1e-100 / 3, 1, "306.461777796431675826", kMpmath},
    {Stat::kF, 5, 1e7, 0.5, 1, "0.870292097027360267532", kMpmath},
    {Stat::kF, 1, 1e5, 0.05, 1, "3.84155181368677439557", kMpmath},
    {Stat::kF, 80, 2001, 0.999, 1, "0.576993315221424263175", kMpmath},
    {Stat::kF, 2.5, 1e10, 1e-30, 1, "56.1938629770809567623", kMpmath},
    {Stat::kF, 12, 123456.7, 0.7, 1, "0.752853437935799883762", kMpmath},
    {Stat::kF, 79.5, 3e8, 1e-8, 1, "2.15883253038223490575", kMpmath},
    // df below 1, whose long double steps round without 113-bit ones where
    // their error bound allows: across the bands (chi-squared, F with either df
    // below 1 or an infinite df2, both tails);
    {Stat::kChi, 0.5, 0, 0.05, 1, "2.4202322748895251445849064608", kMpmathSecant},
    {Stat::kChi, 0.5, 0, 1e-100, 1, "449.810824490212477369867833058", kMpmathSecant},
    {Stat::kChi, 0.5, 0, 0.999, 1, "1.34993957862307975493307915225e-12", kMpmathSecant},
    {Stat::kChi, 0.01, 0, 0.5, 1, "7.01666776523561127280821487844e-61", kMpmathSecant},
    {Stat::kChi, 0.01, 0, 1e-30, 1, "119.393994691171639539983851396", kMpmathSecant},
    {Stat::kF, 0.5, 10, 0.001, 1, "31.1333694286611825199637824068", kMpmathSecant},
    {Stat::kF, 10, 0.5, 0.05, 1, "54916.4743940162099431855072833", kMpmathSecant},
    {Stat::kF, 10, 0.5, 0.9, 1, "0.284739355570276245126603678487", kMpmathSecant},
    {Stat::kF, 0.5, kInf, 1e-50, 1, "441.228258816708988986333089019", kMpmathSecant},
    {Stat::kF, 0.3, 1e9, 0.01, 1, "12.8706225518991992142818641328", kMpmathSecant},
    {Stat::kF, 3e8, 0.7, 1e-20, 1, "6.75959786338560135049409512567e+56", kMpmathSecant},
    // roots within the bound of a midpoint, decided there in 113 bits (the long
    // double root alone rounds the first five the wrong way);
    {Stat::kF, 0.10603, 19.95, 5.08122e-65, 1, "315094941.530460923930696987145", kMpmathSecant},
    {Stat::kF, 0.01266, 1.7284e6, 0.00171007, 1, "139.301771406595221981822141252", kMpmathSecant},
    {Stat::kF, 0.0167, 4.0675e7, 0.00431855, 1, "64.5899321128919794557412698762", kMpmathSecant},
    {Stat::kF, 0.74311, 3767.3, 3.49431e-21, 1, "119.396513802842370924890692755", kMpmathSecant},
    {Stat::kF, 0.048687, 0.83133, 5.73488e-115, 1, "1.15263765814131835476713722602e+273", kMpmathSecant},
    {Stat::kChi, 0.0023992, 0, 1.46531e-12, 1, "35.2130083909427291659864994316", kMpmathSecant},
    {Stat::kChi, 0.80552, 0, 1.20667e-23, 1, "99.2762916671709589928362687216", kMpmathSecant},
    {Stat::kChi, 0.20142, 0, 2.47095e-114, 1, "508.720602061532900982591756877", kMpmathSecant},
    {Stat::kF, 0.34612, kInf, 6.62585e-101, 1, "1297.30997753353642563918133551", kMpmathSecant},
    {Stat::kF, 0.015486, kInf, 0.0196503, 1, "5.88081866936760055996343799282", kMpmathSecant},
    {Stat::kF, 0.025617, 0.94937, 6.60578e-61, 1, "1.05980026492612947347973957064e+125", kMpmathSecant},
    {Stat::kF, 0.011224, 82894, 4.42388e-31, 1, "10809.1625531519684965704726986", kMpmathSecant},
    // and roots whose bound is too wide, which take 113-bit steps from the long
    // double root (which alone rounds each of them the wrong way).
    {Stat::kChi, 0.0061433, 0, 0.656517, 1, "9.15628577190307911507004142717e-152", kMpmathSecant},
    {Stat::kF, 0.0042734, 0.011913, 0.769074, 1, "6.99819364576838632987279728941e-236", kMpmathSecant},
    {Stat::kF, 452.45, 0.01249, 0.242077, 1, "4.89089164621706353523593769898e+96", kMpmathSecant},
    {Stat::kF, 0.0028155, 0.019381, 0.564075, 1, "3.40099691877519860901691983649e-214", kMpmathSecant},
    {Stat::kChi, 0.0055483, 0, 0.576127, 1, "4.79425648799329732333193634476e-135", kMpmathSecant},
    {Stat::kF, 0.0018186, 0.16478, 0.154978, 1, "5.21540462690274149800035582228e-74", kMpmathSecant},
    // Near ties: the root lies 0.0008 ulp from the midpoint between two
    // doubles, so the target must come off the tail in 113 bits too; and z near
    // 0, where the tail is near 1/2 and its middle part carries the digits.
    {Stat::kChi, 0.0035312, 0, 0.022333000000000002, 1, "3.12849881406412095185e-06", kMpmath},
    // Roots within a few thousandths of an ulp of a midpoint, where the long
    // double residual alone took the wrong side.
    {Stat::kZ, 0, 0, 0.0003215434083601286, 2, "3.59729526547240818782553", kMpmath},
    {Stat::kZ, 0, 0, 1.14518e-54, 2, "15.5710465858799063104353", kMpmath},
    {Stat::kChi, 60, 0, 0.011904761904761904, 1, "87.4473710938484387614737", kMpmath},
    {Stat::kChi, 66, 0, 0.012, 1, "94.6139175475804492500892", kMpmath},
    {Stat::kF, 36, 5, 0.5, 1, "1.12760754486866410246409", kMpmath},
    {Stat::kF, 23, 43, 0.9, 1, "0.606568728329191897440459", kMpmath},
    {Stat::kT, 57, 0, 0.009000000000000001, 2, "2.70463642885026778199794", kMpmath},
    // Whole df from 1 to 1e10 with an upper tail up to 1/4 take t's own tail
    // (t_tail.hpp): across its bands of df and rates
    // (tests/exact/t_tail_references.py quantiles).
    {Stat::kT, 1, 0, 1e-300, 1, "3.18309886183790663561e+299", kMpmath},
    {Stat::kT, 2, 0, 1e-200, 2, "1.00000000000000000895e+100", kMpmath},
    {Stat::kT, 3, 0, 0.49, 2, "0.784482894845858495549", kMpmath},
    {Stat::kT, 4, 0, 1e-50, 1, "4161791450287.8172054", kMpmath},
    {Stat::kT, 6, 0, 0.4, 1, "0.264834532933573468909", kMpmath},
    {Stat::kT, 9, 0, 0.2, 1, "0.883403859685534492329", kMpmath},
    {Stat::kT, 13, 0, 0.0071428571428571435, 2, "3.18709548367439487562", kMpmath},
    {Stat::kT, 25, 0, 1e-12, 2, "13.1413328259824204872", kMpmath},
    {Stat::kT, 44, 0, 0.0005, 2, "3.75849621055436234061", kMpmath},
    {Stat::kT, 57, 0, 0.001, 1, "3.23947803508174740932", kMpmath},
    {Stat::kT, 77, 0, 0.016666666666666666, 2, "2.44740527520150314378", kMpmath},
    {Stat::kT, 100, 0, 5e-05, 2, "4.23957602078039999757", kMpmath},
    {Stat::kT, 100, 0, 0.0013513513513513514, 2, "3.29751536590256128633", kMpmath},
    {Stat::kT, 150, 0, 1e-300, 1, "1197.02710832821150479", kMpmath},
    {Stat::kT, 256, 0, 0.01, 2, "2.59517010204776394908", kMpmath},
    {Stat::kT, 500, 0, 0.3, 2, "1.03750939309276187512", kMpmath},
    {Stat::kT, 999, 0, 1e-06, 1, "4.78163697883007933562", kMpmath},
    {Stat::kT, 1000, 0, 0.25, 1, "0.674735164607009437384", kMpmath},
    {Stat::kT, 1001, 0, 0.016666666666666666, 2, "2.39801078013469424697", kMpmath},
    {Stat::kT, 12345, 0, 1e-20, 1, "9.27864389689567318499", kMpmath},
    {Stat::kT, 1000000, 0, 0.025, 1, "1.95996635681410701151", kMpmath},
    {Stat::kT, 100000000, 0, 0.2, 1, "0.84162123716732340185", kMpmath},
    {Stat::kT, 10000000000, 0, 0.00078125, 2, "3.35935371896607444883", kMpmath},

    {Stat::kZ, 0, 0, 0.965818, 2, "0.0428538967819756290594", kMpmath},
};

class ExactValueTest : public ::testing::TestWithParam<ExactCase> {};

TEST_P(ExactValueTest, MatchesTheReferenceAtItsDigits) {
  EXPECT_TRUE(MatchesDigits(GetParam().expected, exact_value(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(References, ExactValueTest, ::testing::ValuesIn(kExactCases));

// Closed forms of the tails give the quantiles outright.
TEST(ExactClosedFormTest, TAndFAndChiSquaredWithFewDfFollowTheirFormulas) {
  for (const double p : {0.5, 0.05, 0.01, 1e-4, 1e-8}) {
    SCOPED_TRACE(p);
    // t with 1 df is the Cauchy distribution: t = cot(pi p / 2), two-tailed.
    EXPECT_NEAR(exact::critical_t(1, p, 2), 1 / std::tan(std::numbers::pi * p / 2),
                1e-12 * exact::critical_t(1, p, 2));
    // t with 2 df: P(T > t) = (1 - t / sqrt(2 + t^2)) / 2.
    const double q = p / 2;
    EXPECT_NEAR(exact::critical_t(2, p, 2), (1 - 2 * q) / std::sqrt(2 * q * (1 - q)),
                1e-12 * exact::critical_t(2, p, 2));
    // F(2, d): P(F > f) = (1 + 2 f / d)^(-d/2).
    for (const double d : {1.0, 7.0, 50.0}) {
      EXPECT_NEAR(exact::critical_f(2, d, p), d / 2 * (std::pow(p, -2 / d) - 1), 1e-11 * exact::critical_f(2, d, p));
    }
    // chi-squared with 2 df: P(X > x) = exp(-x / 2).
    EXPECT_NEAR(exact::critical_chi_square(2, p), -2 * std::log(p), 1e-12 * -2 * std::log(p));
  }
}

// r with 2 df is uniform on [-1, 1]: two-tailed, its quantile is 1 - p, which
// for p from 0.1 to 0.5 is exact in long double and, for every p whose last
// bit is set, a midpoint between two doubles, so it must round to the even
// one as a single IEEE rounding of 1 - p does; one-tailed, 1 - 2p, the same
// for p from 0.05 to 0.25 (0.9 / 7 is such a tie, as 0.63495 / 2 is two-tailed).
TEST(ExactClosedFormTest, RWithTwoDfRoundsItsTiesToEven) {
  for (const double alpha : {0.62, 0.63495, 0.66, 0.7, 0.9, 0.999}) {
    for (int comparisons = 2; comparisons <= 9; ++comparisons) {
      const double p = alpha / comparisons;
      if (p >= 0.1 && p < 0.5) {
        EXPECT_EQ(exact::critical_r(2, p, 2), static_cast<double>(1.0L - p)) << p;
      }
      if (p >= 0.05 && p < 0.25) {
        EXPECT_EQ(exact::critical_r(2, p, 1), static_cast<double>(1.0L - 2.0L * p)) << p;
      }
    }
  }
}

// Far out in the tail and at the median, where an inverse that solves for 1 - x
// near 1 loses its digits (F(2, 2) at 1e-12 came out 1.000022e12) or finds no
// root (F(10, 10) at one half).
TEST(ExactClosedFormTest, FKeepsItsDigitsFarOutInTheTailAndAtTheMedian) {
  // F(2, 2): P(F > f) = 1 / (1 + f).
  for (const double p : {1e-8, 1e-12, 1e-19, 1e-30}) {
    EXPECT_NEAR(exact::critical_f(2, 2, p), 1 / p - 1, 1e-13 / p) << p;
  }
  // F(d, d) is F(d, d)'s own reciprocal, so its median is 1.
  for (const double d : {1.0, 4.0, 10.0, 33.0, 2e4, 1e9}) {
    EXPECT_NEAR(exact::critical_f(d, d, 0.5), 1, 1e-15) << d;
  }
  // F(1.7, 3) at 1e-30 is about 1.5e20, well inside the double range.
  EXPECT_NEAR(exact::critical_f(1.7, 3, 1e-30), 1.53783334922758e20, 1e7);
}

// The statistics meet where their distributions do.
TEST(ExactIdentityTest, StatisticsAgreeWhereTheirDistributionsMeet) {
  for (const double p : {0.05, 0.01, 0.05 / 7, 1e-6}) {
    SCOPED_TRACE(p);
    const double z = exact::critical_z(p, 2);
    EXPECT_DOUBLE_EQ(exact::critical_chi_square(1, p), z * z);
    EXPECT_DOUBLE_EQ(exact::critical_t(kInf, p, 2), z);
    EXPECT_DOUBLE_EQ(exact::critical_t(kInf, p, 1), exact::critical_z(p, 1));
    for (const double df : {1.0, 3.0, 10.0, 60.0, 1000.0}) {
      const double t = exact::critical_t(df, p, 2);
      EXPECT_NEAR(exact::critical_f(1, df, p), t * t, 1e-12 * t * t) << df;
      EXPECT_NEAR(exact::critical_r(df, p, 2), t / std::sqrt(t * t + df), 1e-14) << df;
      EXPECT_NEAR(exact::critical_r(df, p, 1), exact::critical_t(df, p, 1) /
                                                   std::hypot(exact::critical_t(df, p, 1), std::sqrt(df)),
                  1e-14)
          << df;
    }
    for (const double df1 : {1.0, 4.0, 12.0}) {
      EXPECT_DOUBLE_EQ(exact::critical_f(df1, kInf, p), exact::critical_chi_square(df1, p) / df1);
      // F(df1, df2) reaches its limit as df2 grows.
      EXPECT_NEAR(exact::critical_f(df1, 1e9, p), exact::critical_f(df1, kInf, p), 1e-6);
    }
    // And t its limit.
    EXPECT_NEAR(exact::critical_t(1e9, p, 2), z, 1e-6);
  }
}

// How far the rate may lie outside the tails at a quantile's neighbouring
// doubles: the reference tails' own error in long double, which log-gamma's
// rounding makes grow with the largest shape a (about a ln a ulps): 1e-12 for
// the small ones, 8e-7 at df 1e10.
long double tail_slack(double largest_df) {
  const long double a = std::isinf(largest_df) ? 0 : largest_df / 2;
  return 1e-12L + 64 * std::numeric_limits<long double>::epsilon() * a * std::log(a + 2);
}

// The rate lies between the upper tails at the doubles on either side of the
// quantile (or no finite double has a tail as far out, for an infinite one): the
// inverse solved its equation to the double it gives.
template <class Tail>
::testing::AssertionResult SolvesTail(double quantile, long double rate, double largest_df, Tail tail) {
  const long double slack = tail_slack(largest_df);
  if (std::isnan(quantile)) return ::testing::AssertionFailure() << "NaN";
  if (std::isinf(quantile)) {
    const long double last = tail(std::copysign(std::numeric_limits<double>::max(), quantile));
    if (quantile > 0 ? last >= rate * (1 - slack) : last <= rate * (1 + slack)) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << quantile << ", though the last double's tail is " << last;
  }
  const long double below = tail(std::nextafter(quantile, -kInf));
  const long double above = tail(std::nextafter(quantile, kInf));
  if (below >= rate * (1 - slack) && above <= rate * (1 + slack)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << std::setprecision(20) << quantile << " has the tails " << below
                                       << " and " << above << " around it, not the rate " << rate;
}

// Valid input never fails, to the limits of the command line: df from 0.001 to
// 1e10, rates from 1e-116 (alpha 1e-100 over 9e15 comparisons) to near 1.
// F(1.7, 2.89) at 1e-19 is where Boost's default of 200 root-finding steps
// did not suffice. Every value is checked to solve its tail equation against
// tails computed independently (tests/support/upper_tails).
TEST(ExactRangeTest, ExtremeButValidInputsGiveFiniteOrInfiniteValuesWithoutThrowing) {
  using namespace test_support;
  constexpr double kDfs[] = {0.001, 0.01, 0.6, 1.0, 1.7, 2.89, 32767.0, 1e7, 1e10};
  for (const double p : {0.999, 0.5, 1e-12, 1e-19, 1e-100, 1e-116}) {
    const long double rate = p;
    for (const double df1 : kDfs) {
      for (const double df2 : {0.001, 1.0, 2.89, 1e6, 1e10, kInf}) {
        const double f = exact::critical_f(df1, df2, p);
        EXPECT_FALSE(std::isnan(f)) << p << " " << df1 << " " << df2;
        EXPECT_TRUE(SolvesTail(f, rate, std::isinf(df2) ? df1 : std::max(df1, df2), [&](long double x) { return tail_above_f(df1, df2, x); }))
            << "F(" << df1 << ", " << df2 << ") at " << p;
      }
    }
    for (const double df : kDfs) {
      SCOPED_TRACE(::testing::Message() << "p " << p << " df " << df);
      EXPECT_FALSE(std::isnan(exact::critical_t(df, p, 2)));
      EXPECT_FALSE(std::isnan(exact::critical_t(df, p, 1)));
      EXPECT_FALSE(std::isnan(exact::critical_r(df, p, 2)));
      EXPECT_FALSE(std::isnan(exact::critical_chi_square(df, p)));
      EXPECT_FALSE(std::isnan(exact::critical_f(df, df, p)));
      EXPECT_LE(std::abs(exact::critical_r(df, p, 2)), 1.0);
      auto t_tail = [&](long double x) { return tail_above_t(df, x); };
      EXPECT_TRUE(SolvesTail(exact::critical_t(df, p, 2), rate / 2, df, t_tail)) << "t two-tailed";
      EXPECT_TRUE(SolvesTail(exact::critical_t(df, p, 1), rate, df, t_tail)) << "t one-tailed";
      EXPECT_TRUE(SolvesTail(exact::critical_r(df, p, 2), rate / 2, df, [&](long double x) { return tail_above_r(df, x); }))
          << "r";
      EXPECT_TRUE(SolvesTail(exact::critical_chi_square(df, p), rate, df,
                             [&](long double x) { return tail_above_chi_square(df, x); }))
          << "chi-square";
    }
    EXPECT_FALSE(std::isnan(exact::critical_z(p, 2)));
    EXPECT_TRUE(SolvesTail(exact::critical_z(p, 2), rate / 2, 0, [](long double x) { return tail_above_z(x); }));
  }
  // Beyond the double range the value is infinity, not an exception.
  EXPECT_EQ(exact::critical_f(1, 1, 1e-300), kInf);
  // mpmath 1.3.0 at 40 digits: 4231245700906.57.
  EXPECT_NEAR(exact::critical_f(1.7, 2.89, 9.999e-19), 4231245700906.57, 0.05);
  // t at a tail of one half is 0, not -0.
  EXPECT_FALSE(std::signbit(exact::critical_t(5, 0.5, 1)));
}

}  // namespace
}  // namespace bonferroni
