// A JD camera from registration to converted files, driven as a user drives the program: the
// camera registered in Camera Registration, opened with File > Open Camera, watched live in
// VIEW, set through Detail, armed and triggered, its recording downloaded with
// Camera > Download..., opened and converted to AVI and TIFF. The camera is the V3 stand-in on a
// loopback address of its own; nothing of the registry or the options is set by hand.
#include <arpa/inet.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <fstream>
#include <random>
#include <sstream>

#include "pelmora/appcmds/tests/ConversionSteps.h"
#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/camsel/CameraAddDlg.h"
#include "pelmora/camdocs/camsel/LensCtrlIfDlg.h"
#include "pelmora/camdocs/jd/JdParamIds.h"
#include "pelmora/camdocs/jd/ZeloChildFrame.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "pelmora/devdoc/PkvdFileSelect.h"
#include "pelmora/setdlg/CamCtrl.h"
#include "pelmora/setdlg/ItemListCtrl.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "pelmora/settings/AppOptions.h"
#include "platform/window/MessageBox.h"
#include "testpeers/v3cam/V3Camera.h"
#include "ulvolib/image/TiffFile.h"

namespace pelmora::road {
namespace {

constexpr int kJdWidth = 320, kJdHeight = 256, kJdFrames = 20;
constexpr auto kCameraWait = std::chrono::seconds(60);
// The connection also waits for the VOKA Eye controller of an earlier connection to go (the
// bar makes a new one at every connection), which takes up to a minute after a VOKA Eye camera
// of an earlier test.
constexpr auto kConnectionWait = std::chrono::seconds(150);
constexpr int kRegistrationCommand = 32828, kOpenCameraCommand = 32823, kDetailCommand = 1090,
              kDownloadCommand = 32824, kConvertCommand = 32827;
constexpr int kViewArmButton = 1042, kTriggerButton = 1044;
constexpr int kDetailFrameRate = 1134, kDetailShutter = 1137, kDetailClose = 1162, kDetailEstMode = 1228;
constexpr int kCameraParametersSegment = 1361, kQuickRecRate = 1353, kQuickFrameSize = 1354, kQuickShutter = 1356,
              kQuickLowLight = 1357;
constexpr int kConvAvi = 1, kConvTiff = 2;

std::string AddressText(std::uint32_t address) {
  in_addr a{};
  a.s_addr = htonl(address);
  char text[INET_ADDRSTRLEN];
  inet_ntop(AF_INET, &a, text, sizeof text);
  return text;
}

// The texts of every message box shown so far.
std::string BoxTexts(const platform::window::MessageBoxScript& boxes) {
  std::string texts;
  for (const auto& call : boxes.calls()) texts += "[" + call.text + "] ";
  return texts;
}

CZeloBar* JdBar() { return dynamic_cast<CZeloBar*>(Frame().ZeloBar()); }

std::string Joined(const std::vector<std::string>& values) {
  std::string text;
  for (const std::string& v : values) text += "[" + v + "]";
  return text;
}

// The lens-control link's hidden window, while it exists.
CLensCtrlIfDlg* LensLinkWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* link = dynamic_cast<CLensCtrlIfDlg*>(w)) return link;
  return nullptr;
}

// Clicks a button of the playback tool bar with the mouse; false when it is missing or greyed.
bool ClickBarButton(int id) {
  QWidget* button = Frame().findChild<QWidget*>(QStringLiteral("id%1").arg(id));
  if (!button || !button->isEnabled() || !button->isVisible()) return false;
  QTest::mouseClick(button, Qt::LeftButton);
  return true;
}

// Selects the item of a dialog's combo box with the arrow keys, as a user who tabbed to it.
void ChooseWithKeys(QWidget* dialog, int id, const std::string& text) {
  auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("id%1").arg(id));
  ASSERT_NE(combo, nullptr) << id;
  const int target = combo->findText(QString::fromStdString(text));
  ASSERT_GE(target, 0) << text << " is not offered";
  combo->setFocus();
  for (int guard = 0; combo->currentIndex() != target && guard <= combo->count(); ++guard)
    QTest::keyClick(combo, combo->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
  EXPECT_EQ(combo->currentText().toStdString(), text);
}

