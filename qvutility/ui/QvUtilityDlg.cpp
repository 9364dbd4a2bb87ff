#include "qvutility/ui/QvUtilityDlg.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <sys/stat.h>

#include "common/camctl/ZeloManage.h"
#include "platform/window/MessageBox.h"
#include "qvutility/core/AdminCheck.h"
#include "qvutility/core/Password.h"
#include "qvutility/core/SameDataCheck.h"
#include "qvutility/core/Texts.h"
#include "qvutility/ui/CameraSelect.h"
#include "qvutility/ui/PasswordDlgs.h"
#include "qvutility/ui/RFWriteDlg.h"
#include "qvutility/ui/SettingChangeDlg.h"
#include "qvutility/ui/SmallDlgs.h"
#include "qvutility/ui/VokaWBGainDlg.h"
#include "ulvolib/Utility/winregs.h"

namespace qvutility {

namespace win = platform::window;

namespace {

// The buttons by control id and string id: "Video and IPAddress setting", "Factory Set", "Erase
// DE-5 camera correction data", "Camera configuration mode setting", "Camera Reboot", "ORVIK3
// firmware update", "ORVIK3 firmware update file selection", "Password Setting", "VOKA Eye
// initial setting", "Exit".
struct ButtonRow {
  int id;
  int text;
};
const ButtonRow kButtons[] = {
    {1000, 411}, {1003, 412}, {1004, 413}, {1005, 414}, {1007, 415},
    {1001, 416}, {1002, 417}, {1015, 418}, {1016, 419}, {1014, 420},
};

// The server events the dialog registers: event index and message.
const std::pair<int, win::UINT> kEvents[] = {
    {0, Msg::kConnected},      {1, Msg::kDisconnected},     {2, Msg::kCommandEnd},     {5, Msg::kInqAllEnd},
    {3, Msg::kRecStarted},     {4, Msg::kRecEnded},         {6, Msg::kModeChanged},    {7, Msg::kParameterChanged},
    {11, Msg::kSaveStarted},   {12, Msg::kSaving},          {13, Msg::kSaveEnd},       {14, Msg::kEvent14},
    {15, Msg::kDrpError},      {16, Msg::kDrpWarning},      {21, Msg::kAttentionInqEnd},
};

// Jobs that take several cameras, and jobs for DE-5 cameras only.
bool Several(int job) { return job == kJobFactorySet || job == kJobErase || job == kJobReboot; }
bool De5Only(int job) { return job == kJobErase || job == kJobCamcfgMode; }

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

CQvUtilityDlg::CQvUtilityDlg(Options options, QWidget* parent)
    : CBaseDialog(102, parent),
      options_(std::move(options)),
      settings_(options_.settingsPath),
      host_(std::make_unique<CZeloV5Ctl>()),
      settingDlg_(std::make_unique<CSettingChangeDlg>(this)),
      window_([this](win::UINT m, win::WPARAM w, win::LPARAM l) { return OnMessage(m, w, l); }) {
  setWindowTitle(QString::fromLatin1(kProgramName));
  host_->SetMaskText("0000000000000000");
  for (const auto& [index, message] : kEvents) host_->SetEventMessage(index, static_cast<uint16_t>(message));
  auto* layout = new QVBoxLayout(this);
  for (const ButtonRow& b : kButtons) {
    auto* button = new QPushButton(QString::fromStdString(Text(b.text)), this);
    button->setObjectName(QStringLiteral("id%1").arg(b.id));
    button->setAutoDefault(false);
    layout->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, id = b.id] {
      switch (id) {
        case 1000: StartJob(kJobNetworkVideo); break;
        case 1003: StartJob(kJobFactorySet); break;
        case 1004: StartJob(kJobErase); break;
        case 1005: StartJob(kJobCamcfgMode); break;
        case 1007: StartJob(kJobReboot); break;
        case 1001: OnFirmwareUpdate(); break;
        case 1002: OnFirmwareFileSelection(); break;
        case 1015: OnPasswordSetting(); break;
        case 1016: OnVokaSetting(); break;
        case 1014: OnExit(); break;
        default: break;
      }
    });
  }
  // The version information, where the system menu would hold it.
  auto* about = new QAction(QString::fromStdString(Text(101)), this);
  about->setObjectName(QStringLiteral("about"));
  connect(about, &QAction::triggered, this, &CQvUtilityDlg::OnAbout);
  addAction(about);
  setContextMenuPolicy(Qt::ActionsContextMenu);
}

