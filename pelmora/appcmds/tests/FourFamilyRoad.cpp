#include "pelmora/appcmds/tests/FourFamilyRoad.h"

#include <arpa/inet.h>

#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>

#include "common/ui/CustomMsgDlg.h"
#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "pelmora/appcmds/tests/CameraStandIns.h"
#include "pelmora/appcmds/tests/RecordedFrames.h"
#include "pelmora/appcmds/tests/ThreeCameraRoad.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/cambar/ZeloBusyDlg.h"
#include "pelmora/camdocs/camsel/CameraSelect.h"
#include "pelmora/devdoc/ContDownloadDlg.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DownloadProgressDlg.h"
#include "pelmora/devdoc/PkvdFileSelect.h"
#include "pelmora/options/OptionSheets.h"
#include "pelmora/shell/DocumentFrame.h"
#include "testpeers/v5cam/QvRecording.h"
#include "testpeers/vokacam/SavedFrames.h"

namespace pelmora::road {

namespace ff {

constexpr int kOpenCameraItem = 32823, kViewArmItem = 1042, kTriggerItem = 1044;
constexpr uint16_t kQvCid = 5, kWkCid = 7, kJdSerial = 1;
constexpr int kJdWidth = 160, kJdHeight = 128, kJdFrames = 20;
constexpr int kLiveWidth = 160, kLiveHeight = 120;
// The JD camera's live area is its display size, 1024 x 1024 pixels, which it sends unthinned
// (its preview position gives no decimation); its live pair carries a whole picture in one token.
constexpr int kJdLiveSide = 1024;
constexpr uint32_t kJdLiveToken = uint32_t{kJdLiveSide} * kJdLiveSide * 2;
// A live window shows another picture within this bound (the JD camera's pictures come about
// once a second).
constexpr auto kLiveLookApart = std::chrono::seconds(20);

std::string AddressText(uint32_t address) {
  in_addr a{};
  a.s_addr = htonl(address);
  char text[INET_ADDRSTRLEN];
  inet_ntop(AF_INET, &a, text, sizeof text);
  return text;
}

// A free-looking address of 127.<net>/16 for a stand-in of this run.
uint32_t OwnAddress(uint8_t net, std::mt19937& random) {
  return 0x7F000000u | (uint32_t{net} << 16) | (random() % 0xFFFE + 1);
}

bool IsQv(CDevCtlDoc* doc) { return doc->IsQvCamera(); }
bool IsWk(CDevCtlDoc* doc) { return doc->IsWkCamera(); }

}  // namespace ff

FourFamilyRoad::FourFamilyRoad(std::string name, uint8_t macLast) : name_(std::move(name)), macLast_(macLast) {}

FourFamilyRoad::~FourFamilyRoad() = default;

void FourFamilyRoad::SetUp() {
  folder = FreshFolder(name_);
  std::mt19937 random(std::random_device{}());

  // The JD camera: a T4 with a recording of one block, on an address of its own (its control
  // port is the camera's fixed 6091).
  v3cam::Options jdOptions;
  jdOptions.deviceType = "jdt4";
  jdOptions.serial = ff::kJdSerial;
  jdOptions.jdBlocks = 1;
  jdOptions.jdFramesPerBlock = ff::kJdFrames;
  jdOptions.jdWidth = ff::kJdWidth;
  jdOptions.jdHeight = ff::kJdHeight;
  jdOptions.liveWidth = ff::kJdLiveSide;
  jdOptions.liveHeight = ff::kJdLiveSide;
  jdOptions.maxTokenSize[2] = ff::kJdLiveToken;
  jdOptions.ttdbFolder = (ProgramRoot() / "prog" / "ttdb" / "v3").string();
  for (int attempt = 0; attempt < 50 && !jd; ++attempt) {
    jdOptions.address = ff::OwnAddress(0x3A, random);
    jd = std::make_unique<v3cam::V3Camera>(jdOptions);
    if (!jd->Start()) jd.reset();
  }
  ASSERT_TRUE(jd) << "no address for the JD camera";
  jdAddress = ff::AddressText(jd->Settings().address);

  // The QV DE-5 of two heads and the WK camera, each on an address and a search port of its
  // own, with colour live pictures.
  v6cam::Options qvOptions = QvStandInOptions(ff::kQvCid);
  qvOptions.headKinds = {2, 0, 0, 0, 4};
  v6cam::Options wkOptions = WkStandInOptions(ff::kWkCid);
  wkOptions.deviceType = "wk3 ";
  for (auto [options, camera] : {std::pair{&qvOptions, &qv}, std::pair{&wkOptions, &wk}}) {
    for (int attempt = 0; attempt < 50 && !*camera; ++attempt) {
      options->address = ff::OwnAddress(options == &qvOptions ? 0x3B : 0x3C, random);
      *camera = std::make_unique<v6cam::V6Camera>(*options);
      (*camera)->live.mode = 1;
      (*camera)->live.width = ff::kLiveWidth;
      (*camera)->live.height = ff::kLiveHeight;
      if (!(*camera)->Start()) camera->reset();
    }
    ASSERT_TRUE(*camera) << "no address for the " << options->deviceType << " camera";
  }
  ASSERT_NO_FATAL_FAILURE(PointServerAt("SOFTWARE\\vey\\ZELO_V5", qv->SearchPort()));
  ASSERT_NO_FATAL_FAILURE(PointServerAt("SOFTWARE\\vey\\ZELO_V6", wk->SearchPort()));

  // The VOKA Eye camera with the initial setting the QV Utility gives it.
  ASSERT_NO_FATAL_FAILURE(StartVokaStandIn(voka, macLast_, folder, gainFile)) << BoxTexts();
  boxes.clear();
  // The camera table Camera Registration writes for the JD and the VOKA Eye camera.
  std::ofstream(ProgramRoot() / "prog" / "TORMAVEX.tbl")
      << "jd1," << jdAddress << ",jdt4," << ff::kJdSerial << "\nvoka1," << voka.Address() << ",voka,1\n";
  WatchForUnexpectedWindows();
  watchdog_ = new QTimer();
  watchdog_->setSingleShot(true);
  QObject::connect(watchdog_, &QTimer::timeout, [this] {
    ADD_FAILURE() << "the road ran out of its " << kFamilyRoadLimit.count() << " s at: " << step_ << States() << BoxTexts();
    ScreenshotOfProgram("four_families_out_of_time.png");
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
  });
  watchdog_->start(std::chrono::duration_cast<std::chrono::milliseconds>(kFamilyRoadLimit));
}

void FourFamilyRoad::WatchForUnexpectedWindows() {
  AllowWindow<CCameraSelect>();
  AllowWindow<CPkvdFileSelect>();
  AllowWindow<CContDownloadDlg>();
  AllowWindow<CPkvdDloadDlg>();
  AllowWindow<COptionPropertySheetBase>();
  AllowWindow<QFileDialog>();
  AllowWindow<CZeloBusyDlg>();  // "Please Wait..." while the cameras work
  auto since = std::make_shared<std::pair<QPointer<QWidget>, QElapsedTimer>>();
  guard_ = new QTimer();
  guard_->setInterval(100);
  QObject::connect(guard_, &QTimer::timeout, [this, since] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) {
      since->first = nullptr;
      return;
    }
    if (auto* report = qobject_cast<CCustomMsgDlg*>(modal); report && timingReportDue) {
      const std::string text = report->MessageEdit()->toPlainText().toStdString();
      auto* ok = report->findChild<QPushButton*>(QStringLiteral("id1"));
      if (text.find("There are other cameras with different exposure timing.") != std::string::npos && ok &&
          ok->isVisible()) {
        Screenshot(*report, "four_families_timing_report.png");
        QTest::mouseClick(ok, Qt::LeftButton);
        ++timingReports_;
        return;
      }
    }
    for (const auto& allowed : allowedWindows_)
      if (allowed(modal)) return;
    if (since->first != modal) {
      since->first = modal;
      since->second.start();
      return;
    }
    constexpr int kGraceMs = 3000;
    if (since->second.elapsed() < kGraceMs) return;
    std::string text;
    for (QLabel* label : modal->findChildren<QLabel*>())
      if (label->isVisible()) text += " " + label->text().toStdString();
    for (QTextEdit* edit : modal->findChildren<QTextEdit*>())
      if (edit->isVisible()) text += " " + edit->toPlainText().toStdString();
    for (QPlainTextEdit* edit : modal->findChildren<QPlainTextEdit*>())
      if (edit->isVisible()) text += " " + edit->toPlainText().toStdString();
    ADD_FAILURE() << "a window the user is not to see stayed up: " << modal->metaObject()->className() << " \""
                  << modal->windowTitle().toStdString() << "\":" << text;
    Screenshot(*modal, "four_families_unexpected_window.png");
    since->first = nullptr;
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    else modal->close();
  });
  guard_->start();
}

