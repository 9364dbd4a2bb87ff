// Development parameters, white balance, defect points and fixed-pattern noise through the
// dispatch interface: what reaches the converter and reads back, and the rules of each member.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "jd_pkvd_fc/com/JdPkvdFc.h"
#include "jd_pkvd_fc/com/tests/ServerFixture.h"
#include "jd_pkvd_fc/com/tests/ServerRecordings.h"
#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/fc/tests/JdFixture.h"
#include "platform/gdi/Dib.h"

namespace jd_pkvd_fc::server_test {
namespace {

using jd_pkvd_fc::testing::JdFixtureOptions;
using jd_pkvd_fc::testing::JdRecording;

class ServerParameters : public ServerTest {
 protected:
  ServerParameters() : recording(Options()) {}
  static JdFixtureOptions Options() {
    JdFixtureOptions o;
    JdRecording probe(o);
    o.frames.assign(20, probe.Mosaic({{500, 400, 300}}));
    return o;
  }
  DispatchDriver Open(int16_t conversionClass) {
    DispatchDriver d(Create());
    d.setProperty(DISPID_JdPkvdFc_ConversionClass, Variant(conversionClass));
    d.call(DISPID_JdPkvdFc_Open, {Variant(recording.path)});
    return d;
  }
  JdRecording recording;
};

TEST_F(ServerParameters, PlainParametersReachTheConverterAndReadBack) {
  DispatchDriver d = Open(1);
  const std::pair<DISPID, int32_t> longs[] = {
      {DISPID_JdPkvdFc_InGainR, 700},  {DISPID_JdPkvdFc_GainY, 9},     {DISPID_JdPkvdFc_SetupB, -3},
      {DISPID_JdPkvdFc_OffsetG, 12},   {DISPID_JdPkvdFc_CrClip, 40},   {DISPID_JdPkvdFc_EnableDefect, 2},
  };
  for (const auto& [id, v] : longs) {
    d.setProperty(id, Variant(v));
    EXPECT_EQ(d.getProperty(id).i4(), v) << id;
  }
  const std::pair<DISPID, int16_t> shorts[] = {{DISPID_JdPkvdFc_Hue, 30},        {DISPID_JdPkvdFc_Contrast, 120},
                                               {DISPID_JdPkvdFc_Brightness, -50}, {DISPID_JdPkvdFc_Enhance, 4},
                                               {DISPID_JdPkvdFc_Gain, 6},         {DISPID_JdPkvdFc_Gamma, 2}};
  for (const auto& [id, v] : shorts) {
    d.setProperty(id, Variant(v));
    EXPECT_EQ(d.getProperty(id).i2(), v) << id;
  }
  // Chroma and its gain numerator are one value; the denominator is always 100.
  d.setProperty(DISPID_JdPkvdFc_Chroma, Variant(int16_t{75}));
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_ChromaGainNum).i2(), 75);
  d.setProperty(DISPID_JdPkvdFc_ChromaGainNum, Variant(int16_t{150}));
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_Chroma).i2(), 150);
  d.setProperty(DISPID_JdPkvdFc_ChromaGainDenom, Variant(int16_t{7}));
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_ChromaGainDenom).i2(), 100);
  d.setProperty(DISPID_JdPkvdFc_EnableLPF, Variant(int32_t{5}));
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_EnableLPF).i4(), 1);

  // Input gains as numerators over 1024.
  d.call(DISPID_JdPkvdFc_SetInputGain, {Variant(1.0f), Variant(0.5f), Variant(2.0f)});
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_InGainG).i4(), 512);
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_InGainDenom).i4(), 1024);
  float r = 0, g = 0, b = 0;
  d.call(DISPID_JdPkvdFc_GetInputGain, {Variant::byRef(&r), Variant::byRef(&g), Variant::byRef(&b)});
  EXPECT_EQ(std::tuple(r, g, b), std::tuple(1.0f, 0.5f, 2.0f));
}

