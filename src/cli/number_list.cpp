#include "cli/number_list.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "cli/usage_error.hpp"

namespace bonferroni::cli {
namespace {

[[noreturn]] void refuse(const ListRule& rule, std::string_view item, std::string_view why) {
  throw UsageError(std::string(rule.option) + ": " + quoted_given(item) + " " +
                   std::string(why) + "; accepted: " + std::string(rule.accepted));
}

bool is_infinity(std::string_view text) {
  return text == "inf" || text == "Inf" || text == "INF" || text == "infinity";
}

// One number: a decimal (or exponent) form read whole, or "inf" where taken.
double list_number(std::string_view text, std::string_view item, const ListRule& rule) {
  if (is_infinity(text)) {
    if (!rule.infinity) refuse(rule, item, "is not taken here");
    return std::numeric_limits<double>::infinity();
  }
  double value = 0;
  const char* end = text.data() + text.size();
  // from_chars would also read "nan" and "infinity" forms: only digits start a number.
  const bool starts_like_number =
      !text.empty() && (std::isdigit(static_cast<unsigned char>(text.front())) ||
                        text.front() == '.' || text.front() == '-');
  const auto [ptr, error] = std::from_chars(text.data(), end, value);
  if (!starts_like_number || error != std::errc() || ptr != end || !std::isfinite(value)) {
    refuse(rule, item, "is not a number");
  }
  return value;
}

// The dash of a range: the first one after a digit or a point, so that the
// sign of an exponent ("1e-5") or a dash inside what is no number at all
// ("0x1p-3") is not taken for one.
std::size_t range_dash(std::string_view item) {
  for (std::size_t i = 1; i < item.size(); ++i) {
    const char before = item[i - 1];
    if (item[i] == '-' && (std::isdigit(static_cast<unsigned char>(before)) || before == '.')) return i;
  }
  return std::string_view::npos;
}

void append_range(std::vector<double>& values, std::string_view item, std::size_t dash,
                  const ListRule& rule) {
  if (!rule.ranges) refuse(rule, item, "is a range, which is not taken here");
  const double low = list_number(item.substr(0, dash), item, rule);
  const double high = list_number(item.substr(dash + 1), item, rule);
  if (std::isinf(high)) refuse(rule, item, "is a range with an infinite end");
  if (low != std::floor(low) || high != std::floor(high)) {
    refuse(rule, item, "is a range without whole-number ends");
  }
  if (low > high) refuse(rule, item, "is a range whose start is above its end");
  if (high - low >= static_cast<double>(kMaxListValues)) refuse(rule, item, "is too long a range");
  for (double value = low; value <= high; value += 1) {
    if (!rule.valid(value)) refuse(rule, item, "reaches values out of range");
    values.push_back(value);
  }
}

}  // namespace

std::vector<double> parse_number_list(std::string_view text, const ListRule& rule) {
  std::vector<double> values;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    const std::string_view item = text.substr(start, comma - start);
    if (item.empty()) refuse(rule, text, "has an empty item");
    const std::size_t dash = range_dash(item);
    if (dash != std::string_view::npos) {
      append_range(values, item, dash, rule);
    } else {
      const double value = list_number(item, item, rule);
      if (rule.whole && value != std::floor(value)) refuse(rule, item, "is not a whole number");
      if (!rule.valid(value)) refuse(rule, item, "is out of range");
      values.push_back(value);
    }
    if (values.size() > kMaxListValues) refuse(rule, text, "has too many values");
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return values;
}

}  // namespace bonferroni::cli
