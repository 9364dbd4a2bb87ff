// Three cameras of different families at once in the program as main() builds it: a QV, a WK
// and a VOKA Eye stand-in on loopback, all opened with one File > Open Camera and connected by
// the control bar; two of their windows then make a sync display that counts its cameras
// ready and keeps their live images coming, and the automatic record loop downloads every
// camera in each of its cycles. One camera's own download with the automatic conversion ticked
// ends with its converted file.
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <atomic>
#include <cmath>
#include <fstream>
#include <functional>
#include <optional>
#include <typeinfo>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "pelmora/appcmds/tests/ConversionSteps.h"
#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "pelmora/appcmds/tests/ThreeCameraRoad.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/cambar/ZeloBarMessages.h"
#include "pelmora/camdocs/camsel/CameraSelect.h"
#include "pelmora/camdocs/autoseq/AutoSeqDlg.h"
#include "pelmora/devdoc/BlockFrameRanges.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/PkvdFileSelect.h"
#include "pelmora/docview/FrameSlider.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/framecmds/MainFrameCommands.h"
#include "pelmora/shell/DiskCheck.h"
#include "pelmora/setdlg/CamCtrl.h"
#include "pelmora/setdlg/ItemListCtrl.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/syncdisplay/SyncDisplay.h"
#include "pelmora/syncdisplay/ThumbnailChildFrame.h"
#include "pelmora/syncdisplay/ThumbnailDoc.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/image/TiffFile.h"

namespace pelmora::road {
namespace {

constexpr int kDownloadCommand = 32824;
constexpr int kAviType = 1;
// The stand-ins record 64 x 48 frames.
constexpr int kRecordedWidth = 64, kRecordedHeight = 48;
constexpr auto kStepLimit = std::chrono::seconds(30);

// A picture of the program's window among the run's samples.
void ShotOfProgram(const char* name) {
  const fs::path folder = SampleFolder();
  if (folder.empty()) return;
  fs::create_directories(folder);
  QApplication::processEvents();
  EXPECT_TRUE(Frame().grab().save(QString::fromStdString((folder / name).string())));
}

// What the playback bar and the camera list show: the slider's range and position, the range
// edits' frames, and whether the camera list can be used.
struct BarsShown {
  int32_t begin = 0, end = -1, position = 0;
  long start = -1, stop = -1;
  bool listEnabled = false;
  bool operator==(const BarsShown&) const = default;
};
std::ostream& operator<<(std::ostream& out, const BarsShown& b) {
  return out << "slider " << b.begin << ".." << b.end << " at " << b.position << ", range [" << b.start << ", " << b.stop
             << "], list " << (b.listEnabled ? "enabled" : "greyed");
}
BarsShown Bars() {
  BarsShown shown;
  auto* bar = dynamic_cast<CToolBarjd*>(Frame().ToolBar());
  if (bar && bar->Slider()) {
    bar->Slider()->GetRange(shown.begin, shown.end);
    shown.position = bar->Slider()->GetCurrentFrame();
  }
  if (bar) {
    // The texts are the frames, with or without a sign and leading zeros.
    if (auto* edit = qobject_cast<QLineEdit*>(bar->Control(CToolBarjd::IDC_START_FRAME))) shown.start = edit->text().toLong();
    if (auto* edit = qobject_cast<QLineEdit*>(bar->Control(CToolBarjd::IDC_END_FRAME))) shown.stop = edit->text().toLong();
  }
  auto* list = dynamic_cast<CCamCtrl*>(Frame().CamCtrl());
  shown.listEnabled = list && list->isEnabled() && list->List() && list->List()->isEnabled();
  return shown;
}

class ManyCamerasRoad : public ThreeCameraRoad {
 protected:
  ManyCamerasRoad() : ThreeCameraRoad("ManyCamerasRoad", 0x62) {}

  // Every camera opened, and only the three of the stand-ins listed and connected.
  void OpenAllCameras() {
    ASSERT_NO_FATAL_FAILURE(ThreeCameraRoad::OpenAllCameras());
    EXPECT_EQ(listed, 3u);
    EXPECT_EQ(CameraDocs().size(), 3u) << States();
  }