void FourFamilyRoad::TearDown() {
  if (guard_) guard_->deleteLater();
  if (watchdog_) watchdog_->deleteLater();
  fs::remove(ProgramRoot() / "prog" / "TORMAVEX.tbl");
  if (!gainFile.empty()) fs::remove(gainFile);
  // Whatever a failed step left open is closed, so that the next test starts clean.
  for (int i = 0; i < 20 && QApplication::activeModalWidget(); ++i) {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
    else QApplication::activeModalWidget()->close();
    QApplication::processEvents();
  }
  Manager().OnCloseAll();
  if (CZeloBar* bar = Bar()) bar->DisconnectAll();
  WaitFor([] { return CameraDocs().empty(); }, std::chrono::seconds(20));
  EXPECT_TRUE(WaitFor([] { return Frame().isEnabled(); }, std::chrono::seconds(20)));
  QApplication::processEvents();
}

CZeloBar* FourFamilyRoad::Bar() const { return dynamic_cast<CZeloBar*>(Frame().ZeloBar()); }

std::vector<CDevCtlDoc*> FourFamilyRoad::Docs() const {
  std::vector<CDevCtlDoc*> docs;
  for (CDevCtlDoc* doc : {jdDoc, qvHeads[0], qvHeads[1], wkDoc, vokaDoc})
    if (doc) docs.push_back(doc);
  return docs;
}

