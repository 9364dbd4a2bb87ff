// The automatic record loop through the program as main() builds it, over a QV camera with two
// heads (a DE-5), a WK and a VOKA Eye camera on loopback, with nothing answered for the user:
// every box that opens is read and answered with a mouse click on its button. The loop starts
// with the connection (AUTOSEQ) and records at once in each cycle. The cameras' exposure timings
// go together (the program puts them in EST mode), so no timing report is due.
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/ui/CustomMsgDlg.h"
#include "pelmora/appcmds/tests/CameraStandIns.h"
#include "pelmora/appcmds/tests/MarkShown.h"
#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "pelmora/appcmds/tests/RecordedFrames.h"
#include "pelmora/appcmds/tests/ThreeCameraRoad.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/autoseq/AutoSeqDlg.h"
#include "pelmora/camdocs/camsel/CameraSelect.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/setdlg/WarningDisp.h"
#include "pelmora/shell/MainFrame.h"

namespace pelmora::road {
namespace {

constexpr int kLoopOpenCamera = 32823;
constexpr uint16_t kLoopQvCid = 5, kLoopWkCid = 7;
constexpr int kCycles = 3;
constexpr auto kLoopConnectLimit = std::chrono::seconds(150);
constexpr auto kLoopLimit = std::chrono::seconds(300);
// How long the loop may take to end after Cancel: its 30 s for the cameras' stops and downloads
// to end, and time for the program to act on it.
constexpr auto kCancelLimit = std::chrono::seconds(30 + 15);
const std::string kCompleted = "Auto Record/Download has been completed.";
const std::string kConnectionLost = "The connection to the camera was lost.";
const std::string kDownloadFailed = "Download failed.";

std::string ErrorLog() {
  std::stringstream text;
  text << std::ifstream(ProgramRoot() / "prog" / "PelmoraError.log").rdbuf();
  return text.str();
}

// Every dialog a user would have to answer, as it opened: its text, answered with a mouse click
// on its first button (OK). Notices that need no answer are read and closed the same way.
class BoxReader {
 public:
  BoxReader() {
    QObject::connect(&poll_, &QTimer::timeout, [this] { Look(); });
    poll_.start(20);
  }
  std::vector<std::string> texts;  // in order: "modal: <text>" or "notice: <text>"

  std::string All() const {
    std::string all;
    for (const std::string& t : texts) all += " [" + t + "]";
    return all;
  }
  size_t Count(const std::string& part) const {
    size_t n = 0;
    for (const std::string& t : texts) n += t.find(part) != std::string::npos ? 1 : 0;
    return n;
  }

 private:
  void Look() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible() || answered_.count(w) != 0) continue;
      QPushButton* ok = nullptr;
      std::string text;
      if (auto* custom = qobject_cast<CCustomMsgDlg*>(w)) {
        text = custom->MessageEdit()->toPlainText().toStdString();
        ok = custom->findChild<QPushButton*>(QStringLiteral("id1"));
      } else if (auto* box = qobject_cast<QMessageBox*>(w)) {
        text = box->text().toStdString();
        ok = qobject_cast<QPushButton*>(box->buttons().value(0));
      } else {
        continue;
      }
      if (!ok || !ok->isVisible()) continue;
      answered_.insert(w);
      texts.push_back(std::string(w->isModal() ? "modal: " : "notice: ") + text);
      // Offscreen, in front of the main window it was opened over.
      EXPECT_TRUE(w->isModal() || (w->parentWidget() && w->parentWidget()->window() == &Frame())) << text;
      QTest::mouseClick(ok, Qt::LeftButton);
      return;
    }
  }
  QTimer poll_;
  std::set<QWidget*> answered_;
};

class AutoLoopRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = FreshFolder("AutoLoopRoad");
    v6cam::Options qvOptions = QvStandInOptions(kLoopQvCid);
    qvOptions.headKinds = {2, 0, 0, 0, 4};
    qv = std::make_unique<v6cam::V6Camera>(qvOptions);
    wk = std::make_unique<v6cam::V6Camera>(WkStandInOptions(kLoopWkCid));
    for (v6cam::V6Camera* camera : {qv.get(), wk.get()}) ASSERT_TRUE(camera->Start()) << camera->Error();
    PointServerAt("SOFTWARE\\vey\\ZELO_V5", qv->SearchPort());
    PointServerAt("SOFTWARE\\vey\\ZELO_V6", wk->SearchPort());
    ASSERT_NO_FATAL_FAILURE(StartVokaStandIn(voka, 0x71, folder, gainFile));
    std::ofstream(ProgramRoot() / "prog" / "TORMAVEX.tbl")
        << "qv-heads,127.0.0.1,qv5,5\nvoka1," << voka.Address() << ",voka,1\n";
    AppOptions& o = App().options;
    o.zelo.autoSeq = 1;
    o.zelo.autoSeqCount = kCycles;
    o.debug.autoSeqAutoTrig = 1;
    bar = dynamic_cast<CZeloBar*>(Frame().ZeloBar());
    ASSERT_NE(bar, nullptr);
    bar->SetAutoSequence(true);
    data = App().options.dataFolder;
    ASSERT_FALSE(data.empty());
    fs::create_directories(data);
    for (const auto& e : fs::directory_iterator(data)) fs::remove_all(e.path());
    reader.texts.clear();  // the VOKA Eye's initial setting is no part of the road
  }

  void TearDown() override {
    AppOptions& o = App().options;
    o.zelo.autoSeq = 0;
    o.zelo.autoSeqCount = 1;
    o.debug.autoSeqAutoTrig = 0;
    fs::remove(ProgramRoot() / "prog" / "TORMAVEX.tbl");
    if (!gainFile.empty()) fs::remove(gainFile);
    Manager().OnCloseAll();
    if (bar) bar->DisconnectAll();
    WaitFor([] { return CameraDocs().empty(); }, std::chrono::seconds(20));
    EXPECT_TRUE(WaitFor([] { return Frame().isEnabled(); }, std::chrono::seconds(20)));
  }

  // File > Open Camera; the camera selection is answered OK with the mouse once it lists the
  // cameras; the loop starts with the connection.
  void OpenAllCameras() {
    QPointer<QTimer> poll = new QTimer();
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll] {
      auto* select = dynamic_cast<CCameraSelect*>(QApplication::activeModalWidget());
      if (!select || !select->WasShown() || select->List()->rowCount() < 3) return;
      poll->stop();
      poll->deleteLater();
      EXPECT_TRUE(ClickButton(select, 1));
    });
    poll->start();
    ASSERT_TRUE(ClickMenuItemOnceEnabled(kLoopOpenCamera));
    ASSERT_TRUE(WaitFor([&] {
      docs.clear();
      for (CDevCtlDoc* d : CameraDocs())
        if (d->IsCameraConnected()) docs.push_back(d);
      // The loop's first cycle has begun (the connection's end counts it in the loop's window).
      auto* window = dynamic_cast<CAutoSeqDlg*>(bar->AutoSeqDlg());
      return docs.size() == 4 && bar->IsAutoSequence() && window && !window->CountLabel().empty();
    }, kLoopConnectLimit)) << States() << reader.All();
    if (poll) poll->deleteLater();
  }

  // The loop's window's Cancel, clicked once it is usable: the window takes it back one event
  // after the main window goes grey, as the cameras' saves and busy windows make it now and again.
  bool ClickCancel(CAutoSeqDlg* window) {
    return WaitFor([&] { return ClickButton(window, CAutoSeqDlg::kCancelId); }, std::chrono::seconds(10));
  }

  std::string States() const {
    std::string all;
    for (CDevCtlDoc* d : CameraDocs()) all += " [" + d->GetDisplayName() + " " + d->m_strState + "]";
    return all + " cycle " + std::to_string(bar->LoopCount()) + " step " + std::to_string(bar->LoopStep());
  }

  // The loop's files: "<cycle stamp>_<camera>.pkv", by stamp and camera.
  std::map<std::string, std::map<std::string, fs::path>> Cycles() const {
    std::map<std::string, std::map<std::string, fs::path>> cycles;
    for (const auto& e : fs::directory_iterator(data)) {
      const std::string name = e.path().filename().string();
      const size_t cut = name.find('_');
      if (cut == std::string::npos || e.path().extension() != ".pkv") continue;
      cycles[name.substr(0, cut)][e.path().stem().string().substr(cut + 1)] = e.path();
    }
    return cycles;
  }

  // A file of the cycle carries the camera's name, after "(Dup)" where another scene of the
  // cycle has the name already, and the camera number of a camera that has one ("-C05": each
  // head of a camera of several heads is the camera of its own number).
  static bool IsFileOf(std::string_view camera, CDevCtlDoc& doc) {
    constexpr std::string_view kDuplicate = "(Dup)";
    while (camera.substr(0, kDuplicate.size()) == kDuplicate) camera.remove_prefix(kDuplicate.size());
    if (camera.substr(0, doc.GetNicknameText().size()) != doc.GetNicknameText()) return false;
    const std::string_view rest = camera.substr(doc.GetNicknameText().size());
    const int number = std::atoi(doc.GetCameraNumberText().c_str());
    if (rest.substr(0, 2) != "-C") return number <= 0;
    return std::atoi(std::string(rest.substr(2, 2)).c_str()) == number;
  }
  // The files of the camera.
  static size_t FilesOf(const std::map<std::string, fs::path>& files, CDevCtlDoc& doc) {
    size_t n = 0;
    for (const auto& [camera, file] : files) n += IsFileOf(camera, doc) ? 1 : 0;
    return n;
  }
  static bool HasFileOf(const std::map<std::string, fs::path>& files, CDevCtlDoc& doc) { return FilesOf(files, doc) > 0; }

  // A file of the loop opens in the program with its recording, every frame of which shows the
  // mark of the camera's frame it was recorded as; the QV and WK files hold the frames their
  // stand-ins recorded, byte for byte (each cycle records the same frames; each of the DE-5's
  // heads records its own, the file of its camera number; a file after "(Dup)" the next
  // camera's of the same name).
  void ExpectWhole(const std::string& camera, const fs::path& file) {
    SCOPED_TRACE(file.filename().string());
    std::optional<uint32_t> recorder;
    size_t later = 0;
    for (std::string_view name = camera; name.substr(0, 5) == "(Dup)"; name.remove_prefix(5)) ++later;
    for (CDevCtlDoc* d : docs)
      if (IsFileOf(camera, *d) && !d->IsVokaCamera()) {
        if (later > 0) {
          --later;
          continue;
        }
        const int head = std::atoi(d->GetHeadNumberLabel().c_str());
        const v6cam::TtCamera& tt = (d->m_tableEntry.IsWkSeries() ? wk : qv)->tt;
        recorder = tt.Recorder(head);
        const auto served = tt.Download(head);
        ASSERT_TRUE(served) << d->GetDisplayName() << " served nothing";
        ExpectSameFrames(file, WriteServedRecording(folder / "served" / file.filename(), *served));
        break;
      }
    ASSERT_TRUE(Manager().OpenDocumentFile(file.string()));
    CLuvexDoc* opened = nullptr;
    for (CLuvexDoc* d : Manager().AllDocuments())
      if (d->GetFullPath() == file.string()) opened = d;
    ASSERT_NE(opened, nullptr);
    EXPECT_GE(opened->GetBlockList().GetCount(), 1);
    auto* recording = dynamic_cast<CPkvdDoc*>(opened);
    ASSERT_NE(recording, nullptr);
    ExpectEveryFrameMarked(*recording, 0, 0, recorder);
    opened->OnCloseDocument();
    QApplication::processEvents();
  }

  std::string WarningLog() const {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* log = qobject_cast<CWarningDisp*>(w)) return log->LogText();
    return {};
  }

  fs::path folder, data;
  std::string gainFile;
  std::unique_ptr<v6cam::V6Camera> qv, wk;
  vokacam::VokaCamera voka;
  CZeloBar* bar = nullptr;
  std::vector<CDevCtlDoc*> docs;
  BoxReader reader;
};

