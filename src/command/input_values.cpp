/*
 * Turns input text into numbers along two routes. read_plain cuts plain text at separators, while
 * InputTable splits a table into records with scan_record; both pass each item to field_value with
 * the rule it must meet and a function that words its place. read_field judges one field without
 * throwing and returns a value with a Fault, and refuse_field words a fault as an InputError.
 * InputTable keeps the text and the offsets of its rows, not the split fields, so each request for
 * a column scans the rows again.
 */
#include "command/input_values.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "adjust/log_p.hpp"
#include "command/names.hpp"
#include "command/answer_numbers.hpp"
#include "command/usage_error.hpp"

namespace bonferroni::cli {
namespace {

// read_field returns this with Fault::kNone when the rule takes missing values, so the absence of
// a fault does not mean there is a number.
constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();
// The CR is here so that one left at the end of a line falls away with the blanks. There is no
// '\n', so a quoted field that ends in a line break keeps it.
constexpr std::string_view kBlanks = " \t\r\v\f";

// With `wanted` true this finds the next separator, with false the next character that is none. It
// returns the text's size when there is no such character, so the result can be used as the end of
// a slice.
std::size_t find_separator(std::string_view text, std::size_t from, bool wanted) {
  while (from < text.size() && separates(text[from]) != wanted) ++from;
  return from;
}

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// A number beyond the double range: infinite when its magnitude is too
// large, 0 when too small (a negative exponent, or nothing but zeros before
// the point).
double out_of_range_value(std::string_view digits) {
  const bool negative = digits.front() == '-';
  // The sign has to go first: in -0.00...1 it would count as something other than a zero before
  // the point, and the number would be taken as too large.
  if (negative) digits.remove_prefix(1);
  const std::size_t whole_end = std::min(digits.find_first_of(".eE"), digits.size());
  // from_chars reports too large and too small with the same error, so the text decides: 1e-400
  // becomes 0 and 1e400 becomes infinity.
  const bool tiny = digits.find("e-") != std::string_view::npos || digits.find("E-") != std::string_view::npos ||
                    digits.substr(0, whole_end).find_first_not_of('0') == std::string_view::npos;
  return std::copysign(tiny ? 0.0 : std::numeric_limits<double>::infinity(), negative ? -1.0 : 1.0);
}

// The fields of the record that starts at `position`, unquoted, into
// `fields`; returns where the next record starts and sets `end` to the end of
// this one's text (before its line end), or npos when a quote is not closed.
// A quote opens a quoted field only at the field's start; a doubled quote
// inside it is one quote.
// Without `fields`, only the record's end is found.
std::size_t scan_record(std::string_view text, std::size_t position, char separator,
                        std::vector<std::string>* fields, std::size_t& end) {
  if (fields != nullptr) fields->clear();
  std::string ignored;
  std::size_t i = position;
  for (;;) {
    // Without `fields` the text goes nowhere, so the pass that looks for row starts copies no
    // field. The reference holds for this turn of the loop; the next emplace_back may move the
    // strings.
    std::string& field = fields != nullptr ? fields->emplace_back() : ignored;
    if (i < text.size() && text[i] == '"') {
      for (++i;; ++i) {
        if (i >= text.size()) {
          end = std::string_view::npos;
          return text.size();
        }
        if (text[i] == '"') {
          // A quote followed by another is content: the index steps onto the second, which is then
          // appended. Any other quote closes the field, including one at the end of the text.
          if (i + 1 >= text.size() || text[i + 1] != '"') break;
          ++i;
        }
        if (fields != nullptr) field += text[i];
      }
      ++i;
    }
    // After a closing quote the rest up to the separator is taken as it stands, so "a"b reads as
    // ab. A quote met here is an ordinary character.
    std::size_t stop = i;
    while (stop < text.size() && text[stop] != separator && text[stop] != '\n') ++stop;
    if (fields != nullptr) field.append(text.substr(i, stop - i));
    i = stop;
    if (i < text.size() && text[i] == separator) {
      // A separator promises one more field, so a record that ends in one, such as `a,`, has two
      // fields, the second empty.
      ++i;
      continue;
    }
    end = i;
    // The CR of a CR LF belongs to the line end, so it leaves both the record's text and its last
    // field. A CR inside quotes is not touched, because the closing quote stands after it.
    if (end > position && text[end - 1] == '\r') {
      --end;
      if (!field.empty() && field.back() == '\r') field.pop_back();
    }
    return i < text.size() ? i + 1 : i;
  }
}

std::string column_name(const std::vector<std::string>& header, std::size_t column) {
  return column < header.size() ? " (" + one_line_text(header[column], 60) + ")" : "";
}

// "0,01" is two items to plain text, 0 and 1, but was meant as one number
// written with a decimal comma: a run of digits after a comma that follows a
// digit, led by a 0 and longer than it ("01", "05") is the rest of such a
// number, never a value of its own. Refused with the number as it is written
// here.
template <typename Place>
void refuse_decimal_comma(std::string_view line, std::size_t from, std::size_t stop, const Place& place) {
  const std::string_view digits = line.substr(from, stop - from);
  const bool all_digits = std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
  // In "0,01" the run starts at 2 and is "01", so it is refused; "1,5" and "0,0" pass, since a run
  // of one digit is a value of its own. The test of `from` comes before the two look-backs and
  // keeps them inside the line.
  if (!all_digits || digits.size() < 2 || digits.front() != '0' || from < 2 || line[from - 1] != ',' ||
      !(line[from - 2] >= '0' && line[from - 2] <= '9')) {
    return;
  }
  // Goes back to the blank before the number, so that the message shows all of it: in "7 0,01" it
  // quotes "0,01" and suggests 0.01.
  std::size_t begin = from - 1;
  while (begin > 0 && line[begin - 1] != ' ' && line[begin - 1] != '\t') --begin;
  // A number before the comma that has its point already is no decimal comma's.
  if (line.substr(begin, from - 1 - begin).find('.') != std::string_view::npos) return;
  const std::size_t end = std::min(line.find_first_of(" \t\r", stop), line.size());
  const std::string written(line.substr(begin, end - begin));
  const std::string meant = std::string(line.substr(begin, from - 1 - begin)) + "." + std::string(line.substr(from, end - from));
  throw InputError(place() + ": " + quoted_given(written) +
                   " is not taken: a comma separates values and a point marks decimals; for one value write " +
                   one_line_text(meant, 60));
}

}  // namespace

// Works on the field's text and not on the double that read_field gives, which is 0 for 1e-400.
// When log_of_decimal has no value the result is minus infinity, the logarithm of 0.
double deep_log(std::string_view field) {
  std::string_view text = trimmed(field);
  if (text.starts_with('+')) text.remove_prefix(1);
  return adjust::log_of_decimal(text).value_or(-std::numeric_limits<double>::infinity());
}

FieldReading read_field(std::string_view field, const ValueRule& rule) {
  std::string_view text = trimmed(field);
  const Fault missing = rule.takes_missing ? Fault::kNone : Fault::kMissing;
  if (text.empty() || same_name(text, "na") || same_name(text, "nan")) return {kMissing, missing};
  // The rule's own tokens are compared exactly, after trimming and before the number is read: with
  // "-9" among them, -9 is missing and not a value below the range.
  if (rule.missing != nullptr &&
      std::any_of(rule.missing->begin(), rule.missing->end(), [text](const std::string& token) { return text == token; })) {
    return {kMissing, missing};
  }
  // from_chars takes no leading plus. "+-5" and "++5" keep theirs, so the test of the first
  // character refuses them.
  if (text.front() == '+' && text.size() > 1 && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  if (rule.infinity && (same_name(text, "inf") || same_name(text, "infinity"))) {
    return {std::numeric_limits<double>::infinity(), Fault::kNone};
  }
  // from_chars also reads "inf" and "nan": a number starts with a digit, a
  // point or a minus.
  const char first = text.front();
  if (!(std::isdigit(static_cast<unsigned char>(first)) || first == '.' || first == '-')) {
    return {0, Fault::kNotNumber};
  }
  double value = 0;
  const char* last = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), last, value);
  // The whole field must be used up, so "0.05x" is no number. "-inf" and "-nan" get past the first
  // character and from_chars reads them as words without an error; the last two tests refuse them.
  if (ptr != last || (error != std::errc() && error != std::errc::result_out_of_range) || std::isnan(value) ||
      (std::isinf(value) && error == std::errc())) {
    return {0, Fault::kNotNumber};
  }
  // from_chars leaves `value` as it was when the number is out of range, so it would still be 0
  // here, even for 1e400.
  if (error == std::errc::result_out_of_range) value = out_of_range_value(text);
  // The limits come before the test for infinity: under a highest value of 1, 1e400 is reported as
  // above 1. kNotFinite is left for a rule whose limit on that side is itself infinite.
  if (value < rule.lowest) return {value, Fault::kBelow};
  if (value > rule.highest) return {value, Fault::kAbove};
  if (std::isinf(value) && !rule.infinity) return {value, Fault::kNotFinite};
  return {value + 0.0, Fault::kNone};  // -0 reads as 0
}