void FourFamilyRoad::OpenAllCameras() {
  Step("File > Open Camera");
  listed = 0;
  QPointer<QTimer> poll = new QTimer();
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, [this, poll] {
    auto* select = dynamic_cast<CCameraSelect*>(QApplication::activeModalWidget());
    if (!select || !select->WasShown() || select->List()->rowCount() < 5) return;
    poll->stop();
    poll->deleteLater();
    listed = static_cast<size_t>(select->List()->rowCount());
    Screenshot(*select, "four_families_selection.png");
    EXPECT_TRUE(ClickButton(select, 1));
  });
  poll->start();
  timingReportDue = true;
  ASSERT_TRUE(ClickMenuItemOnceEnabled(ff::kOpenCameraItem));
  const bool opened = WaitFor([&] {
    jdDoc = wkDoc = vokaDoc = qvHeads[0] = qvHeads[1] = nullptr;
    for (CDevCtlDoc* doc : CameraDocs()) {
      if (doc->IsJdCamera()) jdDoc = doc;
      else if (doc->IsVokaCamera()) vokaDoc = doc;
      else if (ff::IsWk(doc)) wkDoc = doc;
      else if (ff::IsQv(doc)) (qvHeads[0] ? qvHeads[1] : qvHeads[0]) = doc;
    }
    if (Docs().size() < 5) return false;
    for (CDevCtlDoc* doc : Docs())
      if (!doc->IsCameraConnected() || !doc->IsStateReady()) return false;
    return Frame().isEnabled() && QApplication::activeModalWidget() == nullptr;
  }, kFamilyConnectLimit);
  if (poll) poll->deleteLater();
  AwaitConnectionTimingReport();
  timingReportDue = false;
  ASSERT_TRUE(opened) << "listed " << listed << States() << BoxTexts();
  EXPECT_EQ(listed, 5u);
  EXPECT_EQ(CameraDocs().size(), 5u) << States();
  ExpectBoxes("connecting");
  ExpectTimingReports(1, "connecting");
}

void FourFamilyRoad::Activate(CDevCtlDoc* doc) {
  for (QMdiSubWindow* window : Frame().MdiArea()->subWindowList())
    if (Manager().DocumentOf(window) == doc) Frame().MdiArea()->setActiveSubWindow(window);
  EXPECT_TRUE(WaitFor([&] { return Frame().GetActiveDoc() == doc; }, kFamilyStepLimit)) << doc->GetDisplayName();
}

void FourFamilyRoad::TileWindows() {
  ProgramInFront();
  ASSERT_TRUE(ClickMenuItemOnceEnabled(kCommandTile));
  QApplication::processEvents();
}

