// Composing the QV camera's live frame: every flip and rotation on a small asymmetric picture,
// the camera's own 270-degree mounting added to the document's rotation, the superimposed
// items and the event text, and the document keeping only the newest composed bitmap.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/camctl/LiveData.h"
#include "pelmora/camdocs/v5/LiveCompose.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camdocs/v5/tests/ScriptedV5Ctl.h"
#include "platform/gdi/BmpFile.h"

namespace pelmora {
namespace {

namespace gdi = platform::gdi;

constexpr int kW = 8;
constexpr int kH = 6;

// Every pixel tells where it came from: blue = 20 x column, green = 20 x row, red 7.
gdi::BitmapPtr SourcePicture(int bitCount) {
  gdi::Dib dib(kW, kH, bitCount);  // bottom-up, as the camera's bitmaps are
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) dib.setPixel(x, y, gdi::RGB(7, uint8_t(20 * y), uint8_t(20 * x)));
  return std::make_unique<gdi::Bitmap>(std::move(dib));
}

struct SourceXY {
  int x;
  int y;
};

SourceXY Origin(gdi::COLORREF c) { return {gdi::GetBValue(c) / 20, gdi::GetGValue(c) / 20}; }

// Where the source pixel (x, y) lands: mirror first, then turn clockwise.
SourceXY Forward(int x, int y, int angle, bool flipV, bool flipH) {
  if (flipH) x = kW - 1 - x;
  if (flipV) y = kH - 1 - y;
  switch (angle) {
    case 90: return {kH - 1 - y, x};
    case 180: return {kW - 1 - x, kH - 1 - y};
    case 270: return {y, kW - 1 - x};
    default: return {x, y};
  }
}

struct Case {
  int angle;
  bool flipV;
  bool flipH;
  SourceXY topLeft;  // the source pixel shown at the composed picture's top-left corner
};

TEST(LiveCompose, EveryFlipAndRotationMovesEachPixelWhereItBelongs) {
  // The corners are written out so that a turn in the wrong direction cannot pass.
  const Case cases[] = {
      {0, false, false, {0, 0}},   {0, true, false, {0, 5}},    {0, false, true, {7, 0}},
      {0, true, true, {7, 5}},     {90, false, false, {0, 5}},  {90, true, false, {0, 0}},
      {90, false, true, {7, 5}},   {90, true, true, {7, 0}},    {180, false, false, {7, 5}},
      {180, true, false, {7, 0}},  {180, false, true, {0, 5}},  {180, true, true, {0, 0}},
      {270, false, false, {7, 0}}, {270, true, false, {7, 5}},  {270, false, true, {0, 0}},
      {270, true, true, {0, 5}},   {360, false, false, {0, 0}}, {450, false, false, {0, 5}},
  };
  for (int bits : {24, 32}) {
    const gdi::BitmapPtr source = SourcePicture(bits);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << bits << " bits, angle " << c.angle << " flipV " << c.flipV
                                      << " flipH " << c.flipH);
      const gdi::BitmapPtr out = TransformLiveBitmap(*source, c.angle, c.flipV, c.flipH);
      ASSERT_TRUE(out);
      const int a = c.angle % 360;
      const bool turned = a == 90 || a == 270;
      ASSERT_EQ(out->width(), turned ? kH : kW);
      ASSERT_EQ(out->height(), turned ? kW : kH);
      EXPECT_EQ(out->bitCount(), 24);
      const SourceXY corner = Origin(out->dib().pixel(0, 0));
      EXPECT_EQ(corner.x, c.topLeft.x);
      EXPECT_EQ(corner.y, c.topLeft.y);
      int wrong = 0;
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          const SourceXY to = Forward(x, y, a, c.flipV, c.flipH);
          const SourceXY from = Origin(out->dib().pixel(to.x, to.y));
          if (from.x != x || from.y != y || gdi::GetRValue(out->dib().pixel(to.x, to.y)) != 7) ++wrong;
        }
      EXPECT_EQ(wrong, 0);
    }
  }
}

