#include "pelmora/appcmds/tests/JdCameraRoad.h"

#include <arpa/inet.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

#include <fstream>
#include <random>
#include <sstream>

#include "pelmora/appcmds/tests/ConversionSteps.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/camsel/CameraAddDlg.h"
#include "pelmora/camdocs/camsel/CameraSelect.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "pelmora/devdoc/PkvdFileSelect.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "pelmora/settings/AppOptions.h"
#include "ulvolib/image/TiffFile.h"

namespace pelmora::road {

namespace {

constexpr int kRegistrationCommand = 32828, kOpenCameraCommand = 32823, kDownloadCommand = 32824,
              kConvertCommand = 32827;
constexpr int kConvAvi = 1, kConvTiff = 2;

std::string AddressText(std::uint32_t address) {
  in_addr a{};
  a.s_addr = htonl(address);
  char text[INET_ADDRSTRLEN];
  inet_ntop(AF_INET, &a, text, sizeof text);
  return text;
}

}  // namespace

CZeloBar* JdBar() { return dynamic_cast<CZeloBar*>(Frame().ZeloBar()); }

::testing::AssertionResult ClickBarButton(int id, const std::string& awaited) {
  return ClickButtonOnceEnabled(&Frame(), id, awaited);
}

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

JdCameraRoad::JdCameraRoad() {
  options.deviceType = "jdt4";
  options.jdBlocks = 1;
  options.jdFramesPerBlock = kJdFrames;
  options.jdWidth = kJdWidth;
  options.jdHeight = kJdHeight;
  options.ttdbFolder = (ProgramRoot() / "prog" / "ttdb" / "v3").string();
}

JdCameraRoad::~JdCameraRoad() = default;

void JdCameraRoad::SetUp() {
  std::mt19937 random(std::random_device{}());
  for (int attempt = 0; attempt < 50 && !camera; ++attempt) {
    options.address = 0x7F000000u | (std::uint32_t{0x3A} << 16) | (random() % 0xFFFE + 1);
    camera = std::make_unique<v3cam::V3Camera>(options);
    if (!camera->Start()) camera.reset();
  }
  ASSERT_TRUE(camera);
  address = AddressText(camera->Settings().address);
  ASSERT_NE(silentSearch.Port(), 0);
  for (const char* server : {"SOFTWARE\\vey\\ZELO_V5", "SOFTWARE\\vey\\ZELO_V6"})
    ASSERT_NO_FATAL_FAILURE(PointServerAt(server, silentSearch.Port()));
  // A new user: no camera table yet.
  fs::remove(ProgramRoot() / "prog" / "TORMAVEX.tbl");
}

void JdCameraRoad::TearDown() {
  Manager().OnCloseAll();
  // Closing the camera's window disconnects it, as a user closes it.
  WaitFor([] { return !JdBar() || !JdBar()->HasConnectedCameras(); }, std::chrono::seconds(10));
  EXPECT_TRUE(WaitFor([] { return !JdBar() || !JdBar()->AreControlsLocked(); }, std::chrono::seconds(10)))
      << "the camera controls stay locked after the camera's window closed";
  QApplication::processEvents();
  camera.reset();
}

void JdCameraRoad::Register(const std::string& nickname, const std::string& model, const std::string& cid) {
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
  ASSERT_TRUE(ClickMenuItemOnceEnabled(kRegistrationCommand));
  ASSERT_TRUE(WaitFor([&] { return answered && QApplication::activeModalWidget() == nullptr; }));
  ASSERT_EQ(boxes.calls().size(), 1u) << BoxTexts(boxes);
  // A new user is told there is no table yet, in the run's language.
  const std::string told = CurrentLanguage() == kLangJapanese ? "カメラが登録されていません。" : "No Camera Registration.";
  EXPECT_EQ(boxes.calls().front().text.rfind(told, 0), 0u) << BoxTexts(boxes);
  boxes.clear();
  std::stringstream table;
  table << std::ifstream(ProgramRoot() / "prog" / "TORMAVEX.tbl").rdbuf();
  EXPECT_EQ(table.str(), nickname + "," + address + "," + options.deviceType + "," + cid + "\n");
}

CZeloDoc* JdCameraRoad::JdDoc() const {
  for (CDocument* doc : Manager().GetTemplate(kTmplZelo)->Documents())
    if (auto* jd = dynamic_cast<CZeloDoc*>(doc)) return jd;
  return nullptr;
}

CZeloDoc* JdCameraRoad::OpenCamera() {
  // A window that asks on the way (the camera selection shown, or any other) is not expected: it
  // is cancelled, and the test fails at once rather than wait on it.
  std::string unexpected;
  QPointer<QTimer> poll = new QTimer();
  poll->setInterval(50);
  QObject::connect(poll, &QTimer::timeout, [&unexpected] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    // The selection decides without asking before it shows.
    if (auto* select = dynamic_cast<CCameraSelect*>(modal); select && !select->WasShown()) return;
    unexpected += std::string("[") + modal->metaObject()->className() + " " + modal->windowTitle().toStdString() + "]";
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
  });
  poll->start();
  EXPECT_TRUE(ClickMenuItemOnceEnabled(kOpenCameraCommand));
  CZeloDoc* doc = nullptr;
  EXPECT_TRUE(WaitFor([&] {
    return !unexpected.empty() || ((doc = JdDoc()) && doc->IsCameraConnected() && doc->m_bCameraAttached != 0);
  }, kConnectionWait))
      << BoxTexts(boxes);
  if (poll) poll->deleteLater();
  EXPECT_EQ(unexpected, "") << "a window asked while the camera opened";
  if (!unexpected.empty()) return nullptr;
  EXPECT_TRUE(doc && WaitFor([&] { return doc->IsStateReady(); }, kCameraWait));
  return doc;
}

