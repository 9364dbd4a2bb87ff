#pragma once
// Recordings of each family for the server's tests: whole recorded files whose general, play
// and frame-size records carry distinctive values, so that every information member has
// something of its own to read.

#include <cstdint>
#include <string>
#include <vector>

#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"
#include "jd_pkvd_fc/pkvd/tests/FamilyRecords.h"
#include "jd_pkvd_fc/pkvd/tests/WkFixture.h"

namespace jd_pkvd_fc::server_test {

using jd_pkvd_fc::testing::PkvdFileBuilder;
using jd_pkvd_fc::testing::RecordBuilder;

// JD frames of 64 x 48 packed 10-bit pixels.
inline constexpr int kJdWidth = 64, kJdHeight = 48;
inline constexpr uint32_t kJdFrameBytes = kJdWidth * kJdHeight * 10 / 8;

struct JdBlock {
  int32_t first, last;
};

// A JD recording ("jdr5") of the given blocks, each holding its frames; frame k of the file
// (counted over all blocks) has every byte k + 1.
inline PkvdFileBuilder JdFile(const std::vector<JdBlock>& blocks = {{-2, 5}}, const char* type = "jdr5") {
  RecordBuilder gen(576);
  gen.CommonHeader("GENP", 576, "jd_gn_gen")
      .BE32(64, 0x00020305)  // version 2.03
      .Chars(80, type)
      .BE16(84, 7)           // firmware serial
      .BE16(86, 65)          // DRP id
      .BE16(90, 2)           // media: SCSI
      .BE32(292, 4096);      // memory size
  const uint8_t mac[] = {0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F};
  gen.Bytes(130, mac);
  RecordBuilder play(1648);
  play.CommonHeader("PLAY", 1648, "jd_gn_com")
      .BE16(144, 12)                       // scene number
      .BE16(160, 2)                        // sensor kind RGB1
      .BE16(162, 2)                        // trigger select
      .BE32(164, 100)                      // trigger value
      .BE16(168, 1234)                     // camera serial
      .BE16(170, 35)                       // sensor temperature
      .BE16(184, static_cast<uint16_t>(blocks.size()))
      .BE16(186, static_cast<uint16_t>(blocks.size()))
      .Chars(1296, "a comment")
      .BE16(1590, 3)                       // shutter code: 1/5000 s
      .BE16(1626, 1)
      .BE32(1632, 5000);
  for (size_t b = 0; b < blocks.size(); ++b) {
    const size_t o = 272 + 64 * b;
    play.BE16(o + 2, 1).S32(o + 4, blocks[b].first).S32(o + 8, blocks[b].last);
    play.S32(o + 12, blocks[b].first).S32(o + 16, blocks[b].last);
    play.Stamp(o + 32, 2024, 3, 5, 6, 7, static_cast<uint8_t>(8 + b), 9, 0);
  }
  RecordBuilder fsz(400);
  fsz.CommonHeader("FSZP", 400, "jd_gn_fsz")
      .BE32(48, 500)
      .BE16(52, kJdWidth)
      .BE16(54, kJdHeight)
      .BE16(60, kJdWidth)
      .BE16(62, kJdHeight)
      .BE32(96, kJdFrameBytes)
      .BE16(390, 77);
  std::vector<uint8_t> frames;
  int k = 0;
  for (const JdBlock& b : blocks)
    for (int32_t f = b.first; f <= b.last; ++f, ++k)
      frames.insert(frames.end(), kJdFrameBytes, static_cast<uint8_t>(k + 1));
  PkvdFileBuilder file;
  file.Add("GENP", 0x10000, gen.Build())
      .Add("PLAY", 0x10000, play.Build())
      .Add("FSZP", 0x10000, fsz.Build())
      .Add("FPNP", 0x10000, jd_pkvd_fc::testing::EmptyFpnRecord())
      .Add("DSPP", 0x10000, jd_pkvd_fc::testing::GnDspRecord())
      .Add("FRAM", 0x10000, frames);
  return file;
}

using jd_pkvd_fc::testing::kFamilyFrameBytes;

// One block of frames 0..9 in the other families (8 x 8 frames; F2 "qva0" frames of 64 x 48
// one-byte pixels).
inline PkvdFileBuilder F2File() {
  namespace t = jd_pkvd_fc::testing;
  RecordBuilder fsz(400);
  fsz.CommonHeader("FSZP", 400, "f2_gn_fsz").BE32(48, 1000).BE16(52, kJdWidth).BE16(54, kJdHeight);
  fsz.BE16(60, kJdWidth).BE16(62, kJdHeight).BE32(96, kJdWidth * kJdHeight);
  PkvdFileBuilder f;
  f.Add("GENP", 0x20000, t::GnGen(640, "qva0")).Add("PLAY", 0x20000, t::GnPlay(1712, {{0, 9}}));
  f.Add("FSZP", 0x20000, fsz.Build()).Add("FRAM", 0x20000, t::NumberedFrames(10, kJdWidth * kJdHeight));
  return f;
}

inline PkvdFileBuilder QvFile() {
  namespace t = jd_pkvd_fc::testing;
  PkvdFileBuilder f;
  f.Add("GENP", 0x30001, t::GnGen(512, "qv2 ")).Add("PLAY", 0x30001, t::QvPlayRecord({{0, 9}}));
  f.Add("FPNP", 0x30001, t::EmptyFpnRecord()).Add("FRAM", 0x30001, t::NumberedFrames(10, kFamilyFrameBytes));
  return f;
}

// A QV recording of the device type with frames of 64 x 64 pixels (which every QV coding
// unpacks) whose bytes vary along the frame; its play record names recorder port 5 and frame
// straddling, and camera head 1 (Q-HED) when asked.
inline PkvdFileBuilder QvFile64(const char* type, bool head) {
  namespace t = jd_pkvd_fc::testing;
  std::vector<uint8_t> play = t::QvPlayRecord({{0, 9}});
  const auto be16 = [&](size_t at, uint16_t v) {
    play[at] = uint8_t(v >> 8);
    play[at + 1] = uint8_t(v);
  };
  for (size_t at : {1536 + 8, 1536 + 10, 1536 + 16, 1536 + 18}) be16(at, 64);
  constexpr uint32_t kFrame = 64 * 64 * 10 / 8;
  be16(1536 + 52, 0), be16(1536 + 54, kFrame);
  if (head) play[161] = 0x10;  // head word: camera-head type 1
  play[1722] = 5;              // recorder port of the head
  play[1747] = 0x10;           // head condition: frame straddling
  std::vector<uint8_t> frames(10 * kFrame);
  for (size_t i = 0; i < frames.size(); ++i) frames[i] = static_cast<uint8_t>((i * 7 + i / 80) % 251);
  PkvdFileBuilder f;
  f.Add("GENP", 0x30001, t::GnGen(512, type)).Add("PLAY", 0x30001, play);
  f.Add("FPNP", 0x30001, t::EmptyFpnRecord()).Add("FRAM", 0x30001, frames);
  return f;
}

inline PkvdFileBuilder WkFile(bool dual = false) {
  namespace t = jd_pkvd_fc::testing;
  t::WkPlayRecord p(false);
  p.Blocks(1).Block(0, 0, 9).Frame(2000, 8, 8, kFamilyFrameBytes, 10);
  if (dual) p.Type(13);
  PkvdFileBuilder f;
  f.Add("GENP", 0x50000, t::WkGenRecord()).Add("PLAY", 0x50000, p.Build());
  f.Add("FPNP", 0x50000, t::EmptyFpnRecord()).Add("FRAM", 0x50000, t::NumberedFrames(10, kFamilyFrameBytes));
  return f;
}

inline PkvdFileBuilder V4File() {
  namespace t = jd_pkvd_fc::testing;
  PkvdFileBuilder f;
  f.Add("GENP", 0x40000, t::GnGen(256, "")).Add("PLAY", 0x40000, t::V4PlayRecord(0, 9));
  f.Add("PLY0", 0x40000, t::V4PlayRecord(0, 9)).Add("FRAM", 0x40000, t::NumberedFrames(10, kFamilyFrameBytes));
  return f;
}

// A recorded file of layout 0x3200 (a data-magazine scene written to a file).
inline PkvdFileBuilder ViFile() {
  namespace t = jd_pkvd_fc::testing;
  PkvdFileBuilder f;
  f.Add("GENP", 0x3200, t::ViGenRecord("Vi  ")).Add("PLAY", 0x3200, t::ViPlayRecord(0, 9));
  f.Add("FSZP", 0x3200, t::ViFszRecord()).Add("FPNP", 0x3200, t::ViFpnRecord());
  f.Add("FRAM", 0x3200, t::NumberedFrames(10, kFamilyFrameBytes));
  return f;
}

// A layout-0x3200 recording whose general, play and frame-size records carry a value in every
// field the information members read (offsets count from the start of each section's common
// header, as the records store them).
inline PkvdFileBuilder ViInformationFile() {
  namespace t = jd_pkvd_fc::testing;
  RecordBuilder gen(2008);
  gen.CommonHeader("GENP", 2008, "GEN ").BE32(64, 0x00010000).Chars(152, "Vi  ");
  gen.U8(160, 2).U8(161, 0x10)  // version 2.10
      .BE16(162, 7)             // firmware serial
      .BE16(184, 65);           // DRP id: 'A'
  RecordBuilder play(1680);
  play.CommonHeader("PLAY", 1680, "COM ");
  play.S32(224, 0).S32(228, 9).S32(236, 0).S32(240, 9);
  play.U8(244, 7).U8(245, 3).U8(246, 5).U8(247, 6).U8(248, 7).U8(249, 8).BE16(250, 1234);
  play.BE32(252, 17).Chars(264, "vi comment");
  play.BE16(1488, 9)   // shutter code 9: the frame-size table's entry 1
      .BE16(1490, 1)   // trigger code 1: centre
      .BE16(1496, 321);  // the medium's 16-bit serial
  RecordBuilder fsz(848);
  fsz.BE16(54, 30).BE16(116, 0).BE16(118, 0).BE16(120, 2).BE16(122, 8).BE32(192, 4000);
  PkvdFileBuilder f;
  f.Add("GENP", 0x3200, gen.Build()).Add("PLAY", 0x3200, play.Build());
  f.Add("FSZP", 0x3200, fsz.Build()).Add("FPNP", 0x3200, t::ViFpnRecord());
  f.Add("FRAM", 0x3200, t::NumberedFrames(10, kFamilyFrameBytes));
  return f;
}

// Sections of a layout no reader knows.
inline PkvdFileBuilder Layout60000File() {
  namespace t = jd_pkvd_fc::testing;
  PkvdFileBuilder f;
  f.Add("GENP", 0x60000, t::GnGen(576, "xxx1")).Add("PLAY", 0x60000, t::GnPlay(1648, {{0, 9}}));
  f.Add("FRAM", 0x60000, t::NumberedFrames(10, kFamilyFrameBytes));
  return f;
}

}  // namespace jd_pkvd_fc::server_test
