#include "pelmora/appcmds/tests/AcquisitionRoad.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>

#include <fstream>
#include <sstream>

#include "pelmora/camdocs/camsel/CameraAddDlg.h"
#include "pelmora/camdocs/camsel/CameraSelect.h"
#include "pelmora/camdocs/voka/V4Doc.h"
#include "pelmora/devdoc/PkvdFileSelect.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/settings/AppOptions.h"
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
// Controls of the acquisition add-in's dialogs.
constexpr int kSamplingRateEdit = 5002;
constexpr int kChannelList = 5024;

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

}  // namespace

std::string BoxTexts(const std::vector<platform::window::MessageBoxRequest>& calls) {
  std::string all;
  for (const auto& call : calls) all += "[" + call.text + "] ";
  return all;
}

std::string ProgramErrorLog() {
  std::stringstream text;
  text << std::ifstream((ProgramRoot() / "prog" / "PelmoraError.log").string()).rdbuf();
  return text.str();
}

WaveformCameraRoad::WaveformCameraRoad(const fs::path& folder)
    : folder_(folder), out_(folder / "out"), table_(ProgramRoot() / "prog" / "TORMAVEX.tbl"),
      camera_(std::make_unique<vokacam::VokaCamera>()) {
  fs::create_directories(out_);
  App().options.option.rootFolder = out_.string();
  std::ofstream(table_) << "";
  camera_->model().SetMac({0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x71});
  std::string error;
  EXPECT_TRUE(camera_->Start(&error)) << error;
}

WaveformCameraRoad::~WaveformCameraRoad() {
  Manager().OnCloseAll();
  QApplication::processEvents();
  fs::remove(table_);
  if (!initialFile_.empty()) fs::remove(initialFile_);
}

void WaveformCameraRoad::Connect() {
  // Camera > Camera Registration, the initial setting, File > Open Camera.
  WhenModal([&](QWidget* w) {
    auto* dialog = dynamic_cast<CCameraAddDlg*>(w);
    ASSERT_NE(dialog, nullptr) << w->metaObject()->className();
    ASSERT_TRUE(dialog->SelectType("voka"));
    dialog->SetInput("adcam", camera_->Address(), "0");
    dialog->OnAdd();
    dialog->OnOK();
  });
  ASSERT_TRUE(ClickMenuItemOnceEnabled(kRegistration));
  ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
  qvutility::CVokaWBSetting setting((folder_ / "QVUtility.ini").string());
  const qvutility::CVokaWBSetting::Outcome initial = setting.Run(camera_->Address());
  initialFile_ = initial.file;
  ASSERT_TRUE(initial.done) << BoxTexts(boxes_.calls());
  boxes_.clear();
  QTimer selection;
  QObject::connect(&selection, &QTimer::timeout, [] {
    if (auto* dialog = qobject_cast<CCameraSelect*>(QApplication::activeModalWidget()); dialog && dialog->WasShown())
      dialog->OnOK();
  });
  selection.start(20);
  ASSERT_TRUE(ClickMenuItemOnceEnabled(kOpenCamera));
  ASSERT_TRUE(WaitFor([&] {
    for (CLuvexDoc* d : Manager().AllDocuments())
      if (auto* voka = dynamic_cast<CV4Doc*>(d); voka && voka->IsCameraConnected() && voka->IsStateReady()) doc_ = voka;
    return doc_ != nullptr;
  }, kCameraLimit)) << "the VOKA Eye did not connect; " << BoxTexts(boxes_.calls());
}

void WaveformCameraRoad::ChooseInputs() {
  // Of the two models the DT9834, at 1 kHz, with its inputs 0 and 1.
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
        ADD_FAILURE() << "A/D Settings stayed open; " << BoxTexts(boxes_.calls());
        qobject_cast<QDialog*>(dialog)->reject();
      }
    });
    QTest::keyClick(chooser, Qt::Key_Return);
  });
  ASSERT_TRUE(ClickButtonOnceEnabled(&Frame(), kAdConfig, "the camera list's A/D config button", 10s));
  ASSERT_TRUE(WaitFor([&] { return configured && QApplication::activeModalWidget() == nullptr; }))
      << BoxTexts(boxes_.calls());
  EXPECT_TRUE(modelChosen);
  EXPECT_TRUE(boxes_.calls().empty()) << BoxTexts(boxes_.calls());
}

void WaveformCameraRoad::Record() {
  ASSERT_TRUE(ClickPlayButton(CToolBarjd::IDC_VIEW_ARM));
  ASSERT_TRUE(WaitFor([&] { return doc_->IsStateView(); }, kCameraLimit)) << doc_->m_strState;
  ASSERT_TRUE(ClickPlayButton(CToolBarjd::IDC_VIEW_ARM));
  ASSERT_TRUE(WaitFor([&] { return doc_->IsStateArm(); }, kCameraLimit)) << doc_->m_strState << BoxTexts(boxes_.calls());
  ASSERT_TRUE(ClickPlayButton(CToolBarjd::IDC_JUMP_TRIGGER));
  ASSERT_TRUE(WaitFor([&] { return doc_->IsStateReady() && !doc_->IsRecordingEmpty(); }, kCameraLimit))
      << doc_->m_strState;
  ASSERT_TRUE(WaitFor([&] { return doc_->HasWaveLink(); }, 30s))
      << "no waveform; " << BoxTexts(boxes_.calls()) << "\n" << ProgramErrorLog();
}

void WaveformCameraRoad::Download(const std::string& name) {
  name_ = name;
  const fs::path saved = Saved();
  WhenModal([&](QWidget* w) {
    auto* dialog = dynamic_cast<CPkvdFileSelect*>(w);
    ASSERT_NE(dialog, nullptr) << w->metaObject()->className();
    dialog->setDirectory(QString::fromStdString(out_.string()));
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(WaitFor([&] {
      edit->setText(QString::fromStdString(saved.filename().string()));
      return dialog->GetPathName() == saved.string();
    }, 10s)) << dialog->GetPathName();
    QTest::keyClick(edit, Qt::Key_Return);
  });
  ASSERT_TRUE(ClickMenuItemOnceEnabled(kDownload));
  ASSERT_TRUE(WaitFor([&] {
    return fs::exists(saved) && fs::exists(Wave()) && doc_->IsStateReady() && QApplication::activeModalWidget() == nullptr;
  }, kCameraLimit)) << BoxTexts(boxes_.calls()) << " in " << out_;
}

}  // namespace pelmora::road
