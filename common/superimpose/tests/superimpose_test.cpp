// Superimposed items: the layout along the two rows, display patterns, the comment's measuring
// and placement, shutter texts, the event mark, sizes out of range, the logo, and a drawn frame.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "common/SpiParam.h"
#include "common/superimpose/SiRItemSet.h"
#include "platform/gdi/BmpFile.h"
#include "ulvolib/image/BitmapUtil.h"

namespace pelmora {
namespace {

namespace gdi = platform::gdi;

gdi::BitmapPtr Bitmap(int w, int h) {
  void* bits = nullptr;
  return ulvo::CreateDibSection(nullptr, w, h, 24, &bits);
}

// A w × h part of a bitmap from (x, y) as an image.
QImage Region(const gdi::Dib& dib, int x, int y, int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col) {
      const gdi::COLORREF c = dib.pixel(x + col, y + row);
      image.setPixel(col, row, qRgb(gdi::GetRValue(c), gdi::GetGValue(c), gdi::GetBValue(c)));
    }
  return image;
}

// Compares a drawing with its golden image in tests/golden. Smoothed edges may differ by a few
// levels between versions of the font rasteriser; another face moves whole strokes.
void ExpectLikeGolden(const QImage& image, const char* name) {
  const QImage golden = QImage(QStringLiteral(TVX_SUPERIMPOSE_GOLDEN_DIR "/") + QString::fromUtf8(name))
                            .convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(golden.isNull()) << name;
  ASSERT_EQ(golden.size(), image.size()) << name;
  constexpr int kEdgeLevels = 48;
  int strokes = 0;
  int64_t total = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb a = image.pixel(x, y), b = golden.pixel(x, y);
      const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
      total += d;
      if (d > kEdgeLevels) ++strokes;
    }
  EXPECT_EQ(strokes, 0) << name << ": pixels that differ by more than a smoothed edge";
  EXPECT_LE(total, int64_t{image.width()} * image.height() / 4) << name << ": summed difference";
}

// The text primitives of the last compose, by their text.
const SiText* Find(const SiRItemSet& set, const std::string& text) {
  for (const auto& item : set.Primitives().Items()) {
    if (auto* t = dynamic_cast<const SiText*>(item.get()); t && t->text == text) return t;
  }
  return nullptr;
}

TEST(Superimpose, RowsFillTheWidthFromTheRight) {
  SiRItemSet set;
  set.SetDcAndLayout(nullptr, 512, 480);
  // At size 0 on a 512-pixel image the top row starts at 0 and the event mark box is 498..511.
  EXPECT_EQ(set.Item(0)->values[0].x, 498);
  EXPECT_EQ(set.Item(0)->values[0].x + set.Item(0)->values[0].width - 1, 511);
  EXPECT_EQ(set.Item(5)->labels[0].x, 0);
  EXPECT_EQ(set.Item(10)->labels[0].x, 0);
  EXPECT_EQ(set.Item(6)->values[0].x + set.Item(6)->values[0].width, 512);
  EXPECT_EQ(set.Item(8)->labels[0].y, 480 - 16) << "the bottom row";
  for (int16_t size : {1, 2}) {
    SiRItemSet sized;
    sized.SetSize(size);
    const int width = SiRowWidth(size);
    sized.SetDcAndLayout(nullptr, width, 800);
    EXPECT_EQ(sized.Item(5)->labels[size].x, 0) << size;
    EXPECT_EQ(sized.Item(10)->labels[size].x, 0) << size;
  }
  // On a narrower image the leftmost items start before 0.
  set.SetDcAndLayout(nullptr, 400, 300);
  EXPECT_LT(set.Item(5)->labels[0].x, 0);
  // A size index of 7 is size 0 everywhere.
  SiRItemSet odd;
  odd.SetSize(7);
  odd.SetDcAndLayout(nullptr, 512, 480);
  EXPECT_EQ(odd.Item(5)->labels[0].x, 0);
  odd.SetPattern(2);
  const SiText* frame = Find(odd, "Frame");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->bottom - frame->top, 16);
  EXPECT_EQ(frame->fontHeight, 14);
}