// Moves a dialog's combo box one item on with the keyboard.
void ChooseNextWithKeys(QWidget* dialog, int id) {
  auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("id%1").arg(id));
  ASSERT_NE(combo, nullptr) << id;
  ASSERT_GE(combo->count(), 2) << id;
  combo->setFocus();
  QTest::keyClick(combo, combo->currentIndex() + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up);
}

// The document's picture is the camera's live image: a bitmap whose pixels are not all one
// colour.
bool LiveImageShown(CZeloDoc& doc) {
  platform::gdi::HBITMAP live = doc.LiveBitmap();
  if (!live) return false;
  const auto& dib = live->dib();
  if (dib.width() <= 0 || dib.sizeImage() < 6) return false;
  const std::uint8_t* bits = dib.bits();
  for (std::size_t i = 3; i < dib.sizeImage(); ++i)
    if (bits[i] != bits[i % 3]) return true;
  return false;
}

// The camera list bar's row of the camera's memory segment (-1: none).
int SegmentRow(CDevCtlDoc& doc, int segment) {
  auto* list = dynamic_cast<CCamCtrl*>(Frame().CamCtrl());
  return list ? list->FindDocumentRow(&doc, segment) : -1;
}

// Clicks the camera list bar's row of the camera's memory segment with the mouse.
bool ClickSegmentRow(CDevCtlDoc& doc, int segment) {
  auto* list = dynamic_cast<CCamCtrl*>(Frame().CamCtrl());
  const int row = SegmentRow(doc, segment);
  if (!list || row < 0) return false;
  CItemListCtrl* rows = list->List();
  const QRect cell = rows->visualRect(rows->model()->index(row, 1));
  if (!cell.isValid()) return false;
  QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, cell.center());
  return true;
}

class JdCameraRoad : public ::testing::Test {
 protected:
  // The camera's memory in MiB and its segments at start (0: the stand-in's own).
  std::uint32_t memoryMiB = 0;
  int memorySegments = 0;

  void SetUp() override {
    v3cam::Options options;
    options.memoryMiB = memoryMiB;
    options.memorySegments = memorySegments;
    options.deviceType = "jdt4";
    options.jdBlocks = 1;
    options.jdFramesPerBlock = kJdFrames;
    options.jdWidth = kJdWidth;
    options.jdHeight = kJdHeight;
    options.ttdbFolder = (ProgramRoot() / "prog" / "ttdb" / "v3").string();
    std::mt19937 random(std::random_device{}());
    for (int attempt = 0; attempt < 50 && !camera; ++attempt) {
      options.address = 0x7F000000u | (std::uint32_t{0x3A} << 16) | (random() % 0xFFFE + 1);
      camera = std::make_unique<v3cam::V3Camera>(options);
      if (!camera->Start()) camera.reset();
    }
    ASSERT_TRUE(camera);
    address = AddressText(camera->Settings().address);
    // A new user: no camera table yet.
    fs::remove(ProgramRoot() / "prog" / "TORMAVEX.tbl");
  }
  void TearDown() override {
    Manager().OnCloseAll();
    // Closing the camera's window disconnects it, as a user closes it.
    WaitFor([] { return !JdBar() || !JdBar()->HasConnectedCameras(); }, std::chrono::seconds(10));
    EXPECT_TRUE(WaitFor([] { return !JdBar() || !JdBar()->IsControlsLocked(); }, std::chrono::seconds(10)))
        << "the camera controls stay locked after the camera's window closed";
    QApplication::processEvents();
    camera.reset();
  }

