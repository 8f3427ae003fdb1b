#!/usr/bin/env python3
"""Reference values for the studentized range and Dunnett's distribution.

Worked out with mpmath alone (pyenv python3, mpmath 1.3.0) at 34 digits, in
forms chosen apart from the C++ code's (no sinh map, no chi-scale peak search,
no expm1/log1p forms):

  studentized range, infinite df, by Gauss-Legendre on 1.5-wide panels
  (24 nodes each) over z in [w/2 - 10, max(w/2, 3) + 10]:
    P(R > w) = k * int phi(z) * b * sum_{j=0}^{k-2} a^j d^(k-2-j) dz,
    a = Phi(z), b = Phi(z - w), d = a - b   (a^(k-1) - d^(k-1) factored, so no
    difference of near-equal powers is ever taken; for more than 12 groups
    under the chi-scale integral, the plain difference at 94 digits);
  finite df, by mpmath's tanh-sinh quadrature in u = log s over a range whose
  ends are bounded by the chi-squared tails and a Bonferroni bound, split at
  the integrand's peak found on a coarse scan:
    P(Q > q) = int f_v(s) P(R > q s) ds, s = chi_v / sqrt(v);
  Dunnett, correlations l_i l_j (l_i^2 = n_i / (n_i + n_0)):
    P(max |T_i| <= c) = int f_v(s) int phi(y) prod_i [Phi((c s - l_i y)/r_i)
                        - Phi((-c s - l_i y)/r_i)] dy ds,  r_i = sqrt(1 - l_i^2)
    (one-sided: prod_i Phi((c s - l_i y)/r_i)); upper tail 1 - that.
Two comparisons, a second form that shares nothing with the product form
above (no common factor): Plackett's identity, d/dr Phi_2(a, b; r) =
phi_2(a, b; r), averaged over s (E exp(-s^2 Q / 2) = (1 + Q/v)^(-v/2), the
chi-squared moment generating function), gives
    P(T_1 <= c, T_2 <= c) = E_s Phi(c s)^2
                            + int_0^rho (1 + Q(r)/v)^(-v/2) / (2 pi sqrt(1 - r^2)) dr,
    Q(r) = (a^2 - 2 r a b + b^2) / (1 - r^2) at a = b = c,
and two-sided, by inclusion and exclusion over the four corners,
    P(|T_1| <= c, |T_2| <= c) = E_s (2 Phi(c s) - 1)^2 + 2 int_0^rho [g(c, c) - g(c, -c)] dr;
E_s by tanh-sinh over s, the r integral by tanh-sinh over [0, rho]
(v = inf: exp(-Q/2), s = 1).
Quantiles are roots of ln(tail) - ln(alpha) in ln q, by the secant method from
a start given as an argument, until a step moves ln q by less than 1e-31.

  references.py tail K DF Q
  references.py quantile K DF ALPHA Q0
  references.py dunnett TAILS DF ALPHA C0 N0 N1 [N2 ...]   (sizes: the control first)
  references.py dunnett-tail TAILS DF C N0 N1 [N2 ...]       (the upper tail at C)
  references.py dunnett-pair TAILS DF ALPHA C0 N0 N1 N2      (two comparisons, Plackett's form)
"""
import sys
import mpmath as mp
from mpmath.calculus.quadrature import GaussLegendre

mp.mp.dps = 34
_nodes = {}


def gl_nodes(degree):
    key = (degree, mp.mp.prec)
    if key not in _nodes:
        _nodes[key] = GaussLegendre(mp.mp).calc_nodes(degree, mp.mp.prec)
    return _nodes[key]


def panels(f, a, b, width, degree=5):
    """Gauss-Legendre over [a, b] cut into panels no wider than `width`."""
    n = max(1, int(mp.ceil((b - a) / width)))
    h = (b - a) / n
    total = mp.mpf(0)
    for i in range(n):
        lo = a + i * h
        half = h / 2
        mid = lo + half
        total += half * mp.fsum(w * f(mid + half * x) for x, w in gl_nodes(degree))
    return total


def chi_log_density(v):
    """log of the density of u = log s, s = chi_v / sqrt(v) (the factor ds/du = s included)."""
    v = mp.mpf(v)
    log_c = (v / 2) * mp.log(v) - mp.loggamma(v / 2) - (v / 2 - 1) * mp.log(2)
    return lambda u: log_c + v * u - v * mp.exp(2 * u) / 2


