// Lists and ranges of numbers as the options take them: "2-10,15,20",
// "1-30,40,60,120,inf". Ranges run in steps of 1 between whole-number ends.
#pragma once

#include <string_view>
#include <vector>

namespace bonferroni::cli {

// What one option takes.
struct ListRule {
  std::string_view option;    // "--df", named in every message
  std::string_view accepted;  // what the option takes, for the message
  bool (*valid)(double);      // the test of each value
  bool ranges = true;         // whether "a-b" is taken
  bool infinity = false;      // whether "inf" is taken
  bool whole = false;         // whether only whole numbers are taken
  bool proportion = false;    // alpha: a percentage ("5%", or 5) is told what is meant
};

// Every value in the order given; a bad item throws UsageError.
std::vector<double> parse_number_list(std::string_view text, const ListRule& rule);

// A list may not grow past this many values, nor a table past kMaxCells: the
// text and Markdown forms hold every row in memory before they write it. CSV
// and JSON write their rows as they are done and take up to kMaxRowCells.
inline constexpr std::size_t kMaxListValues = 100000;
inline constexpr std::size_t kMaxCells = 100000;
inline constexpr std::size_t kMaxRowCells = 10000000;

}  // namespace bonferroni::cli
