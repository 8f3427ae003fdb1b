// Location numbers of the program flow's steps: the number a run-time error
// carries into the stop report, and the one the overflow trap tests.
#pragma once

#include <cstdint>

namespace bonferroni {

inline constexpr std::uint16_t kPrintoutQuestionLocation = 130;
inline constexpr std::uint16_t kPrintoutBlankLocation = 131;
inline constexpr std::uint16_t kPrinterReadyLocation = 133;
inline constexpr std::uint16_t kErrorRateLocation = 140;
inline constexpr std::uint16_t kComparisonsLocation = 141;
inline constexpr std::uint16_t kAnnounceLocation = 150;
inline constexpr std::uint16_t kRateSplitPrinterLocation = 151;

// The start-up's steps, one per statement: the key line, the reset, the text
// page, the trap, the title screen and the introduction.
inline constexpr std::uint16_t kStartUpLocation = 400;
inline constexpr std::uint16_t kStartUpResetLocation = 401;
inline constexpr std::uint16_t kStartUpPageLocation = 402;
inline constexpr std::uint16_t kStartUpTrapLocation = 403;
inline constexpr std::uint16_t kStartUpTitleLocation = 404;
inline constexpr std::uint16_t kStartUpIntroductionLocation = 405;
// The title screen: clear, date, title, tag, cursor; the introduction: its box
// lines, the cursor, a blank line and the pause.
inline constexpr std::uint16_t kTitleScreenLocation = 410;
inline constexpr std::uint16_t kTitleDateLocation = 411;
inline constexpr std::uint16_t kTitleTextLocation = 412;
inline constexpr std::uint16_t kTitleTagLocation = 413;
inline constexpr std::uint16_t kTitleCursorLocation = 414;
inline constexpr std::uint16_t kIntroductionLocation = 415;
inline constexpr std::uint16_t kIntroductionCursorLocation = 416;
inline constexpr std::uint16_t kIntroductionBlankLocation = 417;
inline constexpr std::uint16_t kIntroductionPauseLocation = 419;
inline constexpr std::uint16_t kMenuLocation = 420;
inline constexpr std::uint16_t kOptionEntryLocation = 423;
inline constexpr std::uint16_t kOptionDispatchLocation = 424;

// Each statistic's flow: its df dialog, the rate and comparisons dialog, the
// search with the screen report, and the printout.
inline constexpr std::uint16_t kZRateLocation = 426;
inline constexpr std::uint16_t kZResultLocation = 427;
inline constexpr std::uint16_t kZPrintoutLocation = 428;
inline constexpr std::uint16_t kTDfLocation = 430;
inline constexpr std::uint16_t kTRateLocation = 431;
inline constexpr std::uint16_t kTResultLocation = 432;
inline constexpr std::uint16_t kTPrintoutLocation = 433;
inline constexpr std::uint16_t kTopDfLocation = 435;
inline constexpr std::uint16_t kBottomDfLocation = 436;
inline constexpr std::uint16_t kFRateLocation = 437;
inline constexpr std::uint16_t kFResultLocation = 438;
inline constexpr std::uint16_t kFPrintoutLocation = 439;
inline constexpr std::uint16_t kRDfLocation = 441;
inline constexpr std::uint16_t kRRateLocation = 442;
inline constexpr std::uint16_t kRResultLocation = 443;
inline constexpr std::uint16_t kRPrintoutLocation = 444;
inline constexpr std::uint16_t kChiSquaredDfLocation = 446;
inline constexpr std::uint16_t kChiSquaredRateLocation = 447;
inline constexpr std::uint16_t kChiSquaredResultLocation = 448;
inline constexpr std::uint16_t kChiSquaredPrintoutLocation = 449;

inline constexpr std::uint16_t kExpOverflowMessageLocation = 450;
inline constexpr std::uint16_t kResumePauseLocation = 451;
inline constexpr std::uint16_t kErrorHandlerLocation = 453;

}  // namespace bonferroni
