// Student's t's upper tail for a whole df, without Boost's incomplete beta:
// the common cells' root finding spends most of its time in that function's
// long double power terms (powl), which a whole df does not need.
//
// The tail at t > 0 is I(x; a, 1/2) / 2 with a = df / 2, x = df / (df + t^2)
// and y = t^2 / (df + t^2): the prefix x^a sqrt(y) / (a B(a, 1/2)) times the
// incomplete beta's continued fraction, which converges in tens of terms for
// the upper tails up to 1/4 (a hundred near 1/4 with df 100). The density is
// a times the prefix over t, so one prefix serves the tail and the slope.
#pragma once

#include <optional>

namespace bonferroni::exact {

// The largest df the tail takes: up to there the fraction's depth stays
// below a few hundred pairs of levels, and its first value in double keeps
// enough digits (t_first_value).
inline constexpr double kOwnTailLargestDf = 1e10;

// Whether df is a whole number from 1 to kOwnTailLargestDf.
bool takes_own_t_tail(double df);

// The upper tail and the density at t > 0 in long double, the continued
// fraction taken `pairs` deep as the first value found it (FirstValue);
// nothing where the prefix leaves long double's normal range.
//
// Its error, in units u = 2^-64 of long double's last place: the fraction,
// evaluated from its deepest level up (t_tail.cpp), keeps a few u; the
// constant 1 / (a B(a, 1/2)) comes from 113 bits up to 1000 df (half a u)
// and from an asymptotic series above (about 2 u); the power x^a is
// taken two ways. With t^2 at least df (x at most 1/2) by repeated squaring of
// x: its roundings and x's own give up to about 2.5 a u, but there the tail
// falls like t^-df, so a root moves 1/df of that, about 1.25 u. With t^2 below
// df, as exp(-a log1p(t^2 / df)): the product a log1p(t^2 / df), about
// t^2 / 2, is rounded to u relative, so exp gives about t^2 / 2 u, and there
// the tail falls about t^2 times as fast as t, which leaves the root within a
// u or so. Against mpmath at 40 digits over 3,000 cells with df from 1 to 1000
// and 300 with df from 1000 to 1e10 (upper tails from 1e-300 to 1/4, at the
// double nearest each quantile) the tail moved the root by at most 4 u below
// an upper tail of 0.15 and 5 u above, nearer 1/4, where the fraction runs
// deepest; Boost's long double tail moved the first 3,000 by up to 4.3 u and
// 8.5 u.
struct TailAndDensity {
  long double tail;
  long double density;
};
std::optional<TailAndDensity> t_upper_tail(double df, long double t, int pairs);

// A first value for the t > 0 whose upper tail is q <= 1/4, in double: a
// closed form for 1 and 2 df, Hill's expansion for the others, then Halley's
// steps on the logarithm of the tail in double, which a tail falling like
// t^-df leaves nearly straight; with it, how deep the continued fraction goes
// there. Within a few double ulp, or nothing where the steps do not settle.
struct FirstValue {
  double t;
  int pairs;
};
std::optional<FirstValue> t_first_value(double df, double q);

}  // namespace bonferroni::exact
