#!/usr/bin/env python3
"""Reference values for the decisions of bonferroni pairwise.

Worked out with mpmath alone (pyenv python3, mpmath 1.3.0) at 40 digits, from
the definitions, apart from the C++ code:

  p-value of Student's t with v df: two-sided I_{v/(v+t^2)}(v/2, 1/2), one-sided
  half of it above 0 and 1 - half below (v infinite: erfc(|t|/sqrt 2), or its
  half); then over m comparisons, the ones not given as p-values of 1:
  bonferroni min(1, m p); sidak 1 - (1 - p)^m;
  holm / holm-sidak: the running maximum over the ranks j <= i of
    (m - j + 1) p_(j), or 1 - (1 - p_(j))^(m - j + 1);
  hochberg: the running minimum over j >= i of (m - j + 1) p_(j);
  hommel: the largest Simes p-value min_j |I| p_(j:I) / j over every set I of
    the m hypotheses that holds i (all 2^m sets, by brute force);
  bh: the running minimum over j >= i of m p_(j) / j; by: that times
    sum_{k=1}^m 1/k; each at most 1.

  pairwise_references.py TAILS DF M T1 [T2 ...]
prints the p-value and each method's adjusted values, to 20 digits.
"""
import itertools
import sys

import mpmath as mp

mp.mp.dps = 40
METHODS = ["bonferroni", "sidak", "holm", "holm-sidak", "hochberg", "hommel", "bh", "by"]


def p_value(t, v, tails):
    t = mp.mpf(t)
    if v == "inf":
        both = mp.erfc(abs(t) / mp.sqrt(2))
    else:
        v = mp.mpf(v)
        both = mp.betainc(v / 2, mp.mpf(1) / 2, 0, v / (v + t * t), regularized=True)
    if tails == 2:
        return both
    return both / 2 if t >= 0 else 1 - both / 2


def step(p, m, rate, down):
    """Holm-like (down) or Hochberg-like (up) running bounds over the ranks."""
    order = sorted(range(len(p)), key=lambda i: p[i])
    out = [None] * len(p)
    ranks = range(len(order)) if down else reversed(range(len(order)))
    bound = mp.mpf(0) if down else mp.mpf(1)
    for r in ranks:
        value = min(mp.mpf(1), rate(p[order[r]], r + 1))
        bound = max(bound, value) if down else min(bound, value)
        out[order[r]] = bound
    return out


def hommel(p, m):
    full = list(p) + [mp.mpf(1)] * (m - len(p))
    out = []
    for i in range(len(p)):
        largest = mp.mpf(0)
        others = [j for j in range(m) if j != i]
        for size in range(0, m):
            for rest in itertools.combinations(others, size):
                chosen = sorted([full[i]] + [full[j] for j in rest])
                n = len(chosen)
                simes = min(n * chosen[j] / (j + 1) for j in range(n))
                largest = max(largest, simes)
        out.append(min(mp.mpf(1), largest))
    return out


def adjusted(p, m, method):
    if method == "bonferroni":
        return [min(mp.mpf(1), m * x) for x in p]
    if method == "sidak":
        return [1 - (1 - x) ** m for x in p]
    if method == "holm":
        return step(p, m, lambda x, j: (m - j + 1) * x, True)
    if method == "holm-sidak":
        return step(p, m, lambda x, j: 1 - (1 - x) ** (m - j + 1), True)
    if method == "hochberg":
        return step(p, m, lambda x, j: (m - j + 1) * x, False)
    if method == "hommel":
        return hommel(p, m)
    bh = step(p, m, lambda x, j: m * x / j, False)
    if method == "bh":
        return bh
    harmonic = sum(mp.mpf(1) / k for k in range(1, m + 1))
    return [min(mp.mpf(1), x * harmonic) for x in bh]


def main(argv):
    tails, v, m = int(argv[1]), argv[2], int(argv[3])
    p = [p_value(t, v, tails) for t in argv[4:]]
    print("p", " ".join(mp.nstr(x, 20) for x in p))
    for method in METHODS:
        print(method, " ".join(mp.nstr(x, 20) for x in adjusted(p, m, method)))


if __name__ == "__main__":
    main(sys.argv)
