#include "cif2pkvd/decode/ViConv.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace cif2pkvd {

namespace {

constexpr double kLumExponents[8] = {1.0, 0.91, 0.82, 0.74, 0.66, 0.57, 0.48, 0.39};
constexpr double kKneeExponents[8] = {1.0, 0.922, 0.844, 0.766, 0.688, 0.61, 0.592, 0.455};
constexpr double kKneeSlopes[8] = {0.375, 0.32, 0.275, 0.23, 0.188, 0.136, 0.094, 0.039};
constexpr int kBlackSteps[8] = {0, 5, 10, 15, 20, 25, 30, 35};

uint8_t byteAt(const std::vector<uint8_t>& b, size_t i) { return i < b.size() ? b[i] : 0; }
int signed16(const std::vector<uint8_t>& b, size_t i) {
  int16_t v = 0;
  if (i + 2 <= b.size()) std::memcpy(&v, b.data() + i, 2);
  return v;
}
int clampInt(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }
int sign(int v) { return v < 0 ? -1 : 1; }
int clamp8(int64_t x) { return x < 0 ? 0 : x < 262144 ? int(x >> 8) : 1023; }

}  // namespace

ViConv::ViConv(const ViObject& scene, bool colour)
    : m_width(scene.Width()), m_height(scene.Height()), m_colour(colour) {
  if (const Block* r = scene.RecordingBlock()) m_recording = *r;
  if (const Block* i = scene.ImageBlock()) m_image = *i;
  if (const auto* ref = scene.ReferenceImage()) m_reference = *ref;
  m_awb.Configure(m_recording, m_image);
}

int ViConv::s16(size_t at) const {
  int16_t v;
  std::memcpy(&v, m_params.data() + at, 2);
  return v;
}
void ViConv::setS16(size_t at, int v) {
  const auto s = static_cast<int16_t>(v);
  std::memcpy(m_params.data() + at, &s, 2);
}
int32_t ViConv::s32(size_t at) const {
  int32_t v;
  std::memcpy(&v, m_params.data() + at, 4);
  return v;
}
void ViConv::setS32(size_t at, int32_t v) { std::memcpy(m_params.data() + at, &v, 4); }

std::vector<int> ViConv::KneeCurve(int x0, int y0, int y1, double g, double s, int x1, int y2) {
  if (y0 >= y1 || g == 0 || x0 >= x1 || x0 <= 0) return {};
  if (s == 0) s = double(y2 - y1) / double(x1 - x0);
  std::vector<int> curve(1024, 0);
  for (int i = 0; i < 1024 && i <= x1; ++i) {
    if (i < x0) curve[size_t(i)] = int(std::floor(std::pow(double(i) / x0, g) * (y1 - y0) + y0 + 0.555));
    else curve[size_t(i)] = int(std::floor(std::min<double>(y2, y1 + (i - x0) * s + 0.555)));
  }
  return curve;
}

int ViConv::Initialise() {
  m_ready = false;
  try {
    m_expand.assign(512, 0);
    for (int c = 0; c < 512; ++c) m_expand[size_t(c)] = uint16_t(c < 207 ? 2 * c : 414 + 8 * (c - 207));
    m_compress.assign(1024, 511);
    for (int v = 0; v < 470; ++v) m_compress[size_t(v)] = uint16_t(v);
    for (int k = 0;; ++k) {
      const int value = 470 + k / 4;
      m_compress[size_t(470 + k)] = uint16_t(value);
      if (value == 512) break;
    }
    buildParams();
    buildApertures();
    buildCurves();
    if (m_width <= 0 || m_height <= 1) return 1;
    m_work.assign(size_t(m_width) * size_t(m_height + 4), 0);
  } catch (const std::bad_alloc&) {
    return 1;
  }
  m_ready = true;
  return 0;
}