TEST(LiveCompose, UnreadableSourceGivesNothing) {
  CLiveData live;
  LiveSpiItems items;
  EXPECT_FALSE(ComposeLiveBitmap(static_cast<const gdi::Bitmap*>(nullptr), live, {}, {}, items));
  EXPECT_FALSE(ComposeLiveBitmap(QImage(), live, {}, {}, items));
  // A value that is no live bitmap (a handle that came through an integer) is refused too.
  int notABitmap = 0;
  EXPECT_FALSE(ComposeLiveBitmap(reinterpret_cast<const gdi::Bitmap*>(&notABitmap), live, {}, {}, items));
}

// Live text with the fields the composition reads: 1 block, 2 frame, 3 time, 13 mode,
// 14 recorded frame, 15 to 19 extra items, 20 event flag.
std::string LiveText(const std::string& mode, const std::string& recorded, int frame,
                     const std::string& eventFlag, const std::string& time = "12:34:56.789") {
  return "0,1," + std::to_string(frame) + "," + time + ",8,6,0,0,65536,65536,-1,-1,x," + mode +
         "," + recorded + ",IRIG,D16,D17,D18,E19," + eventFlag;
}

TEST(LiveCompose, EventTextFollowsModeRecordedFlagAndFrame) {
  struct Row {
    const char* mode;
    const char* recorded;
    int frame;
    const char* flag;
    bool hit;
    const char* expected;
  };
  const Row rows[] = {
      {"PLAY", "1", 5, "1", false, "1"},  {"LOOP", "1", 5, "0", true, "1"},
      {"READY", "1", 0, "0", false, "1"},  // frame 0 is always marked
      {"READY", "1", 5, "0", false, "0"}, {"PLAY", "0", 0, "1", true, "0"},  // live, not recorded
      {"VIEW", "1", 0, "1", true, "0"},    {"REC", "1", 5, "1", false, "0"},
  };
  for (const Row& r : rows) {
    CLiveData live;
    live.text = LiveText(r.mode, r.recorded, r.frame, r.flag);
    EXPECT_EQ(LiveEventText(live, r.hit), r.expected) << r.mode << " " << r.recorded << " " << r.frame;
  }
}

TEST(LiveCompose, SuperimposedItemsFollowModeAndOptions) {
  const gdi::BitmapPtr source = SourcePicture(24);
  LiveSpiItems items;
  LiveComposeOptions options;
  options.liveTimeDisplay = true;
  options.irigLockEvent2 = true;
  CLiveData live;
  live.text = LiveText("VIEW", "0", 3, "0", "01:02:03");
  ASSERT_TRUE(ComposeLiveBitmap(source.get(), live, {90, false, false}, options, items));
  EXPECT_EQ(items.imageWidth, kW);  // the size before the rotation
  EXPECT_EQ(items.imageHeight, kH);
  EXPECT_EQ(items.liveTime.text, "01:02:03");
  EXPECT_TRUE(items.liveTime.visible);
  EXPECT_EQ(items.liveTime.colour, 0x00FF00FFu);  // magenta in VIEW
  EXPECT_TRUE(items.extra[0].visible);            // field 15
  EXPECT_TRUE(items.extra[4].visible);            // field 19
  EXPECT_FALSE(items.extra[1].visible);           // 16 to 18 need the debug switch as well
  EXPECT_EQ(items.extra[4].text, "E19");

  // WAIT leaves the live time as it was.
  live.text = LiveText("WAIT", "0", 4, "0", "09:09:09");
  ASSERT_TRUE(ComposeLiveBitmap(source.get(), live, {}, options, items));
  EXPECT_EQ(items.liveTime.text, "01:02:03");
  EXPECT_EQ(items.liveTime.colour, 0x00FF00FFu);

  options.spiEventDebug = 1;
  live.text = LiveText("READY", "0", 4, "0", "10:00:00");
  ASSERT_TRUE(ComposeLiveBitmap(source.get(), live, {}, options, items));
  EXPECT_EQ(items.liveTime.text, "10:00:00");
  EXPECT_EQ(items.liveTime.colour, 0x00FFFF00u);  // cyan outside ARM, REC and VIEW
  EXPECT_TRUE(items.extra[2].visible);
}

