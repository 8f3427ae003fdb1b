// The values a decision is made from: p-values or observed statistics, as
// plain numbers (blanks or commas between them, any number to a line) or as a
// column of a CSV table (TSV when its header has tabs) with a header row.
// Every fault is one InputError that names where it is and what was found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bonferroni::cli {

// Input the program cannot take: the caller adds the program's name and exits
// with the usage status.
struct InputError : std::runtime_error {
  explicit InputError(const std::string& message) : std::runtime_error(message) {}
};

// What a field may hold besides a missing value (empty, NA or NaN).
struct ValueRule {
  std::string_view accepted;  // for the message: "p-values from 0 to 1"
  double lowest;
  double highest;
  bool infinity = false;  // whether "inf" (above every value) is taken
  // Where given, for each value taken below the smallest normal double (0
  // and the subnormals), in order: its natural log, read from its digits
  // (1e-400 keeps its value; 0 is -inf). The other values need none.
  std::vector<double>* deep = nullptr;
  // The input's own tokens of a missing value (--missing), beside empty, NA and NaN.
  const std::vector<std::string>* missing = nullptr;
  // Whether a field may be missing at all: where every row must hold a
  // value, a missing one is a fault.
  bool takes_missing = true;
};

// The log `ValueRule::deep` keeps of a field read as a value below the
// smallest normal double.
double deep_log(std::string_view field);

// Why a field is not taken.
enum class Fault : unsigned char { kNone, kNotNumber, kBelow, kAbove, kNotFinite, kMissing };
struct FieldReading {
  double value;  // NaN when missing
  Fault fault;
};
FieldReading read_field(std::string_view field, const ValueRule& rule);
// The message of a fault, the field at `place` ("line 3, column 2 (p)").
[[noreturn]] void refuse_field(std::string_view place, std::string_view field, Fault fault, const ValueRule& rule);

// The field's value, NaN when missing; anything else not taken throws an
// InputError at the place `place()` names (made only then).
template <typename Place>
double field_value(std::string_view field, const ValueRule& rule, const Place& place) {
  const FieldReading read = read_field(field, rule);
  if (read.fault != Fault::kNone) refuse_field(place(), field, read.fault, rule);
  if (rule.deep != nullptr && read.value < std::numeric_limits<double>::min()) rule.deep->push_back(deep_log(field));
  return read.value;
}

// The rule of p-values as they are given: from 0 to 1.
inline const ValueRule kPValueRule{"p-values from 0 to 1", 0, 1};

// What separates the numbers of plain text: blanks, commas and line ends.
constexpr bool separates(char c) { return c == ' ' || c == ',' || (c >= '\t' && c <= '\r'); }

// Appends the numbers of `text`. Each line is a `unit` ("line", "operand")
// counted from `number`, or, with `number` 0, the text is one unnumbered unit.
void read_plain(std::string_view text, const ValueRule& rule, std::string_view unit, std::size_t number,
                std::vector<double>& values);

// A table: its header and where each record starts, the text kept whole so
// that a record can come back unchanged. Blank lines are skipped.
class InputTable {
 public:
  // Throws InputError when there is no header or a quote is not closed.
  // `separator` 0: a tab when the header has one, else a comma; a header
  // with semicolons and neither is refused, naming --separator.
  // Without `has_header` (--no-header) the first line is a row, and the
  // columns are named by their numbers, 1, 2, ...
  explicit InputTable(std::string text, char separator = 0, bool has_header = true);

  char separator() const { return separator_; }
  const std::vector<std::string>& header() const { return header_; }
  std::string_view header_text() const { return numbered_.empty() ? record(header_start_) : numbered_; }
  std::size_t rows() const { return row_starts_.size(); }
  // The row's record as it stands, without its line end.
  std::string_view row_text(std::size_t row) const { return record(row_starts_[row]); }
  // The 0-based index of the column `given` names: a header name, else a
  // 1-based number. Throws InputError naming `option`.
  std::size_t column(std::string_view option, std::string_view given) const;
  // The field of a row, unquoted; empty past the row's last field.
  std::string field(std::size_t row, std::size_t column) const;

  // Reads one column of every row by `rule`, in row order.
  std::vector<double> values(std::size_t column, const ValueRule& rule) const;

 private:
  std::string_view record(std::size_t start) const;
  // The line a position is on, counted only for a message.
  std::size_t line_at(std::size_t position) const;
  std::string text_;
  char separator_ = ',';
  std::size_t header_start_ = 0;
  std::string numbered_;  // the header's text without a header: "1,2,3"
  std::vector<std::string> header_;
  std::vector<std::uint64_t> row_starts_;
};

}  // namespace bonferroni::cli