  // Camera Registration: the camera typed in and added, OK writes the table. The first camera
  // of a new user is told that no camera is registered yet (the table's own message).
  void Register(const std::string& nickname, const std::string& model, const std::string& cid) {
    bool answered = false;
    WhenModal([&](QWidget* w) {
      auto* dialog = dynamic_cast<CCameraAddDlg*>(w);
      ASSERT_NE(dialog, nullptr) << w->metaObject()->className();
      ChooseWithKeys(dialog, CCameraAddDlg::kTypeId, model);
      for (const auto& [id, text] : {std::pair{CCameraAddDlg::kNicknameId, nickname},
                                     std::pair{CCameraAddDlg::kIpAddressId, address},
                                     std::pair{CCameraAddDlg::kCidId, cid}}) {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("id%1").arg(id));
        ASSERT_NE(edit, nullptr) << id;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromStdString(text));
      }
      ASSERT_TRUE(ClickButton(dialog, CCameraAddDlg::kAddId));
      ASSERT_TRUE(ClickButton(dialog, 1));
      answered = true;
    });
    ASSERT_TRUE(ClickMenuItem(kRegistrationCommand));
    ASSERT_TRUE(WaitFor([&] { return answered && QApplication::activeModalWidget() == nullptr; }));
    ASSERT_EQ(boxes.calls().size(), 1u) << BoxTexts(boxes);
    EXPECT_EQ(boxes.calls().front().text.rfind("No Camera Registration.", 0), 0u) << BoxTexts(boxes);
    boxes.clear();
    std::stringstream table;
    table << std::ifstream(ProgramRoot() / "prog" / "TORMAVEX.tbl").rdbuf();
    EXPECT_EQ(table.str(), nickname + "," + address + ",jdt4," + cid + "\n");
  }

  CZeloDoc* JdDoc() const {
    for (CDocument* doc : Manager().GetTemplate(kTmplZelo)->Documents())
      if (auto* jd = dynamic_cast<CZeloDoc*>(doc)) return jd;
    return nullptr;
  }

  // File > Open Camera: the one registered camera is found and opened without a question; its
  // window is set up once the camera is connected and it is READY.
  CZeloDoc* OpenCamera() {
    EXPECT_TRUE(ClickMenuItem(kOpenCameraCommand));
    CZeloDoc* doc = nullptr;
    EXPECT_TRUE(WaitFor([&] { return (doc = JdDoc()) && doc->IsCameraConnected() && doc->m_bCameraAttached != 0; },
                        kConnectionWait))
        << BoxTexts(boxes);
    EXPECT_TRUE(doc && WaitFor([&] { return doc->IsStateReady(); }, kCameraWait));
    return doc;
  }

  // ARM with the View/ARM button (from VIEW), then the trigger button: the camera records and is
  // READY again with the recording in its memory.
  void ArmAndTrigger(CZeloDoc& doc) {
    ASSERT_TRUE(WaitFor([] { return ClickBarButton(kViewArmButton); }, std::chrono::seconds(10)));
    ASSERT_TRUE(WaitFor([&] { return doc.IsStateArm(); }, kCameraWait)) << doc.m_strState << BoxTexts(boxes);
    ASSERT_TRUE(WaitFor([] { return ClickBarButton(kTriggerButton); }, std::chrono::seconds(10)));
    ASSERT_TRUE(WaitFor([&] { return doc.IsStateReady() && !doc.IsMemoryEmpty(); }, kCameraWait))
        << doc.m_strState << BoxTexts(boxes);
  }

  // Camera > Download...: the file choice offers the camera's name in the user's data folder;
  // Return saves. The downloaded recording then opens as a window of its own (DLOADED_OPEN).
  CPkvdDoc* Download(CZeloDoc& doc) {
    std::string offered;
    WhenModal([&](QWidget* w) {
      auto* dialog = dynamic_cast<CPkvdFileSelect*>(w);
      ASSERT_NE(dialog, nullptr) << w->metaObject()->className();
      Screenshot(*w, "jd_road_download_choice.png");
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      offered = (fs::path(dialog->directory().absolutePath().toStdString()) / name->text().toStdString()).string();
      QTest::keyClick(name, Qt::Key_Return);
    });
    EXPECT_TRUE(ClickMenuItem(kDownloadCommand));
    EXPECT_TRUE(WaitFor([&] { return !offered.empty(); }, std::chrono::seconds(30))) << BoxTexts(boxes);
    EXPECT_EQ(fs::path(offered), fs::path(App().options.dataFolder) / "jd1.pkv");
    EXPECT_TRUE(WaitFor([&] { return fs::exists(offered) && doc.IsStateReady() && !JdBar()->IsPlanActive(); },
                        kCameraWait))
        << offered << " " << doc.m_strState << BoxTexts(boxes);
    CPkvdDoc* recording = nullptr;
    EXPECT_TRUE(WaitFor([&] {
      std::vector<CLuvexDoc*> open;
      Manager().GetDocumentsOfType(kTmplPkvd, open);
      for (CLuvexDoc* d : open)
        if (d->GetFullPath() == offered) recording = dynamic_cast<CPkvdDoc*>(d);
      return recording != nullptr;
    }, std::chrono::seconds(20)))
        << BoxTexts(boxes);
    if (recording) KeepSample(offered, "jd_road_download.pkv");
    return recording;
  }

  // Camera > Convert Image Format... of the recording's window, once to AVI and once to TIFF,
  // read back with the suite's readers.
  void ConvertAndCheck(CPkvdDoc& recording) {
    const fs::path out = FreshFolder("jd_road_out");
    App().options.option.rootFolder = out.string();
    App().options.program.fcDispType = 1;
    App().options.program.cnvedFopen = 0;
    for (const int type : {kConvAvi, kConvTiff}) {
      SCOPED_TRACE(type);
      for (QMdiSubWindow* w : Frame().MdiArea()->subWindowList())
        if (Manager().DocumentOf(w) == &recording) Frame().MdiArea()->setActiveSubWindow(w);
      App().options.conversion.defConvType = type;
      AnswerConversionJobWindow();
      ASSERT_TRUE(ClickMenuItem(kConvertCommand));
      ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
    }
    const std::vector<fs::path> avis = FilesWith(out, ".avi");
    ASSERT_EQ(avis.size(), 1u);
    ExpectAvi(avis.front(), kJdFrames, kJdWidth, kJdHeight);
    const std::vector<fs::path> tiffs = FilesWith(out, ".tif");
    ASSERT_EQ(tiffs.size(), static_cast<size_t>(kJdFrames));
    for (const fs::path& tif : tiffs) {
      ulvo::TiffFile tiff;
      ASSERT_EQ(tiff.Read(tif.string(), 0), 1) << tif;
      EXPECT_EQ(tiff.GetImageWidth(), static_cast<uint32_t>(kJdWidth));
      EXPECT_EQ(tiff.GetImageLength(), static_cast<uint32_t>(kJdHeight));
    }
    KeepSample(avis.front(), "jd_road_clip.avi");
    KeepSample(tiffs.front(), "jd_road_frame.tif");
  }

  platform::window::MessageBoxScript boxes;
  std::unique_ptr<v3cam::V3Camera> camera;
  std::string address;
};

