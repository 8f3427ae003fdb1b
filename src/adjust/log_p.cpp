#include "adjust/log_p.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bonferroni::adjust {
namespace {

constexpr long double kLn10 = 2.302585092994045684017991454684364208L;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<double> log_of_decimal(std::string_view text) {
  // The first 19 significant digits (below 2^64) and the power of ten they
  // are scaled by; the digits beyond move the log by under 1e-18.
  std::uint64_t digits = 0;
  int kept = 0;
  std::int64_t scale = 0;
  bool any = false;
  bool point = false;
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (!is_digit(c)) break;
    any = true;
    if (digits == 0 && c == '0') {
      if (point) --scale;
      continue;
    }
    if (kept < 19) {
      digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
      ++kept;
      if (point) --scale;
    } else if (!point) {
      ++scale;
    }
  }
  if (!any) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    std::int64_t exponent = 0;
    for (; i < text.size() && is_digit(text[i]); ++i) {
      if (exponent > 1'000'000'000'000) return std::nullopt;  // no log of a double holds it
      exponent = exponent * 10 + (text[i] - '0');
    }
    scale += negative ? -exponent : exponent;
  }
  if (i != text.size() || digits == 0) return std::nullopt;
  return static_cast<double>(std::log(static_cast<long double>(digits)) + static_cast<long double>(scale) * kLn10);
}

double neg_log10_of_log(double log_p) { return static_cast<double>(-(static_cast<long double>(log_p) / kLn10)); }

double log_of_neg_log10(double neg_log10_p) { return static_cast<double>(-(static_cast<long double>(neg_log10_p) * kLn10)); }

DecimalPower decimal_of_log(double log_p) {
  const long double log10_p = static_cast<long double>(log_p) / kLn10;
  const long double exponent = std::floor(log10_p);
  // The log's rounding and the long double steps' together, with an ulp to spare.
  const double spread = std::max(1.0, std::fabs(log_p)) * 0x1p-51;
  const int digits = std::clamp(static_cast<int>(std::floor(-std::log10(spread))), 1, 15);
  const long double unit = std::pow(10.0L, digits - 1);
  const long double mantissa = std::round(std::pow(10.0L, log10_p - exponent) * unit) / unit;
  // The rounding may carry into the next power of ten.
  if (mantissa >= 10) return {static_cast<double>(mantissa / 10), static_cast<std::int64_t>(exponent) + 1, digits};
  return {static_cast<double>(mantissa), static_cast<std::int64_t>(exponent), digits};
}

}  // namespace bonferroni::adjust
