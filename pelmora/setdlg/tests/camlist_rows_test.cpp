// The camera list bar as the register of open documents: rows and segment rows, sorting,
// ticks, removal with activation of the neighbour, activation refusals and the segment switch,
// and the camera documents' list interface.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QKeyEvent>
#include <QTest>

#include <memory>

#include "pelmora/setdlg/CamCtrl.h"
#include "pelmora/setdlg/ItemListCtrl.h"
#include "pelmora/setdlg/tests/CamListTestDocs.h"

namespace pelmora::setdlg_test {
namespace {

class CamListRows : public ::testing::Test {
 protected:
  void SetUp() override {
    CItemListCtrl::ResetSharedWidths();
    bar = std::make_unique<CCamCtrl2>(CamCtrlOptions{}, log.Hosts());
    bar->Create();
    bar->resize(240, 700);
  }

  // Column 0 texts top to bottom, with "/<segment>" for segment rows.
  std::vector<std::string> Order() const {
    std::vector<std::string> rows;
    for (int row = 0; row < bar->List()->GetItemCount(); ++row) {
      std::string text = bar->List()->GetItemText(row, 0);
      if (int segment = bar->GetItemSubNo(row)) text += "/" + std::to_string(segment);
      rows.push_back(text);
    }
    return rows;
  }

  CamListHostLog log;
  std::unique_ptr<CCamCtrl2> bar;
};

TEST_F(CamListRows, EmptyListAnswersNothing) {
  std::vector<CLuvexDoc*> docs{nullptr};
  EXPECT_EQ(bar->GetSelectedDocument(), nullptr);
  EXPECT_EQ(bar->GetDocuments(docs), 0);
  EXPECT_TRUE(docs.empty());
  EXPECT_EQ(bar->SetAllChecks(true), 0);
  EXPECT_EQ(bar->SelectDocument(nullptr, true), -1);
  EXPECT_EQ(bar->RemoveDocumentRow(nullptr, 0), 0);
  EXPECT_FALSE(bar->Control(32871)->isEnabled());
}

TEST_F(CamListRows, RowsShowDocumentsAndSegments) {
  FileDocStub file("/data/run1.pkv", "pkv");
  CamDocStub camera("WK-A", camlist::kKindWk, true, "VIEW", "---");
  camera.m_tableEntry.camNoText = "3";
  bar->AddDocument(&file);
  bar->AddDocument(&camera);
  ASSERT_EQ(bar->RowCount(), 2);
  EXPECT_EQ(log.listChanges, 2);
  EXPECT_TRUE(bar->Control(32871)->isEnabled());
  // The camera sorts above the file.
  EXPECT_EQ(Order(), (std::vector<std::string>{"WK-A", "/data/run1.pkv"}));
  EXPECT_EQ(bar->List()->GetItemText(0, 1), "WK");
  EXPECT_EQ(bar->List()->GetItemText(0, 2), "3");
  EXPECT_EQ(bar->List()->GetItemText(0, 3), "VIEW");
  EXPECT_EQ(bar->List()->GetItemText(1, 1), "pkv");
  EXPECT_EQ(bar->List()->GetItemText(1, 3), "");
  EXPECT_TRUE(bar->List()->GetCheck(0));

  EXPECT_EQ(bar->AddSubRow(&camera, 2), 1);
  EXPECT_EQ(bar->AddSubRow(&camera, 1), 1);
  EXPECT_EQ(bar->AddSubRow(&camera, 2), 0) << "a listed segment is refused";
  EXPECT_EQ(bar->AddSubRow(&file, 0), 0);
  FileDocStub other("/data/x.avi", "avi", 8);
  EXPECT_EQ(bar->AddSubRow(&other, 1), 0) << "an unlisted document has no segment rows";
  EXPECT_EQ(Order(), (std::vector<std::string>{"WK-A", "WK-A/1", "WK-A/2", "/data/run1.pkv"}));
  EXPECT_EQ(bar->List()->GetItemText(2, 1), "MEM");
  EXPECT_EQ(bar->List()->GetItemText(2, 3), "No.2");
  EXPECT_FALSE(bar->List()->GetCheck(1));
  EXPECT_EQ(bar->RowCount(), 4);
  EXPECT_EQ(bar->CollectSubRows(&camera), 3);
  EXPECT_EQ(bar->CollectSubRows(&file), 0);
  std::vector<int> segments;
  bar->GetSubRowNumbers(&camera, segments);
  EXPECT_EQ(segments, (std::vector<int>{1, 1, 2})) << "the current segment is at least 1";
  camera.currentSegment = 2;
  segments.clear();
  bar->GetSubRowNumbers(&camera, segments);
  EXPECT_EQ(segments, (std::vector<int>{2, 1, 2}));

  // A state change refreshes only the document row.
  camera.m_strState = "READY";
  bar->UpdateDocumentState(&camera);
  EXPECT_EQ(bar->List()->GetItemText(0, 3), "READY");
  EXPECT_EQ(bar->List()->GetItemText(1, 3), "No.1");

  std::vector<CLuvexDoc*> docs;
  EXPECT_EQ(bar->GetDocuments(docs), 4) << "all rows are counted, segment rows too";
  EXPECT_EQ(docs, (std::vector<CLuvexDoc*>{&camera, &file}));
  std::vector<CItemData> items;
  bar->CollectSubRowItems(items);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].segment, 2);

