// The camera list bar with real file documents: a recording, an AVI and a JPEG sequence made
// from it add their rows as they open; closing one removes its row and brings the window of the
// row that moved into its place to the front.
#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>
#include <string>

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
  frame->SetupImageQualityBar();
  EXPECT_TRUE(combo->isEnabled());
  EXPECT_TRUE(chroma->isEnabled());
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

}  // namespace
}  // namespace pelmora
