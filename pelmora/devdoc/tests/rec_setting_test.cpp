// A camera child frame's remaining commands on stand-ins of the bar and the application: the
// recording-setting file, the composite image switch, the black-balance button and the rule of
// "Segment Scan of all cameras".

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QTimer>

#include <filesystem>
#include <fstream>

#include "pelmora/devdoc/tests/save_events_fakes.h"
#include "platform/profile/profile.h"
#include "platform/window/MessageBox.h"

namespace pelmora::testing {
namespace {

using Window = CameraWindow<>;

TEST(RecordSettingFile, HoldsThisCameraOnlyAndRemembersItsFolder) {
  TempFolder folder;
  const std::string path = folder.path() + "settings.prm";
  // A file of an earlier save with three cameras.
  ASSERT_TRUE(platform::profile::writeString(path, "PARAM", "CAMCOUNT", "3"));
  for (const char* section : {"REC_PARAM0", "REC_PARAM1", "REC_PARAM2"})
    ASSERT_TRUE(platform::profile::writeString(path, section, "NICKNAME", "old"));
  Window w;
  w.app.paramFolder = "/last/folder/";
  w.app.chosenPath = path;
  w.frame->OnSaveRecordSetting();
  EXPECT_EQ(w.app.askedFolder, "/last/folder/");
  EXPECT_EQ(platform::profile::getInt(path, "PARAM", "CAMCOUNT", 0), 1);
  EXPECT_EQ(platform::profile::getSectionNames(path, 4096), (std::vector<std::string>{"PARAM", "REC_PARAM0"}));
  EXPECT_EQ(platform::profile::getString(path, "REC_PARAM0", "NICKNAME", "", 256), "cam1");
  EXPECT_EQ(w.app.paramFolder, folder.path());
  EXPECT_EQ(w.main.waitCursors, 0);
  EXPECT_TRUE(w.main.window.isEnabled());
}

TEST(RecordSettingFile, CancelWritesNothing) {
  Window w;
  w.app.paramFolder = "/last/folder/";
  w.frame->OnSaveRecordSetting();
  EXPECT_EQ(w.app.paramFolder, "/last/folder/");
  EXPECT_EQ(w.main.waitCursors, 0);
}

TEST(RecordSettingFile, AWriteFailureIsShown) {
  platform::window::MessageBoxScript script;
  Window w;
  w.app.chosenPath = "/nonexistent-folder-of-the-test/x.prm";
  w.frame->OnSaveRecordSetting();
  ASSERT_EQ(script.calls().size(), 1u);
  EXPECT_NE(script.calls()[0].text.find("could not be written"), std::string::npos);
}

// Closes the next modal dialog as Cancel, and tells whether one came.
struct ModalCanceller {
  bool seen = false;
  ModalCanceller() {
    QTimer::singleShot(0, [this] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        seen = true;
        dialog->reject();
      }
    });
  }
};

TEST(CompositeImage, OnWithAMissingFileAsksAndCancelLeavesItOff) {
  TempFolder folder;
  Window w;
  w.doc->SetCompositeText(folder.path() + "deleted.bmp");
  ModalCanceller cancel;
  w.frame->OnCompositeImage();
  EXPECT_TRUE(cancel.seen) << "the composite file dialog was asked";
  EXPECT_FALSE(w.doc->IsCompositeShown());
}

TEST(CompositeImage, OnWithItsFileAndOffNeverAsk) {
  TempFolder folder;
  const std::string picture = folder.path() + "picture.bmp";
  std::ofstream(picture) << "x";
  Window w;
  w.doc->SetCompositeText(picture);
  {
    ModalCanceller cancel;
    w.frame->OnCompositeImage();
    Window::Pump();
    EXPECT_FALSE(cancel.seen);
    EXPECT_TRUE(w.doc->IsCompositeShown());
  }
  w.doc->SetCompositeText(folder.path() + "gone.bmp");
  ModalCanceller cancel;
  w.frame->OnCompositeImage();
  Window::Pump();
  EXPECT_FALSE(cancel.seen);
  EXPECT_FALSE(w.doc->IsCompositeShown());
}

TEST(CompositeImage, UpdateRuleFollowsTheSwitchAndTheConnection) {
  Window w;
  w.doc->SetCompositeFlagA(1);
  CCmdUI ui(33067);
  w.frame->OnUpdateCompositeImage(&ui);
  EXPECT_EQ(ui.GetCheck(), 1);
  EXPECT_FALSE(ui.IsEnabled()) << "no image yet";
}

TEST(SegmentScanAll, EnabledOnlyWhileEveryCameraIsIdle) {
  struct Case {
    const char* other;
    bool scanRunning, locked, enabled;
  } cases[] = {
      {"READY", false, false, true},
      {"VIEW", false, false, false},
      {"READY", true, false, false},
      {"READY", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.other);
    Window w;
    SaveFakeDoc other;
    other.m_strState = c.other;
    w.frameBar.docs = {w.doc.get(), &other};
    w.frameBar.scanRunning = c.scanRunning;
    w.frameBar.locked = c.locked;
    CCmdUI ui(32955);
    w.frame->OnUpdateSegmentScanAll(&ui);
    EXPECT_EQ(ui.IsEnabled(), c.enabled);
  }
  Window w;
  w.doc->SetConnected(false);
  CCmdUI ui(32955);
  w.frame->OnUpdateSegmentScanAll(&ui);
  EXPECT_FALSE(ui.IsEnabled()) << "a detached camera";
}

TEST(BlackBalance, TheBarCalculatesAndTheButtonIsReleased) {
  Window w;
  QWidget cameraBar;
  auto* button = new QCheckBox(&cameraBar);
  button->setObjectName("id2090");
  button->setChecked(true);
  CurrentDevFrameHosts().bars.camera = &cameraBar;
  w.frame->OnBlackBalanceCalc();
  EXPECT_TRUE(w.bar.Has("blackBalance"));
  EXPECT_FALSE(button->isChecked());
  CurrentDevFrameHosts().bars.camera = nullptr;
}

}  // namespace
}  // namespace pelmora::testing