  // A recording of the WK camera through its window's menu: VIEW, ARM and the trigger. VIEW and
  // ARM take every camera of the bar in the same state: the VOKA Eye camera's window is closed
  // first, the QV camera records beside the WK camera. Download then takes the active camera only.
  void RecordOnTheWkCamera(SBIITEM& recorded) {
    App().options.program.dlDispType = 0;
    ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
    vokaDoc->OnCloseDocument();
    ASSERT_TRUE(WaitFor([] { return CameraDocs().size() == 2 && Frame().isEnabled(); }, kStepLimit)) << States();
    vokaDoc = nullptr;
    boxes.clear();
    ASSERT_NO_FATAL_FAILURE(RecordAllFrom(wkDoc));
    // The recording's blocks are read from the camera after its READY.
    ASSERT_TRUE(WaitFor([&] { return wkDoc->GetBlockList().GetCount() > 0; }, kStepLimit)) << States();
    recorded = wkDoc->GetBlockList().GetBlock(0);
    ASSERT_GT(recorded.recEnd, recorded.recStart);
  }

  // Answers the WK camera's save dialog of Download: the file's name typed in its folder, the
  // whole recording, "Automatic format conversion" ticked when `then` asks for the conversion;
  // `then` runs before the dialog closes. The flag it answers turns true once it has.
  const bool* AnswerWkSaveDialog(const fs::path& file, const SBIITEM& recorded, std::function<void()> then,
                                 bool convert = true) {
    saveAnswered_ = false;
    WhenModalOf<CPkvdFileSelect>([this, file, recorded, then, convert](CPkvdFileSelect& dialog) {
      dialog.setDirectory(QString::fromStdString(file.parent_path().string()));
      auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(edit, nullptr);
      const QString name = QString::fromStdString(file.stem().string());
      ASSERT_TRUE(WaitFor([&] {
        edit->setText(name);
        return dialog.GetPathName() == file.string();
      }, std::chrono::seconds(10))) << dialog.GetPathName();
      for (auto [id, text] : {std::pair{CPkvdFileSelect::kStartFrameEdit, std::to_string(recorded.recStart)},
                              std::pair{CPkvdFileSelect::kEndFrameEdit, std::to_string(recorded.recEnd)}}) {
        auto* range = dialog.findChild<QLineEdit*>(QStringLiteral("id%1").arg(id));
        ASSERT_NE(range, nullptr);
        range->selectAll();
        QTest::keyClicks(range, QString::fromStdString(text));
      }
      auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("id%1").arg(CPkvdFileSelect::kAutoConversion));
      ASSERT_NE(box, nullptr);
      if (box->isChecked() != convert) QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
      EXPECT_EQ(box->isChecked(), convert);
      then();
      edit->setFocus();
      QTest::keyClick(edit, Qt::Key_Return);
      saveAnswered_ = true;
    });
    return &saveAnswered_;
  }

  bool saveAnswered_ = false;
};

TEST_F(ManyCamerasRoad, ThreeFamiliesConnectAtOnceAndTwoCameraWindowsMakeALiveSyncDisplay) {
  ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
  auto* bar = dynamic_cast<CZeloBar*>(Frame().ZeloBar());
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->FindQvDoc(qvDoc->m_nNode), qvDoc);
  EXPECT_EQ(bar->FindWkDoc(wkDoc->m_nNode), wkDoc);
  EXPECT_TRUE(bar->AllDocsInState("READY", -1)) << States();
  ShotOfProgram("many_cameras_connected.png");

