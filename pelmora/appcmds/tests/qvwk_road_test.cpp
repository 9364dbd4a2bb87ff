// A WK and a QV camera from the stand-ins on loopback, driven through the program as main()
// builds it: Open Camera from the menu, the camera's window, live view, a setting changed,
// arm, trigger, recording, play and stop from the playback bar, the download through the menu, the downloaded file opened and
// converted to AVI and TIFF; the heads of a DE-5 camera and their configuration; and a camera
// that answers nothing.
#include <QAbstractButton>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "pelmora/appcmds/tests/ConversionSteps.h"
#include "pelmora/appcmds/tests/MarkShown.h"
#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "pelmora/appcmds/tests/ThreeCameraRoad.h"
#include "pelmora/camdocs/camsel/CameraAddDlg.h"
#include "pelmora/camdocs/camsel/CameraSelect.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camdocs/wk1/Wk1Doc.h"
#include "pelmora/convdlg/ConvFileSave.h"
#include "pelmora/convdlg/tests/TypeFileName.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/PkvdFileSelect.h"
#include "pelmora/docview/FrameSlider.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "pelmora/setdlg/CamCfgSetDlg.h"
#include "pelmora/setdlg/WarningDisp.h"
#include "platform/registry/registry.h"
#include "platform/window/MessageBox.h"
#include "testpeers/v5cam/QvRecording.h"
#include "testpeers/v6cam/V6Camera.h"
#include "ulvolib/image/TiffFile.h"

namespace pelmora::road {
namespace {

constexpr int kOpenCameraCommand = 32823;
constexpr int kCloseAllCommand = 32871;
constexpr int kCameraRegistrationCommand = 32828;
constexpr int kViewArmCommand = 1042;
constexpr int kTriggerCommand = 1044;
constexpr int kStopButton = 1036;
constexpr int kPlayButton = 1037;
constexpr int kDownloadCommand = 32824;
constexpr int kDetailCommand = 1090;
constexpr int kCameraConfigCommand = 33093;
constexpr int kAllCameraConfigCommand = 33094;
constexpr int kConvertFileCommand = 32953;
constexpr int kConvertCommand = 32827;
constexpr int kTiffType = 2;
constexpr int kDetailGainCombo = 1135;
constexpr int kDetailClose = 1162;
// The stand-ins record 64 x 48 frames and, unless told otherwise, send live pictures of the
// same size.
constexpr int kRecordedWidth = 64;
constexpr int kRecordedHeight = 48;
// The stand-in's live picture as a colour bitmap.
constexpr int kLiveColourBitmap = 1;
constexpr auto kConnectLimit = std::chrono::seconds(60);
constexpr auto kStepLimit = std::chrono::seconds(30);
// A camera that answers nothing: the server gives the connection up after its command time-out
// (20 s) for the first inquiry; the program then reports it within a few seconds.
constexpr auto kSilentConnectLimit = std::chrono::seconds(35);
constexpr int kSilentRequestsAtMost = 20;
// The discard port: no camera answers a search sent there.
constexpr uint16_t kNoCameraPort = 9;
std::vector<CDevCtlDoc*> CameraDocs(int templateIndex) {
  std::vector<CDevCtlDoc*> docs;
  if (CDocTemplate* t = Manager().GetTemplate(templateIndex))
    for (CDocument* d : t->Documents())
      if (auto* doc = dynamic_cast<CDevCtlDoc*>(d)) docs.push_back(doc);
  return docs;
}

// The label of the play tool bar's VIEW / ARM button as shown: the step it takes next.
std::string ViewArmLabel() {
  for (auto* button : Frame().findChildren<QAbstractButton*>(QStringLiteral("id%1").arg(kViewArmCommand)))
    if (button->isVisible()) return button->text().toStdString();
  return "no VIEW / ARM button";
}

// Clicks a button of the playback bar with the mouse; false when it is missing or greyed.
bool ClickPlaybackButton(int id) {
  for (auto* button : Frame().findChildren<QAbstractButton*>(QStringLiteral("id%1").arg(id)))
    if (button->isVisible() && button->isEnabled()) {
      QTest::mouseClick(button, Qt::LeftButton);
      return true;
    }
  return false;
}

// Whether the document's window shows the stand-in's live picture: its colours (red and green
// apart) in many shades, where the recorded frames are grey. The magnification label covers the
// top 30 rows of a small picture; the rows below it are enough.
bool ShowsLivePicture(CDevCtlDoc& doc) {
  for (CView* view : doc.Views()) {
    QWidget* widget = view ? view->GetWidget() : nullptr;
    if (widget == nullptr || !widget->isVisible()) continue;
    const QImage shown = widget->grab().toImage();
    std::set<QRgb> colours;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) {
        const QRgb pixel = shown.pixel(x, y);
        if (std::abs(qRed(pixel) - qGreen(pixel)) > 8) colours.insert(pixel);
      }
    if (colours.size() > 32) return true;
  }
  return false;
}

// Camera > Camera Registration: the camera type chosen in the combo box, nickname and CID
// typed, Add and OK clicked.
void RegisterCamera(const std::string& type, const std::string& nickname, const std::string& cid) {
  // A first registration finds no camera table yet and says so before the dialog shows.
  platform::window::MessageBoxScript boxes;
  bool done = false;
  WhenModal([&](QWidget* w) {
    auto* dialog = dynamic_cast<CCameraAddDlg*>(w);
    ASSERT_NE(dialog, nullptr) << w->metaObject()->className();
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("id%1").arg(CCameraAddDlg::kTypeId));
    ASSERT_NE(types, nullptr);
    const int index = types->findText(QString::fromStdString(type));
    ASSERT_GE(index, 0) << type << " is not offered";
    types->setCurrentIndex(index);
    for (auto [id, text] : {std::pair{CCameraAddDlg::kNicknameId, nickname}, std::pair{CCameraAddDlg::kCidId, cid}}) {
      auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("id%1").arg(id));
      ASSERT_NE(edit, nullptr);
      edit->clear();
      QTest::keyClicks(edit, QString::fromStdString(text));
    }
    EXPECT_FALSE(dialog->findChild<QLineEdit*>(QStringLiteral("id%1").arg(CCameraAddDlg::kIpAddressId))->isEnabled());
    EXPECT_TRUE(ClickButton(dialog, CCameraAddDlg::kAddId));
    EXPECT_TRUE(ClickButton(dialog, 1));
    done = true;
  });
  ASSERT_TRUE(ClickCommand(kCameraRegistrationCommand));
  ASSERT_TRUE(WaitFor([&] { return done && QApplication::activeModalWidget() == nullptr; }));
  ASSERT_TRUE(fs::exists(ProgramRoot() / "prog" / "TORMAVEX.tbl"));
}

