#!/usr/bin/env python3
"""Writes the reference rows of power_test.cpp: the power of each design at
50 digits (mpmath 1.3.0, dps 60). The critical value is solved at 60 digits
by bisection on the central tail (betainc / gammainc / erfc), the power is
the noncentral tail there (noncentral_reference.py); the correlation's power
integrates the exact density of r (Fisher's hypergeometric form) by mp.quad.
Run: python3 make_power_table.py"""
import mpmath as mp
import noncentral_reference as ref

mp.mp.dps = 60


def bisect(f, lo, hi):
    """The root of an increasing f in [lo, hi]."""
    lo, hi = mp.mpf(lo), mp.mpf(hi)
    for _ in range(400):
        mid = (lo + hi) / 2
        if f(mid) > 0:
            hi = mid
        else:
            lo = mid
    return (lo + hi) / 2


def t_tail(df, c):  # P(T > c), c >= 0, central
    return mp.betainc(df / 2, mp.mpf(0.5), 0, df / (df + c * c), regularized=True) / 2


def critical_t(df, level, tails):
    q = level / 2 if tails == 2 else level
    return bisect(lambda c: q - t_tail(df, c), 0, 1e6)


def critical_f(d1, d2, level):
    return bisect(lambda f: level - mp.betainc(d2 / 2, d1 / 2, 0, d2 / (d2 + d1 * f), regularized=True), 0, 1e8)


def critical_chi2(df, level):
    return bisect(lambda x: level - mp.gammainc(df / 2, x / 2, mp.inf, regularized=True), 0, 1e8)


def critical_z(level, tails):
    q = level / 2 if tails == 2 else level
    return bisect(lambda z: q - ref.Q(z), -50, 50)


def r_density(n, rho, r):
    return ((n - 2) * mp.gamma(n - 1) * (1 - rho ** 2) ** ((n - 1) / 2) * (1 - r ** 2) ** ((n - 4) / 2) /
            (mp.sqrt(2 * mp.pi) * mp.gamma(n - mp.mpf(0.5)) * (1 - rho * r) ** (n - mp.mpf(1.5))) *
            mp.hyp2f1(mp.mpf(0.5), mp.mpf(0.5), n - mp.mpf(0.5), (1 + rho * r) / 2))


def power(kind, effect, n, level, tails=2, ratio=1, k=0, u=0, df=0):
    effect, n, level = mp.mpf(effect), mp.mpf(n), mp.mpf(level)
    if kind in ("two", "one", "paired"):
        if kind == "two":
            n2 = mp.ceil(ratio * n - mp.mpf(10) ** -9)
            nu, ncp = n + n2 - 2, effect * mp.sqrt(n * n2 / (n + n2))
        else:
            nu, ncp = n - 1, effect * mp.sqrt(n)
        c = critical_t(nu, level, tails)
        p = ref.nct_integral(nu, ncp, c, True)
        return p + (ref.nct_integral(nu, ncp, -c, False) if tails == 2 else 0)
    if kind == "z":
        c = critical_z(level, tails)
        ncp = effect * mp.sqrt(n)
        return ref.Q(c - ncp) + (ref.Q(c + ncp) if tails == 2 else 0)
    if kind == "anova":
        d1, d2, lam = k - 1, k * (n - 1), k * n * effect ** 2
        return ref.ncf(d1, d2, lam, critical_f(d1, d2, level), True)
    if kind == "f2":
        d1, d2, lam = u, n - u - 1, effect * n
        return ref.ncf(d1, d2, lam, critical_f(d1, d2, level), True)
    if kind == "chi2":
        return ref.ncchi2(df, effect ** 2 * n, critical_chi2(df, level), True)
    if kind == "r":
        t = critical_t(n - 2, level, tails)
        rc = t / mp.sqrt(t * t + n - 2)
        dens = lambda r: r_density(n, effect, r)
        upper = mp.quad(dens, mp.linspace(rc, 1, 9))
        if tails == 1:
            return upper
        return upper + mp.quad(dens, mp.linspace(-1, -rc, 9))


CASES = [
    # design, effect, n, alpha per comparison, tails, extra
    ("two", 0.5, 64, 0.05, 2, {}),
    ("two", 0.5, 63, 0.05, 2, {}),
    ("two", 0.5, 64, 0.005, 2, {}),
    ("two", 0.2, 1000, 5e-8, 2, {}),
    ("two", 0.5, 40, 0.05, 2, {"ratio": 2}),
    ("two", 0.8, 21, 0.01, 1, {"ratio": 1.5}),
    ("two", 7, 3, 0.01, 2, {}),
    ("two", 7, 2, 0.01, 2, {}),
    ("two", 7, 2, 0.05, 2, {}),
    ("two", 0.5, 109, 0.005, 2, {}),
    ("two", 0.5, 108, 0.005, 2, {}),
    ("two", 0.5, 188, 0.005, 2, {}),
    ("two", 0.5, 187, 0.005, 2, {}),
    ("one", 0.3, 90, 0.05, 1, {}),
    ("one", 0.05, 20000, 1e-6, 2, {}),
    ("paired", 1.2, 10, 0.001, 2, {}),
    ("z", 0.5, 30, 0.05, 2, {}),
    ("z", 0.1, 2000, 1e-6, 1, {}),
    ("anova", 0.28, 20, 0.05, 1, {"k": 4}),
    ("anova", 0.25, 50, 0.005, 1, {"k": 3}),
    ("anova", 0.1, 400, 0.05 / 6, 1, {"k": 8}),
    ("f2", 0.15, 50, 0.05, 1, {"u": 3}),
    ("f2", 0.02, 1000, 1e-4, 1, {"u": 10}),
    ("chi2", 0.3, 100, 0.05, 1, {"df": 3}),
    ("chi2", 0.1, 2000, 5e-8, 1, {"df": 1}),
    ("r", 0.3, 50, 0.05, 2, {}),
    ("r", 0.5, 30, 0.01, 1, {}),
    ("r", 0.1, 1000, 0.0025, 2, {}),
]

if __name__ == "__main__":
    for kind, effect, n, level, tails, extra in CASES:
        value = power(kind, effect, n, level, tails, **extra)
        args = ", ".join(f"{k}={v}" for k, v in extra.items())
        print(f'    {{"{kind}", {effect!r}, {n}, {level!r}, {tails}, {{{args}}}, "{ref.show(value)}"}},', flush=True)
