#include "testpeers/v6cam/Recording.h"

#include "jd_pkvd_fc/pkvd/tests/WkFixture.h"

namespace v6cam {

using jd_pkvd_fc::testing::PkvdFileBuilder;
using jd_pkvd_fc::testing::WkPlayRecord;

std::vector<uint8_t> BuildRecording(const std::string& deviceType, int frames, int width,
                                    int height, int bits, const RecordedBy& by) {
  const uint32_t frameBytes = static_cast<uint32_t>(int64_t{width} * height * bits / 8);
  WkPlayRecord play(false);
  play.Blocks(1).Block(0, 0, frames - 1);
  play.Stamp(0, 2024, 1, 2, 3, 4, 5, 123, 456, 700);
  play.Frame(1000, static_cast<uint16_t>(width), static_cast<uint16_t>(height), frameBytes,
             static_cast<uint32_t>(frames), static_cast<uint16_t>(bits));
  std::vector<uint8_t> data(static_cast<size_t>(frameBytes) * static_cast<size_t>(frames));
  for (int k = 0; k < frames; ++k)
    standin::PackRecordedFrame(static_cast<uint32_t>(k), width, height, bits, data.data() + size_t(k) * frameBytes,
                               frameBytes, by.recorder);
  const std::string type = (deviceType + "    ").substr(0, 4);
  PkvdFileBuilder file;
  file.Add("GENP", 0x50000, jd_pkvd_fc::testing::WkGenRecord(type.c_str()));
  file.Add("PLAY", 0x50000, play.Build());
  file.Add("FPNP", 0x50000, jd_pkvd_fc::testing::EmptyFpnRecord());
  file.Add("FRAM", 0x50000, std::move(data));
  return file.Build();
}

}  // namespace v6cam

namespace v6cam {

namespace {

using jd_pkvd_fc::testing::RecordBuilder;

std::vector<uint8_t> PackFrame(int64_t k, int width, int height, int bits) {
  std::vector<uint8_t> out((static_cast<size_t>(width) * height * bits + 7) / 8, 0);
  size_t bit = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint16_t s = WkSample(k, x, y);
      const uint16_t code = bits == 12 ? uint16_t(s << 2) : bits == 8 ? uint16_t(s >> 2) : s;
      for (int b = bits - 1; b >= 0; --b, ++bit)
        if ((code >> b) & 1) out[bit / 8] |= static_cast<uint8_t>(0x80 >> (bit % 8));
    }
  return out;
}

}  // namespace

int64_t WkRecording::FrameIndex(int block, int64_t frame) const {
  if (block < 0 || static_cast<size_t>(block) >= ranges.size()) return -1;
  int64_t index = 0;
  for (int b = 0; b < block; ++b) index += ranges[size_t(b)].second - ranges[size_t(b)].first + 1;
  const auto [first, last] = ranges[size_t(block)];
  if (frame < first || frame > last) return -1;
  return index + (frame - first);
}

int64_t WkRecording::FrameCount() const {
  int64_t n = 0;
  for (const auto& [first, last] : ranges) n += last - first + 1;
  return n;
}

const char* WkRecordMethodText(uint8_t recordType) {
  switch (recordType) {
    case kWkNormal: return "NORMAL";
    case kWkEvent: return "EVENT";
    case kWkBurst: return "BURST";
    case kWkMultiA: return "MULTI(A)";
    case kWkDual: return "DUAL";
    case kWkLinear: return "LINEAR";
    default: return "NORMAL";
  }
}