TEST_F(ServerParameters, MembersThatDependOnTheConverterOrFamily) {
  DispatchDriver d = Open(1);
  // The processor converter: no tone-curve selection by class 1, no custom tone curve.
  const int16_t lut = d.getProperty(DISPID_JdPkvdFc_LutSel).i2();
  d.setProperty(DISPID_JdPkvdFc_LutSel, Variant(int16_t{3}));
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_LutSel).i2(), lut);
  d.setProperty(DISPID_JdPkvdFc_CustomLutMax, Variant(int16_t{2000}));
  EXPECT_NO_THROW(d.getProperty(DISPID_JdPkvdFc_CustomLutMax));
  // Optical-black members answer 0 outside WK recordings and need no open file.
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_DispOBOutside).i4(), 0);
  d.setProperty(DISPID_JdPkvdFc_DispOBOutside, Variant(int32_t{1}));
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_DispOBOutside).i4(), 0);
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_EnableQVC).i4(), 0);
  // The look-up table: its length, and nothing for a length above 4096.
  int32_t length = 0;
  uint16_t* none = nullptr;
  d.call(DISPID_JdPkvdFc_GetLutTableData, {Variant::byRef(&length), Variant::byRef(none)});
  EXPECT_EQ(length, 4096);
  std::vector<uint16_t> table(4097, 0xABCD);
  length = 4097;
  d.call(DISPID_JdPkvdFc_GetLutTableData, {Variant::byRef(&length), Variant::byRef(table.data())});
  EXPECT_EQ(length, 0);
  EXPECT_EQ(table[0], 0xABCD);
  // The input depth is chosen only while nothing is open; a JD recording develops at 10 bits.
  d.setProperty(DISPID_JdPkvdFc_ImageQuality, Variant(int16_t{1}));
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_ImageQuality).i2(), 0);
  DispatchDriver closed(Create());
  EXPECT_EQ(closed.getProperty(DISPID_JdPkvdFc_ImageQuality).i2(), 0);
  EXPECT_EQ(closed.getProperty(DISPID_JdPkvdFc_EnableOBCorrect).i4(), 0);
}

TEST_F(ServerParameters, WhiteBalanceGainsFollowTheConvertersSet) {
  // No back end: the first set is the table; the second reads -1.
  DispatchDriver p = Open(1);
  p.setProperty(DISPID_JdPkvdFc_WhiteBalance, Variant(int16_t{1}));
  p.setProperty(DISPID_JdPkvdFc_WBGainR, Variant(1.5));  // mode 1: lands in entry 0
  EXPECT_NE(p.getProperty(DISPID_JdPkvdFc_WBGainR).r8(), 1.5);
  p.setProperty(DISPID_JdPkvdFc_WhiteBalance, Variant(int16_t{0}));
  EXPECT_EQ(p.getProperty(DISPID_JdPkvdFc_WBGainR).r8(), 1.5);
  p.setProperty(DISPID_JdPkvdFc_WBGainR, Variant(-1.0));  // no value: nothing changes
  EXPECT_EQ(p.getProperty(DISPID_JdPkvdFc_WBGainR).r8(), 1.5);
  EXPECT_EQ(p.getProperty(DISPID_JdPkvdFc_WBGainR2).r8(), -1.0);

  // Develix: the table holds the second set; green of the first set is always 1.
  DispatchDriver s = Open(2);
  s.setProperty(DISPID_JdPkvdFc_WhiteBalance, Variant(int16_t{5}));
  s.setProperty(DISPID_JdPkvdFc_WBGainR2, Variant(1.25));
  EXPECT_EQ(s.getProperty(DISPID_JdPkvdFc_WBGainR2).r8(), 1.25);
  s.setProperty(DISPID_JdPkvdFc_WBGainG, Variant(3.0));
  EXPECT_EQ(s.getProperty(DISPID_JdPkvdFc_WBGainG).r8(), 1.0);
}

