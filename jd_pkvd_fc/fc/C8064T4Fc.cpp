#include <cstring>
#include <new>

#include "jd_pkvd_fc/fc/C8064Fc.h"
#include "jd_pkvd_fc/fc/src/Group8064.h"

namespace jd_pkvd_fc {

using detail::kGroupBytes;
using detail::kGroupPixels;

C8064T4Fc::C8064T4Fc(uint16_t w, uint16_t h) : C8064Fc(w, h) { BuildTables(); }

C8064T4Fc::~C8064T4Fc() = default;

void C8064T4Fc::SetWidth(uint16_t w) {
  width = w;
  BuildTables();
}

void C8064T4Fc::SetHeight(uint16_t h) {
  height = h;
  BuildTables();
}

void C8064T4Fc::BuildTables() {
  for (auto& t : offsetTable) t.clear();
  const size_t W = width, H = height, pixels = W * H;
  // Sizes the coding cannot address get no tables: every operation then refuses the frame.
  if (W == 0 || H == 0 || H % 8 != 0 || W % 4 != 0 || pixels % 512 != 0) return;
  const size_t n = pixels / 32;
  if (n > kMaxGroups) return;
  const long C = long(H / 8);
  for (int t = 0; t < kTables; ++t) {
    const int q = t / 4, f = t % 4;
    auto& table = offsetTable[t];
    table.resize(n);
    for (size_t j = 0; j < n; ++j) {
      const long pair = long(j) / C, band = long(j) % C;
      const long column = (q == 0 || q == 2) ? long(W / 2) - 2 - 2 * pair : long(W / 2) + 2 * pair;
      const long row = (q < 2) ? long(H / 2) - 4 - 4 * band + f : long(H / 2) + 4 * band + f;
      table[j] = static_cast<int32_t>(row * long(W) + column);
    }
  }
}

int32_t C8064T4Fc::GetTableEntry(int t, size_t j) const {
  if (t < 0 || t >= kTables || j >= offsetTable[t].size()) return -1;
  return offsetTable[t][j];
}

template <bool Vector>
bool C8064T4Fc::Scatter(std::span<int16_t> samples, std::span<const uint8_t> stored) {
  const size_t n = offsetTable[0].size();
  if (n == 0 || stored.size() < n * kGroupBytes || samples.size() < PixelCount()) return false;
  const size_t W = width, H = height, bands = H / 8;
  int16_t p[kGroupPixels];
  const uint8_t* in = stored.data();
  if (bands % 16 != 0) {
    // One set of sixteen groups fills sixteen entries of every table (n is a multiple of 16).
    int16_t* out = samples.data();
    for (size_t base = 0; base < n; base += 16) {
      for (int t = 0; t < kTables; ++t, in += kGroupBytes) {
        if constexpr (Vector)
          detail::UnpackGroupVector(in, p);
        else
          detail::UnpackGroupScalar(in, p);
        const int32_t* entry = offsetTable[t].data() + base;
        for (int k = 0; k < 16; ++k) {
          out[entry[k]] = p[k];
          out[entry[k] + 1] = p[16 + k];
        }
      }
    }
    return true;
  }
  // Every set then lies in one column pair: its groups are first written into column strips
  // (each pair's two columns, row after row, contiguous), which keeps the writes close
  // together, and the strips are then copied into the frame a few rows at a time.
  strips.resize(PixelCount());
  const size_t pairs = W / 4;  // per side
  for (size_t base = 0; base < n; base += 16) {
    const size_t pair = base / bands, m0 = base % bands;
    for (int t = 0; t < kTables; ++t, in += kGroupBytes) {
      if constexpr (Vector)
        detail::UnpackGroupVector(in, p);
      else
        detail::UnpackGroupScalar(in, p);
      const int q = t / 4, f = t % 4;
      const size_t side = (q == 0 || q == 2) ? 0 : 1;
      int16_t* strip = strips.data() + (side * pairs + pair) * H * 2;
      if (q < 2) {
        int16_t* at = strip + (H / 2 - 4 - 4 * m0 + size_t(f)) * 2;
        for (int k = 0; k < 16; ++k, at -= 8) at[0] = p[k], at[1] = p[16 + k];
      } else {
        int16_t* at = strip + (H / 2 + 4 * m0 + size_t(f)) * 2;
        for (int k = 0; k < 16; ++k, at += 8) at[0] = p[k], at[1] = p[16 + k];
      }
    }
  }
  constexpr size_t kRows = 8;
  int16_t* out = samples.data();
  for (size_t r0 = 0; r0 < H; r0 += kRows) {
    for (size_t side = 0; side < 2; ++side)
      for (size_t pair = 0; pair < pairs; ++pair) {
        const size_t column = side == 0 ? W / 2 - 2 - 2 * pair : W / 2 + 2 * pair;
        const int16_t* strip = strips.data() + ((side * pairs + pair) * H + r0) * 2;
        for (size_t r = 0; r < kRows; ++r)
          std::memcpy(out + (r0 + r) * W + column, strip + 2 * r, 2 * sizeof(int16_t));
      }
  }
  return true;
}

bool C8064T4Fc::DecompressPlain(std::span<int16_t> samples, std::span<const uint8_t> stored) {
  return Scatter<false>(samples, stored);
}

bool C8064T4Fc::DecompressMmx(std::span<int16_t> samples, std::span<const uint8_t> stored) {
  try {
    return Scatter<true>(samples, stored);
  } catch (const std::bad_alloc&) {
    throw C8064FcException(__FILE__, __LINE__, 225, 0, "8064 decompress exception occured.");
  }
}

bool C8064T4Fc::Pack(std::span<uint8_t> stored, std::span<const uint16_t> samples) {
  const size_t n = offsetTable[0].size();
  if (n == 0 || stored.size() < n * kGroupBytes || samples.size() < PixelCount()) return false;
  uint16_t p[kGroupPixels];
  uint8_t* out = stored.data();
  for (size_t base = 0; base < n; base += 16) {
    for (int t = 0; t < kTables; ++t, out += kGroupBytes) {
      const int32_t* entry = offsetTable[t].data() + base;
      for (int k = 0; k < 16; ++k) {
        p[k] = detail::FromBigEndianWord(samples[entry[k]]);
        p[16 + k] = detail::FromBigEndianWord(samples[entry[k] + 1]);
      }
      detail::PackGroup(p, out);
    }
  }
  return true;
}

bool C8064T4Fc::Locate(int x, int y, size_t& groupByte, int& index) const {
  if (!Inside(x, y) || !HasTables()) return false;
  const int W = width, H = height;
  const bool left = x < W / 2, upper = y < H / 2;
  const int q = (upper ? 0 : 2) + (left ? 0 : 1);
  int pair = (x / 2) % (W / 4);
  if (left) pair = W / 4 - 1 - pair;
  int band = (y / 4) % (H / 8);
  if (upper) band = H / 8 - 1 - band;
  const size_t o = size_t(band) + size_t(H / 8) * size_t(pair);
  groupByte = 160 * size_t(q) + 640 * (o / 16) + 40 * size_t(y % 4);
  index = int(o % 16) + ((x % 2) ? 16 : 0);
  return true;
}

int16_t C8064T4Fc::GetPixel(int x, int y, std::span<const uint8_t> stored) const {
  size_t at;
  int index;
  if (!Locate(x, y, at, index) || at + kGroupBytes > stored.size()) return -1;
  return static_cast<int16_t>(detail::GroupGet(stored.data() + at, index));
}

bool C8064T4Fc::SetPixel(std::span<uint8_t> stored, int x, int y, uint16_t value) {
  size_t at;
  int index;
  if (!Locate(x, y, at, index) || at + kGroupBytes > stored.size()) return false;
  detail::GroupSet(stored.data() + at, index, detail::FromBigEndianWord(value));
  return true;
}

bool C8064T4Fc::CopyRect(const FrameRect& r, std::span<uint8_t> target,
                         std::span<const uint8_t> stored) {
  if (r.left < 0 || r.top < 0 || r.left > r.right || r.top > r.bottom || r.right >= width ||
      r.bottom >= height)
    return false;
  const uint16_t rw = static_cast<uint16_t>(r.right - r.left + 1);
  const uint16_t rh = static_cast<uint16_t>(r.bottom - r.top + 1);
  C8064T4Fc part(rw, rh);
  if (!part.HasTables()) return false;
  std::vector<int16_t> frame(PixelCount());
  if (!DecompressPlain(frame, stored)) return false;
  // The samples are native values; the packer takes big-endian words.
  std::vector<uint16_t> cut(size_t{rw} * rh);
  for (size_t y = 0; y < rh; ++y)
    for (size_t x = 0; x < rw; ++x)
      cut[y * rw + x] = detail::ToBigEndianWord(
          static_cast<uint16_t>(frame[(r.top + y) * size_t{width} + r.left + x]));
  return part.Pack(target, cut);
}

}  // namespace jd_pkvd_fc
