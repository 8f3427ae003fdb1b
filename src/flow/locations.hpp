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

inline constexpr std::uint16_t kStartUpLocation = 400;
inline constexpr std::uint16_t kTitleScreenLocation = 410;
inline constexpr std::uint16_t kIntroductionLocation = 415;
inline constexpr std::uint16_t kIntroductionPauseLocation = 419;
inline constexpr std::uint16_t kMenuLocation = 420;
inline constexpr std::uint16_t kOptionEntryLocation = 423;
inline constexpr std::uint16_t kOptionDispatchLocation = 424;
inline constexpr std::uint16_t kTDfLocation = 430;
inline constexpr std::uint16_t kTopDfLocation = 435;
inline constexpr std::uint16_t kBottomDfLocation = 436;
inline constexpr std::uint16_t kRDfLocation = 441;
inline constexpr std::uint16_t kChiSquaredDfLocation = 446;

inline constexpr std::uint16_t kExpOverflowMessageLocation = 450;
inline constexpr std::uint16_t kResumePauseLocation = 451;
inline constexpr std::uint16_t kErrorHandlerLocation = 453;

}  // namespace bonferroni
