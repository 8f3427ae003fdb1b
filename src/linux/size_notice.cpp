/*
 * Wraps the notice into rows in size_notice_lines, on which both renderers build: one draws each
 * line on its own row, the other only counts them to find where the cursor goes at the end.
 * Nothing is kept between calls, so the exit lands below the notice only when given the size it
 * was drawn for.
 */
#include "linux/size_notice.hpp"

#include <algorithm>
#include <string_view>

namespace bonferroni {
namespace {

constexpr std::string_view kClearHidden = "\x1b[0m\x1b[H\x1b[2J\x1b[?25l";

std::string notice_text(TerminalSize size) {
  return "bonferroni needs " + std::to_string(kScreenColumns) + " x " + std::to_string(kScreenRows) +
         "; this terminal is " + std::to_string(size.columns) + " x " + std::to_string(size.rows);
}

void move_to_row(std::string& out, int row) { out += "\x1b[" + std::to_string(row) + ";1H"; }

}  // namespace

bool page_fits(TerminalSize size) { return size.rows >= kScreenRows && size.columns >= kScreenColumns; }

std::vector<std::string> size_notice_lines(TerminalSize size) {
  const std::string text = notice_text(size);
  if (size.rows <= 0 || size.columns <= 0) return {text};
  const auto width = static_cast<std::size_t>(size.columns);
  std::vector<std::string> lines;
  std::string line;
  std::string_view rest(text);
  while (!rest.empty()) {
    const std::size_t blank = rest.find(' ');
    std::string_view word = rest.substr(0, blank);
    rest.remove_prefix(blank == std::string_view::npos ? rest.size() : blank + 1);
    while (!word.empty()) {
      // The 1 is the blank before the word; a full line gives 0, as the unsigned subtraction would
      // wrap round.
      const std::size_t room = line.empty() ? width : (line.size() < width ? width - line.size() - 1 : 0);
      if (word.size() <= room) {
        if (!line.empty()) line += ' ';
        line += word;
        word = {};
      } else if (line.empty()) {
        // Wider than the terminal: cut.
        lines.emplace_back(word.substr(0, width));
        // The rest goes round again: at width 4, "bonferroni" leaves "bonf" and "erro", and "ni"
        // starts a line that later words may join.
        word.remove_prefix(width);
      } else {
        lines.push_back(std::move(line));
        // A moved-from string has no promised content; emptied, it lets the same word be tried
        // again with the full width.
        line.clear();
      }
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  if (lines.size() > static_cast<std::size_t>(size.rows)) lines.resize(static_cast<std::size_t>(size.rows));
  return lines;
}

std::string render_size_notice(TerminalSize size) {
  std::string out(kClearHidden);
  int row = 1;
  for (const std::string& line : size_notice_lines(size)) {
    move_to_row(out, row++);
    out += line;
  }
  return out;
}

std::string render_size_notice_exit(TerminalSize size, const CursorCodes& codes) {
  const int rows = static_cast<int>(size_notice_lines(size).size());
  std::string out;
  // With no row count there is no bottom row to address.
  if (size.rows <= 0) {
    out += "\r\n";
  } else if (rows < size.rows) {
    move_to_row(out, rows + 1);
  } else {
    // The notice fills the terminal: the new line scrolls it up by one.
    move_to_row(out, size.rows);
    out += "\r\n";
  }
  out += codes.reset_text;
  return out;
}

}  // namespace bonferroni
