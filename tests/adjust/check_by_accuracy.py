#!/usr/bin/env python3
"""Measures the Benjamini-Yekutieli adjustment's accuracy against mpmath.

The adjusted value of rank i among n tests is formed as R's p.adjust forms
it, ((H n) / i) p in doubles, H the harmonic number 1 + 1/2 + ... + 1/n. This
library takes H as the double nearest the harmonic number; R takes its long
double sum of the doubles nearest each 1/i. For every n below N (default
2000) the script compares R's sum (from `Rscript`, when it is there) with the
nearest double (mpmath at 60 digits), then, for every rank i of every n and
P p-values drawn per rank, the ulps between the double formed and the exact
H n p / i, both with this library's H and with R's, and the ulps between
the two doubles formed.

  tests/adjust/check_by_accuracy.py [--below N] [--per-rank P] [--seed S]

Prints the counts where R's sum is not the nearest double and the largest
errors found. Without mpmath it says so and exits 0.
"""
import argparse
import random
import shutil
import struct
import subprocess
import sys

try:
    import mpmath
except ImportError:
    print("mpmath is not installed: nothing measured")
    sys.exit(0)


def ulp(x):
    _, e = mpmath.frexp(x)  # x = m 2^e, 1/2 <= m < 1
    return mpmath.ldexp(1, e - 53)


def ordered(x):
    return struct.unpack("<q", struct.pack("<d", x))[0]


def r_sums(below):
    if shutil.which("Rscript") is None:
        return None
    out = subprocess.run(["Rscript", "-e", f'for (n in 1:{below - 1}) cat(sprintf("%.17g", sum(1/(1L:n))), "\\n")'],
                         check=True, capture_output=True, text=True).stdout
    return [float(line) for line in out.split()]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--below", type=int, default=2000)
    parser.add_argument("--per-rank", type=int, default=1)
    parser.add_argument("--seed", type=int, default=23)
    args = parser.parse_args()
    mpmath.mp.dps = 60
    random.seed(args.seed)
    sums = r_sums(args.below)
    harmonic = mpmath.mpf(0)
    apart = []
    worst = {"nearest": (0.0, None), "R": (0.0, None)}
    furthest_from_r = (0, None)
    for n in range(1, args.below):
        harmonic += mpmath.mpf(1) / n
        factors = {"nearest": float(harmonic)}
        if sums is not None:
            factors["R"] = sums[n - 1]
            if sums[n - 1] != factors["nearest"]:
                apart.append(n)
        for i in range(1, n + 1):
            for _ in range(args.per_rank):
                p = random.random() * min(1.0, i / (factors["nearest"] * n))
                exact = harmonic * n * mpmath.mpf(p) / i
                formed = {}
                for name, q in factors.items():
                    value = formed[name] = q * n / i * p
                    if value > 1:
                        continue
                    error = float(abs(mpmath.mpf(value) - exact) / ulp(exact))
                    if error > worst[name][0]:
                        worst[name] = (error, (n, i, p))
                if "R" in formed and max(formed.values()) <= 1:
                    apart_by = ordered(formed["nearest"]) - ordered(formed["R"])
                    if abs(apart_by) > abs(furthest_from_r[0]):
                        furthest_from_r = (apart_by, (n, i, p))
    if sums is not None:
        print(f"R's sum is not the nearest double at {len(apart)} counts below {args.below}: {apart}")
    for name, (error, where) in worst.items():
        if where is not None:
            print(f"with {name} H: largest error {error:.3f} ulp (n, i, p = {where})")
    if furthest_from_r[1] is not None:
        print(f"this library's value minus R's: at most {furthest_from_r[0]} ulp (n, i, p = {furthest_from_r[1]})")


if __name__ == "__main__":
    main()
