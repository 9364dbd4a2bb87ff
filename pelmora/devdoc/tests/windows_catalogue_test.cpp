// The download's windows of a camera in the window catalogue (common/ui/testing/WindowCatalogue.h),
// each in English and in Japanese, opened directly over a recording camera: the save dialog of
// one camera's recording with its range panel, the range warning of a collective download with
// a camera's row, the interruption question, and the progress window of one camera's save (a
// plain download and one that converts while it downloads).
#include <gtest/gtest.h>

#include <QTest>

#include "common/ui/testing/WindowCatalogue.h"
#include "pelmora/devdoc/DownloadProgressDlg.h"
#include "pelmora/devdoc/DownloadRangeDialogs.h"
#include "pelmora/devdoc/PkvdFileSelect.h"
#include "pelmora/devdoc/SceneParam.h"
#include "pelmora/devdoc/testing/FakeCamDoc.h"
#include "pelmora/devdoc/tests/DevDocTestHosts.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/shell/testing/ProgramLanguage.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

using uitest::ExpectInCatalogue;
using uitest::TextLanguage;

class RecordingCamera : public testing::FakeCamDoc {
 public:
  RecordingCamera() {
    m_fileFilters = {{5, "pkv", "pkv", "Pkvd Files (*.pkv)", "|*.pkv|"}, {1, "avi", "avi", "AVI Files (*.avi)", "|*.avi|"}};
    Answer("GetFrameSizeText", "640x480");
    SetTitle("CamA");
  }
  FramePos GetFirstPos() const override { return {0, 0}; }
  FramePos GetLastPos() const override { return {1, 499}; }
  int32_t GetPlayFrameBytes() override { return 1000; }
  std::string GetBlockInfoText() const override { return "2/1 250101120000 0 0 0..999/2 250101120001 0 0 0..499"; }
};

TEST(DownloadWindowCatalogue, EveryWindowInEnglishAndInJapanese) {
  platform::window::MessageBoxScript boxes;
  testing::TempFolder folder;
  uitest::InBothLanguages(uitest::UseProgramLanguage, [&](TextLanguage language) {
    {
      RecordingCamera camera;
      CPkvdFileSelect dialog(&camera, false, camera.m_fileFilters, "pkv", "CamA.pkv", 0);
      dialog.scene.sceneName = "CamA";
      dialog.scene.SetSaveFolder(folder.path());
      dialog.scene.convType.type = 5;
      SBILIST blocks;
      blocks.kind = SBILIST::kMultiTrigger;
      for (int16_t n : {1, 2}) {
        SBIITEM item;
        item.blockNo = n;
        item.recStart = 0;
        item.recEnd = n == 1 ? 999 : 499;
        blocks.blocks.push_back(item);
      }
      blocks.declaredCount = 2;
      dialog.blocks = blocks;
      dialog.blockCount = 2;
      dialog.showSizeInfo = 1;
      dialog.recordRate = 1000;
      dialog.range = PkvdSaveRange{0, 100, 1, 200, 0.1, 0.2};
      dialog.setDirectory(QString::fromStdString(folder.path()));
      dialog.SelectType(5);
      dialog.OnInitDialog();
      dialog.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
      // The numbers of the panel are values; the folder's names are the user's.
      ExpectInCatalogue<CPkvdFileSelect>("pelmora", dialog, language, {},
                                         {.valueControls = {"id1846", "id1847", "id1848", "id1855", "id1856", "id1857", "id1858", "id1859"}});
    }
    {
      CContDownLoadWarningDlg dialog(nullptr, true);
      dialog.AddRow({"CamA", "1", "1", "1", "-1.000000", "4.000000", "-2.000000", "5.000000"});
      dialog.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
      ExpectInCatalogue<CContDownLoadWarningDlg>("pelmora", dialog, language);
    }
    {
      CContDownLoadStopDlg dialog;
      dialog.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
      ExpectInCatalogue<CContDownLoadStopDlg>("pelmora", dialog, language);
    }
    {
      // Half of a camera's save done, its title and identification line as its camera window
      // makes them; the amounts, the percentage, the remaining time and the camera's names are
      // values.
      SceneParam scene;
      const uitest::WindowCheckOptions values{.valueControls = {"1185", "1001", "1003", "1005", "1006", "1007", "1186"}};
      uint32_t now = 0;
      const auto tick = [&now] { return now; };
      CPkvdDloadDlg plain(&scene, nullptr, tick);
      CFcDloadDlg converting(&scene, nullptr, tick);
      for (CPkvdDloadDlg* dialog : {static_cast<CPkvdDloadDlg*>(&plain), static_cast<CPkvdDloadDlg*>(&converting)}) {
        dialog->SetMultiCamera(true);
        dialog->CreateModeless(0, 100, FormatText(LoadString(4078).c_str(), "CAM1 (0001)"),
                               FormatText(LoadString(23).c_str(), "0001", "CAM1"));
        dialog->SetTotalSize("104857600");
        now = 4000;
        dialog->UpdateProgress("52428800");
        dialog->SetSecondProgress("26214400");
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
      }
      ExpectInCatalogue<CPkvdDloadDlg>("pelmora", plain, language, {}, values);
      ExpectInCatalogue<CFcDloadDlg>("pelmora", converting, language, {}, values);
    }
  });
}

}  // namespace
}  // namespace pelmora
