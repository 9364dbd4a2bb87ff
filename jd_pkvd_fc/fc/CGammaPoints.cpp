// The control-point editor of the tone curves: points sampled from the table, a natural cubic
// spline through them, gamma and knee fitting by bisection, and the text dump of a curve.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "jd_pkvd_fc/fc/CGamma.h"

namespace jd_pkvd_fc {

namespace {

constexpr int kFitIterations = 64;  // bisection on two decimals ends long before this

// Hundredths of a value that went through single precision: 0.76f must stay 0.76.
double hundredths(double v) { return std::trunc(v * 100.0 + 1e-4); }
double truncDecimals(double v) { return hundredths(v) / 100.0; }

}  // namespace

int CGamma::ResetPoints(int n) {
  if (n < 2 || n > inMax_ || table_.empty()) return -1;
  const int last = static_cast<int>(table_.size()) - 1;
  const int step = inMax_ / (n - 1);
  pointCount_ = n;
  pointX_.clear();
  pointY_.clear();
  pointCurv_.clear();
  for (int k = 0; k < n - 1; ++k) {
    const int x = k * step;
    pointX_.push_back(static_cast<int16_t>(x));
    pointY_.push_back(static_cast<int16_t>(table_[std::min(x, last)]));
    pointCurv_.push_back(0.0);
  }
  pointX_.push_back(static_cast<int16_t>(inMax_));
  pointY_.push_back(static_cast<int16_t>(table_[last]));
  pointCurv_.push_back(0.0);
  return n;
}

bool CGamma::ResetKeepingInner(const std::vector<int16_t>& oldX, const std::vector<int16_t>& oldY,
                               int count) {
  if (ResetPoints(count) < 0) return false;
  for (int k = 1; k + 1 < count && k < static_cast<int>(oldX.size()); ++k) {
    pointX_[k] = oldX[k];
    pointY_[k] = oldY[k];
  }
  return true;
}

void CGamma::RefreshPoints() {
  if (pointCount_ == -1) ResetPoints(2);
  const int count = static_cast<int>(pointX_.size());
  if (count < 2) return;
  const std::vector<int16_t> oldX = pointX_;
  const std::vector<int16_t> oldY = pointY_;
  if (ResetKeepingInner(oldX, oldY, count) && count > 3) BuildFromSpline();
}

bool CGamma::BuildFromSpline() {
  const int n = static_cast<int>(pointX_.size());
  if (n < 2 || table_.empty()) return false;
  std::vector<double> h(n - 1);
  for (int j = 0; j + 1 < n; ++j) {
    h[j] = static_cast<double>(pointX_[j + 1]) - pointX_[j];
    if (h[j] <= 0.0) return false;  // inputs must rise strictly
  }
  // Natural spline: sigma (a sixth of the second derivative) is 0 at both ends; the inner
  // values solve a tridiagonal system by forward elimination and back substitution.
  std::vector<double> sigma(n, 0.0);
  if (n > 2) {
    const int m = n - 2;
    std::vector<double> diag(m), upper(m), rhs(m);
    for (int r = 0; r < m; ++r) {
      const int j = r + 1;
      diag[r] = 2.0 * (h[j - 1] + h[j]);
      upper[r] = h[j];
      rhs[r] = (static_cast<double>(pointY_[j + 1]) - pointY_[j]) / h[j] -
               (static_cast<double>(pointY_[j]) - pointY_[j - 1]) / h[j - 1];
    }
    for (int r = 1; r < m; ++r) {
      const double lower = h[r];  // coefficient of sigma[r] in row r + 1
      const double f = lower / diag[r - 1];
      diag[r] -= f * upper[r - 1];
      rhs[r] -= f * rhs[r - 1];
    }
    sigma[m] = rhs[m - 1] / diag[m - 1];
    for (int r = m - 2; r >= 0; --r) sigma[r + 1] = (rhs[r] - upper[r] * sigma[r + 2]) / diag[r];
  }
  pointCurv_ = sigma;

  const int last = std::min<int>(inMax_, static_cast<int>(table_.size()) - 1);
  for (int i = 0; i <= last; ++i) {
    // The first point whose input is not below i ends the interval.
    const auto it = std::lower_bound(pointX_.begin(), pointX_.end(), i,
                                     [](int16_t px, int v) { return px < v; });
    int j = static_cast<int>(it - pointX_.begin());
    j = j == 0 ? 0 : std::min(j - 1, n - 2);
    const double hj = h[j];
    const double u = i - static_cast<double>(pointX_[j]);
    const double yj = pointY_[j];
    const double yk = pointY_[j + 1];
    const double s =
        yj + u * ((yk - yj) / hj - hj * (2.0 * sigma[j] + sigma[j + 1]) +
                  u * (3.0 * sigma[j] + (sigma[j + 1] - sigma[j]) * u / hj));
    const double v = s + 0.5;
    uint16_t e;
    if (!(v >= outMin_)) {
      e = outMin_;
    } else if (v >= outMax_) {
      e = outMax_;
    } else {
      e = static_cast<uint16_t>(v);
    }
    table_[i] = e;
  }
  return true;
}

bool CGamma::InsertPoint(int x, int y) {
  if (pointX_.size() < 2) return false;
  std::vector<int16_t> xs = pointX_;
  std::vector<int16_t> ys = pointY_;
  const auto it = std::upper_bound(xs.begin(), xs.end(), x,
                                   [](int v, int16_t px) { return v < px; });
  const auto at = it - xs.begin();
  xs.insert(xs.begin() + at, static_cast<int16_t>(x));
  ys.insert(ys.begin() + at, static_cast<int16_t>(y));
  const int count = static_cast<int>(xs.size());
  if (!ResetKeepingInner(xs, ys, count)) return false;
  if (count > 3) BuildFromSpline();
  return true;
}

bool CGamma::RemovePoint(int k) {
  const int n = static_cast<int>(pointX_.size());
  if (k < 0 || k >= n - 2) return false;
  std::vector<int16_t> xs = pointX_;
  std::vector<int16_t> ys = pointY_;
  xs.erase(xs.begin() + k + 1);
  ys.erase(ys.begin() + k + 1);
  const int count = n - 1;
  if (!ResetKeepingInner(xs, ys, count)) return false;
  if (count < 4) {
    int fx = pointX_[k + 1];
    int fy = pointY_[k + 1];
    FitGamma(fx, fy);
  } else {
    BuildFromSpline();
  }
  return true;
}

bool CGamma::MovePoint(int k, int x, int y) {
  const int n = static_cast<int>(pointX_.size());
  if (k < 0 || k >= n - 2) return false;
  const int lo = pointX_[k] + 1;
  const int hi = pointX_[k + 2] - 1;
  if (lo > hi) return false;  // no room between the neighbours
  pointX_[k + 1] = static_cast<int16_t>(std::clamp(x, lo, hi));
  pointY_[k + 1] = static_cast<int16_t>(y);
  if (n > 3) BuildFromSpline();
  return true;
}

int CGamma::NearestPoint(int x, int y) const {
  int best = -1;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (size_t k = 0; k < pointX_.size(); ++k) {
    const double dx = static_cast<double>(pointX_[k]) - x;
    const double dy = static_cast<double>(pointY_[k]) - y;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(k);
    }
  }
  return best;
}