  bar->RemoveSubRows(&camera);
  EXPECT_EQ(Order(), (std::vector<std::string>{"WK-A", "/data/run1.pkv"}));
  bar->RemoveDocumentRow(&camera, 0);
  bar->RemoveDocumentRow(&file, 0);
}

TEST_F(CamListRows, SortKeepsCamerasAboveFilesWhateverTheColumn) {
  FileDocStub b("/d/b.pkv", "pkv"), a("/d/a.avi", "AVI", 8);
  CamDocStub v3("JD-old", camlist::kKindJd, true, "READY", "---");
  CamDocStub detached("QV-off", camlist::kKindQv, false, "Detached", "---");
  CamDocStub headed("WK-h1", camlist::kKindWk, true, "READY", "1", "0009");
  CamDocStub noHeadZ("WK-z", camlist::kKindWk, true, "READY", "---");
  CamDocStub noHeadA("WK-a", camlist::kKindWk, true, "READY", "---");
  for (CLuvexDoc* doc : std::initializer_list<CLuvexDoc*>{&b, &v3, &a, &detached, &headed, &noHeadZ, &noHeadA}) {
    bar->AddDocument(doc);
  }
  // Connected before detached, the V5/V6 group before V3/V4, no head number before a head
  // number, two without by their table lines, files last by name.
  const std::vector<std::string> expected{"WK-a", "WK-z", "WK-h1", "JD-old", "QV-off", "/d/a.avi", "/d/b.pkv"};
  EXPECT_EQ(Order(), expected);

  bar->OnColumnClick(3);
  bar->OnColumnClick(3);
  EXPECT_EQ(Order(), expected) << "the status order is not reversed";
  bar->OnColumnClick(0);  // descending
  EXPECT_EQ(Order(), (std::vector<std::string>{"WK-a", "WK-z", "WK-h1", "JD-old", "QV-off", "/d/b.pkv", "/d/a.avi"}));
  EXPECT_TRUE(bar->SortDescending());
  bar->OnColumnClick(1);  // ascending by type, without regard to case
  EXPECT_EQ(Order(), expected);
  for (CLuvexDoc* doc : std::initializer_list<CLuvexDoc*>{&b, &v3, &a, &detached, &headed, &noHeadZ, &noHeadA}) {
    bar->RemoveDocumentRow(doc, 0);
  }
}

TEST_F(CamListRows, RemovalActivatesTheNeighbourButNeverAV3Camera) {
  FileDocStub a("/d/a.pkv", "pkv"), b("/d/b.pkv", "pkv"), c("/d/c.pkv", "pkv");
  CamDocStub v3("JD-1", camlist::kKindJd, true);
  bar->AddDocument(&v3);
  bar->AddDocument(&a);
  bar->AddDocument(&b);
  bar->AddDocument(&c);
  log.activated.clear();
  EXPECT_EQ(bar->RemoveDocumentRow(&c, 0), 1);
  EXPECT_EQ(log.activated, (std::vector<std::string>{"/d/b.pkv"})) << "the new last row";
  EXPECT_EQ(bar->RemoveDocumentRow(&a, 0), 1);
  EXPECT_EQ(log.activated.back(), "/d/b.pkv") << "the row that moved into the place";
  log.activated.clear();
  EXPECT_EQ(bar->RemoveDocumentRow(&b, 0), 1);
  EXPECT_TRUE(log.activated.empty()) << "the V3 camera's window is left alone";
  EXPECT_EQ(bar->RemoveDocumentRow(&b, 0), 0);
  EXPECT_EQ(bar->RowCount(), 1);
  bar->RemoveDocumentRow(&v3, 0);
  EXPECT_FALSE(bar->Control(32871)->isEnabled());
}