// Three cycles: every camera has its file of each cycle, whole, and nothing waits for the user
// until the loop says it has completed. The loop's window stands over the main window.
TEST_F(AutoLoopRoad, ThreeCyclesSaveEveryCameraEachCycleAndAskNothingOnTheWay) {
  ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
  auto* window = dynamic_cast<CAutoSeqDlg*>(bar->AutoSeqDlg());
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->parentWidget(), nullptr);
  EXPECT_EQ(window->parentWidget()->window(), &Frame());
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle().toStdString(), "Auto Sequence...");
  EXPECT_EQ(window->CountLabel(), "Number of times");
  EXPECT_EQ(window->CountText(), "1/3");
  Screenshot(*window, "auto_loop_window.png");
  // What the loop's window said on the way, looked at every few milliseconds (also while the
  // program waits inside a step); while it waits for the recordings' end it names the camera it
  // waits for (the VOKA Eye, whose recording ends last).
  std::set<std::string> steps;
  struct Sample {
    int cycle, step;
    std::string text;
    std::chrono::steady_clock::time_point at;
  };
  std::vector<Sample> samples;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    auto* shown = dynamic_cast<CAutoSeqDlg*>(bar->AutoSeqDlg());
    if (!shown) return;
    steps.insert(shown->StepText());
    samples.push_back({static_cast<int>(bar->LoopCount()), bar->LoopStep(), shown->StepText(),
                       std::chrono::steady_clock::now()});
  });
  look.start(5);
  const bool ended = WaitFor([&] { return !bar->IsAutoSequence() && reader.Count(kCompleted) > 0; }, kLoopLimit);
  look.stop();
  ASSERT_TRUE(ended) << States() << reader.All();
  std::string said, vokaName;
  for (const std::string& step : steps) said += " [" + step + "]";
  for (CDevCtlDoc* d : docs)
    if (d->IsVokaCamera()) vokaName = d->GetDisplayName();
  EXPECT_EQ(steps.count("Waiting Rec End... ( " + vokaName + " )"), 1u) << said;
  // From the wait for the recordings' end to the download's start the window always says what
  // the loop waits for: "Waiting Rec End..." until the recordings have ended, then "Please
  // Wait..." through the loop's pause. That takes the VOKA Eye's recording (its controller
  // ends it 5 s after the trigger delay and then takes the recording over) and the pause: no
  // time-out is waited out on the way.
  const auto bound = std::chrono::milliseconds(5000 + App().options.zelo.autoSeqDelay + 5000);
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    SCOPED_TRACE("cycle " + std::to_string(cycle + 1));
    std::optional<std::chrono::steady_clock::time_point> waitFrom, downloadFrom;
    for (const Sample& sample : samples) {
      if (sample.cycle != cycle) continue;
      if (sample.step == 4) {
        if (!waitFrom) waitFrom = sample.at;
        EXPECT_EQ(sample.text.rfind("Waiting Rec End...", 0), 0u) << sample.text;
      } else if (sample.step == 5 && !downloadFrom) {
        if (sample.text == "Downloading...") downloadFrom = sample.at;
        else EXPECT_EQ(sample.text, "Please Wait...");
      }
    }
    ASSERT_TRUE(waitFrom && downloadFrom) << said;
    EXPECT_LE(*downloadFrom - *waitFrom, bound)
        << std::chrono::duration_cast<std::chrono::milliseconds>(*downloadFrom - *waitFrom).count() << " ms";
  }
  EXPECT_EQ(reader.texts, std::vector<std::string>{"modal: " + kCompleted}) << reader.All();

  ASSERT_EQ(docs.size(), 4u);
  const auto cycles = Cycles();
  ASSERT_EQ(cycles.size(), static_cast<size_t>(kCycles));
  for (const auto& [stamp, files] : cycles) {
    SCOPED_TRACE("cycle " + stamp);
    // A file of every camera and of each head of the DE-5 (whose heads share the camera's name
    // and have their own camera numbers).
    std::string names;
    for (const auto& [camera, file] : files) names += " " + file.filename().string();
    EXPECT_EQ(files.size(), docs.size()) << names;
    for (CDevCtlDoc* d : docs) EXPECT_EQ(FilesOf(files, *d), 1u) << d->GetDisplayName() << ":" << names;
    for (const auto& [camera, file] : files) ExpectWhole(camera, file);
  }
}

