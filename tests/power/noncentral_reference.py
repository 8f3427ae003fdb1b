#!/usr/bin/env python3
"""Reference tails of the noncentral t, chi-squared and F distributions, and
planning powers, at 50 significant digits with mpmath 1.3.0 (pyenv python3).

Each value is worked out from the double inputs exactly as written, with
mp.dps = 60 and the tails computed twice where two formulas exist:
  t:   the integral over the chi scale S = sqrt(V / df),
       P(T > t) = int_0^inf g(s) Q(t s - ncp) ds, by mp.quad split about the
       integrand's peak; where df <= 2000 and the tail is above 1e-250, checked
       against the Poisson series of regularised incomplete beta functions
       (Lenth's form) at 400 digits, which no cancellation can reach.
  chi2: the Poisson mixture of regularised incomplete gamma functions.
  F:   the Poisson mixture of regularised incomplete beta functions.
The integral passes by the singular s^(df - 1) at 0 for a fractional df below
2: there the series is the reference (noncentral_tails_test.cpp says which).
Imported by make_noncentral_tables.py and make_power_table.py.
"""
import sys
import mpmath as mp

mp.mp.dps = 60


def Q(z):
    return mp.erfc(z / mp.sqrt(2)) / 2


def chi_scale_log_density(nu, s):
    a = nu / 2
    return mp.log(2) + a * mp.log(a) - mp.loggamma(a) + (nu - 1) * mp.log(s) - nu * s * s / 2


def nct_integral(nu, ncp, t, upper):
    """P(T > t) (upper) or P(T < t) for T = (Z + ncp) / sqrt(V / nu)."""
    nu, ncp, t = mp.mpf(nu), mp.mpf(ncp), mp.mpf(t)
    al, be = (t, -ncp) if upper else (-t, ncp)

    def logf(s):
        return chi_scale_log_density(nu, s) + mp.log(Q(al * s + be))

    # The log integrand is concave in s: its peak by bisection on the slope,
    # its width from the curvature there, and panels two widths wide out to
    # where it has fallen by e^-140.
    def slope(s):
        z = al * s + be
        mills = mp.npdf(z) / Q(z)
        first = 0 if nu == 1 else (nu - 1) / s
        return first - nu * s - al * mills

    def curvature(s):
        z = al * s + be
        m = mp.npdf(z) / Q(z)
        first = 0 if nu == 1 else (nu - 1) / s ** 2
        return -first - nu - al * al * m * (m - z)

    hi = mp.mpf(1)
    while slope(hi) > 0:
        hi *= 2
    tiny = mp.mpf(10) ** -(mp.mp.dps + 400)
    if slope(tiny) <= 0:
        peak = mp.mpf(0)
    else:
        lo = mp.mpf(0)
        for _ in range(400):
            mid = (lo + hi) / 2
            if slope(mid) > 0:
                lo = mid
            else:
                hi = mid
        peak = (lo + hi) / 2
    width = 1 / mp.sqrt(-curvature(max(peak, tiny)))
    top = logf(peak) if peak > 0 else (logf(tiny) if nu > 1 else logf(tiny))
    pts = [peak]
    k = 1
    while True:
        x = peak - 2 * k * width
        if x <= 0:
            pts.insert(0, mp.mpf(0))
            break
        pts.insert(0, x)
        if logf(x) < top - 140:
            break
        k += 1
    k = 1
    while True:
        x = peak + 2 * k * width
        pts.append(x)
        if logf(x) < top - 140:
            break
        k += 1
    pts = sorted(set(pts))
    # mp.quad's tolerance is absolute: the integrand is scaled to 1 at its
    # peak and the variable to the width, u = (s - peak) / width.
    us = [(x - peak) / width for x in pts]
    scaled = mp.quad(lambda u: mp.exp(logf(peak + width * u) - top) if peak + width * u > 0 or nu == 1
                     else mp.mpf(0), us)
    return scaled * width * mp.exp(top)


def nct_series(nu, ncp, t, upper):
    """Lenth's series at 400 digits, for t >= 0; the other side by reflection."""
    with mp.workdps(400):
        nu, ncp, t = mp.mpf(nu), mp.mpf(ncp), mp.mpf(t)
        if t < 0:
            return nct_series(nu, -ncp, -t, not upper)
        x = t * t / (t * t + nu)
        half = ncp * ncp / 2
        total = mp.mpf(0)
        j = 0
        while True:
            p = mp.exp(-half) * half ** j / mp.factorial(j)
            q = ncp * mp.exp(-half) * half ** j / (mp.sqrt(2) * mp.gamma(j + mp.mpf(1.5)))
            term = p * mp.betainc(j + mp.mpf(0.5), nu / 2, 0, x, regularized=True) + \
                q * mp.betainc(j + 1, nu / 2, 0, x, regularized=True)
            total += term
            if j > half and abs(term) < mp.mpf(10) ** -420:
                break
            j += 1
        lower = Q(ncp) + total / 2
        return 1 - lower if upper else lower


def ncchi2(nu, lam, x, upper):
    nu, lam, x = mp.mpf(nu), mp.mpf(lam), mp.mpf(x)
    mu = lam / 2
    j0 = int(mp.floor(mu))
    total = mp.mpf(0)

    def term(j):
        w = mp.exp(-mu + j * mp.log(mu) - mp.loggamma(j + 1)) if mu > 0 else mp.mpf(1 if j == 0 else 0)
        g = mp.gammainc(nu / 2 + j, x / 2, mp.inf, regularized=True) if upper else \
            mp.gammainc(nu / 2 + j, 0, x / 2, regularized=True)
        return w * g
    for direction in (1, -1):
        j = j0 if direction == 1 else j0 - 1
        while j >= 0:
            v = term(j)
            total += v
            if v < total * mp.mpf(10) ** -55 and abs(j - j0) > 5 * mp.sqrt(mu + 1):
                break
            j += direction
            if mu == 0:
                break
    return total


def ncf(d1, d2, lam, f, upper):
    d1, d2, lam, f = mp.mpf(d1), mp.mpf(d2), mp.mpf(lam), mp.mpf(f)
    x = d1 * f / (d1 * f + d2)
    mu = lam / 2
    j0 = int(mp.floor(mu))
    total = mp.mpf(0)

    def term(j):
        w = mp.exp(-mu + j * mp.log(mu) - mp.loggamma(j + 1)) if mu > 0 else mp.mpf(1 if j == 0 else 0)
        if upper:
            b = mp.betainc(d2 / 2, d1 / 2 + j, 0, 1 - x, regularized=True)
        else:
            b = mp.betainc(d1 / 2 + j, d2 / 2, 0, x, regularized=True)
        return w * b
    for direction in (1, -1):
        j = j0 if direction == 1 else j0 - 1
        while j >= 0:
            v = term(j)
            total += v
            if v < total * mp.mpf(10) ** -55 and abs(j - j0) > 5 * mp.sqrt(mu + 1):
                break
            j += direction
            if mu == 0:
                break
    return total


def show(v):
    return mp.nstr(v, 50, min_fixed=1, max_fixed=0)
