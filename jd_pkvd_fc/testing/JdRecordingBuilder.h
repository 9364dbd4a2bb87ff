#pragma once
// JD recordings made to order, as PKVD file bytes: general, play, frame-size, display,
// fixed-pattern (per-pixel offsets) and defect-list sections, optionally the exposure-time
// section, the block table of one of the four recording modes (normal, event, burst,
// multi-trigger) with up to sixteen blocks and their trigger stamps, and the frames in 8064
// packing. Needs only the recorded-file container and its record builders, so tests of any
// layer, camera stand-ins and benchmarks can use it; JdFixture.h opens the result with the
// file reader and hands the converters their sections.
//
// Every option defaults to what the converter tests were written against; a default option
// adds no byte to the file.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "jd_pkvd_fc/pkvd/DefectSection.h"
#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/GenSections.h"
#include "jd_pkvd_fc/pkvd/JdPlay.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"

namespace jd_pkvd_fc::testing {

// How the play section describes the recording.
enum class JdRecordingMode {
  Normal,        // one block
  Event,         // one block; blocks 1.. of the list are event marks (valid entries 1..15)
  Burst,         // several blocks in block mode (trigger word with bit 15 set)
  MultiTrigger,  // several blocks, one per trigger
};

// Camera groups that read their recordings differently.
enum class JdDeviceGroup { T3, T4, Jd6000, Pen, QN3 };

// A block trigger stamp as the play section stores it (the fraction counts 1/840 ms).
struct JdFixtureStamp {
  uint16_t year = 2026;
  uint8_t month = 12;
  uint8_t day = 17;
  uint8_t hour = 9;
  uint8_t minute = 30;
  uint8_t second = 0;
  uint16_t millisecond = 0;
  uint16_t fraction = 0;
};

// One entry of the play section's block table (64 bytes at 272 + 64 x i).
struct JdFixtureBlock {
  int32_t firstRecorded = 0;
  int32_t lastRecorded = -1;
  int32_t firstTransferred = 0;
  int32_t lastTransferred = -1;
  uint16_t status = 3;        // word at 2; 3, 4 and 5 mark a valid stamp
  uint16_t counter = 0;       // trigger counter at 28
  uint16_t flags = 1;         // word at 30: bit 0 valid, bit 1 counter valid, bit 2 phase
  uint32_t frameCounter = 0;  // at 44
  JdFixtureStamp stamp;
};

// One entry of the exposure-time section: frames first..last exposed numerator/denominator s.
struct JdFixtureExposure {
  uint32_t numerator = 1;
  uint32_t denominator = 1000;
  int32_t first = 0;
  int32_t last = 0;
};

// One entry of the camera's exposure schedule (frame-size section from 368): the exposure
// numerator in force from the frame counter `first` on.
struct JdFixtureScheduleEntry {
  uint16_t numerator = 0;
  int32_t first = 0;
};

struct JdFixtureOptions {
  int width = 64;
  int height = 48;
  int sensorWidth = 72;  // fixed-pattern and defect area; the frame sits in its middle
  int sensorHeight = 52;
  std::string deviceType = "jdr5";
  bool withFpn = true;
  bool flatFpn = false;  // the fixed-pattern section holds offsets of 0
  uint16_t fpnType = 3;  // the fixed-pattern section's kind word (3: one signed offset a pixel)
  bool withDefects = true;
  int16_t wbCode = 2;       // preset 2 is recorded as unity gains
  int16_t enhanceCode = 0;  // 0 -> enhancement setting 0
  int16_t gainCode = 0;
  int16_t gammaCode = 0;
  int16_t chromaCode = 4;   // 100
  int16_t kneeCode = 0;
  // The sensor's colour kind (1 monochrome); the play record's recording-type word (at 160)
  // carries it when it is not 2.
  int colorKind = 2;
  // The family's layout version: 0x10000 JD, 0x20000 F2 (with the F2 record sizes).
  uint32_t layout = 0x10000;
  // F2 one-byte coding (device type "qva0"): frames of one byte a pixel.
  bool f2Coding = false;
  int16_t blackLevel = 0;  // the general section's black level (at 302)
  int displayHeight = -1;  // the frame-size record's display height (-1: the frame height)
  // Frames stored in the file (each width x height samples as they should read after
  // correction), in block 0 from frame 0 on.
  std::vector<std::vector<uint16_t>> frames;