CQvUtilityDlg::~CQvUtilityDlg() {
  Finish();
  host_.reset();
  settingDlg_.reset();
}

void CQvUtilityDlg::Finish() {
  if (finished_) return;
  finished_ = true;
  if (IsInitialised() && !settings_.WriteAll() && settings_.PasswordFileTrusted())
    Message(Format(302, settings_.PasswordPath().c_str()), win::MB_ICONERROR);
  if (pending_ > 0 && host_) {
    host_->ReleaseWait();
    host_->Disconnect(0);
  }
}

QPushButton* CQvUtilityDlg::Button(int id) const {
  return findChild<QPushButton*>(QStringLiteral("id%1").arg(id));
}

bool CQvUtilityDlg::OnInitDialog() {
  administrator_ = options_.administrator ? options_.administrator() : IsAdministrator();
  settings_.Read();
  host_->SetOwnerWindow(window_.ref());
  EnableControls(true);
  CheckServerRegistry();
  return true;
}

void CQvUtilityDlg::CheckServerRegistry() {
  const std::string message = Format(110, "ZELO_V5");
  try {
    ulvo::CRreg key("SOFTWARE\\vey\\ZELO_V5", ulvo::HKEY_LOCAL_MACHINE);
    for (const char* name : {"ActLogPath", "TtCmdDb", "TtPrmDb"}) {
      std::string value;
      if (key.QueryString(name, value) != 0 || value.empty() || value[0] == '\0') {
        Message(message, win::MB_OK);
        return;
      }
    }
  } catch (const ulvo::RegError&) {
    Message(message, win::MB_OK);
  }
}

void CQvUtilityDlg::EnableControls(bool enable) {
  controlsEnabled_ = enable;
  for (int id : {1000, 1003, 1004, 1005, 1007, 1001, 1002, 1016, 1014}) Button(id)->setEnabled(enable);
  Button(1015)->setEnabled(enable && administrator_ == 1);
}

void CQvUtilityDlg::SetBusy(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
  else QApplication::restoreOverrideCursor();
}

bool CQvUtilityDlg::PasswordGate() {
  if (!settings_.PasswordFileTrusted()) {
    Message(Format(300, settings_.PasswordPath().c_str()), win::MB_ICONERROR);
    return false;
  }
  if (settings_.need == 0 || settings_.code.empty()) return true;
  if (!IsStoredCodeForm(settings_.code)) {
    MessageId(301, win::MB_ICONERROR);
    return false;
  }
  CPasswordDlg dlg(settings_.code, CPasswordDlg::kVerify, this);
  return dlg.DoModal() == win::IDOK;
}

