// A camera child frame's download events end to end on stand-ins of the control bar: the
// progress dialog, the success rule at SaveEnd, the parameter file beside the recording, the
// disk-full and file-size stops, opening the downloaded file, the hand-over to the next camera,
// the stop requests of the progress dialog, and camera warnings and errors.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "pelmora/convdlg/FileSizeChk.h"
#include "pelmora/devdoc/DevCtrlFrameSaveRules.h"
#include "pelmora/devdoc/tests/save_events_fakes.h"
#include "platform/profile/profile.h"
#include "platform/window/MessageBox.h"

namespace pelmora::testing {
namespace {

using Window = CameraWindow<>;

// Runs one save through the frame as the bar would: SaveStarted, the progress reports (each
// handed back as WM_APP+9), SaveEnd handed back as WM_APP+0xA.
void RunSave(Window& w, const std::string& size, const std::vector<std::string>& progress) {
  w.frame->OnSaveStarted(1, size);
  Window::Pump();
  for (const std::string& p : progress) {
    w.frame->OnSaving(1, p);
    w.frame->OnSavingMsg(1, 0);
  }
  w.frame->OnSaveEnd(1);
  w.frame->OnSaveEndMsg(0, 0);
}

std::string OutputFolder() {
  const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
  return out ? std::string(out) + "/" : std::string();
}

TEST(SaveEvents, TheLastProgressMustEqualTheAnnouncedSize) {
  struct Case {
    const char* name;
    std::vector<std::string> progress;
    bool saveEndDone;
    bool stoppingLoop;
    bool saved;
    int result;
    const char* error;  // start of the error shown, empty for none
    bool stoppedAtOnce = false;  // the user's "Interruption soon" reached the progress window
  } cases[] = {
      {"whole", {"500", "1000"}, false, false, true, 5, ""},
      {"one byte short", {"999"}, false, false, false, 6, "Download of the camera of \"cam1\" failed."},
      {"no progress", {}, false, false, false, 6, "cam1 Download failed"},
      {"not started", {"1000"}, true, false, false, 6, ""},
      {"loop being stopped", {}, false, true, false, 4, "cam1 Download failed"},
      // Stopped by the user at once: cut short as asked, no failure to tell, whatever the stop
      // itself answered; one that came whole before the stop took effect is saved.
      {"stopped at once", {"600"}, false, true, false, 4, "", true},
      {"whole before the stop", {"1000"}, false, true, true, 5, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    Window w;
    w.app.options.option.autoSavingCamParam = 1;
    w.bar.stopping = c.stoppingLoop;
    w.doc->SetSaveFolder(folder.path() + "cam1.pkv");
    w.frame->m_errorTexts.push_back("earlier error");
    w.doc->SetSegmentUnsaved(1);
    w.frame->OnSaveStarted(1, "1000");
    Window::Pump();
    ASSERT_NE(w.frame->ProgressDlg(), nullptr);
    EXPECT_EQ(w.frame->m_bSaveEndDone, 0);
    w.frame->m_bSaveEndDone = c.saveEndDone ? 1 : 0;
    for (const std::string& p : c.progress) {
      w.frame->OnSaving(1, p);
      w.frame->OnSavingMsg(1, 0);
    }
    if (c.stoppedAtOnce) w.frame->ProgressDlg()->stopNowRequested = 1;
    w.frame->OnSaveEnd(1);
    w.frame->OnSaveEndMsg(0, 0);

    EXPECT_EQ(w.frame->ProgressDlg(), nullptr);
    EXPECT_EQ(w.doc->m_strSaveStatus, c.saved ? "Saved" : "Unsaved");
    EXPECT_TRUE(w.bar.Has("result:" + std::to_string(c.result)));
    const std::string error = w.bar.Find("error:");
    EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error);
    if (c.saveEndDone || (c.stoppedAtOnce && !c.saved)) {
      EXPECT_TRUE(w.frame->m_errorTexts.empty());
    }
    if (std::string(c.name) == "one byte short") {
      EXPECT_NE(error.find(": 999 byte\nSize of the file at the time of downloading correctly\t: 1000 byte"),
                std::string::npos);
    }
    // Progress and the end went through the bar's queue: one progress report per Saving
    // event, a download step per progress message and the end.
    ASSERT_FALSE(w.bar.reports.empty());
    EXPECT_EQ(w.bar.reports.back().kind, CMultiDloadMsg::kSaveEnd);
    EXPECT_EQ(w.bar.reports.back().node, 1);
    // The parameter file is written beside the recording also after a failure.
    const std::string prm = folder.path() + "cam1.prm";
    EXPECT_TRUE(std::filesystem::exists(prm));
    EXPECT_EQ(platform::profile::getInt(prm, "PARAM", "CAMCOUNT", 0), 1);
    if (c.saved && !OutputFolder().empty()) {
      std::filesystem::create_directories(OutputFolder());
      std::filesystem::copy_file(prm, OutputFolder() + "downloaded-recording.prm",
                                 std::filesystem::copy_options::overwrite_existing);
    }
    // Only a whole download leaves the camera's recording free to be overwritten.
    EXPECT_EQ(w.doc->IsSegmentUnsaved(), c.saved ? 0 : 1);
  }
}

TEST(SaveEvents, OneShotControlWritesNoParameterFileAndKeepsTheSaveStatus) {
  TempFolder folder;
  Window w;
  w.app.options.option.autoSavingCamParam = 1;
  w.frameBar.oneShot = true;
  w.doc->SetSaveFolder(folder.path() + "cam1.pkv");
  RunSave(w, "1000", {"1000"});
  EXPECT_TRUE(w.bar.Has("result:5"));
  EXPECT_FALSE(std::filesystem::exists(folder.path() + "cam1.prm"));
  EXPECT_EQ(w.doc->m_strSaveStatus, "Unsaved");
}

// A save that could not start for want of a file name ends through the same steps; there is
// no recording for a parameter file to go beside.
TEST(SaveEvents, ASaveWithoutAFileNameWritesNoParameterFile) {
  TempFolder folder;
  Window w;
  w.app.options.option.autoSavingCamParam = 1;
  w.doc->SetSaveFolder(folder.path());
  w.frame->m_bSaveEndDone = 1;
  w.frame->OnSaveEndMsg(0, 0);
  EXPECT_TRUE(w.bar.Has("result:6"));
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(SaveEvents, StaleProgressOfAnEarlierSaveIsNoSuccess) {
  Window w;
  RunSave(w, "1000", {"1000"});
  w.bar.events.clear();
  RunSave(w, "1000", {});
  EXPECT_TRUE(w.bar.Has("result:6"));
  EXPECT_EQ(w.bar.Find("error:"), "cam1 Download failed");
}

TEST(SaveEvents, ConversionProgressCarriesTwoNumbers) {
  Window w;
  w.frame->OnFcSaveStarted(1, "300");
  Window::Pump();
  ASSERT_NE(dynamic_cast<CFcDloadDlg*>(w.frame->ProgressDlg()), nullptr);
  w.frame->OnFcSaving(1, "120 4096");
  EXPECT_EQ(w.frame->m_strSaveProgress, "120");
  EXPECT_EQ(w.frame->m_strSaveProgress2, "4096");
  ASSERT_EQ(w.bar.reports.size(), 1u);
  EXPECT_EQ(w.bar.reports[0].kind, CMultiDloadMsg::kProgress);
  EXPECT_EQ(w.bar.reports[0].doc, w.doc.get());
}

TEST(SaveEvents, ProgressTitleNamesThePlaceInThePlanAndTheSegment) {
  struct Case {
    int cameras, place, segments;
    const char* prefix;
    const char* suffix;
  } cases[] = {
      {1, 1, 1, "Downloading... [", "]"},
      {3, 2, 1, "[2/3] Downloading... [", "]"},
      {1, 1, 2, "Downloading... [", "](MEM No.2)"},
  };
  for (const Case& c : cases) {
    Window w;
    w.bar.planCameras = c.cameras;
    w.bar.place = c.place;
    w.doc->segments = c.segments;
    w.doc->currentSegment = 2;
    w.frame->OnSaveStarted(1, "10");
    Window::Pump();
    CPkvdDloadDlg* dialog = w.frame->ProgressDlg();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle().toStdString(), c.prefix + w.doc->GetNicknameAndIdText() + c.suffix);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(w.bar.Has("result:1"));
  }
}

// A frame that keeps the save-start messages it posts itself.
class StartWatchFrame : public CDevCtrlChildFrame {
 public:
  std::vector<std::pair<WPARAM, LPARAM>> starts;
  bool PostFrameMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kMsgSaveStarted) starts.emplace_back(wParam, lParam);
    return CDevCtrlChildFrame::PostFrameMessage(message, wParam, lParam);
  }
};