void ViConv::buildParams() {
  m_params.assign(kParamBytes, 0);
  const auto& rec = m_recording;
  const auto& img = m_image;
  setS16(0, clampInt(signed16(rec, 1432), 0, 2));
  setS16(2, signed16(img, 132));
  m_params[4] = uint8_t(std::min(signed16(rec, 674) & 0xFF, 3));
  for (size_t k = 0; k < 8; ++k) {
    m_params[5 + 3 * k] = byteAt(rec, 1210 + 4 * k);
    m_params[6 + 3 * k] = byteAt(rec, 1208 + 4 * k);
    m_params[7 + 3 * k] = byteAt(rec, 1209 + 4 * k);
    m_params[29 + k] = byteAt(rec, 1211 + 4 * k);
    m_params[37 + 2 * k] = 8;
    m_params[38 + 2 * k] = 8;
    m_params[54 + k] = uint8_t(byteAt(rec, 1162 + 4 * k) & 7);
    m_params[62 + 2 * k] = uint8_t(byteAt(rec, 1160 + 4 * k) & 7);
    m_params[63 + 2 * k] = uint8_t(byteAt(rec, 1161 + 4 * k) & 7);
  }
  m_params[53] = uint8_t(std::min(signed16(rec, 662) & 0xFF, 2));
  const int m = clampInt(signed16(rec, 686), 0, 15);
  for (size_t r = 0; r < 3; ++r)
    for (size_t c = 0; c < 4; ++c) {
      const size_t at = 1240 + 24 * size_t(m) + 8 * r + 2 * c;
      const int f = byteAt(rec, at), v = byteAt(rec, at + 1);
      setS32(78 + 16 * r + 4 * c, ((f & 4) ? -v : v) / (1 << (f & 3)));
    }
  const int wb = signed16(rec, 650);
  m_params[126] = uint8_t(wb == 65 ? 7 : wb & 0xFF);
  for (size_t p = 0; p < 8; ++p)
    for (size_t i = 0; i < 3; ++i) {
      const size_t at = 966 + 26 * p + 2 * i;
      // A mantissa byte times 2^(exponent + 1); exponents beyond what a gain can be are capped.
      const int exponent = std::min(byteAt(rec, at) + 1, 22);
      setS32(128 + 12 * p + 4 * i, int32_t(byteAt(rec, at + 6)) << exponent);
    }
  m_params[224] = byteAt(rec, 1193);
  m_params[225] = byteAt(rec, 1192);
  m_params[226] = 0;
  static constexpr size_t kBlackTables[3] = {162, 354, 546};
  for (size_t g = 0; g < 3; ++g) {
    const int selector = clampInt(signed16(img, 134 + 2 * g), 0, 2);
    setS16(228 + 2 * g, byteAt(img, kBlackTables[selector]) & 0x7F);
    m_params[260 + g] = uint8_t(selector);
  }
  std::memcpy(m_params.data() + 264, m_params.data(), 264);
  loadOffsets();
  m_awb.SetGains(s32(128), s32(132), s32(136));
}

void ViConv::loadOffsets() {
  const size_t G = std::min<size_t>(m_params[260 + size_t(s16(0))], 2);
  m_offsets = {s16(236 + 2 * G), s16(244 + 2 * G), s16(252 + 2 * G)};
}

void ViConv::buildApertures() {
  const size_t s = m_params[4];
  const int a = int8_t(m_params[5 + 3 * s]), b = int8_t(m_params[6 + 3 * s]), v = int8_t(m_params[7 + 3 * s]);
  const int n = int8_t(m_params[37 + 2 * s]), t = int8_t(m_params[38 + 2 * s]);
  m_apH.assign(1024, 0);
  m_apV.assign(1024, 0);
  for (int i = 0; i < 1024; ++i) {
    const uint16_t P = uint16_t((std::min(i, n) * 100 * a) / 100);
    const uint16_t Q = uint16_t((std::max(0, i - n) * 100 * b) / 100);
    m_apH[size_t(i)] = (int(P) + int(Q)) >> 5;
    m_apV[size_t(i)] = i < t ? 0 : int16_t(((i - t) * v) / 32);
  }
}

void ViConv::buildCurves() {
  const int sel = m_params[53];
  const int gamma = m_params[54 + size_t(sel)] & 7;
  const int gc = m_params[62 + 2 * size_t(sel)] & 7, beta = m_params[63 + 2 * size_t(sel)] & 7;
  m_lum.assign(1024, 0);
  m_chroma.assign(1024, 0);
  if (m_curveBuilder) {
    const auto lum = KneeCurve(512, 16, 208, kKneeExponents[gamma], kKneeSlopes[gamma]);
    const auto chroma = KneeCurve(512, 0, 192, kLumExponents[gc], 0.5);
    for (size_t x = 0; x < 1024; ++x) {
      m_lum[x] = uint8_t(lum[x]);
      const int v = chroma[x];
      m_chroma[x] = m_blackCurve ? uint8_t(v > kBlackSteps[beta] ? v - kBlackSteps[beta] : 0) : uint8_t(v);
    }
    return;
  }
  for (int x = 0; x < 1024; ++x) {
    int L;
    if (x < 512) {
      const double r = x / 512.0;
      L = int(std::floor(208 * std::min(3.0 * r, std::pow(r, kLumExponents[gamma]))));
    } else {
      L = (6 * x - 3072) * (8 - gamma) / 128 + 208;
    }
    m_lum[size_t(x)] = uint8_t(std::min(L, 255));
    const int P = gc;
    int K0;
    if (x < 384) K0 = int(std::floor((P + 192) * std::pow(x / 384.0, kLumExponents[gc])));
    else K0 = (4 * x - 1536) * (16 - gc) / 128 + P + 191;
    int K;
    if (m_blackCurve && x < 64) K = std::max(0, K0 - (P * x * (x - 128)) / 4096);
    else K = K0 - P;
    m_chroma[size_t(x)] = uint8_t(clampInt(K, 0, 255));
  }
  for (size_t x = 513; x < 1024; ++x) m_chroma[x] = m_chroma[512];
}