TEST_F(ServerParameters, SamplePositionAreaAndSampling) {
  DispatchDriver d = Open(1);
  auto position = [&] {
    int16_t x = 0, y = 0;
    d.call(DISPID_JdPkvdFc_GetAwbSamplePos, {Variant::byRef(&x), Variant::byRef(&y)});
    return std::pair(x, y);
  };
  d.call(DISPID_JdPkvdFc_SetAwbSampleRange, {Variant(int16_t{8}), Variant(int16_t{8})});
  d.call(DISPID_JdPkvdFc_SetAwbSamplePos, {Variant(int16_t{12}), Variant(int16_t{20})});
  EXPECT_EQ(position(), (std::pair<int16_t, int16_t>(12, 20)));
  // Turned by 90 degrees the area's width and height are exchanged and given back.
  d.setProperty(DISPID_JdPkvdFc_ConvertAngle, Variant(int16_t{90}));
  d.call(DISPID_JdPkvdFc_SetAwbSampleRange, {Variant(int16_t{16}), Variant(int16_t{8})});
  int16_t w = 0, h = 0;
  d.call(DISPID_JdPkvdFc_GetAwbSampleRange, {Variant::byRef(&w), Variant::byRef(&h)});
  EXPECT_EQ(std::pair(w, h), (std::pair<int16_t, int16_t>(16, 8)));

  // Sampling develops frames around the current one within its block and puts the frame, the
  // mode and the switch back.
  d.setProperty(DISPID_JdPkvdFc_ConvertAngle, Variant(int16_t{0}));
  d.setProperty(DISPID_JdPkvdFc_WhiteBalance, Variant(int16_t{2}));
  d.setProperty(DISPID_JdPkvdFc_CurrentFrame, Variant(int32_t{3}));
  d.call(DISPID_JdPkvdFc_AWBSampling, {Variant(int32_t{5})});
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_CurrentFrame).i4(), 3);
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_WhiteBalance).i2(), 2);
}

// The sample position reads back as it was set at every angle, over the whole frame and over a
// development rectangle, at both ends of each axis (where each mirroring of the mapping shows).
TEST_F(ServerParameters, TheSamplePositionReadsBackAsSetAtEveryAngle) {
  DispatchDriver d = Open(1);
  const int W = recording.options.width, H = recording.options.height;
  const int16_t areaW = 8, areaH = 4;  // as displayed
  struct Rect {
    int16_t left, top, right, bottom;
  };
  for (const Rect& r : {Rect{0, 0, int16_t(W - 1), int16_t(H - 1)}, Rect{8, 4, 39, 35}}) {
    d.call(DISPID_JdPkvdFc_SetConvertRect, {Variant(r.left), Variant(r.top), Variant(r.right), Variant(r.bottom)});
    for (int16_t angle : {int16_t{0}, int16_t{90}, int16_t{180}, int16_t{270}}) {
      SCOPED_TRACE("angle " + std::to_string(angle) + " rectangle at " + std::to_string(r.left));
      d.setProperty(DISPID_JdPkvdFc_ConvertAngle, Variant(angle));
      d.call(DISPID_JdPkvdFc_SetAwbSampleRange, {Variant(areaW), Variant(areaH)});
      const bool across = angle == 90 || angle == 270;
      // The developed picture's size, in which the client places the area.
      const int16_t w = int16_t(across ? r.bottom - r.top + 1 : r.right - r.left + 1);
      const int16_t h = int16_t(across ? r.right - r.left + 1 : r.bottom - r.top + 1);
      const std::pair<int16_t, int16_t> points[] = {
          {0, 0}, {int16_t(w - areaW), int16_t(h - areaH)}, {int16_t(w - areaW), 0}, {0, int16_t(h - areaH)}, {5, 3}};
      for (const auto& [x, y] : points) {
        d.call(DISPID_JdPkvdFc_SetAwbSamplePos, {Variant(x), Variant(y)});
        int16_t bx = 0, by = 0;
        d.call(DISPID_JdPkvdFc_GetAwbSamplePos, {Variant::byRef(&bx), Variant::byRef(&by)});
        EXPECT_EQ(std::pair(bx, by), std::pair(x, y));
      }
    }
  }
}

