// The scene list of the download and save dialogs: both layouts, the shared widths, the
// requests per column and layout, the check box, the file-name editor, the time texts and the
// owner's colours and tips.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>
#include <memory>
#include <vector>

#include "common/ui/SceneListCtrl.h"
#include "common/ui/tests/UiTestKit.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;

std::vector<SceneListRow> Scenes() {
  std::vector<SceneListRow> scenes(3);
  for (int i = 0; i < 3; ++i) {
    SceneListRow& s = scenes[static_cast<size_t>(i)];
    s.name = "SCENE" + std::to_string(i + 1);
    s.type = "V6";
    s.camera = 1;
    s.segment = i + 1;
    s.recordedStart = -0.5;
    s.recordedEnd = 1.5;
    s.frameRate = 1000;
    s.saveStart = i == 0 ? kUnsetBeginTime : 0.25;
    s.saveEnd = kUnsetEndTime;
    s.saveType = "pkv";
    s.fileName = "take" + std::to_string(i + 1);
    s.saveFolder = "/data/rec";
    s.status = "Waiting";
    s.progress = "0%";
    s.downloadable = "2001";
    s.checked = i != 1;
  }
  scenes[1].result = 114;
  scenes[2].result = 116;
  return scenes;
}

class Owner : public SceneListOwner {
 public:
  COLORREF WindowColour() const override { return Rgb(255, 255, 255); }
  COLORREF SaveStartColour() const override { return Rgb(0, 0, 255); }
  COLORREF SaveEndColour() const override { return Rgb(255, 0, 0); }
};

class SceneListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("common_ui_scenes_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    const std::string ini = (dir_ / "Pelmora.ini").string();
    UiHooks hooks = GetUiHooks();
    hooks.optionsFilePath = [ini] { return ini; };
    hooks.timesInSeconds = [this] { return seconds_; };
    scope_ = std::make_unique<ScopedUiHooks>(hooks);
    CSceneListCtrl::SharedWidths() = {100, 50, 20, 20, 90, 90, 90, 90, 90, 60, 120, 100, 60, 60};
  }
  void TearDown() override {
    scope_.reset();
    fs::remove_all(dir_);
  }
  std::unique_ptr<CSceneListCtrl> Make(int layout) {
    auto list = std::make_unique<CSceneListCtrl>();
    list->resize(1100, 200);
    list->SetLayout(layout);
    list->SetupColumns();
    list->Fill(Scenes());
    return list;
  }
  static QPoint Cell(const CSceneListCtrl& list, int row, int column) {
    return list.visualItemRect(list.item(row, column)).center();
  }
  fs::path dir_;
  bool seconds_ = false;
  std::unique_ptr<ScopedUiHooks> scope_;
};

TEST_F(SceneListTest, BothLayoutsShowTheirColumnsAndTexts) {
  auto one = Make(1);
  ASSERT_EQ(one->GetColumnCount(), 14);
  EXPECT_EQ(one->Titles()[4], "Rec. Top[F]");
  EXPECT_EQ(one->Titles()[13], "Frames that can be downloaded");
  EXPECT_EQ(one->GetItemCount(), 4);
  for (int c = 0; c < 14; ++c) EXPECT_EQ(one->GetItemText(0, c), "Collective");
  EXPECT_TRUE(one->GetCheck(0));
  EXPECT_EQ(one->GetItemText(1, 4), "-500");  // frames from the block-less list at 1000 fps
  EXPECT_EQ(one->GetItemText(1, 7), "---");
  EXPECT_EQ(one->GetItemText(2, 7), "250");
  EXPECT_EQ(one->GetItemText(1, 8), "---");
  EXPECT_EQ(one->GetItemText(1, 9), "pkv");
  EXPECT_EQ(one->GetItemText(1, 11), "/data/rec");
  EXPECT_FALSE(one->GetCheck(2));
  // The camera column's default of 20 pixels is widened to show its title whole.
  EXPECT_GE(one->columnWidth(2),
            one->horizontalHeader()->fontMetrics().horizontalAdvance(QString::fromStdString(one->Titles()[2])));
  one->show();
  uitest::SaveShot(*one, "scene_list_download");

  seconds_ = true;
  auto two = Make(2);
  ASSERT_EQ(two->GetColumnCount(), 11);
  EXPECT_EQ(two->Titles()[4], "Rec. Top[sec]");
  EXPECT_EQ(two->Titles()[6], "Save Start");
  EXPECT_EQ(two->GetItemText(1, 4), "-0.500000");
  EXPECT_EQ(two->GetItemText(1, 6), "---");
  EXPECT_EQ(two->GetItemText(1, 8), "---");
  EXPECT_EQ(two->GetItemText(1, 9), "0%");
  EXPECT_EQ(two->GetItemText(2, 9), "No Media");
  EXPECT_EQ(two->GetItemText(2, 10), "---");
  EXPECT_FALSE(two->GetCheck(2));
  EXPECT_EQ(two->GetItemText(3, 9), "The lack of free space");
  EXPECT_TRUE(two->GetCheck(3));
  two->show();
  uitest::SaveShot(*two, "scene_list_media_save");

  // Setters by layout: layout 2 has no folder and no type column.
  two->SetSaveFolderText(1, "/elsewhere");
  two->SetSaveTypeText(1, "avi");
  two->SetFileNameText(1, "renamed");
  EXPECT_EQ(two->GetItemText(1, 8), "renamed");
  for (int c = 0; c < 11; ++c) EXPECT_NE(two->GetItemText(1, c), "/elsewhere");
  two->SetSaveEndTime(1, kUnsetEndTime);
  EXPECT_EQ(two->GetItemText(1, 7), "---");
  seconds_ = false;
  one->SetSaveStartTime(1, 12.6);
  EXPECT_EQ(one->GetItemText(1, 7), "13");
  one->SetStatusText(1, std::string(300, 'x'));
  EXPECT_EQ(one->GetItemText(1, 12).size(), 127u);  // cut, not refused
}

