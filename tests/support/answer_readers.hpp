// The forms of an answer read back: CSV (RFC 4180), the text form's columns
// and a Markdown pipe table, each as rows of fields.
#pragma once

#include <string>
#include <vector>

namespace bonferroni::test_support {

using Rows = std::vector<std::vector<std::string>>;

// Fields split at the separator; quoted fields may hold it, quotes (doubled)
// and line ends. A quote left open or a last row without its line end fails
// the test.
Rows read_csv(const std::string& text, char separator = ',');
// The rows of the text form's table, split at runs of blanks, after the
// caption's lines.
Rows read_text(const std::string& text, int caption_lines = 1);
// The cells of a Markdown pipe table; the lines before it are skipped.
Rows read_markdown(const std::string& text);

}  // namespace bonferroni::test_support