void CQvUtilityDlg::StartJob(int job) {
  EnableControls(false);
  job_ = job;
  if (!PasswordGate()) {
    EnableControls(true);
    return;
  }
  SetBusy(true);
  std::vector<CZeloV5Device> found;
  host_->SearchCameras(0, found);
  if (pending_ > 0) host_->Disconnect(0);
  candidates_.clear();
  CSameDataCheck same;
  for (const CZeloV5Device& d : found) {
    if (!same.Add(TrimLower(d.deviceType), d.cameraId)) continue;
    if (De5Only(job) && !IsDe5Code(d.deviceType)) continue;
    candidates_.push_back(d);
  }
  CCameraSelect select(settings_, options_.tablePath, this);
  select.SetCandidates(candidates_, Several(job));
  if (select.DoModal() == win::IDOK) {
    SetBusy(true);
    std::vector<CZeloV5Device> records;
    for (const auto& row : select.Result()) {
      const long cid = std::strtol(row.cid.c_str(), nullptr, 10);
      CZeloV5Device record;
      for (const auto& c : candidates_)
        if (TrimLower(c.deviceType) == TrimLower(row.code) && c.cameraId == cid) record = c;
      record.deviceType = row.code;
      record.cameraId = static_cast<uint16_t>(cid);
      record.nodeNumber = -1;
      records.push_back(record);
    }
    pending_ = static_cast<int>(records.size());
    host_->DeleteAllNodes();
    connecting_ = true;
    host_->ConnectCameras(records);
    if (host_->ServersCreated(records)) return;  // goes on when the cameras report Connected
    // A camera without a server object never reports Connected: the job cannot go on.
    connecting_ = false;
    pending_ = 0;
    MessageId(115, win::MB_ICONERROR);
    CleanUp();
    return;
  }
  host_->Disconnect(0);
  SetBusy(false);
  EnableControls(true);
  Button(1000)->setFocus();
}

win::LRESULT CQvUtilityDlg::OnMessage(win::UINT m, win::WPARAM w, win::LPARAM l) {
  switch (m) {
    case Msg::kConnected:
      window_.post(Msg::kDeferredConnected, w, l);
      break;
    case Msg::kDeferredConnected:
      OnConnectedDeferred(w);
      break;
    case Msg::kDisconnected:
      host_->ReleaseWait();
      if (l == 3) break;
      if (settingOpen_) {
        settingDlg_->Window().send(CSettingChangeDlg::kEnableMessage, 0, 0);
        MessageId(131, win::MB_ICONERROR);
      }
      // The earlier job's own disconnection may end only now, after this job's cameras were
      // asked to connect: it must not take the place of the Connected events still awaited.
      if (!connecting_) pending_ = host_->ConnectedCount();
      break;
    case Msg::kCommandEnd:
      host_->OnCommandEnd(w, l);
      break;
    default:
      break;
  }
  // ModeChanged, ParameterChanged, the save and conversion notices and DrpWarning carry an
  // object the receiver frees; the dialog uses none of them.
  host_->FreeEventObject(m, l);
  return 0;
}

void CQvUtilityDlg::OnConnectedDeferred(win::WPARAM w) {
  const int before = pending_--;
  if (before != 1) return;
  connecting_ = false;
  if (host_->ConnectedCount() == host_->DeviceCount()) {
    RunJobOn(static_cast<int16_t>(win::HIWORD(w)));
  } else {
    MessageId(115, win::MB_ICONERROR);
    CleanUp();
  }
}

void CQvUtilityDlg::RunJobOn(int16_t node) {
  const int failure = WaitAllReady(*host_, options_.readyTiming);
  if (failure != 0) {
    MessageId(failure, win::MB_ICONERROR);
  } else {
    JobContext context{*host_, settings_, *this};
    RunJob(context, job_, node);
  }
  CleanUp();
}

void CQvUtilityDlg::CleanUp() {
  connecting_ = false;
  host_->Disconnect(0);
  SetBusy(false);
  EnableControls(true);
  Button(1000)->setFocus();
}

int CQvUtilityDlg::RunSettingDialog(std::array<std::string, 5>& values) {
  // A dialog initialises once: each run gets a fresh one with the camera's values.
  settingDlg_ = std::make_unique<CSettingChangeDlg>(this);
  settingDlg_->SetValues(values);
  const int result = settingDlg_->DoModal();
  if (result == win::IDOK) values = settingDlg_->Values();
  return result;
}

int CQvUtilityDlg::RunCamcfgModeDialog(std::string& mode) {
  CCamcfgModeSetDlg dlg(mode, this);
  const int result = dlg.DoModal();
  if (result == win::IDOK) mode = dlg.Mode();
  return result;
}

void CQvUtilityDlg::RunFirmwareDialog(CZeloV5Ctl& host, const std::vector<CSFormatDt>& records, int16_t node,
                                      unsigned timeOutMs) {
  SetBusy(false);
  CRFWriteDlg dlg(host, records, node, this);
  dlg.SetTimeOut(timeOutMs);
  dlg.DoModal();
}