  // The QV and the WK window in a sync display: its cameras count as ready, playing may
  // start, and while it is the active window the live images of both cameras keep coming.
  const int qvImages = qv->live.images.load(), wkImages = wk->live.images.load();
  CThumbnailDoc* sync = OpenSyncDisplay(Manager(), SyncGrid{2, 1}, {qvDoc, wkDoc});
  ASSERT_NE(sync, nullptr);
  ASSERT_TRUE(WaitFor([&] { return Frame().GetActiveDoc() == sync; }, kStepLimit));
  auto* window = dynamic_cast<CThumbnailChildFrame*>(Frame().MdiArea()->activeSubWindow());
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->CameraMembersReady());
  EXPECT_TRUE(window->CanPlay());
  EXPECT_TRUE(WaitFor([&] {
    return qv->live.images.load() > qvImages + 2 && wk->live.images.load() > wkImages + 2;
  }, kStepLimit)) << "qv " << qv->live.images.load() - qvImages << ", wk " << wk->live.images.load() - wkImages;
  ShotOfProgram("many_cameras_sync_display.png");
  ASSERT_TRUE(WaitFor([] { return EndSyncDisplay(Manager()); }, kStepLimit));
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts();
}

// A recording of all three cameras started from the window in front (the QV window, or the VOKA
// Eye's): once every camera is READY with its recording (the QV camera's 30 frames, the WK
// camera's 50 and the VOKA Eye's 120), the playback bar shows the recording of the window in
// front, not that of a camera behind it that reported its end later, and the camera list can be
// used, just as when that window is brought to the front again.
class BarsAfterRecording : public ManyCamerasRoad, public ::testing::WithParamInterface<const char*> {};

TEST_P(BarsAfterRecording, ShowTheRecordingOfTheWindowInFront) {
  wk->tt.triggerFrames = 50;
  ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
  const bool qvInFront = std::string(GetParam()) == "QV";
  CDevCtlDoc* front = qvInFront ? qvDoc : vokaDoc;
  const int frames = qvInFront ? 30 : 120;
  ASSERT_NO_FATAL_FAILURE(RecordAllFrom(front));
  ASSERT_EQ(CameraDocs().size(), 3u) << States();
  // Everything the recording's end sets off has run.
  ASSERT_TRUE(RunQueuedWork());
  ASSERT_EQ(Frame().GetActiveDoc(), front);
  const BarsShown after = Bars();
  ShotOfProgram(qvInFront ? "many_cameras_recorded_qv.png" : "many_cameras_recorded_voka.png");

  // The same window brought to the front anew, as a user clicking it.
  ActivateWindowOf(wkDoc);
  ASSERT_TRUE(WaitFor([&] { return Frame().GetActiveDoc() == wkDoc && Frame().isEnabled(); }, kStepLimit));
  ActivateWindowOf(front);
  ASSERT_TRUE(WaitFor([&] { return Frame().GetActiveDoc() == front && Frame().isEnabled(); }, kStepLimit));
  ASSERT_TRUE(RunQueuedWork());
  const BarsShown again = Bars();
  EXPECT_TRUE(again.listEnabled) << again;
  EXPECT_EQ(again.end - again.begin + 1, frames) << again;
  EXPECT_EQ(after, again);
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts();
}

INSTANTIATE_TEST_SUITE_P(Windows, BarsAfterRecording, ::testing::Values("QV", "VOKA"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// With the VOKA Eye camera alone in the camera table, Open Camera still has the QV and WK
// cameras searched for; the only registered camera, found, is then chosen without the camera
// selection being shown, and only its window opens.
TEST_F(ManyCamerasRoad, OpenCameraWithOneRegisteredCameraSearchesAndChoosesItWithoutAsking) {
  std::ofstream(ProgramRoot() / "prog" / "TORMAVEX.tbl") << "voka1," << voka.Address() << ",voka,1\n";
  const int qvAsked = qv->searchRequests.load(), wkAsked = wk->searchRequests.load();
  bool shown = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* select = dynamic_cast<CCameraSelect*>(QApplication::activeModalWidget());
    if (!select || !select->WasShown()) return;
    shown = true;
    select->reject();
  });
  watch.start(10);
  ASSERT_TRUE(ClickMenuItemOnceEnabled(32823));
  const bool opened = WaitFor([&] {
    vokaDoc = CameraDocOf({kTmplV4});
    return vokaDoc && vokaDoc->IsCameraConnected() && vokaDoc->IsStateReady() && Frame().isEnabled();
  }, std::chrono::seconds(150));
  watch.stop();
  ASSERT_TRUE(opened) << States() << BoxTexts();
  EXPECT_FALSE(shown);
  EXPECT_GT(qv->searchRequests.load(), qvAsked);
  EXPECT_GT(wk->searchRequests.load(), wkAsked);
  EXPECT_EQ(CameraDocs().size(), 1u) << States();
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts();
}

