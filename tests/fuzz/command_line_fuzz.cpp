// Random command lines (arguments separated by NUL bytes): parsing never
// crashes and refuses only with one line; a request it takes makes its table,
// and a small one its exact values and the answer in its form.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tables/forms.hpp"
#include "command/number_list.hpp"
#include "tables/request.hpp"
#include "tables/table_options.hpp"
#include "tables/table.hpp"
#include "command/usage_error.hpp"
#include "fuzz/one_line.hpp"

namespace {

// A fuzz input may ask for up to its form's limit of cells; the values of only
// this many are worked out, so each input stays quick.
constexpr std::size_t kMostCellsFilled = 16;

std::vector<std::string> arguments_of(std::string_view bytes) {
  std::vector<std::string> args;
  for (std::size_t start = 0; start <= bytes.size();) {
    const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
    args.emplace_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return args;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace bonferroni::cli;
  const std::vector<std::string> args = arguments_of({reinterpret_cast<const char*>(data), size});
  Parsed parsed;
  try {
    parsed = parse_table_command_line(args);
  } catch (const UsageError& refusal) {
    if (!bonferroni::fuzz::one_line(refusal.what())) std::abort();
    return 0;
  }
  if (!parsed.request) {
    if (parsed.answer.empty()) std::abort();
    return 0;
  }
  const Request& request = *parsed.request;
  const CellIndex index(request);
  const std::size_t limit = request.writes_rows() ? kMaxRowCells : kMaxCells;
  if (index.size() == 0 || index.size() > limit) std::abort();
  // The classic searches take up to seconds a cell: only the exact values.
  if (index.size() > kMostCellsFilled || request.shows_classic()) return 0;
  std::vector<Cell> cells = table_cells(request);
  if (!fill_values(request, cells, TableWatch{[](std::size_t) {}, [] { return false; }})) std::abort();
  std::string answer;
  if (request.writes_rows()) {
    const bool any_failed = std::any_of(cells.begin(), cells.end(), [](const Cell& cell) { return cell.failed(); });
    const std::vector<Column> columns = cell_columns(request, any_failed);
    const RowForm& form = row_form(request);
    answer = form.head(columns);
    for (std::size_t place = 0; place < cells.size(); ++place) form.append_row(answer, request, columns, cells[place], place);
    answer += form.tail;
  } else {
    answer = laid_out_text(request, cells);
  }
  if (answer.empty()) std::abort();
  return 0;
}
