// Anchor layout: rectangles recomputed from the originals for a table of dialog sizes, with
// collapse and restore of overlapping controls.
#include "common/ui/AnchorLayout.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QWidget>

#include <iterator>

namespace pelmora {
namespace {

constexpr EdgeRule Off(int edge, int ref = 0) { return {kRuleOffset, ref, edge}; }
constexpr EdgeRule Prop(int edge, int ref = 0) { return {kRuleProportional, ref, edge}; }
constexpr EdgeRule KeepW{kRuleKeepWidth, 0, 0};
constexpr EdgeRule KeepH{kRuleKeepHeight, 0, 0};

// A 300 x 200 dialog like the warning window: an edit that stretches (1163), Close in the lower
// right corner (1) and Clear in the lower left (1764), plus a proportional column (50).
class AnchorLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dialog.resize(300, 200);
    Add(1163, {10, 10, 280, 140});
    Add(1, {210, 160, 80, 30});
    Add(1764, {10, 160, 80, 30});
    Add(50, {100, 160, 50, 30});
    layout.Init(&dialog, nullptr, kTable, static_cast<int>(std::size(kTable)));
  }
  QWidget* Add(int id, QRect r) {
    auto* w = new QPushButton(&dialog);
    w->setObjectName(QStringLiteral("id%1").arg(id));
    w->setGeometry(r);
    w->show();
    return w;
  }
  QRect Of(int id) const { return dialog.findChild<QWidget*>(QStringLiteral("id%1").arg(id))->geometry(); }
  void Resize(int w, int h) {
    dialog.resize(w, h);
    layout.Apply();
  }

  static constexpr AnchorSpec kTable[] = {
      {1163, Off(kEdgeLeft), Off(kEdgeTop), Off(kEdgeRight), Off(kEdgeBottom)},
      {1, Off(kEdgeRight), Off(kEdgeBottom), Off(kEdgeRight), KeepH},
      {1764, Off(kEdgeLeft), Off(kEdgeBottom), Off(kEdgeLeft), KeepH},
      {50, Prop(kEdgeLeft), Off(kEdgeBottom), KeepW, KeepH},
  };
  QWidget dialog;
  AnchorLayout layout;
};

TEST_F(AnchorLayoutTest, ResizeTable) {
  const struct {
    int w, h;
    QRect edit, close, clear, column;
  } cases[] = {
      {300, 200, {10, 10, 280, 140}, {210, 160, 80, 30}, {10, 160, 80, 30}, {100, 160, 50, 30}},
      {400, 300, {10, 10, 380, 240}, {310, 260, 80, 30}, {10, 260, 80, 30}, {133, 260, 50, 30}},
      {301, 201, {10, 10, 281, 141}, {211, 161, 80, 30}, {10, 161, 80, 30}, {100, 161, 50, 30}},
      {300, 200, {10, 10, 280, 140}, {210, 160, 80, 30}, {10, 160, 80, 30}, {100, 160, 50, 30}},
  };
  for (const auto& c : cases) {
    Resize(c.w, c.h);
    EXPECT_EQ(Of(1163), c.edit) << c.w << "x" << c.h;
    EXPECT_EQ(Of(1), c.close) << c.w << "x" << c.h;
    EXPECT_EQ(Of(1764), c.clear) << c.w << "x" << c.h;
    EXPECT_EQ(Of(50), c.column) << c.w << "x" << c.h;
  }
}

TEST_F(AnchorLayoutTest, OverlappingControlsCollapseAndComeBack) {
  // Narrow: Clear, listed after Close, would overlap it and collapses.
  Resize(150, 200);
  EXPECT_EQ(Of(1), QRect(60, 160, 80, 30));
  EXPECT_EQ(Of(1764), QRect(0, 0, 0, 0));  // would overlap Close
  EXPECT_TRUE(layout.Results()[2].overlapped);
  Resize(300, 200);
  EXPECT_EQ(Of(1764), QRect(10, 160, 80, 30));
  EXPECT_FALSE(layout.Results()[2].overlapped);

  // Hidden controls and controls marked clipSiblings move but never collapse.
  dialog.findChild<QWidget*>("id1764")->setProperty("clipSiblings", true);
  Resize(150, 200);
  EXPECT_EQ(Of(1764), QRect(10, 160, 80, 30));
  dialog.findChild<QWidget*>("id1764")->setProperty("clipSiblings", false);
  dialog.findChild<QWidget*>("id1")->hide();
  Resize(150, 200);
  EXPECT_EQ(Of(1764), QRect(10, 160, 80, 30));
  EXPECT_EQ(Of(1), QRect(60, 160, 80, 30));
}

TEST(AnchorLayout, ProportionalRuleAgainstAZeroExtentDividesByOne) {
  QWidget dialog;
  dialog.resize(100, 100);
  auto* ref = new QWidget(&dialog);
  ref->setObjectName("id7");
  ref->setGeometry(20, 0, 0, 10);  // zero width
  auto* follower = new QWidget(&dialog);
  follower->setObjectName("id8");
  follower->setGeometry(30, 0, 10, 10);
  static constexpr AnchorSpec table[] = {
      {7, Off(kEdgeLeft), Off(kEdgeTop), Off(kEdgeLeft), KeepH},
      {8, Prop(kEdgeLeft, 7), Off(kEdgeTop), KeepW, KeepH},
  };
  AnchorLayout layout;
  layout.Init(&dialog, nullptr, table, 2);
  dialog.resize(150, 100);
  layout.Apply();
  // new = 20 + 0 * (30 - 20) / 1
  EXPECT_EQ(follower->geometry(), QRect(20, 0, 10, 10));
  EXPECT_EQ(layout.FindResult(8), 1);
  EXPECT_EQ(layout.FindItem(99), -1);
}

}  // namespace
}  // namespace pelmora
