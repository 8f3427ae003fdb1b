#!/usr/bin/env python3
"""Checks the exact critical values of the bonferroni binary against mpmath.

Draws random cells across the accepted inputs (every statistic, both tails,
every method, alpha from 1e-100, df from 0.001 to 1e10 and inf where taken),
runs the binary once per cell with CSV output, and checks each value at 50
digits: the value is within 1 ulp when the statistic's upper tail at the
doubles on either side of it brackets the cell's rate, and correctly rounded
when the tail at the midpoints to them does. A cell without a value must have
its true value beyond the double range (above the largest double, or below
the smallest positive one).

  tests/reference/check_exact.py [--cells N] [--seed S] [--jobs J] [BINARY]

Without mpmath it says so and exits 0. Exit status 1 when a value is more than
1 ulp off or a cell wrongly has none.
"""
import argparse
import csv
import io
import math
import multiprocessing
import os
import random
import subprocess
import sys

try:
    import mpmath
except ImportError:
    mpmath = None

DIGITS = 50
LARGEST = sys.float_info.max
SMALLEST = 5e-324


def draw_cell(rng):
    """One random cell: the binary's arguments."""
    statistic = rng.choice(["z", "t", "f", "r", "chi2"])
    draw = rng.random()
    if draw < 0.7:
        alpha = 10 ** rng.uniform(-100, 0)
    elif draw < 0.9:
        alpha = 10 ** rng.uniform(-3, 0)
    else:
        alpha = rng.uniform(0.5, 0.999)
    alpha = min(float(f"{alpha:.6g}"), 0.999)
    method = rng.choice(["bonferroni", "bonferroni", "sidak", "holm"])
    comparisons = 1 if rng.random() < 0.4 else int(10 ** rng.uniform(0, 15 if method != "holm" else 1.3))
    args = [statistic, "--alpha", repr(alpha), "--comparisons", str(comparisons), "--method", method]

    def df():
        text = f"{10 ** rng.uniform(-3, 10):.5g}"
        return text if rng.random() < 0.5 else str(max(1, round(float(text))) if float(text) < 1e10 else text)

    if statistic in ("t", "r", "chi2"):
        value = df()
        if statistic == "t" and rng.random() < 0.05:
            value = "inf"
        args += ["--df", value]
    elif statistic == "f":
        args += ["--df1", df(), "--df2", "inf" if rng.random() < 0.1 else df()]
    if statistic in ("z", "t", "r"):
        args += ["--tails", rng.choice(["1", "2"])]
    return args


def run_binary(binary, args):
    done = subprocess.run([binary, *args, "--format", "csv"], capture_output=True, text=True, check=False)
    if done.returncode not in (0, 1):
        raise RuntimeError(f"{args}: status {done.returncode}: {done.stderr.strip()}")
    return list(csv.DictReader(io.StringIO(done.stdout)))


def regularized_beta(a, b, x, y):
    """I(x; a, b) with y = 1 - x: the continued fraction (modified Lentz) on the side where it converges fast."""
    if x * (a + b + 2) > a + 1:
        with mpmath.workdps(DIGITS + 20):
            return 1 - regularized_beta(b, a, y, x)
    with mpmath.workdps(DIGITS + 10):
        tiny = mpmath.mpf(10) ** -(10 * DIGITS)
        epsilon = mpmath.mpf(10) ** -(DIGITS + 5)
        one = mpmath.mpf(1)

        def guarded(value):
            return tiny if abs(value) < tiny else value

        c = one
        d = 1 / guarded(1 - (a + b) * x / (a + 1))
        h = d
        m = 0
        while True:
            m += 1
            for numerator in (m * (b - m) * x / ((a + 2 * m - 1) * (a + 2 * m)),
                              -(a + m) * (a + b + m) * x / ((a + 2 * m) * (a + 2 * m + 1))):
                d = 1 / guarded(1 + numerator * d)
                c = guarded(1 + numerator / c)
                h *= d * c
            if abs(d * c - 1) < epsilon:
                break
        log_prefix = a * mpmath.log(x) + b * mpmath.log(y) - mpmath.log(a) - mpmath.log(mpmath.beta(a, b))
        return mpmath.exp(log_prefix) * h


def regularized_upper_gamma(a, x):
    """Q(a, x), by mpmath, or where its series give up (a above 1e6 far out):
    the continued fraction (modified Lentz) above a + 1, else 1 less the series."""
    try:
        return mpmath.gammainc(a, x, mpmath.inf, regularized=True)
    except mpmath.libmp.NoConvergence:
        pass
    with mpmath.workdps(DIGITS + 20):
        epsilon = mpmath.mpf(10) ** -(DIGITS + 10)
        log_prefix = -x + a * mpmath.log(x) - mpmath.loggamma(a)
        if x > a + 1:
            tiny = mpmath.mpf(10) ** -(10 * DIGITS)
            b = x + 1 - a
            c, d = 1 / tiny, 1 / b
            h = d
            i = 0
            while True:
                i += 1
                an = -i * (i - a)
                b += 2
                d = an * d + b
                d = 1 / (tiny if abs(d) < tiny else d)
                c = b + an / c
                c = tiny if abs(c) < tiny else c
                h *= d * c
                if abs(d * c - 1) < epsilon:
                    return mpmath.exp(log_prefix) * h
        term = total = 1 / a
        n = 0
        while abs(term) > abs(total) * epsilon:
            n += 1
            term *= x / (a + n)
            total += term
        return 1 - mpmath.exp(log_prefix) * total


