#include "jd_pkvd_fc/fc/Defect.h"

namespace jd_pkvd_fc {

void MatrixFilter::Resize(int columns, int rows) {
  kernel.resize(rows > 0 ? size_t(rows) : 0);
  for (auto& row : kernel) row.weights.resize(columns > 0 ? size_t(columns) : 0, 0);
}

void MatrixFilter::SetDivisor(int32_t value) {
  for (auto& row : kernel) row.divisor = value;
}

bool CDefect::Configure(std::span<int16_t> target, int aw, int ah, int iw, int ih, int columns,
                        int rows) {
  if (aw < 0 || ah < 0 || iw < 0 || ih < 0 || target.size() < size_t(iw) * size_t(ih))
    return false;
  frame = target.data();
  areaWidth = aw;
  areaHeight = ah;
  imageWidth = iw;
  imageHeight = ih;
  Resize(columns, rows);
  if (!kernel.empty()) {
    auto& w = kernel[0].weights;
    if (w.size() > 0) w[0] = 50;
    if (w.size() > 4) w[4] = 50;
  }
  SetDivisor(100);
  return true;
}

void CDefect::AddPoints(std::span<const DefectPoint> list) {
  points.insert(points.end(), list.begin(), list.end());
}

namespace {

// Mirrors an index about the first and the last element; a kernel wider than the frame is
// held at the frame's edge.
int Mirror(int i, int n) {
  if (i < 0) i = -i;
  if (i >= n) i = 2 * (n - 1) - i;
  return i < 0 ? 0 : (i >= n ? n - 1 : i);
}

}  // namespace

int16_t CDefect::WeightedSum(int c, int r) const {
  const int R = int(kernel.size());
  int32_t sum = 0;
  for (int k = 0; k < R; ++k) {
    const auto& w = kernel[k].weights;
    const int half = int(w.size()) / 2;
    const int16_t* row = frame + size_t(Mirror(r - R / 2 + k, imageHeight)) * imageWidth;
    for (int j = -half; j <= half; ++j)
      sum += int32_t{static_cast<int16_t>(w[size_t(half + j)])} * row[Mirror(c + j, imageWidth)];
  }
  return static_cast<int16_t>(sum / kernel[0].divisor);
}

void CDefect::Correct() {
  if (mode != kNone && mode != kZero && mode != kKernel)
    throw DefectException(__FILE__, __LINE__, 215, 0, "Unknown correct type");
  if (mode == kNone || frame == nullptr || imageWidth <= 0 || imageHeight <= 0) return;
  if (mode == kKernel) {
    // A kernel without rows, with an even row or without a divisor corrects nothing.
    if (kernel.empty() || kernel[0].divisor == 0) return;
    for (const auto& row : kernel)
      if (row.weights.size() % 2 == 0) return;
  }
  const int dx = (areaWidth - imageWidth) >> 1;
  const int dy = (areaHeight - imageHeight) >> 1;
  for (const DefectPoint& p : points) {
    const int64_t c = int64_t{p.x} - dx, r = int64_t{p.y} - dy;
    if (c < 0 || r < 0 || c >= imageWidth || r >= imageHeight) continue;
    frame[size_t(r) * imageWidth + size_t(c)] =
        mode == kZero ? int16_t{0} : WeightedSum(int(c), int(r));
  }
}

}  // namespace jd_pkvd_fc
