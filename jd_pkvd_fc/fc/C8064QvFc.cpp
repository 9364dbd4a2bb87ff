#include "jd_pkvd_fc/fc/C8064QvFc.h"

#include <algorithm>

namespace jd_pkvd_fc {

C8064QvFc::C8064QvFc(int16_t bits, uint16_t w, uint16_t h, uint32_t depth, uint16_t order)
    : C8064Fc(w, h), bits(bits), depth(depth), order(order) {
  BuildOffsetTables();
}

C8064QvFc::~C8064QvFc() = default;

int C8064QvFc::GetPackedSize() const {
  return static_cast<int>(size_t(bits > 0 ? bits : 0) * PixelCount() / 8);
}

int32_t C8064QvFc::GetBlockOrigin(int quadrant, size_t block) const {
  if (quadrant < 0 || quadrant > 3 || block >= blockOrigin[quadrant].size()) return -1;
  return blockOrigin[quadrant][block];
}

void C8064QvFc::BuildOffsetTables() {
  for (auto& a : blockOrigin) a.clear();
  const long W = width, H = height;
  static constexpr int kRows[4][8] = {{0, 1, 2, 3, 4, 5, 6, 7},
                                      {7, 6, 5, 4, 3, 2, 1, 0},
                                      {0, 1, 2, 3, 4, 5, 6, 7},
                                      {7, 6, 5, 4, 3, 2, 1, 0}};
  for (int a = 0; a < 4; ++a) {
    // Quadrants 0 and 1 take the right column of the pair first, 2 and 3 the left one
    // (always the one nearer the vertical centre line).
    const int first = (a < 2) ? 0 : 1;
    for (int r = 0; r < 8; ++r) {
      blockPattern[a][2 * r] = static_cast<int32_t>(kRows[a][r] * W + first);
      blockPattern[a][2 * r + 1] = static_cast<int32_t>(kRows[a][r] * W + (1 - first));
    }
  }
  // The block order covers the frame only for widths divisible by 4 and heights by 16.
  const long n = H / 16;
  const size_t blocks = size_t(W / 4) * size_t(n);
  if (W % 4 == 0 && H % 16 == 0 && blocks > 0 && blocks <= kMaxBlocksPerQuadrant) {
    const long c = W * H / 2 + W / 2;
    for (auto& a : blockOrigin) a.resize(blocks);
    for (long i = 0; i < W / 4; ++i) {
      for (long e = 0; e < n; ++e) {
        const size_t k = size_t(n * i + e);
        blockOrigin[0][k] = static_cast<int32_t>(c + 2 * i + 8 * W * e);
        blockOrigin[1][k] = static_cast<int32_t>(c + 2 * i - 8 * W * (e + 1));
        blockOrigin[2][k] = static_cast<int32_t>(c - 2 - 2 * i + 8 * W * e);
        blockOrigin[3][k] = static_cast<int32_t>(c - 2 - 2 * i - 8 * W * (e + 1));
      }
    }
  }
  BuildLut();
}

void C8064QvFc::BuildLut() {
  lut.clear();
  switch (bits) {
    case 8:
      lut.resize(256);
      for (int i = 0; i < 256; ++i) {
        int v = i;
        if (i >= 224)
          v = 16 * i - 3072;
        else if (i >= 192)
          v = 8 * i - 1280;
        else if (i >= 128)
          v = 2 * i - 128;
        lut[i] = static_cast<uint16_t>(v);
      }
      break;
    case 10:
      lut.resize(1024);
      for (int i = 0; i < 1024; ++i) lut[i] = static_cast<uint16_t>(i);
      break;
    case 12:
      lut.resize(4096);
      for (int i = 0; i < 4096; ++i) lut[i] = static_cast<uint16_t>(depth == 12 ? i : i >> 2);
      break;
    default:
      break;  // no table: the frame is refused
  }
}

namespace {

// Bytes that `count` codes of `bits` bits occupy (the last partial byte included).
size_t CodeBytes(size_t count, int bits) { return (count * size_t(bits) + 7) / 8; }

}  // namespace

bool C8064QvFc::Unpack8(std::span<uint16_t> out, std::span<const uint8_t> stored) {
  const size_t n = PixelCount();
  if (n == 0 || out.size() < n || stored.size() < n) return false;
  for (size_t i = 0; i < n; ++i) out[i] = stored[i];
  return true;
}

bool C8064QvFc::Unpack10(std::span<uint16_t> out, std::span<const uint8_t> stored) {
  const size_t n = PixelCount();
  if (n == 0 || out.size() < n || stored.size() < CodeBytes(n, 10)) return false;
  const uint8_t* p = stored.data();
  size_t i = 0;
  for (; i + 4 <= n; i += 4, p += 5) {
    out[i] = static_cast<uint16_t>((p[0] << 2) | (p[1] >> 6));
    out[i + 1] = static_cast<uint16_t>(((p[1] & 0x3F) << 4) | (p[2] >> 4));
    out[i + 2] = static_cast<uint16_t>(((p[2] & 0x0F) << 6) | (p[3] >> 2));
    out[i + 3] = static_cast<uint16_t>(((p[3] & 0x03) << 8) | p[4]);
  }
  // A last partial group reads only the bytes its codes occupy.
  for (int k = 0; i < n; ++i, ++k) {
    const unsigned word = (unsigned(p[k]) << 8) | p[k + 1];
    out[i] = static_cast<uint16_t>((word >> (6 - 2 * k)) & 0x3FF);
  }
  return true;
}

bool C8064QvFc::Unpack12(std::span<uint16_t> out, std::span<const uint8_t> stored) {
  const size_t n = PixelCount();
  if (n == 0 || out.size() < n || stored.size() < CodeBytes(n, 12)) return false;
  const uint8_t* p = stored.data();
  size_t i = 0;
  for (; i + 2 <= n; i += 2, p += 3) {
    out[i] = static_cast<uint16_t>((p[0] << 4) | (p[1] >> 4));
    out[i + 1] = static_cast<uint16_t>(((p[1] & 0x0F) << 8) | p[2]);
  }
  if (i < n) out[i] = static_cast<uint16_t>((p[0] << 4) | (p[1] >> 4));
  return true;
}

bool C8064QvFc::UnpackCodes(std::span<const uint8_t> stored) {
  if (lut.empty()) return false;
  codes.resize(PixelCount());
  switch (bits) {
    case 8: return Unpack8(codes, stored);
    case 10: return Unpack10(codes, stored);
    case 12: return Unpack12(codes, stored);
    default: return false;
  }
}

bool C8064QvFc::WriteRaster(std::span<int16_t> samples) const {
  const size_t n = PixelCount();
  if (samples.size() < n || codes.size() < n) return false;
  const uint16_t* table = lut.data();
  const size_t mask = lut.size() - 1;  // the table sizes are powers of two
  for (size_t i = 0; i < n; ++i) samples[i] = static_cast<int16_t>(table[codes[i] & mask]);
  return true;
}

namespace {

// Sixteen codes of one block, most significant bit first; a block is whole bytes at every depth.
template <int Bits>
void UnpackBlock(const uint8_t* p, uint16_t* c) {
  if constexpr (Bits == 8) {
    for (int k = 0; k < 16; ++k) c[k] = p[k];
  } else if constexpr (Bits == 10) {
    for (int g = 0; g < 4; ++g, p += 5, c += 4) {
      c[0] = static_cast<uint16_t>((p[0] << 2) | (p[1] >> 6));
      c[1] = static_cast<uint16_t>(((p[1] & 0x3F) << 4) | (p[2] >> 4));
      c[2] = static_cast<uint16_t>(((p[2] & 0x0F) << 6) | (p[3] >> 2));
      c[3] = static_cast<uint16_t>(((p[3] & 0x03) << 8) | p[4]);
    }
  } else {
    for (int g = 0; g < 8; ++g, p += 3, c += 2) {
      c[0] = static_cast<uint16_t>((p[0] << 4) | (p[1] >> 4));
      c[1] = static_cast<uint16_t>(((p[1] & 0x0F) << 8) | p[2]);
    }
  }
}

}  // namespace

template <int Bits>
void C8064Qv1Fc::Scatter(int16_t* out, const uint8_t* stored) const {
  constexpr size_t kBlockBytes = 2 * Bits;  // sixteen codes
  const size_t bands = height / 16, pairs = width / 4;
  const uint16_t* table = lut.data();
  // The block stream runs down the bands of one column pair, then to the next pair; taking the
  // same band of a few neighbouring pairs one after another keeps the written rows in the cache.
  constexpr size_t kPairs = 16;
  uint16_t codes16[16];
  for (size_t i0 = 0; i0 < pairs; i0 += kPairs) {
    const size_t i1 = std::min(pairs, i0 + kPairs);
    for (size_t e = 0; e < bands; ++e)
      for (size_t i = i0; i < i1; ++i) {
        const size_t b = bands * i + e;
        const uint8_t* in = stored + b * 4 * kBlockBytes;
        for (int a = 0; a < 4; ++a, in += kBlockBytes) {
          UnpackBlock<Bits>(in, codes16);
          int16_t* origin = out + blockOrigin[a][b];
          for (int k = 0; k < 16; ++k)
            origin[blockPattern[a][k]] = static_cast<int16_t>(table[codes16[k]]);
        }
      }
  }
}

bool C8064Qv1Fc::Decompress(std::span<int16_t> samples, std::span<const uint8_t> stored) {
  const size_t pixels = PixelCount();
  const size_t blocks = pixels / 64;
  if (!HasBlockTables() || blocks > kMaxBlocks || samples.size() < pixels || lut.empty())
    return false;
  if (stored.size() < pixels * size_t(bits) / 8) return false;
  switch (bits) {
    case 8: Scatter<8>(samples.data(), stored.data()); return true;
    case 10: Scatter<10>(samples.data(), stored.data()); return true;
    case 12: Scatter<12>(samples.data(), stored.data()); return true;
    default: return false;
  }
}

bool C8064Qv2Fc::Decompress(std::span<int16_t> samples, std::span<const uint8_t> stored) {
  return UnpackCodes(stored) && WriteRaster(samples);
}

bool C8064Qv5P1V1Fc::Decompress(std::span<int16_t> samples, std::span<const uint8_t> stored) {
  if (bits != 8 && bits != 10) return false;
  return UnpackCodes(stored) && WriteRaster(samples);
}

bool C8064Qv5B1S4Fc::Decompress(std::span<int16_t> samples, std::span<const uint8_t> stored) {
  switch (bits) {
    case 8: return UnpackBlocks8(samples, stored);
    case 10: return UnpackBlocks10(samples, stored);
    default: return false;
  }
}

bool C8064Qv5B1S4Fc::UnpackBlocks8(std::span<int16_t> samples,
                                   std::span<const uint8_t> stored) const {
  return UnpackBlocks<8>(samples, stored);
}

bool C8064Qv5B1S4Fc::UnpackBlocks10(std::span<int16_t> samples,
                                    std::span<const uint8_t> stored) const {
  return UnpackBlocks<10>(samples, stored);
}

template <int Bits>
bool C8064Qv5B1S4Fc::UnpackBlocks(std::span<int16_t> samples,
                                  std::span<const uint8_t> stored) const {
  if ((order & 0xF) != 0xF) return false;
  const size_t W = width, H = height;
  if (W % 4 != 0 || H % 16 != 0 || W == 0 || H == 0) return false;
  const size_t blockBytes = Bits == 8 ? 16 : 20;
  const size_t pairs = W / 4, bands = H / 16;
  if (samples.size() < W * H || stored.size() < 4 * pairs * bands * blockBytes) return false;
  if (Bits == 8 && lut.size() < 256) return false;
  const uint8_t* in = stored.data();
  int16_t* out = samples.data();
  uint16_t px[16];
  for (int pass = 0; pass < 4; ++pass) {
    const int quadrant = (order >> (8 + 2 * pass)) & 3;  // 0 UL, 1 UR, 2 LL, 3 LR
    const bool left = quadrant == 0 || quadrant == 2;
    const bool upper = quadrant < 2;
    for (size_t p = 0; p < pairs; ++p) {
      const size_t nearCol = left ? W / 2 - 1 - 2 * p : W / 2 + 2 * p;
      const size_t farCol = left ? nearCol - 1 : nearCol + 1;
      for (size_t e = 0; e < bands; ++e, in += blockBytes) {
        if constexpr (Bits == 8) {
          for (int k = 0; k < 16; ++k) px[k] = lut[in[k]];
        } else {
          for (int g = 0; g < 4; ++g) {
            const uint8_t* b = in + 5 * g;
            px[4 * g] = static_cast<uint16_t>((b[0] << 2) | (b[1] >> 6));
            px[4 * g + 1] = static_cast<uint16_t>(((b[1] & 0x3F) << 4) | (b[2] >> 4));
            px[4 * g + 2] = static_cast<uint16_t>(((b[2] & 0x0F) << 6) | (b[3] >> 2));
            px[4 * g + 3] = static_cast<uint16_t>(((b[3] & 0x03) << 8) | b[4]);
          }
        }
        for (int k = 0; k < 16; ++k) {
          const size_t outward = 8 * e + size_t(k / 2);
          const size_t row = upper ? H / 2 - 1 - outward : H / 2 + outward;
          out[row * W + ((k % 2) ? farCol : nearCol)] = static_cast<int16_t>(px[k]);
        }
      }
    }
  }
  return true;
}

C8064Wk1Fc::C8064Wk1Fc(int16_t bits, uint16_t w, uint16_t h, uint32_t depth, uint16_t order)
    : C8064Qv1Fc(bits, w, h, depth, order) {
  C8064Wk1Fc::BuildLut();
}

void C8064Wk1Fc::BuildLut() {
  C8064QvFc::BuildLut();
  if (bits == 8)
    for (int i = 0; i < 256; ++i) lut[i] = static_cast<uint16_t>(i * 4);
}

bool C8064Wk1Fc::Decompress(std::span<int16_t> samples, std::span<const uint8_t> stored) {
  return UnpackCodes(stored) && WriteRaster(samples);
}

std::unique_ptr<C8064QvFc> CreateQvDecompressor(std::string_view deviceType, int readoutType,
                                                bool, int, int, int16_t bits, uint16_t width,
                                                uint16_t height, uint32_t depth, uint16_t order) {
  const std::string_view type = deviceType.substr(0, 4);
  if (type == "qv2 ") return std::make_unique<C8064Qv2Fc>(bits, width, height, depth, order);
  if (type != "qv5 " && type != "qv5f")
    return std::make_unique<C8064Qv1Fc>(bits, width, height, depth, order);
  if (readoutType == 1) return std::make_unique<C8064Qv5P1V1Fc>(bits, width, height, depth, order);
  if (readoutType == 2) return std::make_unique<C8064Qv5B1S4Fc>(bits, width, height, depth, order);
  return nullptr;
}

}  // namespace jd_pkvd_fc
