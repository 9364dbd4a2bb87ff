// A camera child frame's remaining commands on stand-ins of the bar and the application: the
// recording-setting file, the composite image switch, the black-balance button and the rule of
// "Segment Scan of all cameras".

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QTimer>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "pelmora/convdlg/ConvFileSave.h"
#include "pelmora/devdoc/DevCtrlFrameRecSetting.h"
#include "pelmora/devdoc/tests/save_events_fakes.h"
#include "pelmora/filedialogs/CompositeFileDlg.h"
#include "platform/profile/profile.h"
#include "platform/window/MessageBox.h"

namespace pelmora::testing {
namespace {

// Files written while it lives may not grow beyond `bytes`; a write past it fails (EFBIG).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) : oldSignal_(std::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit lower = old_;
    lower.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lower);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldSignal_);
  }

 private:
  rlimit old_{};
  void (*oldSignal_)(int);
};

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

// A write that fails halfway (files may grow only a few bytes, as on a full disk) leaves the
// file of the earlier save whole and nothing beside it.
TEST(RecordSettingFile, AFailedWriteLeavesTheOldFileWhole) {
  TempFolder folder;
  const std::string path = folder.path() + "settings.prm";
  ASSERT_TRUE(platform::profile::writeString(path, "PARAM", "CAMCOUNT", "3"));
  ASSERT_TRUE(platform::profile::writeString(path, "REC_PARAM0", "NICKNAME", "old"));
  auto contents = [&path] {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = contents();
  ASSERT_FALSE(before.empty());
  platform::window::MessageBoxScript script;
  Window w;
  w.app.chosenPath = path;
  {
    FileSizeLimit limit(8);
    w.frame->OnSaveRecordSetting();
  }
  ASSERT_EQ(script.calls().size(), 1u);
  EXPECT_NE(script.calls()[0].text.find("could not be written"), std::string::npos);
  EXPECT_EQ(contents(), before);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"settings.prm"});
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

// Answers the next modal composite-file dialog with a path, first writing a small picture there
// (a stored picture that comes back, such as one on a drive plugged in again).
struct ModalPicturePicker {
  bool seen = false;
  explicit ModalPicturePicker(const std::string& path) {
    QTimer::singleShot(0, [this, path] {
      auto* dialog = qobject_cast<CCompositeFileDlg*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      seen = true;
      QImage picture(8, 4, QImage::Format_RGB32);
      picture.fill(Qt::blue);
      picture.save(QString::fromStdString(path), "BMP");
      dialog->selectFile(QString::fromStdString(path));
      dialog->accept();
    });
  }
};

TEST(CompositeImage, OnWithTheMissingFileChosenAgainOnceItIsBack) {
  TempFolder folder;
  const std::string picture = folder.path() + "unplugged.bmp";
  Window w;
  w.doc->SetCompositeText(picture);
  ModalPicturePicker pick(picture);
  w.frame->OnCompositeImage();
  EXPECT_TRUE(pick.seen) << "the composite file dialog was asked";
  ASSERT_NE(w.doc->m_tableEntry.GetBitmap(), nullptr);
  EXPECT_TRUE(w.doc->IsCompositeShown()) << "a picture chosen and loaded turns the image on";
}

// Each switch, on and off, also has the camera's picture drawn again with or without it.
TEST(CompositeImage, OnWithItsFileAndOffNeverAskAndEachRedraws) {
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
    EXPECT_EQ(w.doc->redraws, 1);
  }
  w.doc->SetCompositeText(folder.path() + "gone.bmp");
  ModalCanceller cancel;
  w.frame->OnCompositeImage();
  Window::Pump();
  EXPECT_FALSE(cancel.seen);
  EXPECT_FALSE(w.doc->IsCompositeShown());
  EXPECT_EQ(w.doc->redraws, 2);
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


// A conversion parameter file of the application with the given keys of section CONV_PARAM.
void LoadConvParam(CConvParam& params, const std::string& folder,
                   const std::vector<std::pair<const char*, const char*>>& keys) {
  const std::string path = folder + "conv.fcv";
  for (const auto& [key, value] : keys) ASSERT_TRUE(platform::profile::writeString(path, "CONV_PARAM", key, value));
  ASSERT_TRUE(params.Read(path));
}