TEST(Superimpose, PatternsAndTheEventMark) {
  SiRItemSet set;
  set.SetDcAndLayout(nullptr, 640, 480);
  set.SetPattern(0);
  EXPECT_TRUE(set.Primitives().Items().empty());
  set.SetPattern(1);
  EXPECT_NE(Find(set, "Frame"), nullptr);
  EXPECT_EQ(Find(set, "Shutter"), nullptr);
  set.SetPattern(2);
  EXPECT_NE(Find(set, "Shutter"), nullptr);
  EXPECT_NE(Find(set, "Nickname"), nullptr);
  // Item 0 is never drawn: the event-signal block draws the mark there.
  set.SetEventMark(true);
  set.Compose();
  EXPECT_EQ(Find(set, "Event Mark"), nullptr);
  for (const auto& item : set.Primitives().Items()) EXPECT_EQ(dynamic_cast<const SiElps*>(item.get()), nullptr);

  CSpiParam custom;
  custom.values.fill(0);
  custom.SetValue(8, 1);  // SI_SHUTTER
  SiRItemSet::SetCustomPattern(custom);
  set.SetPattern(3);
  EXPECT_NE(Find(set, "Shutter"), nullptr);
  EXPECT_EQ(Find(set, "Frame"), nullptr);
}

TEST(Superimpose, TextsShutterAndGate) {
  SiRItemSet set;
  struct Case {
    const char* text;
    const char* shown;
  } shutter[] = {{"2000", "2000us"}, {"150000", "99999us"}, {"999", "999"}, {"1/500", "1/500"}, {" +1500x", "1500us"}};
  for (const auto& c : shutter) {
    set.SetShutter(c.text);
    EXPECT_EQ(set.Item(7)->valueText, c.shown) << c.text;
    EXPECT_EQ(set.Item(7)->labelText, "Shutter");
  }
  set.SetGate("");
  EXPECT_EQ(set.Item(7)->labelText, "Gate");
  EXPECT_EQ(set.Item(7)->valueText, "1500us") << "an empty value keeps the previous one";
  set.SetNickname("");
  EXPECT_EQ(set.Item(10)->valueText, "----");
  set.SetFrame("Time", "+0001.000000");
  EXPECT_EQ(set.Item(1)->labelText, "Time");
}

TEST(Superimpose, CommentIsMeasuredAndPlaced) {
  SiRItemSet set;
  set.SetDcAndLayout(nullptr, 640, 480);
  set.SetComment("  hello world  ");
  RIRMsg* comment = set.Comment();
  EXPECT_EQ(comment->valueText, "hello world");
  for (int t = 0; t < 3; ++t) EXPECT_GT(comment->values[t].width, 10) << t;
  EXPECT_LT(comment->values[0].width, comment->values[2].width);

  // Pattern 1, mode 3: on the top row directly left of the "Frame" label.
  set.SetPattern(1);
  set.SetCommentMode(true, 3);
  EXPECT_EQ(comment->values[0].x, set.Item(1)->labels[0].x - comment->values[0].width);
  EXPECT_EQ(comment->values[0].y, 0);
  ASSERT_NE(Find(set, "hello world"), nullptr);
  // Pattern 2, mode 4: at the right edge one row above the bottom row.
  set.SetPattern(2);
  set.SetCommentMode(true, 4);
  EXPECT_EQ(comment->values[0].x, 640 - comment->values[0].width);
  EXPECT_EQ(comment->values[0].y, 480 - 2 * 16);
  // Blanks only hide the comment and leave it where it was.
  const int x = comment->values[0].x;
  set.SetComment("   ");
  EXPECT_FALSE(comment->showValue);
  EXPECT_EQ(comment->values[0].x, x);
  // A comment never starts left of the image.
  set.SetComment("a rather long comment that is wider than this small picture");
  set.SetDcAndLayout(nullptr, 100, 100);
  set.SetCommentMode(true, 4);
  EXPECT_EQ(comment->values[0].x, 0);
  set.SetCommentMode(true, 9);
  EXPECT_EQ(comment->values[0].y, -1);
}

