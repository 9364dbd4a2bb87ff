#pragma once
// Wave blocks for the graph tests, built byte by byte from the block layout, and the folder
// their samples go to.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "addin/common/LittleEndian.h"
#include "addin/common/WaveBlockFields.h"
#include "pelmora/wave/GraphConfig.h"

namespace pelmora::graph_test {

struct GraphBlockSpec {
  int channels = 2;
  std::uint32_t rate = 1000;
  std::int32_t first = 0;
  std::uint32_t samples = 1000;
  std::string device = "DEV0";
  std::vector<std::string> units;  // per channel; "V" when missing
  // Channel 1 gets a manual linear equation y = 2x + 1 when set.
  bool equationOnChannel1 = false;
};

// Channel c at sample n holds c + n / 1000.
inline double GraphSample(int channel, std::int64_t n) { return channel + static_cast<double>(n) / 1000.0; }

inline std::vector<std::uint8_t> MakeGraphBlock(const GraphBlockSpec& s) {
  const std::size_t c = static_cast<std::size_t>(s.channels);
  std::vector<std::uint8_t> b(128 + 160 * c + 8 * c * s.samples, 0);
  addin::StoreU16(b.data(), 32);
  addin::StoreU16(b.data() + 8, 1);
  addin::StoreU16(b.data() + 10, 11);
  std::uint8_t* h = b.data() + 32;
  addin::StoreU32(h + 0, 96);
  addin::StoreU32(h + 4, static_cast<std::uint32_t>(c));
  addin::StoreU32(h + 24, s.rate);
  addin::StoreU32(h + 48, s.samples);
  addin::StoreS32(h + 56, s.first);
  addin::StoreS32(h + 60, s.first + static_cast<std::int32_t>(s.samples) - 1);
  std::memcpy(h + 64, s.device.data(), std::min<std::size_t>(16, s.device.size()));
  for (std::size_t k = 0; k < c; ++k) {
    std::uint8_t* r = b.data() + 128 + 160 * k;
    addin::StoreU32(r, 160);
    addin::StoreU32(r + 4, static_cast<std::uint32_t>(k + 1));
    const std::string name = "CH" + std::to_string(k + 1);
    std::memcpy(r + 48, name.data(), name.size());
    const std::string unit = k < s.units.size() ? s.units[k] : "V";
    std::memcpy(r + 112, unit.data(), std::min<std::size_t>(16, unit.size()));
    if (k == 1 && s.equationOnChannel1) {
      addin::StoreU16(r + 32, 2);
      addin::StoreF32(r + 24, 2.0f);
      addin::StoreF32(r + 28, 1.0f);
    }
  }
  std::uint8_t* samples = b.data() + 128 + 160 * c;
  for (std::uint32_t j = 0; j < s.samples; ++j)
    for (std::size_t k = 0; k < c; ++k)
      addin::StoreF64(samples + 8 * (j * c + k), GraphSample(static_cast<int>(k), s.first + static_cast<std::int64_t>(j)));
  return b;
}

inline addin::WaveBlockRef RefOf(const std::vector<std::uint8_t>& block) { return {block.data(), block.size()}; }

inline GchcEntry GraphChannelRecord(int block, int channel, int axis, int style, int shown, std::uint32_t colour,
                                    int equation = 0) {
  GchcEntry e;
  e.blockIndex = static_cast<std::uint8_t>(block);
  e.channelIndex = static_cast<std::uint8_t>(channel);
  e.yAxisIndex = static_cast<std::uint8_t>(axis);
  e.lineStyle = static_cast<std::uint8_t>(style);
  e.shown = static_cast<std::uint8_t>(shown);
  e.applyEquation = static_cast<std::uint8_t>(equation);
  e.colour = colour;
  return e;
}

inline SgcEntry GraphAxisRecord(const std::string& name, int scale = 0, double min = 0, double max = 0) {
  SgcEntry e;
  e.scaleType = static_cast<std::uint8_t>(scale);
  e.minimum = min;
  e.maximum = max;
  e.SetName(name);
  return e;
}

inline std::filesystem::path GraphOutputDir() {
  const char* dir = std::getenv("TORMAVEX_TEST_OUTPUT");
  std::filesystem::path path = dir ? dir : std::filesystem::temp_directory_path() / "pelmora_wave";
  std::filesystem::create_directories(path);
  return path;
}

}  // namespace pelmora::graph_test