  // --- Recording description (none of it is written while left at its default) ---
  // The block table; empty keeps the single block the frames make. In the normal and event
  // modes entry 0 is the recording and the block count is 1; in the burst and multi-trigger
  // modes every entry is a block.
  JdRecordingMode mode = JdRecordingMode::Normal;
  std::vector<JdFixtureBlock> blocks;
  uint16_t triggerSelect = 0;     // low bits of the trigger word at 162 (0 START .. 4)
  bool multiTriggerFlag = false;  // bit 1 of the play flags: multi-trigger code 4 over 3
  // The exposure-time section ("ETIM"): written when `withETime` or any entry is given.
  bool withETime = false;
  std::vector<JdFixtureExposure> exposures;
  uint32_t frameRate = 1000;      // frame-size section at 48
  uint8_t fszByte106 = 0;         // frame-size bytes at 106 and 107 (timing byte)
  uint8_t timingByte = 0;
  int16_t fszValue390 = 0;        // frame-size signed word at 390
  // The exposure schedule at 368 (count, start position, entries): written when not empty.
  // The 400-byte record holds the first three entries whole.
  std::vector<JdFixtureScheduleEntry> schedule;
  uint16_t scheduleStart = 0;
  uint32_t genVersion = 0;        // general section at 64 (major << 16 | minor << 8)
  uint16_t genTimingWord = 0;     // general section at 280 (bits 4 to 6)
  uint32_t genFlags = 0;          // general section's function-flag word at 336 (JdFlags.h)
  uint32_t playFlags = 0;         // play section at 188 (bit 1 is set by multiTriggerFlag)
  uint8_t aeSwitch = 0;           // play section at 204
  uint16_t shutterCode = 0;       // play section at 1590 (0 open, 1..8, 0xFFFF custom)
  uint16_t shutterNumerator = 0;  // play section at 1626
  uint32_t shutterDenominator = 0;  // play section at 1632
  uint16_t playWord1594 = 0;      // play section's second flag word at 1594 (JdFlags.h)
  uint16_t headerWord34 = 0;      // fixed header word at 34 (1: the T4 readout)
  bool withDsp = true;
  bool littleEndian = false;      // numbers of the fixed header and directory in "IIII" order
};

// The options of a recording of a device group: its device type and what sets the group apart
// (the T4 readout word and the general version of the exposure rules of the T4 group).
inline JdFixtureOptions OptionsForGroup(JdDeviceGroup group, JdFixtureOptions o = {}) {
  switch (group) {
    case JdDeviceGroup::T3: o.deviceType = "jd3 "; break;
    case JdDeviceGroup::T4:
      o.deviceType = "jdt4";
      o.headerWord34 = 1;
      o.genVersion = 0x00020500;
      break;
    case JdDeviceGroup::Jd6000: o.deviceType = "jd6 "; break;
    case JdDeviceGroup::Pen: o.deviceType = "jdp5"; break;
    case JdDeviceGroup::QN3: o.deviceType = "jdq5"; break;
  }
  return o;
}

// A block list of `count` blocks of `frames` frames each, block i triggered i seconds after
// the first; block-relative frame numbers -frames/2 .. frames/2 - 1 in block mode, or one
// run of frame numbers across the blocks otherwise.
inline std::vector<JdFixtureBlock> EvenBlocks(int count, int32_t frames, bool blockRelative) {
  std::vector<JdFixtureBlock> list;
  int32_t next = 0;
  for (int i = 0; i < count; ++i) {
    JdFixtureBlock b;
    b.firstRecorded = blockRelative ? -frames / 2 : next;
    b.lastRecorded = b.firstRecorded + frames - 1;
    b.firstTransferred = b.firstRecorded;
    b.lastTransferred = b.lastRecorded;
    b.stamp.second = static_cast<uint8_t>(i % 60);
    b.stamp.minute = static_cast<uint8_t>(30 + i / 60);
    b.stamp.millisecond = static_cast<uint16_t>(100 + i);
    b.stamp.fraction = static_cast<uint16_t>((i * 97) % 840);
    list.push_back(b);
    next += frames;
  }
  return list;
}

// Packs samples (10 significant bits) in the 32-pixels-in-40-bytes row-order coding.
inline std::vector<uint8_t> Pack8064(const std::vector<uint16_t>& s) {
  std::vector<uint8_t> out(s.size() / 32 * 40, 0);
  for (size_t g = 0; g < s.size() / 32; ++g) {
    const uint16_t* p = s.data() + 32 * g;
    uint8_t* b = out.data() + 40 * g;
    for (int k = 0; k < 8; ++k) {
      const unsigned a = p[k] & 0x3FF, c = p[8 + k] & 0x3FF, d = p[16 + k] & 0x3FF,
                     e = p[24 + k] & 0x3FF;
      b[k] = static_cast<uint8_t>(a >> 2);
      b[8 + k] = static_cast<uint8_t>(((a & 3) << 6) | (c >> 4));
      b[16 + k] = static_cast<uint8_t>(((c & 15) << 4) | (d >> 6));
      b[24 + k] = static_cast<uint8_t>(((d & 63) << 2) | (e >> 8));
      b[32 + k] = static_cast<uint8_t>(e & 0xFF);
    }
  }
  return out;
}

// Whether the T4 readout order serves a frame of w x h samples (rows in eights, columns in
// fours, whole sets of sixteen blocks).
inline bool T4ReadoutServes(int w, int h) {
  return w > 0 && h > 0 && h % 8 == 0 && w % 4 == 0 && (static_cast<long>(w) * h) % 512 == 0;
}

// Packs a frame of w x h samples (row order) as the T4 sensor reads it out from the centre:
// sets of sixteen 40-byte blocks, block m of a set serving quadrant m / 4 (upper left, upper
// right, lower left, lower right) and row phase m % 4. Entry s of the set's block holds a
// horizontal pixel pair, the left pixel as p(s) and the right one as p(16 + s); successive
// entries step four rows away from the centre line, and every h / 8 entries the pair steps two
// columns away from the centre column. The frame size must be one T4ReadoutServes.
inline std::vector<uint8_t> Pack8064T4(const std::vector<uint16_t>& s, int w, int h) {
  const size_t blocks = static_cast<size_t>(w) * h / 32;
  const int c = h / 8;
  std::vector<uint16_t> order(blocks * 32);
  for (size_t g = 0; 16 * g < blocks; ++g)
    for (int m = 0; m < 16; ++m) {
      uint16_t* p = order.data() + 32 * (16 * g + m);
      const int quadrant = m / 4, phase = m % 4;
      for (int e = 0; e < 16; ++e) {
        const int j = static_cast<int>(16 * g) + e, k = j % c, l = j / c;
        const int row = quadrant < 2 ? h / 2 - 4 - 4 * k + phase : h / 2 + 4 * k + phase;
        const int column = quadrant % 2 == 0 ? w / 2 - 2 - 2 * l : w / 2 + 2 * l;
        const size_t at = static_cast<size_t>(row) * w + column;
        p[e] = s[at];
        p[16 + e] = s[at + 1];
      }
    }
  return Pack8064(order);
}

// The per-pixel fixed-pattern offset of sensor pixel i: a small signed pattern.
inline int FixtureStoredOffset(size_t i) { return static_cast<int>((i * 7) % 13) - 6; }

// The offset the fixed-pattern section adds at frame pixel (x, y).
inline int FixtureFrameOffset(const JdFixtureOptions& o, int x, int y) {
  if (!o.withFpn || o.flatFpn) return 0;
  const int dx = (o.sensorWidth - o.width) / 2;
  const int dy = (o.sensorHeight - o.height) / 2;
  return FixtureStoredOffset(size_t(y + dy) * o.sensorWidth + size_t(x + dx));
}

// The defects of the defect section, in sensor coordinates: three inside the frame (fewer in
// frames too small for them), none without the section.
inline std::vector<Point2D<int32_t>> FixtureDefects(const JdFixtureOptions& o) {
  std::vector<Point2D<int32_t>> list;
  if (!o.withDefects) return list;
  const int w = o.width, h = o.height;
  const int dx = (o.sensorWidth - w) / 2, dy = (o.sensorHeight - h) / 2;
  for (Point2D<int32_t> d : {Point2D<int32_t>{10, 10}, Point2D<int32_t>{w / 2, h / 2},
                             Point2D<int32_t>{w - 12, h - 9}})
    if (d.x >= 0 && d.y >= 0 && d.x < w && d.y < h) list.push_back({d.x + dx, d.y + dy});
  return list;
}

// The stored frame that corrects to `samples` (row order, width x height values): the
// fixed-pattern offsets taken out and the defects made hot.
inline std::vector<uint8_t> PackFixtureFrame(const JdFixtureOptions& o,
                                             const std::vector<Point2D<int32_t>>& defects,
                                             const std::vector<uint16_t>& samples) {
  std::vector<uint16_t> raw(samples.size());
  const int w = o.width;
  for (size_t i = 0; i < samples.size(); ++i) {
    const int x = static_cast<int>(i % w), y = static_cast<int>(i / w);
    raw[i] = static_cast<uint16_t>(std::clamp(samples[i] - FixtureFrameOffset(o, x, y), 0, 1023));
  }
  const int dx = (o.sensorWidth - w) / 2, dy = (o.sensorHeight - o.height) / 2;
  for (const auto& d : defects) raw[size_t(d.y - dy) * w + (d.x - dx)] = 1023;
  if (o.f2Coding) {
    // One byte a pixel, read back times 4 plus the black level.
    std::vector<uint8_t> bytes(raw.size());
    for (size_t i = 0; i < raw.size(); ++i)
      bytes[i] = static_cast<uint8_t>(std::clamp((raw[i] - o.blackLevel) / 4, 0, 255));
    return bytes;
  }
  // A recording whose fixed header marks the T4 readout stores its frames in readout order.
  if (o.headerWord34 == 1 && T4ReadoutServes(w, o.height)) return Pack8064T4(raw, w, o.height);
  return Pack8064(raw);
}

// The file of a JD recording, with the defects it marks and the frame packing it used.
class JdRecordingBuilder {
 public:
  explicit JdRecordingBuilder(const JdFixtureOptions& o = {}) : options(o) { Compose(); }

