/*
 * Prints the six menu lines and turns the typed answer into a StatisticKind. The answer is read as
 * text, converted to a number and rounded, and the rounded number is itself the enum value. The
 * menu's numbering and the enum's values therefore have to stay in step.
 */
#include "flow/menu.hpp"

#include <array>
#include <string>
#include <string_view>

#include "runtime/entry.hpp"
#include "runtime/number_parse.hpp"
#include "runtime/print.hpp"
#include "runtime/runtime.hpp"
#include "flow/locations.hpp"
#include "flow/rounding.hpp"
#include "flow/start_up.hpp"

namespace bonferroni {
namespace {

struct MenuLine {
  StatisticKind kind;
  std::string_view text;
};

// In menu order; the statistics' lines carry the suffix, the last does not.
constexpr std::array<MenuLine, 6> kMenuLines{{
    {StatisticKind::kZ, "1.  Z (standard normal deviate)"},
    {StatisticKind::kStudentT, "2.  Student's t"},
    {StatisticKind::kF, "3.  F (variance ratio)"},
    {StatisticKind::kPearsonR, "4.  Pearson's r (correlation coefficient)"},
    {StatisticKind::kChiSquared, "5.  Chi-squared"},
    {StatisticKind::kReturnToMainMenu, "6.  Return to Main Menu."},
}};

constexpr std::string_view kMenuItemSuffix = " critical values.";
constexpr std::string_view kOptionPrompt = "Which option (1-6)";

}  // namespace

void show_menu(Runtime& rt) {
  for (const MenuLine& line : kMenuLines) {
    begin_step(rt, kMenuLocation);
    std::string text(line.text);
    // Choice 1 becomes "1.  Z (standard normal deviate) critical values."
    if (line.kind != StatisticKind::kReturnToMainMenu) text += kMenuItemSuffix;
    print_line_from(rt, kMarginColumn, std::string_view(text));
  }
  begin_step(rt, kMenuLocation);
  print_empty_line(rt);
}

StatisticKind ask_option(Runtime& rt) {
  for (;;) {
    begin_step(rt, kOptionEntryLocation);
    const std::vector<EntryValue> answer = prompted_entry(
        rt, EntryRequest{.prompt = kOptionPrompt, .items = {EntryItemKind::kTextItem}});
    // Rounding comes before the range test, so 6.5 goes to the even 6 and is taken, while 0.5 goes
    // to 0 and is asked again. A number beyond 16 bits, such as 40000, raises Overflow here and
    // never reaches the beep.
    const std::int16_t choice =
        round_to_short(rt, number_value(rt, std::get<std::string>(answer.front())));
    if (choice >= static_cast<std::int16_t>(StatisticKind::kZ) &&
        choice <= static_cast<std::int16_t>(StatisticKind::kReturnToMainMenu)) {
      return static_cast<StatisticKind>(choice);
    }
    beep(rt);
  }
}

}  // namespace bonferroni