// The white balance is measured where the client points in the developed picture, also when
// that picture is a development rectangle inside the frame turned by a right angle: a coloured
// patch of the frame, found in each developed picture, is where the sample area lands.
TEST_F(ServerParameters, TheSampleAreaIsWhereItIsPointedAtInTheDevelopedRectangle) {
  JdFixtureOptions o;
  const int W = o.width;
  JdRecording probe(o);
  const std::vector<uint16_t> grey = probe.Mosaic({{400, 400, 400}}), red = probe.Mosaic({{800, 250, 200}});
  const int px = 16, py = 8, pw = 12, ph = 10;  // the patch in the frame, inside the rectangle
  std::vector<uint16_t> frame = grey;
  for (int y = py; y < py + ph; ++y)
    for (int x = px; x < px + pw; ++x) frame[size_t(y) * W + x] = red[size_t(y) * W + x];
  o.frames = {frame};
  JdRecording patched(o);
  ComPtr<CJdPkvdFc> server = makeObject<CJdPkvdFc>();
  server->put_ConversionClass(1);
  server->Open(patched.path);
  server->SetConvertRect(8, 4, 39, 27);  // 32 x 24, its corner away from the frame's
  const int16_t areaW = 4, areaH = 2;      // as displayed
  for (int16_t angle : {int16_t{0}, int16_t{90}, int16_t{180}, int16_t{270}}) {
    SCOPED_TRACE("angle " + std::to_string(angle));
    server->put_ConvertAngle(angle);
    std::vector<uint8_t> dib(40 + 4 * 64 * 64);
    server->ConvertDIBitmap(dib.data(), static_cast<int32_t>(dib.size()));
    platform::gdi::BITMAPINFOHEADER header;
    std::memcpy(&header, dib.data(), sizeof header);
    const int w = header.biWidth, h = header.biHeight, stride = (3 * w + 3) & ~3;
    ASSERT_EQ(w * h, 32 * 24);
    // The patch as developed (rows bottom-up): where red stands out over blue.
    int left = w, right = -1, top = h, bottom = -1;
    for (int row = 0; row < h; ++row)
      for (int x = 0; x < w; ++x) {
        const uint8_t* bgr = dib.data() + 40 + size_t(row) * stride + 3 * x;
        if (bgr[2] < bgr[0] + 60) continue;
        const int y = h - 1 - row;
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
      }
    ASSERT_GE(right, left);
    server->SetAwbSampleRange(areaW, areaH);
    const int16_t x = int16_t((left + right + 1 - areaW) / 2), y = int16_t((top + bottom + 1 - areaH) / 2);
    server->SetAwbSamplePos(x, y);
    // The area sampled lies in the middle of the patch in the frame.
    const AwbSample& s = *server->Converter()->awbSample;
    EXPECT_GE(s.x, px);
    EXPECT_LE(s.x + s.rangeW, px + pw);
    EXPECT_GE(s.y, py);
    EXPECT_LE(s.y + s.rangeH, py + ph);
    EXPECT_LE(std::abs(2 * s.x + s.rangeW - (2 * px + pw)), 2);
    EXPECT_LE(std::abs(2 * s.y + s.rangeH - (2 * py + ph)), 2);
    int16_t bx = 0, by = 0;
    server->GetAwbSamplePos(&bx, &by);
    EXPECT_EQ(std::pair(bx, by), std::pair(x, y));
  }
}

TEST_F(ServerParameters, DefectPointsAndFixedPatternNoise) {
  DispatchDriver d = Open(1);
  const int16_t count = d.getProperty(DISPID_JdPkvdFc_NumDefectPoints).i2();
  ASSERT_EQ(count, static_cast<int16_t>(recording.defects.size()));
  // Points come back in frame coordinates: the map is centred on the sensor area.
  int16_t x = 0, y = 0;
  d.call(DISPID_JdPkvdFc_GetDefectPoint, {Variant(int16_t{0}), Variant::byRef(&x), Variant::byRef(&y)});
  const int dx = (recording.options.sensorWidth - recording.options.width) / 2;
  const int dy = (recording.options.sensorHeight - recording.options.height) / 2;
  EXPECT_EQ((std::pair<int, int>(x, y)), (std::pair<int, int>(recording.defects[0].x - dx, recording.defects[0].y - dy)));
  d.call(DISPID_JdPkvdFc_GetDefectPoint, {Variant(int16_t{99}), Variant::byRef(&x), Variant::byRef(&y)});
  EXPECT_EQ(std::pair(x, y), (std::pair<int16_t, int16_t>(-1, -1)));
  for (auto p : {std::pair<int16_t, int16_t>{-1, 0}, {64, 0}, {0, 48}})
    d.call(DISPID_JdPkvdFc_AddDefectPoint, {Variant(p.first), Variant(p.second)});
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_NumDefectPoints).i2(), count);
  d.call(DISPID_JdPkvdFc_AddDefectPoint, {Variant(int16_t{3}), Variant(int16_t{4})});
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_NumDefectPoints).i2(), count + 1);

  d.setProperty(DISPID_JdPkvdFc_EnableFPN, Variant(int32_t{0}));
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_EnableFPN).i4(), 0);
  d.setProperty(DISPID_JdPkvdFc_FPNBlackOffset, Variant(int16_t{10}));  // base 16 at 10 bits
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_FPNBlackOffset).i2(), 10);
}

}  // namespace
}  // namespace jd_pkvd_fc::server_test