  static int StoredOffset(size_t i) { return FixtureStoredOffset(i); }
  int FrameOffset(int x, int y) const { return FixtureFrameOffset(options, x, y); }
  std::vector<uint8_t> PackFrame(const std::vector<uint16_t>& samples) const {
    return PackFixtureFrame(options, defects, samples);
  }

  std::vector<uint8_t> Bytes() const { return file.Build(); }
  std::string WriteTo(const std::string& path) const { return file.WriteTo(path); }

  JdFixtureOptions options;
  std::vector<Point2D<int32_t>> defects;  // sensor coordinates
  PkvdFileBuilder file;

 private:
  static void PutStamp(RecordBuilder& r, size_t at, const JdFixtureStamp& s) {
    r.Stamp(at, s.year, s.month, s.day, s.hour, s.minute, s.second, s.millisecond, s.fraction);
  }

  void Compose() {
    const JdFixtureOptions& o = options;
    const int w = o.width, h = o.height;
    const bool f2 = o.layout == 0x20000;
    const size_t genSize = f2 ? 640 : JdGen::kRecordSize;
    const size_t playSize = f2 ? 1712 : JdPlay::kRecordSize;
    RecordBuilder gen(genSize);
    gen.CommonHeader("GENP", static_cast<uint32_t>(genSize), "jd_gn_gen")
        .Chars(80, o.deviceType)
        .BE16(302, static_cast<uint16_t>(o.blackLevel));
    if (o.genVersion != 0) gen.BE32(64, o.genVersion);
    if (o.genTimingWord != 0) gen.BE16(280, o.genTimingWord);
    if (o.genFlags != 0) gen.BE32(336, o.genFlags);
    RecordBuilder play(playSize);
    play.CommonHeader("PLAY", static_cast<uint32_t>(playSize), "jd_gn_com")
        .BE16(1576, static_cast<uint16_t>(o.wbCode))
        .BE16(1578, static_cast<uint16_t>(o.gammaCode))
        .BE16(1580, static_cast<uint16_t>(o.enhanceCode))
        .BE16(1582, static_cast<uint16_t>(o.gainCode))
        .BE16(1584, static_cast<uint16_t>(o.chromaCode))
        .BE16(1586, static_cast<uint16_t>(o.kneeCode))
        .BE32(1604, 0x00800080u);  // preset 2: red 128, blue 128
    if (o.colorKind != 2) play.BE16(160, static_cast<uint16_t>(o.colorKind & 0x0F));
    if (!o.frames.empty()) {
      const int32_t last = static_cast<int32_t>(o.frames.size()) - 1;
      play.BE16(184, 1).BE16(186, 1).BE16(272 + 2, 1).S32(272 + 4, 0).S32(272 + 8, last);
      play.S32(272 + 12, 0).S32(272 + 16, last);
    }
    PlaySettings(play);
    RecordBuilder fsz(GnFsz::kRecordSize);
    fsz.CommonHeader("FSZP", GnFsz::kRecordSize, "jd_gn_fsz")
        .BE32(48, o.frameRate)
        .BE16(52, static_cast<uint16_t>(w))
        .BE16(54, static_cast<uint16_t>(h))
        .BE16(60, static_cast<uint16_t>(w))
        .BE16(62, static_cast<uint16_t>(o.displayHeight < 0 ? h : o.displayHeight))
        .BE32(96, static_cast<uint32_t>(o.f2Coding ? w * h : w * h * 10 / 8))
        .BE32(100, 4);
    if (o.fszByte106 != 0) fsz.U8(106, o.fszByte106);
    if (o.timingByte != 0) fsz.U8(107, o.timingByte);
    if (o.fszValue390 != 0) fsz.BE16(390, static_cast<uint16_t>(o.fszValue390));
    if (!o.schedule.empty()) {
      fsz.BE16(368, static_cast<uint16_t>(o.schedule.size())).BE16(370, o.scheduleStart);
      for (size_t i = 0; i < o.schedule.size() && 372 + 8 * i + 8 <= GnFsz::kRecordSize; ++i)
        fsz.BE16(372 + 8 * i, o.schedule[i].numerator).S32(376 + 8 * i, o.schedule[i].first);
    }
    RecordBuilder dsp(80);
    dsp.CommonHeader("DSPP", 80, "jd_gn_dsp");
    const uint32_t v = o.layout;
    if (o.littleEndian) file.LittleEndian();
    if (o.headerWord34 != 0)
      file.FixedBytes(34, o.littleEndian
                              ? std::vector<uint8_t>{uint8_t(o.headerWord34), uint8_t(o.headerWord34 >> 8)}
                              : std::vector<uint8_t>{uint8_t(o.headerWord34 >> 8), uint8_t(o.headerWord34)});
    file.Add("GENP", v, gen.Build()).Add("PLAY", v, play.Build()).Add("FSZP", v, fsz.Build());
    if (o.withDsp) file.Add("DSPP", v, dsp.Build());
    if (o.withFpn) {
      const size_t n = size_t(o.sensorWidth) * o.sensorHeight;
      RecordBuilder fpn(128 + n);
      fpn.CommonHeader("FPNP", static_cast<uint32_t>(128 + n), "jd_gn_fpn")
          .BE16(48, o.fpnType)
          .BE16(56, static_cast<uint16_t>(o.sensorWidth))
          .BE16(58, static_cast<uint16_t>(o.sensorHeight))
          .BE16(60, 1)
          .BE16(62, 1)
          .BE32(112, 128);
      for (size_t i = 0; i < n; ++i)
        fpn.U8(128 + i, static_cast<uint8_t>(o.flatFpn ? 0 : StoredOffset(i)));
      file.Add("FPNP", v, fpn.Build());
    }
    if (o.withDefects) {
      defects = FixtureDefects(o);
      RecordBuilder dfct(64 + 4 * defects.size());
      dfct.CommonHeader("DFCT", static_cast<uint32_t>(64 + 4 * defects.size()), "jd_gn_dfct")
          .BE16(48, 5)
          .BE16(50, 6)
          .BE16(52, 7)
          .BE16(56, static_cast<uint16_t>(defects.size()))
          .BE16(58, static_cast<uint16_t>(o.sensorWidth))
          .BE16(60, static_cast<uint16_t>(o.sensorHeight))
          .BE16(62, 64);
      for (size_t i = 0; i < defects.size(); ++i)
        dfct.BE16(64 + 4 * i, static_cast<uint16_t>(defects[i].x))
            .BE16(66 + 4 * i, static_cast<uint16_t>(defects[i].y));
      file.Add("DFCT", v, dfct.Build());
    }
    if (o.withETime || !o.exposures.empty()) {
      const size_t n = o.exposures.size();
      RecordBuilder etim(64 + 16 * n);
      etim.CommonHeader("ETIM", static_cast<uint32_t>(64 + 16 * n), "jd_gn_etime")
          .BE16(50, static_cast<uint16_t>(n));
      for (size_t i = 0; i < n; ++i) {
        const JdFixtureExposure& e = o.exposures[i];
        etim.BE32(64 + 16 * i, e.numerator)
            .BE32(68 + 16 * i, e.denominator)
            .S32(72 + 16 * i, e.first)
            .S32(76 + 16 * i, e.last);
      }
      file.Add("ETIM", v, etim.Build());
    }
    if (!o.frames.empty()) {
      std::vector<uint8_t> fram;
      for (const auto& samples : o.frames) {
        const std::vector<uint8_t> packed = PackFrame(samples);
        fram.insert(fram.end(), packed.begin(), packed.end());
      }
      file.Add("FRAM", v, std::move(fram));
    }
  }

