/*
 * Turns a program's written answers back into rows of strings, so that a test can compare them
 * field by field. The three readers are independent and share no state: the CSV reader walks the
 * characters with a quote flag, while the other two take the text line by line from a string
 * stream.
 */
#include "support/answer_readers.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace bonferroni::test_support {

Rows read_csv(const std::string& text, char separator) {
  Rows rows(1);
  std::string field;
  bool quoted = false;
  bool row_open = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Each character opens the row and only a line end outside quotes closes it again, which is
    // how a missing final line end is noticed.
    row_open = true;
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == separator) {
      rows.back().push_back(field);
      field.clear();
    } else if (c == '\n') {
      rows.back().push_back(field);
      field.clear();
      rows.emplace_back();
      row_open = false;
    } else {
      field += c;
    }
  }
  EXPECT_FALSE(quoted) << "a quote is not closed";
  EXPECT_FALSE(row_open) << "the last row has no line end";
  // Each line end has already begun the next row, so the last one is surplus: "a,b\n" has two rows
  // here and leaves one, and empty text leaves none.
  rows.pop_back();
  return rows;
}

Rows read_text(const std::string& text, int caption_lines) {
  std::istringstream lines(text);
  std::string line;
  for (int i = 0; i < caption_lines; ++i) std::getline(lines, line);
  Rows rows;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::vector<std::string> row;
    for (std::string word; words >> word;) row.push_back(word);
    rows.push_back(row);
  }
  return rows;
}

Rows read_markdown(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  Rows rows;
  while (std::getline(lines, line)) {
    if (!line.starts_with("|")) continue;
    std::vector<std::string> row;
    // Starting past the leading bar, each later bar closes a cell: "| a | b |" gives "a" and "b".
    std::size_t start = 1;
    for (std::size_t bar; (bar = line.find('|', start)) != std::string::npos; start = bar + 1) {
      std::string cell = line.substr(start, bar - start);
      // In a cell of blanks only, the search finds nothing and this erases it whole; the next line
      // then erases from 0, which is harmless.
      cell.erase(0, cell.find_first_not_of(' '));
      cell.erase(cell.find_last_not_of(' ') + 1);
      row.push_back(cell);
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace bonferroni::test_support
