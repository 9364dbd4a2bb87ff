// The VOKA Eye as a new user reaches it, in the whole program: the camera stand-in on loopback
// is registered through Camera Registration, given its initial setting by the QV Utility's
// routine, and opened through File > Open Camera; VIEW shows its live picture in the camera
// window, a trigger delay typed into Detail settings reaches the camera, ARM and the trigger
// record, the memory is saved over the whole recording (the save dialog offers it), and the saved
// file, read by the recorded-file reader and opened through File > Open File..., is converted to
// AVI and TIFF and read back.
#include <QAbstractButton>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <fstream>
#include <sstream>

#include "common/ui/DialogControls.h"
#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "pelmora/appcmds/tests/ConversionSteps.h"
#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "pelmora/camdocs/camsel/CameraAddDlg.h"
#include "pelmora/camdocs/camsel/CameraSelect.h"
#include "pelmora/camdocs/voka/V4Doc.h"
#include "pelmora/convdlg/ConvFileSave.h"
#include "pelmora/convdlg/tests/TypeFileName.h"
#include "pelmora/devdoc/PkvdFileSelect.h"
#include "pelmora/docview/LuvexView.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/setdlg/QvParameterSetDlg.h"
#include "platform/window/MessageBox.h"
#include "qvutility/core/VokaWhiteBalance.h"
#include "testpeers/vokacam/VokaCamera.h"
#include "ulvolib/image/TiffFile.h"

namespace pelmora::road {
namespace {

using namespace std::chrono_literals;

constexpr auto kCameraLimit = 60s;  // a connection, a mode change or a save of the stand-in
constexpr int kDetailSetting = 1090;
constexpr int kTriggerDelayEdit = 1765;

std::string Texts(const std::vector<platform::window::MessageBoxRequest>& calls) {
  std::string all;
  for (const auto& call : calls) all += "[" + call.text + "] ";
  return all;
}

// The play tool bar's button of a command, as shown.
QAbstractButton* PlayButton(int id) {
  for (auto* button : Frame().findChildren<QAbstractButton*>(QStringLiteral("id%1").arg(id)))
    if (button->isVisible()) return button;
  return nullptr;
}

bool ClickPlayButton(int id) {
  QAbstractButton* button = PlayButton(id);
  if (button == nullptr || !button->isEnabled()) return false;
  QTest::mouseClick(button, Qt::LeftButton);
  return true;
}

// Where the camera's picture of `number` lies in the view's image at 1:1, or (-1, -1): the
// first offset at which every probe point shows the stand-in's pixel.
QPoint FindPicture(const QImage& shown, uint32_t number, int width, int height) {
  const std::pair<int, int> probes[] = {{0, 0}, {40, 3}, {7, 60}, {90, 90}, {150, 17}, {200, 120}};
  for (int oy = 0; oy + 121 <= shown.height() && oy < 200; ++oy)
    for (int ox = 0; ox + 201 <= shown.width() && ox < 400; ++ox) {
      bool all = true;
      for (const auto& [x, y] : probes) {
        const auto rgb = vokacam::CameraModel::ImagePixel(number, x, y, width, height);
        if (shown.pixel(ox + x, oy + y) != qRgb(rgb[0], rgb[1], rgb[2])) {
          all = false;
          break;
        }
      }
      if (all) return {ox, oy};
    }
  return {-1, -1};
}

class VokaEyeRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = FreshFolder("VokaEyeRoad");
    out = folder / "out";
    fs::create_directories(out);
    AppOptions& o = App().options;
    o.option.rootFolder = out.string();
    o.option.closeConvPkvd = 0;
    o.program.cnvedFopen = 0;
    std::ofstream(table) << "";
  }
  void TearDown() override {
    Manager().OnCloseAll();
    QApplication::processEvents();
    fs::remove(table);
    if (!gainFile.empty()) fs::remove(gainFile);
  }

  // The job window of a conversion: "Conversion start", then "Close" once the run has ended.
  void AnswerJobWindow() { AnswerConversionJobWindow(); }

  platform::window::MessageBoxScript boxes;
  fs::path folder, out;
  const fs::path table = ProgramRoot() / "prog" / "TORMAVEX.tbl";
  std::string gainFile;
};