// The live time stands in a black box along the top, from 215 to 15 pixels left of the
// picture's right edge and 24 pixels high, centred in it in its colour; the rest of the
// picture is untouched. On a picture narrower than the box (the stand-ins' 32x24) the box
// begins left of the picture and only its right end is drawn.
TEST(LiveCompose, LiveTimeIsCentredInItsBoxByThePicturesRightEdge) {
  struct Row {
    int width;
    int height;
    const char* mode;
    gdi::COLORREF colour;
  };
  for (const Row& r : {Row{320, 40, "VIEW", 0x00FF00FF}, Row{256, 30, "READY", 0x00FFFF00}, Row{32, 24, "VIEW", 0x00FF00FF}}) {
    SCOPED_TRACE(std::to_string(r.width) + "x" + std::to_string(r.height));
    gdi::Dib dib(r.width, r.height, 24);
    const gdi::COLORREF grey = gdi::RGB(90, 90, 90);
    for (int y = 0; y < r.height; ++y)
      for (int x = 0; x < r.width; ++x) dib.setPixel(x, y, grey);
    const gdi::Bitmap source(std::move(dib));
    LiveComposeOptions options;
    options.liveTimeDisplay = true;
    LiveSpiItems items;
    CLiveData live;
    live.text = LiveText(r.mode, "0", 3, "0", "2027/01/01 12:34:56");
    const gdi::BitmapPtr out = ComposeLiveBitmap(&source, live, {}, options, items);
    ASSERT_TRUE(out);
    const int left = r.width - 215, right = r.width - 15;
    int textLeft = r.width, textRight = -1, textTop = r.height, textBottom = -1, strays = 0;
    for (int y = 0; y < r.height; ++y)
      for (int x = 0; x < r.width; ++x) {
        const gdi::COLORREF c = out->dib().pixel(x, y);
        const bool inBox = x >= left && x < right && y < 24;
        if (!inBox) {
          strays += c != grey ? 1 : 0;
          continue;
        }
        if (c == 0) continue;
        // Text pixels are of the time's colour, blended into the black at their edges.
        const bool ofColour = (c & ~r.colour & 0x00FFFFFF) == 0;
        strays += ofColour ? 0 : 1;
        textLeft = std::min(textLeft, x);
        textRight = std::max(textRight, x);
        textTop = std::min(textTop, y);
        textBottom = std::max(textBottom, y);
      }
    EXPECT_EQ(strays, 0);
    if (r.width < 215) {
      // The time's middle lies left of the picture: only the box's end shows.
      EXPECT_EQ(out->dib().pixel(right - 1, 0), 0u);
      EXPECT_EQ(out->dib().pixel(right, 0), grey);
      continue;
    }
    ASSERT_GE(textRight, 0) << "no text drawn";
    EXPECT_GT(textLeft, left);
    EXPECT_LT(textRight, right - 1);
    EXPECT_LE(std::abs((textLeft + textRight + 1) - (left + right)), 4) << textLeft << ".." << textRight;
    EXPECT_GT(textRight - textLeft, 100);  // the whole time in 17-pixel letters
    EXPECT_LE(textBottom - textTop + 1, 17);
    EXPECT_GE(textBottom - textTop + 1, 10);
    EXPECT_LE(std::abs((textTop + textBottom + 1) - 24), 6) << textTop << ".." << textBottom;
  }
}

TEST(LiveCompose, ExposureHooksConvertTheComposedPictureOnly) {
  const gdi::BitmapPtr source = SourcePicture(24);
  int calls = 0;
  CurrentLiveExposureHooks().exposureColour = [&](uint8_t* bits, int32_t w, int32_t h, size_t stride) {
    ++calls;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) bits[stride * y + 3 * x + 2] = 200;  // red
  };
  CLiveData live;
  LiveSpiItems items;
  LiveComposeParams params;
  params.falseColour = true;
  const gdi::BitmapPtr out = ComposeLiveBitmap(source.get(), live, params, {}, items);
  CurrentLiveExposureHooks() = {};
  ASSERT_TRUE(out);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(gdi::GetRValue(out->dib().pixel(3, 2)), 200);
  EXPECT_EQ(gdi::GetRValue(source->dib().pixel(3, 2)), 7);  // the caller's frame is untouched
  // Without a converter installed the picture passes unchanged.
  const gdi::BitmapPtr plain = ComposeLiveBitmap(source.get(), live, params, {}, items);
  EXPECT_EQ(gdi::GetRValue(plain->dib().pixel(3, 2)), 7);
}