// Throws whatever the fault, kNone included, so call it only once a field is to be refused.
// `field` is quoted as given, while the hint for a decimal comma uses the trimmed text.
void refuse_field(std::string_view place, std::string_view field, Fault fault, const ValueRule& rule) {
  std::string why;
  switch (fault) {
    case Fault::kNotNumber: {
      why = "is not a number";
      // 0,05: a decimal comma, which a point replaces.
      const std::string_view text = trimmed(field);
      const std::size_t comma = text.find(',');
      const auto digits = [](std::string_view part) {
        return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
      };
      // Both sides must be plain digits: 0,05 gets the hint 0.05, while 1,2,3 gets none.
      if (comma != std::string_view::npos && digits(text.substr(0, comma)) && digits(text.substr(comma + 1))) {
        why += ": a point marks decimals; for this number write " + std::string(text.substr(0, comma)) + "." +
               std::string(text.substr(comma + 1));
      }
      break;
    }
    case Fault::kBelow:
      why = "is below " + shortest_text(rule.lowest);
      break;
    case Fault::kAbove:
      why = "is above " + shortest_text(rule.highest);
      break;
    case Fault::kNotFinite:
    case Fault::kNone:
      why = "is not a finite number";
      break;
    case Fault::kMissing:
      why = "is missing";
      break;
  }
  throw InputError(std::string(place) + ": " + quoted_given(field) + " " + why + "; accepted: " +
                   std::string(rule.accepted) +
                   (rule.takes_missing ? ", or empty, NA or NaN for a missing value" : ", in every row"));
}