int ViConv::SetGainSelector(int value) {
  if (m_params.empty()) return -1;
  setS16(0, clampInt(value, 0, 2));
  loadOffsets();
  return 0;
}

int ViConv::SetWhiteBalanceMode(int value) {
  if (m_params.empty()) return -1;
  m_params[126] = uint8_t(value > 3 || value < 0 ? 7 : value);
  return 0;
}

int ViConv::GetWhiteBalanceMode() const {
  if (m_params.empty()) return -1;
  return m_params[126] == 7 ? 4 : m_params[126];
}

int ViConv::SetApertureSelector(int value) {
  if (m_params.empty()) return -1;
  m_params[4] = uint8_t(clampInt(value, 0, 3));
  buildApertures();
  return 0;
}

int ViConv::SetGammaSelector(int value) {
  if (m_params.empty()) return -1;
  m_params[53] = uint8_t(clampInt(value, 0, 2));
  buildCurves();
  return 0;
}

const RGBObject* ViConv::Decode(const std::vector<uint8_t>& field, bool colour, bool bgr) {
  const int64_t W = m_width, H = m_height;
  if (!m_ready || int64_t(field.size()) < W * H) return nullptr;
  m_colour = colour;
  const int mode = m_params[126];
  const bool automatic = mode == 7;
  if (automatic) m_awb.BeginFrame();

  // Linearisation.
  static constexpr int kGains[3] = {128, 256, 512};
  const int gain = kGains[clampInt(s16(0), 0, 2)];
  const int black = s16(2);
  const bool reference = usesReference() && int64_t(m_reference.size()) >= W * (H + 3) + 4;
  std::fill(m_work.begin(), m_work.end(), 0);
  for (int64_t y = 0; y < H; ++y)
    for (int64_t x = 0; x < W; ++x) {
      int v = m_expand[field[size_t(y * W + x)]] + black;
      if (reference) v += m_reference[size_t(4 + y * W + x)];
      const int lin = v < 0 ? 0 : (v * gain) >> 7;
      m_work[size_t(y * W + x)] = m_compress[size_t(std::min(lin, 1023))];
    }

  const int channels = colour ? 3 : 1;
  auto out = std::make_unique<RGBObject>(int32_t(W), int32_t(H), int16_t(channels), 1, -1);
  if (!out->data()) return nullptr;
  const int Yb = s16(228 + 2 * std::min<size_t>(m_params[260 + size_t(s16(0))], 2));
  const size_t G = std::min<size_t>(mode == 7 ? 0 : mode, 7);
  std::array<int, 3> wb{};
  for (size_t r = 0; r < 3; ++r) wb[r] = s32(128 + 12 * G + 4 * r);
  const int sizeMode = signed16(m_image, 4);
  const std::array<int, 4> cols = sizeMode == 1 || sizeMode == 2 ? std::array<int, 4>{0, 1, 2, 3} : std::array<int, 4>{2, 3, 0, 1};
  int M[3][4];
  for (size_t r = 0; r < 3; ++r)
    for (size_t c = 0; c < 4; ++c) M[r][c] = s32(78 + 16 * r + 4 * c);
  const int T = m_params[226], k1 = m_params[224], k2 = m_params[225];
  const uint16_t* w = m_work.data();
  auto luminance = [&](int Y, int dh, int dv) {
    const int v = Y + sign(dh) * m_apH[size_t(std::abs(dh) & 1023)] + sign(dv) * m_apV[size_t(std::abs(dv) & 1023)] - Yb;
    return m_lum[size_t(clampInt(v, 0, 1023))];
  };
  auto core = [&](int d, int k) { return d > T ? ((d - T) * k) >> 6 : d < -T ? ((d + T) * k) >> 6 : 0; };

  for (int64_t i = 0; i < H; ++i) {
    const int64_t y = i + 1;
    const uint16_t* r = w + y * W;
    const uint16_t* u = r - W;
    const uint16_t* d = r + W;
    // Rows for the mosaic averages stop at the field's last row.
    const uint16_t* above = w + std::min(y - 1, H - 1) * W;
    const uint16_t* below = w + std::min(y + 1, H - 1) * W;
    const uint16_t* centre = w + std::min(y, H) * W;
    uint8_t* o = out->data() + i * W * channels;
    for (int64_t j = 0; j < W / 2; ++j) {
      const int64_t x = 2 * j;
      const int Y1 = r[x] + r[x + 1], Y2 = r[x + 1] + r[x + 2];
      const int dh1 = 2 * Y1 - (r[x - 1] + r[x] + r[x + 1] + r[x + 2]);
      const int dh2 = 2 * Y2 - (r[x] + r[x + 1] + r[x + 2] + r[x + 3]);
      const int dv1 = 2 * Y1 - (u[x] + u[x + 1] + d[x] + d[x + 1]);
      const int dv2 = 2 * Y2 - (u[x + 1] + u[x + 2] + d[x + 1] + d[x + 2]);
      const int l1 = luminance(Y1, dh1, dv1), l2 = luminance(Y2, dh2, dv2);
      if (!colour) {
        o[x] = uint8_t(l1);
        o[x + 1] = uint8_t(l2);
        continue;
      }
      int a0, a1, b0, b1;
      if (y % 2 == 1) {
        a0 = (above[x] + below[x]) >> 1;
        a1 = (above[x + 1] + below[x + 1]) >> 1;
        b0 = centre[x];
        b1 = centre[x + 1];
      } else {
        a0 = centre[x];
        a1 = centre[x + 1];
        b0 = (above[x] + below[x]) >> 1;
        b1 = (above[x + 1] + below[x + 1]) >> 1;
      }
      const int s[4] = {a0, a1, b0, b1};
      int t[3];
      for (int rr = 0; rr < 3; ++rr) {
        int64_t sum = 0;
        for (int c = 0; c < 4; ++c) sum += int64_t(s[c]) * M[rr][cols[size_t(c)]];
        const int p = clamp8(sum);
        const int gainR = automatic ? m_awb.Gains()[size_t(rr)] : wb[size_t(rr)];
        const int q = clamp8(int64_t(gainR) * (m_offsets[size_t(rr)] + p));
        t[rr] = m_chroma[size_t(q)];
      }
      const int d1 = (90 * t[0] - 76 * t[1] - 14 * t[2]) >> 7;
      const int d2 = (-38 * t[0] - 76 * t[1] + 114 * t[2]) >> 7;
      const int e1 = core(d1, k1), e2 = core(d2, k2);
      if (automatic) m_awb.Sample(e1, e2, l1, int(j), int(i));
      const int dr = (1024 * e1) >> 10, dg = (-520 * e1 - 190 * e2) >> 10, db = (1024 * e2) >> 10;
      for (int k = 0; k < 2; ++k) {
        const int l = k ? l2 : l1;
        const uint8_t R = uint8_t(clampInt(l + dr, 0, 255)), Gc = uint8_t(clampInt(l + dg, 0, 255)),
                      B = uint8_t(clampInt(l + db, 0, 255));
        uint8_t* px = o + (x + k) * 3;
        px[0] = bgr ? B : R;
        px[1] = Gc;
        px[2] = bgr ? R : B;
      }
    }
  }
  if (automatic) m_awb.EndFrame();
  verticalStep(std::move(out), colour);
  return m_result.get();
}

void ViConv::verticalStep(std::unique_ptr<RGBObject> decoded, bool colour) {
  const int64_t W = m_width, H = m_height, C = colour ? 3 : 1, R = W * C;
  auto result = std::make_unique<RGBObject>(int32_t(W), int32_t(2 * (H - 1)), int16_t(C), 1, -1);
  if (!result->data()) {
    m_result.reset();
    return;
  }
  const uint8_t* src = decoded->data();
  uint8_t* dst = result->data();
  for (int64_t k = 0; k + 1 < H; ++k) {
    std::memcpy(dst + 2 * k * R, src + k * R, size_t(R));
    for (int64_t x = 0; x < R; ++x) dst[(2 * k + 1) * R + x] = uint8_t((src[k * R + x] + src[(k + 1) * R + x]) >> 1);
  }
  m_result = std::move(result);
}

void Zr2Conv::verticalStep(std::unique_ptr<RGBObject> decoded, bool colour) {
  decoded->setHeight(colour ? m_height - 1 : m_height);
  if (!decoded->StretchVertical(5, 8)) {
    m_result.reset();
    return;
  }
  m_result = std::move(decoded);
}

}  // namespace cif2pkvd