// A document with a scripted camera for the composition of whole live frames.
class LiveComposeDoc : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(doc.OnNewDocument());
    doc.m_nNode = 1;
    doc.BindController(nullptr, &ctl);
    ctl.camera->values[1502] = "READY";
    ctl.camera->values[1107] = "0";
    CurrentZeloV5DocHosts().showSliderPosition = [this](const FramePos& pos) { shown.push_back(pos); };
  }
  void TearDown() override {
    CurrentZeloV5DocHosts() = ZeloV5DocHosts{};
    LiveComposeOptionsHook() = nullptr;
  }

  camdocs_test::ScriptedV5Ctl ctl;
  CZeloV5Doc doc;
  std::vector<FramePos> shown;
};

TEST_F(LiveComposeDoc, CameraMountedAt270AddsAQuarterTurn) {
  const gdi::BitmapPtr source = SourcePicture(24);
  struct Row {
    int docRotation;
    const char* cameraRotation;
    SourceXY topLeft;
    int width;
  };
  const Row rows[] = {
      {90, "270", {7, 5}, kW},   // 90 + 90: turned by 180
      {270, "270", {0, 0}, kW},  // 270 + 90 = 360: unturned
      {90, "0", {0, 5}, kH},     // the document's rotation alone
  };
  for (const Row& r : rows) {
    doc.m_nRotation = static_cast<int16_t>(r.docRotation);
    ctl.camera->values[1107] = r.cameraRotation;
    doc.m_strLiveInfo = LiveText("VIEW", "0", 1, "0");
    doc.OnLiveImage(source.get());
    const gdi::HBITMAP shownBitmap = doc.GetFrameBitmap();
    ASSERT_NE(shownBitmap, nullptr);
    EXPECT_EQ(doc.m_nLiveWidth, r.width);
    const SourceXY corner = Origin(shownBitmap->dib().pixel(0, 0));
    EXPECT_EQ(corner.x, r.topLeft.x) << r.docRotation << " " << r.cameraRotation;
    EXPECT_EQ(corner.y, r.topLeft.y) << r.docRotation << " " << r.cameraRotation;
  }
}

TEST_F(LiveComposeDoc, RecordedFramesMoveTheLivePositionByMode) {
  const gdi::BitmapPtr source = SourcePicture(24);
  doc.m_posLive = {1, 5};
  // A live (not recorded) frame leaves the position alone.
  doc.m_strLiveInfo = LiveText("READY", "0", 9, "0");
  doc.OnLiveImage(source.get());
  EXPECT_EQ(doc.m_posLive, (FramePos{1, 5}));
  EXPECT_TRUE(shown.empty());
  // READY at the same position shows nothing new; at another one it does.
  doc.m_strLiveInfo = LiveText("READY", "1", 5, "0");
  doc.OnLiveImage(source.get());
  EXPECT_TRUE(shown.empty());
  doc.m_strLiveInfo = LiveText("READY", "1", 7, "0");
  doc.OnLiveImage(source.get());
  EXPECT_EQ(doc.m_posLive, (FramePos{1, 7}));
  ASSERT_EQ(shown.size(), 1u);
  // PLAY past an event mark lights the lamp.
  LiveComposeOptionsHook() = [] {
    LiveComposeOptions o;
    o.eventMarkDisplay = true;
    return o;
  };
  doc.eventMarks.insert({1, 9});
  doc.m_strLiveInfo = LiveText("PLAY", "1", 11, "0");
  doc.OnLiveImage(source.get());
  EXPECT_EQ(doc.m_posLive, (FramePos{1, 11}));
  ASSERT_TRUE(doc.m_eventItems);
  EXPECT_EQ(doc.m_eventItems->eventText, "1");
  doc.m_strLiveInfo = LiveText("PLAY", "1", 13, "0");
  doc.OnLiveImage(source.get());
  EXPECT_EQ(doc.m_eventItems->eventText, "0");
  EXPECT_EQ(shown.size(), 3u);
}