QImage FourFamilyRoad::WindowPicture(CDevCtlDoc* doc) {
  // What the screen shows of the window's view (the program's window as it was last painted),
  // not a fresh painting of the view: a view that is not redrawn shows its old picture.
  for (CView* view : doc->Views()) {
    QWidget* widget = view ? view->GetWidget() : nullptr;
    if (widget == nullptr || !widget->isVisible()) continue;
    QWidget* top = widget->window();
    const QPoint at = widget->mapTo(top, QPoint(0, 0));
    QScreen* screen = top->screen() ? top->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr || top->windowHandle() == nullptr) return widget->grab().toImage();
    return screen->grabWindow(top->winId(), at.x(), at.y(), widget->width(), widget->height()).toImage();
  }
  return {};
}

void FourFamilyRoad::ViewArmAndTrigger(bool checkLive) {
  CZeloBar* bar = Bar();
  ASSERT_NE(bar, nullptr);
  Step("VIEW");
  timingReportDue = true;
  ASSERT_TRUE(ClickCommand(ff::kViewArmItem, "VIEW of the open cameras")) << States();
  ASSERT_TRUE(WaitFor([&] { return bar->AllDocsInState("VIEW", -1) && Frame().isEnabled(); }, kFamilyStepLimit))
      << States() << BoxTexts();
  timingReportDue = false;
  ExpectBoxes("VIEW");
  ExpectTimingReports(1, "VIEW");
  if (checkLive) {
    // Every window's picture changes while the cameras are live.
    std::map<CDevCtlDoc*, QImage> first;
    for (CDevCtlDoc* doc : Docs()) first[doc] = WindowPicture(doc);
    auto sent = [this] {
      return "; the stand-ins sent JD " + std::to_string(jd->livePictures.load()) + ", QV " +
             std::to_string(qv->live.images.load()) + ", WK " + std::to_string(wk->live.images.load()) + " pictures";
    };
    const std::string sentBefore = sent();
    // Until every window shows another picture than the first, within the bound.
    std::map<CDevCtlDoc*, QImage> seconds;
    WaitFor([&] {
      for (CDevCtlDoc* doc : Docs()) {
        seconds[doc] = WindowPicture(doc);
        if (seconds[doc] == first[doc]) return false;
      }
      return true;
    }, ff::kLiveLookApart);
    const std::string sentAfter = sent();
    for (CDevCtlDoc* doc : Docs()) {
      const QImage& second = seconds[doc];
      const std::string name = doc->GetDisplayName();
      std::string file = name;
      std::replace_if(file.begin(), file.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
      if (!SampleFolder().empty()) {
        fs::create_directories(SampleFolder());
        first[doc].save(QString::fromStdString((SampleFolder() / ("four_families_live_" + file + "_1.png")).string()));
        second.save(QString::fromStdString((SampleFolder() / ("four_families_live_" + file + "_2.png")).string()));
      }
      EXPECT_FALSE(second.isNull()) << name << " shows no window";
      EXPECT_NE(first[doc], second) << name << ": its live picture did not change in " << ff::kLiveLookApart.count()
                                    << " ms (before" << sentBefore << ", after" << sentAfter << ")";
      EXPECT_GT(ColoursIn(second, second.rect()), 8u) << name << ": its window shows no live picture";
    }
    ScreenshotOfProgram("four_families_live.png");
  }
  Step("ARM");
  ASSERT_TRUE(ClickCommand(ff::kViewArmItem, "ARM once every camera is in VIEW")) << States();
  ASSERT_TRUE(WaitFor([&] { return bar->AllDocsInState("ARM", -1) && Frame().isEnabled(); }, kFamilyStepLimit))
      << States() << BoxTexts();
  ExpectBoxes("ARM");
  Step("the trigger");
  ASSERT_TRUE(ClickCommand(ff::kTriggerItem, "the trigger once every camera is in ARM")) << States();
  // A camera that went records nothing; every other one is READY with its recording.
  ASSERT_TRUE(WaitFor([&] {
    for (CDevCtlDoc* doc : Docs())
      if (doc->IsCameraConnected() && (!doc->IsStateReady() || doc->IsMemoryEmpty())) return false;
    return Frame().isEnabled();
  }, kFamilyStepLimit)) << States() << BoxTexts();
  ExpectBoxes("recording");
}

void FourFamilyRoad::ExpectBoxes(const std::string& step, const std::vector<std::string>& expected) {
  std::vector<platform::window::MessageBoxRequest> shown = boxes.calls();
  boxes.clear();
  for (const std::string& part : expected) {
    const auto it = std::find_if(shown.begin(), shown.end(),
                                 [&](const platform::window::MessageBoxRequest& box) { return box.text.find(part) != std::string::npos; });
    if (it == shown.end()) {
      ADD_FAILURE() << step << ": no box said \"" << part << "\"";
      continue;
    }
    shown.erase(it);
  }
  for (const auto& box : shown) ADD_FAILURE() << step << ": a box the user is not to see: [" << box.caption << "] " << box.text;
}

bool FourFamilyRoad::AwaitConnectionTimingReport() {
  return WaitFor([&] { return timingReports_ > 0; }, kFamilyStepLimit);
}

void FourFamilyRoad::ExpectTimingReports(int count, const std::string& step) {
  EXPECT_EQ(TakeTimingReports(), count) << step << ": the exposure-timing reports the user clicked";
}

std::string FourFamilyRoad::States() const { return CameraStates(); }

std::string FourFamilyRoad::BoxTexts() const { return road::BoxTexts(boxes); }

fs::path FourFamilyRoad::ServedRecording(CDevCtlDoc* doc, const std::string& name) {
  std::vector<uint8_t> bytes;
  if (doc == jdDoc) {
    bytes = jd->Recording();
  } else if (doc == wkDoc || doc == qvHeads[0] || doc == qvHeads[1]) {
    // Each of the DE-5's heads serves the recording it made.
    const auto served = (doc == wkDoc ? wk : qv)->tt.Download(std::atoi(doc->GetHeadNumberLabel().c_str()));
    if (served) bytes = *served;
  } else {
    return {};
  }
  return WriteServedRecording(folder / "served" / (name + ".pkv"), bytes);
}

void FourFamilyRoad::ExpectVokaFrames(const fs::path& saved, size_t requestsFrom) {
  SCOPED_TRACE(saved.filename().string());
  // The raw frames the controller asked for while saving, in frame order.
  std::set<uint32_t> asked;
  const std::vector<vokacam::Request> requests = voka.Requests();
  for (size_t i = requestsFrom; i < requests.size(); ++i)
    if (requests[i].dir == 'R' && requests[i].code == vokacam::Codes::kRawFrame) asked.insert(requests[i].value);
  try {
    jd_pkvd_fc::JdIPKVD written(saved.string(), true);
    ASSERT_EQ(written.GetFamily(), jd_pkvd_fc::JdIPKVD::Family::V4);
    ASSERT_EQ(written.GetBlockIndex().size(), 1u);
    const auto& stored = written.GetBlockIndex()[0].storedFrames;
    ASSERT_EQ(static_cast<size_t>(stored.last - stored.first + 1), asked.size());
    const int width = voka.model().switches().frameWidth.load(), height = voka.model().switches().frameHeight.load();
    int wrong = 0;
    long f = stored.first;
    for (const uint32_t value : asked) {
      const uint8_t* frame = written.ReadFrame(0, static_cast<int32_t>(f++));
      ASSERT_NE(frame, nullptr);
      for (const int row : {0, height / 2, height - 1})
        for (int column = 0; column < width; ++column) {
          const size_t at = 2 * (static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column));
          const uint16_t got = static_cast<uint16_t>(frame[at] | frame[at + 1] << 8);
          wrong += got != vokacam::SavedSample(voka.model(), static_cast<int>(value) - vokacam::CameraModel::kFrameNumberOffset,
                                               row, column);
        }
    }
    EXPECT_EQ(wrong, 0);
  } catch (const std::exception& e) {
    ADD_FAILURE() << "the recording does not read: " << e.what();
  }
}

void FourFamilyRoad::ExpectDownloaded(CDevCtlDoc* doc, const fs::path& saved, size_t vokaRequestsFrom,
                                      const std::string& tag) {
  SCOPED_TRACE(doc->GetDisplayName() + " " + tag);
  ASSERT_TRUE(fs::exists(saved)) << saved;
  // One file of every camera among the samples.
  std::string sample = doc->GetDisplayName();
  std::replace_if(sample.begin(), sample.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  if (kept_.insert(sample).second) KeepSample(saved, "four_families_" + sample + ".pkv");
  if (doc == vokaDoc) {
    ExpectVokaFrames(saved, vokaRequestsFrom);
    return;
  }
  ExpectSameFrames(saved, ServedRecording(doc, tag));
}

}  // namespace pelmora::road
