/*
 * Puts the questions of an option flow and stores the answers in the caller's structs, asking
 * again until a value is in range. Numbers come through ask_number, while the printout question
 * reads text and sorts out Y and N itself. The rate dialog also derives the per-comparison rate,
 * so it has to run before the search that uses it. Every try sets its location first, so an error
 * during entry carries the number of that step.
 */
#include "flow/dialogs.hpp"

#include <string>
#include <string_view>

#include "runtime/entry.hpp"
#include "runtime/print.hpp"
#include "runtime/runtime.hpp"
#include "flow/locations.hpp"
#include "flow/rounding.hpp"
#include "flow/working_values.hpp"

namespace bonferroni {
namespace {

constexpr std::string_view kErrorRatePrompt = "What experimentwise error rate (decimal, not %)";
constexpr std::string_view kErrorRateRefusal = "Please enter an overall rate between 0 and 1.";
constexpr std::string_view kComparisonsPrompt =
    "How many comparisons do you want to make in this experiment";
constexpr std::string_view kDfPrompt = "What df ";
// Both ten characters, so the question marks line up.
constexpr std::string_view kTopDfPrompt = "Top df    ";
constexpr std::string_view kBottomDfPrompt = "Bottom df ";
constexpr std::string_view kPrintoutPrompt = "Do you want a printout of this result (Y/N) ";
constexpr std::string_view kPrinterReadyPrompt = "Press <ENTER> when printer is ON. ";
// The printout question has 44 characters and the printer prompt 34, so 60 blanks cover either
// with a short answer behind it.
constexpr std::int16_t kAnswerBlankWidth = 60;
// Turns the lower-case letters into upper case.
constexpr unsigned char kUpperCaseMask = 0x5F;

double ask_number(Runtime& rt, std::string_view prompt) {
  const std::vector<EntryValue> answer =
      prompted_entry(rt, EntryRequest{.prompt = prompt, .items = {EntryItemKind::kNumberItem}});
  return std::get<double>(answer.front());
}

// Blanks the question's line; the cursor waits at its start.
void blank_answer_line(Runtime& rt) {
  locate(rt, std::nullopt, 1);
  const std::string blanks = space_text(rt, kAnswerBlankWidth);
  print_continued(rt, std::string_view(blanks));
  locate(rt, std::nullopt, 1);
}

}  // namespace

void ask_rate_and_comparisons(Runtime& rt, ComparisonPlan& plan) {
  for (;;) {
    begin_step(rt, kErrorRateLocation);
    plan.error_rate = ask_number(rt, kErrorRatePrompt);
    if (plan.error_rate > 0 && plan.error_rate < 1) break;
    beep(rt);
    print_line(rt, kErrorRateRefusal);
  }
  for (;;) {
    begin_step(rt, kComparisonsLocation);
    plan.comparisons = ask_number(rt, kComparisonsPrompt);
    if (plan.comparisons >= 1) break;
    beep(rt);
  }
  begin_step(rt, kComparisonsLocation);
  // Only the shown count is rounded; the division takes the count as typed. With rate 0.05 and 2.5
  // comparisons, 2 is shown and the rate per comparison is 0.05 / 2.5 = 0.02.
  plan.comparisons_shown = round_to_long(rt, plan.comparisons);
  plan.per_comparison_rate = plan.error_rate / plan.comparisons;
}

void ask_df(Runtime& rt, DegreesOfFreedom& degrees, std::uint16_t location) {
  do {
    begin_step(rt, location);
    degrees.df = ask_number(rt, kDfPrompt);
    // The loop tests the rounded df, but df keeps the typed value: 0.5 rounds to 0 and is asked
    // again, 0.6 rounds to 1 and stays 0.6.
    degrees.df_shown = round_to_short(rt, degrees.df);
  } while (degrees.df_shown <= 0);
}

// Tests the typed values, not rounded ones as ask_df does, so 0.9 is refused here.
void ask_top_and_bottom_df(Runtime& rt, DegreesOfFreedom& degrees) {
  do {
    begin_step(rt, kTopDfLocation);
    degrees.top_df = ask_number(rt, kTopDfPrompt);
  } while (degrees.top_df < 1);
  do {
    begin_step(rt, kBottomDfLocation);
    degrees.bottom_df = ask_number(rt, kBottomDfPrompt);
  } while (degrees.bottom_df < 1);
}

bool ask_printout(Runtime& rt) {
  for (;;) {
    begin_step(rt, kPrintoutQuestionLocation);
    const std::vector<EntryValue> answer =
        prompted_entry(rt, EntryRequest{.prompt = kPrintoutPrompt,
                                        .stay_on_line = true,
                                        .items = {EntryItemKind::kTextItem}});
    const std::string& text = std::get<std::string>(answer.front());
    begin_step(rt, kPrintoutBlankLocation);
    // The entry stayed on its line, so the cursor is still on the question's row and a retry or
    // the printer prompt starts on a blank line.
    blank_answer_line(rt);
    if (text.empty()) {
      beep(rt);
      continue;
    }
    // Only the first character counts: 'n' is 0x6E, and 0x6E & 0x5F is 0x4E, 'N'. The empty answer
    // has to be gone by now, since front() needs a character.
    const auto first = static_cast<char>(static_cast<unsigned char>(text.front()) & kUpperCaseMask);
    if (first == 'N') return false;
    if (first != 'Y') {
      beep(rt);
      continue;
    }
    begin_step(rt, kPrinterReadyLocation);
    line_entry(rt, kPrinterReadyPrompt, true);
    blank_answer_line(rt);
    return true;
  }
}

}  // namespace bonferroni
