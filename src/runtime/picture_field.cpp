/*
 * Turns a number into the characters of one numeric field, working on decimal digits and a point
 * position, where the value is 0.ddd times ten to that point. A fixed field rounds to its fraction
 * digits and pads on the left; a number too wide for it gets the overflow mark, and one far too
 * wide falls back to the exponent form. Both forms share one routine for padding, sign, digits and
 * point.
 */
#include "runtime/picture_field.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace bonferroni {
namespace {

DecimalDigits digits_of(const NumberItem& item) {
  if (const auto* real = std::get_if<double>(&item)) return decimal_digits(*real);
  return integer_digits(std::holds_alternative<std::int16_t>(item) ? std::get<std::int16_t>(item)
                                                                   : std::get<std::int32_t>(item));
}

// The digits rounded to `keep` of them.
DecimalDigits round_to(DecimalDigits d, int keep) {
  round_digits(d, keep);
  return d;
}

// after counts the point as one, so ".##" is stored as 3 and yields 2 digits here.
int after_digits(const PictureField& field) { return field.after > 0 ? field.after - 1 : 0; }

// The part from the spare spaces to the last fraction digit. `first` is the
// index of the digit written first, `integer` the count before the point.
void append_body(std::string& out, const PictureField& field, const DecimalDigits& d, int spare,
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

// For 1234 in "##.##^^^^" one position goes to the sign, leaving 1 integer and 2 fraction digits.
// The three digits 123 with point 4 give exponent 3, hence " 1.23E+03" for an integer and "
// 1.23D+03" for a real.
void append_exponent_form(std::string& out, const PictureField& field, const DecimalDigits& value,
                          bool real) {
  const int fraction = after_digits(field);
  int integer = field.before > 1 ? field.before - 1 : 0;  // one position kept for the sign
  int significant = integer + fraction;
  // "#^^^^" leaves no digit once the sign position is taken, so one is forced. A negative number
  // then makes spare -1, which append_body treats as no padding.
  if (significant == 0) {
    significant = 1;
    integer = 1;
  }
  const DecimalDigits d = round_to(value, significant);
  // Zero shows the exponent 0.
  const int exponent = d.zero() ? 0 : d.point - integer;
  int spare = field.before - (integer + (d.negative ? 1 : 0));
  const bool leading_zero = spare > 0 && integer == 0;
  if (leading_zero) --spare;
  append_body(out, field, d, spare, 0, integer, leading_zero);
  out += real ? kRealExponentLetter : 'E';
  out += exponent < 0 ? '-' : '+';
  const int magnitude = std::abs(exponent);
  // The exponent part has two places, so from 100 on the mark takes the first and only the last
  // digit follows: 105 shows as "%5".
  if (magnitude >= 100) {
    out += kOverflowMark;
    out += static_cast<char>('0' + magnitude % 10);
  } else {
    out += static_cast<char>('0' + magnitude / 10);
    out += static_cast<char>('0' + magnitude % 10);
  }
}

void append_fixed_form(std::string& out, const PictureField& field, const DecimalDigits& value,
                       bool real) {
  const DecimalDigits d = round_to(value, value.point + after_digits(field));
  const int integer = d.zero() || d.point < 0 ? 0 : d.point;
  const int needed = integer + (d.negative ? 1 : 0);
  // The sign needs a position too, so -0.5 in ".##" overflows and prints "%-.50".
  if (needed > field.before) {
    out += kOverflowMark;
    // In "#", 12345 is 4 positions too wide and prints "%12345", while 1234567 is 6 too wide and,
    // as an integer, prints "%1E+06".
    if (needed - field.before > kOverflowSpill) {
      append_exponent_form(out, field, value, real);
      return;
    }
    append_body(out, field, d, 0, d.point - integer, integer, false);
    return;
  }
  int spare = field.before - needed;
  // A zero before the point is written only if a position is free: 0.5 gives " 0.50" in "##.##"
  // but ".50" in ".##".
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
    // Drops the blank sign position but keeps a minus, giving "%Inf" or "%-Inf".
    out.append(plain.view().substr(plain.view().front() == ' ' ? 1 : 0));
    return out;
  }
  const DecimalDigits value = digits_of(item);
  if (field.exponent) {
    append_exponent_form(out, field, value, real != nullptr);
  } else {
    append_fixed_form(out, field, value, real != nullptr);
  }
  return out;
}

}  // namespace bonferroni