// The WK stand-in goes away in the second cycle's ARM: the user is told which camera went and
// why, in the warning log and the error log; the loop goes on with the others, whose files of
// every cycle are whole, and its end names the WK's files of the second and third cycles as
// lost instead of saying that it completed.
TEST_F(AutoLoopRoad, ACameraLostInACycleIsToldAndTheOthersGoOnToTheEnd) {
  const size_t errorLogFrom = ErrorLog().size();
  ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
  CDevCtlDoc* lost = nullptr;
  for (CDevCtlDoc* d : docs)
    if (d->m_tableEntry.IsWkSeries()) lost = d;
  ASSERT_NE(lost, nullptr);
  const std::string lostName = lost->GetDisplayName();
  ASSERT_TRUE(WaitFor([&] { return bar->LoopCount() >= 1 && bar->LoopStep() >= 2; }, kLoopLimit)) << States();
  ASSERT_EQ(bar->LoopCount(), 1u) << "the WK camera is to go in the second cycle";
  wk->Stop();
  // Told which camera went and why.
  const std::string went = "[" + lostName + "]" + kConnectionLost;
  ASSERT_TRUE(WaitFor([&] { return WarningLog().find(went) != std::string::npos; }, std::chrono::seconds(60)))
      << States() << reader.All() << " log: " << WarningLog();
  const bool ended = WaitFor([&] { return !bar->IsAutoSequence() && reader.Count("Download failed.") > 0; }, kLoopLimit);
  ASSERT_TRUE(ended) << States() << reader.All() << " log: " << WarningLog();
  EXPECT_EQ(reader.Count(kCompleted), 0u) << reader.All();
  // The end names the lost camera's files of the cycles after its loss, and nothing else.
  ASSERT_EQ(reader.texts.size(), 1u) << reader.All();
  const std::string end = reader.texts.back();
  EXPECT_EQ(end, "modal: Download failed.\n\t2/3 " + lostName + "\n\t3/3 " + lostName) << end;
  const std::string errors = ErrorLog().substr(errorLogFrom);
  EXPECT_NE(errors.find(went), std::string::npos) << errors;
  for (const char* cycle : {"2/3 ", "3/3 "})
    EXPECT_NE(errors.find("cycle " + std::string(cycle) + lostName + " has no file"), std::string::npos)
        << cycle << errors;
  const auto cycles = Cycles();
  ASSERT_EQ(cycles.size(), static_cast<size_t>(kCycles));
  size_t cycle = 0;
  for (const auto& [stamp, files] : cycles) {
    SCOPED_TRACE("cycle " + stamp);
    EXPECT_EQ(FilesOf(files, *lost), cycle++ == 0 ? 1u : 0u);
    for (CDevCtlDoc* d : docs)
      if (d != lost) EXPECT_EQ(FilesOf(files, *d), 1u) << d->GetDisplayName();
    for (const auto& [camera, file] : files) ExpectWhole(camera, file);
  }
  EXPECT_TRUE(Frame().isEnabled());
  Screenshot(Frame(), "auto_loop_camera_lost.png");
}

