#pragma once
// The graph records inside the host's item records: the frame settings GscSettings (160
// bytes, the item body), a channel record GchcEntry (16 bytes each) and a Y-axis record
// SgcEntry (40 bytes each). Read and written field by field, little-endian; reserved fields
// are kept as read.
//
// Item record of a graph configuration: head {16, n channel records, m Y-axis records, 10 zero
// bytes}, GscSettings, n GchcEntry, m SgcEntry; 176 + 16 n + 40 m bytes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace addin {

using ColourRef = std::uint32_t;  // 0x00BBGGRR

struct GscSettings {
  static constexpr std::size_t kSize = 160;
  static constexpr std::size_t kTextSize = 64;

  std::uint32_t size = kSize;
  ColourRef insideBackground = 0;   // graph area
  ColourRef outsideBackground = 0;
  std::uint8_t reserved12 = 0;
  std::uint8_t gridFlags = 0;       // 1 vertical lines (X grid), 2 horizontal lines (Y grid)
  std::uint16_t reserved14 = 0;
  ColourRef gridColour = 0;
  float xGridSpacing = 0.0f;        // seconds
  float yGridSpacing = 0.0f;        // Y units
  std::uint32_t reserved28 = 0;
  std::array<std::uint8_t, kTextSize> title{};
  std::array<std::uint8_t, kTextSize> subtitle{};

  // All bytes zero, the size 160.
  void Init() { *this = GscSettings{}; }
  std::string Title() const;
  std::string Subtitle() const;
  void SetTitle(std::string_view text);
  void SetSubtitle(std::string_view text);

  void Read(const std::uint8_t* p);
  void Write(std::uint8_t* p) const;
  bool operator==(const GscSettings&) const = default;
};

struct GchcEntry {
  static constexpr std::size_t kSize = 16;

  std::uint8_t size = kSize;
  std::uint8_t blockIndex = 0;     // input device
  std::uint8_t channelIndex = 0;   // within the block
  std::uint8_t yAxisIndex = 0;     // position in the Y-axis list
  std::uint8_t lineStyle = 10;
  std::uint8_t shown = 0;
  std::uint8_t applyEquation = 0;  // apply the linear equation
  std::uint8_t reserved7 = 0;
  std::uint32_t reserved8 = 0;
  ColourRef colour = 0;

  // block index x 1000 + channel index.
  int Key() const { return blockIndex * 1000 + channelIndex; }

  void Read(const std::uint8_t* p);
  void Write(std::uint8_t* p) const;
  bool operator==(const GchcEntry&) const = default;
};

struct SgcEntry {
  static constexpr std::size_t kSize = 40;
  static constexpr std::size_t kNameSize = 16;

  std::uint8_t size = kSize;
  std::uint8_t scaleType = 0;      // 0 the data's min and max, 1 the input range, 2 manual
  std::array<std::uint8_t, 6> reserved{};
  double minimum = 0.0;
  double maximum = 0.0;
  std::array<std::uint8_t, kNameSize> name{};  // a 16-byte name fills it without terminator

  std::string Name() const;
  void SetName(std::string_view text);

  void Read(const std::uint8_t* p);
  void Write(std::uint8_t* p) const;
  bool operator==(const SgcEntry&) const = default;
};

}  // namespace addin