TEST(SaveEvents, TheBarsDownloadDisplayMakesTheProgressWindowThenShowsTheSaveStart) {
  CameraWindow<StartWatchFrame> w;
  w.frame->BeginDownloadDisplay(0x10001, 0);
  ASSERT_NE(w.frame->ProgressDlg(), nullptr);  // at once, before the frame's message runs
  EXPECT_FALSE(w.frame->ProgressDlg()->isVisible());
  // The node goes out as its 16 bits.
  EXPECT_EQ(w.frame->starts.size(), 1u);
  EXPECT_EQ(w.frame->starts.at(0), std::make_pair(StartWatchFrame::WPARAM{1}, StartWatchFrame::LPARAM{0}));
  Window::Pump();
  ASSERT_NE(w.frame->ProgressDlg(), nullptr);
  EXPECT_TRUE(w.frame->ProgressDlg()->isVisible());
}

TEST(SaveEvents, AutomaticDownloadsKeepTheProgressDialogHidden) {
  Window w;
  w.frameBar.loop = true;
  w.frame->OnSaveStarted(1, "10");
  Window::Pump();
  ASSERT_NE(w.frame->ProgressDlg(), nullptr);
  EXPECT_FALSE(w.frame->ProgressDlg()->isVisible());
}

// The stops of the progress step: the camera's save is stopped once, the cause goes to the
// bar's error list, and the save ends as failed with the part written kept.
TEST(SaveEvents, DiskFullAndFileSizeLimitStopTheSaveOnceAndEndItAsFailed) {
  constexpr int64_t kFat32Limit = 4294967295;
  constexpr int64_t kMargin = 100 * 262144;
  struct Case {
    const char* name;
    bool diskFull;
    int type;
    int64_t written;
    const char* cause;  // empty: not stopped
  } cases[] = {
      {"disk full", true, 5, 1000, "Cause : Disk Full."},
      {"FAT32 limit", false, 5, kFat32Limit - kMargin, "Cause : Limitation of size of file of filesystem."},
      {"below the limit", false, 5, kFat32Limit - kMargin - 1, ""},
      {"BMP sequence", false, 3, kFat32Limit, ""},
  };
  VolumeQueries saved = SizeCheckVolumes();
  SizeCheckVolumes().fileSystemName = [](const std::string&) { return std::optional<std::string>("FAT32"); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    Window w;
    SceneParam scene;
    scene.documentText = "cam1 scene";
    scene.filePath = folder.path() + "cam1.pkv";
    scene.targetFolder = folder.path();
    scene.convType.type = c.type;
    w.bar.scene = &scene;
    w.app.diskFull = c.diskFull;
    w.app.options.zelo.fileSystemMrgn = 100;
    w.doc->SetSaveFolder(scene.filePath);
    w.doc->SetSegmentUnsaved(1);
    const std::string written = std::to_string(c.written);
    RunSave(w, "99999999999", {written, written});
    const bool stopped = *c.cause != '\0';
    int stops = 0;
    for (const std::string& call : w.doc->calls) stops += call == "StopAndWait";
    EXPECT_EQ(stops, stopped ? 1 : 0);
    if (stopped) {
      EXPECT_EQ(w.bar.Find("abort:"), "Download was aborted.|cam1 scene " + std::string(c.cause));
      EXPECT_TRUE(w.bar.Has("result:6"));
      EXPECT_EQ(w.doc->m_strSaveStatus, "Unsaved");
      EXPECT_NE(w.bar.Find("error:").find(scene.filePath), std::string::npos) << "names the partial file";
      EXPECT_EQ(w.frame->m_bDownloadAbort, 0) << "cleared for the next save";
      EXPECT_EQ(w.doc->IsSegmentUnsaved(), 1) << "the camera still holds the only whole copy";
    } else {
      EXPECT_EQ(w.bar.Find("abort:"), "");
    }
  }
  SizeCheckVolumes() = saved;
}