// Cancel while a camera's download hangs (the WK stand-in holds its data half-way): the loop
// ends within its bound, the program is usable again and nothing says the loop completed.
TEST_F(AutoLoopRoad, CancelEndsTheLoopWhileADownloadHangs) {
  constexpr int kChunk = 4096;
  wk->data.chunkBytes = kChunk;
  wk->data.holdAfter = wk->tt.RecordingBytes() / 2;
  ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
  ASSERT_TRUE(WaitFor([&] { return wk->data.heldReplies.load() > 0; }, kLoopLimit)) << States() << reader.All();
  auto* window = dynamic_cast<CAutoSeqDlg*>(bar->AutoSeqDlg());
  ASSERT_NE(window, nullptr);
  const auto cancelled = std::chrono::steady_clock::now();
  ASSERT_TRUE(ClickCancel(window));
  const bool ended = WaitFor([&] { return !bar->IsAutoSequence() && Frame().isEnabled(); }, kCancelLimit);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - cancelled);
  EXPECT_TRUE(ended) << "not ended " << took.count() << " ms after Cancel;" << States() << reader.All();
  wk->data.holdAfter = -1;
  EXPECT_TRUE(WaitFor([&] { return bar->AutoSeqDlg() == nullptr; }, kCancelLimit));
  ASSERT_TRUE(RunQueuedWork());
  EXPECT_EQ(reader.Count(kCompleted), 0u) << reader.All();
  EXPECT_TRUE(Frame().isEnabled());
}

