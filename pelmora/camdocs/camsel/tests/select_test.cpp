// The "Attach the camera" selection offscreen: rows, icons and checks per camera kind and
// state, the order, the automatic choice, the duplicate warning and Open Camera's pre-check.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>

#include <cstdlib>

#include "common/ui/UiHooks.h"
#include "pelmora/camdocs/camsel/CamSelTexts.h"
#include "pelmora/camdocs/camsel/CameraSelect.h"
#include "pelmora/camdocs/camsel/tests/CamSelFakes.h"
#include "pelmora/camdocs/camsel/tests/CamSelTestEnv.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora::camsel_test {
namespace {

struct Row {
  std::string name, camera;
  bool checked;
  int icon;
  bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& r) {
  return out << "{" << r.name << ", '" << r.camera << "', " << r.checked << ", " << r.icon << "}";
}

class CamSelAttach : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterFakeDiscovery(true);
    folder = FreshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    settings.programFolder = folder;
    settings.cameraTablePath = folder + "TORMAVEX.tbl";
    world->hosts["10.1.0.1"] = {1, ""};
  }
  void TearDown() override { RegisterFakeDiscovery(false); }

  // A dialog over the table text, listed as the dialog lists it when it opens.
  std::unique_ptr<CCameraSelect> Open(const std::string& table, std::vector<CZeloV5Device> v5 = {}) {
    WriteText(settings.cameraTablePath, table);
    auto dialog = std::make_unique<CCameraSelect>(nullptr, settings);
    dialog->SetFoundDevices(std::move(v5), {});
    dialog->makeIcmp = [this] { return std::make_unique<CIcmp>(std::make_unique<FakeEchoTransport>(world, false)); };
    dialog->onAccepted = [this] { ++accepted; };
    dialog->EnsureInitialised();
    dialog->OnListCameras();
    return dialog;
  }
  static std::vector<Row> Rows(const CCameraSelect& d) {
    std::vector<Row> rows;
    CCamSelList* list = d.List();
    for (int r = 0; r < list->GetItemCount(); ++r)
      rows.push_back({list->GetItemText(r, 0), list->GetItemText(r, 5), list->GetCheck(r),
                      list->item(r, 0)->data(Qt::UserRole + 2).toInt()});
    return rows;
  }

  CamSelSettings settings;
  std::string folder;
  std::shared_ptr<EchoWorld> world = std::make_shared<EchoWorld>();
  platform::window::MessageBoxScript boxes;
  int accepted = 0;
};

TEST(CamSelIcons, IconIndexByKindAndState) {
  struct Case {
    const char* type;
    int heads, kind, found, icon;
  };
  const Case cases[] = {
      {"jdr5", -1, 5, 1, 0}, {"jdr5", -1, 5, 0, 1}, {"jdu5", 2, 5, 1, 4}, {"jdu5", 3, 5, 0, 5},
      {"xx12", -1, 5, 1, 2}, {"xx12", -1, 5, 0, 3}, {"qv8 ", -1, 5, 1, 6}, {"qv8 ", 2, 1, 0, 7},
      {"qv8 ", 1, 2, 1, 8},  {"qv8 ", 1, 2, 0, 9},  {"qv8 ", 1, 3, 1, 10}, {"qv8 ", 1, 3, 0, 11},
      {"qv8 ", 1, 4, 1, 12}, {"qv8 ", 1, 4, 0, 13}, {"voka", -1, 5, 1, 14}, {"voka", -1, 5, 0, 15},
      {"wk1 ", 1, 1, 1, 16}, {"wk1 ", 1, 1, 0, 17}, {"qv8 ", 2, 5, 1, 18},
  };
  for (const Case& c : cases) {
    CTormavexJdtblParam e("n", c.type, "1.2.3.4", "1", 1, c.found, c.heads, "");
    e.SetHeadKind(c.kind);
    EXPECT_EQ(CCameraSelect::IconIndex(e), c.icon) << c.type << " heads " << c.heads << " kind " << c.kind;
  }
}