// With `number` 0 the text is one line and messages name no line number; otherwise `number` is
// that of the first line and goes up at each '\n'. Values are appended to what `values` already
// holds, and those read before a bad item stay in it when this throws.
void read_plain(std::string_view text, const ValueRule& rule, std::string_view unit, std::size_t number,
                std::vector<double>& values) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t found = number == 0 ? std::string_view::npos : text.find('\n', start);
    const std::size_t line_end = found == std::string_view::npos ? text.size() : found;
    const std::string_view line = text.substr(start, line_end - start);
    std::size_t item = 0;
    // Starts at the first character that is no separator, and each turn skips the whole run after
    // an item, so doubled or trailing separators give no empty items.
    for (std::size_t i = find_separator(line, 0, false); i < line.size();) {
      const std::size_t stop = find_separator(line, i, true);
      ++item;
      const auto place = [&] {
        std::string where(unit);
        if (number != 0) where += " " + std::to_string(number);
        // The item only where the line holds more than one.
        if (item > 1 || find_separator(line, stop, false) < line.size()) {
          where += (where.empty() ? "item " : ", item ") + std::to_string(item);
        }
        return where;
      };
      // Must come before the reading: the "01" of "0,01" would otherwise pass as the number 1.
      refuse_decimal_comma(line, i, stop, place);
      values.push_back(field_value(line.substr(i, stop - i), rule, place));
      i = find_separator(line, stop, false);
    }
    start = line_end + 1;
    if (number != 0) ++number;
  }
}