void CQvUtilityDlg::OnFirmwareUpdate() {
  EnableControls(false);
  const std::string& path = settings_.firmwarePath;
  if (path.empty()) {
    MessageId(179, win::MB_OK);
  } else if (!FileExists(path)) {
    MessageId(178, win::MB_OK);
  } else {
    const SFormatFile file = ReadSFormatFile(path);
    if (!file.success) MessageId(143, win::MB_ICONERROR);
    else if (file.records.empty()) MessageId(146, win::MB_ICONERROR);
    else return StartJob(kJobFirmware);
  }
  EnableControls(true);
}

void CQvUtilityDlg::OnFirmwareFileSelection() {
  EnableControls(false);
  if (!PasswordGate()) {
    EnableControls(true);
    return;
  }
  std::string path;
  if (options_.chooseFirmwareFile) {
    path = options_.chooseFirmwareFile();
  } else {
    path = QFileDialog::getOpenFileName(this, QString(), QString(), QString::fromStdString(Text(421)))
               .toStdString();
  }
  if (!path.empty()) {
    const SFormatFile file = ReadSFormatFile(path);
    if (!file.success) MessageId(187, win::MB_ICONERROR);
    else if (file.records.empty()) MessageId(188, win::MB_ICONERROR);
    else if (!settings_.WriteFirmwarePath(path)) Message(Format(302, settings_.SettingsPath().c_str()), win::MB_ICONERROR);
  }
  EnableControls(true);
}

void CQvUtilityDlg::OnPasswordSetting() {
  EnableControls(false);
  std::string fresh;
  int result = win::IDCANCEL;
  const bool broken = !settings_.code.empty() && !IsStoredCodeForm(settings_.code);
  if (settings_.passCheck == 0 || broken) {
    // A broken code is replaced by a new password alone.
    CPasswordDlg dlg(settings_.code, CPasswordDlg::kNewPassword, this);
    result = dlg.DoModal();
    fresh = dlg.StoredCode();
  } else if (settings_.passCheck == 1) {
    CPasswordChgDlg dlg(settings_.code, this);
    result = dlg.DoModal();
    fresh = dlg.StoredCode();
  }
  if (result == win::IDOK) {
    if (settings_.WritePasswordCode(fresh)) MessageId(116, win::MB_ICONINFORMATION);
    else Message(Format(302, settings_.PasswordPath().c_str()), win::MB_ICONERROR);
  }
  EnableControls(true);
}

void CQvUtilityDlg::OnVokaSetting() {
  EnableControls(false);
  std::unique_ptr<CVokaWBSetting> setting;
  try {
    setting = std::make_unique<CVokaWBSetting>(settings_.SettingsPath());
  } catch (const ulvo::ulvoException& e) {
    Message(Format(303, e.message.c_str()), win::MB_ICONERROR);
  }
  if (setting) {
    CVokaWBGainDlg dlg(std::move(setting), this);
    dlg.DoModal();
  }
  EnableControls(true);
}

void CQvUtilityDlg::OnExit() {
  host_->ReleaseWait();
  Finish();
  EndDialog(win::IDCANCEL);
}

void CQvUtilityDlg::OnAbout() {
  CAboutDlg about(this);
  about.DoModal();
}

void CQvUtilityDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) return;
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    auto* focused = qobject_cast<QPushButton*>(focusWidget());
    for (int id : {1000, 1001, 1002, 1015, 1014})
      if (focused && focused == Button(id) && focused->isEnabled()) {
        focused->click();
        return;
      }
    return;
  }
  CBaseDialog::keyPressEvent(event);
}

void CQvUtilityDlg::closeEvent(QCloseEvent* event) {
  // The window's close works like the system menu's Close: only while the controls are enabled.
  if (!controlsEnabled_) {
    event->ignore();
    return;
  }
  event->ignore();
  OnExit();
}

}  // namespace qvutility
