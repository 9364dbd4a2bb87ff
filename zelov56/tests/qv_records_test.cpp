// The QV time-stamp record (camera order to host form, the P_TMSDAT answer text, the DE-5
// frame-information chunks), the live tone curve and the QV block texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "zelov56/IF2TT/DrpParam.h"
#include "zelov56/IF2TT/QvTmsData.h"
#include "zelov56/LIVE/ToneCurve.h"

namespace zelov56 {
namespace {

using Bytes = std::array<uint8_t, kQvTmsBytes>;

// A camera record with a known value in every field, and the bytes of its host form.
Bytes CameraRecord() {
  Bytes r{};
  const uint8_t camera[kQvTmsBytes] = {
      0x01, 0x02, 0x03, 0x04,  // 32-bit value
      0x32, 0x28, 0xDF, 0x7A,  // 12 min 34 s 567 ms 890 us
      0x00, 0x00, 0x00, 0x00,  // zero time word
      0x12, 0x34,              // 16-bit value
      0x99, 0x0D,              // field 2, day 200, hour 13
      0x32, 0x28, 0xDF, 0x7A,  // the same time word
      0x99, 0x0D,              // the same day word
      0xA1, 0xA2, 0xB1, 0xB2, 0xC1, 0xC2, 0xD1, 0xD2,
      0xEE, 0xFF};             // not read
  std::memcpy(r.data(), camera, kQvTmsBytes);
  return r;
}

Bytes HostRecord() {
  return {0x04, 0x03, 0x02, 0x01, 0x8C, 0x78, 0xA3, 0xDE, 0x00, 0x00, 0x00,
          0x00, 0x34, 0x12, 0x22, 0x6B, 0x8C, 0x78, 0xA3, 0xDE, 0x22, 0x6B,
          0xA2, 0xA1, 0xB2, 0xB1, 0xC2, 0xC1, 0xD2, 0xD1, 0x00, 0x00};
}

std::string Hex(const Bytes& b) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (size_t i = 0; i < b.size(); ++i) {
    if (i > 0 && i % 2 == 0) text += ' ';  // 16 groups of four digits
    text += digits[b[i] >> 4];
    text += digits[b[i] & 15];
  }
  return text;
}

TEST(ZeloQvTimeStamp, CameraRecordBecomesHostFormOnceWhenLoaded) {
  Bytes record = CameraRecord();
  ConvertTmsRecord(record.data());
  EXPECT_EQ(record, HostRecord());  // golden bytes; offsets 30 and 31 zero

  // A second conversion does not give back the camera's order.
  Bytes twice = record;
  ConvertTmsRecord(twice.data());
  EXPECT_NE(twice, CameraRecord());
  EXPECT_NE(twice, HostRecord());

  ConvertTmsRecord(nullptr);  // accepted, nothing happens

  const Bytes camera = CameraRecord();
  Bytes loaded;
  loaded.fill(0x55);
  EXPECT_EQ(LoadTmsRecord(loaded.data(), camera.data()), loaded.data());
  EXPECT_EQ(loaded, HostRecord());
  EXPECT_EQ(camera, CameraRecord());  // the source is not touched

  const CQvTmsData fromCamera(camera.data());
  EXPECT_TRUE(fromCamera.present);
  EXPECT_EQ(fromCamera.record, HostRecord());
  const CQvTmsData copy(fromCamera);
  EXPECT_EQ(copy, fromCamera);  // copied as it is, not converted again
  const CQvTmsData none(nullptr);
  EXPECT_FALSE(none.present);
  EXPECT_EQ(none.record, Bytes{});
  EXPECT_EQ(none, CQvTmsData());
}

TEST(ZeloQvTimeStamp, FrameInformationChunksAreTheEvenOnesOfTheBlock) {
  std::vector<uint8_t> source(64);
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i);
  struct Row {
    const char* name;
    uint32_t length, chunk, block;
    std::vector<uint8_t> expected;  // destination of 12 bytes filled with 0xEE before
  } rows[] = {
      {"chunk size 0 copies from the very start", 6, 0, 1,
       {0, 1, 2, 3, 4, 5, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
      {"length 10 over chunks of 4: offsets 0 and 8, the rest untouched", 10, 4, 0,
       {0, 1, 2, 3, 8, 9, 10, 11, 0xEE, 0xEE, 0xEE, 0xEE}},
      {"block 1 starts one length further", 10, 4, 1,
       {10, 11, 12, 13, 18, 19, 20, 21, 0xEE, 0xEE, 0xEE, 0xEE}},
      {"only the low 16 bits of chunk size and block count", 10, 0x10004, 0x10001,
       {10, 11, 12, 13, 18, 19, 20, 21, 0xEE, 0xEE, 0xEE, 0xEE}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<uint8_t> out(12, 0xEE);
    ExtractFrameInfoChunks(row.length, row.chunk, row.block, source.data(), out.data());
    EXPECT_EQ(out, row.expected);
  }
}

TEST(ZeloQvTimeStamp, StampAnswerFillsTheRecordOnlyWithSixtyFourDigits) {
  const Bytes camera = CameraRecord();
  const std::string stamp = Hex(camera);  // 16 groups of four bytes' digits
  const TmsReplyRecord good("SEG1 2 -150 " + stamp);
  EXPECT_EQ(good.block, 2);
  EXPECT_EQ(good.frame, -150);
  EXPECT_TRUE(good.stampRead);
  EXPECT_EQ(good.data, camera);  // kept as the camera sent it
  std::string lower = stamp;
  std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
  EXPECT_EQ(TmsReplyRecord("SEG1 2 -150 " + lower).data, camera);
  const CWkTmsData stored = good.Stored();
  EXPECT_EQ(stored.block, 2);
  EXPECT_EQ(std::vector<uint8_t>(stored.area.begin(), stored.area.begin() + 32),
            std::vector<uint8_t>(camera.begin(), camera.end()));

  struct Row {
    const char* name;
    std::string answer;
    int32_t block, frame;
  } bad[] = {
      {"one digit short", "S 1 5 " + stamp.substr(1), 1, 5},
      {"66 digits in one group", "1 5 6 " + std::string(66, 'A'), 5, 6},
      {"a foreign character", "S 1 5 " + stamp.substr(0, stamp.size() - 1) + "G", 1, 5},
      {"a long answer: only its last 79 characters", "S 1 5 " + stamp + std::string(40, '7'), 1, 5},
      {"three fields only", "S 3 7", 3, 7},
      {"empty", "", -1, 0},
  };
  for (const Row& row : bad) {
    SCOPED_TRACE(row.name);
    const TmsReplyRecord r(row.answer);
    EXPECT_FALSE(r.stampRead);
    EXPECT_EQ(r.data, Bytes{});
    EXPECT_EQ(r.block, row.block);
    EXPECT_EQ(r.frame, row.frame);
    EXPECT_EQ(r.text, row.answer);
  }
}

// ---- tone curve ----

std::vector<int32_t> Curve(double g, int32_t c, int32_t n = 255, int32_t a = 16, int32_t b = 255) {
  std::vector<int32_t> table(static_cast<size_t>(n) + 2, -7);  // one sentinel past index n
  MakeToneCurve(table.data(), g, c, n, a, b);
  EXPECT_EQ(table.back(), -7) << "written past index n";
  table.pop_back();
  return table;
}

TEST(ZeloToneCurve, Vectors) {
  // g = 0: the straight line from 0 to b.
  const auto line = Curve(0.0, 16);
  for (int i = 0; i <= 255; ++i) EXPECT_EQ(line[i], i);
  EXPECT_EQ(Curve(0.0, 0, 255, 16, 127)[255], 127);

  // g = 1: c entries of a, a ramp of e = 128 entries from a towards the knee 232 (slope 1.6875),
  // then the shoulder from 232 to 255.
  const auto linear = Curve(1.0, 16);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(linear[i], 16);
  EXPECT_EQ(linear[16], 16);
  EXPECT_EQ(linear[17], 18);          // 16 + r(1.6875)
  EXPECT_EQ(linear[16 + 127], 230);   // 16 + r(127 x 1.6875)
  EXPECT_EQ(linear[144], 232);        // the shoulder starts at the knee
  EXPECT_EQ(linear[255], 255);

  // Every setting with n 255, a 16, b 255 and c 16: 256 entries rising from sixteen 16s to 255.
  for (double g : {0.45, 0.65, 0.7, 1.0}) {
    SCOPED_TRACE(g);
    const auto t = Curve(g, 16);
    EXPECT_TRUE(std::all_of(t.begin(), t.begin() + 16, [](int32_t v) { return v == 16; }));
    EXPECT_TRUE(std::is_sorted(t.begin(), t.end()));
    EXPECT_EQ(t.back(), 255);
  }

  // c = 127 leaves a shoulder of one entry: the knee.
  const auto longToe = Curve(0.45, 127);
  EXPECT_EQ(longToe[126], 16);
  EXPECT_EQ(longToe[255], 232);

  // Outside the curve's range: clamped, never written past n.
  EXPECT_EQ(Curve(2.5, 16), Curve(1.0, 16));
  EXPECT_EQ(Curve(-1.0, 16), Curve(0.0, 16));
  EXPECT_EQ(Curve(0.45, 400), Curve(0.45, 128));
  EXPECT_EQ(Curve(0.45, -5), Curve(0.45, 0));
  Curve(0.01, 16);    // a start beyond the gamma section
  Curve(0.45, 3, 10);  // a table shorter than the curve
}

TEST(ZeloToneCurve, LiveSettingsAndPalette) {
  struct Row {
    const char* setting;
    int index;
    double gamma;
  } rows[] = {{"NONE", 0, 0.0}, {"off", 1, 1.0}, {"low", 2, 0.65}, {"NORMAL", 3, 0.45}, {"FAST", 3, 0.45}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.setting);
    EXPECT_EQ(LiveGammaIndex(row.setting), row.index);
    EXPECT_DOUBLE_EQ(LiveGammaOfIndex(LiveGammaIndex(row.setting)), row.gamma);
  }
  EXPECT_DOUBLE_EQ(LiveGammaOfIndex(7), 0.7);

  EXPECT_EQ(LiveBlackLevel(16), 16);
  EXPECT_EQ(LiveBlackLevel(200), 127);
  EXPECT_EQ(LiveBlackLevel(65535), 0);  // -1 as a 16-bit number
  const auto palette = LiveTonePalette(0.45, LiveBlackLevel(200));
  const auto curve = Curve(0.45, 127);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(palette[i].rgbRed, curve[i] & 0xFF);
    EXPECT_EQ(palette[i].rgbGreen, palette[i].rgbRed);
    EXPECT_EQ(palette[i].rgbBlue, palette[i].rgbRed);
    EXPECT_EQ(palette[i].rgbReserved, 0);
  }
  EXPECT_EQ(LiveTonePalette(0.0, 16)[200].rgbRed, 200);  // NONE: the identity
}

}  // namespace
}  // namespace zelov56

