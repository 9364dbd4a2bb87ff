#pragma once
// WK recordings for the header-buffer and frame-information tests: a PKVD file of general,
// play (either layout), fixed-pattern and optional lookup-table sections and a few frames,
// built by the recorded-file fixture, in either byte order.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"
#include "jd_pkvd_fc/pkvd/tests/WkFixture.h"

namespace zelov56::testing {

struct WkFileOptions {
  bool little = false;
  bool v2 = false;
  bool lut = false;
  bool ply0 = false;
  int frames = 13;  // the frames of the two blocks
  int width = 64, height = 48;
  uint16_t headerWord36 = 1;  // the time-stamp word of the header
  uint16_t headerWord34 = 8;
};

inline jd_pkvd_fc::testing::WkPlayRecord WkTestPlay(const WkFileOptions& o) {
  jd_pkvd_fc::testing::WkPlayRecord play(o.v2);
  play.Blocks(2).Type(6);  // BURST, two blocks
  play.Block(0, -5, 4).Block(1, 10, 12);
  play.Stamp(0, 2024, 3, 15, 12, 34, 56, 123, 456, 789);
  play.Stamp(1, 2024, 3, 15, 12, 35, 0, 0, 0, 0);
  play.Frame(1000, static_cast<uint16_t>(o.width), static_cast<uint16_t>(o.height),
             static_cast<uint32_t>(o.width * o.height), static_cast<uint32_t>(o.frames));
  play.Rec().U8(play.Cond() + 95, 1);       // time stamps recorded
  play.Rec().BE32(play.Cond() + 136, 0x01020304);  // first display word
  return play;
}

inline std::vector<uint8_t> WkTestFile(const WkFileOptions& o) {
  using namespace jd_pkvd_fc::testing;
  PkvdFileBuilder b;
  if (o.little) b.LittleEndian();
  for (auto [offset, word] : {std::pair<size_t, uint16_t>{34, o.headerWord34}, {36, o.headerWord36}}) {
    const uint8_t hi = static_cast<uint8_t>(word >> 8), lo = static_cast<uint8_t>(word);
    b.FixedBytes(offset, o.little ? std::vector<uint8_t>{lo, hi} : std::vector<uint8_t>{hi, lo});
  }
  RecordBuilder gen(768);
  gen.CommonHeader("GENP", 768, "WKGN").BE32(64, 0x00020000).Chars(80, "wk1 ").U8(346, 7);
  gen.BE16(498, 0x0040);  // sensor code 4: time stamps for frames of 1280 pixels and more
  b.Add("GENP", 0x50000, gen.Build());
  const std::vector<uint8_t> play = WkTestPlay(o).Build();
  b.Add("PLAY", o.v2 ? 0x50001 : 0x50000, play);
  if (o.ply0) b.Add("PLY0", o.v2 ? 0x50001 : 0x50000, play);
  b.Add("FPNP", 0x50000, EmptyFpnRecord());
  if (o.lut) {
    RecordBuilder lut(8256);
    for (int i = 0; i < 4096; ++i) lut.BE16(64 + 2 * size_t(i), static_cast<uint16_t>(4095 - i));
    b.Add(" LUT", 0x50000, lut.Build());
  }
  b.Add("FRAM", 0x50000, NumberedFrames(o.frames, size_t(o.width) * o.height));
  return b.Build();
}

}  // namespace zelov56::testing
