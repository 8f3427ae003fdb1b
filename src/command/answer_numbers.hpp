// The texts of numbers in the answers.
#pragma once

#include <string>

namespace bonferroni::cli {

// The shortest text that reads back to the same double; "inf" for infinity.
std::string shortest_text(double value);
// The same text, appended to `out`: no string of its own for each of many numbers.
void append_shortest_text(std::string& out, double value);
// `digits` decimals, rounded as the page rounds its picture fields, so a
// classic value reads digit for digit as the page shows it.
std::string fixed_text(double value, int digits);
// Six significant digits, for the rates in text and Markdown.
std::string rate_text(double value);
// Two significant digits in exponent form, for relative differences.
std::string difference_text(double value);

}  // namespace bonferroni::cli