  // The play settings and block table of the recording description.
  void PlaySettings(RecordBuilder& play) const {
    const JdFixtureOptions& o = options;
    if (o.shutterCode != 0) play.BE16(1590, o.shutterCode);
    if (o.shutterNumerator != 0) play.BE16(1626, o.shutterNumerator);
    if (o.shutterDenominator != 0) play.BE32(1632, o.shutterDenominator);
    if (o.playWord1594 != 0) play.BE16(1594, o.playWord1594);
    if (o.aeSwitch != 0) play.U8(204, o.aeSwitch);
    const uint32_t flags = o.playFlags | (o.multiTriggerFlag ? 2u : 0u);
    if (flags != 0) play.BE32(188, flags);
    if (o.blocks.empty()) {
      if (o.triggerSelect != 0) play.BE16(162, o.triggerSelect);
      return;
    }
    const bool several = o.mode == JdRecordingMode::Burst || o.mode == JdRecordingMode::MultiTrigger;
    const size_t n = std::min<size_t>(o.blocks.size(), GnComPlay::kMaxBlocks);
    const uint16_t trigger =
        static_cast<uint16_t>((o.triggerSelect & 0x7FFF) | (o.mode == JdRecordingMode::Burst ? 0x8000 : 0));
    play.BE16(162, trigger);
    play.BE16(184, several ? static_cast<uint16_t>(n) : 1).BE16(186, several ? static_cast<uint16_t>(n) : 1);
    for (size_t i = 0; i < n; ++i) {
      JdFixtureBlock b = o.blocks[i];
      // Entries after the first are marks only in the normal mode's single block.
      if (o.mode == JdRecordingMode::Normal && i > 0) b.flags &= static_cast<uint16_t>(~1u);
      const size_t at = GnComPlay::kBlockTable + GnComPlay::kBlockEntrySize * i;
      play.BE16(at + 2, b.status)
          .S32(at + 4, b.firstRecorded)
          .S32(at + 8, b.lastRecorded)
          .S32(at + 12, b.firstTransferred)
          .S32(at + 16, b.lastTransferred)
          .BE16(at + 28, b.counter)
          .BE16(at + 30, b.flags)
          .BE32(at + 44, b.frameCounter);
      PutStamp(play, at + 32, b.stamp);
    }
  }
};

}  // namespace jd_pkvd_fc::testing