TEST(Superimpose, LogoCornersAndASample) {
  auto frame = Bitmap(640, 480);
  gdi::DC dc;
  dc.SelectObject(frame.get());
  SiRItemSet set;
  set.imageWidth = 640;
  set.imageHeight = 480;
  set.logoEnabled = 1;
  set.logoCorner = 4;
  auto logo = Bitmap(100, 40);
  {
    gdi::DC logoDc;
    logoDc.SelectObject(logo.get());
    logoDc.FillSolidRect(gdi::RECT{0, 0, 100, 40}, gdi::RGB(255, 0, 0));
    logoDc.SelectObject(static_cast<gdi::Bitmap*>(nullptr));
  }
  set.SetLogo(std::move(logo));
  set.SetModel("jdf");
  set.SetComment("sample");
  set.SetEventMark(true);
  set.SetDcAndLayout(nullptr, 640, 480);
  set.SetPattern(2);
  set.SetDcAndLayout(&dc, 640, 480);
  set.SetCommentMode(true, 4);
  dc.Flush();
  // The logo sits 4 pixels in from the bottom-right corner: (536, 436) to (635, 475).
  EXPECT_EQ(frame->dib().pixel(536, 436), gdi::RGB(255, 0, 0));
  EXPECT_EQ(frame->dib().pixel(635, 475), gdi::RGB(255, 0, 0));
  EXPECT_NE(frame->dib().pixel(535, 436), gdi::RGB(255, 0, 0));
  // The top row's label boxes are black, the event lamp cell sits at the right end.
  EXPECT_EQ(frame->dib().pixel(set.Item(1)->labels[0].x + 1, 1), gdi::RGB(0, 0, 0));
  // The whole frame as drawn with the fonts mapped for the item table's faces: every label at its
  // own height, a text too long for its box ending in an ellipsis ("Trigger Time" at size 0).
  const QImage drawn = Region(frame->dib(), 0, 0, 640, 480);
  const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
  if (out) {
    std::filesystem::create_directories(out);
    dc.SelectObject(static_cast<gdi::Bitmap*>(nullptr));
    EXPECT_EQ(gdi::writeBmpFile(std::string(out) + "/superimposed.bmp", frame->dib()), gdi::BmpStatus::Ok);
    drawn.save(QString::fromUtf8(out) + "/superimposed_frame.png");
  }
  ExpectLikeGolden(drawn, "superimposed_frame.png");
  // A logo wider than the image is not drawn.
  auto narrow = Bitmap(90, 90);
  gdi::DC narrowDc;
  narrowDc.SelectObject(narrow.get());
  SiRItemSet small;
  small.imageWidth = 90;
  small.imageHeight = 90;
  small.logoEnabled = 1;
  small.logoCorner = 1;
  auto wide = Bitmap(100, 40);
  small.SetLogo(std::move(wide));
  small.SetDcAndLayout(&narrowDc, 90, 90);
  small.SetPattern(0);
  narrowDc.Flush();
  EXPECT_EQ(narrow->dib().pixel(10, 10), gdi::RGB(0, 0, 0));
}

