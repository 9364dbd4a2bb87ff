#include "fuzz/common/RecordingSeeds.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "fuzz/common/FuzzFiles.h"
#include "jd_pkvd_fc/fc/testing/QvWkFixture.h"
#include "jd_pkvd_fc/fc/testing/RawFixture.h"
#include "jd_pkvd_fc/fc/testing/V4Fixture.h"
#include "jd_pkvd_fc/fc/testing/ViFixture.h"
#include "jd_pkvd_fc/fc/tests/JdFixture.h"
#include "jd_pkvd_fc/pkvd/tests/FamilyRecords.h"
#include "jd_pkvd_fc/pkvd/tests/WkFixture.h"

namespace fuzz {
namespace {

using namespace jd_pkvd_fc::testing;

constexpr uint32_t kFrame = kFamilyFrameBytes;

Seed Built(std::string name, const PkvdFileBuilder& file) { return {std::move(name), file.Build()}; }

// A fixture's file, read back from where the fixture wrote it.
template <typename Recording>
Seed Written(std::string name, const Recording& recording) {
  return {std::move(name), FileBytes(recording.path)};
}

PkvdFileBuilder WkFile(bool v2, const WkPlayRecord& play, int frames, uint32_t frameBytes = kFrame) {
  PkvdFileBuilder f;
  f.Add("GENP", 0x50000, WkGenRecord()).Add("PLAY", v2 ? 0x50001 : 0x50000, play.Build());
  f.Add("FPNP", 0x50000, EmptyFpnRecord()).Add("FRAM", 0x50000, NumberedFrames(frames, frameBytes));
  return f;
}

// WK blocks with time stamps, a timing record and a shutter, as the frame-time code reads them.
WkPlayRecord TimedWkPlay(bool v2) {
  WkPlayRecord p(v2);
  p.Blocks(3).Frame(1000, 8, 8, kFrame, 30);
  p.BlockRanges(0, -10, 9, -10, 9, -5, 9).Block(1, 0, 4).Block(2, 0, 4);
  p.Stamp(0, 2015, 6, 1, 12, 0, 0, 0, 300, 0);
  p.Stamp(1, 2015, 6, 1, 12, 0, 5, 123, 456, 700);
  p.Stamp(2, 2015, 12, 31, 23, 59, 59, 999, 999, 0);
  p.Rec().BE32(p.Cond() + 224, 50000000).BE32(p.Cond() + 228, 10000).BE32(p.Cond() + 200, 5000);
  return p;
}

std::vector<Seed> FamilyFiles() {
  std::vector<Seed> seeds;
  {
    PkvdFileBuilder f;
    f.Add("GENP", 0x10000, GnGen(576, "jdq5")).Add("PLAY", 0x10000, GnPlay(1648, {{0, 3}, {-2, 2}}));
    f.Add("FSZP", 0x10000, GnFsz()).Add("FPNP", 0x10000, EmptyFpnRecord()).Add("DSPP", 0x10000, GnDspRecord());
    f.Add("FRAM", 0x10000, NumberedFrames(9, kFrame));
    seeds.push_back(Built("jd.pkv", f));
  }
  {
    PkvdFileBuilder f;
    f.Add("GENP", 0x20000, GnGen(640, "qva0")).Add("PLAY", 0x20000, GnPlay(1712, {{5, 9}}));
    f.Add("FSZP", 0x20000, GnFsz()).Add("FTIM", 0x20000, FtimSection(5)).Add("FRAM", 0x20000, NumberedFrames(5, kFrame));
    seeds.push_back(Built("f2.pkv", f));
  }
  for (const bool khed : {false, true}) {
    std::vector<uint8_t> play = QvPlayRecord({{0, 1}, {10, 12}});
    std::vector<uint8_t> gen = GnGen(512, "qv2 ");
    if (khed) {
      play[162] = 6000 >> 8;  // model 6000: a K-HED head, frames with a margin frame
      play[163] = 6000 & 0xFF;
      gen[66] = 0x3C;  // firmware 1.3C
    }
    PkvdFileBuilder f;
    f.Add("GENP", 0x30001, gen).Add("PLAY", 0x30001, play);
    f.Add("FPNP", 0x30001, EmptyFpnRecord()).Add("FRAM", 0x30001, NumberedFrames(khed ? 10 : 5, kFrame));
    seeds.push_back(Built(khed ? "qv-khed.pkv" : "qv.pkv", f));
  }
  {
    WkPlayRecord p(false);
    p.Blocks(2).Block(0, -2, 1).Block(1, 0, 2).Frame(1000, 8, 8, kFrame, 7);
    seeds.push_back(Built("wk1.pkv", WkFile(false, p, 7)));
  }
  {
    WkPlayRecord p(true);
    p.Blocks(3).Block(0, 0, 1).BlockRanges(1, 0, -1, 0, -1, 0, -1).Block(2, 5, 6);
    p.Frame(1000, 8, 8, kFrame, 4);
    seeds.push_back(Built("wk2.pkv", WkFile(true, p, 4)));
  }
  seeds.push_back(Built("wk1-timed.pkv", WkFile(false, TimedWkPlay(false), 25)));
  seeds.push_back(Built("wk2-timed.pkv", WkFile(true, TimedWkPlay(true), 25)));
  {
    // Frame information carried in the pixels of 320 x 8 frames.
    WkPlayRecord p(false);
    const uint32_t bytes = 320 * 8;
    p.Blocks(1).Block(0, 0, 1).Frame(1000, 320, 8, bytes, 2);
    p.Rec().U8(p.Cond() + 95, 1);
    PkvdFileBuilder f = WkFile(false, p, 2, bytes);
    f.Version(0x10001).FixedBytes(36, {0x00, 0x01});
    seeds.push_back(Built("wk-info.pkv", f));
  }
  {
    PkvdFileBuilder f;
    f.Add("GENP", 0x40000, GnGen(256, "")).Add("PLAY", 0x40000, V4PlayRecord(-1, 2));
    f.Add("PLY0", 0x40000, V4PlayRecord(-1, 2)).Add("FRAM", 0x40000, NumberedFrames(4, kFrame));
    seeds.push_back(Built("v4.pkv", f));
  }
  {
    PkvdFileBuilder f;
    f.Add("GENP", 0x3200, ViGenRecord("Vi  ")).Add("PLAY", 0x3200, ViPlayRecord(0, 2));
    f.Add("FSZP", 0x3200, ViFszRecord()).Add("FPNP", 0x3200, ViFpnRecord()).Add("FRAM", 0x3200, NumberedFrames(3, kFrame));
    seeds.push_back(Built("vi.pkv", f));
  }
  return seeds;
}

// The converter fixtures: recordings with fixed-pattern tables, defects and real frames.
std::vector<Seed> FixtureFiles() {
  std::vector<Seed> seeds;
  {
    JdFixtureOptions o;
    o.width = 32, o.height = 16, o.sensorWidth = 40, o.sensorHeight = 20;
    o.frames = {std::vector<uint16_t>(32 * 16, 400), std::vector<uint16_t>(32 * 16, 600)};
    seeds.push_back(Written("jd-fixture.pkv", JdRecording(o)));
    o.layout = 0x20000, o.deviceType = "qva0", o.f2Coding = true;
    seeds.push_back(Written("f2-fixture.pkv", JdRecording(o)));
  }
  for (const auto& [name, wk, v2] : {std::tuple{"qv-fixture.pkv", false, false}, {"wk1-fixture.pkv", true, false},
                                     {"wk2-fixture.pkv", true, true}}) {
    QvWkOptions o;
    o.wk = wk, o.wkV2 = v2, o.deviceType = wk ? "wk1 " : "qv2 ";
    o.width = 32, o.height = 16, o.obColumns = wk ? 8 : 0, o.bits = wk ? 12 : 10;
    o.defects = {{3, 3}, {20, 9}};
    if (wk) o.lut.assign(4096, 0), o.whiteDetection = {1, 2, 3, 4, 5, 6};
    o.matrix = !wk;
    o.frames = {std::vector<uint16_t>(32 * 16, 300), std::vector<uint16_t>(32 * 16, 500)};
    seeds.push_back(Written(name, QvWkRecording(o)));
  }
  {
    V4Options o;
    o.width = 32, o.height = 16, o.defects = {{5, 5}};
    o.frames = {std::vector<uint16_t>(32 * 16, 512)};
    seeds.push_back(Written("v4-fixture.pkv", V4Recording(o)));
  }
  for (const bool zr2 : {false, true}) {
    ViOptions o;
    o.zr2 = zr2, o.width = 32, o.height = 16;
    o.frames = {std::vector<uint8_t>(32 * 16, 0x80)};
    seeds.push_back(Written(zr2 ? "zr2-fixture.pkv" : "vi-fixture.pkv", ViRecording(o)));
  }
  {
    RawOptions o;
    o.width = 32, o.height = 16;
    o.frames = {std::vector<uint8_t>(32 * 16, 0x40), std::vector<uint8_t>(32 * 16, 0xC0)};
    seeds.push_back(Written("raw-camera.raw", RawRecording(o)));
  }
  return seeds;
}

}  // namespace

std::vector<uint8_t> FtimSection(int records) {
  jd_pkvd_fc::testing::RecordBuilder r(80 + 12 * static_cast<size_t>(records));
  r.CommonHeader("FTIM", static_cast<uint32_t>(80 + 12 * records), "FTIM");
  r.BE32(52, 1000).BE16(56, 2026).U8(58, 3).U8(59, 14).U8(60, 0xAA).U8(61, 10).U8(62, 20);
  r.U8(63, 30).BE32(64, static_cast<uint32_t>(records)).BE32(68, 0xC0FFEE);
  r.BE16(72, 0).BE16(74, 100).BE16(76, 0).BE16(78, 900);
  for (int i = 0; i < records; ++i) r.BE32(80 + 12 * static_cast<size_t>(i), static_cast<uint32_t>(i * 1000));
  return r.Build();
}

std::vector<Seed> RecordingSeeds() {
  std::vector<Seed> seeds = FamilyFiles();
  for (Seed& s : FixtureFiles()) seeds.push_back(std::move(s));
  return seeds;
}

}  // namespace fuzz
