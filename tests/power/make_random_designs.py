#!/usr/bin/env python3
"""Writes random design rows for power_test.cpp (kRandomDesigns): designs,
effects, sizes and levels drawn across the ranges the command takes, each
power at 50 digits by make_power_table.power (mpmath 1.3.0).
Run: python3 make_random_designs.py SEED COUNT"""
import random
import sys

import make_power_table as table
import noncentral_reference as ref

rng = random.Random(int(sys.argv[1]))
made = 0
while made < int(sys.argv[2]):
    kind = rng.choice(["two", "one", "paired", "z", "anova", "f2", "chi2", "r"])
    level = float(f"{10 ** rng.uniform(-8, -1):.3g}")
    tails = rng.choice([1, 2]) if kind in ("two", "one", "paired", "z", "r") else 1
    n = int(10 ** rng.uniform(0.7, 4.5))
    extra = {}
    if kind == "two":
        extra["ratio"] = rng.choice([1, 1, 2, 0.5, 1.5])
    if kind == "anova":
        extra["k"] = rng.randint(2, 10)
    if kind == "f2":
        extra["u"] = rng.randint(1, 12)
        n = max(n, extra["u"] + 3)
    if kind == "chi2":
        extra["df"] = rng.randint(1, 20)
    if kind == "r":
        n = max(n, 5)
        effect = float(f"{rng.uniform(0.02, 0.9):.3g}")
    else:
        effect = float(f"{10 ** rng.uniform(-1.5, 0.3):.3g}")
    if kind == "f2":
        effect = float(f"{10 ** rng.uniform(-3, -0.3):.3g}")
    n = max(n, 4)
    value = table.power(kind, effect, n, level, tails, **extra)
    if not (value > 1e-300) or value > 1 - 1e-15:
        continue
    args = ", ".join(f"{k}={v}" for k, v in extra.items())
    print(f'    {{"{kind}", {effect!r}, {n}, {level!r}, {tails}, {{{args}}}, "{ref.show(value)}"}},', flush=True)
    made += 1