TEST_F(JdCameraRoad, RegisteredCameraOpensShowsLiveRecordsDownloadsAndConverts) {
  Register("jd1", "T4", "1");
  CZeloDoc* doc = OpenCamera();
  ASSERT_NE(doc, nullptr);
  // Once connected, the window's rate, size, shutter and low-light selects show the camera's
  // values (greyed in READY, where the recording's values are shown).
  auto* frame = dynamic_cast<CZeloChildFrame*>(doc->GetViewFrame());
  ASSERT_NE(frame, nullptr);
  const auto select = [frame](int id) { return qobject_cast<QComboBox*>(frame->GetCameraControl(id)); };
  for (const int id : {kQuickRecRate, kQuickFrameSize, kQuickShutter, kQuickLowLight}) {
    SCOPED_TRACE(id);
    ASSERT_NE(select(id), nullptr);
    EXPECT_GT(select(id)->count(), 0);
    EXPECT_FALSE(select(id)->currentText().isEmpty());
  }

  // VIEW with the playback bar's View/ARM button, the first press: the camera's live image
  // shows.
  const int liveBefore = camera->liveRequests.load();
  ASSERT_TRUE(ClickBarButton(kViewArmButton));
  ASSERT_TRUE(WaitFor([&] { return doc->IsStateView(); }, std::chrono::seconds(10))) << doc->m_strState;
  ASSERT_TRUE(WaitFor([&] { return camera->liveRequests.load() > liveBefore + 2 && LiveImageShown(*doc); },
                      kCameraWait));
  ScreenshotOfProgram("jd_road_live.png");
  // In VIEW the rate and size selects can be used and show the camera's recording settings.
  for (const auto& [id, current] : {std::pair{kQuickRecRate, doc->GetRecRateText()},
                                    std::pair{kQuickFrameSize, doc->GetFrameSizeText()}}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(select(id)->isEnabled());
    EXPECT_EQ(select(id)->currentText().toStdString(), current);
  }

  // Detail settings (Control > Detail Settings...): a frame rate and a shutter chosen with the
  // keyboard reach the camera; Close ends the dialog. (The stand-in is a T4 with an image
  // intensifier, whose shutter shows as the intensifier's: the value the camera took is
  // compared.)
  const std::int32_t shutterBefore = doc->GetParamLong(jdid::kRecShutter);
  const std::vector<std::string> cameraShutterBefore = camera->Commands().Values("R_SHUTTER");
  WhenModal([&](QWidget* w) {
    ASSERT_TRUE(w->inherits("pelmora::CParameterSetDlg")) << w->metaObject()->className();
    Screenshot(*w, "jd_road_detail.png");
    // Without the EST option the EST controls are hidden.
    auto* est = w->findChild<QWidget*>(QStringLiteral("id%1").arg(kDetailEstMode));
    ASSERT_NE(est, nullptr);
    EXPECT_FALSE(est->isVisible());
    ChooseWithKeys(w, kDetailFrameRate, "2000");
    ChooseNextWithKeys(w, kDetailShutter);
    ASSERT_TRUE(ClickButton(w, kDetailClose));
  });
  ASSERT_TRUE(ClickMenuItem(kDetailCommand));
  ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
  EXPECT_EQ(doc->GetRecRateText(), "2000");
  EXPECT_NE(doc->GetParamLong(jdid::kRecShutter), shutterBefore);
  // The camera itself holds them: its current frame size records at 2000 pps, its shutter moved.
  EXPECT_EQ(camera->Commands().CurrentFrameSize().rate, 2000);
  EXPECT_NE(camera->Commands().Values("R_SHUTTER"), cameraShutterBefore) << Joined(cameraShutterBefore);

  ArmAndTrigger(*doc);
  ScreenshotOfProgram("jd_road_recorded.png");
  CPkvdDoc* recording = Download(*doc);
  ASSERT_NE(recording, nullptr);
  ScreenshotOfProgram("jd_road_downloaded.png");
  ConvertAndCheck(*recording);
  EXPECT_TRUE(boxes.calls().empty()) << BoxTexts(boxes);
}

