// The camera layout bitmap: grid choice by chip count and head kinds, cell geometry, the merged
// big cell, chip cells, drawing chip images scaled into their cells, and the drawing cursor.
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>

#include "pelmora/camlayout/KelvBmpCtrl.h"
#include "pelmora/shell/StringTable.h"
#include "platform/gdi/BmpFile.h"
#include "ulvolib/image/BitmapUtil.h"

namespace pelmora {
namespace {

namespace gdi = platform::gdi;

CTormavexJdtblParam Head(int kind, int camNo) {
  CTormavexJdtblParam head("h", "qv", "10.0.0.1", "0001", 0, 0, camNo, "");
  head.SetHeadKind(kind);
  return head;
}

gdi::BitmapPtr Solid(int w, int h, gdi::COLORREF colour) {
  void* bits = nullptr;
  gdi::BitmapPtr b = ulvo::CreateDibSection(nullptr, w, h, 24, &bits);
  gdi::DC dc;
  dc.SelectObject(b.get());
  dc.FillSolidRect(gdi::RECT{0, 0, w, h}, colour);
  dc.SelectObject(static_cast<gdi::Bitmap*>(nullptr));
  return b;
}

gdi::COLORREF Pixel(const KelvBmpCtrl& c, int x, int y) { return c.GetBitmap()->dib().pixel(x, y); }

TEST(CameraLayout, GridsAndCells) {
  KelvBmpCtrl four;
  EXPECT_FALSE(four.SetSelection(CChpSelParam({1, 2, 3, 4}))) << "no heads, no layout";
  four.heads.entries = {Head(2, 1)};
  ASSERT_TRUE(four.SetSelection(CChpSelParam({1, 2, 3, 4})));
  EXPECT_EQ(four.Rows(), 2);
  ASSERT_EQ(four.Cells().size(), 4u);
  const gdi::RECT first = four.Cells()[0];
  EXPECT_EQ(first.left, 1);
  EXPECT_EQ(first.top, 1);
  EXPECT_EQ(first.right, 321);
  EXPECT_EQ(first.bottom, 241);
  EXPECT_EQ(four.ChipCells().at(3).left, four.Cells()[2].left);
  // The frame around a cell and the background inside it.
  EXPECT_EQ(Pixel(four, 0, 0), gdi::RGB(0, 0, 0));
  EXPECT_EQ(Pixel(four, 10, 10), gdi::RGB(192, 192, 192));
  EXPECT_TRUE(four.SetSelection(CChpSelParam({1, 2, 3, 4}))) << "the same selection changes nothing";

  KelvBmpCtrl nine;
  nine.heads.entries = {Head(2, 1)};
  ASSERT_TRUE(nine.SetSelection(CChpSelParam({1, 2, 3})));
  EXPECT_EQ(nine.Rows(), 3);
  EXPECT_EQ(nine.Cells()[0].right - nine.Cells()[0].left, 213);
  EXPECT_EQ(nine.Cells()[0].bottom - nine.Cells()[0].top, 160);
  ASSERT_TRUE(nine.Relayout(true));
  ASSERT_EQ(nine.Cells().size(), 6u);
  EXPECT_EQ(nine.Cells()[0].right - nine.Cells()[0].left, 427);
  EXPECT_EQ(nine.Cells()[0].bottom - nine.Cells()[0].top, 321);
  for (size_t i = 1; i < 6; ++i) EXPECT_EQ(nine.Cells()[i].right - nine.Cells()[i].left, 213) << i;
}

TEST(CameraLayout, HeadKindsChooseTheGrid) {
  struct Case {
    const char* name;
    std::vector<CTormavexJdtblParam> heads;
    std::vector<int32_t> chips;
    int group;
    bool ver124;
    int rows, columns, offset;
  } cases[] = {
      {"two kind-4 heads: one row of two", {Head(4, 1), Head(4, 2)}, {1, 2, 3}, 8, false, 1, 2, 0},
      {"kind-4 heads in group 4: one cell", {Head(4, 1)}, {1, 2}, 4, false, 1, 1, 0},
      {"group 4 otherwise: 2 x 2", {Head(2, 1)}, {1, 2}, 4, false, 2, 2, 0},
      {"both kinds, kind 4 at chip 5: offset", {Head(2, 1), Head(4, 5)}, {1, 2, 3}, 8, false, 3, 3, 1},
      {"1.24: few chips without kind 4: 2 x 2", {Head(2, 1)}, {1, 2, 3}, 8, true, 2, 2, 0},
      {"1.24: more than four chips: 3 x 3", {Head(2, 1)}, {1, 2, 3, 5, 6}, 8, true, 3, 3, 0},
  };
  for (const auto& c : cases) {
    std::unique_ptr<KelvBmpCtrl> control = c.ver124 ? std::make_unique<KelvBmpCtrlVer124>()
                                                    : std::make_unique<KelvBmpCtrl>();
    control->heads.entries = c.heads;
    CChpSelParam s(c.chips);
    s.chipCount = c.group;
    ASSERT_TRUE(control->SetSelection(s)) << c.name;
    EXPECT_EQ(control->Rows(), c.rows) << c.name;
    EXPECT_EQ(control->Columns(), c.columns) << c.name;
    EXPECT_EQ(control->IndexOffset(), c.offset) << c.name;
  }
  // Chips 5 and more with only kind-2 heads go to cell chip - 1.
  KelvBmpCtrl p1v1;
  p1v1.heads.entries = {Head(2, 1)};
  ASSERT_TRUE(p1v1.SetSelection(CChpSelParam({2, 4, 6, 8, 9})));
  EXPECT_EQ(p1v1.ChipCells().at(6).left, p1v1.Cells()[5].left);
  EXPECT_EQ(p1v1.ChipCells().at(9).top, p1v1.Cells()[8].top);
}

TEST(CameraLayout, ChipImagesAreScaledIntoTheirCells) {
  KelvBmpCtrl control;
  control.heads.entries = {Head(2, 1)};
  ASSERT_TRUE(control.SetSelection(CChpSelParam({1, 2, 3, 4})));
  auto image = Solid(1280, 1024, gdi::RGB(255, 0, 0));
  control.DrawChip(1, image.get(), "chip 1", false);
  const gdi::RECT cell = control.Cells()[0];
  const int y = cell.top + 100;
  EXPECT_EQ(Pixel(control, cell.left + 9, y), gdi::RGB(192, 192, 192));
  EXPECT_EQ(Pixel(control, cell.left + 10, y), gdi::RGB(255, 0, 0));
  EXPECT_EQ(Pixel(control, cell.left + 309, y), gdi::RGB(255, 0, 0));
  EXPECT_EQ(Pixel(control, cell.left + 310, y), gdi::RGB(192, 192, 192));
  EXPECT_EQ(control.DrawingCursor(), 1);

  // A chip out of turn with clear set starts from an empty grid; a missing image says so.
  control.DrawChip(3, nullptr, "chip 3", true);
  EXPECT_EQ(Pixel(control, cell.left + 100, y), gdi::RGB(192, 192, 192)) << "chip 1's cell was wiped";
  const gdi::RECT third = control.Cells()[2];
  bool text = false;
  for (int x = third.left; x < third.right && !text; ++x) {
    text = Pixel(control, x, (third.top + third.bottom) / 2) != gdi::RGB(192, 192, 192);
  }
  EXPECT_TRUE(text) << "the no-image text is drawn";
  // Chips without a cell or outside the selection draw nothing.
  control.DrawChip(7, image.get(), "chip 7", false);
  EXPECT_EQ(control.DrawingCursor(), 3);

  const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
  if (out) {
    std::filesystem::create_directories(out);
    control.DrawChip(2, image.get(), "chip 2", false);
    EXPECT_EQ(gdi::writeBmpFile(std::string(out) + "/camera_layout.bmp", control.GetBitmap()->dib()),
              gdi::BmpStatus::Ok);
  }
}

}  // namespace
}  // namespace pelmora

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  pelmora::SetCurrentLanguage(pelmora::kLangEnglish);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