// The playback cursor's answer by the camera mode of the live text: it moves in PLAY and LOOP,
// in READY only to another position, and not at all in another mode; a burst recording keeps
// its positions in block 0.
TEST_F(LiveComposeDoc, PlayCursorFollowsTheCameraMode) {
  constexpr int kMoved = CZeloV5Doc::kPlayCursorMoved;
  constexpr int kAtMark = CZeloV5Doc::kPlayCursorAtMark;
  struct Row {
    const char* mode;
    const char* method;
    FramePos pos;
    int result;
    FramePos after;
  };
  const Row rows[] = {
      {"VIEW", "NORMAL", {1, 7}, 0, {1, 5}},
      {"WAIT", "NORMAL", {1, 7}, 0, {1, 5}},
      {"READY", "NORMAL", {1, 5}, 0, {1, 5}},
      {"READY", "NORMAL", {1, 7}, kMoved, {1, 7}},
      {"READY", "NORMAL", {1, 9}, kMoved | kAtMark, {1, 9}},
      {"PLAY", "NORMAL", {1, 5}, kMoved, {1, 5}},
      {"LOOP", "NORMAL", {1, 11}, kMoved | kAtMark, {1, 11}},  // past the mark at 9
      {"READY", "BURST", {3, 7}, kMoved, {0, 7}},
  };
  ctl.camera->values[3501] = "0";  // a recording in memory
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.mode) + " " + r.method + " " + std::to_string(r.pos.frame));
    doc.m_posLive = {1, 5};
    doc.eventMarks = {{1, 9}};
    ctl.camera->values[3038] = r.method;
    doc.m_strLiveInfo = LiveText(r.mode, "1", r.pos.frame, "0");
    EXPECT_EQ(doc.SetPlayCursor(r.pos), r.result);
    EXPECT_EQ(doc.m_posLive, r.after);
  }
}

TEST_F(LiveComposeDoc, UnreadableFrameKeepsTheDisplayedBitmap) {
  const gdi::BitmapPtr source = SourcePicture(24);
  doc.m_strLiveInfo = LiveText("VIEW", "0", 1, "0");
  doc.OnLiveImage(source.get());
  const gdi::HBITMAP before = doc.GetFrameBitmap();
  ASSERT_NE(before, nullptr);
  doc.OnLiveImage(nullptr);
  EXPECT_EQ(doc.GetFrameBitmap(), before);
  EXPECT_FALSE(doc.TakeLiveImage(QImage()));
  EXPECT_EQ(doc.GetFrameBitmap(), before);
}

TEST_F(LiveComposeDoc, BarPictureIsComposedAndSavedAsSample) {
  QImage picture(64, 48, QImage::Format_RGB32);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) picture.setPixel(x, y, qRgb(x * 4, y * 5, x < 32 ? 40 : 200));
  doc.flipLeftRight = 1;
  doc.m_nRotation = 90;
  LiveComposeOptionsHook() = [] {
    LiveComposeOptions o;
    o.liveTimeDisplay = true;
    o.eventMarkDisplay = true;
    return o;
  };
  doc.m_strLiveInfo = LiveText("ARM", "0", 1, "0", "00:00:01.250");
  ASSERT_TRUE(doc.TakeLiveImage(picture));
  const gdi::HBITMAP out = doc.GetFrameBitmap();
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->width(), 48);
  EXPECT_EQ(out->height(), 64);
  // Mirrored, then turned clockwise: the source's right column is the top row now (the lamp's
  // cell covers its corner and the time's box the top 24 rows, so compare row 24, the source's
  // column 24 left of its right edge).
  const gdi::COLORREF got = out->dib().pixel(47 - 16, 24);
  EXPECT_EQ(gdi::GetRValue(got), qRed(picture.pixel(63 - 24, 16)));
  EXPECT_EQ(gdi::GetBValue(got), qBlue(picture.pixel(63 - 24, 16)));
  if (const char* dir = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    std::filesystem::create_directories(dir);
    gdi::writeBmpFile(std::string(dir) + "/qv-composed-live-frame.bmp", out->dib());
  }
}

}  // namespace
}  // namespace pelmora
