#include "lkb/core/GifWriter.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <unordered_map>

namespace lkb {
namespace {

constexpr int kMaxGifSide = 65535;
constexpr int kLiteralBits = 8;
constexpr uint32_t kClearCode = 1u << kLiteralBits;
constexpr uint32_t kEndCode = kClearCode + 1;
constexpr uint32_t kMaxCode = (1u << 12) - 1;

class BitPacker {
 public:
  explicit BitPacker(std::vector<uint8_t>& out) : out_(out) {}
  void put(uint32_t code, int width) {
    bits_ |= static_cast<uint64_t>(code) << count_;
    count_ += width;
    while (count_ >= 8) {
      bytes_.push_back(static_cast<uint8_t>(bits_));
      bits_ >>= 8;
      count_ -= 8;
    }
  }
  // Flushes the last bits and writes the data as sub-blocks of at most 255 bytes.
  void finish() {
    if (count_ > 0) bytes_.push_back(static_cast<uint8_t>(bits_));
    for (size_t i = 0; i < bytes_.size(); i += 255) {
      const size_t n = std::min<size_t>(255, bytes_.size() - i);
      out_.push_back(static_cast<uint8_t>(n));
      out_.insert(out_.end(), bytes_.begin() + static_cast<ptrdiff_t>(i),
                  bytes_.begin() + static_cast<ptrdiff_t>(i + n));
    }
    out_.push_back(0);
  }

 private:
  std::vector<uint8_t>& out_;
  std::vector<uint8_t> bytes_;
  uint64_t bits_ = 0;
  int count_ = 0;
};

// LZW of the index bytes; the table maps (prefix code, byte) to a code and is emptied by a
// generation stamp instead of being cleared.
void compress(const std::vector<uint8_t>& indexes, std::vector<uint8_t>& out) {
  BitPacker packer(out);
  std::vector<uint16_t> codes(static_cast<size_t>(kMaxCode + 1) << kLiteralBits);
  std::vector<uint32_t> stamps(codes.size(), 0);
  uint32_t generation = 1;
  int width = kLiteralBits + 1;
  uint32_t hi = kEndCode;
  uint32_t overflow = 1u << width;
  packer.put(kClearCode, width);
  // Moves to the next code; true when the table was full and has been started again.
  const auto nextCode = [&] {
    ++hi;
    if (hi == overflow) {
      ++width;
      overflow <<= 1;
    }
    if (hi == kMaxCode) {
      packer.put(kClearCode, width);
      width = kLiteralBits + 1;
      hi = kEndCode;
      overflow = 1u << width;
      ++generation;
      return true;
    }
    return false;
  };
  uint32_t saved = indexes.front();
  for (size_t i = 1; i < indexes.size(); ++i) {
    const uint8_t x = indexes[i];
    const size_t key = (static_cast<size_t>(saved) << kLiteralBits) | x;
    if (stamps[key] == generation) {
      saved = codes[key];
      continue;
    }
    packer.put(saved, width);
    saved = x;
    if (nextCode()) continue;
    codes[key] = static_cast<uint16_t>(hi);
    stamps[key] = generation;
  }
  packer.put(saved, width);
  nextCode();
  packer.put(kEndCode, width);
  packer.finish();
}

void putWord(std::vector<uint8_t>& out, int v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

}  // namespace

std::optional<std::vector<uint8_t>> encodeGif(const RgbView& image) {
  if (!image.pixels || image.width <= 0 || image.height <= 0 || image.width > kMaxGifSide ||
      image.height > kMaxGifSide || image.stride < static_cast<ptrdiff_t>(image.width) * 3)
    return std::nullopt;
  const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
  std::vector<uint8_t> indexes(count);
  std::array<uint8_t, 768> palette{};

  // Exact colours while there are at most 256 of them.
  std::unordered_map<uint32_t, uint8_t> exact;
  bool fits = true;
  for (int y = 0; y < image.height && fits; ++y) {
    const uint8_t* row = image.pixels + y * image.stride;
    for (int x = 0; x < image.width; ++x) {
      const uint32_t rgb = (uint32_t{row[3 * x]} << 16) | (uint32_t{row[3 * x + 1]} << 8) |
                           row[3 * x + 2];
      auto it = exact.find(rgb);
      if (it == exact.end()) {
        if (exact.size() == 256) {
          fits = false;
          break;
        }
        const auto index = static_cast<uint8_t>(exact.size());
        it = exact.emplace(rgb, index).first;
        palette[3 * index] = static_cast<uint8_t>(rgb >> 16);
        palette[3 * index + 1] = static_cast<uint8_t>(rgb >> 8);
        palette[3 * index + 2] = static_cast<uint8_t>(rgb);
      }
      indexes[static_cast<size_t>(y) * image.width + x] = it->second;
    }
  }
  if (!fits) {
    for (int i = 0; i < 256; ++i) {
      palette[3 * i] = static_cast<uint8_t>((i >> 5) * 255 / 7);
      palette[3 * i + 1] = static_cast<uint8_t>(((i >> 2) & 7) * 255 / 7);
      palette[3 * i + 2] = static_cast<uint8_t>((i & 3) * 255 / 3);
    }
    for (int y = 0; y < image.height; ++y) {
      const uint8_t* row = image.pixels + y * image.stride;
      for (int x = 0; x < image.width; ++x) {
        indexes[static_cast<size_t>(y) * image.width + x] = static_cast<uint8_t>(
            (row[3 * x] & 0xE0) | ((row[3 * x + 1] >> 3) & 0x1C) | (row[3 * x + 2] >> 6));
      }
    }
  }

  std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
  putWord(out, image.width);
  putWord(out, image.height);
  out.push_back(0xF7);  // global palette of 256 colours, 8 bits per primary
  out.push_back(0);     // background colour
  out.push_back(0);     // no aspect ratio
  out.insert(out.end(), palette.begin(), palette.end());
  out.push_back(0x2C);  // image descriptor
  putWord(out, 0);
  putWord(out, 0);
  putWord(out, image.width);
  putWord(out, image.height);
  out.push_back(0);
  out.push_back(kLiteralBits);
  compress(indexes, out);
  out.push_back(0x3B);
  return out;
}

bool writeGif(const std::filesystem::path& path, const RgbView& image) {
  const auto bytes = encodeGif(image);
  if (!bytes) return false;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
  file.flush();
  return static_cast<bool>(file);
}

}  // namespace lkb
