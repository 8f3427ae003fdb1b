// Location numbers of the mathematics' steps: the number a run-time error
// raised in the step carries into the stop report. Each routine has a decade
// of its own; a search's passes are the step after its set-up.
#pragma once

#include <cstdint>

namespace bonferroni {

// series_log: scaling into the series' range, the series, the decades back.
inline constexpr std::uint16_t kLogScaleDownLocation = 10;
inline constexpr std::uint16_t kLogScaleUpLocation = 11;
inline constexpr std::uint16_t kLogSeriesStartLocation = 12;
inline constexpr std::uint16_t kLogSeriesLocation = 13;
inline constexpr std::uint16_t kLogAddDecadesLocation = 14;
inline constexpr std::uint16_t kLogSubtractDecadesLocation = 15;
inline constexpr std::uint16_t kLogEndLocation = 16;

// series_exp: the set-up and the series, whose Overflow is the one the
// program recovers from (the flow's trap names it).
inline constexpr std::uint16_t kExpStartLocation = 20;
inline constexpr std::uint16_t kExpSeriesLocation = 21;

// log_gamma: the set-up, raising the argument past the Stirling threshold,
// and Stirling's series.
inline constexpr std::uint16_t kLogGammaStartLocation = 30;
inline constexpr std::uint16_t kLogGammaRaiseLocation = 31;
inline constexpr std::uint16_t kLogGammaStirlingLocation = 32;

inline constexpr std::uint16_t kRefinedSqrtLocation = 40;
inline constexpr std::uint16_t kNormalTailLocation = 50;

// The F tail: its preparation, its evaluation with the series' terms, the
// logarithms and exponential of the factor.
inline constexpr std::uint16_t kFTailPrepareLocation = 60;
inline constexpr std::uint16_t kFTailGammasLocation = 61;
inline constexpr std::uint16_t kFTailEvaluateLocation = 62;
inline constexpr std::uint16_t kFSeriesTermLocation = 63;
inline constexpr std::uint16_t kFTailFactorLocation = 64;

// The chi-squared tail: the set-up, the power series, the asymptotic series
// and its scaling, the end.
inline constexpr std::uint16_t kChiTailStartLocation = 80;
inline constexpr std::uint16_t kChiPowerSeriesLocation = 81;
inline constexpr std::uint16_t kChiAsymptoticSeriesLocation = 82;
inline constexpr std::uint16_t kChiAsymptoticScaleLocation = 83;
inline constexpr std::uint16_t kChiTailEndLocation = 84;

// The searches: each one's set-up and its passes.
inline constexpr std::uint16_t kZSearchLocation = 90;
inline constexpr std::uint16_t kZSearchPassLocation = 91;
inline constexpr std::uint16_t kFSearchLocation = 100;
inline constexpr std::uint16_t kFSearchPassLocation = 101;
inline constexpr std::uint16_t kRSearchLocation = 110;
inline constexpr std::uint16_t kChiSearchLocation = 120;
inline constexpr std::uint16_t kChiSearchPassLocation = 121;

}  // namespace bonferroni