namespace zelov56 {
namespace {

// ---- QV block texts ----

std::string Block(int number, const char* state, int last = 29) {
  return std::to_string(number) + " 2024/01/02 03:04:05 000 0 " + std::to_string(last) + " 1 " +
         std::to_string(last - 1) + " 2 " + std::to_string(last - 2) + " " + state;
}

TEST(ZeloQvBlockTexts, RefreshAndClear) {
  CDrpParameter store(DrpCatalogue::Qv());
  store.RefreshBlockTexts(-1);  // an empty block map
  EXPECT_EQ(store.Text(3015), "0");
  EXPECT_EQ(store.Text(3515), "0");
  EXPECT_EQ(store.Text(3516), "0");
  EXPECT_EQ(store.Text(3501), "1");

  store.Update(ZeloFuncParamS(3034, "2", 0));
  store.Update(ZeloFuncParamS(3035, "3", 0));
  store.Update(ZeloFuncParamS(3015, Block(0, "COMP"), 0));
  store.Update(ZeloFuncParamS(3015, Block(2, "APOFF", 9), 0));
  store.RefreshBlockTexts(0);
  EXPECT_EQ(store.Text(3015), "2/0 2024/01/02 03:04:05 000 0..29/2 2024/01/02 03:04:05 000 0..9");
  EXPECT_EQ(store.Text(3515), "2/0 2024/01/02 03:04:05 000 1..28/2 2024/01/02 03:04:05 000 1..8");
  EXPECT_EQ(store.Text(3516), "2/0 2024/01/02 03:04:05 000 2..27/2 2024/01/02 03:04:05 000 2..7");
  EXPECT_EQ(store.Text(3012), "0 1 28");
  EXPECT_EQ(store.Text(3047), "0 2 27");
  // APOFF counts as a recorded block of a QV camera.
  store.Update(ZeloFuncParamS(3015, Block(0, "NONE"), 0));
  store.RefreshBlockTexts(-1);
  EXPECT_EQ(store.Text(3501), "0");

  // A new play range of the block keeps the other texts as the block map has them.
  store.Update(ZeloFuncParamS(3012, "0 3 20", 0));
  EXPECT_EQ(store.Text(3012), "0 3 20");
  EXPECT_EQ(store.Text(3501), "0");
  EXPECT_EQ(store.Text(3515).substr(0, 2), "2/");

  // A block below the block count that the map lacks: a default record enters.
  store.RefreshBlockTexts(1);
  EXPECT_EQ(store.Text(3012), "1 0 0");
  EXPECT_EQ(store.Text(3047), "1 -1 0");
  store.RefreshBlockTexts(-1);
  EXPECT_EQ(store.Text(3015).substr(0, 2), "3/");

  // One block (P_MTBLK 1) or a burst recording: the frame ranges are not touched.
  for (const auto& [id, value] : {std::pair<int32_t, const char*>{3034, "1"}, {3038, "BURST"}}) {
    SCOPED_TRACE(id);
    store.Update(ZeloFuncParamS(3034, "2", 0));
    store.Update(ZeloFuncParamS(3038, "NORMAL", 0));
    store.Update(ZeloFuncParamS(id, value, 0));
    store.RefreshBlockTexts(0);
    EXPECT_EQ(store.Text(3012), "1 0 0");
    EXPECT_EQ(store.Text(3047), "1 -1 0");
  }

  // Recording times: any empty one empties the whole list.
  store.Update(ZeloFuncParamS(3035, "2", 0));
  store.Update(ZeloFuncParamS(3046, "0 2024/01/02 03:04:05 000", 0));
  store.Update(ZeloFuncParamS(3046, "1 2024/01/03 03:04:05 000", 0));
  EXPECT_EQ(store.Text(3046), "2/0 2024/01/02 03:04:05 000/1 2024/01/03 03:04:05 000");
  store.Update(ZeloFuncParamS(3046, "1", 0));
  EXPECT_EQ(store.Text(3046), "");

  store.ClearBlockInfo();
  EXPECT_EQ(store.Text(3015), "0");
  EXPECT_EQ(store.Text(3515), "0");
  EXPECT_EQ(store.Text(3516), "0");
  EXPECT_EQ(store.Text(3501), "1");
  EXPECT_EQ(store.Text(3012), "0 0 0");
  EXPECT_EQ(store.Text(3047), "0 0 0");
  EXPECT_EQ(store.Text(3046), "");  // the recording-time map stays as it was
}

}  // namespace
}  // namespace zelov56