TEST_F(CamSelAttach, RowsPerCameraAndPortFoundFirstThenQvBeforeJd) {
  auto d = Open(
      "# registered cameras\n"
      "unit,127.0.0.1,jdu5,11\n"
      "far,10.255.255.1,jdp5,12\n"
      "other,127.0.0.2,jdr5,13\n"
      "eye,10.1.0.1,voka,0\n"
      "body,0.0.0.0,qv8,30\n",
      {FoundQv("qv8 ", 30, "10.0.0.6"), FoundQv("qv8 ", 31, "10.0.0.7", 1, 2, 3, 1)});
  const std::vector<Row> expected = {
      {"body", "", true, 6},    {"unit", "1", true, 0},  {"unit", "2", true, 4},  {"eye", "", true, 14},
      {"qv8 0031", "1", false, 9}, {"far", "1", false, 1}, {"far", "2", false, 5}, {"far", "3", false, 5},
      {"far", "4", false, 5},   {"other", "", false, 1},
  };
  EXPECT_EQ(Rows(*d), expected);
  EXPECT_FALSE(d->AutomaticChoice());
  EXPECT_TRUE(d->WasShown());
  EXPECT_TRUE(d->List()->isEnabled());
  d->resize(520, 300);
  const QImage shot = d->grab().toImage();
  ASSERT_FALSE(shot.isNull());
  EXPECT_TRUE(shot.save(QString::fromStdString(OutputFolder() + "camsel-attach.png")));
  EXPECT_TRUE(d->findChild<QPushButton*>("id1")->isEnabled());
  d->CheckAll(false);
  EXPECT_FALSE(d->findChild<QPushButton*>("id1")->isEnabled());
}

TEST_F(CamSelAttach, OnlyRegisteredCameraFoundIsChosenWithoutShowingTheDialog) {
  auto d = Open("alpha,0.0.0.0,qv8,30\n", {FoundQv("qv8 ", 30, "10.0.0.6"), FoundQv("qv8 ", 44, "10.0.0.9")});
  EXPECT_TRUE(d->AutomaticChoice());
  EXPECT_FALSE(d->WasShown());
  EXPECT_EQ(d->result(), 1);
  EXPECT_EQ(accepted, 1);
  CTormavexJdTbl chosen;
  ASSERT_EQ(d->GetTable(chosen), 1);
  EXPECT_EQ(chosen.entries[0].name, "alpha");
  EXPECT_EQ(chosen.entries[0].devType, "qv8 ");
  EXPECT_EQ(chosen.entries[0].ipAddress, "10.0.0.6");
  EXPECT_EQ(chosen.entries[0].headKind, 1);
  EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(CamSelAttach, AutomaticChoiceOfATypeThatCannotBeOpenedEndsWithAMessage) {
  auto d = Open("head,0.0.0.0,B1S4,7\n", {FoundQv("B1S4", 7, "10.0.0.6")});
  EXPECT_FALSE(d->WasShown());
  EXPECT_EQ(d->result(), 2);
  EXPECT_EQ(accepted, 0);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_NE(boxes.calls()[0].text.find("head (YS-HED)"), std::string::npos) << boxes.calls()[0].text;
}

TEST_F(CamSelAttach, DuplicateWarningByConnectionTypeAndCancelKeepsTheChecks) {
  const std::string table =
      "a,127.0.0.1,jdr5,11\n"
      "c,127.0.0.1,jd3,11\n"
      "u,127.0.0.1,jdu5,12\n"
      "u2,127.0.0.1,jdu5,12\n";
  const std::string overlap = LoadString(kStrAddressAndCidOverlap);
  {
    settings.connectJdType = 0;
    auto d = Open(table);
    // Rows c, a, u 1, u 2, u 1, u 2 (the twin takes the first one's name).
    const std::string expected = CamSelFormat(overlap, {"c", "a"}) + "CAMERA 1\n" + CamSelFormat(overlap, {"u", "u"}) +
                                 "CAMERA 2\n" + CamSelFormat(overlap, {"u", "u"});
    EXPECT_EQ(d->DuplicateWarningText(), expected);
    boxes.answer(platform::window::IDCANCEL);
    d->OnOK();
    EXPECT_EQ(d->result(), 0);
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].caption, "Warning");
    EXPECT_EQ(boxes.calls()[0].style, platform::window::MB_OKCANCEL | platform::window::MB_ICONWARNING);
    for (const Row& r : Rows(*d)) EXPECT_TRUE(r.checked) << r;
    // Two ports of one unit are no duplicates.
    d->CheckAll(false);
    d->List()->SetCheck(2, true);
    d->List()->SetCheck(3, true);
    EXPECT_EQ(d->DuplicateWarningText(), "");
    d->OnOK();
    EXPECT_EQ(d->result(), 1);
    EXPECT_EQ(d->Result().entries.size(), 2u);
  }
  {
    settings.connectJdType = 1;
    auto d = Open(table);
    d->List()->SetCheck(4, false);
    d->List()->SetCheck(5, false);
    EXPECT_EQ(d->DuplicateWarningText(), CamSelFormat(LoadString(kStrCidOverlaps), {"c", "a"}));
  }
  {
    // Two found cameras of one type and CID at two addresses would be taken for one: named with
    // their addresses, as they have one name.
    settings.connectJdType = 0;
    auto d = Open("", {FoundQv("qv8 ", 30, "10.0.0.6"), FoundQv("qv8 ", 30, "10.0.0.7")});
    EXPECT_EQ(d->DuplicateWarningText(),
              CamSelFormat(LoadString(kStrCidOverlaps), {"qv8 0030 (10.0.0.6)", "qv8 0030 (10.0.0.7)"}));
  }
}