// The "Attach the camera" selection, when it shows (one registered camera that answers is taken
// without it), is answered OK with the mouse once it lists the cameras.
void AnswerCameraSelection() {
  // Owned by the program's window: a poll that found no selection within its minute ends with
  // the program at the latest.
  auto* poll = new QTimer(&Frame());
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, [poll] {
    auto* select = dynamic_cast<CCameraSelect*>(QApplication::activeModalWidget());
    if (!select || select->List()->rowCount() == 0) return;
    poll->stop();
    poll->deleteLater();
    EXPECT_TRUE(ClickButton(select, 1));
  });
  poll->start();
  QTimer::singleShot(std::chrono::seconds(60), poll, [poll] { poll->deleteLater(); });
}

// Open Camera from the File menu.
void OpenCameraFromMenu() {
  AnswerCameraSelection();
  ASSERT_TRUE(ClickCommand(kOpenCameraCommand));
}

class QvWkRoad : public ::testing::Test {
 protected:
  void TearDown() override {
    fs::remove(ProgramRoot() / "prog" / "TORMAVEX.tbl");
    Manager().OnCloseAll();
    WaitFor([] {
      for (int t = kTmplV4; t <= kTmplZelo; ++t)
        if (!CameraDocs(t).empty()) return false;
      return true;
    }, std::chrono::seconds(20));
    EXPECT_TRUE(WaitFor([] { return Frame().isEnabled(); }, std::chrono::seconds(20)));
    camera.reset();
  }

  // The stand-in with its live picture in colour, of the size given (its own when 0).
  void StartCamera(v6cam::Options options, const char* serverKey, int liveWidth = 0, int liveHeight = 0) {
    options.ttdbFolder = (ProgramRoot() / "prog" / "ttdb" / (options.family == v6cam::Family::V5 ? "v5" : "")).string();
    camera = std::make_unique<v6cam::V6Camera>(options);
    camera->live.mode = kLiveColourBitmap;
    if (liveWidth > 0) {
      camera->live.width = liveWidth;
      camera->live.height = liveHeight;
    }
    ASSERT_TRUE(camera->Start()) << camera->Error();
    PointServerAt(serverKey, camera->SearchPort());
    // The other family's search finds nothing: a stand-in another program runs on its default
    // port would otherwise be listed, connected and counted as a second camera.
    const bool v5 = options.family == v6cam::Family::V5;
    PointServerAt(v5 ? "SOFTWARE\\vey\\ZELO_V6" : "SOFTWARE\\vey\\ZELO_V5", kNoCameraPort);
  }

  // A DE-5 camera with two heads (a P1V1 and a B1S4 head), registered and started: each head
  // opens as a window of its own.
  void StartDe5WithTwoHeads(const std::string& nickname, uint16_t cameraId) {
    ASSERT_NO_FATAL_FAILURE(StartQvCamera("DE-5", "qv5 ", nickname, cameraId, {2, 0, 0, 0, 4}));
  }