// The automatic record loop (AUTOSEQ, three cycles, recording at once) started by the end of
// the connection: every cycle downloads each camera into the user's data folder, one file per
// camera and cycle named with the cycle's time stamp, each of which opens as a recording; the
// loop ends with its completion message. The download range of the options (frames 40 to 80 at
// the stand-ins' 1000 fps) lies beyond the QV and WK recordings (frames 0 to 29), which therefore
// save whole, and inside the VOKA Eye's (0 to 119): the cycle's common window then runs from the
// start of the QV and WK recordings to frame 80, and every camera's download covers that window
// of its recording, the VOKA Eye's too (its own range alone would begin at frame 40).
TEST_F(ManyCamerasRoad, AutomaticRecordLoopDownloadsEveryCameraInEachOfThreeCycles) {
  constexpr int kCycles = 3, kDownloadStep = 5;
  struct Restore {
    ~Restore() {
      AppOptions& o = App().options;
      o.zelo.autoSeq = 0;
      o.zelo.autoSeqCount = 1;
      o.debug.autoSeqAutoTrig = 0;
      o.option.pkvdDownloadRange = 0;
      o.zelo.invalidDloadRangeBeg = o.zelo.invalidDloadRangeEnd = 1;
      o.zelo.dloadRangeBeg.clear();
      o.zelo.dloadRangeEnd.clear();
    }
  } restore;
  AppOptions& o = App().options;
  o.zelo.autoSeq = 1;
  o.zelo.autoSeqCount = kCycles;
  o.debug.autoSeqAutoTrig = 1;
  o.option.pkvdDownloadRange = 1;
  o.zelo.invalidDloadRangeBeg = o.zelo.invalidDloadRangeEnd = 0;
  o.zelo.dloadRangeBeg = "0.040";
  o.zelo.dloadRangeEnd = "0.080";
  auto* bar = dynamic_cast<CZeloBar*>(Frame().ZeloBar());
  ASSERT_NE(bar, nullptr);
  bar->SetAutoSequence(true);
  const fs::path folder = App().options.dataFolder;
  ASSERT_FALSE(folder.empty());
  fs::create_directories(folder);
  for (const auto& e : fs::directory_iterator(folder)) fs::remove_all(e.path());
  // Each cycle's download as it runs: the common window the bar computes for each camera and
  // the frames of the camera's recording that window covers, by camera name.
  struct Window {
    double start = std::nan(""), end = std::nan("");
    int32_t first = 0, last = -1;
  };
  std::vector<std::map<std::string, Window>> windows;
  bar->observer = [&](platform::window::UINT message, platform::window::WPARAM, platform::window::LPARAM) {
    if (message != cambar::kMsgMultiDownload || bar->LoopStep() != kDownloadStep || windows.size() > bar->LoopCount())
      return;
    std::map<std::string, Window>& cycle = windows.emplace_back();
    for (CDevCtlDoc* doc : CameraDocs()) {
      Window w;
      bar->ComputeSyncTimes(*doc, w.start, w.end);
      TimesToFrameRange(doc->GetBlockList(), doc->GetRecordRateNumber(), 0, w.start, w.end, w.first, w.last);
      cycle[doc->GetDisplayName()] = w;
    }
  };
  ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
  const bool ended = WaitFor([&] { return !boxes.calls().empty() && !bar->IsAutoSequence(); }, std::chrono::seconds(300));
  bar->observer = nullptr;
  ASSERT_TRUE(ended) << "cycle " << bar->LoopCount() << " step " << bar->LoopStep() << States();
  ASSERT_EQ(boxes.calls().size(), 1u) << BoxTexts();
  EXPECT_EQ(boxes.calls().front().text, "Auto Record/Download has been completed.");
  boxes.clear();
  ASSERT_EQ(windows.size(), static_cast<size_t>(kCycles));
  for (const auto& cycle : windows) {
    ASSERT_EQ(cycle.size(), 3u);
    // One window for all cameras: from the QV and WK recordings' start to the range's end.
    for (const auto& [name, w] : cycle) {
      EXPECT_NEAR(w.start, 0.0, 1e-6) << name;
      EXPECT_NEAR(w.end, 0.080, 1e-6) << name;
    }
  }

  // "<cycle stamp>_<camera name>.pkv": every camera in every cycle, the stamps in cycle order.
  std::map<std::string, std::map<std::string, fs::path>> cycles;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    const size_t cut = name.find('_');
    ASSERT_NE(cut, std::string::npos) << name;
    ASSERT_EQ(e.path().extension(), ".pkv") << name;
    cycles[name.substr(0, cut)][e.path().stem().string().substr(cut + 1)] = e.path();
  }
  ASSERT_EQ(cycles.size(), static_cast<size_t>(kCycles));
  const std::set<std::string> cameras{qvDoc->GetDisplayName(), wkDoc->GetDisplayName(), vokaDoc->GetDisplayName()};
  size_t index = 0;
  for (const auto& [stamp, files] : cycles) {
    const std::map<std::string, Window>& cycle = windows[index++];
    std::set<std::string> names;
    for (const auto& [camera, file] : files) {
      names.insert(camera);
      SCOPED_TRACE(file.filename().string());
      // The QV stand-in's recording comes down whole, and opens like the others.
      if (camera == qvDoc->GetDisplayName())
        EXPECT_EQ(fs::file_size(file), static_cast<uintmax_t>(qv->tt.RecordingBytes()));
      ASSERT_TRUE(Manager().OpenDocumentFile(file.string())) << BoxTexts();
      CLuvexDoc* opened = nullptr;
      for (CLuvexDoc* d : Manager().AllDocuments())
        if (d->GetFullPath() == file.string()) opened = d;
      ASSERT_NE(opened, nullptr);
      ASSERT_EQ(opened->GetBlockList().GetCount(), 1);
      const SBIITEM& saved = opened->GetBlockList().GetBlock(0);
      const auto w = cycle.find(camera);
      ASSERT_NE(w, cycle.end());
      EXPECT_EQ(saved.recStart, w->second.first);
      EXPECT_EQ(saved.recEnd, w->second.last);
      opened->OnCloseDocument();
      QApplication::processEvents();
    }
    EXPECT_EQ(names, cameras) << stamp;
  }
  // The window reaches frame 80 of the VOKA Eye's recording and the ends of the others'.
  EXPECT_EQ(windows.front().at(vokaDoc->GetDisplayName()).first, 0);
  EXPECT_EQ(windows.front().at(vokaDoc->GetDisplayName()).last, 80);
  EXPECT_EQ(windows.front().at(wkDoc->GetDisplayName()).last, 29);
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts();
}

