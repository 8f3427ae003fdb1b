/*
 * Decides which columns an answer has and which inputs may vary across its table. Each column
 * pairs a key and a role with a plain function that reads its field from the request and one cell,
 * so the forms can walk the columns without knowing the statistic. cell_columns picks from the
 * constants for one request, and the CSV and JSON rows and the laid-out list follow its order.
 * dimensions_of has an order of its own, because there the position decides what becomes a grid's
 * rows and columns.
 */
#include "tables/columns.hpp"

namespace bonferroni::cli {
namespace {

CellField number(double value) { return {CellField::Kind::kNumber, value, {}}; }
// Copies the view into the field's own string, so the temporary that error_text() returns may end
// once the field is made.
CellField text(std::string_view value) { return {CellField::Kind::kText, 0, std::string(value)}; }

constexpr Column kStatisticColumn{"statistic", Role::kLabel,
                                  [](const Request& r, const Cell&) { return text(r.statistic->name); }};
constexpr Column kTailsColumn{"tails", Role::kLabel,
                              [](const Request& r, const Cell&) { return number(r.tails); }};
constexpr Column kMethodColumn{"method", Role::kLabel,
                               [](const Request& r, const Cell&) { return text(r.method->name); }};
constexpr Column kAlphaColumn{"alpha", Role::kInput,
                              [](const Request&, const Cell& c) { return number(c.alpha); }};
constexpr Column kComparisonsColumn{"comparisons", Role::kInput,
                                    [](const Request&, const Cell& c) { return number(c.comparisons); }};
constexpr Column kRankColumn{"rank", Role::kInput, [](const Request&, const Cell& c) { return number(c.rank); }};
constexpr Column kDfColumn{"df", Role::kInput, [](const Request&, const Cell& c) { return number(c.df.df); }};
constexpr Column kDf1Column{"df1", Role::kInput, [](const Request&, const Cell& c) { return number(c.df.df1); }};
constexpr Column kDf2Column{"df2", Role::kInput, [](const Request&, const Cell& c) { return number(c.df.df2); }};
constexpr Column kRateColumn{"rate", Role::kRate, [](const Request&, const Cell& c) { return number(c.rate); }};
// A default CellField has the kind kNone, which CSV writes as an empty field and JSON as null.
constexpr Column kExactColumn{"exact", Role::kValue,
                              [](const Request&, const Cell& c) { return c.exact ? number(*c.exact) : CellField{}; }};
constexpr Column kClassicColumn{"classic", Role::kValue, [](const Request&, const Cell& c) {
                                  return c.classic ? number(*c.classic) : CellField{};
                                }};
// Both values must be there before relative_difference runs, since it dereferences both without a
// check.
constexpr Column kDifferenceColumn{"relative_difference", Role::kDifference, [](const Request&, const Cell& c) {
                                     return c.classic && c.exact ? number(relative_difference(c)) : CellField{};
                                   }};
constexpr Column kErrorColumn{"error", Role::kError, [](const Request&, const Cell& c) {
                                return c.failed() ? text(c.error_text()) : CellField{};
                              }};

}  // namespace

// The order of the pushes is the order of the fields in a row. A two-df statistic with a ladder
// method in compare mode gets all of them but df: statistic, tails, method, alpha, comparisons,
// rank, df1, df2, rate, exact, classic, relative_difference, error.
std::vector<Column> cell_columns(const Request& request, bool any_failed) {
  std::vector<Column> columns{kStatisticColumn, kTailsColumn, kMethodColumn, kAlphaColumn, kComparisonsColumn};
  if (request.method->ladder) columns.push_back(kRankColumn);
  switch (request.statistic->df_kind) {
    case DfKind::kNone:
      break;
    case DfKind::kOne:
      columns.push_back(kDfColumn);
      break;
    case DfKind::kTwo:
      columns.push_back(kDf1Column);
      columns.push_back(kDf2Column);
      break;
  }
  columns.push_back(kRateColumn);
  if (request.shows_exact()) columns.push_back(kExactColumn);
  if (request.shows_classic()) columns.push_back(kClassicColumn);
  if (request.shown == ShownValues::kCompare) columns.push_back(kDifferenceColumn);
  // Exact values fail only at the far edges of the inputs: their error column
  // is there only when one does.
  if (always_has_error_column(request) || any_failed) {
    columns.push_back(kErrorColumn);
  }
  return columns;
}

std::vector<Dimension> dimensions_of(const Request& request) {
  std::vector<Dimension> dimensions;
  switch (request.statistic->df_kind) {
    case DfKind::kNone:
      break;
    case DfKind::kOne:
      dimensions.push_back({"df", [](const Cell& c) { return c.df.df; }});
      break;
    case DfKind::kTwo:
      // df2 goes in before df1, so when just these two vary, df2 labels the rows and df1 the
      // columns.
      dimensions.push_back({"df2", [](const Cell& c) { return c.df.df2; }});
      dimensions.push_back({"df1", [](const Cell& c) { return c.df.df1; }});
      break;
  }
  dimensions.push_back({"alpha", [](const Cell& c) { return c.alpha; }});
  dimensions.push_back({"comparisons", [](const Cell& c) { return c.comparisons; }});
  // Last in the list, so a rank that varies with one other input runs across the columns.
  if (request.method->ladder) dimensions.push_back({"rank", [](const Cell& c) { return c.rank; }});
  return dimensions;
}

}  // namespace bonferroni::cli
