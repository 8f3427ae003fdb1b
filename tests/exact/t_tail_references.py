#!/usr/bin/env python3
"""Reference values for Student's t's upper tail, density and quantiles.

Worked out with mpmath alone (pyenv python3, mpmath 1.3.0) at 50 digits, from
mpmath's own incomplete beta (betainc), not the continued fraction the C++
code evaluates:

  tail(t) = I(df / (df + t^2); df / 2, 1/2) / 2,
  density(t) = Gamma((df + 1) / 2) / (sqrt(df pi) Gamma(df / 2)) (1 + t^2 / df)^(-(df + 1) / 2).

  t_tail_references.py tails      rows {df, t, tail, density}: t the double
                                  nearest the quantile of each upper tail q
  t_tail_references.py quantiles  rows {df, p, tails, quantile}: the root of
                                  tail(t) = q (q = p / tails) by mpmath's
                                  findroot, to 21 digits
"""
import sys
import mpmath as mp

mp.mp.dps = 50

DFS = [1, 2, 3, 4, 7, 10, 25, 57, 100, 144, 333, 999, 1000, 1001, 12345, 10**6, 10**8, 10**10]
RATES = [0.25, 0.2, 0.05, 0.0125, 2.5e-4, 1e-8, 1e-30, 1e-100, 1e-300]


def tail(df, t):
    df = mp.mpf(df)
    t = mp.mpf(t)
    return mp.betainc(df / 2, mp.mpf(1) / 2, 0, df / (df + t * t), regularized=True) / 2


def density(df, t):
    df = mp.mpf(df)
    t = mp.mpf(t)
    return mp.gamma((df + 1) / 2) / (mp.sqrt(df * mp.pi) * mp.gamma(df / 2)) * (1 + t * t / df) ** (-(df + 1) / 2)


def quantile(df, q):
    # Solved in log t on log tail, which a tail like t^-df leaves nearly
    # straight, from the larger of a normal-like and a t^-df-like start.
    q = mp.mpf(q)
    start = max(mp.sqrt(-2 * mp.log(2 * q)), (q * df) ** (-mp.mpf(1) / df))
    return mp.exp(mp.findroot(lambda u: mp.log(tail(df, mp.exp(u))) - mp.log(q), mp.log(start), tol=mp.mpf(10) ** -45))


def main():
    if sys.argv[1:] == ["tails"]:
        for df in DFS:
            for q in RATES:
                t = float(quantile(df, q))
                if t > 1.7e308:
                    continue
                print(f"    {{{df}, {t!r}, {mp.nstr(tail(df, t), 25)}L, {mp.nstr(density(df, t), 25)}L}},")
    elif sys.argv[1:] == ["quantiles"]:
        for df, p, tails in [(1, 1e-300, 1), (2, 1e-200, 2), (3, 0.49, 2), (4, 1e-50, 1), (6, 0.4, 1), (9, 0.2, 1),
                             (13, 0.05 / 7, 2), (25, 1e-12, 2), (44, 0.05 / 100, 2), (57, 0.001, 1),
                             (77, 0.05 / 3, 2), (100, 0.05 / 1000, 2), (100, 0.05 / 37, 2), (150, 1e-300, 1),
                             (256, 0.01, 2), (500, 0.3, 2), (999, 1e-6, 1), (1000, 0.25, 1), (1001, 0.05 / 3, 2),
                             (12345, 1e-20, 1), (10**6, 0.025, 1), (10**8, 0.2, 1), (10**10, 0.05 / 64, 2)]:
            root = mp.nstr(quantile(df, mp.mpf(p) / tails), 21)
            print(f"    {{Stat::kT, {df}, 0, {p!r}, {tails}, \"{root}\", kMpmath}},")
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