// One-shot control over the three cameras: started from a camera window's menu, every cycle
// records each camera, downloads its recording into the one-shot folder, converts it to the
// TIFF sequence the options name and records again, until the user stops it from the loop's
// window. Every cycle converts each camera's recording anew: of the QV and WK cameras the
// one-shot range the program sets on them (the trigger frame), of the VOKA Eye camera, whose
// server reads the frames it saves, the whole recording.
TEST_F(ManyCamerasRoad, OneShotControlConvertsEveryCamerasRecordingInEachCycleUntilStopped) {
  constexpr int kCycles = 3, kOneShotCommand = 33071, kTiffType = 2, kRestartStep = 8;
  const fs::path oneShot = FreshFolder("one-shot");
  // The options go back however the test ends.
  struct Restore {
    ~Restore() {
      App().options.tumbleVox.enable = 0;
      App().options.debug.autoSeqAutoTrig = 0;
    }
  } restore;
  App().options.tumbleVox.enable = 1;
  App().options.tumbleVox.saveFolder = oneShot.string();
  App().options.tumbleVox.convType = kTiffType;
  App().options.debug.autoSeqAutoTrig = 1;
  auto* bar = dynamic_cast<CZeloBar*>(Frame().ZeloBar());
  ASSERT_NE(bar, nullptr);
  // Each cycle as the loop reaches its restart: the TIFFs written since the cycle before, by the
  // name they begin with ("<camera>_<number>_<frame>.tif").
  std::vector<std::map<std::string, int>> cycles;
  auto since = fs::file_time_type::clock::now();
  bar->observer = [&](platform::window::UINT message, platform::window::WPARAM step, platform::window::LPARAM) {
    if (message != cambar::kMsgAutoSequence || step != kRestartStep) return;
    std::map<std::string, int> written;
    for (const auto& e : fs::directory_iterator(oneShot)) {
      const std::string stem = e.path().stem().string();
      if (e.path().extension() == ".tif" && stem.size() > 18 && fs::last_write_time(e.path()) >= since)
        ++written[stem.substr(0, stem.size() - 18)];
    }
    cycles.push_back(written);
    since = fs::file_time_type::clock::now();
  };
  ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
  ActivateWindowOf(wkDoc);
  ASSERT_TRUE(WaitFor([&] { return Frame().GetActiveDoc() == wkDoc; }, kStepLimit));
  ASSERT_TRUE(ClickInFront(kOneShotCommand));
  ASSERT_TRUE(WaitFor([&] { return bar->IsAutoSequence(); }, kStepLimit)) << BoxTexts();
  auto* window = dynamic_cast<CAutoSeqDlg*>(bar->AutoSeqDlg());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle().toStdString(), "One-shot control...");
  EXPECT_TRUE(window->CountLabel().empty());
  EXPECT_TRUE(window->CountText().empty());
  const bool cycled = WaitFor([&] { return cycles.size() >= static_cast<size_t>(kCycles) || !bar->IsAutoSequence(); },
                              std::chrono::seconds(300));
  bar->observer = nullptr;
  ASSERT_TRUE(cycled) << "cycles " << cycles.size() << ", step " << bar->LoopStep() << States() << BoxTexts();
  // Stopped from the loop's window: the loop ends and every camera is back in READY.
  window = dynamic_cast<CAutoSeqDlg*>(bar->AutoSeqDlg());
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(ClickButton(window, CAutoSeqDlg::kCancelId));
  ASSERT_TRUE(WaitFor([&] { return !bar->IsAutoSequence() && bar->AllDocsInState("READY", -1) && Frame().isEnabled(); },
                      kStepLimit)) << "step " << bar->LoopStep() << States() << BoxTexts();
  EXPECT_EQ(bar->AutoSeqDlg(), nullptr);
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts();

  // Every cycle wrote one TIFF per frame each camera gave (the stand-ins record the same each
  // time), each a colour picture of the camera's frame size.
  struct Camera {
    int frames = 0;
    uint32_t width = 0, height = 0;
  };
  std::map<std::string, Camera> cameras;
  std::map<std::string, int> frames;
  for (CDevCtlDoc* doc : {qvDoc, wkDoc, vokaDoc}) {
    const std::string name = fs::path(doc->m_tumbleVox.text6).stem().string();
    ASSERT_GT(name.size(), 9u) << doc->GetDisplayName();
    Camera& camera = cameras[name.substr(0, name.size() - 9)];
    if (doc == vokaDoc) {
      const SBILIST& blocks = doc->GetBlockList();
      for (int i = 0; i < blocks.GetCount(); ++i) camera.frames += blocks.GetBlock(i).recEnd - blocks.GetBlock(i).recStart + 1;
    } else {
      const v6cam::TtCamera& tt = (doc == qvDoc ? qv : wk)->tt;
      EXPECT_EQ(tt.SaveRanges(), (std::vector<v6cam::FrameRange>{{0, 0}})) << doc->GetDisplayName();
      camera.frames = static_cast<int>(tt.DownloadFrames());
    }
    camera.width = doc == vokaDoc ? voka.model().switches().frameWidth.load() : kRecordedWidth;
    camera.height = doc == vokaDoc ? voka.model().switches().frameHeight.load() : kRecordedHeight;
    frames[name.substr(0, name.size() - 9)] = camera.frames;
  }
  for (size_t c = 0; c < cycles.size(); ++c) EXPECT_EQ(cycles[c], frames) << "cycle " << c + 1;
  for (const fs::path& tif : FilesWith(oneShot, ".tif")) {
    const std::string stem = tif.stem().string();
    const Camera& camera = cameras[stem.substr(0, stem.size() - 18)];
    ulvo::TiffFile tiff;
    ASSERT_EQ(tiff.Read(tif.string(), 0), 1) << tif;
    EXPECT_EQ(tiff.GetImageWidth(), camera.width) << tif;
    EXPECT_EQ(tiff.GetImageLength(), camera.height) << tif;
    EXPECT_EQ(tiff.GetSamplesPerPixel(), 3u) << tif;
  }
}