TEST_F(CamListRows, ActivationRefusalsAndTheSegmentSwitch) {
  FileDocStub file("/d/a.pkv", "pkv");
  CamDocStub camera("WK-A", camlist::kKindWk, true, "VIEW");
  bar->AddDocument(&file);
  bar->AddDocument(&camera);
  bar->AddSubRow(&camera, 1);
  bar->AddSubRow(&camera, 2);
  const int fileRow = bar->FindDocumentRow(&file, 0);
  const int segmentRow = bar->FindDocumentRow(&camera, 2);

  EXPECT_TRUE(bar->ActivateRow(fileRow, true));
  EXPECT_EQ(bar->GetSelectedDocument(), &file);
  EXPECT_FALSE(bar->ActivateRow(99, true));
  EXPECT_FALSE(bar->ActivateRow(-1, true));

  // A segment row of a camera that is not READY.
  log.activated.clear();
  EXPECT_FALSE(bar->ActivateRow(segmentRow, true));
  EXPECT_TRUE(log.activated.empty());
  EXPECT_EQ(bar->GetSelectedRow(), fileRow) << "the selection stays";

  // While the main frame is busy only cameras come to the front.
  log.busy = true;
  EXPECT_FALSE(bar->ActivateRow(fileRow, true));
  EXPECT_TRUE(bar->ActivateRow(bar->FindDocumentRow(&camera, 0), true));
  log.busy = false;

  // A segment row of a READY camera switches the segment and consumes the click.
  camera.m_strState = "READY";
  log.activated.clear();
  EXPECT_FALSE(bar->ActivateRow(segmentRow, false));
  EXPECT_EQ(log.segmentsAsked, (std::vector<int>{2}));
  EXPECT_EQ(log.pumped, (std::vector<int>{500}));
  EXPECT_EQ(log.activated, (std::vector<std::string>{"WK-A"}));
  EXPECT_EQ(bar->GetSelectedDocument(), &camera);
  EXPECT_EQ(bar->GetSelectedRow(), bar->FindDocumentRow(&camera, 0)) << "the document row ends selected";

  // The camera closing while the switch waits: nothing is asked of it any more.
  log.segmentsAsked.clear();
  log.duringPump = [&] {
    bar->RemoveSubRows(&camera);
    bar->RemoveDocumentRow(&camera, 0);
  };
  EXPECT_FALSE(bar->ActivateRow(bar->FindDocumentRow(&camera, 2), false));
  EXPECT_TRUE(log.segmentsAsked.empty());
  EXPECT_EQ(bar->FindDocumentRow(&camera, 0), -1);
  log.duringPump = nullptr;

  EXPECT_EQ(bar->SelectDocument(&file, false), 1);
  EXPECT_EQ(bar->GetSelectedDocument(), &file);
  // The multi-camera bar selects a camera's row through the main frame's list bar.
  log.activated.clear();
  CamDocStub other("WK-B", camlist::kKindWk, true);
  bar->AddDocument(&other);
  static_cast<CameraListBar&>(*bar).SelectDocumentRow(other);
  EXPECT_EQ(bar->GetSelectedDocument(), &other);
  EXPECT_TRUE(log.activated.empty()) << "selecting a row brings no window to the front";
  bar->RemoveDocumentRow(&other, 0);
  bar->RemoveDocumentRow(&camera, 0);
  bar->RemoveDocumentRow(&file, 0);
}

