#include "adjust/smoothing_spline.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <stdexcept>

// A cubic B-spline basis with a knot at each x scaled to [0, 1], the fit
// minimising the residual sum of squares plus lambda times the integral of the
// squared second derivative. lambda is ratio * 256^(3 spar - 1), ratio the
// trace of X'X over that of the penalty's Gram matrix (the 3rd to the 4th
// last basis function), and spar the point of [-1.5, 1.5] where Brent's
// search, with R's tolerances, finds the fit's degrees of freedom (the trace
// of the smoother) nearest df. The fit given is the last one the search
// computed, as R gives it, which need not be the one at the spar it reports.

namespace bonferroni::adjust {
namespace {

using Matrix = std::vector<std::vector<double>>;

class Basis {
 public:
  explicit Basis(std::span<const double> x) {
    for (int i = 0; i < 3; ++i) knots_.push_back(x.front());
    knots_.insert(knots_.end(), x.begin(), x.end());
    for (int i = 0; i < 3; ++i) knots_.push_back(x.back());
  }

  std::size_t size() const { return knots_.size() - 4; }
  double knot(std::size_t i) const { return knots_[i]; }

  // The interval [t(l), t(l + 1)) that holds x, the last one for the last x.
  std::size_t interval(double x) const {
    std::size_t l = 3;
    while (l + 1 < size() && knots_[l + 1] <= x) ++l;
    return l;
  }

  // The four cubic B-splines not zero on interval l, B(l - 3) to B(l), at x.
  std::array<double, 4> values(std::size_t l, double x) const { return order_values<4>(l, x); }

  // Their second derivatives at x, x in the closure of interval l.
  std::array<double, 4> second_derivatives(std::size_t l, double x) const {
    const std::array<double, 2> linear = order_values<2>(l, x);  // B(l - 1, 2), B(l, 2)
    auto b2 = [&](std::size_t i) { return i + 1 == l ? linear[0] : i == l ? linear[1] : 0.0; };
    auto slope = [this](double value, std::size_t from, std::size_t to) {
      const double width = knots_[to] - knots_[from];
      return width > 0 ? value / width : 0.0;
    };
    auto b3_slope = [&](std::size_t i) { return 2 * (slope(b2(i), i, i + 2) - slope(b2(i + 1), i + 1, i + 3)); };
    std::array<double, 4> out{};
    for (std::size_t r = 0; r < 4; ++r) {
      const std::size_t j = l - 3 + r;
      out[r] = 3 * (slope(b3_slope(j), j, j + 3) - slope(b3_slope(j + 1), j + 1, j + 4));
    }
    return out;
  }

 private:
  // de Boor's recurrence: the B-splines of order k not zero on interval l.
  template <std::size_t k>
  std::array<double, k> order_values(std::size_t l, double x) const {
    std::array<double, k> b{};
    std::array<double, k> right{};
    std::array<double, k> left{};
    b[0] = 1;
    for (std::size_t j = 1; j < k; ++j) {
      right[j] = knots_[l + j] - x;
      left[j] = x - knots_[l + 1 - j];
      double saved = 0;
      for (std::size_t i = 0; i < j; ++i) {
        const double term = b[i] / (right[i + 1] + left[j - i]);
        b[i] = saved + right[i + 1] * term;
        saved = left[j - i] * term;
      }
      b[j] = saved;
    }
    return b;
  }

  std::vector<double> knots_;
};

// The integral of B(i)'' B(j)'' over [0, 1], B'' linear on each interval; the
// quadratic term's weight is R's 0.333.
Matrix penalty(const Basis& basis) {
  const std::size_t nk = basis.size();
  Matrix sigma(nk, std::vector<double>(nk, 0.0));
  for (std::size_t l = 3; l < nk; ++l) {
    const double width = basis.knot(l + 1) - basis.knot(l);
    if (width <= 0) continue;
    const std::array<double, 4> start = basis.second_derivatives(l, basis.knot(l));
    const std::array<double, 4> end = basis.second_derivatives(l, basis.knot(l + 1));
    for (std::size_t a = 0; a < 4; ++a) {
      for (std::size_t b = 0; b < 4; ++b) {
        const double ya = start[a], yb = start[b];
        const double da = end[a] - start[a], db = end[b] - start[b];
        sigma[l - 3 + a][l - 3 + b] += width * (ya * yb + (da * yb + db * ya) * 0.50 + da * db * 0.3330);
      }
    }
  }
  return sigma;
}

// Cholesky's factor of a symmetric positive definite matrix, lower.
Matrix cholesky(Matrix a) {
  const std::size_t n = a.size();
  for (std::size_t j = 0; j < n; ++j) {
    double d = a[j][j];
    for (std::size_t k = 0; k < j; ++k) d -= a[j][k] * a[j][k];
    if (!(d > 0)) throw std::domain_error("the smoothing spline's system is not positive definite");
    a[j][j] = std::sqrt(d);
    for (std::size_t i = j + 1; i < n; ++i) {
      double s = a[i][j];
      for (std::size_t k = 0; k < j; ++k) s -= a[i][k] * a[j][k];
      a[i][j] = s / a[j][j];
    }
  }
  return a;
}

std::vector<double> solve(const Matrix& factor, std::vector<double> b) {
  const std::size_t n = factor.size();
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t k = 0; k < i; ++k) b[i] -= factor[i][k] * b[k];
    b[i] /= factor[i][i];
  }
  for (std::size_t i = n; i-- > 0;) {
    for (std::size_t k = i + 1; k < n; ++k) b[i] -= factor[k][i] * b[k];
    b[i] /= factor[i][i];
  }
  return b;
}

