#pragma once
// QV recording headers for the QV model tests, composed with the recorded-file fixture
// builders: general (GENP), play (PLAY, with up to 16 block records), display (DSPP, old
// layouts), optional PLY0 and FPNP, and a frame section, in either byte order. Tests set any
// further play or general byte through the two hooks.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"

namespace zelov56::testing {

struct QvBlockSpec {
  int32_t aFirst = 0, aLast = -1, bFirst = 0, bLast = -1, recFirst = 0, recLast = -1;
  uint16_t flags = 0;
  uint16_t year = 2011, fraction = 0;
  uint8_t month = 6, day = 15, hour = 10, minute = 20, second = 30;
  uint16_t millisecond = 0;
};

struct QvHeaderOptions {
  std::string deviceType = "qv1 ";
  uint32_t version = 0x00020000;  // camera version (GENP word at 64)
  uint32_t layout = 0x30000;      // layout version of every section
  bool littleEndian = false;
  bool ply0 = false;
  bool fpnp = true;
  bool dspp = true;
  uint16_t timeStampWord = 0;  // header field at 36
  uint8_t recordMode = 0;
  uint8_t triggerMode = 0;
  uint8_t blockCount = 1;
  std::vector<QvBlockSpec> blocks = {QvBlockSpec{0, 99, 0, 99, 0, 99}};
  uint16_t timeInfoLevel = 1;  // word at 2 of block 0
  uint32_t frameRate = 1000;
  std::function<void(jd_pkvd_fc::testing::RecordBuilder&)> gen;
  std::function<void(jd_pkvd_fc::testing::RecordBuilder&)> play;
};

// The header area (everything before the frame data: what a camera sends first) and the file.
std::vector<uint8_t> QvHeaderBytes(const QvHeaderOptions& o);
jd_pkvd_fc::testing::PkvdFileBuilder QvFileBuilder(const QvHeaderOptions& o, size_t* sectionBytes = nullptr);

inline jd_pkvd_fc::testing::PkvdFileBuilder QvFileBuilder(const QvHeaderOptions& o, size_t* sectionBytes) {
  using jd_pkvd_fc::testing::RecordBuilder;
  jd_pkvd_fc::testing::PkvdFileBuilder file;
  if (o.littleEndian) file.LittleEndian();
  file.FixedBytes(36, {static_cast<uint8_t>(o.littleEndian ? o.timeStampWord & 0xFF : o.timeStampWord >> 8),
                       static_cast<uint8_t>(o.littleEndian ? o.timeStampWord >> 8 : o.timeStampWord & 0xFF)});
  RecordBuilder gen(512);
  gen.CommonHeader("GENP", 512, "GEN ").BE32(64, o.version).Chars(80, o.deviceType).BE16(84, 1234).BE16(86, 7);
  if (o.gen) o.gen(gen);
  file.Add("GENP", o.layout, gen.Build());
  RecordBuilder play(1792);
  play.CommonHeader("PLAY", 1792, "COM ").U8(167, o.recordMode).U8(168, o.blockCount).U8(169, o.blockCount);
  play.U8(170, o.triggerMode);
  for (size_t i = 0; i < o.blocks.size() && i < 16; ++i) {
    const QvBlockSpec& b = o.blocks[i];
    const size_t at = 180 + 68 * i;
    play.S32(at + 4, b.aFirst).S32(at + 8, b.aLast).S32(at + 12, b.bFirst).S32(at + 16, b.bLast);
    play.S32(at + 20, b.recFirst).S32(at + 24, b.recLast).BE16(at + 36, b.flags);
    play.Stamp(at + 40, b.year, b.month, b.day, b.hour, b.minute, b.second, b.millisecond, b.fraction);
  }
  play.BE16(182, o.timeInfoLevel);
  play.BE32(1536 + 4, o.frameRate).BE16(1536 + 8, 64).BE16(1536 + 10, 48).BE16(1536 + 60, 10);
  for (uint32_t i = 0; i < 5; ++i) play.BE32(1672 + 4 * i, 0x01010101u * (i + 1));
  if (o.play) o.play(play);
  file.Add("PLAY", o.layout, play.Build());
  if (o.ply0) file.Add("PLY0", o.layout, play.Build());
  if (o.fpnp) {
    RecordBuilder fpn(128);
    fpn.CommonHeader("FPNP", 128, "FPN ").BE16(48, 9).BE16(56, 64).BE16(58, 48);
    file.Add("FPNP", o.layout, fpn.Build());
  }
  if (o.dspp) {
    RecordBuilder dsp(80);
    dsp.CommonHeader("DSPP", 80, "DSP ").BE32(56, 1);
    file.Add("DSPP", o.layout, dsp.Build());
  }
  if (sectionBytes != nullptr)
    *sectionBytes = 512 + 1792 * (o.ply0 ? 2 : 1) + (o.fpnp ? 128 : 0) + (o.dspp ? 80 : 0);
  file.Add("FRAM", o.layout, std::vector<uint8_t>(64, 0x5A));
  return file;
}

inline std::vector<uint8_t> QvHeaderBytes(const QvHeaderOptions& o) {
  size_t sections = 0;
  const auto file = QvFileBuilder(o, &sections);
  const size_t head = file.BuildHeaderArea().size();
  std::vector<uint8_t> all = file.Build();
  all.resize(head + sections);
  return all;
}

}  // namespace zelov56::testing
