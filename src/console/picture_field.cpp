#include "console/picture_field.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace bonferroni {
namespace {

// A decimal value 0.d1...dn x 10^point; no digits at all means zero.
struct Digits {
  std::string digits;
  int point = 0;
  bool negative = false;

  bool zero() const { return digits.empty(); }
  // The digit `index` places after d1 (negative: before it); zeros outside.
  char at(int index) const {
    return index >= 0 && index < static_cast<int>(digits.size())
               ? digits[static_cast<std::size_t>(index)]
               : '0';
  }
};

Digits digits_of(const NumberItem& item) {
  Digits d;
  if (const auto* real = std::get_if<double>(&item)) {
    const DecimalDigits decimal = decimal_digits(*real);
    d.negative = decimal.negative;
    if (*real != 0) {
      d.digits.assign(decimal.view());
      d.point = decimal.point;
    }
    return d;
  }
  const std::int64_t value = std::holds_alternative<std::int16_t>(item)
                                 ? std::get<std::int16_t>(item)
                                 : std::get<std::int32_t>(item);
  d.negative = value < 0;
  if (value != 0) {
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, std::llabs(value));
    d.digits.assign(text, result.ptr);
    d.point = static_cast<int>(d.digits.size());
  }
  return d;
}

// Keeps the first `keep` digits, rounding up in magnitude when the first
// dropped digit is 5 or more; a carry out of the top digit moves the point.
Digits round_to(Digits d, int keep) {
  const int count = static_cast<int>(d.digits.size());
  if (keep >= count) return d;
  if (keep < 0) {
    d.digits.clear();
    return d;
  }
  const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
      d.digits[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i >= 0) {
      ++d.digits[static_cast<std::size_t>(i)];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      ++d.point;
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

int after_digits(const PictureField& field) { return field.after > 0 ? field.after - 1 : 0; }

// The part from the spare spaces to the last fraction digit. `first` is the
// index of the digit written first, `integer` the count before the point.
void append_body(std::string& out, const PictureField& field, const Digits& d, int spare,
                 int first, int integer, bool leading_zero) {
  out.append(static_cast<std::size_t>(spare > 0 ? spare : 0), ' ');
  if (d.negative) out += '-';
  if (leading_zero) out += '0';
  for (int i = 0; i < integer; ++i) out += d.at(first + i);
  if (field.after > 0) {
    out += '.';
    for (int i = 0; i < after_digits(field); ++i) out += d.at(first + integer + i);
  }
}

void append_exponent_form(std::string& out, const PictureField& field, const Digits& value,
                          bool real) {
  const int fraction = after_digits(field);
  int integer = field.before > 1 ? field.before - 1 : 0;  // one position kept for the sign
  int significant = integer + fraction;
  if (significant == 0) {
    significant = 1;
    integer = 1;
  }
  const Digits d = round_to(value, significant);
  // Zero shows the exponent 0.
  const int exponent = d.zero() ? 0 : d.point - integer;
  int spare = field.before - (integer + (d.negative ? 1 : 0));
  const bool leading_zero = spare > 0 && integer == 0;
  if (leading_zero) --spare;
  append_body(out, field, d, spare, 0, integer, leading_zero);
  out += real ? kRealExponentLetter : 'E';
  out += exponent < 0 ? '-' : '+';
  const int magnitude = std::abs(exponent);
  if (magnitude >= 100) {
    out += kOverflowMark;
    out += static_cast<char>('0' + magnitude % 10);
  } else {
    out += static_cast<char>('0' + magnitude / 10);
    out += static_cast<char>('0' + magnitude % 10);
  }
}

void append_fixed_form(std::string& out, const PictureField& field, const Digits& value,
                       bool real) {
  const Digits d = round_to(value, value.point + after_digits(field));
  const int integer = d.zero() || d.point < 0 ? 0 : d.point;
  const int needed = integer + (d.negative ? 1 : 0);
  if (needed > field.before) {
    out += kOverflowMark;
    if (needed - field.before > kOverflowSpill) {
      append_exponent_form(out, field, value, real);
      return;
    }
    append_body(out, field, d, 0, d.point - integer, integer, false);
    return;
  }
  int spare = field.before - needed;
  const bool leading_zero = spare > 0 && integer == 0;
  if (leading_zero) --spare;
  append_body(out, field, d, spare, d.point - integer, integer, leading_zero);
}

}  // namespace

std::string numeric_field_text(const PictureField& field, const NumberItem& item) {
  std::string out;
  const auto* real = std::get_if<double>(&item);
  if (real && !std::isfinite(*real)) {
    // Never printed by the program: marked as not fitting, in its plain text.
    const NumberText plain = plain_number_text(item);
    out += kOverflowMark;
    out.append(plain.view().substr(plain.view().front() == ' ' ? 1 : 0));
    return out;
  }
  const Digits value = digits_of(item);
  if (field.exponent) {
    append_exponent_form(out, field, value, real != nullptr);
  } else {
    append_fixed_form(out, field, value, real != nullptr);
  }
  return out;
}

}  // namespace bonferroni
