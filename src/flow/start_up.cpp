/*
 * Brings the program to a known state and shows its opening screens, at the first start and again
 * after an overflow of the series exponential. start_up resets the working values, printer and
 * music, selects the text page, arms the error trap, and then draws the title and introduction.
 * The title screen is also drawn by the main loop before each menu, so it clears the screen itself
 * and relies on nothing left there.
 */
#include "flow/start_up.hpp"

#include <array>
#include <cstdio>
#include <string_view>

#include "runtime/entry.hpp"
#include "runtime/print.hpp"
#include "runtime/printer.hpp"
#include "runtime/runtime.hpp"
#include "flow/locations.hpp"
#include "flow/overflow_trap.hpp"
#include "flow/working_values.hpp"

namespace bonferroni {
namespace {

constexpr std::string_view kTitle = "  BONFERRONI  CRITICAL  VALUES  ";
constexpr std::string_view kProgramTag = "(QX,7)";
constexpr std::int16_t kTagColumn = 73;
constexpr std::string_view kMonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec";
constexpr std::int16_t kIntroductionIndent = 40;
constexpr std::string_view kContinuePrompt = "Press <Enter> to continue.";

// The introduction box in code page 437 double lines: the rule and the inside
// of each line between its two edges.
constexpr std::size_t kBoxInsideWidth = 55;
// The rule and every inside line must be 55 characters wide, or the right edge breaks. Starting at
// column 10, the left edge stands there, the inside fills 11 to 65 and the right edge is at 66.
constexpr char kBoxHorizontal = '\xCD';
constexpr std::string_view kBoxInside[] = {
    "                                                       ",
    "  Designs which permit 2 or more PLANNED comparisons   ",
    "   risk excessive claims of significance unless the    ",
    "       experimentwise error rate is controlled.        ",
    "                                                       ",
    "  This program works out the adjusted critical values  ",
    "  of common statistics (Z, t, F, r, chi-squared)  for  ",
    "  any specified error rate and number of comparisons.  ",
    "                                                       ",
    "   The computations need double precision.  You will   ",
    "   see them gradually homing in on the final answer.   ",
    "                                                       ",
};

void print_box_line(Runtime& rt, std::string_view left, std::string_view inside,
                    std::string_view right) {
  begin_step(rt, kIntroductionLocation);
  std::string line(left);
  line += inside;
  line += right;
  print_line_from(rt, kMarginColumn, std::string_view(line));
}

}  // namespace

// Assigns over the caller's object instead of replacing it, so the reference held by the trap's
// handler stays valid. The printer is closed only if it was opened, which matters on a restart
// after a printout.
void reset_program_state(Runtime& rt, WorkingValues& values) {
  values = WorkingValues{};
  if (rt.printer.printer_open) printer_close(rt);
  rt.music = MusicSettings{};
}

void start_up(Runtime& rt, WorkingValues& values) {
  begin_step(rt, kStartUpLocation);
  rt.console.hide_key_line();
  begin_step(rt, kStartUpResetLocation);
  reset_program_state(rt, values);
  begin_step(rt, kStartUpPageLocation);
  select_text_page(rt);
  begin_step(rt, kStartUpTrapLocation);
  // The handler keeps references to rt and values, so both must live as long as the trap is on.
  trap_on(rt, [&rt, &values] { handle_run_time_error(rt, values); });
  begin_step(rt, kStartUpTitleLocation);
  show_title_screen(rt);
  begin_step(rt, kStartUpIntroductionLocation);
  show_introduction(rt);
}

std::string make_date_text(Runtime& rt) {
  const Date date = rt.platform.today();
  char day[8];
  std::snprintf(day, sizeof day, "%02d ", date.day);
  char year[8];
  std::snprintf(year, sizeof year, " %04d", date.year);
  std::string text(day);
  // Each name takes three characters, so March starts at 3 * 3 - 3 = 6. The month must be 1 to 12;
  // 0 would wrap to a huge position and make substr throw.
  text += kMonthNames.substr(static_cast<std::size_t>(3 * date.month - 3), 3);
  text += year;
  return text;
}

void show_title_screen(Runtime& rt) {
  Console& console = rt.console;
  begin_step(rt, kTitleScreenLocation);
  console.clear_screen();
  begin_step(rt, kTitleDateLocation);
  PrintStatement statement;
  const std::string date = make_date_text(rt);
  print_item(rt, statement, std::string_view(date), ItemEnd::kContinue);
  // Centres the title around column 40: its 32 characters give 40 - 16 = 24, so it fills columns
  // 24 to 55.
  tab_to(rt, statement, static_cast<std::int16_t>(40 - kTitle.size() / 2));
  begin_step(rt, kTitleTextLocation);
  // Swapped colours for the title alone; the normal pair is put back before the tag, or everything
  // printed later would keep them.
  console.set_colors(0, 7);
  print_item(rt, statement, kTitle, ItemEnd::kContinue);
  console.set_colors(7, 0);
  begin_step(rt, kTitleTagLocation);
  tab_to(rt, statement, kTagColumn);
  print_item(rt, statement, kProgramTag, ItemEnd::kEndLine);
  begin_step(rt, kTitleCursorLocation);
  locate(rt, 4, 1);
}

void show_introduction(Runtime& rt) {
  const std::string rule(kBoxInsideWidth, kBoxHorizontal);
  print_box_line(rt, "\xC9", rule, "\xBB");
  for (std::string_view inside : kBoxInside) print_box_line(rt, "\xBA", inside, "\xBA");
  print_box_line(rt, "\xC8", rule, "\xBC");
  begin_step(rt, kIntroductionCursorLocation);
  locate(rt, std::nullopt, std::nullopt, 1);
  begin_step(rt, kIntroductionBlankLocation);
  print_empty_line(rt);
  begin_step(rt, kIntroductionPauseLocation);
  const std::string indent = space_text(rt, kIntroductionIndent);
  // The 40 blanks leave the line open, so the 26-character prompt fills columns 41 to 66 and ends
  // under the box's right edge.
  print_continued(rt, std::string_view(indent));
  // Holds the box on the screen until Enter; the main loop clears it right afterwards.
  line_entry(rt, kContinuePrompt, false);
}

}  // namespace bonferroni