TEST(Superimpose, EventStatusMarksAndTheLabel) {
  // Size class 1: cells of 24 pixels down the right edge of a 300-pixel-wide image.
  struct Case {
    bool monochrome;
    const char* bar;
    gdi::COLORREF barBackground;
    gdi::COLORREF barLine;
    gdi::COLORREF mark2;  // the diamond's centre
    gdi::COLORREF mark4;
  } cases[] = {
      {false, "1", gdi::COLORREF{0x0000FF}, gdi::COLORREF{0xFFFFFF}, gdi::COLORREF{0xFFFF00}, gdi::COLORREF{0x00FF00}},
      {false, "2", gdi::COLORREF{0x00FF00}, 0, gdi::COLORREF{0xFFFF00}, gdi::COLORREF{0x00FF00}},
      {false, "7", 0, 0, gdi::COLORREF{0xFFFF00}, gdi::COLORREF{0x00FF00}},  // unknown setting: off
      {true, "1", gdi::COLORREF{0x404040}, gdi::COLORREF{0xFFFFFF}, gdi::COLORREF{0xFFFFFF}, gdi::COLORREF{0x404040}},
      {true, "2", gdi::COLORREF{0xFFFFFF}, 0, gdi::COLORREF{0xFFFFFF}, gdi::COLORREF{0x404040}},
  };
  for (const Case& c : cases) {
    auto frame = Bitmap(300, 200);
    gdi::DC dc;
    dc.SelectObject(frame.get());
    dc.FillSolidRect(gdi::RECT{0, 0, 300, 200}, gdi::RGB(128, 128, 128));
    SpiEventInfo info(1);
    info.SetSize(1);
    info.SetImageSize(300, 200);
    info.monochrome = c.monochrome;
    info.extendedRows = 1;
    info.SetBarMark(true, c.bar);
    info.SetMark2(true, "1");
    info.SetMark4(true, "0");
    info.SetMark3(false, "1");
    info.Draw(dc);
    dc.Flush();
    const auto& dib = frame->dib();
    const int x = 300 - 24;
    SCOPED_TRACE(std::string(c.monochrome ? "monochrome " : "colour ") + c.bar);
    EXPECT_EQ(dib.pixel(x + 1, 24 + 12), c.barBackground) << "the bar's cell";
    EXPECT_EQ(dib.pixel(x + 12, 24 + 12), c.barLine) << "the bar's middle column";
    EXPECT_EQ(dib.pixel(x + 12, 48 + 12), c.mark2) << "mark 2 is set: a diamond";
    EXPECT_EQ(dib.pixel(x + 1, 48 + 1), gdi::COLORREF{0}) << "a diamond's corner of the cell is its background";
    // Mark 4 is off: only the monochrome scheme draws its diamond, in dark grey.
    EXPECT_EQ(dib.pixel(x + 12, 96 + 12), c.monochrome ? c.mark4 : gdi::COLORREF{0});
    EXPECT_EQ(dib.pixel(x + 12, 72 + 12), gdi::RGB(128, 128, 128)) << "mark 3 is not enabled";
    EXPECT_EQ(dib.pixel(x - 1, 24 + 12), gdi::RGB(128, 128, 128)) << "nothing left of the column";
  }

  // The label left of the lamp; rows 3 to 5 wait for the extended-rows switch; size class 3
  // draws nothing at all.
  auto frame = Bitmap(300, 200);
  gdi::DC dc;
  dc.SelectObject(frame.get());
  dc.FillSolidRect(gdi::RECT{0, 0, 300, 200}, gdi::RGB(128, 128, 128));
  SpiEventInfo info(1);
  info.SetImageSize(300, 200);
  info.noLabel = 0;
  EXPECT_EQ(info.CellSize(), 15);
  info.labelColour = gdi::RGB(255, 255, 255);
  info.SetLabel(true, "REC");
  info.SetMark5(true, "1");
  info.SetSize(3);
  EXPECT_EQ(info.CellSize(), 0);
  info.Draw(dc);
  dc.Flush();
  EXPECT_EQ(frame->dib().pixel(300 - 214, 1), gdi::RGB(128, 128, 128)) << "size class 3: no label either";
  info.SetSize(0);
  info.Draw(dc);
  dc.Flush();
  EXPECT_EQ(frame->dib().pixel(300 - 214, 1), gdi::COLORREF{0}) << "the label's box is black";
  EXPECT_EQ(frame->dib().pixel(300 - 8, 75 + 7), gdi::RGB(128, 128, 128)) << "row 5 waits for the switch";
  // The label's text in the label colour, in the face mapped for Arial: the same pixels as the
  // golden image on any machine, whatever other fonts it has.
  const QImage label = Region(frame->dib(), 300 - 215, 0, 200, 24);
  const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
  if (out) {
    std::filesystem::create_directories(out);
    dc.SelectObject(static_cast<gdi::Bitmap*>(nullptr));
    EXPECT_EQ(gdi::writeBmpFile(std::string(out) + "/event_marks.bmp", frame->dib()), gdi::BmpStatus::Ok);
    label.save(QString::fromUtf8(out) + "/event_label_rec.png");
  }
  ExpectLikeGolden(label, "event_label_rec.png");
}

}  // namespace
}  // namespace pelmora

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