TEST(SaveEvents, DownloadedFilesOpenByOutputType) {
  struct Case {
    int kind;
    int dloadedOpen;
    const char* opened;  // empty: nothing opened by the application
  } cases[] = {
      {3, 1, "cam1_00000000.bmp|3"},
      {4, 1, "cam1_00000000.jpg|4"},
      {1, 1, "cam1|1"},
      {7, 1, "cam1_00000000.tif|7"},
      {9, 1, ""},
      {3, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Window w;
    w.docHosts.hasPlan = true;
    w.docHosts.planKind = c.kind;
    w.app.options.zelo.dloadedOpen = c.dloadedOpen;
    w.doc->SetSaveFolder("/saves/cam1");
    RunSave(w, "10", {"10"});
    if (*c.opened == '\0') {
      EXPECT_TRUE(w.app.opened.empty());
    } else {
      ASSERT_EQ(w.app.opened.size(), 1u);
      EXPECT_EQ(w.app.opened[0], std::string("/saves/") + c.opened);
    }
  }
}

// A download into a recorded file opens it as its camera shows the picture: the camera's
// quarter turn reads the other way round with one mirror on; the font size is the camera's; the
// camera document and the bar keep what was opened, told once.
TEST(SaveEvents, TheDownloadedRecordingOpensAsTheCameraShowsIt) {
  struct Case {
    int rotation, topBottom, leftRight;
    const char* asked;
  } cases[] = {
      {90, 1, 0, "270 TB-"}, {270, 0, 1, "90 -LR"}, {90, 1, 1, "90 TBLR"}, {180, 1, 0, "180 TB-"}, {270, 0, 0, "270 --"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    Window w;
    SaveFakeDoc opened;
    w.docHosts.openAfterDownload = true;
    w.docHosts.recordedFile = &opened;
    w.doc->SetSaveFolder("/saves/cam1.pkv");
    w.doc->m_nRotation = static_cast<int16_t>(c.rotation);
    w.doc->flipTopBottom = c.topBottom;
    w.doc->flipLeftRight = c.leftRight;
    w.doc->SetSuperimposeFontSize(2);
    RunSave(w, "10", {"10"});
    EXPECT_EQ(w.docHosts.recordedOpens, std::vector<std::string>{std::string("/saves/cam1.pkv ") + c.asked});
    EXPECT_EQ(opened.GetSuperimposeFontSize(), 2);
    EXPECT_EQ(w.doc->m_tumbleVox.document, &opened);
    EXPECT_EQ(w.docHosts.openedRecDoc, &opened);
    EXPECT_FALSE(w.bar.Has("lastDownloaded"));
  }
  // Nothing opened (the switch off): nothing kept.
  Window w;
  SaveFakeDoc opened;
  w.docHosts.recordedFile = &opened;
  RunSave(w, "10", {"10"});
  EXPECT_TRUE(w.docHosts.recordedOpens.empty());
  EXPECT_EQ(w.docHosts.openedRecDoc, nullptr);
}

TEST(SaveEvents, TheEndHandsOverToTheNextCamera) {
  struct Case {
    bool anyPending, cameraPending, stopping, dialogHasScenes, anySaving;
    bool finish, next, nextEntryOfCamera;
  } cases[] = {
      {false, false, false, false, false, true, false, false},
      {true, true, false, false, false, false, false, true},
      {true, false, false, false, false, false, true, false},
      {true, true, true, false, false, true, false, false},
      // Stopped with scenes left unbegun in the Download dialog: the run ends with the last save
      // that was under way, not before.
      {true, false, true, true, true, false, true, false},
      {true, false, true, true, false, true, true, false},
  };
  for (const Case& c : cases) {
    Window w;
    w.bar.anyPending = c.anyPending;
    w.bar.cameraPending = c.cameraPending;
    w.bar.stopping = c.stopping;
    w.bar.dlgHasScenes = c.dialogHasScenes;
    w.bar.anySaving = c.anySaving;
    RunSave(w, "10", {"10"});
    EXPECT_TRUE(w.bar.Has("done"));
    EXPECT_EQ(w.bar.Has("finish"), c.finish);
    EXPECT_EQ(w.bar.Has("next"), c.next);
    const bool kind0 = w.bar.reports.back().kind == CMultiDloadMsg::kNextDownload;
    EXPECT_EQ(kind0, c.nextEntryOfCamera);
  }
}

TEST(SaveEvents, CancelOfTheProgressDialogEndsTheSaveAsFailed) {
  Window w;
  w.bar.autoDownloading = true;
  w.frame->OnSaveStarted(1, "10");
  Window::Pump();
  w.frame->ProgressDlg()->RequestCancel();
  w.frame->OnDownloadStepMsg(0, 0);
  EXPECT_EQ(w.doc->readyCalls, 1);
  EXPECT_EQ(w.frame->m_bSaveEndDone, 1);
  EXPECT_TRUE(w.bar.Has("enableControls"));
  EXPECT_EQ(w.main.waitCursors, 0);
  w.frame->OnDownloadStepMsg(0, 0);  // a second step changes nothing
  EXPECT_EQ(w.doc->readyCalls, 1);
  w.frame->OnSaving(1, "10");
  w.frame->OnSaveEndMsg(0, 0);
  EXPECT_TRUE(w.bar.Has("result:6"));
}

// The progress dialog's requests by the kind of download running; each is taken once, while the
// bar's download runs and the save is not ended yet.
TEST(SaveEvents, StopRequestsOfTheProgressDialogByDownloadKind) {
  enum Request { kCancel, kAllCancel, kStopNow };
  struct Case {
    const char* name;
    bool loop, hasEntry;
    Request request;
    int readyCalls, saveEndDone;
    const char* event;  // bar event expected, empty for none
    bool stopRequest;   // the bar is told that no further scene may start
  } cases[] = {
      {"plan: stop from the continuous-download dialog", false, true, kStopNow, 1, 1, "contOff", true},
      {"plan: Cancel marks the list entry, the save goes on", false, true, kCancel, 0, 0, "listFailed", true},
      {"no plan entry: nothing", false, false, kCancel, 0, 0, "", false},
      {"record loop: All Cancel", true, true, kAllCancel, 0, 1, "", false},
      {"record loop: Cancel stops the camera", true, true, kCancel, 1, 1, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window w;
    SceneParam scene;
    w.frameBar.loop = c.loop;
    w.bar.scene = c.hasEntry ? &scene : nullptr;
    w.frame->OnSaveStarted(1, "10");
    Window::Pump();
    CPkvdDloadDlg* dialog = w.frame->ProgressDlg();
    ASSERT_NE(dialog, nullptr);
    if (c.request == kCancel) dialog->RequestCancel();
    if (c.request == kAllCancel) dialog->allCancelRequested = 1;
    if (c.request == kStopNow) dialog->RequestStopNow();
    w.frame->OnDownloadStepMsg(0, 0);
    EXPECT_EQ(w.doc->readyCalls, c.readyCalls);
    EXPECT_EQ(w.frame->m_bSaveEndDone, c.saveEndDone);
    for (const char* event : {"contOff", "listFailed"}) EXPECT_EQ(w.bar.Has(event), std::string(c.event) == event);
    EXPECT_EQ(w.bar.Has("stopRequest"), c.stopRequest);
    EXPECT_EQ(w.main.waitCursors, 0);
  }
}

// A stop of the plan that reached the progress window after the save's last progress report is
// taken at the save's end: the bar is told that no further scene may start, and the finished save
// keeps its result. In the record loop the window's requests mean other things.
TEST(SaveEvents, AStopNoProgressFollowedIsTakenAtTheSaveEnd) {
  const struct {
    const char* name;
    bool loop, stopNow;
    bool stopRequest;
  } cases[] = {
      {"after the current scene", false, false, true},
      {"at once", false, true, true},
      {"record loop", true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Window w;
    SceneParam scene;
    w.frameBar.loop = c.loop;
    w.bar.scene = &scene;
    w.frame->OnSaveStarted(1, "10");
    Window::Pump();
    w.frame->OnSaving(1, "10");
    CPkvdDloadDlg* dialog = w.frame->ProgressDlg();
    ASSERT_NE(dialog, nullptr);
    if (c.stopNow) dialog->RequestStopNow();
    else dialog->RequestCancel();
    w.frame->OnSaveEndMsg(0, 0);
    EXPECT_EQ(w.bar.Has("stopRequest"), c.stopRequest);
    EXPECT_TRUE(w.bar.Has("result:5"));
  }
}

TEST(SaveEvents, MultiCameraDownloadHoldsTheMainFrameBusyUntilTheEnd) {
  Window w;
  w.bar.multi = true;
  w.frame->OnSaveStarted(1, "10");
  Window::Pump();
  EXPECT_FALSE(w.main.window.isEnabled());
  EXPECT_EQ(w.main.waitCursors, 1);
  w.frame->OnSaving(1, "10");
  w.frame->OnSaveEndMsg(0, 0);
  EXPECT_EQ(w.main.waitCursors, 0);
}

// A frame whose generation shows three-field warnings.
class WarningFrame : public CDevCtrlChildFrame {
 public:
  std::string FormatWarningLine(const std::string& text) override { return "W " + text; }
};

TEST(CameraWarnings, ARepeatedWarningAddsOneLine) {
  CameraWindow<WarningFrame> w;
  w.bar.hidden = true;
  EXPECT_TRUE(w.frame->QueueCameraWarning("12,TEMP,HIGH"));
  EXPECT_FALSE(w.frame->QueueCameraWarning("12,TEMP,HIGH")) << "queued already";
  CameraWindow<WarningFrame>::Pump();
  w.frame->QueueCameraWarning("12,TEMP,HIGH");
  w.frame->QueueCameraWarning("13,FAN,STOP");
  CameraWindow<WarningFrame>::Pump();
  EXPECT_EQ(w.bar.warnings, (std::vector<std::string>{"W 12,TEMP,HIGH", "W 13,FAN,STOP"}));
  EXPECT_EQ(w.doc->GetReportedWarningText(), "W 13,FAN,STOP") << "the document keeps the last one";
  w.frame->QueueCameraWarning("13,FAN,STOP");
  CameraWindow<WarningFrame>::Pump();
  EXPECT_EQ(w.bar.warnings.size(), 2u) << "the same warning again is skipped";
  w.doc->SetWarningText({});  // the warning window's Clear
  w.frame->QueueCameraWarning("13,FAN,STOP");
  CameraWindow<WarningFrame>::Pump();
  EXPECT_EQ(w.bar.warnings.back(), "W 13,FAN,STOP");
  EXPECT_EQ(w.bar.warnings.size(), 3u);
  EXPECT_TRUE(w.frame->m_pendingList.empty());
  EXPECT_TRUE(w.bar.Has("warningsInFront"));
  EXPECT_EQ(w.app.options.option.warningDispEnable, 1);
}

TEST(CameraWarnings, TheBaseFrameShowsNoWarning) {
  Window w;
  w.frame->QueueCameraWarning("12,TEMP,HIGH");
  Window::Pump();
  EXPECT_TRUE(w.bar.warnings.empty());
  EXPECT_FALSE(w.bar.Has("warningsInFront"));
}

TEST(CameraErrors, ErrorsAreReportedToTheBarAndShownInOneBox) {
  platform::window::MessageBoxScript script;
  Window w;
  w.frame->QueueCameraError(1, 3, 116, "E116 lens");
  w.frame->QueueCameraError(1, 0xFFFF, 7, "E7 fan");
  ASSERT_EQ(w.bar.reports.size(), 2u);
  EXPECT_EQ(w.bar.reports[0].kind, CMultiDloadMsg::kStop);
  EXPECT_EQ(w.bar.reports[0].value, 116 * 65536 + 3);
  EXPECT_EQ(static_cast<uint32_t>(w.bar.reports[1].value), 7u * 65536u + 0xFFFFu);
  w.frame->ShowCameraErrors("DrpError");
  ASSERT_EQ(script.calls().size(), 1u);
  EXPECT_EQ(script.calls()[0].caption, "DrpError");
  EXPECT_EQ(script.calls()[0].text, "DrpErrorE116 lens\nE7 fan\n");
  EXPECT_TRUE(w.frame->m_errorTexts.empty());
}

TEST(SaveRules, NamesDerivedFromTheDownloadedFile) {
  EXPECT_EQ(ParamFilePathOf("/data/run.1/cam1.pkv"), "/data/run.1/cam1.prm");
  EXPECT_EQ(ParamFilePathOf("/data/run.1/cam1"), "/data/run.1/cam1.prm");
  int64_t value = 0;
  EXPECT_TRUE(ParseByteCount("4294967296", value));
  EXPECT_EQ(value, 4294967296);
  EXPECT_FALSE(ParseByteCount("99999999999999999999", value));
  EXPECT_FALSE(ParseByteCount("", value));
  EXPECT_EQ(value, 0);
}

}  // namespace
}  // namespace pelmora::testing