TEST_F(SceneListTest, SaveTimesShowOnlyTheirOwnMarkerAsDashes) {
  auto one = Make(1);
  UiHooks hooks = GetUiHooks();
  hooks.formatSeconds = [](double seconds) { return "s" + std::to_string(static_cast<int>(seconds)); };
  ScopedUiHooks plainSeconds(hooks);
  const struct {
    bool seconds, start;
    double value;
    const char* text;
  } cases[] = {
      {false, true, kUnsetBeginTime, "---"}, {false, true, kUnsetEndTime, "1074"},
      {false, false, kUnsetEndTime, "---"},  {false, false, kUnsetBeginTime, "-1074"},
      {false, true, 12.4, "12"},             {true, true, kUnsetBeginTime, "---"},
      {true, false, kUnsetEndTime, "---"},   {true, true, 12.4, "s12"},
  };
  for (const auto& c : cases) {
    seconds_ = c.seconds;
    if (c.start) one->SetSaveStartTime(1, c.value);
    else one->SetSaveEndTime(1, c.value);
    EXPECT_EQ(one->GetItemText(1, c.start ? 7 : 8), c.text) << c.seconds << " " << c.start << " " << c.value;
  }
}

TEST_F(SceneListTest, DoubleClickRequestsPerColumnAndLayout) {
  auto one = Make(1);
  auto two = Make(2);
  const struct {
    int layout, column;
    unsigned request;
  } cases[] = {{1, 7, SLM_EDITRANGE}, {1, 8, SLM_EDITRANGE}, {1, 9, SLM_SELECTTYPE}, {1, 11, SLM_SELECTFOLDER},
               {1, 10, 0},           {1, 6, 0},             {2, 6, SLM_EDITRANGE},  {2, 7, SLM_EDITRANGE},
               {2, 8, 0},            {2, 9, 0}};
  for (const auto& c : cases) {
    CSceneListCtrl& list = c.layout == 1 ? *one : *two;
    EXPECT_EQ(list.DoubleClickRequest(c.column), c.request) << c.layout << ":" << c.column;
  }
  one->show();
  QSignalSpy messages(one.get(), &CSceneListCtrl::sceneMessage);
  QSignalSpy edits(one.get(), &CSceneListCtrl::beginLabelEdit);
  one->DoubleClickAt(Cell(*one, 2, 9));
  one->DoubleClickAt(Cell(*one, 2, 10));
  one->DoubleClickAt(Cell(*one, 0, 10));  // the collective row has no name of its own
  QApplication::processEvents();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0][0].toUInt(), 33026u);
  EXPECT_EQ(messages[0][1].toInt(), 2);
  EXPECT_EQ(messages[0][2].toInt(), 9);
  // A double click on a scene's File name opens its editor.
  ASSERT_EQ(edits.size(), 1);
  EXPECT_EQ(edits[0][0].toInt(), 2);
  EXPECT_EQ(edits[0][1].toInt(), 10);
  one->enabled = false;
  one->DoubleClickAt(Cell(*one, 2, 9));
  QApplication::processEvents();
  EXPECT_EQ(messages.size(), 1);
}