  // A QV camera of the registration's type and the stand-in's device type (and heads by kind;
  // none: one head), registered and started.
  void StartQvCamera(const char* type, const char* deviceType, const std::string& nickname, uint16_t cameraId,
                     std::vector<uint8_t> headKinds = {}) {
    v6cam::Options options;
    options.family = v6cam::Family::V5;
    options.deviceType = deviceType;
    options.cameraId = cameraId;
    options.headKinds = std::move(headKinds);
    options.recording = v5cam::BuildQvFile;
    ASSERT_NO_FATAL_FAILURE(RegisterCamera(type, nickname, std::to_string(cameraId)));
    ASSERT_NO_FATAL_FAILURE(StartCamera(options, "SOFTWARE\\vey\\ZELO_V5"));
  }

  // Open Camera; the camera's window connects and the program is usable again.
  void Connect(std::initializer_list<int> templates) {
    ClearWarnings();
    OpenCameraFromMenu();
    ASSERT_TRUE(WaitFor([&] {
      std::vector<CDevCtlDoc*> docs;
      for (int t : templates)
        for (CDevCtlDoc* d : CameraDocs(t)) docs.push_back(d);
      doc = docs.empty() ? nullptr : docs.front();
      return doc && doc->IsCameraConnected() && doc->m_strState != "WAIT" && doc->m_strState != "Detached" &&
             ConnectionComplete() && Frame().isEnabled();
    }, kConnectLimit)) << (doc ? doc->m_strState : "no document")
                       << (ConnectionComplete() ? "" : ", the connection not complete") << [] {
      std::string all;
      for (int t = kTmplV4; t <= kTmplZelo; ++t)
        for (CDevCtlDoc* d : CameraDocs(t)) all += " [" + std::to_string(t) + " " + d->m_strState + "]";
      return all;
    }();
    NoBoxes("connecting");
  }