class Smoother {
 public:
  Smoother(std::span<const double> x, std::span<const double> y, double df)
      : basis_(x), x_(x.begin(), x.end()), df_(df), sigma_(penalty(basis_)) {
    const std::size_t nk = basis_.size();
    gram_.assign(nk, std::vector<double>(nk, 0.0));
    xty_.assign(nk, 0.0);
    for (std::size_t i = 0; i < x.size(); ++i) {
      const std::size_t l = basis_.interval(x[i]);
      const std::array<double, 4> b = basis_.values(l, x[i]);
      for (std::size_t a = 0; a < 4; ++a) {
        xty_[l - 3 + a] += y[i] * b[a];
        for (std::size_t c = 0; c < 4; ++c) gram_[l - 3 + a][l - 3 + c] += b[a] * b[c];
      }
    }
    double t1 = 0, t2 = 0;
    for (std::size_t i = 2; i + 3 < nk; ++i) {
      t1 += gram_[i][i];
      t2 += sigma_[i][i];
    }
    ratio_ = t1 / t2;
  }

  // The criterion at spar, 3 + (df - trace)^2, the fit kept.
  double criterion(double spar) {
    const double lambda = ratio_ * std::pow(16.0, spar * 6.0 - 2.0);
    Matrix system = gram_;
    for (std::size_t i = 0; i < system.size(); ++i) {
      for (std::size_t j = 0; j < system.size(); ++j) system[i][j] += lambda * sigma_[i][j];
    }
    const Matrix factor = cholesky(std::move(system));
    const std::vector<double> coef = solve(factor, xty_);
    fit_.fitted.assign(x_.size(), 0.0);
    double trace = 0;
    for (std::size_t i = 0; i < x_.size(); ++i) {
      const std::size_t l = basis_.interval(x_[i]);
      const std::array<double, 4> b = basis_.values(l, x_[i]);
      std::vector<double> row(basis_.size(), 0.0);
      for (std::size_t a = 0; a < 4; ++a) {
        fit_.fitted[i] += coef[l - 3 + a] * b[a];
        row[l - 3 + a] = b[a];
      }
      const std::vector<double> spread = solve(factor, row);
      for (std::size_t a = 0; a < 4; ++a) trace += b[a] * spread[l - 3 + a];
    }
    fit_.df = trace;
    return 3 + (df_ - trace) * (df_ - trace);
  }

  SmoothingSplineFit& fit() { return fit_; }

 private:
  Basis basis_;
  std::vector<double> x_;
  double df_;
  Matrix sigma_;
  Matrix gram_;
  std::vector<double> xty_;
  double ratio_ = 0;
  SmoothingSplineFit fit_;
};

}  // namespace

SmoothingSplineFit fit_smoothing_spline(std::span<const double> x, std::span<const double> y, double df) {
  if (x.size() < 4 || y.size() != x.size() || !(df > 1 && df <= static_cast<double>(x.size()))) {
    throw std::invalid_argument("a smoothing spline needs 4 or more points and 1 < df <= their count");
  }
  std::vector<double> scaled(x.size());
  const double range = x.back() - x.front();
  for (std::size_t i = 0; i < x.size(); ++i) scaled[i] = (x[i] - x.front()) / range;
  Smoother smoother(scaled, y, df);

  // Brent's minimisation without derivatives, R's control.spar defaults.
  constexpr double kGolden = 0.381966011250105151795;
  constexpr double kTolerance = 1e-4;
  constexpr double kRelative = 2e-8;
  constexpr int kMaxIterations = 500;
  double a = -1.5, b = 1.5;
  double v = a + kGolden * (b - a), w = v, x0 = v;
  double d = 0, e = 0;
  double fx = smoother.criterion(x0), fv = fx, fw = fx;
  for (int iteration = 1;; ++iteration) {
    const double xm = (a + b) * 0.5;
    const double tol1 = kRelative * std::fabs(x0) + kTolerance / 3;
    const double tol2 = tol1 * 2;
    if (std::fabs(x0 - xm) <= tol2 - (b - a) * 0.5 || iteration > kMaxIterations) break;
    bool golden = true;
    if (std::fabs(e) > tol1) {
      double r = (x0 - w) * (fx - fv);
      double q = (x0 - v) * (fx - fw);
      double p = (x0 - v) * q - (x0 - w) * r;
      q = (q - r) * 2;
      if (q > 0) p = -p;
      q = std::fabs(q);
      r = e;
      e = d;
      if (!(std::fabs(p) >= std::fabs(0.5 * q * r) || q == 0) && !(p <= q * (a - x0) || p >= q * (b - x0))) {
        d = p / q;
        const double u = x0 + d;
        if (u - a < tol2 || b - u < tol2) d = std::copysign(tol1, xm - x0);
        golden = false;
      }
    }
    if (golden) {
      e = x0 >= xm ? a - x0 : b - x0;
      d = kGolden * e;
    }
    const double u = x0 + (std::fabs(d) >= tol1 ? d : std::copysign(tol1, d));
    const double fu = smoother.criterion(u);
    if (fu <= fx) {
      (u >= x0 ? a : b) = x0;
      v = w, fv = fw;
      w = x0, fw = fx;
      x0 = u, fx = fu;
    } else {
      (u < x0 ? a : b) = u;
      if (fu <= fw || w == x0) {
        v = w, fv = fw;
        w = u, fw = fu;
      } else if (fu <= fv || v == x0 || v == w) {
        v = u, fv = fu;
      }
    }
  }
  SmoothingSplineFit fit = std::move(smoother.fit());
  fit.spar = x0;
  return fit;
}

}  // namespace bonferroni::adjust
