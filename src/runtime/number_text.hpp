// The plain text of real, short and long integer items.
#pragma once

#include <cstdint>
#include <string_view>
#include <variant>

#include "runtime/decimal_digits.hpp"

namespace bonferroni {

// A number item of a print statement.
using NumberItem = std::variant<double, std::int16_t, std::int32_t>;

// The longest plain text of a real: a sign, 16 digits with point, and an
// exponent of three digits ("-1.797693134862316D+308").
inline constexpr int kMostPlainRealText = 23;

// A short text held in place, so the hot progress writes never allocate.
struct NumberText {
  char data[40] = {};
  std::uint8_t size = 0;
  std::string_view view() const { return {data, size}; }
  void append(char c) { data[size++] = c; }
};

// The sign position ("-" or a space) followed by the digits; no trailing space.
NumberText plain_number_text(const NumberItem& item);

// The plain text of a real at `out`, which has room for `kMostPlainRealText`
// characters; returns the end of the text.
char* write_plain_real(char* out, double value);

// The length `write_plain_real` can reach for any double with the binary
// exponent of `value`: at least its text's length, found without its digits.
int longest_plain_real(double value);
// The same for the first `count` of `values` together.
int longest_plain_real(const double* values, int count);

}  // namespace bonferroni
