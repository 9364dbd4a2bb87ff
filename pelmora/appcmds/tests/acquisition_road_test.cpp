// Waveforms recorded with a camera, as a new user records them in the whole program: a VOKA Eye
// from its stand-in is connected through File > Open Camera, the camera list's "A/D config"
// chooses the DT9834 of the simulated boards and two of its inputs, VIEW, ARM and the trigger
// record, the recording's end hands the sampled inputs to the camera's window, Camera >
// Download... saves the recording with its waveform file beside it, and that file opened through
// File > Open holds the two inputs' sines.
#include <QAbstractButton>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTableWidget>

#include <cmath>
#include <fstream>
#include <sstream>

#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "pelmora/camdocs/camsel/CameraAddDlg.h"
#include "pelmora/camdocs/camsel/CameraSelect.h"
#include "pelmora/camdocs/voka/V4Doc.h"
#include "pelmora/devdoc/PkvdFileSelect.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/wave/WaveBlock.h"
#include "pelmora/wave/WaveDoc.h"
#include "platform/window/MessageBox.h"
#include "qvutility/core/VokaWhiteBalance.h"
#include "testpeers/vokacam/VokaCamera.h"

namespace pelmora::road {
namespace {

using namespace std::chrono_literals;

constexpr auto kCameraLimit = 60s;
constexpr int kAdConfig = 1698;
constexpr int kOpenCamera = 32823;
constexpr int kRegistration = 32828;
constexpr int kDownload = 32824;
constexpr int kFileOpen = 57601;
// Controls of the acquisition add-in's dialogs.
constexpr int kSamplingRateEdit = 5002;
constexpr int kChannelList = 5024;

std::string Texts(const std::vector<platform::window::MessageBoxRequest>& calls) {
  std::string all;
  for (const auto& call : calls) all += "[" + call.text + "] ";
  return all;
}

// What the program wrote into its error log.
std::string ErrorLog() {
  std::stringstream text;
  text << std::ifstream((ProgramRoot() / "prog" / "PelmoraError.log").string()).rdbuf();
  return text.str();
}

template <class W>
W* Control(QWidget* parent, int id) {
  for (W* w : parent->findChildren<W*>(QStringLiteral("id%1").arg(id)))
    if (w->isVisible()) return w;
  return nullptr;
}

bool ClickPlayButton(int id) {
  auto* button = Control<QAbstractButton>(&Frame(), id);
  if (button == nullptr || !button->isEnabled()) return false;
  QTest::mouseClick(button, Qt::LeftButton);
  return true;
}

// A click into the check box of a row of the channel list.
void ClickRowCheck(QTableWidget* list, int row) {
  list->scrollToItem(list->item(row, 0));
  const QRect cell = list->visualRect(list->model()->index(row, 0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 8, cell.center().y()));
}

TEST(AcquisitionRoad, WaveformsRecordedWithTheCameraAreShownSavedBesideTheRecordingAndReadBack) {
  const fs::path folder = FreshFolder("AcquisitionRoad");
  const fs::path out = folder / "out";
  fs::create_directories(out);
  App().options.option.rootFolder = out.string();
  const fs::path table = ProgramRoot() / "prog" / "TORMAVEX.tbl";
  std::ofstream(table) << "";
  platform::window::MessageBoxScript boxes;

  vokacam::VokaCamera camera;
  camera.model().SetMac({0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x71});
  std::string error;
  ASSERT_TRUE(camera.Start(&error)) << error;

  // Camera > Camera Registration, the initial setting, File > Open Camera.
  WhenModal([&](QWidget* w) {
    auto* dialog = dynamic_cast<CCameraAddDlg*>(w);
    ASSERT_NE(dialog, nullptr) << w->metaObject()->className();
    ASSERT_TRUE(dialog->SelectType("voka"));
    dialog->SetInput("adcam", camera.Address(), "0");
    dialog->OnAdd();
    dialog->OnOK();
  });
  ASSERT_TRUE(ClickMenuItem(kRegistration));
  ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
  qvutility::CVokaWBSetting setting((folder / "QVUtility.ini").string());
  const qvutility::CVokaWBSetting::Outcome initial = setting.Run(camera.Address());
  ASSERT_TRUE(initial.done) << Texts(boxes.calls());
  boxes.clear();
  QTimer selection;
  QObject::connect(&selection, &QTimer::timeout, [] {
    if (auto* dialog = qobject_cast<CCameraSelect*>(QApplication::activeModalWidget()); dialog && dialog->WasShown())
      dialog->OnOK();
  });
  selection.start(20);
  ASSERT_TRUE(ClickMenuItem(kOpenCamera));
  CV4Doc* doc = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    for (CLuvexDoc* d : Manager().AllDocuments())
      if (auto* voka = dynamic_cast<CV4Doc*>(d); voka && voka->IsCameraConnected() && voka->IsStateReady()) doc = voka;
    return doc != nullptr;
  }, kCameraLimit)) << "the VOKA Eye did not connect; " << Texts(boxes.calls());
  selection.stop();

  // A/D config: of the two models the DT9834, at 1 kHz, with its inputs 0 and 1.
  bool modelChosen = false, configured = false;
  WhenModal([&](QWidget* chooser) {
    for (auto* radio : chooser->findChildren<QRadioButton*>())
      if (radio->text() == "DT9834(00)") {
        QTest::mouseClick(radio, Qt::LeftButton);
        modelChosen = true;
      }
    WhenModal([&](QWidget* dialog) {
      auto* rate = Control<QLineEdit>(dialog, kSamplingRateEdit);
      auto* list = Control<QTableWidget>(dialog, kChannelList);
      ASSERT_NE(rate, nullptr);
      ASSERT_NE(list, nullptr);
      rate->selectAll();
      QTest::keyClicks(rate, "1000");
      ClickRowCheck(list, 1);
      ClickRowCheck(list, 2);
      configured = true;
      EXPECT_TRUE(ClickButton(dialog, 1));
      if (QApplication::activeModalWidget() == dialog) {
        ADD_FAILURE() << "A/D Settings stayed open; " << Texts(boxes.calls());
        qobject_cast<QDialog*>(dialog)->reject();
      }
    });
    QTest::keyClick(chooser, Qt::Key_Return);
  });
  auto* adConfig = Control<QAbstractButton>(&Frame(), kAdConfig);
  ASSERT_NE(adConfig, nullptr) << "no A/D config button in the camera list";
  ASSERT_TRUE(WaitFor([&] { return adConfig->isEnabled(); }, 10s));
  QTest::mouseClick(adConfig, Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return configured && QApplication::activeModalWidget() == nullptr; }))
      << Texts(boxes.calls());
  EXPECT_TRUE(modelChosen);
  EXPECT_TRUE(boxes.calls().empty()) << Texts(boxes.calls());

  // VIEW, ARM and the trigger: the recording's end gives the camera's window the waveform.
  ASSERT_TRUE(ClickPlayButton(CToolBarjd::IDC_VIEW_ARM));
  ASSERT_TRUE(WaitFor([&] { return doc->IsStateView(); }, kCameraLimit)) << doc->m_strState;
  ASSERT_TRUE(ClickPlayButton(CToolBarjd::IDC_VIEW_ARM));
  ASSERT_TRUE(WaitFor([&] { return doc->IsStateArm(); }, kCameraLimit)) << doc->m_strState << Texts(boxes.calls());
  ASSERT_TRUE(ClickPlayButton(CToolBarjd::IDC_JUMP_TRIGGER));
  ASSERT_TRUE(WaitFor([&] { return doc->IsStateReady() && !doc->IsRecordingEmpty(); }, kCameraLimit))
      << doc->m_strState;
  ASSERT_TRUE(WaitFor([&] { return doc->HasWaveLink(); }, 30s))
      << "no waveform; " << Texts(boxes.calls()) << "\n" << ErrorLog();
  Screenshot(Frame(), "acquisition_road_recorded.png");

  // Camera > Download...: the recording saved, its waveform file beside it.
  const fs::path saved = out / "adcam.pkv";
  WhenModal([&](QWidget* w) {
    auto* dialog = dynamic_cast<CPkvdFileSelect*>(w);
    ASSERT_NE(dialog, nullptr) << w->metaObject()->className();
    dialog->setDirectory(QString::fromStdString(out.string()));
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(WaitFor([&] {
      edit->setText(QStringLiteral("adcam.pkv"));
      return dialog->GetPathName() == saved.string();
    }, 10s)) << dialog->GetPathName();
    QTest::keyClick(edit, Qt::Key_Return);
  });
  ASSERT_TRUE(ClickMenuItem(kDownload));
  const fs::path wave = out / "adcam.vwf";
  ASSERT_TRUE(WaitFor([&] {
    return fs::exists(saved) && fs::exists(wave) && doc->IsStateReady() && QApplication::activeModalWidget() == nullptr;
  }, kCameraLimit)) << Texts(boxes.calls()) << " in " << out;
  KeepSample(wave, "acquisition_road.vwf");

  // File > Open of the waveform file: a waveform window whose block holds the two inputs.
  Manager().runOpenFileDialog = [wave](std::vector<std::string>& chosen) {
    chosen = {wave.string()};
    return true;
  };
  ASSERT_TRUE(ClickMenuItem(kFileOpen));
  CMWaveDoc* read = nullptr;
  EXPECT_TRUE(WaitFor([&] { return (read = dynamic_cast<CMWaveDoc*>(Manager().ActiveDocument())) != nullptr; }, 20s));
  Manager().runOpenFileDialog = nullptr;
  ASSERT_NE(read, nullptr);
  ASSERT_NE(read->Data(), nullptr);
  ASSERT_EQ(read->Data()->GetBlockCount(), 1);
  const WaveBlockAccessor block = read->Data()->Block(0);
  EXPECT_EQ(block.DeviceName(), "DT9834(00)");
  EXPECT_EQ(block.SamplingRate(), 1000);
  ASSERT_EQ(block.ChannelCount(), 2);
  ASSERT_GT(block.SampleCount(), 100);
  // Input c carries a sine of (c + 1) / 4 of the 10 V range.
  for (int c = 0; c < 2; ++c) {
    EXPECT_EQ(block.ChannelNumber(c), c);
    double peak = 0;
    for (std::int64_t n = block.FirstSample(); n <= block.LastSample(); ++n) {
      double v = 0;
      if (block.Sample(c, n, v)) peak = std::max(peak, std::fabs(v));
    }
    EXPECT_NEAR(peak, 2.5 * (c + 1), 0.05) << "input " << c;
  }
  Screenshot(Frame(), "acquisition_road_waveform.png");
  EXPECT_TRUE(boxes.calls().empty()) << Texts(boxes.calls());

  Manager().OnCloseAll();
  QApplication::processEvents();
  fs::remove(table);
  if (!initial.file.empty()) fs::remove(initial.file);
}

}  // namespace
}  // namespace pelmora::road
