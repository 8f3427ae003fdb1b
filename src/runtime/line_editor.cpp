#include "runtime/line_editor.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "runtime/errors.hpp"
#include "runtime/print.hpp"
#include "runtime/runtime.hpp"

namespace bonferroni {
namespace {

enum class EditAction : std::uint8_t {
  kEnter, kBackspace, kDelete, kLeft, kRight, kWordLeft, kWordRight, kHome, kEnd,
  kEraseToEnd, kEraseLine, kToggleInsert, kTab, kBreak, kNothing, kRefuse,
};

struct KeyBinding {
  Key key;
  EditAction action;
  bool ends_insert;
};

constexpr Key byte_key(std::uint8_t b) { return Key::from_byte(b); }
constexpr Key ext_key(ExtendedKey e) { return Key::from_extended(e); }

// Ctrl+letter is the letter's place in the alphabet.
constexpr std::uint8_t ctrl(char letter) { return static_cast<std::uint8_t>(letter & 0x1F); }

constexpr std::array kBindings{
    KeyBinding{byte_key(ctrl('M')), EditAction::kEnter, true},
    KeyBinding{byte_key(ctrl('H')), EditAction::kBackspace, false},
    KeyBinding{ext_key(ExtendedKey::kDelete), EditAction::kDelete, false},
    KeyBinding{ext_key(ExtendedKey::kLeft), EditAction::kLeft, true},
    KeyBinding{byte_key(ctrl(']')), EditAction::kLeft, true},
    KeyBinding{ext_key(ExtendedKey::kRight), EditAction::kRight, true},
    KeyBinding{byte_key(ctrl('\\')), EditAction::kRight, true},
    KeyBinding{ext_key(ExtendedKey::kCtrlLeft), EditAction::kWordLeft, true},
    KeyBinding{byte_key(ctrl('B')), EditAction::kWordLeft, true},
    KeyBinding{ext_key(ExtendedKey::kCtrlRight), EditAction::kWordRight, true},
    KeyBinding{byte_key(ctrl('F')), EditAction::kWordRight, true},
    KeyBinding{ext_key(ExtendedKey::kHome), EditAction::kHome, true},
    KeyBinding{byte_key(ctrl('K')), EditAction::kHome, true},
    KeyBinding{ext_key(ExtendedKey::kEnd), EditAction::kEnd, true},
    KeyBinding{byte_key(ctrl('N')), EditAction::kEnd, true},
    KeyBinding{ext_key(ExtendedKey::kCtrlEnd), EditAction::kEraseToEnd, true},
    KeyBinding{byte_key(ctrl('E')), EditAction::kEraseToEnd, true},
    KeyBinding{byte_key(27), EditAction::kEraseLine, true},
    KeyBinding{byte_key(ctrl('U')), EditAction::kEraseLine, true},
    KeyBinding{ext_key(ExtendedKey::kInsert), EditAction::kToggleInsert, false},
    KeyBinding{byte_key(ctrl('R')), EditAction::kToggleInsert, false},
    KeyBinding{byte_key(ctrl('I')), EditAction::kTab, false},
    KeyBinding{byte_key(ctrl('C')), EditAction::kBreak, true},
    KeyBinding{byte_key(ctrl('J')), EditAction::kNothing, true},
    KeyBinding{ext_key(ExtendedKey::kF1), EditAction::kNothing, false},
    KeyBinding{ext_key(ExtendedKey::kF2), EditAction::kNothing, false},
    KeyBinding{ext_key(ExtendedKey::kF3), EditAction::kNothing, false},
    KeyBinding{ext_key(ExtendedKey::kF4), EditAction::kNothing, false},
    KeyBinding{ext_key(ExtendedKey::kF5), EditAction::kNothing, false},
    KeyBinding{ext_key(ExtendedKey::kF6), EditAction::kNothing, false},
    KeyBinding{ext_key(ExtendedKey::kF7), EditAction::kNothing, false},
    KeyBinding{ext_key(ExtendedKey::kF8), EditAction::kNothing, false},
    KeyBinding{ext_key(ExtendedKey::kF9), EditAction::kNothing, false},
    KeyBinding{ext_key(ExtendedKey::kF10), EditAction::kNothing, false},
    KeyBinding{ext_key(ExtendedKey::kF11), EditAction::kNothing, false},
    KeyBinding{ext_key(ExtendedKey::kF12), EditAction::kNothing, false},
};

// The control codes without an editing function: typed as their glyphs.
constexpr std::array<std::uint8_t, 11> kTypedControls{
    ctrl('A'), ctrl('D'), ctrl('O'), ctrl('P'), ctrl('Q'), ctrl('S'),
    ctrl('V'), ctrl('W'), ctrl('X'), ctrl('Y'), ctrl('Z'),
};

bool is_typed(const Key& key) {
  if (key.extended) return false;
  return key.byte >= 32 ||
         std::find(kTypedControls.begin(), kTypedControls.end(), key.byte) != kTypedControls.end();
}

// Keys that are neither bound nor typed (Up, Down, Ctrl+Home, Ctrl+PgDn, Ctrl+G,
// Ctrl+L, Ctrl+^, Ctrl+_, Alt+letter and whatever else arrives) are refused.
KeyBinding binding_of(const Key& key) {
  for (const KeyBinding& binding : kBindings) {
    if (binding.key == key) return binding;
  }
  return KeyBinding{key, EditAction::kRefuse, false};
}

// The line being typed: its text, the cursor's index into it (at the length it
// stands just past the end), and insert mode, off at the start of every entry.
struct EntryLine {
  std::string text;
  std::size_t cursor = 0;
  bool insert_mode = false;
};

bool is_word_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

class LineEditor {
 public:
  explicit LineEditor(Runtime& rt)
      : rt_(rt),
        console_(rt.console),
        start_column_(rt.console.cursor_column) {
    rows_[0] = rt.console.cursor_row;
  }