// The WK camera's own download, with "Automatic format conversion" ticked in its save dialog:
// the camera's window asks for the conversion (AVI, a typed name), the recording comes down and
// opens, and the conversion that follows writes the AVI of the whole recording.
TEST_F(ManyCamerasRoad, OneCamerasDownloadWithAutomaticConversionEndsWithTheConvertedFile) {
  SBIITEM recorded;
  ASSERT_NO_FATAL_FAILURE(RecordOnTheWkCamera(recorded));
  const int frames = recorded.recEnd - recorded.recStart + 1;
  const fs::path folder = FreshFolder("one-camera-autoconv");
  const fs::path file = folder / "wk-dl.pkv", avi = folder / "clip.avi";
  bool conversionAnswered = false;
  const bool* saveAnswered = AnswerWkSaveDialog(file, recorded, [&] {
    // The conversion is asked once the save dialog has closed.
    WhenModalOf<CAutoConvFileSaveDlg>([&](CAutoConvFileSaveDlg& conversion) {
      conversion.setDirectory(QString::fromStdString(folder.string()));
      conversion.SelectFilterForType(kAviType);
      conversion.OnTypeChange();
      ASSERT_TRUE(testing::TypeFileName(conversion, QStringLiteral("clip"), avi.string())) << conversion.GetPathName();
      QTest::keyClick(conversion.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")), Qt::Key_Return);
      conversionAnswered = true;
    });
  });
  ASSERT_TRUE(ClickInFront(kDownloadCommand));
  ASSERT_TRUE(WaitFor([&] { return *saveAnswered && conversionAnswered; })) << BoxTexts();
  ASSERT_TRUE(WaitFor([&] {
    std::error_code ec;
    return fs::file_size(file, ec) == static_cast<uintmax_t>(wk->tt.RecordingBytes());
  }, kStepLimit)) << file << BoxTexts();
  ASSERT_TRUE(WaitFor([&] { return fs::exists(avi) && Frame().isEnabled(); }, kStepLimit)) << BoxTexts();
  // Written whole before it is read back.
  ASSERT_TRUE(WaitFor([&] {
    ulvo::AVI2 written(avi.string(), 1);
    return written.Parse() == 1 && written.GetFrameCount(0) == frames;
  }, kStepLimit));
  ExpectAvi(avi, frames, kRecordedWidth, kRecordedHeight);
  KeepSample(avi, "one_camera_autoconv.avi");
  ShotOfProgram("one_camera_autoconv.png");
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts();
}

// The WK camera's download into a folder whose drive allows only half the recording above the
// download margin (the watcher's free-space query answers that limit less what the folder
// holds): once the drive is full the camera's save is stopped, the user is told why and that
// the file keeps only what came down, and the file on the drive is a recording that opens.
TEST_F(ManyCamerasRoad, ADownloadThatFillsItsDriveStopsWithTheDiskFullMessage) {
  SBIITEM recorded;
  ASSERT_NO_FATAL_FAILURE(RecordOnTheWkCamera(recorded));
  const fs::path folder = FreshFolder("one-camera-disk-full");
  const fs::path file = folder / "wk-full.pkv";
  const int64_t recording = wk->tt.RecordingBytes();
  const uint64_t margin = static_cast<uint64_t>(std::max(0, App().options.zelo.dloadMargin)) * 1024 * 1024;
  const std::string drive = CDiskCheck::GetRootPath(folder.string());
  CDiskCheck* watcher = Frame().DiskCheck();
  ASSERT_NE(watcher, nullptr);
  // The checks that found less free than the margin: the drive full to the program.
  auto foundFull = std::make_shared<std::atomic<int>>(0);
  watcher->SetFreeSpaceQuery([=](const std::string& root) -> std::optional<uint64_t> {
    if (root != drive) return CDiskCheck::StatvfsFreeSpace(root);
    uint64_t used = 0;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(folder, ec))
      if (e.is_regular_file(ec)) used += e.file_size(ec);
    const uint64_t limit = margin + static_cast<uint64_t>(recording / 2);
    const uint64_t free = used >= limit ? 0 : limit - used;
    if (free < margin) ++*foundFull;
    return free;
  });
  // The camera serves the recording in small pieces and holds the save past the limit until the
  // watcher has had time to see it; then one more piece comes down, whose progress finds the
  // drive full and stops the camera, which ends the download it serves.
  constexpr int kChunk = 4096;
  wk->data.chunkBytes = kChunk;
  wk->data.holdAfter = recording * 3 / 5;
  const int stops = wk->tt.Stops();
  const bool* saveAnswered = AnswerWkSaveDialog(file, recorded, [] {}, false);
  ASSERT_TRUE(ClickInFront(kDownloadCommand));
  ASSERT_TRUE(WaitFor([&] { return *saveAnswered && wk->data.heldReplies.load() > 0; }, kStepLimit)) << BoxTexts();
  // Held until the watcher has found the drive full, and checked again after that.
  ASSERT_TRUE(WaitFor([&] { return foundFull->load() >= 2; }, kStepLimit)) << BoxTexts();
  wk->data.holdAfter = recording * 3 / 5 + kChunk;
  ASSERT_TRUE(WaitFor([&] { return wk->tt.Stops() > stops; }, kStepLimit)) << BoxTexts();
  ASSERT_TRUE(WaitFor([&] { return !boxes.calls().empty() && Frame().isEnabled(); }, kStepLimit)) << BoxTexts();
  wk->data.holdAfter = -1;
  watcher->SetFreeSpaceQuery({});
  // Cut where the camera stopped, not the whole recording.
  std::error_code missing;
  const uintmax_t cutSize = fs::file_size(file, missing);
  ASSERT_FALSE(missing) << BoxTexts();
  EXPECT_LT(cutSize, static_cast<uintmax_t>(recording));
  EXPECT_GE(cutSize, static_cast<uintmax_t>(recording / 2));
  // Why it stopped, and that the file holds only the part that came down.
  ASSERT_EQ(boxes.calls().size(), 2u) << BoxTexts();
  const std::string why = boxes.calls()[0].text, kept = boxes.calls()[1].text;
  EXPECT_NE(why.find("Download was aborted."), std::string::npos) << why;
  EXPECT_NE(why.find(file.string() + " Cause : Disk Full."), std::string::npos) << why;
  EXPECT_NE(kept.find("was stopped before its end"), std::string::npos) << kept;
  EXPECT_NE(kept.find(file.string()), std::string::npos) << kept;
  boxes.clear();
  // What is on the drive opens as the frames that came down; its header still names the whole
  // recording, so the open tells the file cut short.
  auto* opened = dynamic_cast<CLuvexDoc*>(Manager().OpenDocument(file.string()));
  ASSERT_NE(opened, nullptr) << BoxTexts();
  ASSERT_EQ(boxes.calls().size(), 1u) << BoxTexts();
  EXPECT_NE(boxes.calls()[0].text.find(file.string() + " is cut short"), std::string::npos) << BoxTexts();
  boxes.clear();
  ASSERT_GE(opened->GetBlockList().GetCount(), 1);
  const SBIITEM& left = opened->GetBlockList().GetBlock(0);
  EXPECT_GE(left.recStart, recorded.recStart);
  EXPECT_LE(left.recEnd, recorded.recEnd);
  opened->OnCloseDocument();
  ShotOfProgram("one_camera_disk_full.png");
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts();
}

}  // namespace
}  // namespace pelmora::road
