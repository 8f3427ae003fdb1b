/*
 * Prints the rate split and the critical value through pictures, templates whose fields are filled
 * by the items in order. Screen and printer share the same two helpers and differ in destination,
 * heading wording and location. A table row per statistic supplies the pictures and says which
 * items follow the probability. The screen functions run for every result, the printer ones after
 * the user has said yes.
 */
#include "flow/reports.hpp"

#include <array>
#include <string>
#include <string_view>

#include "runtime/picture.hpp"
#include "runtime/print.hpp"
#include "runtime/runtime.hpp"
#include "runtime/tune.hpp"
#include "flow/locations.hpp"
#include "flow/working_values.hpp"

namespace bonferroni {
namespace {

constexpr std::string_view kResultTune = "O3L8GD16D-16D16D+DP8L8F+.L8G.";
constexpr std::string_view kRateSplitPicture =
    "E/w alpha .### divided among### comparisons = p/c alpha .######";
// Every value line shows the value again in exponent form; its line feed and
// the line end leave one empty line below the result.
constexpr std::string_view kValuePictureSuffix = "  (#.#######^^^^)\n";

// What fills the heading's fields after the probability.
enum class HeadingItems : std::uint8_t {
  kValue,            // the value, twice: a one-line result
  kDfShown,          // the rounded df
  kTopAndBottomDf,   // top df, the text ",", bottom df
};

// Both headings of a row must have the same fields in the same order, because print_result_to
// feeds either one the same items. Their wording may differ. There is a location for the printer
// only, as the screen report runs under its caller's step.
struct ResultPictures {
  StatisticKind kind;
  HeadingItems heading_items;
  std::string_view screen_heading;
  std::string_view printer_heading;
  std::string_view value_line;  // empty when the value is on the heading
  std::uint16_t printer_location;
};

constexpr std::array<ResultPictures, kStatisticCount> kResultPictures{{
    {StatisticKind::kZ, HeadingItems::kValue,
     "For probability #.######, critical value of Z = ##.####",
     "For probability #.######, critical value of Z = ##.####", "", kZPrintoutLocation},
    {StatisticKind::kStudentT, HeadingItems::kDfShown,
     "For probability #.######, critical value of STUDENT'S t with df####",
     "For probability .######, critical value of Student's t with df####", "   =  ####.####",
     kTPrintoutLocation},
    {StatisticKind::kF, HeadingItems::kTopAndBottomDf,
     "For probability #.######, the critical value of F(###!####)",
     "For probability #.######, critical value of F(###!####)", "   = ####.####",
     kFPrintoutLocation},
    {StatisticKind::kPearsonR, HeadingItems::kDfShown,
     "For probability #.######, critical value of PEARSON'S r with df####",
     "For probability #.######, critical value of PEARSON's r with df####", "   =  #.####",
     kRPrintoutLocation},
    {StatisticKind::kChiSquared, HeadingItems::kDfShown,
     "For probability #.######, the critical value of CHISQ with df####",
     "For probability #.######, critical value CHISQ with df####", "   = ####.####",
     kChiSquaredPrintoutLocation},
}};
static_assert(rows_follow_kinds(kResultPictures));

// The kind must be one of the five statistics; kReturnToMainMenu has no row. Pearson's r, choice
// 4, is found at index 3.
const ResultPictures& pictures_of(StatisticKind kind) {
  return kResultPictures[static_cast<std::size_t>(kind) - 1];
}

// Prints nothing when the rounded count is 1 or less. A typed 1.4 is shown as 1 and gives no line;
// 1.5 rounds to 2 and gives one. The three items fill the picture's three fields from left to
// right: overall rate, count, rate per comparison.
void print_rate_split_to(Runtime& rt, Destination destination, const ComparisonPlan& plan) {
  if (plan.comparisons_shown <= 1) return;
  PrintStatement statement{destination, std::nullopt};
  begin_picture(statement, kRateSplitPicture);
  print_picture_item(rt, statement, plan.error_rate, ItemEnd::kContinue);
  print_picture_item(rt, statement, plan.comparisons_shown, ItemEnd::kContinue);
  print_picture_item(rt, statement, plan.per_comparison_rate, ItemEnd::kEndLine);
}

// Fills the last two fields of a picture, the fixed-point one and the exponent one from
// kValuePictureSuffix, so that suffix must already be attached.
void print_value_twice(Runtime& rt, PrintStatement& statement, double value) {
  print_picture_item(rt, statement, value, ItemEnd::kContinue);
  print_picture_item(rt, statement, value, ItemEnd::kEndLine);
}

// Z needs one picture: the heading with the suffix attached takes the probability and the value
// twice. The others need two: the heading takes the probability and the df, then a second picture
// made of value_line and the suffix takes the value twice. The number of items must match the
// fields of the picture in use.
void print_result_to(Runtime& rt, Destination destination, const ResultPictures& pictures,
                     std::string_view heading, const ComparisonPlan& plan,
                     const DegreesOfFreedom& degrees, double value) {
  PrintStatement statement{destination, std::nullopt};
  std::string picture(heading);
  if (pictures.heading_items == HeadingItems::kValue) picture += kValuePictureSuffix;
  begin_picture(statement, picture);
  print_picture_item(rt, statement, plan.per_comparison_rate, ItemEnd::kContinue);
  switch (pictures.heading_items) {
    case HeadingItems::kValue:
      print_value_twice(rt, statement, value);
      return;
    case HeadingItems::kDfShown:
      print_picture_item(rt, statement, degrees.df_shown, ItemEnd::kEndLine);
      break;
    case HeadingItems::kTopAndBottomDf:
      print_picture_item(rt, statement, degrees.top_df, ItemEnd::kContinue);
      // The comma is an item of its own, filling the ! between the two number fields: 3 and 20 go
      // into ### and ####, and the comma stands between them.
      print_picture_item(rt, statement, std::string_view(","), ItemEnd::kContinue);
      print_picture_item(rt, statement, degrees.bottom_df, ItemEnd::kEndLine);
      break;
  }
  std::string value_picture(pictures.value_line);
  value_picture += kValuePictureSuffix;
  begin_picture(statement, value_picture);
  print_value_twice(rt, statement, value);
}

}  // namespace

// Writes to the screen only; the printer gets its rate-split line later from print_rate_split, if
// a printout is wanted.
void announce_result(Runtime& rt, const ComparisonPlan& plan) {
  begin_step(rt, kAnnounceLocation);
  print_empty_line(rt);
  begin_step(rt, kAnnounceLocation);
  play_tune(rt, kResultTune);
  begin_step(rt, kAnnounceLocation);
  print_rate_split_to(rt, Destination::kScreen, plan);
}

void show_result(Runtime& rt, StatisticKind kind, const ComparisonPlan& plan,
                 const DegreesOfFreedom& degrees, double critical_value) {
  const ResultPictures& pictures = pictures_of(kind);
  print_result_to(rt, Destination::kScreen, pictures, pictures.screen_heading, plan, degrees,
                  critical_value);
}

void print_rate_split(Runtime& rt, const ComparisonPlan& plan) {
  begin_step(rt, kRateSplitPrinterLocation);
  print_rate_split_to(rt, Destination::kPrinter, plan);
}

// Sets the statistic's own printer location, so that a printer error can be told from one in the
// screen report.
void print_result(Runtime& rt, StatisticKind kind, const ComparisonPlan& plan,
                  const DegreesOfFreedom& degrees, double critical_value) {
  const ResultPictures& pictures = pictures_of(kind);
  begin_step(rt, pictures.printer_location);
  print_result_to(rt, Destination::kPrinter, pictures, pictures.printer_heading, plan, degrees,
                  critical_value);
}

}  // namespace bonferroni
