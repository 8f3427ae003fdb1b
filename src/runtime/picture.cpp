/*
 * Prints items through a picture string, a mix of fields and literal text, writing each piece
 * straight to the statement's destination. begin_picture must run first, because
 * print_picture_item dereferences the state it stores. Between items that state holds the field
 * waiting to be filled and the scan position behind it. Each item fills the waiting field, then
 * the literal text up to the next field follows; a used-up picture starts again with the next
 * item.
 */
#include "runtime/picture.hpp"

#include <string_view>

#include "runtime/errors.hpp"
#include "runtime/picture_field.hpp"
#include "runtime/runtime.hpp"

namespace bonferroni {
namespace {

constexpr std::string_view kExponentMarks = "^^^^";

// A field of the picture that starts at `start`, ending before `end`; none when
// `start` holds literal text.
struct FoundField {
  PictureField field;
  std::size_t end = 0;
};

// A '.' opens a field only when a '#' follows, so a full stop in literal text stays literal.
// "##.##^^^^" gives before 2, after 3 and exponent true, with end just behind the marks.
std::optional<FoundField> field_at(std::string_view picture, std::size_t start) {
  const auto is = [&](std::size_t i, char c) { return i < picture.size() && picture[i] == c; };
  FoundField found;
  std::size_t i = start;
  if (is(i, '!')) {
    found.field.kind = PictureField::Kind::kText;
    found.end = i + 1;
    return found;
  }
  if (!is(i, '#') && !(is(i, '.') && is(i + 1, '#'))) return std::nullopt;
  for (; is(i, '#'); ++i) ++found.field.before;
  if (is(i, '.')) {
    found.field.after = 1;
    for (++i; is(i, '#'); ++i) ++found.field.after;
  }
  if (picture.substr(i, kExponentMarks.size()) == kExponentMarks) {
    found.field.exponent = true;
    i += kExponentMarks.size();
  }
  found.end = i;
  return found;
}

bool holds_field(std::string_view picture) {
  for (std::size_t i = 0; i < picture.size(); ++i) {
    if (field_at(picture, i)) return true;
  }
  return false;
}

// Writes the literal text from the scan position up to the next field, which
// becomes the pending one, or up to the end of the picture.
void scan_to_field(Runtime& rt, PrintStatement& statement) {
  PictureFormat& format = *statement.picture;
  const std::string_view picture = format.picture;
  std::size_t i = format.scan;
  std::optional<FoundField> found;
  while (i < picture.size() && !(found = field_at(picture, i))) ++i;
  destination_write(rt, statement.destination, picture.substr(format.scan, i - format.scan));
  format.scan = found ? found->end : picture.size();
  format.pending.reset();
  if (!found) return;
  // after includes the point itself, so the limit covers the point as well as the digit positions.
  // The literal text in front of the field has already been written by now.
  if (found->field.before + found->field.after > kPictureFieldLimit) {
    raise_error(rt, kIllegalFunctionCall);
  }
  format.pending = found->field;
}

}  // namespace

void begin_picture(PrintStatement& statement, std::string_view picture) {
  statement.picture = PictureFormat{std::string(picture), 0, std::nullopt};
}

void print_picture_item(Runtime& rt, PrintStatement& statement, const Item& item, ItemEnd end) {
  PictureFormat& format = *statement.picture;
  if (!format.pending) {
    // Without this check a picture of pure literal text would be written out and still leave no
    // pending field to read below.
    if (!holds_field(format.picture)) raise_error(rt, kIllegalFunctionCall);
    format.scan = 0;
    scan_to_field(rt, statement);
  }
  const PictureField field = *format.pending;
  const std::optional<NumberItem> number = number_of(item);
  // True in both bad cases: a text field given a number, and a numeric field given a text.
  if ((field.kind == PictureField::Kind::kText) == number.has_value()) {
    raise_error(rt, kTypeMismatch);
  }
  if (number) {
    destination_write(rt, statement.destination, numeric_field_text(field, *number));
  } else {
    const auto text = std::get<std::string_view>(item);
    destination_write(rt, statement.destination, text.empty() ? " " : text.substr(0, 1));
  }
  // Runs for the last item too, so "## kg" with 5 still prints its " kg" before the line ends.
  scan_to_field(rt, statement);
  if (end == ItemEnd::kEndLine) {
    destination_end_line(rt, statement.destination);
    statement.picture.reset();
  }
}

}  // namespace bonferroni