  std::string run() {
    for (;;) {
      place_cursor();
      console_.editing_cursor = line_.insert_mode ? CursorShape::kHalfBlock : CursorShape::kUnderline;
      console_.refresh();
      Key key;
      const KeyWait wait = rt_.platform.wait_key(key);
      if (wait != KeyWait::kKey) {
        console_.editing_cursor = CursorShape::kHidden;
        if (wait == KeyWait::kBreak) stop_for_break(rt_);
        raise_error(rt_, kInputPastEnd);
      }
      if (is_typed(key)) {
        type_char(static_cast<char>(key.byte));
        continue;
      }
      const KeyBinding binding = binding_of(key);
      if (binding.ends_insert) line_.insert_mode = false;
      if (binding.action == EditAction::kEnter) break;
      act(binding.action);
    }
    place_cursor();
    console_.editing_cursor = CursorShape::kHidden;
    return line_.text;
  }

 private:
  void act(EditAction action) {
    switch (action) {
      case EditAction::kBackspace:
        if (line_.cursor > 0) {
          --line_.cursor;
          erase(line_.cursor, 1);
        } else if (!line_.text.empty()) {
          erase(0, 1);
        }
        break;
      case EditAction::kDelete:
        if (line_.cursor < line_.text.size()) erase(line_.cursor, 1);
        break;
      case EditAction::kLeft:
        if (line_.cursor > 0) --line_.cursor;
        break;
      case EditAction::kRight:
        if (line_.cursor < line_.text.size()) {
          ++line_.cursor;
        } else {
          type_char(' ');
        }
        break;
      case EditAction::kWordLeft:
        while (line_.cursor > 0 && !word_starts_at(--line_.cursor)) {
        }
        break;
      case EditAction::kWordRight:
        while (line_.cursor < line_.text.size() && !word_starts_at(++line_.cursor)) {
        }
        break;
      case EditAction::kHome:
        line_.cursor = 0;
        break;
      case EditAction::kEnd:
        line_.cursor = line_.text.size();
        break;
      case EditAction::kEraseToEnd:
        erase(line_.cursor, line_.text.size() - line_.cursor);
        break;
      case EditAction::kEraseLine:
        line_.cursor = 0;
        erase(0, line_.text.size());
        break;
      case EditAction::kToggleInsert:
        line_.insert_mode = !line_.insert_mode;
        break;
      case EditAction::kTab:
        for (std::size_t n = kTabWidth - line_.cursor % kTabWidth; n > 0; --n) {
          if (!type_char(' ')) break;  // the line is full: one bell is enough
        }
        break;
      case EditAction::kRefuse:
        beep(rt_);
        break;
      case EditAction::kEnter:
      case EditAction::kNothing:
        break;
      case EditAction::kBreak:
        console_.editing_cursor = CursorShape::kHidden;
        stop_for_break(rt_);
    }
  }