// Fixes the separator and the column names, then records where each row starts. The whole text is
// scanned for unclosed quotes here, so later scans from a recorded start find their end.
InputTable::InputTable(std::string text, char separator, bool has_header) : text_(std::move(text)) {
  const std::string_view all = text_;
  std::vector<std::string> fields;
  std::size_t end = 0;
  std::size_t position = 0;
  // The header is the first line that is not blank.
  while (position < all.size() && (all[position] == '\n' || all[position] == '\r')) ++position;
  if (position >= all.size()) throw InputError("the table is empty; accepted: a header row, then one row a line");
  header_start_ = position;
  const std::size_t header_line_end = std::min(all.find('\n', position), all.size());
  const std::string_view header_line = all.substr(position, header_line_end - position);
  // A separator given by the caller wins. Otherwise a tab anywhere in the header line decides
  // before a comma does, so a tabbed header may have commas in its names.
  separator_ = separator != 0 ? separator : header_line.find('\t') != std::string_view::npos ? '\t' : ',';
  if (separator == 0 && separator_ == ',' && header_line.find(',') == std::string_view::npos &&
      header_line.find(';') != std::string_view::npos) {
    throw InputError("line " + std::to_string(line_at(header_start_)) +
                     ": the header has semicolons and no comma, as a spreadsheet writes CSV where the comma marks "
                     "decimals; accepted: --separator ';' for such a table");
  }
  // The header is read as a record, not as a line, because a quoted name may run over a line
  // break.
  position = scan_record(all, position, separator_, &fields, end);
  if (end == std::string_view::npos) {
    throw InputError("line " + std::to_string(line_at(header_start_)) + ": a quote is not closed");
  }
  header_.reserve(fields.size());
  for (std::string& name : fields) header_.emplace_back(trimmed(name));
  // A byte order mark is no part of the first name.
  if (!header_.empty() && header_.front().starts_with("\xEF\xBB\xBF")) header_.front().erase(0, 3);
  if (!has_header) {
    for (std::size_t i = 0; i < header_.size(); ++i) {
      // Without a header the first record only tells how many columns there are. They are named 1,
      // 2, 3 and so on, and the position goes back so that this record is also read as the first
      // row.
      header_[i] = std::to_string(i + 1);
      numbered_ += (i > 0 ? std::string(1, separator_) : std::string()) + header_[i];
    }
    position = header_start_;
  }
  while (position < all.size()) {
    const std::size_t start = position;
    if (all[start] == '\n' || (all[start] == '\r' && start + 1 < all.size() && all[start + 1] == '\n')) {
      // The test above has made sure that a '\n' follows, so find does not return npos, which plus
      // 1 would wrap to 0 and start the scan again.
      position = all.find('\n', start) + 1;
      continue;
    }
    position = scan_record(all, start, separator_, nullptr, end);
    if (end == std::string_view::npos) {
      throw InputError("line " + std::to_string(line_at(start)) + ": a quote is not closed");
    }
    row_starts_.push_back(start);
  }
}

// Gives the row as written, quotes included and line end left out. `start` must be the start of a
// record, since from inside a quoted field the quotes would be paired wrongly. The view points
// into text_ and lives no longer than the table.
std::string_view InputTable::record(std::size_t start) const {
  std::size_t end = 0;
  scan_record(text_, start, separator_, nullptr, end);
  return std::string_view(text_).substr(start, end - start);
}

