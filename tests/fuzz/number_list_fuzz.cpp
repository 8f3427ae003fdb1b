// Random option values for the lists and ranges of numbers: nothing may crash
// or hang; a list either comes back within its bound, every value taken by the
// rule, or is refused with one line that names the option.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "command/number_list.hpp"
#include "command/usage_error.hpp"
#include "fuzz/one_line.hpp"

namespace bonferroni::cli {
namespace {

bool positive(double value) { return value > 0; }
bool rate(double value) { return value >= 1e-100 && value < 1; }

// The first byte picks the rule: its test of values, and whether ranges, "inf"
// and only whole numbers are taken.
ListRule rule_of(std::uint8_t pick) {
  return ListRule{"--list", "what the fuzz rule takes", (pick & 1) != 0 ? rate : positive, (pick & 2) != 0,
                  (pick & 4) != 0, (pick & 8) != 0};
}

}  // namespace
}  // namespace bonferroni::cli

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace bonferroni::cli;
  if (size == 0) return 0;
  const ListRule rule = rule_of(data[0]);
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    const std::vector<double> values = parse_number_list(text, rule);
    if (values.empty() || values.size() > kMaxListValues) std::abort();
    for (const double value : values) {
      if (std::isnan(value)) std::abort();
      if (std::isinf(value) ? !rule.infinity : !rule.valid(value)) std::abort();
      if (rule.whole && std::isfinite(value) && value != std::floor(value)) std::abort();
    }
  } catch (const UsageError& refusal) {
    const std::string_view message = refusal.what();
    if (!message.starts_with("--list: ") || !bonferroni::fuzz::one_line(message)) std::abort();
  }
  return 0;
}