def upper_tail(row, x):
    """The chance that the row's statistic lies above x, at DIGITS digits."""
    mp = mpmath.mp
    x = mpmath.mpf(x)
    statistic = row["statistic"]
    if statistic == "z":
        return mpmath.erfc(x / mpmath.sqrt(2)) / 2
    if statistic in ("t", "r"):
        df = mpmath.mpf(float(row["df"])) if row["df"] != "inf" else mp.inf
        if statistic == "r":
            if x >= 1:
                return mpmath.mpf(0)
            if x <= -1:
                return mpmath.mpf(1)
            x = x * mpmath.sqrt(df) / mpmath.sqrt((1 - x) * (1 + x))
        if df == mp.inf:
            return mpmath.erfc(x / mpmath.sqrt(2)) / 2
        tail = regularized_beta(df / 2, mpmath.mpf(1) / 2, df / (df + x * x), x * x / (df + x * x)) / 2
        return tail if x >= 0 else 1 - tail
    if statistic == "chi2":
        df = mpmath.mpf(float(row["df"]))
        return regularized_upper_gamma(df / 2, x / 2)
    df1 = mpmath.mpf(float(row["df1"]))
    if row["df2"] == "inf":
        return regularized_upper_gamma(df1 / 2, df1 * x / 2)
    df2 = mpmath.mpf(float(row["df2"]))
    scaled = df1 * x
    return regularized_beta(df2 / 2, df1 / 2, df2 / (df2 + scaled), scaled / (df2 + scaled))


def check_row(row):
    """'rounded', 'ulp' (within 1 ulp, not correctly rounded), 'none' (no value, rightly) or a failure text."""
    mpmath.mp.dps = DIGITS
    rate = mpmath.mpf(float(row["rate"]))
    q = rate / 2 if row["tails"] == "2" else rate
    if row["exact"] == "":
        # Beyond the range: the tail at the largest double is still above q,
        # or (for z, t and r) the tail at the most negative one already below it,
        # or (for F and chi-squared) the tail at the smallest positive double.
        signed = row["statistic"] in ("z", "t", "r")
        if (upper_tail(row, LARGEST) > q or (signed and upper_tail(row, -LARGEST) < q)
                or (not signed and upper_tail(row, mpmath.mpf(SMALLEST) / 2) < q)):
            return "none"
        return f"no value, but one lies in the double range: {row}"
    x = float(row["exact"])
    below, above = math.nextafter(x, -math.inf), math.nextafter(x, math.inf)
    lo_mid = (mpmath.mpf(below) + x) / 2
    hi_mid = (mpmath.mpf(above) + x) / 2
    if upper_tail(row, lo_mid) >= q >= upper_tail(row, hi_mid):
        return "rounded"
    tail_below, tail_above = upper_tail(row, below), upper_tail(row, above)
    if tail_below >= q >= tail_above:
        return "ulp"
    ulps = (upper_tail(row, x) - q) / ((tail_below - tail_above) / 2)
    return f"{mpmath.nstr(ulps, 3)} ulp off: {row}"


def cell_rows(job):
    binary, args = job
    rows = []
    for row in run_binary(binary, args):
        try:
            rows.append((args, row, check_row(row)))
        except (ValueError, ZeroDivisionError, ArithmeticError) as error:
            rows.append((args, row, f"mpmath could not evaluate the tail ({str(error).splitlines()[0]}): {row}"))
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("binary", nargs="?", default=os.path.join("build-test", "bonferroni"))
    parser.add_argument("--cells", type=int, default=10000)
    parser.add_argument("--seed", type=int, default=14)
    parser.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 1))
    options = parser.parse_args()
    if mpmath is None:
        print("check_exact: mpmath is not installed (pip install mpmath); nothing checked")
        return 0
    rng = random.Random(options.seed)
    jobs = [(options.binary, draw_cell(rng)) for _ in range(options.cells)]
    counts = {"rounded": 0, "ulp": 0, "none": 0}
    failures = []
    with multiprocessing.Pool(options.jobs) as pool:
        for rows in pool.imap_unordered(cell_rows, jobs, chunksize=8):
            for args, _, outcome in rows:
                if outcome in counts:
                    counts[outcome] += 1
                else:
                    failures.append(f"{' '.join(args)}: {outcome}")
    total = sum(counts.values()) + len(failures)
    print(f"{total} cells, mpmath {mpmath.__version__} at {DIGITS} digits: {counts['rounded']} correctly rounded, "
          f"{counts['ulp']} within 1 ulp, {counts['none']} rightly without a value, {len(failures)} failed")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