WkRecording BuildWkRecording(const WkRecordingOptions& o) {
  WkRecording r;
  r.width = o.width;
  r.height = o.height;
  r.frameBytes = static_cast<uint32_t>((static_cast<size_t>(o.width) * o.height * o.bits + 7) / 8);
  const size_t size = o.playV2 ? 7424 : 3328;
  r.blockTable = o.playV2 ? 872 : 1384;
  const size_t cond = o.playV2 ? 7024 : 2928;
  int64_t frames = 0;
  for (int n : o.blockFrames) frames += n;

  RecordBuilder gen(768);
  gen.CommonHeader("GENP", 768, "GEN ").BE32(64, 0x00010000).Chars(80, o.deviceType);
  gen.BE16(496 + 2, 0x0040).BE16(496 + 10, 0x0071).U8(346, 7);

  RecordBuilder play(size);
  play.CommonHeader("PLAY", static_cast<uint32_t>(size), "COM ").BE16(160, 2);  // colour kind 2
  const auto blocks = static_cast<uint8_t>(o.blockFrames.size());
  play.U8(167, o.recordType).U8(168, blocks).U8(169, blocks);
  for (size_t b = 0; b < o.blockFrames.size(); ++b) {
    const size_t at = r.blockTable + 72 * b;
    const int32_t first = WkRecording::FirstFrame(static_cast<int>(b));
    const int32_t last = first + o.blockFrames[b] - 1;
    r.ranges.emplace_back(first, last);
    play.BE16(at + 2, 1);
    for (size_t f : {4, 12, 20}) play.S32(at + f, first).S32(at + f + 4, last);
    play.BE16(at + 40, 2024).U8(at + 42, 3).U8(at + 43, 15).U8(at + 45, 12).U8(at + 46, 34);
    play.U8(at + 47, static_cast<uint8_t>(b)).BE16(at + 48, 123).BE16(at + 50, 456).BE16(at + 52, 789);
  }
  for (int b : o.eventBlocks)
    if (b >= 0 && static_cast<size_t>(b) < o.blockFrames.size()) play.U8(r.blockTable + 72 * size_t(b) + 37, 1);
  play.BE32(cond + 4, 1000).BE16(cond + 8, static_cast<uint16_t>(o.width));
  play.BE16(cond + 10, static_cast<uint16_t>(o.height)).BE16(cond + 16, static_cast<uint16_t>(o.width));
  play.BE16(cond + 18, static_cast<uint16_t>(o.height)).BE32(cond + 52, r.frameBytes);
  play.BE32(cond + 56, static_cast<uint32_t>(frames)).BE16(cond + 60, static_cast<uint16_t>(o.bits));
  play.U8(cond + 84, 2).U8(cond + 88, 100).U8(cond + 95, o.timeStamps ? 1 : 0);
  for (size_t preset = 0; preset < 4; ++preset)
    for (size_t c = 0; c < 3; ++c) play.BE16(cond + 96 + 8 * preset + 2 * c, 128);
  const uint8_t turn = o.rotation == 90 ? 1 : o.rotation == 180 ? 2 : o.rotation == 270 ? 4 : 0;
  play.U8(cond + 210, turn).U8(cond + 184, o.irig ? 1 : 0);

  PkvdFileBuilder file;
  if (!o.bigEndian) file.LittleEndian();
  const uint16_t word36 = o.timeStamps ? 1 : 0;
  file.FixedBytes(36, o.bigEndian ? std::vector<uint8_t>{0, uint8_t(word36)} : std::vector<uint8_t>{uint8_t(word36), 0});
  file.Add("GENP", 0x50000, gen.Build());
  file.Add("PLAY", o.playV2 ? 0x50001 : 0x50000, play.Build());
  size_t fpnBytes = 128;
  if (o.fpnTable) {
    const size_t pixels = static_cast<size_t>(o.width) * o.height;
    fpnBytes = 128 + pixels * 4;
    RecordBuilder fpn(fpnBytes);
    fpn.CommonHeader("FPNP", static_cast<uint32_t>(fpnBytes), "FPN ").BE16(48, 9);
    fpn.BE16(56, static_cast<uint16_t>(o.width)).BE16(58, static_cast<uint16_t>(o.height)).BE16(60, 2).BE16(62, 2);
    fpn.BE16(78, 10).BE32(112, 128);
    for (size_t i = 0; i < pixels; ++i) fpn.BE16(128 + 4 * i, 512);
    file.Add("FPNP", 0x50000, fpn.Build());
  } else {
    file.Add("FPNP", 0x50000, jd_pkvd_fc::testing::EmptyFpnRecord());
  }
  if (o.lut) {
    RecordBuilder lut(8256);
    for (size_t i = 0; i < 4096; ++i) lut.BE16(64 + 2 * i, static_cast<uint16_t>(i));
    file.Add(" LUT", 0x50000, lut.Build());
  }
  std::vector<uint8_t> data;
  data.reserve(static_cast<size_t>(frames) * r.frameBytes);
  for (int64_t k = 0; k < frames; ++k) {
    const std::vector<uint8_t> f = PackFrame(k, o.width, o.height, o.bits);
    data.insert(data.end(), f.begin(), f.end());
  }
  file.Add("FRAM", 0x50000, std::move(data));
  r.file = file.Build();
  // Where the header ends and the play data lies (the builder lays sections out without gaps).
  const std::vector<uint8_t> area = file.BuildHeaderArea();
  r.playData = area.size() + 768;
  r.headerBytes = static_cast<uint32_t>(r.playData + size + fpnBytes + (o.lut ? 8256 : 0));
  return r;
}

}  // namespace v6cam
