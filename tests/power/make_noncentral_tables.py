#!/usr/bin/env python3
"""Writes the reference rows of noncentral_tails_test.cpp: random points
across df 1 to 1e7, noncentrality 0 to 200 (and a few negative ones for t)
and tails from 1 down to 1e-300, each tail at 50 digits (mpmath 1.3.0,
noncentral_reference.py). Points whose tail falls below 1e-300 are dropped.
Run: python3 make_noncentral_tables.py t|chi2|f SEED COUNT"""
import math
import random
import sys

import mpmath as mp
import noncentral_reference as ref


def df_of(rng):
    df = 10 ** rng.uniform(0, 7)
    return float(round(df)) if rng.random() < 0.7 else float(f"{df:.3g}")


def main():
    kind, seed, count = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    rng = random.Random(seed)
    made = 0
    while made < count:
        df = df_of(rng)
        ncp = float(f"{rng.uniform(0, 200) if rng.random() < 0.8 else rng.uniform(0, 5):.4g}")
        if kind == "t":
            if rng.random() < 0.1:
                ncp = -ncp
            spread = 1 + abs(ncp) / math.sqrt(2 * df) + 3 * abs(ncp) / df ** 0.5 if df > 2 else 50
            x = float(f"{ncp + rng.uniform(-40, 40) * spread:.6g}")
            upper = rng.random() < 0.5
            value = ref.nct_integral(df, ncp, x, upper)
            check = None
            if df <= 2000 and abs(ncp) <= 12 and value > 1e-250 and rng.random() < 0.3:
                check = ref.nct_series(df, ncp, x, upper)
        elif kind == "chi2":
            df = float(round(df)) if df > 1 else 1.0
            if df > 2e5:
                df = float(round(10 ** rng.uniform(0, 5.3)))
            centre = df + ncp
            sd = math.sqrt(2 * (df + 2 * ncp))
            x = float(f"{max(1e-3, centre + rng.uniform(-12, 40) * sd):.6g}")
            upper = rng.random() < 0.5
            value = ref.ncchi2(df, ncp, x, upper)
            check = None
        else:
            df1 = float(round(10 ** rng.uniform(0, 3)))
            df2 = float(round(10 ** rng.uniform(0, 5))) if rng.random() < 0.9 else float(round(10 ** rng.uniform(5, 7)))
            centre = (df1 + ncp) / df1
            sd = math.sqrt(2 * (df1 + 2 * ncp)) / df1 + centre * math.sqrt(2 / df2)
            x = float(f"{max(1e-3, centre + rng.uniform(-8, 30) * sd):.6g}")
            upper = rng.random() < 0.5
            value = ref.ncf(df1, df2, ncp, x, upper)
            df = (df1, df2)
            check = None
        if not (value >= 1e-300):
            continue
        if check is not None and abs(check - value) > value * mp.mpf(10) ** -40:
            print(f"// series and integral disagree at {df} {ncp} {x}: {ref.show(check)}", file=sys.stderr)
            continue
        side = "kUpper" if upper else "kLower"
        if kind == "f":
            print(f"    {{{df[0]!r}, {df[1]!r}, {ncp!r}, {x!r}, {side}, \"{ref.show(value)}\"}},", flush=True)
        else:
            print(f"    {{{df!r}, {ncp!r}, {x!r}, {side}, \"{ref.show(value)}\"}},", flush=True)
        made += 1


main()
