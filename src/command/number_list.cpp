#include "command/number_list.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "command/names.hpp"
#include "command/answer_numbers.hpp"
#include "command/usage_error.hpp"

namespace bonferroni::cli {
namespace {

[[noreturn]] void refuse(const ListRule& rule, std::string_view item, std::string_view why) {
  throw UsageError(std::string(rule.option) + ": " + quoted_given(item) + " " +
                   std::string(why) + "; accepted: " + std::string(rule.accepted));
}

bool is_infinity(std::string_view text) { return same_name(text, "inf") || same_name(text, "infinity"); }

bool all_digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A proportion given as a percentage ("5%", "5"): what it was meant to be.
[[noreturn]] void refuse_percentage(const ListRule& rule, std::string_view item, double percent, bool marked) {
  std::string why = marked ? "is a percentage" : "is 1 or more";
  why += ": alpha is a proportion such as 0.05";
  if (!marked) why += ", not a percentage";
  if (percent < 100) why += " (" + shortest_text(percent) + "% is " + shortest_text(percent / 100) + ")";
  refuse(rule, item, why);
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
  const bool read_whole = starts_like_number && error == std::errc() && std::isfinite(value);
  if (read_whole && rule.proportion && ptr + 1 == end && *ptr == '%' && value > 0) {
    refuse_percentage(rule, item, value, true);
  }
  if (!read_whole || ptr != end) refuse(rule, item, "is not a number");
  return value;
}

// "0,05" and "1,000,000" are lists to the options, but each reads as one
// number written with a decimal comma or with thousands separators: what the
// one number is written as here, or the empty text when that is not clear.
std::string one_number_with_commas(std::string_view text, const ListRule& rule) {
  std::vector<std::string_view> groups;
  for (std::size_t start = 0;;) {
    const std::size_t comma = text.find(',', start);
    groups.push_back(text.substr(start, comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (groups.size() < 2 || !std::all_of(groups.begin(), groups.end(), all_digits)) return {};
  const bool thousands = groups.front().size() <= 3 && groups.front().front() != '0' &&
                         std::all_of(groups.begin() + 1, groups.end(), [](std::string_view g) { return g.size() == 3; });
  if (thousands && (rule.whole || groups.size() > 2)) {
    std::string number;
    for (const std::string_view group : groups) number += group;
    return number;
  }
  if (groups.size() == 2) return std::string(groups[0]) + "." + std::string(groups[1]);
  return {};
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

std::vector<double> read_list(std::string_view text, const ListRule& rule) {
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
      if (rule.proportion && value >= 1) refuse_percentage(rule, item, value, false);
      if (!rule.valid(value)) refuse(rule, item, "is out of range");
      values.push_back(value);
    }
    if (values.size() > kMaxListValues) refuse(rule, text, "has too many values");
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return values;
}

}  // namespace

std::vector<double> parse_number_list(std::string_view text, const ListRule& rule) {
  try {
    return read_list(text, rule);
  } catch (const UsageError&) {
    // A list refused that was meant as one number says so, whichever item failed.
    const std::string number = one_number_with_commas(text, rule);
    if (number.empty()) throw;
    refuse(rule, text, "is not taken: a comma separates list items and a point marks decimals; for one number write " +
                           number);
  }
}

}  // namespace bonferroni::cli
