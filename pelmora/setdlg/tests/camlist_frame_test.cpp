// The camera list bar inside an offscreen main frame: documents opened through their template
// add their rows, the main frame's commands count and tick them, and a closed document's row
// goes with the window of its neighbour brought to the front.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "pelmora/devdoc/DevCtrlChildFrameHosts.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/tests/SyntheticDoc.h"
#include "pelmora/docview/tests/TestFolder.h"
#include "pelmora/framecmds/MainFrameCommands.h"
#include "pelmora/setdlg/CamCtrl.h"
#include "pelmora/setdlg/ItemListCtrl.h"
#include "pelmora/shell/MainFrame.h"

namespace pelmora::setdlg_test {
namespace {

class CamListInFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = testkit::FreshTestFolder("setdlg_frame");
    RegisterCameraListBar();
    world = std::make_unique<testkit::DocViewWorld>(folder.string());
    AttachCameraListBar(*world->frame);
    bar = dynamic_cast<CCamCtrl*>(world->frame->CamCtrl());
  }
  void TearDown() override {
    world.reset();
    controlBarFactories().cameraList = nullptr;
    std::filesystem::remove_all(folder);
  }
  CMainFrameCommands& Commands() const {
    return *dynamic_cast<CMainFrameCommands*>(world->manager->MainFrameCommands());
  }

  std::filesystem::path folder;
  std::unique_ptr<testkit::DocViewWorld> world;
  CCamCtrl* bar = nullptr;
};

TEST_F(CamListInFrame, OpenedDocumentsAreListedAndClosingOneActivatesItsNeighbour) {
  ASSERT_NE(bar, nullptr) << "the main frame made the camera list bar";
  EXPECT_EQ(CurrentDevFrameHosts().bars.basic, bar) << "camera windows find the basic-mode copies";
  testkit::SyntheticDoc* a = world->Open("a.pkv");
  testkit::SyntheticDoc* b = world->Open("b.pkv");
  testkit::SyntheticDoc* c = world->Open("c.pkv");
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(bar->RowCount(), 3);
  EXPECT_EQ(bar->FindDocumentRow(b, 0), 1) << "files sort by their names";
  ASSERT_TRUE(Commands().cameraRowCount);
  EXPECT_EQ(Commands().cameraRowCount(), 3);
  EXPECT_EQ(Commands().checkedRowCount(), 3);
  Commands().tickAllRows(false);
  EXPECT_EQ(Commands().checkedRowCount(), 0);
  Commands().tickAllRows(true);
  EXPECT_EQ(Commands().tickedDocuments().size(), 3u);

  // The list's click brings a window to the front.
  EXPECT_TRUE(bar->ActivateRow(0, true));
  QApplication::processEvents();
  EXPECT_EQ(world->manager->ActiveDocument(), a);
  // So does a single mouse click on a row, beside its check box.
  world->frame->show();
  CItemListCtrl* list = bar->List();
  const QRect rowC = list->visualRect(list->model()->index(bar->FindDocumentRow(c, 0), 1));
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent click(type, QPointF(rowC.center()), list->viewport()->mapToGlobal(QPointF(rowC.center())),
                      Qt::LeftButton, type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &click);
  }
  QApplication::processEvents();
  EXPECT_EQ(world->manager->ActiveDocument(), c);

  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    std::filesystem::create_directories(out);
    world->frame->grab().save(QString::fromStdString(std::string(out) + "/main-frame-camera-list.png"));
  }

  b->OnCloseDocument();
  QApplication::processEvents();
  EXPECT_EQ(bar->RowCount(), 2);
  EXPECT_EQ(bar->FindDocumentRow(c, 0), 1);
  EXPECT_EQ(world->manager->ActiveDocument(), c) << "the row that moved into the closed one's place";
  c->OnCloseDocument();
  a->OnCloseDocument();
  QApplication::processEvents();
  EXPECT_EQ(bar->RowCount(), 0);
  EXPECT_FALSE(bar->Control(32871)->isEnabled());
  world.reset();
  EXPECT_EQ(CurrentDevFrameHosts().bars.basic, nullptr) << "taken back with the bar";
}

}  // namespace
}  // namespace pelmora::setdlg_test
