#include "jd_pkvd_fc/fc/FpnFilter.h"

#include <algorithm>

#include "jd_pkvd_fc/fc/src/FpnPlanes.h"
#include "jd_pkvd_fc/pkvd/ByteOrder.h"

namespace jd_pkvd_fc {

namespace detail {

bool ReadPlaneValues(const BaseFpn& fpn, int plane, size_t skip, size_t count,
                     std::vector<uint16_t>& out) {
  const std::span<const uint8_t> bytes = fpn.GetPlaneBytes(plane);
  if (bytes.size() / 2 < skip || bytes.size() / 2 - skip < count) return false;
  out.resize(count);
  const uint8_t* p = bytes.data() + 2 * skip;
  for (size_t i = 0; i < count; ++i) out[i] = LoadBE16(p + 2 * i);
  return true;
}

}  // namespace detail

FpnFilter::~FpnFilter() = default;

bool FpnFilter::Init(const BaseFpn* fpn, int32_t interp, int processingDepth) {
  if (fpn != nullptr) {
    kind = fpn->GetFpnKind();
    sensorWidth = fpn->GetSensorWidth();
    sensorHeight = fpn->GetSensorHeight();
  }
  interpValue = interp;
  depth = processingDepth;
  return Build(fpn);
}

void FpnFilter::Apply(int16_t* dst, const int16_t* src, int rows, int cols, uint16_t offset) {
  if (rows <= 0 || cols <= 0) return;
  const size_t n = size_t(rows) * size_t(cols);
  for (size_t i = 0; i < n; ++i) dst[i] = Clamp(offset + static_cast<uint16_t>(src[i]));
}

void FpnFilter::ApplyBands(int16_t* dst, const int16_t* src, int rows, int cols, uint16_t offset,
                           int16_t*, int spare, int obWidth, int obFlag) {
  ApplyEx(dst, src, rows, cols, offset, spare, obWidth, obFlag);
}

void FpnFilter::ApplyEx(int16_t* dst, const int16_t* src, int rows, int cols, uint16_t offset,
                        int, int, int) {
  Apply(dst, src, rows, cols, offset);
}

const int16_t* FpnFilter::GetTableA() const { return nullptr; }
const int16_t* FpnFilter::GetTableB() const { return nullptr; }
bool FpnFilter::SelectSet(uint16_t) { return true; }
bool FpnFilter::Build(const BaseFpn*) { return false; }

bool FpnFilter::PatternFrame(uint16_t*, int, int) const { return false; }

bool FpnFilter::PatternOf(const int16_t* table, size_t size, bool windowed, uint16_t* out, int rows,
                          int cols) const {
  if (table == nullptr || out == nullptr || rows <= 0 || cols <= 0) return false;
  size_t first = 0;
  const size_t stride = windowed ? size_t(sensorWidth) : size_t(cols);
  if (windowed && !Window(rows, cols, first)) return false;
  if (first + size_t(rows - 1) * stride + size_t(cols) > size) return false;
  for (int y = 0; y < rows; ++y) {
    const int16_t* in = table + first + size_t(y) * stride;
    for (int x = 0; x < cols; ++x) out[size_t(y) * cols + x] = static_cast<uint16_t>(std::max<int>(in[x], 0));
  }
  return true;
}

bool FpnFilter::Window(int rows, int cols, size_t& first) const {
  if (rows <= 0 || cols <= 0 || rows > sensorHeight || cols > sensorWidth) return false;
  const size_t row0 = size_t(sensorHeight - rows) / 2;
  const size_t col0 = size_t(sensorWidth - cols) / 2;
  first = row0 * size_t(sensorWidth) + col0;
  return true;
}

std::unique_ptr<FpnFilter> MakeFpnFilter(const BaseFpn* fpn, FpnFamily family) {
  switch (fpn ? fpn->GetFpnKind() : 0) {
    case 1: return std::make_unique<FpnOffsetGainFilter>();
    case 2: return std::make_unique<FpnLUTFilter>();
    case 3:
    case 4: return std::make_unique<FpnShadingFilter>();
    case 6: return std::make_unique<FpnOffsetGainFilter2>();
    case 7: return std::make_unique<FpnShadingFilter2>();
    case 9:
    case 10:
      if (family == FpnFamily::Qv) return std::make_unique<FpnOffsetGainFilterQv>();
      if (family == FpnFamily::Wk) return std::make_unique<FpnOffsetGainFilterWk>();
      break;
    case 11:
      if (family == FpnFamily::Qv) return std::make_unique<FpnOffsetGainFilterQv>();
      if (family == FpnFamily::Wk) return std::make_unique<FpnOffsetGainFilterWk2>();
      break;
    default:
      break;
  }
  return std::make_unique<FpnFilter>();
}

// ---- plane interpolation ----
//
// For values P0..P3 and positions a, b, c: y01 = 256 P0 + a (P1 - P0), y23 = 256 P2 + a (P3 - P2),
// r = (y01 + (b (y23 - y01) + c / 2) / c + 128) / 256, every division truncating toward zero.
// a is the position between planes 0 and 1 (and 2 and 3) in 1/256 steps, b / c the position
// between those two results.

namespace {

template <typename Read, typename Limit>
std::vector<int16_t> Interpolate(const std::vector<uint16_t> (&p)[4], int a, int b, int c,
                                 Read read, Limit limit) {
  size_t n = p[0].size();
  for (const auto& plane : p) n = std::min(n, plane.size());
  std::vector<int16_t> out(c == 0 ? p[0].size() : n);
  if (c == 0) {
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<int16_t>(read(p[0][i]));
    return out;
  }
  for (size_t i = 0; i < n; ++i) {
    const int64_t v0 = read(p[0][i]), v1 = read(p[1][i]), v2 = read(p[2][i]), v3 = read(p[3][i]);
    const int64_t y01 = 256 * v0 + int64_t{a} * (v1 - v0);
    const int64_t y23 = 256 * v2 + int64_t{a} * (v3 - v2);
    const int64_t r = (y01 + (int64_t{b} * (y23 - y01) + c / 2) / c + 128) / 256;
    out[i] = static_cast<int16_t>(limit(r));
  }
  return out;
}

}  // namespace

std::vector<int16_t> InterpolatePlanes12(const std::vector<uint16_t> (&planes)[4], int a, int b,
                                         int c) {
  return Interpolate(
      planes, a, b, c, [](uint16_t v) { return int64_t{v}; },
      [](int64_t r) { return std::clamp<int64_t>(r, 0, 4095); });
}

std::vector<int16_t> InterpolatePlanes11(const std::vector<uint16_t> (&planes)[4], int a, int b,
                                         int c) {
  return Interpolate(
      planes, a, b, c, [](uint16_t v) { return int64_t{detail::SignExtend11(v)}; },
      [](int64_t r) { return std::clamp<int64_t>(r, -1024, 1023); });
}

}  // namespace jd_pkvd_fc