  // A camera that takes every setting the bar makes at the connection leaves the program's
  // warning log (dialog template 446) empty: a set the camera never confirms ends in a line there.
  static void NoWarnings(const char* step) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* log = qobject_cast<CWarningDisp*>(w)) EXPECT_EQ(log->LogText(), "") << step;
  }
  static void ClearWarnings() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* log = qobject_cast<CWarningDisp*>(w)) log->SetLogText("");
  }

  void NoBoxes(const char* step) {
    for (const auto& box : boxes.calls()) ADD_FAILURE() << step << ": box " << box.text;
    boxes.clear();
  }

  std::string States() const { return doc->m_strState + " (camera " + camera->tt.Value("L_MODE") + ")"; }

  // VIEW with live frames, ARM, the trigger and the recording back in READY.
  void RecordThroughTheMenus() {
    ASSERT_NO_FATAL_FAILURE(ChangeGainThroughDetail());
    EXPECT_TRUE(WaitFor([] { return ViewArmLabel() == "VIEW"; }, kStepLimit)) << ViewArmLabel();
    const int imagesBefore = camera->live.images;
    ASSERT_TRUE(ClickCommand(kViewArmCommand));
    ASSERT_TRUE(WaitFor([&] { return doc->m_strState == "VIEW"; }, kStepLimit)) << States();
    EXPECT_TRUE(WaitFor([&] { return camera->live.images > imagesBefore + 2; }, kStepLimit)) << camera->live.images;
    EXPECT_TRUE(WaitFor([&] { return ShowsLivePicture(*doc); }, kStepLimit)) << "no live picture in the window";
    // While live the button offers ARM.
    EXPECT_TRUE(WaitFor([] { return ViewArmLabel() == "ARM"; }, kStepLimit)) << ViewArmLabel();
    NoBoxes("VIEW");
    ASSERT_TRUE(ClickCommand(kViewArmCommand));
    ASSERT_TRUE(WaitFor([&] { return doc->m_strState == "ARM"; }, kStepLimit)) << States();
    NoBoxes("ARM");
    ASSERT_TRUE(ClickCommand(kTriggerCommand));
    // The window shows the recorded block once the camera has reported it.
    ASSERT_TRUE(WaitFor([&] {
      return doc->m_strState == "READY" && !doc->IsMemoryEmpty() && doc->GetBlockList().GetCount() > 0;
    }, kStepLimit)) << States() << " blocks " << camera->tt.Blocks();
    EXPECT_TRUE(WaitFor([] { return ViewArmLabel() == "VIEW"; }, kStepLimit)) << ViewArmLabel();
    NoBoxes("recording");
  }

  // The recording's play range on the playback bar: the range display and the slider's second
  // range run from the first to the last recorded frame of its block.
  void PlayRangeShownOnTheBar() {
    auto* bar = dynamic_cast<CToolBarjd*>(Frame().ToolBar());
    ASSERT_NE(bar, nullptr);
    ASSERT_GT(doc->GetBlockList().GetCount(), 0);
    const SBIITEM block = doc->GetBlockList().GetBlock(0);
    const FramePos first{block.blockNo, block.recStart};
    const FramePos last{block.blockNo, block.recEnd};
    EXPECT_TRUE(WaitFor([&] { return bar->RangeStart() == first && bar->RangeEnd() == last; }, kStepLimit))
        << bar->RangeStart().block << "/" << bar->RangeStart().frame << " - " << bar->RangeEnd().block << "/"
        << bar->RangeEnd().frame << ", recorded " << first.frame << " - " << last.frame;
    EXPECT_EQ(std::atoi(bar->GetControlText(CToolBarjd::IDC_START_FRAME).c_str()), first.frame);
    EXPECT_EQ(std::atoi(bar->GetControlText(CToolBarjd::IDC_END_FRAME).c_str()), last.frame);
  }

  // Play on the playback bar plays the recording in the camera; Stop brings it back to READY.
  void PlayAndStopFromTheBar() {
    ASSERT_TRUE(WaitFor([] { return ClickPlaybackButton(kPlayButton); }, kStepLimit)) << "Play stays greyed";
    ASSERT_TRUE(WaitFor([&] { return doc->m_strState == "PLAY" && camera->tt.Value("L_MODE") == "PLAY"; }, kStepLimit))
        << States();
    NoBoxes("PLAY");
    ASSERT_TRUE(WaitFor([] { return ClickPlaybackButton(kStopButton); }, kStepLimit)) << "Stop stays greyed";
    ASSERT_TRUE(WaitFor([&] { return doc->m_strState == "READY" && camera->tt.Value("L_MODE") == "READY"; }, kStepLimit))
        << States();
    NoBoxes("Stop");
  }

  // Control > Detail Setting: the next gain chosen with the keyboard in its combo box reaches
  // the camera.
  void ChangeGainThroughDetail() {
    const std::string before = camera->tt.Value("R_GAIN");
    std::string chosen;
    WhenModal([&](QWidget* w) {
      auto* gain = w->findChild<QComboBox*>(QStringLiteral("id%1").arg(kDetailGainCombo));
      ASSERT_NE(gain, nullptr) << w->metaObject()->className();
      ASSERT_GT(gain->count(), 1);
      gain->setFocus();
      QTest::keyClick(gain, gain->currentIndex() + 1 < gain->count() ? Qt::Key_Down : Qt::Key_Up);
      chosen = gain->currentText().toStdString();
      EXPECT_TRUE(ClickButton(w, kDetailClose));
    });
    // The item is enabled once the program has taken the camera's settings after connecting.
    ASSERT_TRUE(ClickMenuItemOnceEnabled(kDetailCommand, "Detail Setting once the camera's settings are taken", kStepLimit));
    ASSERT_TRUE(WaitFor([&] { return !chosen.empty() && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_NE(chosen, before);
    EXPECT_TRUE(WaitFor([&] { return camera->tt.Value("R_GAIN") == chosen; }, kStepLimit))
        << camera->tt.Value("R_GAIN") << " after choosing " << chosen;
    NoBoxes("Detail");
  }

  // Camera > Download: the save dialog takes a typed name in the folder and the frames to save
  // typed into its range edits; the camera's blocks take that save range, and the part of the
  // recording it gives comes down into that file (or, when it comes damaged, into the file of
  // the damaged name beside it), which opens as a recording of its own.
  fs::path DownloadThroughTheMenu(const std::string& name, int firstFrame, int lastFrame, bool damaged = false) {
    const fs::path folder = FreshFolder(name);
    const fs::path file = folder / (name + ".pkv");
    const fs::path written = damaged ? folder / (name + "-damaged.pkv") : file;
    bool answered = false;
    WhenModal([&](QWidget* w) {
      auto* dialog = dynamic_cast<CPkvdFileSelect*>(w);
      ASSERT_NE(dialog, nullptr) << w->metaObject()->className();
      dialog->setDirectory(QString::fromStdString(folder.string()));
      auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(edit, nullptr);
      ASSERT_TRUE(WaitFor([&] {
        edit->setText(QString::fromStdString(name));
        return dialog->GetPathName() == file.string();
      }, std::chrono::seconds(10))) << dialog->GetPathName();
      for (auto [id, text] : {std::pair{CPkvdFileSelect::kStartFrameEdit, std::to_string(firstFrame)},
                              std::pair{CPkvdFileSelect::kEndFrameEdit, std::to_string(lastFrame)}}) {
        auto* range = dialog->findChild<QLineEdit*>(QStringLiteral("id%1").arg(id));
        ASSERT_NE(range, nullptr);
        range->selectAll();
        QTest::keyClicks(range, QString::fromStdString(text));
      }
      edit->setFocus();
      QTest::keyClick(edit, Qt::Key_Return);
      answered = true;
    });
    EXPECT_TRUE(ClickCommand(kDownloadCommand));
    EXPECT_TRUE(WaitFor([&] { return answered; }));
    EXPECT_TRUE(WaitFor([&] {
      const auto given = camera->tt.Download();
      std::error_code ec;
      return given && fs::file_size(written, ec) == given->size();
    }, kStepLimit)) << written;
    EXPECT_EQ(camera->tt.SaveRanges(), (std::vector<v6cam::FrameRange>{{firstFrame, lastFrame}}));
    return file;
  }

  // The downloaded recording converted as a user converts it: AVI through its window's File >
  // Convert Image Format... (a typed name), TIFF through Camera > Convert Image Format...
  // (Ctrl+V's job window), both read back with the suite's readers.
  void ConvertToAviAndTiff(CPkvdDoc& recording, const fs::path& folder, int width, int height, int frames) {
    for (QMdiSubWindow* window : Frame().MdiArea()->subWindowList())
      if (Manager().DocumentOf(window) == &recording) Frame().MdiArea()->setActiveSubWindow(window);
    ASSERT_TRUE(WaitFor([&] { return Frame().GetActiveDoc() == &recording; }, kStepLimit));
    WhenModal([&](QWidget* w) {
      auto* dialog = qobject_cast<CConvFileSave*>(w);
      ASSERT_NE(dialog, nullptr) << w->metaObject()->className();
      dialog->setDirectory(QString::fromStdString(folder.string()));
      dialog->SelectFilterForType(1);
      dialog->OnTypeChange();
      ASSERT_TRUE(testing::TypeFileName(*dialog, QStringLiteral("clip"), (folder / "clip.avi").string()));
      QTest::keyClick(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")), Qt::Key_Return);
    });
    ASSERT_TRUE(ClickCommand(kConvertFileCommand));
    const fs::path avi = folder / "clip.avi";
    ASSERT_TRUE(WaitFor([&] { return fs::exists(avi); }, kStepLimit));
    ExpectAvi(avi, frames, width, height);

    for (QMdiSubWindow* window : Frame().MdiArea()->subWindowList())
      if (Manager().DocumentOf(window) == &recording) Frame().MdiArea()->setActiveSubWindow(window);
    App().options.conversion.defConvType = kTiffType;
    App().options.option.rootFolder = folder.string();
    AnswerConversionJobWindow();
    ASSERT_TRUE(ClickCommand(kConvertCommand));
    std::vector<fs::path> tiffs;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      if (entry.path().extension() == ".tif") tiffs.push_back(entry.path());
    ASSERT_EQ(tiffs.size(), static_cast<size_t>(frames));
    for (const fs::path& tif : tiffs) {
      ulvo::TiffFile tiff;
      ASSERT_EQ(tiff.Read(tif.string(), 0), 1) << tif;
      EXPECT_EQ(tiff.GetImageWidth(), static_cast<uint32_t>(width));
      EXPECT_EQ(tiff.GetImageLength(), static_cast<uint32_t>(height));
    }
    NoBoxes("conversion");
  }

  // The window the end of a download opened on `file`, with no box on the way.
  CPkvdDoc* OpenedDownload(const fs::path& file) {
    CPkvdDoc* recording = nullptr;
    EXPECT_TRUE(WaitFor([&] {
      for (CLuvexDoc* d : Manager().AllDocuments())
        if (auto* pkvd = dynamic_cast<CPkvdDoc*>(d); pkvd && pkvd->GetFullPath() == file.string()) recording = pkvd;
      return recording != nullptr;
    }, kStepLimit)) << file << (boxes.calls().empty() ? std::string() : ": " + boxes.calls().front().text);
    if (!recording) ADD_FAILURE() << "no window of " << file;
    NoBoxes("download");
    return recording;
  }

  // Frames first..last of the recording downloaded through the menu, opened by the end of the
  // download as a window of its own that holds exactly those frames, and converted.
  void DownloadOpenAndConvert(int width, int height, int firstFrame, int lastFrame) {
    const fs::path file = DownloadThroughTheMenu("road-dl", firstFrame, lastFrame);
    CPkvdDoc* recording = nullptr;
    ASSERT_NO_FATAL_FAILURE(recording = OpenedDownload(file));
    ASSERT_NE(recording, nullptr);
    ASSERT_EQ(recording->GetBlockList().GetCount(), 1);
    const SBIITEM& block = recording->GetBlockList().GetBlock(0);
    EXPECT_EQ(block.recStart, firstFrame);
    EXPECT_EQ(block.recEnd, lastFrame);
    ASSERT_NO_FATAL_FAILURE(ExpectMarkShown(*recording, static_cast<uint32_t>(firstFrame),
                                            dynamic_cast<CWK1Doc*>(doc) ? "wk_road_downloaded_file.png"
                                                                        : "qv_road_downloaded_file.png"));
    const int frames = lastFrame - firstFrame + 1;
    ASSERT_NO_FATAL_FAILURE(ConvertToAviAndTiff(*recording, file.parent_path(), width, height, frames));
  }

  platform::window::MessageBoxScript boxes;
  std::unique_ptr<v6cam::V6Camera> camera;
  CDevCtlDoc* doc = nullptr;
};

TEST_F(QvWkRoad, WkCamera) {
  // The WK-1 type is offered once the WK-1 functions are switched on.
  App().options.program.wk1FuncEnable = true;
  ASSERT_NO_FATAL_FAILURE(RegisterCamera("WK-1", "wk-road", "7"));
  v6cam::Options options;
  options.deviceType = "wk1 ";
  options.cameraId = 7;
  // A live picture larger than the recorded frames.
  ASSERT_NO_FATAL_FAILURE(StartCamera(options, "SOFTWARE\\vey\\ZELO_V6", 320, 240));
  ASSERT_NO_FATAL_FAILURE(Connect({kTmplWK1}));
  NoWarnings("connecting");
  ASSERT_NO_FATAL_FAILURE(RecordThroughTheMenus());
  ASSERT_NO_FATAL_FAILURE(PlayRangeShownOnTheBar());
  ASSERT_NO_FATAL_FAILURE(PlayAndStopFromTheBar());
  // The first 20 of the 30 frames recorded.
  ASSERT_NO_FATAL_FAILURE(DownloadOpenAndConvert(kRecordedWidth, kRecordedHeight, 0, 19));
}

TEST_F(QvWkRoad, QvCamera) {
  ASSERT_NO_FATAL_FAILURE(StartQvCamera("DE-5", "qv5 ", "qv-road", 5));
  ASSERT_NO_FATAL_FAILURE(Connect({kTmplZeloV5, kTmplQV5, kTmplQV8, kTmplQV2}));
  NoWarnings("connecting");
  ASSERT_NO_FATAL_FAILURE(RecordThroughTheMenus());
  ASSERT_NO_FATAL_FAILURE(PlayRangeShownOnTheBar());
  ASSERT_NO_FATAL_FAILURE(PlayAndStopFromTheBar());
  // The last 20 of the 30 frames recorded.
  ASSERT_NO_FATAL_FAILURE(DownloadOpenAndConvert(kRecordedWidth, kRecordedHeight, 10, 29));
}

// A DA-8 reads its sensor out from the centre and shows its pictures turned a quarter: the
// downloaded recording opens with the camera's mark upright and whole, counting its frames.
TEST_F(QvWkRoad, ADa8CamerasDownloadShowsItsPictureUprightAndWhole) {
  ASSERT_NO_FATAL_FAILURE(StartQvCamera("DA-8", "qv8 ", "da8-road", 8));
  // Pictures large enough for a person to read the mark in the screenshot.
  camera->tt.frameWidth = 320;
  camera->tt.frameHeight = 240;
  ASSERT_NO_FATAL_FAILURE(Connect({kTmplZeloV5, kTmplQV5, kTmplQV8, kTmplQV2}));
  NoWarnings("connecting");
  ASSERT_NO_FATAL_FAILURE(RecordThroughTheMenus());
  const fs::path file = DownloadThroughTheMenu("da8-dl", 5, 14);
  CPkvdDoc* recording = nullptr;
  ASSERT_NO_FATAL_FAILURE(recording = OpenedDownload(file));
  ASSERT_NE(recording, nullptr);
  ASSERT_NO_FATAL_FAILURE(ExpectMarkShown(*recording, 5, "da8_road_downloaded_file.png"));
}

TEST_F(QvWkRoad, TheHeadsOfADe5CameraOpenAsSplitDisplayWindowsThatShowTheirConfiguration) {
  ASSERT_NO_FATAL_FAILURE(StartDe5WithTwoHeads("qv-heads", 6));
  ASSERT_NO_FATAL_FAILURE(Connect({kTmplQV5}));
  ASSERT_TRUE(WaitFor([] {
    const std::vector<CDevCtlDoc*> heads = CameraDocs(kTmplQV5);
    return heads.size() == 2 && std::all_of(heads.begin(), heads.end(), [](CDevCtlDoc* head) {
      return head->IsCameraConnected() && head->IsStateReady() && head->IsSplitDisplayCamera();
    });
  }, kConnectLimit)) << CameraDocs(kTmplQV5).size() << " DE-5 windows";
  NoWarnings("connecting");
  // Camera Configuration Setting shows the heads' configuration; No leaves the cameras as they
  // are, connected.
  for (int command : {kCameraConfigCommand, kAllCameraConfigCommand}) {
    bool shown = false;
    WhenModal([&](QWidget* w) {
      ASSERT_NE(dynamic_cast<CamCfgSetDlg*>(w), nullptr) << w->metaObject()->className();
      shown = true;
      EXPECT_TRUE(ClickButton(w, CamCfgSetDlg::kIdNo));
    });
    ASSERT_TRUE(ClickMenuItemOnceEnabled(command, "the camera configuration with the heads open", kStepLimit));
    ASSERT_TRUE(WaitFor([&] { return shown && QApplication::activeModalWidget() == nullptr; }, kStepLimit)) << command;
    for (CDevCtlDoc* head : CameraDocs(kTmplQV5)) EXPECT_TRUE(head->IsCameraConnected()) << head->GetDisplayName();
    NoBoxes("camera configuration");
  }
  // Yes gives the camera its own configuration: its windows close and the search that follows
  // connects both heads again.
  WhenModal([&](QWidget* w) {
    ASSERT_NE(dynamic_cast<CamCfgSetDlg*>(w), nullptr) << w->metaObject()->className();
    EXPECT_TRUE(ClickButton(w, CamCfgSetDlg::kIdYes));
  });
  ASSERT_TRUE(ClickCommand(kCameraConfigCommand));
  ASSERT_TRUE(WaitFor([] { return CameraDocs(kTmplQV5).empty(); }, kStepLimit)) << "the DE-5 windows stay open";
  AnswerCameraSelection();
  EXPECT_TRUE(WaitFor([] {
    const std::vector<CDevCtlDoc*> heads = CameraDocs(kTmplQV5);
    return heads.size() == 2 && ConnectionComplete() && Frame().isEnabled() &&
           std::all_of(heads.begin(), heads.end(), [](CDevCtlDoc* head) {
             return head->IsCameraConnected() && head->IsStateReady();
           });
  }, kConnectLimit)) << CameraDocs(kTmplQV5).size() << " DE-5 windows after the new configuration, "
                      << camera->searchRequests.load() << " searches"
                      << (ConnectionComplete() ? "" : ", the connection not complete");
  NoBoxes("reconnecting");

  // VIEW: each head's window shows its live picture.
  QMdiArea* area = Frame().MdiArea();
  const std::vector<CDevCtlDoc*> heads = CameraDocs(kTmplQV5);
  ASSERT_EQ(heads.size(), 2u);
  area->setActiveSubWindow(heads.front()->GetViewFrame());
  ASSERT_TRUE(WaitFor([&] { return Frame().GetActiveDoc() == heads.front(); }, kStepLimit));
  ASSERT_TRUE(ClickCommand(kViewArmCommand));
  ASSERT_TRUE(WaitFor([&] {
    return std::all_of(heads.begin(), heads.end(), [](CDevCtlDoc* head) { return head->IsStateView(); });
  }, kStepLimit)) << heads.front()->m_strState << " " << heads.back()->m_strState;
  for (CDevCtlDoc* head : heads) {
    SCOPED_TRACE(head->GetDisplayName());
    QMdiSubWindow* window = head->GetViewFrame();
    ASSERT_NE(window, nullptr);
    area->setActiveSubWindow(window);
    ASSERT_TRUE(WaitFor([&] { return area->activeSubWindow() == window && window->isVisible(); }, kStepLimit));
    EXPECT_TRUE(WaitFor([&] { return ShowsLivePicture(*head); }, kStepLimit)) << "no live picture in the window";
  }
  NoBoxes("VIEW");
}

// Two windows of one DE-5 camera holding a recording, and File > Close All: the window that
// comes to the front when the first one goes fills the playback bar, and the last one to go
// leaves the bar with no document, its play rate, slider, frame edits and block list off.
TEST_F(QvWkRoad, CloseAllLeavesThePlaybackBarWithoutADocument) {
  ASSERT_NO_FATAL_FAILURE(StartDe5WithTwoHeads("qv-close", 9));
  camera->tt.Record(30);
  ASSERT_NO_FATAL_FAILURE(Connect({kTmplQV5}));
  ASSERT_TRUE(WaitFor([] {
    const std::vector<CDevCtlDoc*> heads = CameraDocs(kTmplQV5);
    return heads.size() == 2 && Frame().isEnabled() && std::all_of(heads.begin(), heads.end(), [](CDevCtlDoc* head) {
      return head->IsCameraConnected() && head->IsStateReady() && !head->IsMemoryEmpty();
    });
  }, kConnectLimit)) << CameraDocs(kTmplQV5).size() << " DE-5 windows";
  auto* bar = dynamic_cast<CToolBarjd*>(Frame().ToolBar());
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(WaitFor([&] { return bar->IsControlEnabled(CToolBarjd::IDC_RATE); }, kStepLimit)) << "the bar is not filled";
  ASSERT_TRUE(ClickCommand(kCloseAllCommand));
  ASSERT_TRUE(WaitFor([] { return Manager().AllDocuments().empty() && Frame().isEnabled(); }, kStepLimit));
  QApplication::processEvents();
  EXPECT_FALSE(bar->IsControlEnabled(CToolBarjd::IDC_RATE));
  EXPECT_FALSE(bar->Slider()->GetSliderEnable());
  for (int id : {CToolBarjd::IDC_CURRENT_FRAME, CToolBarjd::IDC_START_FRAME, CToolBarjd::IDC_END_FRAME})
    EXPECT_FALSE(bar->IsControlEnabled(id)) << id;
  EXPECT_EQ(bar->Blocks().GetCount(), 0);
  NoBoxes("Close All");
}

// A download whose frame data come damaged on the way (the camera's checksums no longer match):
// every byte comes, yet the program tells once, in the download's report, that it came damaged
// and where it is kept, opens no recording for it, and leaves no file under the name asked for;
// the next download is whole and opens without a box.
TEST_F(QvWkRoad, ADownloadDamagedOnTheWayIsToldAndKeptBesideItsName) {
  App().options.program.wk1FuncEnable = true;
  ASSERT_NO_FATAL_FAILURE(RegisterCamera("WK-1", "wk-damaged", "9"));
  v6cam::Options options;
  options.deviceType = "wk1 ";
  options.cameraId = 9;
  ASSERT_NO_FATAL_FAILURE(StartCamera(options, "SOFTWARE\\vey\\ZELO_V6"));
  camera->tt.Record(30);
  ASSERT_NO_FATAL_FAILURE(Connect({kTmplWK1}));
  camera->data.damageFrameBytes = 3;
  boxes.clear();
  const fs::path file = DownloadThroughTheMenu("road-damaged", 0, 19, true);
  const fs::path kept = file.parent_path() / "road-damaged-damaged.pkv";
  ASSERT_TRUE(WaitFor([&] { return !boxes.calls().empty() && Frame().isEnabled(); }, kStepLimit)) << BoxTexts(boxes);
  ASSERT_TRUE(RunQueuedWork());  // a second box would have come by now
  // Every box the download shows counts: one, the download's report.
  ASSERT_EQ(boxes.calls().size(), 1u) << BoxTexts(boxes);
  const std::string told = boxes.calls()[0].text;
  EXPECT_NE(told.find("came damaged"), std::string::npos) << told;
  EXPECT_NE(told.find(doc->GetDisplayName()), std::string::npos) << told;
  EXPECT_NE(told.find(kept.string()), std::string::npos) << told;
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(fs::exists(kept));
  for (CLuvexDoc* d : Manager().AllDocuments())
    EXPECT_EQ(dynamic_cast<CPkvdDoc*>(d), nullptr) << "a recording opened: " << d->GetFullPath();
  boxes.clear();

  camera->data.damageFrameBytes = 0;
  const fs::path whole = DownloadThroughTheMenu("road-whole", 0, 19);
  EXPECT_TRUE(WaitFor([&] {
    for (CLuvexDoc* d : Manager().AllDocuments())
      if (auto* pkvd = dynamic_cast<CPkvdDoc*>(d); pkvd && pkvd->GetFullPath() == whole.string()) return true;
    return false;
  }, kStepLimit)) << whole;
  NoBoxes("whole download");
}

TEST_F(QvWkRoad, ASilentCameraFailsToConnectAndTheNextOpenCameraWorks) {
  App().options.program.wk1FuncEnable = true;
  ASSERT_NO_FATAL_FAILURE(RegisterCamera("WK-1", "wk-silent", "8"));
  v6cam::Options options;
  options.deviceType = "wk1 ";
  options.cameraId = 8;
  ASSERT_NO_FATAL_FAILURE(StartCamera(options, "SOFTWARE\\vey\\ZELO_V6"));
  camera->faults.silent = true;
  QElapsedTimer took;
  took.start();
  OpenCameraFromMenu();
  // The connection report names the camera and the program is usable again.
  ASSERT_TRUE(WaitFor([&] {
    for (const auto& box : boxes.calls())
      if (box.text.find("Camera Connection Failed") != std::string::npos) return true;
    return false;
  }, kSilentConnectLimit)) << "no connection report after " << took.elapsed() << " ms; frame "
                          << (Frame().isEnabled() ? "enabled" : "disabled") << [&] {
    std::string all;
    for (const auto& box : boxes.calls()) all += " [" + box.text + "]";
    if (QWidget* modal = QApplication::activeModalWidget()) all += std::string(" modal ") + modal->metaObject()->className();
    return all;
  }();
  const auto calls = boxes.calls();
  const auto report = std::find_if(calls.begin(), calls.end(), [](const auto& box) {
    return box.text.find("Camera Connection Failed") != std::string::npos;
  });
  // The report's row names the camera's window by its title.
  const std::vector<CDevCtlDoc*> silent = CameraDocs(kTmplWK1);
  ASSERT_EQ(silent.size(), 1u);
  EXPECT_NE(report->text.find(silent.front()->GetDisplayName()), std::string::npos) << report->text;
  EXPECT_NE(report->text.find("Unexpected error"), std::string::npos) << report->text;
  // Nothing went on at the camera that never answered: the set-up's requests only, no commands
  // repeated to it while the program waited.
  EXPECT_LT(camera->packetsReceived.load(), kSilentRequestsAtMost);
  ASSERT_TRUE(WaitFor([] { return Frame().isEnabled() && MenuItem(kOpenCameraCommand)->isEnabled(); }, kStepLimit));
  boxes.clear();

  // The camera answers again: Open Camera connects it.
  camera->faults.silent = false;
  ASSERT_NO_FATAL_FAILURE(Connect({kTmplWK1}));
}

}  // namespace
}  // namespace pelmora::road