TEST_F(SceneListTest, CheckClicksAskTheOwnerAndTheFileNameIsEditedInPlace) {
  auto one = Make(1);
  one->show();
  QSignalSpy messages(one.get(), &CSceneListCtrl::sceneMessage);
  const QRect row2 = one->visualItemRect(one->item(2, 0));
  one->ClickAt(QPoint(row2.left() + 8, row2.center().y()));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0][0].toUInt(), SLM_CHECKCLICK);
  EXPECT_EQ(messages[0][1].toInt(), 2);
  EXPECT_EQ(messages[0][2].toInt(), 1);  // unchecked now: asks for checked
  EXPECT_FALSE(one->GetCheck(2));        // until the owner changes it

  // The first click selects; the second asks the owner, who opens the editor.
  bool accept = true;
  QObject::connect(one.get(), &CSceneListCtrl::beginLabelEdit, [&](int row, int column) {
    int col = column;
    const QPoint at = Cell(*one, row, column);
    if (one->CanEditCell(row, col, &at)) one->BeginCellEdit(row, col);
  });
  QObject::connect(one.get(), &CSceneListCtrl::endLabelEdit,
                   [&](int, int, const QString&, bool* ok) { *ok = accept; });
  one->ClickAt(Cell(*one, 3, 10));
  EXPECT_FALSE(one->IsEditing());
  one->ClickAt(Cell(*one, 3, 10));
  ASSERT_TRUE(one->IsEditing());
  ASSERT_NE(one->Editor(), nullptr);
  EXPECT_EQ(one->Editor()->text(), "take3");
  one->Editor()->setText("final");
  QTest::keyClick(one->Editor(), Qt::Key_Return);
  EXPECT_FALSE(one->IsEditing());
  EXPECT_EQ(one->GetItemText(3, 10), "final");
  EXPECT_EQ(one->GetCellTip(3, 10), "final");

  one->ClickAt(Cell(*one, 3, 10));
  ASSERT_TRUE(one->IsEditing());
  one->Editor()->setText("dropped");
  QTest::keyClick(one->Editor(), Qt::Key_Escape);
  EXPECT_EQ(one->GetItemText(3, 10), "final");
  accept = false;  // the owner refuses: the cell stays
  one->ClickAt(Cell(*one, 3, 10));
  one->Editor()->setText("refused");
  QTest::keyClick(one->Editor(), Qt::Key_Return);
  EXPECT_EQ(one->GetItemText(3, 10), "final");

  // Row 0 and other columns never edit; layout 2 edits nothing.
  int column = 10;
  const QPoint top = Cell(*one, 0, 10);
  EXPECT_FALSE(one->CanEditCell(0, column, &top));
  const QPoint name = Cell(*one, 3, 0);
  EXPECT_FALSE(one->CanEditCell(3, column, &name));
  auto two = Make(2);
  two->show();
  QSignalSpy begins(two.get(), &CSceneListCtrl::beginLabelEdit);
  two->ClickAt(Cell(*two, 2, 8));
  two->ClickAt(Cell(*two, 2, 8));
  EXPECT_EQ(begins.size(), 0);
}

TEST_F(SceneListTest, OwnerColoursTipsAndSharedWidths) {
  auto one = Make(1);
  Owner owner;
  auto window = std::make_unique<QWidget>();
  COLORREF bk = 0, text = 0;
  one->GetCellColors(2, 8, bk, text);
  EXPECT_EQ(bk, one->m_cellBkColor);  // no owner: the defaults
  one->SetOwner(1, &owner, window.get());
  one->GetCellColors(2, 7, bk, text);
  EXPECT_EQ(text, Rgb(0, 0, 255));
  one->GetCellColors(2, 11, bk, text);
  EXPECT_EQ(text, Rgb(255, 0, 0));
  EXPECT_EQ(bk, Rgb(255, 255, 255));
  one->GetCellColors(0, 7, bk, text);
  EXPECT_EQ(bk, one->m_topColor);
  window.reset();  // the owner's window is gone
  one->GetCellColors(2, 7, bk, text);
  EXPECT_EQ(text, one->m_cellTextColor);

  QObject::connect(one.get(), &CSceneListCtrl::tipRequest, [](int row, int column, std::string* tip) {
    if (column == 7) *tip = FormatTimeTip(0.25, row * 10, row == 2 ? "Block 1" : "");
  });
  EXPECT_EQ(one->GetCellTip(2, 7), "+0.250000 ( +20 )\nBlock 1");
  EXPECT_EQ(one->GetCellTip(1, 0), "SCENE1");  // the stored text
  EXPECT_EQ(FormatTimeTip(1.5, -30, ""), "+1.500000 ( -30 )");
  EXPECT_EQ(FormatTimeTip(kUnsetEndTime, 5, ""), "---");

  // A resized column comes back for the next list of either layout, one narrowed below its
  // title too.
  one->setColumnWidth(6, 140);
  one->setColumnWidth(2, 20);
  one.reset();  // writes the widths
  auto two = Make(2);
  EXPECT_EQ(two->columnWidth(6), 140);
  EXPECT_EQ(CSceneListCtrl::SharedWidths()[6], 140);
  EXPECT_EQ(two->columnWidth(2), 20);
}

}  // namespace
}  // namespace pelmora