// With the camera connected the lens-control link waits for its program, and goes with the
// camera; the camera window follows the program's settings: a change of the frame-rate priority
// refreshes its rate and size selects, and the EST option shows the EST controls of Detail.
TEST_F(JdCameraRoad, ConnectedCameraHasTheLensLinkAndFollowsTheProgramsSettings) {
  Register("jd1", "T4", "1");
  CZeloDoc* doc = OpenCamera();
  ASSERT_NE(doc, nullptr);
  CLensCtrlIfDlg* lens = LensLinkWindow();
  ASSERT_NE(lens, nullptr) << "no lens-control link after the JD cameras connected";
  EXPECT_EQ(lens->windowTitle().toStdString(), CLensCtrlIfDlg::kDefaultCaption);
  EXPECT_FALSE(lens->isVisible());

  auto* frame = dynamic_cast<CZeloChildFrame*>(doc->GetViewFrame());
  ASSERT_NE(frame, nullptr);
  auto* rate = qobject_cast<QComboBox*>(frame->GetCameraControl(kQuickRecRate));
  auto* size = qobject_cast<QComboBox*>(frame->GetCameraControl(kQuickFrameSize));
  ASSERT_TRUE(rate && size);
  rate->clear();
  size->clear();
  const int priority = App().options.option.frameRatePriority;
  App().settings.SetFrameRatePriority(priority == 0 ? 1 : 0);
  EXPECT_EQ(rate->currentText().toStdString(), doc->GetRecRateText());
  EXPECT_EQ(size->currentText().toStdString(), doc->GetFrameSizeText());
  App().settings.SetFrameRatePriority(priority);

  App().estOption = true;
  bool estShown = false;
  WhenModal([&](QWidget* w) {
    auto* est = w->findChild<QWidget*>(QStringLiteral("id%1").arg(kDetailEstMode));
    estShown = est && est->isVisible();
    ASSERT_TRUE(ClickButton(w, kDetailClose));
  });
  ASSERT_TRUE(ClickMenuItem(kDetailCommand));
  ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
  App().estOption = false;
  EXPECT_TRUE(estShown);

  Manager().OnCloseAll();
  EXPECT_TRUE(WaitFor([] { return LensLinkWindow() == nullptr; }, std::chrono::seconds(10)))
      << "the lens-control link stays after the camera went";
  EXPECT_TRUE(boxes.calls().empty()) << BoxTexts(boxes);
}

