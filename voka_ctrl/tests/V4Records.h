#pragma once
// Camera records of a save made by hand for the tests of the version-4 writer: camera
// information, settings with smooth correction curves, a defect list, raw and black frame
// records of a chosen head size, and the application record of a settings object.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "voka_ctrl/AplRecord.h"
#include "voka_ctrl/CameraBlocks.h"
#include "voka_ctrl/FrameCorrection.h"
#include "voka_ctrl/PkvMaker.h"

namespace voka_ctrl::testing {

// Gains near 1.0, thresholds at 4 x 4000 .. 16000 and offsets that keep each curve continuous.
inline void SmoothCurve(int group, int row, uint16_t gain[5], uint16_t threshold[4], int16_t offset[5]) {
  for (int s = 0; s < 5; ++s) gain[s] = static_cast<uint16_t>(1000 + 24 * row + 40 * s + 8 * group);
  for (int s = 0; s < 4; ++s) threshold[s] = static_cast<uint16_t>(16000 * (s + 1));
  offset[0] = static_cast<int16_t>(-40 + 4 * row);
  for (int s = 0; s < 4; ++s)
    offset[s + 1] = static_cast<int16_t>(offset[s] + (int{gain[s]} - gain[s + 1]) * threshold[s] / 1024);
}

// Writes the curves of all three groups into a settings block's calibration area (from byte 80).
inline void PutCurves(std::vector<uint8_t>& setd) {
  for (int g = 0; g < 3; ++g) {
    const size_t group = Setd::kCalibration + 8 + 260 * static_cast<size_t>(g);
    PutLe16(setd.data(), group, static_cast<uint32_t>(g));
    for (int r = 0; r < 8; ++r) {
      const size_t row = group + 4 + 32 * static_cast<size_t>(r);
      uint16_t gain[5], threshold[4];
      int16_t offset[5];
      SmoothCurve(g, r, gain, threshold, offset);
      PutLe16(setd.data(), row, static_cast<uint32_t>(r));
      for (size_t s = 0; s < 5; ++s) {
        PutLe16(setd.data(), row + 2 + 2 * s, gain[s]);
        PutLe16(setd.data(), row + 22 + 2 * s, static_cast<uint16_t>(offset[s]));
      }
      for (size_t s = 0; s < 4; ++s) PutLe16(setd.data(), row + 12 + 2 * s, threshold[s]);
    }
  }
}

// A frame record with the given head and samples f(x, y).
template <typename Sample>
std::vector<uint8_t> FrameRecord(uint16_t width, uint16_t height, Sample sample) {
  std::vector<uint8_t> b(kFrameRecordBytes, 0);
  PutLe16(b.data(), FrameHead::kWidth, width);
  PutLe16(b.data(), FrameHead::kHeight, height);
  const size_t room = (b.size() - FrameHead::kSamples) / 2;
  for (size_t i = 0; i < size_t{width} * height && i < room; ++i)
    PutLe16(b.data(), FrameHead::kSamples + 2 * i,
            static_cast<uint16_t>(sample(static_cast<int>(i % width), static_cast<int>(i / width))));
  return b;
}

struct V4Records {
  std::vector<uint8_t> apl = std::vector<uint8_t>(kAplBytes, 0);
  std::vector<uint8_t> cinfo = std::vector<uint8_t>(kCinBytes, 0);
  std::vector<uint8_t> setd = std::vector<uint8_t>(kSetBytes, 0);
  std::vector<uint8_t> defe = std::vector<uint8_t>(kDefBytes, 0);
  std::vector<uint8_t> raw;

  V4Records() {
    for (size_t i = 16; i < 64; ++i) cinfo[i] = static_cast<uint8_t>(0x40 + i);
    PutLe16(cinfo.data(), Cinfo::kColourFilter, 1);
    PutLe16(cinfo.data(), Cinfo::kVideoOut, 1);
    PutLe16(cinfo.data(), 32, 0);
    const uint8_t ip[8] = {192, 168, 0, 10, 255, 255, 255, 0};
    std::copy(ip, ip + 8, cinfo.begin() + Cinfo::kIpAddress);
    const uint8_t mac[6] = {0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F};
    std::copy(mac, mac + 6, cinfo.begin() + Cinfo::kMac);
    PutLe16(cinfo.data(), Cinfo::kFirmware1, 1);
    PutLe16(cinfo.data(), Cinfo::kFirmware2, 2);
    for (size_t i = 16; i < 80; ++i) setd[i] = static_cast<uint8_t>(i * 3);
    PutLe16(setd.data(), Setd::kGammaMode, 1);
    PutCurves(setd);
    PutLe16(defe.data(), 32, 1);  // a list of kind 1 with no entries
    raw = FrameRecord(360, 412, [](int x, int y) { return (x * 31 + y * 17) & 0xFFFF; });
    uint8_t* info = raw.data();
    PutLe16(info, FrameHead::kFrameRate, 10);
    const uint8_t when[7] = {0x07, 0xDC, 9, 5, 14, 28, 34};
    std::copy(when, when + 7, raw.begin() + FrameHead::kTriggerDate);
    PutLe16(info, FrameHead::kTriggerDelay + 4, 12);
    PutLe16(info, FrameHead::kTriggerDelay + 6, 5);
  }

  void SetDefects(const std::vector<std::pair<uint16_t, uint16_t>>& entries, int count = -1) {
    PutLe16(defe.data(), 24, count >= 0 ? static_cast<uint32_t>(count) : static_cast<uint32_t>(entries.size()));
    for (size_t i = 0; i < entries.size() && i < 128; ++i) {
      PutLe16(defe.data(), 40 + 4 * i, entries[i].first);
      PutLe16(defe.data(), 42 + 4 * i, entries[i].second);
    }
  }

  void Fill(const CV4Settings& s) { FillAplRecord(s, apl.data()); }

  CV4SaveSources Sources() const {
    CV4SaveSources src;
    src.apl = apl.data();
    src.cinfo = cinfo.data() + 16;
    src.frameHead = raw.data() + FrameHead::kHead;
    src.frameInfo = raw.data() + FrameHead::kInfo;
    src.settings = setd.data() + Setd::kHeadBlock;
    src.defects = defe.data() + 16;
    src.calibration = setd.data() + Setd::kCalibration;
    return src;
  }
};

// A settings object whose save range is `first`..`last` with the trigger at 60.
inline CV4Settings SaveSettings(uint16_t first, uint16_t last) {
  CV4Settings s;
  s.play.trgSel = CV4::kCenter;
  s.saveBeg = s.plyBeg = first;
  s.saveEnd = s.plyEnd = last;
  s.drpId = 3;
  s.play.comment = "test comment";
  s.play.nscene = 7;
  s.play.rotation = 0x11;
  return s;
}

}  // namespace voka_ctrl::testing