def range_tail(k, w, degree=4, direct=False):
    w = mp.mpf(w)
    if w <= 0:
        return mp.mpf(1)
    m = k - 2

    def f(z):
        a = mp.ncdf(z)
        b = mp.ncdf(z - w)
        d = a - b
        powers_d = [mp.mpf(1)]
        for _ in range(m):
            powers_d.append(powers_d[-1] * d)
        s = mp.mpf(0)
        power_a = mp.mpf(1)
        for j in range(m + 1):
            s += power_a * powers_d[m - j]
            power_a *= a
        return mp.npdf(z) * b * s

    def f_direct(z):
        # Many groups: the difference of powers itself, with 60 more digits
        # than the cancellation can take where the tail is 1e-40 of the whole.
        with mp.workdps(mp.mp.dps + 60):
            a = mp.ncdf(z)
            d = a - mp.ncdf(z - w)
            return +(mp.npdf(z) * (a ** (k - 1) - d ** (k - 1)))

    if direct:
        return k * panels(f_direct, w / 2 - 10, max(w / 2, mp.mpf(3)) + 10, mp.mpf(1.5), degree)

    return k * panels(f, w / 2 - 10, max(w / 2, mp.mpf(3)) + 10, mp.mpf(1.5), degree)


def outer(v, log_inner, lower_bound, upper_bound_at):
    """int f_v(s) inner(s) ds in u = log s; log_inner(u, coarse) is the log of the inner part."""
    v = mp.mpf(v)
    log_f = chi_log_density(v)
    target = lower_bound * mp.mpf(10) ** -40
    # Left end: the chi-squared lower tail below it is under the target.
    u_lo = mp.mpf(-1)
    while mp.gammainc(v / 2, 0, v * mp.exp(2 * u_lo) / 2, regularized=True) > target:
        u_lo -= 1
    u_hi = mp.mpf(1)
    while min(mp.gammainc(v / 2, v * mp.exp(2 * u_hi) / 2, mp.inf, regularized=True), upper_bound_at(mp.exp(u_hi))) > target:
        u_hi += mp.mpf(0.25)
    # A coarse scan for the peak and its width.
    with mp.workdps(15):
        grid = [u_lo + (u_hi - u_lo) * i / 160 for i in range(161)]
        values = [log_f(u) + log_inner(u, True) for u in grid]
        top = max(range(len(grid)), key=lambda i: values[i])
        # the points within 60 of the top's log, to set the width
        inside = [grid[i] for i in range(len(grid)) if values[i] > values[top] - 3]
    centre = grid[top]
    width = max((max(inside) - min(inside)) / 2 if len(inside) > 1 else (u_hi - u_lo) / 160, (u_hi - u_lo) / 400)
    pts = set([u_lo, u_hi])
    for j in (-16, -8, -4, -2, -1, 0, 1, 2, 4, 8, 16):
        p = centre + j * width
        if u_lo < p < u_hi:
            pts.add(p)
    pts = sorted(pts)
    return mp.quad(lambda u: mp.exp(log_f(u) + log_inner(u, False)), pts)


def tukey_tail(k, v, q):
    q = mp.mpf(q)
    if v == "inf":
        return range_tail(k, q)
    # P(|t_v| > q / sqrt 2), a pair's share, bounds the tail below.
    lower = mp.betainc(mp.mpf(v) / 2, mp.mpf(0.5), 0, mp.mpf(v) / (mp.mpf(v) + q * q / 2), regularized=True)
    pairs = mp.mpf(k * (k - 1)) / 2
    upper_at = lambda s: pairs * mp.erfc(q * s / 2)

    def log_inner(u, coarse):
        w = q * mp.exp(u)
        return mp.log(range_tail(k, w, 3 if coarse else 4, k > 12))

    return outer(v, log_inner, lower, upper_at)


def dunnett_lower(lams, tails, x, degree=4):
    """P(max T_i <= x) (one-sided) or P(max |T_i| <= x) (two-sided), known variance."""
    rs = [mp.sqrt(1 - l * l) for l in lams]

    def f(y):
        p = mp.npdf(y)
        for l, r in zip(lams, rs):
            if tails == 2:
                p *= mp.ncdf((x - l * y) / r) - mp.ncdf((-x - l * y) / r)
            else:
                p *= mp.ncdf((x - l * y) / r)
        return p

    reach = max(lams) * x + 12
    return panels(f, -reach, reach, min(1, min(rs) * 2), degree)