TEST_F(CamListRows, ClicksAndArrowKeysGoThroughTheBar) {
  FileDocStub a("/d/a.pkv", "pkv"), b("/d/b.pkv", "pkv");
  CamDocStub camera("WK-A", camlist::kKindWk, true, "VIEW");
  bar->AddDocument(&a);
  bar->AddDocument(&b);
  bar->AddDocument(&camera);
  bar->AddSubRow(&camera, 1);
  bar->show();
  CItemListCtrl* list = bar->List();
  auto cellPoint = [&](int row, int x) {
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    return QPoint(rect.left() + x, rect.center().y());
  };
  const int rowA = bar->FindDocumentRow(&a, 0);
  // The check box area toggles the tick and asks nothing.
  log.activated.clear();
  EXPECT_FALSE(list->HandleLeftClick(cellPoint(rowA, 5)));
  EXPECT_FALSE(list->GetCheck(rowA));
  EXPECT_TRUE(log.activated.empty());
  EXPECT_EQ(list->GetSelectedRow(), -1);
  EXPECT_EQ(bar->CheckedCount(), 2);
  // A segment row's check area has no box.
  const int segmentRow = bar->FindDocumentRow(&camera, 1);
  list->HandleLeftClick(cellPoint(segmentRow, 5));
  EXPECT_FALSE(list->GetCheck(segmentRow));
  // Below the last row: nothing.
  EXPECT_FALSE(list->HandleLeftClick(QPoint(40, list->viewport()->height() - 2)));
  // A row the bar refuses (segment of a camera in VIEW).
  EXPECT_FALSE(list->HandleLeftClick(cellPoint(segmentRow, 40)));
  EXPECT_TRUE(list->HandleLeftClick(cellPoint(rowA, 40)));

  // Arrow keys: clamped targets, the bar moves the selection.
  bar->ActivateRow(0, true);
  log.activated.clear();
  list->HandleArrowKey(Qt::Key_Up);
  EXPECT_EQ(log.activated, (std::vector<std::string>{bar->List()->GetItemText(0, 0)}));
  bar->ActivateRow(bar->FindDocumentRow(&b, 0), true);
  log.activated.clear();
  list->HandleArrowKey(Qt::Key_Down);
  EXPECT_EQ(log.activated, (std::vector<std::string>{"/d/b.pkv"})) << "Down on the last row stays there";

  EXPECT_EQ(bar->SetAllChecks(true), 4);
  std::vector<CLuvexDoc*> ticked;
  bar->GetCheckedDocuments(ticked);
  EXPECT_EQ(ticked.size(), 3u);
  EXPECT_FALSE(list->GetCheck(segmentRow));
  bar->SetAllChecks(false);
  EXPECT_EQ(bar->CheckedCount(), 0);
  for (CLuvexDoc* doc : std::initializer_list<CLuvexDoc*>{&a, &b, &camera}) bar->RemoveDocumentRow(doc, 0);
}

// A double click opens no editor and selects nothing the bar did not grant: on a camera row it
// brings the camera's window to the front; on a segment row it asks only for that segment; a row
// the bar refuses stays unselected.
TEST_F(CamListRows, ADoubleClickOpensNoEditorAndSelectsOnlyWhatTheBarGrants) {
  CamDocStub camera("WK-A", camlist::kKindWk, true, "READY");
  CamDocStub viewing("WK-B", camlist::kKindWk, true, "VIEW", "---", "0002");
  bar->AddDocument(&camera);
  bar->AddSubRow(&camera, 2);
  bar->AddDocument(&viewing);
  bar->AddSubRow(&viewing, 2);
  bar->show();
  CItemListCtrl* list = bar->List();
  auto doubleClick = [&](int row) {
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    const QPoint at(rect.left() + 40, rect.center().y());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
  };
  auto editorOpen = [&] {
    for (QWidget* child : list->viewport()->findChildren<QWidget*>())
      if (child->isVisible()) return true;
    return false;
  };

  log.activated.clear();
  doubleClick(bar->FindDocumentRow(&camera, 0));
  EXPECT_FALSE(editorOpen()) << "a double click opened an editor on the camera row";
  EXPECT_EQ(list->GetItemText(bar->FindDocumentRow(&camera, 0), 0), "WK-A");
  EXPECT_EQ(bar->GetSelectedDocument(), &camera);
  ASSERT_FALSE(log.activated.empty());
  for (const std::string& name : log.activated) EXPECT_EQ(name, "WK-A");
  EXPECT_TRUE(log.segmentsAsked.empty());

  camera.currentSegment = 1;
  log.activated.clear();
  log.duringPump = [&] {
    // The camera takes the segment asked for at once.
    if (!log.segmentsAsked.empty()) camera.currentSegment = log.segmentsAsked.back();
  };
  doubleClick(bar->FindDocumentRow(&camera, 2));
  EXPECT_FALSE(editorOpen());
  EXPECT_EQ(bar->GetSelectedRow(), bar->FindDocumentRow(&camera, 0)) << "the document row ends selected";
  EXPECT_FALSE(log.segmentsAsked.empty());
  for (int segment : log.segmentsAsked) EXPECT_EQ(segment, 2) << "a double click switched the camera twice";
  log.duringPump = nullptr;

  // The segment row of a camera in VIEW is refused to both clicks.
  const int selected = bar->GetSelectedRow();
  log.activated.clear();
  log.segmentsAsked.clear();
  doubleClick(bar->FindDocumentRow(&viewing, 2));
  EXPECT_FALSE(editorOpen());
  EXPECT_EQ(bar->GetSelectedRow(), selected) << "the selection moved to a refused row";
  EXPECT_TRUE(log.activated.empty());
  EXPECT_TRUE(log.segmentsAsked.empty());
  for (CLuvexDoc* doc : std::initializer_list<CLuvexDoc*>{&camera, &viewing}) {
    bar->RemoveSubRows(doc);
    bar->RemoveDocumentRow(doc, 0);
  }
}