void JdCameraRoad::View(CZeloDoc& doc) {
  const int liveBefore = camera->liveRequests.load();
  // The first press does it.
  ASSERT_TRUE(ClickBarButton(kViewArmButton, "VIEW of the opened camera"));
  ASSERT_TRUE(WaitFor([&] { return doc.IsStateView(); }, kCameraWait)) << doc.m_strState << BoxTexts(boxes);
  ASSERT_TRUE(WaitFor([&] { return camera->liveRequests.load() > liveBefore + 2 && LiveImageShown(doc); },
                      kCameraWait));
}

void JdCameraRoad::ArmAndTrigger(CZeloDoc& doc) {
  ASSERT_TRUE(ClickBarButton(kViewArmButton, "ARM once the camera is in VIEW"));
  ASSERT_TRUE(WaitFor([&] { return doc.IsStateArm(); }, kCameraWait)) << doc.m_strState << BoxTexts(boxes);
  ASSERT_TRUE(ClickBarButton(kTriggerButton, "the trigger once the camera is in ARM"));
  ASSERT_TRUE(WaitFor([&] { return doc.IsStateReady() && !doc.IsMemoryEmpty(); }, kCameraWait))
      << doc.m_strState << BoxTexts(boxes);
}

CPkvdDoc* JdCameraRoad::Download(CZeloDoc& doc, const std::string& nickname) {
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
  EXPECT_TRUE(ClickMenuItemOnceEnabled(kDownloadCommand));
  EXPECT_TRUE(WaitFor([&] { return !offered.empty(); }, std::chrono::seconds(30))) << BoxTexts(boxes);
  EXPECT_EQ(fs::path(offered), fs::path(App().options.dataFolder) / (nickname + ".pkv"));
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

void JdCameraRoad::ConvertAndCheck(CPkvdDoc& recording) {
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
    ASSERT_TRUE(ClickMenuItemOnceEnabled(kConvertCommand));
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

}  // namespace pelmora::road