  bool word_starts_at(std::size_t index) const {
    return index < line_.text.size() && is_word_char(line_.text[index]) &&
           (index == 0 || !is_word_char(line_.text[index - 1]));
  }

  // A character key: inserted or put over the one under the cursor; refused
  // with the bell when the line would grow past its limit.
  bool type_char(char c) {
    const bool grows = line_.insert_mode || line_.cursor == line_.text.size();
    if (grows && line_.text.size() == kMaxEntryLength) {
      beep(rt_);
      return false;
    }
    const std::size_t old_length = line_.text.size();
    if (line_.insert_mode) {
      line_.text.insert(line_.cursor, 1, c);
    } else if (line_.cursor == line_.text.size()) {
      line_.text.push_back(c);
    } else {
      line_.text[line_.cursor] = c;
    }
    show_from(line_.cursor, old_length);
    ++line_.cursor;
    return true;
  }

  void erase(std::size_t index, std::size_t count) {
    if (count == 0) return;
    const std::size_t old_length = line_.text.size();
    line_.text.erase(index, count);
    show_from(index, old_length);
  }

  // The line from `first` to its end, and blanks over the places it no longer
  // reaches.
  void show_from(std::size_t first, std::size_t old_length) {
    for (std::size_t i = first; i < std::max(line_.text.size(), old_length); ++i) {
      const int offset = offset_of(i);
      const int row = offset / kScreenColumns;
      if (rows_[row] == 0) open_row(row);
      const auto c = i < line_.text.size() ? static_cast<std::uint8_t>(line_.text[i]) : std::uint8_t{' '};
      // Control codes go in as their glyphs, past write_char's line ends and bell.
      console_.put_cell(rows_[row], offset % kScreenColumns + 1, PageCell{c, console_.attribute});
    }
  }

  // The line goes on at the start of the next screen row, as a character
  // written past the right edge does; the page may scroll, and the rows the
  // line holds move up with it (row 25 stays where it is).
  void open_row(int row) {
    console_.place_cursor(rows_[row - 1], kPendingWrapColumn);
    const unsigned long scrolls_before = console_.scroll_count;
    console_.end_line();
    const auto scrolls = static_cast<int>(console_.scroll_count - scrolls_before);
    for (int& held : rows_) {
      if (held != 0 && held <= kScrollBottomRow) held -= scrolls;
    }
    rows_[row] = console_.cursor_row;
  }

  int offset_of(std::size_t index) const { return start_column_ - 1 + static_cast<int>(index); }

  // At the end of a line that fills its last row the cursor waits in the
  // pending wrap rather than on a row the line has not reached.
  void place_cursor() {
    const int offset = offset_of(line_.cursor);
    const int row = offset / kScreenColumns;
    if (rows_[row] == 0) {
      console_.place_cursor(rows_[row - 1], kPendingWrapColumn);
    } else {
      console_.place_cursor(rows_[row], offset % kScreenColumns + 1);
    }
  }

  static constexpr std::size_t kTabWidth = 8;

  Runtime& rt_;
  Console& console_;
  // The screen row of each row of the line (0: not reached yet); a line that
  // starts in the pending wrap holds no character in its first one.
  static constexpr int kLineRows = (kPendingWrapColumn - 1 + kMaxEntryLength) / kScreenColumns + 1;
  std::array<int, kLineRows> rows_{};
  int start_column_;
  EntryLine line_;
};

}  // namespace

std::string edit_line(Runtime& rt) { return LineEditor(rt).run(); }

}  // namespace bonferroni