TEST_F(CamListRows, FindsDocumentsByTitleAndOutputPath) {
  FileDocStub pkv("/out/Run.pkv", "pkv");
  FileDocStub tiffFolder("/out/seq/seq_00000000.tif", "TIF", camlist::kKindTiffFolder);
  CamDocStub camera("WK-A", camlist::kKindWk, true);
  bar->AddDocument(&pkv);
  bar->AddDocument(&tiffFolder);
  bar->AddDocument(&camera);
  EXPECT_EQ(bar->FindDocumentByTitle("run.PKV", "PKV"), &pkv);
  EXPECT_EQ(bar->FindDocumentByTitle("wk-a", "wk"), &camera);
  EXPECT_FALSE(bar->HasDocument("Run.pkv", "avi"));
  EXPECT_EQ(bar->FindDocument("/OUT/run.pkv", "pkv"), &pkv);
  EXPECT_EQ(bar->FindDocument("/out/seq", "tif"), &tiffFolder) << "an image folder matches by its folder";
  EXPECT_EQ(bar->FindDocument("/out/other", "pkv"), nullptr);
  for (CLuvexDoc* doc : std::initializer_list<CLuvexDoc*>{&pkv, &tiffFolder, &camera}) bar->RemoveDocumentRow(doc, 0);
}

TEST_F(CamListRows, CameraDocumentsKeepTheirSnapshotForANewSegmentRow) {
  CamDocStub camera("WK-A", camlist::kKindWk, true);
  camera.GetBlockList().blocks.resize(1);
  bar->AddDocument(&camera);
  IDevDocCameraList& hosts = *bar;
  auto item = hosts.CopyDocumentItem(camera);
  ASSERT_TRUE(item);
  camera.GetBlockList().blocks.resize(3);
  hosts.RenewDocumentItem(camera);
  EXPECT_TRUE(hosts.AddSubRow(camera, 1, std::move(item)));
  SBILIST blocks;
  int rate = 0, size = 0;
  ASSERT_EQ(bar->GetRowInfo(&camera, 1, blocks, rate, size), 1);
  EXPECT_EQ(blocks.GetCount(), 1) << "the segment row keeps the snapshot from before the renewal";
  ASSERT_EQ(bar->GetRowInfo(&camera, 0, blocks, rate, size), 1);
  EXPECT_EQ(blocks.GetCount(), 3);
  EXPECT_EQ(hosts.CountSubRows(camera), 1);
  EXPECT_TRUE(hosts.RemoveDocumentRow(camera, 1));
  EXPECT_FALSE(hosts.RemoveDocumentRow(camera, 1));
  CamDocStub unlisted("WK-B", camlist::kKindWk, true);
  EXPECT_EQ(hosts.CopyDocumentItem(unlisted), nullptr);
  bar->RemoveDocumentRow(&camera, 0);
}

TEST_F(CamListRows, SegmentRowsGiveEachListedSegmentItsOwnBlocks) {
  CamDocStub camera("WK-A", camlist::kKindWk, true);
  camera.currentSegment = 3;
  camera.GetBlockList().blocks.resize(1);
  bar->AddDocument(&camera);
  IDevDocCameraList& hosts = *bar;
  ASSERT_TRUE(hosts.AddSubRow(camera, 1, hosts.CopyDocumentItem(camera)));  // segment 1 held one block
  camera.GetBlockList().blocks.resize(2);                                   // the current segment holds two
  CameraListBar& list = *bar;
  std::vector<std::pair<int, SBILIST>> rows;
  ASSERT_TRUE(list.GetSegmentRows(camera, rows));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].first, 3) << "the current segment first";
  EXPECT_EQ(rows[0].second.GetCount(), 2);
  EXPECT_EQ(rows[1].first, 1);
  EXPECT_EQ(rows[1].second.GetCount(), 1);
  CamDocStub unlisted("WK-B", camlist::kKindWk, true);
  rows.clear();
  EXPECT_FALSE(list.GetSegmentRows(unlisted, rows));
  EXPECT_TRUE(rows.empty());
  hosts.RemoveDocumentRow(camera, 1);
  bar->RemoveDocumentRow(&camera, 0);
}

}  // namespace
}  // namespace pelmora::setdlg_test
