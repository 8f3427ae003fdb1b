// The columns of an answer: every input and output of a cell, named as CSV
// and JSON name them. The forms differ only in how they lay the fields out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tables/request.hpp"
#include "tables/table.hpp"

namespace bonferroni::cli {

// What one cell holds in one column.
struct CellField {
  enum class Kind : unsigned char { kNumber, kText, kNone };
  Kind kind = Kind::kNone;
  double number = 0;
  std::string text;
};

// How the text and Markdown forms write a number of the column.
enum class Role : unsigned char { kLabel, kInput, kRate, kValue, kDifference, kError };

struct Column {
  std::string_view key;
  Role role;
  CellField (*field)(const Request& request, const Cell& cell);
};

// Every column the request's cells have, inputs first; `any_failed`: some
// cell has an error.
std::vector<Column> cell_columns(const Request& request, bool any_failed);
// Classic values always have the error column; exact values alone have it
// only when some cell fails, which is known once every cell is.
inline bool always_has_error_column(const Request& request) { return request.shows_classic(); }

// The inputs that can vary across a table, in the order a grid takes its rows
// and columns from: df (t, r, chi-squared), df2, df1, alpha, comparisons, rank.
struct Dimension {
  std::string_view key;
  double (*value)(const Cell& cell);
};
std::vector<Dimension> dimensions_of(const Request& request);

}  // namespace bonferroni::cli