TEST_F(CamSelAttach, OneClickAnywhereOnARowTogglesItsBoxOnce) {
  auto d = Open("a,127.0.0.1,jdr5,11\nb,10.255.255.1,jdr5,12\n");
  d->resize(520, 300);
  d->show();
  QApplication::processEvents();
  CCamSelList* list = d->List();
  auto click = [list](QPoint at) {
    const QPoint global = list->viewport()->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &release);
  };
  ASSERT_TRUE(list->GetCheck(0));
  ASSERT_FALSE(list->GetCheck(1));
  click(list->visualItemRect(list->item(0, 2)).center());  // on the address
  EXPECT_FALSE(list->GetCheck(0));
  click(list->visualItemRect(list->item(0, 0)).center());  // on the name
  EXPECT_TRUE(list->GetCheck(0));
  const QRect box = list->CheckBoxRect(1);
  ASSERT_FALSE(box.isEmpty());
  click(box.center());  // on the box itself
  EXPECT_TRUE(list->GetCheck(1));
  // The row under a point: any column of the row counts, below or right of the rows none.
  EXPECT_EQ(list->RowFromPoint(list->visualItemRect(list->item(1, 2)).center()), 1);
  EXPECT_EQ(list->RowFromPoint(list->visualItemRect(list->item(0, 0)).topLeft()), 0);
  EXPECT_EQ(list->RowFromPoint(QPoint(5, list->viewport()->height() - 3)), -1);
  EXPECT_EQ(list->RowFromPoint(QPoint(list->horizontalHeader()->length() + 2, list->visualItemRect(list->item(0, 0)).center().y())), -1);
  click(QPoint(5, list->viewport()->height() - 3));  // below the rows: swallowed
  EXPECT_TRUE(list->GetCheck(0));
  EXPECT_TRUE(list->GetCheck(1));
  d->hide();
}

TEST_F(CamSelAttach, UnreadableTableIsToldAndFoundCamerasAreStillListed) {
  settings.cameraTablePath = folder + "missing/TORMAVEX.tbl";
  CCameraSelect d(nullptr, settings);
  d.SetFoundDevices({FoundQv("qv8 ", 30, "10.0.0.6")}, {});
  d.EnsureInitialised();
  d.OnListCameras();
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_NE(boxes.calls()[0].text.find("missing/TORMAVEX.tbl"), std::string::npos) << boxes.calls()[0].text;
  EXPECT_EQ(Rows(d), (std::vector<Row>{{"qv8 0030", "", true, 6}}));
  EXPECT_FALSE(d.AutomaticChoice());
}

TEST_F(CamSelAttach, DoubleClickIsOk) {
  auto d = Open("a,127.0.0.1,jdr5,11\nb,10.255.255.1,jdr5,12\n");
  ASSERT_EQ(d->result(), 0);
  emit d->List()->cellDoubleClicked(0, 0);
  EXPECT_EQ(d->result(), 1);
  ASSERT_EQ(d->Result().entries.size(), 1u);
  EXPECT_EQ(d->Result().entries[0].name, "a");
  EXPECT_EQ(d->Result().entries[0].camNo, -1);
}

}  // namespace
}  // namespace pelmora::camsel_test