// Cancel while two cameras go silent in the middle of their saves (the QV and the WK stand-in
// hold their data half-way and answer nothing more): the loop ends within its one bound however
// many cameras do not answer their stop, the user is told which cameras were still saving (or,
// where their connections time out first, that they were lost), the program is usable again and
// nothing says the loop completed.
TEST_F(AutoLoopRoad, CancelEndsTheLoopWithinItsBoundWhileCamerasGoSilentMidSave) {
  constexpr int kChunk = 4096;
  for (v6cam::V6Camera* camera : {qv.get(), wk.get()}) {
    camera->data.chunkBytes = kChunk;
    camera->data.holdAfter = camera->tt.RecordingBytes() / 2;
  }
  ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
  ASSERT_TRUE(WaitFor([&] { return qv->data.heldReplies.load() > 0 && wk->data.heldReplies.load() > 0; }, kLoopLimit))
      << States() << reader.All();
  for (v6cam::V6Camera* camera : {qv.get(), wk.get()}) camera->faults.silent = true;
  auto* window = dynamic_cast<CAutoSeqDlg*>(bar->AutoSeqDlg());
  ASSERT_NE(window, nullptr);
  const size_t logBefore = ErrorLog().size();
  const size_t warningsBefore = WarningLog().size();
  const auto cancelled = std::chrono::steady_clock::now();
  ASSERT_TRUE(ClickCancel(window));
  const auto clicked = std::chrono::steady_clock::now();
  // A silent camera's connection may time out before the Cancel's deadline: it is then told
  // as lost and its download ends with it.
  const auto silentOnesDetached = [&] {
    return std::none_of(docs.begin(), docs.end(), [](CDevCtlDoc* d) { return !d->IsVokaCamera() && d->IsCameraConnected(); });
  };
  const bool ended = WaitFor(
      [&] { return !bar->IsAutoSequence() && Frame().isEnabled() && (!reader.texts.empty() || silentOnesDetached()); },
      kCancelLimit);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - cancelled);
  EXPECT_TRUE(ended) << "not ended " << took.count() << " ms after Cancel;" << States() << reader.All();
  if (reader.texts.empty()) {
    // Each silent camera is told after the Cancel, in the warning log (lost, or its download
    // failed when its stop timed out first) and in the error log.
    const std::string warnings = WarningLog().substr(warningsBefore);
    const std::string errors = ErrorLog().substr(logBefore);
    for (CDevCtlDoc* d : docs) {
      if (d->IsVokaCamera()) continue;
      const std::string name = "[" + d->GetDisplayName() + "]";
      EXPECT_TRUE(warnings.find(name + kConnectionLost) != std::string::npos ||
                  warnings.find(name + kDownloadFailed) != std::string::npos)
          << name << "\n" << warnings;
      EXPECT_NE(errors.find(d->GetDisplayName()), std::string::npos) << name << "\n" << errors;
    }
  } else {
    // The one box names the silent cameras whose save had not ended, and no other.
    ASSERT_EQ(reader.texts.size(), 1u) << reader.All();
    const std::string& box = reader.texts.front();
    EXPECT_EQ(box.rfind("modal: Download was aborted.\n", 0), 0u) << box;
    const auto named = [&box](CDevCtlDoc* d) { return box.find("  " + d->GetDisplayName() + "\n") != std::string::npos; };
    // The VOKA Eye is not silenced, but on a busy machine its save may still run at the
    // deadline, or its end not yet have reached the bar: it may be named only when its save
    // was still running at the Cancel, its file of the loop (if it has one yet) written no
    // earlier than a second before the click (a save stopped between two of its writes).
    const auto savedPastTheCancel = [&](CDevCtlDoc& d) {
      const auto sinceClick = std::chrono::steady_clock::now() - clicked;
      const auto writtenBound = fs::file_time_type::clock::now() - sinceClick - std::chrono::seconds(1);
      for (const auto& [stamp, files] : Cycles())
        for (const auto& [camera, file] : files)
          if (IsFileOf(camera, d) && fs::last_write_time(file) < writtenBound) return false;
      return true;
    };
    for (CDevCtlDoc* d : docs) {
      if (d->IsVokaCamera() && named(d)) EXPECT_TRUE(savedPastTheCancel(*d)) << box;
      if (d->m_tableEntry.IsWkSeries()) EXPECT_TRUE(named(d)) << box;
    }
    // Of the DE-5's two heads, which save one after the other, the head that was saving.
    EXPECT_EQ(std::count_if(docs.begin(), docs.end(), [&](CDevCtlDoc* d) { return d->IsQvModel() && named(d); }), 1)
        << box;
    const std::string log = ErrorLog();
    const size_t line = log.find("the loop ends without them:", logBefore);
    ASSERT_NE(line, std::string::npos) << log;
    for (CDevCtlDoc* d : docs)
      if (named(d)) EXPECT_NE(log.find(d->GetDisplayName(), line), std::string::npos) << d->GetDisplayName() << log;
  }
  for (v6cam::V6Camera* camera : {qv.get(), wk.get()}) {
    camera->faults.silent = false;
    camera->data.holdAfter = -1;
  }
  EXPECT_TRUE(WaitFor([&] { return bar->AutoSeqDlg() == nullptr; }, kCancelLimit));
  ASSERT_TRUE(RunQueuedWork());
  EXPECT_EQ(reader.Count(kCompleted), 0u) << reader.All();
  EXPECT_TRUE(Frame().isEnabled());
  Screenshot(Frame(), "auto_loop_cancel_silent_cameras.png");
}