def dunnett_tail(lams, tails, v, c):
    c = mp.mpf(c)
    if v == "inf":
        return 1 - dunnett_lower(lams, tails, c)
    m = len(lams)
    lower = mp.betainc(mp.mpf(v) / 2, mp.mpf(0.5), 0, mp.mpf(v) / (mp.mpf(v) + c * c), regularized=True) / (2 if tails == 1 else 1)
    upper_at = lambda s: m * mp.erfc(c * s / mp.sqrt(2)) * (1 if tails == 2 else mp.mpf(0.5))

    def log_inner(u, coarse):
        tail = 1 - dunnett_lower(lams, tails, c * mp.exp(u), 3 if coarse else 4)
        # The coarse scan's tail can round to 0 or below where it is tiny.
        return mp.log(tail) if tail > 0 else -mp.mpf(10) ** 6

    return outer(v, log_inner, lower, upper_at)


def chi_mean(v, h):
    """E h(s), s = chi_v / sqrt(v), by tanh-sinh over s, split around the peak near s = 1."""
    v = mp.mpf(v)
    log_c = mp.log(2) + (v / 2) * mp.log(v / 2) - mp.loggamma(v / 2)
    f = lambda s: h(s) * mp.exp(log_c + (v - 1) * mp.log(s) - v * s * s / 2) if s > 0 else mp.mpf(0)
    w = 1 / mp.sqrt(2 * v)
    pts = [mp.mpf(0)] + [1 + j * w for j in (-8, -4, -2, -1, 0, 1, 2, 4, 8, 16) if 1 + j * w > 0] + [mp.inf]
    return mp.quad(f, sorted(set(pts)))


def pair_tail(rho, tails, v, c):
    """P(max T_i > c) or P(max |T_i| > c) for two comparisons with correlation rho."""
    c = mp.mpf(c)

    def g(a, b, r):
        q = (a * a - 2 * r * a * b + b * b) / (1 - r * r)
        e = mp.exp(-q / 2) if v == "inf" else (1 + q / v) ** (-v / 2)
        return e / (2 * mp.pi * mp.sqrt(1 - r * r))

    if tails == 1:
        free = lambda s: mp.ncdf(c * s) ** 2
        bond = mp.quad(lambda r: g(c, c, r), [0, rho])
    else:
        free = lambda s: (2 * mp.ncdf(c * s) - 1) ** 2
        bond = 2 * mp.quad(lambda r: g(c, c, r) - g(c, -c, r), [0, rho])
    lower = (free(1) if v == "inf" else chi_mean(v, free)) + bond
    return 1 - lower


def solve(tail, alpha, x0):
    alpha = mp.mpf(alpha)
    g = lambda u: mp.log(tail(mp.exp(u))) - mp.log(alpha)
    u0 = mp.log(mp.mpf(x0))
    root = mp.findroot(g, (u0, u0 + mp.mpf("1e-9")), solver="secant", tol=mp.mpf(10) ** -31, maxsteps=30)
    return mp.exp(root)


def main(argv):
    kind = argv[1]
    if kind == "tail":
        k, v, q = int(argv[2]), argv[3], argv[4]
        print(mp.nstr(tukey_tail(k, v if v == "inf" else mp.mpf(v), q), 32))
    elif kind == "quantile":
        k, v, alpha, q0 = int(argv[2]), argv[3], argv[4], argv[5]
        vv = v if v == "inf" else mp.mpf(v)
        print(mp.nstr(solve(lambda q: tukey_tail(k, vv, q), alpha, q0), 32))
    elif kind == "dunnett":
        tails, v, alpha, c0 = int(argv[2]), argv[3], argv[4], argv[5]
        sizes = [mp.mpf(n) for n in argv[6:]]
        lams = [mp.sqrt(n / (n + sizes[0])) for n in sizes[1:]]
        vv = v if v == "inf" else mp.mpf(v)
        print(mp.nstr(solve(lambda c: dunnett_tail(lams, tails, vv, c), alpha, c0), 32))
    elif kind == "dunnett-tail":
        tails, v, c = int(argv[2]), argv[3], argv[4]
        sizes = [mp.mpf(n) for n in argv[5:]]
        lams = [mp.sqrt(n / (n + sizes[0])) for n in sizes[1:]]
        print(mp.nstr(dunnett_tail(lams, tails, v if v == "inf" else mp.mpf(v), c), 32))
    elif kind == "dunnett-pair":
        tails, v, alpha, c0 = int(argv[2]), argv[3], argv[4], argv[5]
        n0, n1, n2 = (mp.mpf(n) for n in argv[6:9])
        rho = mp.sqrt(n1 / (n1 + n0) * n2 / (n2 + n0))
        vv = v if v == "inf" else mp.mpf(v)
        print(mp.nstr(solve(lambda c: pair_tail(rho, tails, vv, c), alpha, c0), 32))


if __name__ == "__main__":
    main(sys.argv)