TEST_F(VokaEyeRoad, RegisteredOpenedViewedSetArmedTriggeredSavedOpenedAndConverted) {
  vokacam::VokaCamera camera;
  std::string error;
  // A camera address of this road's own: the white-balance file the initial setting writes
  // beside the controller is named by it, so road programs running at once never remove
  // each other's.
  camera.model().SetMac({0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x61});
  ASSERT_TRUE(camera.Start(&error)) << error;

  // Camera > Camera Registration: the VOKA Eye at the stand-in's address.
  bool registered = false;
  WhenModal([&](QWidget* w) {
    auto* dialog = dynamic_cast<CCameraAddDlg*>(w);
    ASSERT_NE(dialog, nullptr) << w->metaObject()->className();
    ASSERT_TRUE(dialog->SelectType("voka"));
    dialog->SetInput("voka1", camera.Address(), "0");
    dialog->OnAdd();
    dialog->OnOK();
    registered = true;
  });
  ASSERT_TRUE(ClickMenuItemOnceEnabled(32828));
  ASSERT_TRUE(WaitFor([&] { return registered && QApplication::activeModalWidget() == nullptr; }));
  {
    std::stringstream written;
    written << std::ifstream(table).rdbuf();
    EXPECT_EQ(written.str(), "voka1," + camera.Address() + ",voka,0\n");
  }

  // The initial setting the QV Utility gives a new camera: the white-balance presets written
  // beside the registered controller.
  {
    qvutility::CVokaWBSetting setting((folder / "QVUtility.ini").string());
    const qvutility::CVokaWBSetting::Outcome done = setting.Run(camera.Address());
    ASSERT_TRUE(done.done) << Texts(boxes.calls());
    gainFile = done.file;
  }
  boxes.clear();

  // File > Open Camera with the registered camera chosen: connected, no message on the way.
  QTimer selection;
  QObject::connect(&selection, &QTimer::timeout, [] {
    if (auto* dialog = qobject_cast<CCameraSelect*>(QApplication::activeModalWidget()); dialog && dialog->WasShown())
      dialog->OnOK();
  });
  selection.start(20);
  ASSERT_TRUE(ClickMenuItemOnceEnabled(32823));
  CV4Doc* doc = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    for (CLuvexDoc* d : Manager().AllDocuments()) {
      auto* voka = dynamic_cast<CV4Doc*>(d);
      if (voka && voka->IsCameraConnected() && voka->IsStateReady() && Frame().GetActiveDoc() == voka) doc = voka;
    }
    return doc != nullptr;
  }, kCameraLimit)) << "the VOKA Eye did not connect; " << Texts(boxes.calls());
  selection.stop();
  EXPECT_TRUE(boxes.calls().empty()) << Texts(boxes.calls());
  QMdiSubWindow* window = Frame().MdiArea()->activeSubWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_NE(window->windowTitle().indexOf(QStringLiteral("voka1")), -1) << window->windowTitle().toStdString();

  // Detail settings: a trigger delay typed and applied with Return reaches the camera.
  bool detailed = false;
  WhenModal([&](QWidget* w) {
    auto* dialog = dynamic_cast<CV4ParameterSetDlg*>(w);
    EXPECT_NE(dialog, nullptr) << w->metaObject()->className();
    if (QWidget* edit = dialog ? ControlWidget(dialog, kTriggerDelayEdit) : nullptr) {
      edit->setFocus();
      SetControlText(dialog, kTriggerDelayEdit, "1234.5");
      QTest::keyClick(edit, Qt::Key_Return);
      detailed = WaitFor([&] { return camera.Register(vokacam::Codes::kTriggerDelay + 4) == 234u; }, 10s);
    }
    // The dialog closes by its Close button only.
    EXPECT_TRUE(ClickButton(w, CQvParameterSetDlg::kIdClose));
  });
  // Control > Detail Setting... of the camera's window.
  ASSERT_TRUE(WaitFor([] {
    Manager().UpdateCommandElements(&Frame());
    return MenuItem(kDetailSetting) && MenuItem(kDetailSetting)->isEnabled();
  }, 10s)) << (MenuItem(kDetailSetting) ? "greyed" : "not in the menu");
  ASSERT_TRUE(ClickMenuItemOnceEnabled(kDetailSetting));
  ASSERT_TRUE(WaitFor([&] { return QApplication::activeModalWidget() == nullptr; }));
  EXPECT_TRUE(detailed);
  // 1234.5 us: 0 s, 1 ms, 234 us, 5 x 100 ns in the camera's four delay words.
  EXPECT_EQ(camera.Register(vokacam::Codes::kTriggerDelay + 2), 1u);
  EXPECT_EQ(camera.Register(vokacam::Codes::kTriggerDelay + 6), 5u);

  // VIEW: the stand-in's live picture drawn in the camera window.
  ASSERT_TRUE(ClickPlayButton(CToolBarjd::IDC_VIEW_ARM));
  ASSERT_TRUE(WaitFor([&] { return doc->IsStateView() && !doc->LiveBlock().empty(); }, kCameraLimit))
      << doc->m_strState;
  QWidget* view = doc->GetLuvexView()->GetWidget();
  QPoint at(-1, -1);
  uint32_t shownNumber = 0;
  ASSERT_TRUE(WaitFor([&] {
    // The block and the picture read in one go: the next image waits for the event loop.
    const std::vector<uint8_t>& block = doc->LiveBlock();
    if (block.size() < 32) return false;
    shownNumber = block[28] | block[29] << 8 | block[30] << 16 | static_cast<uint32_t>(block[31]) << 24;
    at = FindPicture(view->grab().toImage(), shownNumber, 360, 412);
    return at.x() >= 0;
  }, 20s)) << "no live picture of the stand-in in the camera window";
  Screenshot(Frame(), "voka_road_live.png");

  // ARM, then the trigger: the camera records and is READY with its recording.
  ASSERT_TRUE(ClickPlayButton(CToolBarjd::IDC_VIEW_ARM));
  ASSERT_TRUE(WaitFor([&] { return doc->IsStateArm(); }, kCameraLimit)) << doc->m_strState;
  ASSERT_TRUE(ClickPlayButton(CToolBarjd::IDC_JUMP_TRIGGER));
  ASSERT_TRUE(WaitFor([&] { return doc->IsStateReady() && !doc->IsRecordingEmpty(); }, kCameraLimit))
      << doc->m_strState;
  const int32_t first = doc->GetFirstPos().frame, last = doc->GetLastPos().frame;
  ASSERT_GT(last, first);

  // Camera > Download...: the save dialog offers the whole recording; the file is saved and
  // opened as a window of its own.
  const fs::path saved = out / "voka-road.pkv";
  int32_t offeredFirst = -1, offeredLast = -1;
  WhenModal([&](QWidget* w) {
    auto* dialog = dynamic_cast<CPkvdFileSelect*>(w);
    ASSERT_NE(dialog, nullptr) << w->metaObject()->className();
    offeredFirst = dialog->range.startFrame;
    offeredLast = dialog->range.endFrame;
    dialog->setDirectory(QString::fromStdString(out.string()));
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(WaitFor([&] {
      edit->setText(QStringLiteral("voka-road.pkv"));
      return dialog->GetPathName() == saved.string();
    }, 10s)) << dialog->GetPathName();
    QTest::keyClick(edit, Qt::Key_Return);
  });
  ASSERT_TRUE(ClickMenuItemOnceEnabled(32824));
  // The end of the save opens the saved recording as a window of its own, the camera READY
  // again.
  CPkvdDoc* recording = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    for (CLuvexDoc* d : Manager().AllDocuments())
      if (auto* pkvd = dynamic_cast<CPkvdDoc*>(d); pkvd && pkvd->GetFullPath() == saved.string()) recording = pkvd;
    return recording != nullptr && doc->IsStateReady() && QApplication::activeModalWidget() == nullptr;
  }, kCameraLimit)) << doc->m_strState << Texts(boxes.calls());
  ASSERT_TRUE(fs::exists(saved));
  {
    jd_pkvd_fc::JdIPKVD reader(saved.string(), true);
    EXPECT_EQ(reader.GetFamily(), jd_pkvd_fc::JdIPKVD::Family::V4);
  }
  EXPECT_EQ(offeredFirst, first);
  EXPECT_EQ(offeredLast, last);
  EXPECT_EQ(recording->GetLastPos().frame - recording->GetFirstPos().frame, last - first);
  KeepSample(saved, "voka_road.pkv");
  Screenshot(Frame(), "voka_road_saved.png");

  // The saved recording converted: AVI through File > Convert Image Format..., TIFF frames
  // through the job window (Camera > Convert Image Format...).
  for (QMdiSubWindow* w : Frame().MdiArea()->subWindowList())
    if (Manager().DocumentOf(w) == recording) Frame().MdiArea()->setActiveSubWindow(w);
  ASSERT_TRUE(WaitFor([&] { return Frame().GetActiveDoc() == recording; }, 10s));
  AnswerAviSaveDialog(out, "voka");
  ASSERT_TRUE(ClickMenuItemOnceEnabled(32953));
  const fs::path avi = out / "voka.avi";
  ASSERT_TRUE(WaitFor([&] { return fs::exists(avi) && QApplication::activeModalWidget() == nullptr; }));
  const int frames = last - first + 1;
  ExpectAvi(avi, frames, 360, 412);
  KeepSample(avi, "voka_road.avi");

  App().options.conversion.defConvType = 2;
  AnswerJobWindow();
  ASSERT_TRUE(ClickMenuItemOnceEnabled(32827));
  ASSERT_TRUE(WaitFor([&] { return QApplication::activeModalWidget() == nullptr; }));
  const std::vector<fs::path> tiffs = FilesWith(out, ".tif");
  EXPECT_EQ(tiffs.size(), static_cast<size_t>(frames));
  for (const fs::path& tif : tiffs) {
    ulvo::TiffFile tiff;
    ASSERT_EQ(tiff.Read(tif.string(), 0), 1) << tif;
    EXPECT_EQ(tiff.GetImageWidth(), 360u);
    EXPECT_EQ(tiff.GetImageLength(), 412u);
  }
  if (!tiffs.empty()) KeepSample(tiffs.front(), "voka_road_frame.tif");
  EXPECT_TRUE(boxes.calls().empty()) << Texts(boxes.calls());
}

}  // namespace
}  // namespace pelmora::road