// The loop holds the main window disabled while it runs; a notice it shows then (the exposure
// timing's report, which these cameras never give) stays usable: its OK takes a click and closes
// it, also when the main window is disabled after the notice opened.
TEST(AutoLoopNotice, ANoticeShownWhileTheMainWindowIsDisabledClosesWithItsOk) {
  auto* bar = dynamic_cast<CZeloBar*>(Frame().ZeloBar());
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->Hosts().customNotice);
  for (bool disabledFirst : {true, false}) {
    SCOPED_TRACE(disabledFirst ? "shown while disabled" : "disabled while shown");
    if (disabledFirst) Frame().setEnabled(false);
    bar->Hosts().customNotice("Pelmora", "The cameras' exposure timings do not go together.");
    CCustomMsgDlg* notice = nullptr;
    ASSERT_TRUE(WaitFor([&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<CCustomMsgDlg*>(w); dialog && dialog->isVisible()) notice = dialog;
      return notice != nullptr;
    }, std::chrono::seconds(10)));
    Frame().setEnabled(false);
    QPushButton* ok = nullptr;
    for (QPushButton* button : notice->findChildren<QPushButton*>())
      if (button->isVisible() && button->text() == QStringLiteral("OK")) ok = button;
    ASSERT_NE(ok, nullptr);
    const QPointer<CCustomMsgDlg> open(notice);
    EXPECT_TRUE(WaitFor([ok] { return ok->isEnabled(); }, std::chrono::seconds(5))) << "the notice's OK is grey";
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(WaitFor([&open] { return !open || !open->isVisible(); }, std::chrono::seconds(5)));
    Frame().setEnabled(true);
    if (open) open->close();
    QApplication::processEvents();
  }
}

}  // namespace
}  // namespace pelmora::road
