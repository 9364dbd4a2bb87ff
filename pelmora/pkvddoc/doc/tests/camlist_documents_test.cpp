// The camera list bar with real file documents: a recording, an AVI and a JPEG sequence made
// from it add their rows as they open; closing one removes its row and brings the window of the
// row that moved into its place to the front.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QSpinBox>

#include <filesystem>
#include <string>

#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/pkvddoc/doc/PkvdChildFrame.h"
#include "pelmora/pkvddoc/doc/tests/DocumentWorld.h"
#include "pelmora/pkvdfiles/testing/RecordingMaker.h"
#include "pelmora/setdlg/CamCtrl.h"
#include "pelmora/setdlg/ItemListCtrl.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;

const auto* const kCamListServers = ::testing::AddGlobalTestEnvironment(new testkit::ServersEnvironment);

fs::path FirstFileWith(const fs::path& folder, const std::string& extension) {
  fs::path first;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == extension && (first.empty() || entry.path() < first)) first = entry.path();
  return first;
}

class CamListDocumentsTest : public testkit::DocumentTest {
 protected:
  void SetUp() override {
    RegisterCameraListBar();
    DocumentTest::SetUp();
    AttachCameraListBar(*world->frame);
    bar = dynamic_cast<CCamCtrl*>(world->frame->CamCtrl());
    ASSERT_NE(bar, nullptr) << "the main frame made the camera list bar";
  }
  void TearDown() override {
    DocumentTest::TearDown();
    controlBarFactories().cameraList = nullptr;
  }

  CCamCtrl* bar = nullptr;
};

TEST_F(CamListDocumentsTest, FileDocumentsOpenAndCloseTheirRows) {
  auto* recording = dynamic_cast<CPkvdDoc*>(M().OpenDocument(testkit::WriteJdRecording(File("rec.pkv"), {})));
  ASSERT_NE(recording, nullptr);
  // An AVI and a JPEG sequence of the recording, written by its own conversion.
  recording->conversion.outputPath = File("clip.avi");
  ASSERT_EQ(recording->StartConversion(1), 1);
  fs::create_directories(folder / "jpg");
  recording->conversion.outputPath = (folder / "jpg" / "still.jpg").string();
  ASSERT_EQ(recording->StartConversion(1), 1);
  const fs::path jpeg = FirstFileWith(folder / "jpg", ".jpg");
  ASSERT_FALSE(jpeg.empty());
  auto* avi = dynamic_cast<CLuvexDoc*>(M().OpenDocument(File("clip.avi")));
  auto* sequence = dynamic_cast<CLuvexDoc*>(M().OpenDocument(jpeg.string()));
  ASSERT_TRUE(avi && sequence);

  ASSERT_EQ(bar->RowCount(), 3);
  struct Expected {
    CLuvexDoc* doc;
    int type;
  };
  for (const Expected& e : {Expected{recording, 7}, Expected{avi, 8}, Expected{sequence, 11}}) {
    SCOPED_TRACE(e.type);
    EXPECT_EQ(e.doc->GetDocType(), e.type);
    const int row = bar->FindDocumentRow(e.doc, 0);
    ASSERT_GE(row, 0);
    EXPECT_EQ(bar->List()->GetItemText(row, 0), e.doc->GetFullPath());
  }
  Screenshot("camera-list-file-documents.png");

  // The middle row closes: the row that moves up has its window brought to the front.
  CLuvexDoc* middle = bar->GetItemDocument(1);
  CLuvexDoc* next = bar->GetItemDocument(2);
  middle->OnCloseDocument();
  QApplication::processEvents();
  EXPECT_EQ(bar->RowCount(), 2);
  EXPECT_EQ(bar->FindDocumentRow(next, 0), 1);
  EXPECT_EQ(M().ActiveDocument(), next);
  M().OnCloseAll();
  QApplication::processEvents();
  EXPECT_EQ(bar->RowCount(), 0);
  EXPECT_TRUE(boxes.calls().empty()) << boxes.calls().front().text;
}