TEST(AutoConvert, TheParameterFileGivesTheConversionRangeByBlock) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> keys;
    bool found;
    FramePos start, end;
  } cases[] = {
      {"none", {{"QUALITY", "50"}}, false, {}, {}},
      {"last blocks with ends",
       {{"BEGIN_FRAME1", "10"}, {"BEGIN_FRAME3", "5"}, {"END_FRAME2", "100"}, {"END_FRAME4", "50"}},
       true, {2, 5}, {3, 50}},
      {"start after the end", {{"BEGIN_FRAME4", "0"}, {"END_FRAME2", "100"}}, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    CConvParam params;
    LoadConvParam(params, folder.path(), c.keys);
    FramePos start, end;
    EXPECT_EQ(ConvParamBlockRange(params, start, end), c.found);
    if (c.found) {
      EXPECT_EQ(start, c.start);
      EXPECT_EQ(end, c.end);
    }
  }
}

TEST(AutoConvert, CancelRestoresTheDownloadRangeAndStoresNoJob) {
  TempFolder folder;
  Window w;
  LoadConvParam(w.app.convParam, folder.path(), {{"BEGIN_FRAME1", "3"}, {"END_FRAME1", "40"}});
  w.doc->SetDownloadRangeStart(FramePos{0, -7});
  w.doc->SetDownloadRangeEnd(FramePos{0, 77});
  FramePos shownStart, shownEnd;
  auto saved = AutoConvertDialogRunner();
  AutoConvertDialogRunner() = [&](CAutoConvFileSaveDlg& dialog) {
    dialog.GetRange(shownStart.block, shownStart.frame, shownEnd.block, shownEnd.frame);
    return 2;
  };
  EXPECT_EQ(w.frame->AskAutoConvertSettings(1, false, {}, {}), 2);
  AutoConvertDialogRunner() = saved;
  EXPECT_EQ(shownStart, (FramePos{0, 3})) << "the conversion range of the parameter file";
  EXPECT_EQ(shownEnd, (FramePos{0, 40}));
  EXPECT_EQ(w.doc->GetDownloadRangeStart(), (FramePos{0, -7}));
  EXPECT_EQ(w.doc->GetDownloadRangeEnd(), (FramePos{0, 77}));
  EXPECT_TRUE(w.app.jobEvents.empty());
}

TEST(AutoConvert, OkStoresTheJobInTheSlotOfItsMode) {
  struct Case {
    int mode;
    bool second;
    std::vector<std::string> events;
  } cases[] = {
      {1, false, {"clear:0", "set:0"}},
      {1, true, {"clear:1", "set:0"}},
      {0, true, {"clear:1", "set:1"}},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    Window w;
    LoadConvParam(w.app.convParam, folder.path(), {{"QUALITY", "5000"}, {"VIDEO_CODEC", "Motion JPEG"}});
    const std::string download = folder.path() + "/shot.pkv";
    w.doc->SetSaveFolder(download);
    auto saved = AutoConvertDialogRunner();
    std::string chosen;
    AutoConvertDialogRunner() = [&chosen](CAutoConvFileSaveDlg& dialog) {
      dialog.SetRange(0, 12, 0, 34);
      chosen = dialog.GetPathName();
      return 1;
    };
    EXPECT_EQ(w.frame->AskAutoConvertSettings(c.mode, c.second, {}, {}), 1);
    AutoConvertDialogRunner() = saved;
    EXPECT_EQ(w.app.jobEvents, c.events);
    EXPECT_EQ(w.doc->GetDownloadRangeStart(), (FramePos{0, 12}));
    EXPECT_EQ(w.doc->GetDownloadRangeEnd(), (FramePos{0, 34}));
    const int slot = c.mode == 0 && c.second ? 1 : 0;
    ASSERT_NE(w.app.jobs[slot], nullptr);
    ASSERT_EQ(w.app.jobs[slot]->GetCount(), 1);
    const FCParam& job = w.app.jobs[slot]->JobAt(0);
    EXPECT_EQ(job.type.quality, 5000);
    EXPECT_EQ(job.type.codecName, "Motion JPEG");
    EXPECT_EQ(job.sourcePath, download) << "the file the camera saves is the one converted";
    EXPECT_FALSE(job.IsSequenceType());
    EXPECT_EQ(job.GetOutputPath(), chosen) << "the file the conversion writes, with its extension";
  }
}

}  // namespace
}  // namespace pelmora::testing
