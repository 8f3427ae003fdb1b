#include "runtime/number_parse.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

#include "runtime/errors.hpp"
#include "runtime/runtime.hpp"

namespace bonferroni {
namespace {

constexpr std::size_t kSignificantDigits = 18;
// Exponents beyond this give overflow or underflow whatever the digits are;
// holding them there keeps the sums below from overflowing.
constexpr int kExponentLimit = 100000;

bool is_item_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
// Inside a decimal number a carriage return is passed over too.
bool is_number_blank(char c) { return is_item_blank(c) || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::size_t skip_item_blanks(std::string_view line, std::size_t position) {
  while (position < line.size() && is_item_blank(line[position])) ++position;
  return position;
}

// The value of a hexadecimal or octal digit, or -1 when `c` is none of `base`.
int digit_value(char c, int base) {
  int value = -1;
  if (is_digit(c)) {
    value = c - '0';
  } else if (upper(c) >= 'A' && upper(c) <= 'F') {
    value = upper(c) - 'A' + 10;
  }
  return value < base ? value : -1;
}

struct NumberForm {
  double value = 0;
  std::size_t position = 0;  // just after the number
  bool whole = false;        // written without a point or an exponent
  std::int16_t error = 0;
};

// "&H...", "&O..." or "&..." at `position` (the ampersand). Blanks end these
// forms. Values that need more than 32 bits overflow.
NumberForm read_based(std::string_view line, std::size_t position) {
  ++position;
  int base = 8;
  if (position < line.size() && upper(line[position]) == 'H') {
    base = 16;
    ++position;
  } else if (position < line.size() && upper(line[position]) == 'O') {
    ++position;
  }
  std::uint64_t value = 0;
  NumberForm form;
  form.whole = true;
  for (; position < line.size(); ++position) {
    const int digit = digit_value(line[position], base);
    if (digit < 0) break;
    value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    if (value > std::numeric_limits<std::uint32_t>::max()) {
      form.error = kOverflowError;
      value = 0;
    }
  }
  form.position = position;
  if (value < 65536) {
    form.value = static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
  } else {
    form.value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  }
  return form;
}

// The decimal form, blanks passed over wherever they stand.
NumberForm read_decimal(std::string_view line, std::size_t position) {
  auto skip = [&] {
    while (position < line.size() && is_number_blank(line[position])) ++position;
  };
  auto at = [&](char wanted) {
    skip();
    return position < line.size() && upper(line[position]) == wanted;
  };
  auto digit_here = [&] {
    skip();
    return position < line.size() && is_digit(line[position]);
  };

  bool negative = false;
  if (at('+') || at('-')) {
    negative = line[position] == '-';
    ++position;
  }
  // Up to 18 significant digits, and the power of ten that puts them in place.
  std::string digits;
  int scale = 0;
  bool point = false;
  for (;;) {
    if (digit_here()) {
      const char c = line[position++];
      if (digits.empty() && c == '0') {
        if (point) --scale;
      } else if (digits.size() < kSignificantDigits) {
        digits.push_back(c);
        if (point) --scale;
      } else if (!point) {
        ++scale;
      }
    } else if (!point && at('.')) {
      point = true;
      ++position;
    } else {
      break;
    }
  }

  NumberForm form;
  form.whole = !point;
  if (at('E') || at('D')) {
    form.whole = false;
    ++position;
    bool exponent_negative = false;
    if (at('+') || at('-')) {
      exponent_negative = line[position] == '-';
      ++position;
    }
    int exponent = 0;
    while (digit_here()) {
      exponent = std::min(exponent * 10 + (line[position++] - '0'), kExponentLimit);
    }
    scale += exponent_negative ? -exponent : exponent;
  }
  skip();
  form.position = position;
  // No digit at all, or only zeros: 0 without a sign; the exponent changes nothing.
  if (digits.empty()) return form;

  const int magnitude = static_cast<int>(digits.size()) + scale;  // 0.ddd x 10^magnitude
  digits += 'e';
  digits += std::to_string(scale);
  double value = 0;
  const auto read = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (read.ec == std::errc::result_out_of_range) {
    if (magnitude > 0) form.error = kOverflowError;
    return form;  // too small to be held: 0
  }
  if (value >= std::numeric_limits<double>::max()) {
    form.error = kOverflowError;
    return form;
  }
  form.value = negative ? -value : value;
  return form;
}

// "#" and "!" always pass; "%" and "&" only after a whole number that fits a
// short or a long integer.
std::int16_t type_mark_error(char mark, const NumberForm& form) {
  if (mark == '%') {
    if (form.whole && form.value >= std::numeric_limits<std::int16_t>::min() &&
        form.value <= std::numeric_limits<std::int16_t>::max()) {
      return 0;
    }
    return kTypeMismatch;
  }
  if (form.whole && form.value >= std::numeric_limits<std::int32_t>::min() &&
      form.value <= std::numeric_limits<std::int32_t>::max()) {
    return 0;
  }
  return kTypeMismatch;
}

}  // namespace

ParsedNumber parse_number(std::string_view line, std::size_t position) {
  position = skip_item_blanks(line, position);
  const bool based = position < line.size() && line[position] == '&';
  NumberForm form = based ? read_based(line, position) : read_decimal(line, position);
  if (form.error == 0 && form.position < line.size()) {
    const char mark = line[form.position];
    if (mark == '#' || mark == '!') {
      ++form.position;
    } else if (mark == '%' || mark == '&') {
      form.error = type_mark_error(mark, form);
      ++form.position;
    }
  }
  if (form.error != 0) return ParsedNumber{0, form.position, form.error};
  return ParsedNumber{form.value, skip_item_blanks(line, form.position), 0};
}

ParsedText parse_text_item(std::string_view line, std::size_t position) {
  position = skip_item_blanks(line, position);
  ParsedText text;
  if (position < line.size() && line[position] == '"') {
    const std::size_t close = line.find('"', position + 1);
    const std::size_t end = close == std::string_view::npos ? line.size() : close;
    text.value = line.substr(position + 1, end - position - 1);
    position = close == std::string_view::npos ? end : close + 1;
  } else {
    std::size_t end = line.find(',', position);
    if (end == std::string_view::npos) end = line.size();
    std::size_t last = end;
    while (last > position && line[last - 1] == ' ') --last;
    text.value = line.substr(position, last - position);
    position = end;
  }
  text.position = skip_item_blanks(line, position);
  return text;
}

double number_value(Runtime& rt, std::string_view text) {
  const ParsedNumber number = parse_number(text, 0);
  if (number.error != 0) raise_error(rt, number.error);
  return number.value;
}

}  // namespace bonferroni
