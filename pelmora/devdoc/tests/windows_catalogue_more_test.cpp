// More download windows in the window catalogue (common/ui/testing/WindowCatalogue.h), each in
// English and in Japanese, opened directly over fake camera documents: the collective Download
// dialog with three scenes of two cameras, the USB saving of several cameras' memory and the USB
// save of one camera's memory segment. Each is checked at the size it opens at, as a user first
// sees it.
#include <gtest/gtest.h>

#include <QTest>

#include <memory>
#include <string>

#include "common/ui/testing/WindowCatalogue.h"
#include "pelmora/devdoc/ContDownloadParam.h"
#include "pelmora/devdoc/USBSaveDlg.h"
#include "pelmora/devdoc/USBSaveSingleDlg.h"
#include "pelmora/devdoc/tests/cont_download_fixture.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/shell/testing/ProgramLanguage.h"

namespace pelmora {
namespace {

using uitest::ExpectInCatalogue;
using uitest::TextLanguage;

// A camera with a USB drive plugged in: its name and the recorded frames of its memory.
class UsbCamera : public testing::FakeCamDoc {
 public:
  UsbCamera(int node, int kind, const std::string& name) : nick(name) {
    m_nNode = static_cast<uint16_t>(node);
    m_nDocType = kind;
    m_tableEntry.cid = name + "-cid";
    m_tableEntry.devType = "qv5";
  }
  int64_t CountRangeFrames() override { return 1000; }
  int GetSegmentCount() override { return 1; }
  int GetCurrentSegment() override { return 1; }
  int32_t GetPlayFrameBytes() override { return 1000; }
  int64_t CountFramesBetween(const FramePos&, const FramePos&) override { return 101; }
  std::string GetNicknameAndIdText() override { return nick; }
  std::string GetNicknameText() override { return nick; }
  std::string GetCidText() override { return m_tableEntry.cid; }
  std::string nick;
};

class UsbBar : public IUsbSaveBar {
 public:
  std::string GetDriveFreeText(CDevCtlDoc&) override { return "1024.0"; }
};

// One block of 1000 frames at 1000 pps.
SceneParam UsbScene(CDevCtlDoc* doc, int segment, int cameraNumber, const std::string& name) {
  SceneParam scene;
  scene.document = doc;
  scene.segment = segment;
  scene.cameraNumber = cameraNumber;
  scene.cameraId = 1;
  scene.sceneName = name;
  scene.recordRate = 1000;
  SBIITEM block;
  block.blockNo = 1;
  block.recStart = 0;
  block.recEnd = 999;
  scene.blocks.blocks.push_back(block);
  scene.blocks.declaredCount = 1;
  scene.recordedRange = {0.0, 0.999};
  scene.recordedFrames = {0, 999};
  scene.saveRange = scene.recordedRange;
  scene.saveFrames = scene.recordedFrames;
  return scene;
}

TEST(DownloadWindowCatalogue, CollectiveAndUsbSavesInEnglishAndInJapanese) {
  uitest::ProgramTexts texts;
  uitest::ConversionTexts conversion;
  uitest::InBothLanguages(uitest::UseProgramLanguage, [&](TextLanguage language) {
    {
      CdlFixture f;
      CContDownloadDlg& dialog = f.Open();
      dialog.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
      // The total size is a value.
      ExpectInCatalogue<CContDownloadDlg>("pelmora", dialog, language, {}, {.valueControls = {"id2225"}});
    }
    {
      UsbCamera a(1, 1, "QV-A"), b(2, 5, "WK-B");
      ContDownloadParam plan("/media", 1);
      plan.scenes = {UsbScene(&a, 1, 7, "QV-A_1"), UsbScene(&a, 2, 7, "QV-A_2"), UsbScene(&b, 1, 9, "WK-B_1")};
      UsbBar bar;
      USBSaveDlg dialog(&plan, &bar, true);
      dialog.OnInitDialog();
      dialog.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
      // The saving of several cameras is told apart from the one camera's save by its title.
      EXPECT_EQ(dialog.windowTitle(), language == TextLanguage::kJapanese ? "USB 保存中" : "USB Saving");
      ExpectInCatalogue<USBSaveDlg>("pelmora", dialog, language);
    }
    {
      // Two blocks (frames 0 to 99 and 0 to 49) at 100 pps, the range from the first block's
      // frame 10 to the second's frame 30.
      UsbCamera camera(3, 1, "DA-8-1");
      UsbBar bar;
      USBSaveSingleDlg dialog(&camera, true, &bar);
      dialog.m_blocks.kind = SBILIST::kMultiTrigger;
      for (int i = 0; i < 2; ++i) {
        SBIITEM block;
        block.blockNo = static_cast<int16_t>(i + 1);
        block.recStart = 0;
        block.recEnd = i == 0 ? 99 : 49;
        dialog.m_blocks.blocks.push_back(block);
      }
      dialog.m_blocks.declaredCount = 2;
      dialog.m_blockCount = 2;
      dialog.m_frameRate = 100;
      dialog.m_startFrame = 10;
      dialog.m_endBlock = 1;
      dialog.m_endFrame = 30;
      dialog.m_topPos = {0, 0};
      dialog.m_bottomPos = {1, 49};
      dialog.SetFreeBytesText("52502200");
      dialog.SetFreeFramesText("4000");
      dialog.OnInitDialog();
      dialog.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
      EXPECT_EQ(dialog.windowTitle(), language == TextLanguage::kJapanese ? "USB 保存   DA-8-1" : "USB Save   DA-8-1");
      // The recorded top and bottom, the free space, the frames that fit and the range's size are values.
      ExpectInCatalogue<USBSaveSingleDlg>("pelmora", dialog, language, {},
                                          {.valueControls = {"id1779", "id1778", "id1776", "id1777", "id1768", "id1769", "id1864"}});
    }
  });
}

}  // namespace
}  // namespace pelmora