int CGamma::InnerPointCount() const {
  return pointX_.size() < 2 ? 0 : static_cast<int>(pointX_.size()) - 2;
}

bool CGamma::GetPoint(int k, int& x, int& y) const {
  if (k < 0 || k >= InnerPointCount()) return false;
  x = pointX_[k + 1];
  y = pointY_[k + 1];
  return true;
}

bool CGamma::FitGamma(int& x, int& y) {
  if (pointX_.size() > 3 || x < 0 || x >= GetTableLength()) return false;
  if (table_[x] != y) {
    double lo;
    double hi;
    if (table_[x] < y) {  // a smaller exponent lifts the curve
      lo = 0.01;
      hi = gamma_;
    } else {
      lo = gamma_;
      hi = 100.0;
    }
    for (int round = 0; round < kFitIterations; ++round) {
      const double mid = (lo + hi) / 2.0;
      const float trial =
          static_cast<float>(mid > 5.99 ? std::trunc(mid + 1e-6) : truncDecimals(mid));
      if (trial == static_cast<float>(lo) || trial == static_cast<float>(hi)) break;
      gamma_ = trial;
      Build();
      const int entry = table_[x];
      if (entry == y) break;
      if (y < entry) {
        lo = trial;
      } else {
        hi = trial;
      }
      if (hundredths(lo) == hundredths(hi)) break;
    }
  }
  y = table_[x];
  return true;
}

bool CGamma::FitKnee(int& x, int& y) {
  if (pointX_.size() > 3 || x < 0 || x >= GetTableLength()) return false;
  if (table_[x] != y) {
    double lo;
    double hi;
    if (table_[x] < y) {  // a steeper knee lifts the curve
      lo = kneeSlope_;
      hi = 65.0;
    } else {
      lo = 0.0;
      hi = kneeSlope_;
    }
    for (int round = 0; round < kFitIterations; ++round) {
      const float trial = static_cast<float>(truncDecimals((lo + hi) / 2.0));
      if (trial == static_cast<float>(lo) || trial == static_cast<float>(hi)) break;
      kneeSlope_ = trial;
      Build();
      const int entry = table_[x];
      if (entry == y) break;
      if (y < entry) {
        hi = trial;
      } else {
        lo = trial;
      }
      if (hundredths(lo) == hundredths(hi)) break;
    }
  }
  y = table_[x];
  return true;
}

bool CGamma::WriteText(const std::string& path) const {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) return false;
  auto whole = [](float v) { return static_cast<int>(v); };
  auto thousandths = [](float v) { return static_cast<int>(static_cast<double>(v) * 1000.0) % 1000; };
  bool ok = std::fprintf(f, "Gamma Coefficient\n") >= 0;
  ok = ok && std::fprintf(f, "  InMin=%d  InMax=%d  OutMin=%d  OutMax=%d  Coefficient=%d.%03d\n",
                          inMin_, inMax_, outMin_, outMax_, whole(gamma_),
                          thousandths(gamma_)) >= 0;
  ok = ok && std::fprintf(f, "Knee Coefficient\n") >= 0;
  ok = ok && std::fprintf(f, "  InMin=%d  InMax=%d  OutMin=%d  OutMax=%d  Coefficient=%d.%03d\n",
                          kneeInMin_, kneeInMax_, kneeOutMin_, kneeOutMax_, whole(kneeSlope_),
                          thousandths(kneeSlope_)) >= 0;
  ok = ok && std::fprintf(f, "\nIn,Out\n") >= 0;
  for (size_t i = 0; ok && i < table_.size(); ++i)
    ok = std::fprintf(f, "%d,%d\n", static_cast<int>(i), table_[i]) >= 0;
  const bool closed = std::fclose(f) == 0;
  return ok && closed;
}

}  // namespace jd_pkvd_fc