// Counts line ends from the top at each call, so its cost grows with the position. Line breaks
// inside quoted fields count too, which makes this the line in the file and not the number of the
// row.
std::size_t InputTable::line_at(std::size_t position) const {
  return 1 + static_cast<std::size_t>(std::count(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(position), '\n'));
}

// Returns an index from 0. Names are tried before numbers, so in a header with a column called 2,
// "2" means that column wherever it stands.
std::size_t InputTable::column(std::string_view option, std::string_view given) const {
  const std::string_view name = trimmed(given);
  const auto found = std::find(header_.begin(), header_.end(), name);
  if (found != header_.end()) {
    // A name that stands twice is refused and not settled by the first match, which could silently
    // read the wrong column.
    const auto again = std::find(found + 1, header_.end(), name);
    if (again != header_.end()) {
      throw InputError(std::string(option) + ": " + quoted_given(given) + " names columns " +
                       std::to_string(found - header_.begin() + 1) + " and " +
                       std::to_string(again - header_.begin() + 1) + " of the header (line " +
                       std::to_string(line_at(header_start_)) + "); accepted: a name the header has once, or the "
                       "column's number");
    }
    return static_cast<std::size_t>(found - header_.begin());
  }
  std::size_t number = 0;
  const auto [ptr, error] = std::from_chars(name.data(), name.data() + name.size(), number);
  if (!name.empty() && error == std::errc() && ptr == name.data() + name.size() && number >= 1 &&
      number <= header_.size()) {
    // The user counts from 1: "3" gives index 2. 0, a number past the last column and one too
    // large for size_t end in the message below.
    return number - 1;
  }
  std::string names;
  for (const std::string& header_name : header_) names += (names.empty() ? "" : ", ") + header_name;
  throw InputError(std::string(option) + ": " + quoted_given(given) + " is not a column of the header (line " +
                   std::to_string(line_at(header_start_)) + "); accepted: one of its names, " +
                   one_line_text(names, 200) + ", or a number from 1 to " + std::to_string(header_.size()));
}

// `row` counts from 0 and is not checked, so it must be below the number of rows. A row too short
// for `column` gives an empty string here, where values throws.
std::string InputTable::field(std::size_t row, std::size_t column) const {
  std::vector<std::string> fields;
  std::size_t end = 0;
  scan_record(text_, row_starts_[row], separator_, &fields, end);
  return column < fields.size() ? std::move(fields[column]) : std::string();
}

// One value for each row, in the table's order, so that results can be matched to rows by index.
// The first bad row ends the reading with an InputError.
std::vector<double> InputTable::values(std::size_t column, const ValueRule& rule) const {
  std::vector<double> values;
  values.reserve(row_starts_.size());
  std::vector<std::string> fields;
  std::size_t end = 0;
  for (const std::uint64_t start : row_starts_) {
    scan_record(text_, start, separator_, &fields, end);
    const auto place = [&] {
      return "line " + std::to_string(line_at(start)) + ", column " + std::to_string(column + 1) +
             column_name(header_, column);
    };
    // Tested before the number of fields, so that a short row that lacks this very column is
    // reported with the column's name. It also keeps the index used below in range.
    if (column >= fields.size()) {
      throw InputError(place() + ": missing; the row has " + std::to_string(fields.size()) +
                       (fields.size() == 1 ? " field" : " fields") + "; accepted: a field in every row, empty, NA "
                       "or NaN for a missing value");
    }
    // A row longer than the header has a field too many somewhere (0,5 for
    // 0.5), and one shorter a field too few: either way the column may not
    // be the one meant.
    if (fields.size() != header_.size()) {
      throw InputError("line " + std::to_string(line_at(start)) + ": " + std::to_string(fields.size()) +
                       " fields where the header has " + std::to_string(header_.size()) +
                       "; accepted: as many fields in each row as the header has (a decimal comma only in a quoted "
                       "field; a point marks decimals)");
    }
    values.push_back(field_value(fields[column], rule, place));
  }
  return values;
}

}  // namespace bonferroni::cli
