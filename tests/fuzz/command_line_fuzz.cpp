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

#include "cli/forms.hpp"
#include "cli/number_list.hpp"
#include "cli/request.hpp"
#include "cli/table.hpp"
#include "cli/usage_error.hpp"

namespace {

// A fuzz input may ask for up to kMaxCells cells; the values of only this
// many are worked out, so each input stays quick.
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

bool one_line(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace bonferroni::cli;
  const std::vector<std::string> args = arguments_of({reinterpret_cast<const char*>(data), size});
  Parsed parsed;
  try {
    parsed = parse_command_line(args);
  } catch (const UsageError& refusal) {
    if (!one_line(refusal.what())) std::abort();
    return 0;
  }
  if (!parsed.request) {
    if (parsed.answer.empty()) std::abort();
    return 0;
  }
  const Request& request = *parsed.request;
  std::vector<Cell> cells = table_cells(request);
  if (cells.empty() || cells.size() > kMaxCells) std::abort();
  // The classic searches take up to seconds a cell: only the exact values.
  if (cells.size() > kMostCellsFilled || request.shows_classic()) return 0;
  if (!fill_values(request, cells, TableWatch{[](std::size_t) {}, [] { return false; }})) std::abort();
  if (answer_text(request, cells).empty()) std::abort();
  return 0;
}