TEST_F(CamListDocumentsTest, ImageQualityControlsFollowTheRecordingsColourControls) {
  auto* recording = dynamic_cast<CPkvdDoc*>(M().OpenDocument(testkit::WriteJdRecording(File("rec.pkv"), {})));
  ASSERT_NE(recording, nullptr);
  CPkvdChildFrame* frame = nullptr;
  for (CView* view : recording->Views())
    for (QWidget* w = view->GetWidget(); w && !frame; w = w->parentWidget()) frame = qobject_cast<CPkvdChildFrame*>(w);
  ASSERT_NE(frame, nullptr);
  QWidget* combo = frame->CamControl(1012);
  QWidget* chroma = frame->CamControl(1026);
  ASSERT_TRUE(combo && chroma);
  auto* playbackBar = dynamic_cast<CToolBarjd*>(world->frame->ToolBar());
  ASSERT_NE(playbackBar, nullptr);
  playbackBar->EnableControl(CToolBarjd::IDC_ZOOM, false);
  playbackBar->EnableControl(CToolBarjd::IDC_ZOOM_SPIN, false);
  frame->SetupImageQualityBar();
  EXPECT_TRUE(combo->isEnabled());
  EXPECT_TRUE(chroma->isEnabled());
  // The zoom edit and its spin are the playback bar's; the camera list bar has none.
  EXPECT_TRUE(playbackBar->IsControlEnabled(CToolBarjd::IDC_ZOOM));
  EXPECT_TRUE(playbackBar->IsControlEnabled(CToolBarjd::IDC_ZOOM_SPIN));
  EXPECT_EQ(frame->CamControl(CToolBarjd::IDC_ZOOM), nullptr);
  auto* chromaSpin = qobject_cast<QSpinBox*>(frame->CamControl(1030));
  ASSERT_NE(chromaSpin, nullptr);
  EXPECT_EQ(chromaSpin->minimum(), 0);
  EXPECT_EQ(chromaSpin->maximum(), 200);
  // Without a usable block there is no colour to adjust.
  const SBILIST kept = recording->blockList;
  recording->blockList = SBILIST();
  frame->SetupImageQualityBar();
  EXPECT_FALSE(combo->isEnabled());
  EXPECT_FALSE(chroma->isEnabled());
  recording->blockList = kept;
  frame->UpdateImageQualityMenu();
  EXPECT_TRUE(combo->isEnabled());
  EXPECT_TRUE(chroma->isEnabled());
}

// A new interpolation type from the options: the white balance is taken again when it is the
// automatic one (unless the conversion method is 1) and the frame's white-balance list is filled
// again with the client's choice selected.
TEST_F(CamListDocumentsTest, InterpolationChangeRetakesTheAutomaticWhiteBalanceAndRefillsTheList) {
  auto* recording = dynamic_cast<CPkvdDoc*>(M().OpenDocument(testkit::WriteJdRecording(File("rec.pkv"), {})));
  ASSERT_NE(recording, nullptr);
  auto* combo = qobject_cast<QComboBox*>(
      dynamic_cast<CPkvdChildFrame*>(recording->GetViewFrame())->CamControl(1012));
  ASSERT_NE(combo, nullptr);
  ASSERT_EQ(recording->GetClient()->SetWhiteBalance(5), 1);
  struct Case {
    int convertType;
    bool retaken;
  } cases[] = {{1, false}, {2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.convertType);
    recording->awbSamplePos = {0, kAwbNotTaken};
    combo->clear();
    recording->ApplyInterpolationType(2, c.convertType);
    EXPECT_EQ(recording->awbSamplePos.frame != kAwbNotTaken, c.retaken);
    EXPECT_GE(combo->count(), 5);
    EXPECT_EQ(combo->currentIndex(), 5);
  }
}

}  // namespace
}  // namespace pelmora
