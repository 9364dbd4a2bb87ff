#include "pelmora/pkvdfiles/testing/RecordingMaker.h"

#include <algorithm>

#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"

namespace pelmora::testkit {

using jd_pkvd_fc::testing::PkvdFileBuilder;
using jd_pkvd_fc::testing::RecordBuilder;

namespace {

// Packs 10-bit samples in the 32-pixels-in-40-bytes coding of the JD family.
std::vector<uint8_t> Pack10(const std::vector<uint16_t>& s) {
  std::vector<uint8_t> out(s.size() / 32 * 40, 0);
  for (size_t g = 0; g < s.size() / 32; ++g) {
    const uint16_t* p = s.data() + 32 * g;
    uint8_t* b = out.data() + 40 * g;
    for (int k = 0; k < 8; ++k) {
      const unsigned a = p[k] & 0x3FF, c = p[8 + k] & 0x3FF, d = p[16 + k] & 0x3FF, e = p[24 + k] & 0x3FF;
      b[k] = static_cast<uint8_t>(a >> 2);
      b[8 + k] = static_cast<uint8_t>(((a & 3) << 6) | (c >> 4));
      b[16 + k] = static_cast<uint8_t>(((c & 15) << 4) | (d >> 6));
      b[24 + k] = static_cast<uint8_t>(((d & 63) << 2) | (e >> 8));
      b[32 + k] = static_cast<uint8_t>(e & 0xFF);
    }
  }
  return out;
}

// The colour-filter mosaic of the bars: red at odd columns of even rows, blue at even columns
// of odd rows, green elsewhere. The grey bar's level is `grey`.
std::vector<uint16_t> BarsMosaic(int w, int h, uint16_t grey) {
  std::vector<uint16_t> s(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t bar = static_cast<size_t>(x) * kColourBars.size() / static_cast<size_t>(w);
      const auto& c = bar == 0 ? std::array<uint16_t, 3>{grey, grey, grey} : kColourBars[bar];
      const int site = 2 * (y % 2) + (x + 1) % 2;
      s[static_cast<size_t>(y) * w + x] = site == 0 ? c[0] : (site == 3 ? c[2] : c[1]);
    }
  return s;
}

}  // namespace

std::string WriteJdRecording(const std::string& path, const JdRecordingSpec& spec) {
  const int w = spec.width, h = spec.height;
  const uint32_t frameBytes = static_cast<uint32_t>(w * h * 10 / 8);
  RecordBuilder gen(576);
  gen.CommonHeader("GENP", 576, "jd_gn_gen").BE32(64, 0x00020305).Chars(80, spec.deviceType).BE16(86, 65);
  RecordBuilder play(1648);
  play.CommonHeader("PLAY", 1648, "jd_gn_com")
      .BE16(144, 1)
      .BE16(160, 2)   // colour sensor
      .BE16(168, spec.cameraSN)
      .BE16(184, static_cast<uint16_t>(spec.blocks.size()))
      .BE16(186, static_cast<uint16_t>(spec.blocks.size()))
      .BE16(1576, 2)  // white-balance preset 2, recorded as unity gains
      .BE16(1584, 4)  // chroma 100
      .BE32(1604, 0x00800080u)
      .BE16(1590, 3)
      .BE16(1626, 1)
      .BE32(1632, 5000);
  for (size_t b = 0; b < spec.blocks.size(); ++b) {
    const size_t o = 272 + 64 * b;
    play.BE16(o + 2, 1).S32(o + 4, spec.blocks[b].first).S32(o + 8, spec.blocks[b].last);
    if (spec.blocks[b].stored)
      play.S32(o + 12, spec.blocks[b].first).S32(o + 16, spec.blocks[b].last);
    else
      play.S32(o + 12, 0).S32(o + 16, -1);
    if (spec.stamps) play.Stamp(o + 32, 2024, 3, 5, 6, 7, static_cast<uint8_t>(spec.second + b), 9, 0);
  }
  RecordBuilder fsz(400);
  fsz.CommonHeader("FSZP", 400, "jd_gn_fsz")
      .BE32(48, 500)
      .BE16(52, static_cast<uint16_t>(w))
      .BE16(54, static_cast<uint16_t>(h))
      .BE16(60, static_cast<uint16_t>(w))
      .BE16(62, static_cast<uint16_t>(h))
      .BE32(96, frameBytes)
      .BE32(100, 4);
  RecordBuilder fpn(128);
  fpn.CommonHeader("FPNP", 128, "FPN4");
  RecordBuilder dsp(80);
  dsp.CommonHeader("DSPP", 80, "jd_gn_dsp");
  std::vector<uint8_t> frames;
  for (size_t n = 0; n < spec.blocks.size(); ++n)
    for (int32_t f = spec.blocks[n].first; spec.blocks[n].stored && f <= spec.blocks[n].last; ++f) {
      const JdBlockSpec& b = spec.blocks[n];
      const uint16_t grey = static_cast<uint16_t>(std::clamp(GreyLevel(static_cast<int>(n), f - b.first), 0, 1023));
      std::vector<uint16_t> samples = BarsMosaic(w, h, grey);
      for (int y = 0; y < std::min(spec.cornerMark, h); ++y)
        std::fill_n(samples.begin() + static_cast<std::ptrdiff_t>(y) * w, std::min(spec.cornerMark, w), kCornerMarkLevel);
      const std::vector<uint8_t> packed = Pack10(samples);
      frames.insert(frames.end(), packed.begin(), packed.end());
    }
  PkvdFileBuilder file;
  file.Add("GENP", 0x10000, gen.Build())
      .Add("PLAY", 0x10000, play.Build())
      .Add("FSZP", 0x10000, fsz.Build())
      .Add("FPNP", 0x10000, fpn.Build())
      .Add("DSPP", 0x10000, dsp.Build());
  if (spec.originalPlay) file.Add("PLY0", 0x10000, play.Build());
  file.Add("FRAM", 0x10000, std::move(frames));
  return file.WriteTo(path);
}

std::vector<std::string> WriteSplitRecording(const std::string& folder, const std::string& base,
                                             const std::vector<JdBlockSpec>& frameRanges, JdRecordingSpec spec) {
  std::vector<std::string> paths;
  for (size_t i = 0; i < frameRanges.size(); ++i) {
    spec.blocks = {frameRanges[i]};
    const std::string name = i == 0 ? base + ".pkv" : base + "-V" + std::to_string(i + 1) + ".pkv";
    paths.push_back(WriteJdRecording(folder + "/" + name, spec));
  }
  return paths;
}

std::vector<std::string> WriteBlockSplitRecording(const std::string& folder, const std::string& base,
                                                  const std::vector<JdBlockSpec>& blocks, JdRecordingSpec spec) {
  std::vector<std::string> paths;
  for (size_t i = 0; i < blocks.size(); ++i) {
    spec.blocks = blocks;
    for (size_t b = 0; b < blocks.size(); ++b) spec.blocks[b].stored = b == i;
    const std::string name = i == 0 ? base + ".pkv" : base + "-V" + std::to_string(i + 1) + ".pkv";
    paths.push_back(WriteJdRecording(folder + "/" + name, spec));
  }
  return paths;
}

}  // namespace pelmora::testkit