// A camera whose memory is divided into four segments, each holding a recording.
class JdSegmentedCameraRoad : public JdCameraRoad {
 protected:
  JdSegmentedCameraRoad() {
    memoryMiB = 32768;
    memorySegments = 4;
  }
  void TearDown() override {
    JdCameraRoad::TearDown();
    App().options.option.basicMode = 1;
    Frame().ShowControlBars(true);
  }
};

// In expert mode the segment select of the camera parameters bar switches the camera's memory
// segment, and the camera list bar then holds a row for the segment left; a click on that row switches back, and
// the window follows: its segment select shows the segment now current.
TEST_F(JdSegmentedCameraRoad, SegmentRowOfTheCameraListSwitchesTheSegmentAndTheWindowFollows) {
  Register("jd1", "T4", "1");
  CZeloDoc* doc = OpenCamera();
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(ClickBarButton(kViewArmButton));
  ASSERT_TRUE(WaitFor([&] { return doc->IsStateView(); }, kCameraWait)) << doc->m_strState;
  ArmAndTrigger(*doc);
  auto* frame = dynamic_cast<CZeloChildFrame*>(doc->GetViewFrame());
  ASSERT_NE(frame, nullptr);
  auto* segment = qobject_cast<QComboBox*>(frame->GetCollectiveControl(kCameraParametersSegment));
  ASSERT_NE(segment, nullptr);
  SwitchBasicMode(false);
  ASSERT_TRUE(segment->isVisible()) << "the camera parameters bar shows no segment select in expert mode";
  ASSERT_TRUE(WaitFor([&] { return segment->isEnabled() && segment->count() == 4; }, std::chrono::seconds(10)))
      << segment->count();
  EXPECT_EQ(segment->currentText().toStdString(), "1");

  segment->setFocus();
  QTest::keyClick(segment, Qt::Key_Down);
  ASSERT_TRUE(WaitFor([&] { return camera->Commands().Values("G_CURSEG") == std::vector<std::string>{"2"}; },
                      kCameraWait))
      << Joined(camera->Commands().Values("G_CURSEG")) << BoxTexts(boxes);
  ASSERT_TRUE(WaitFor([&] { return doc->GetCurrentSegment() == 2 && SegmentRow(*doc, 1) >= 0; }, kCameraWait))
      << doc->GetCurrentSegment();
  ScreenshotOfProgram("jd_road_segment_rows.png");

  ASSERT_TRUE(ClickSegmentRow(*doc, 1));
  ASSERT_TRUE(WaitFor([&] { return camera->Commands().Values("G_CURSEG") == std::vector<std::string>{"1"}; },
                      kCameraWait))
      << Joined(camera->Commands().Values("G_CURSEG")) << BoxTexts(boxes);
  EXPECT_EQ(doc->GetCurrentSegment(), 1);
  EXPECT_EQ(segment->currentText().toStdString(), "1");
  EXPECT_LT(SegmentRow(*doc, 1), 0);
  EXPECT_GE(SegmentRow(*doc, 2), 0);
  EXPECT_TRUE(boxes.calls().empty()) << BoxTexts(boxes);
}

}  // namespace
}  // namespace pelmora::road
