#pragma once
// Wave blocks, item records and whole VWF files built byte by byte from the layout tables (not
// through the add-in's own code), a small core table standing in for the host, and file
// helpers for the tests of FiowVwf.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "addin/common/AddinContract.h"
#include "addin/common/tests/HostCoreStandIn.h"

namespace fiowvwf::test {

using Bytes = std::vector<std::uint8_t>;

inline void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void PutF32(Bytes& b, std::size_t at, float v) {
  std::uint32_t u;
  std::memcpy(&u, &v, 4);
  Put32(b, at, u);
}
inline void PutF64(Bytes& b, std::size_t at, double v) {
  std::uint64_t u;
  std::memcpy(&u, &v, 8);
  Put32(b, at, static_cast<std::uint32_t>(u));
  Put32(b, at + 4, static_cast<std::uint32_t>(u >> 32));
}
inline std::uint32_t Get32(const Bytes& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
inline void PutText(Bytes& b, std::size_t at, const std::string& text) {
  std::memcpy(b.data() + at, text.data(), text.size());
}

// The value every fixture holds for channel record c (memory order) of a block at sample s.
inline double SampleValue(int block, int channel, std::int64_t s) {
  return block * 1000000.0 + channel * 10000.0 + static_cast<double>(s);
}

struct BlockSpec {
  int index = 0;                    // for SampleValue
  std::uint32_t channels = 2;
  std::uint32_t frequency = 1000;
  std::int32_t firstHeld = 0;
  std::uint32_t held = 0;
  std::string device = "DT9836";
  std::vector<std::uint32_t> numbers;  // channel numbers; 0, 1, 2, ... when empty
};

// An AIWaveBlock with its samples (head version 1.11, EST flag, trigger 2026-03-16
// 14:30:05.123456).
inline Bytes MakeBlock(const BlockSpec& spec) {
  const std::size_t c = spec.channels;
  Bytes b(128 + 160 * c + 8 * c * spec.held, 0);
  Put16(b, 0, 32);
  Put32(b, 4, static_cast<std::uint32_t>(b.size()));
  Put16(b, 8, 1);
  Put16(b, 10, 11);
  b[15] = 1;
  const std::uint16_t when[8] = {2026, 3, 16, 14, 30, 5, 123, 456};
  for (int i = 0; i < 8; ++i) Put16(b, 16 + 2 * i, when[i]);
  const std::size_t h = 32;
  Put32(b, h + 0, 96);
  Put32(b, h + 4, spec.channels);
  Put16(b, h + 8, 1);   // CENTER
  Put16(b, h + 10, 0);  // rising
  Put32(b, h + 12, 5);
  Put32(b, h + 16, 100);
  Put16(b, h + 20, 0);
  Put32(b, h + 24, spec.frequency);
  Put32(b, h + 28, spec.held);
  PutF32(b, h + 32, static_cast<float>(spec.held) / static_cast<float>(spec.frequency));
  Put32(b, h + 36, static_cast<std::uint32_t>(spec.firstHeld));
  Put32(b, h + 40, static_cast<std::uint32_t>(spec.firstHeld + static_cast<std::int32_t>(spec.held) - 1));
  Put32(b, h + 44, 7);
  Put32(b, h + 48, spec.held);
  PutF32(b, h + 52, static_cast<float>(spec.held) / static_cast<float>(spec.frequency));
  Put32(b, h + 56, static_cast<std::uint32_t>(spec.firstHeld));
  Put32(b, h + 60, static_cast<std::uint32_t>(spec.firstHeld + static_cast<std::int32_t>(spec.held) - 1));
  PutText(b, h + 64, spec.device);
  b[h + 80] = 1;
  for (std::size_t i = 0; i < c; ++i) {
    const std::size_t r = 128 + 160 * i;
    Put32(b, r + 0, 160);
    Put32(b, r + 4, spec.numbers.empty() ? static_cast<std::uint32_t>(i) : spec.numbers[i]);
    PutF32(b, r + 8, 10.0f);
    PutF32(b, r + 12, 0.0f);
    PutF32(b, r + 16, 5.0f);
    PutF32(b, r + 20, 0.0f);
    PutF32(b, r + 24, 2.0f);
    PutF32(b, r + 28, 0.25f);
    Put16(b, r + 32, 1);
    Put16(b, r + 34, static_cast<std::uint32_t>(i % 4));
    PutF32(b, r + 36, 0.001f * static_cast<float>(i));
    PutText(b, r + 48, "Ch" + std::to_string(i + 1));
    PutText(b, r + 112, "V");
    b[r + 130] = static_cast<std::uint8_t>(0xA0 + i);  // carried bytes
  }
  const std::size_t samples = 128 + 160 * c;
  for (std::uint32_t row = 0; row < spec.held; ++row) {
    for (std::size_t ch = 0; ch < c; ++ch) {
      PutF64(b, samples + 8 * (row * c + ch), SampleValue(spec.index, static_cast<int>(ch), std::int64_t{spec.firstHeld} + row));
    }
  }
  return b;
}

// An item record with m 16-byte and k 40-byte entries, every byte of the body and entries
// patterned so that a misplaced byte shows.
inline Bytes MakeItem(std::uint16_t m, std::uint16_t k, std::uint8_t seed) {
  Bytes b(176 + 16 * m + 40 * k, 0);
  Put16(b, 0, 16);
  Put16(b, 2, m);
  Put16(b, 4, k);
  Put32(b, 16, 160);
  for (std::size_t i = 20; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(seed + i * 7);
  return b;
}

// The VWF file of the blocks and items (in that order), with `text` as its property text.
inline Bytes MakeFile(const std::vector<Bytes>& blocks, const std::vector<Bytes>& items,
                      const std::string& text, std::uint16_t major = 1, std::uint16_t minor = 11) {
  Bytes f(32, 0);
  Put16(f, 0, 32);
  Put16(f, 2, major);
  Put16(f, 4, minor);
  Put16(f, 6, static_cast<std::uint32_t>(blocks.size()));
  Put16(f, 8, static_cast<std::uint32_t>(items.size()));
  f[11] = blocks.empty() ? 0 : blocks[0][15];
  if (!blocks.empty()) std::memcpy(f.data() + 16, blocks[0].data() + 16, 16);
  for (const Bytes& b : blocks) {
    const std::size_t c = Get32(b, 36);
    f.insert(f.end(), b.begin() + 32, b.begin() + 128 + 160 * c);
  }
  for (const Bytes& b : blocks) {
    const std::size_t c = Get32(b, 36);
    f.insert(f.end(), b.begin() + 128 + 160 * c, b.end());
  }
  for (const Bytes& item : items) f.insert(f.end(), item.begin(), item.end());
  Put32(f, 12, static_cast<std::uint32_t>(f.size() - 32));
  f.insert(f.end(), text.begin(), text.end());
  return f;
}

inline Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
inline void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
inline std::string Tail(const Bytes& b, std::size_t from) {
  return from <= b.size() ? std::string(b.begin() + static_cast<std::ptrdiff_t>(from), b.end()) : std::string();
}

// A private folder under the system's temporary folder, removed with the object.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fiowvwf-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
  }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }
  std::size_t EntryCount() const {
    std::size_t n = 0;
    for (auto it = std::filesystem::directory_iterator(path_); it != std::filesystem::directory_iterator(); ++it) ++n;
    return n;
  }

 private:
  std::string path_;
};

// The CORE table standing in for the host's: what the add-in calls while it builds its table
// and hands out texts.
namespace core = addin::test::core;

}  // namespace fiowvwf::test
