// Connecting and disconnecting the registered cameras, and the recording sequence (View, Arm,
// a count-down, a software trigger, back to READY).

#include <QPushButton>

#include <chrono>
#include <thread>

#include "common/CameraModels.h"
#include "common/ui/ToolTipListCtrl.h"
#include "difalo/core/DifaloApp.h"
#include "difalo/core/FileOps.h"
#include "difalo/core/Texts.h"
#include "difalo/ui/CameraSelect.h"
#include "difalo/ui/DiagMessages.h"
#include "difalo/ui/DifaloDlg.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/TickCount.h"
#include "ulvolib/Utility/winregs.h"

namespace difalo {

namespace win = platform::window;

namespace {

// StopUntilReady: the pause between two stop commands and how long it tries.
constexpr auto kReadyPollPause = std::chrono::milliseconds(100);
constexpr uint32_t kReadyLimitMs = 30000;

}  // namespace

// ---- connection ----

void CDifaloDlg::OnConnect() {
  EnableGroup(kIdleGroup, false);
  if (HasConnectedCameras()) DisconnectAll();
  App().CheckNetworkSettings(this);  // what the user needs to know, the check tells itself
  CCameraSelect select(this);
  select.SetTable(registered_);
  if (select.DoModal() == win::IDOK) {
    select.GetTable(registered_);
    for (size_t i = 0; i < registered_.size(); ++i) registered_[i].node = static_cast<int32_t>(i + 1);
    FillCameraList();
  }
  if (registered_.empty()) {
    EnableGroup(kDisconnectedGroup, true);
    return;
  }
  // A connection that cannot be started leaves the cameras disconnected and the window usable.
  if (!StartConnection()) EnableGroup(kDisconnectedGroup, true);
}

bool CDifaloDlg::WriteNodeFile() {
  std::string path;
  try {
    ulvo::CRreg key("SOFTWARE\\vey\\ZELO_V3", ulvo::HKEY_LOCAL_MACHINE);
    if (key.QueryString("S/NFile", path) != 0) path.clear();
    path = path.substr(0, path.find('\0'));
  } catch (const ulvo::RegError&) {
    path.clear();
  }
  if (path.empty()) {
    Message("Error Zelo Reg Read Error.");
    return false;
  }
  int lines = 0;
  const std::string text = NodeFileText(registered_, lines);
  std::string error;
  if (!ReplaceFileText(path, text, error)) {
    Message(error);
    return false;
  }
  return lines > 0;
}

bool CDifaloDlg::StartConnection() {
  if (!WriteNodeFile()) return false;
  inbox_.ClearErrorTexts();
  const std::string text = Format(10, Text(connectionType_ != 0 ? 15 : 14).c_str());
  CloseBusyDialog();
  ShowBusyText(text);
  connected_ = 0;
  if (ctl_->GetConnectionSize() < 1) {
    pendingConnections_ = -1;
    ctl_->GetVersion();
    try {
      ctl_->Connect(connectionType_);
    } catch (const std::exception& e) {
      inbox_.AddErrorText(0, e.what());
      ReportCameraErrors(Text(70), false);
      CloseBusyDialog();
      return false;
    }
  }
  return true;
}

void CDifaloDlg::OnConnectionEvent(win::WPARAM wParam, win::LPARAM lParam) {
  const auto node = static_cast<int16_t>((wParam >> 16) & 0xFFFF);
  const int event = static_cast<int>(wParam & 0xFFFF);
  const auto status = static_cast<int32_t>(lParam);
  connectedCount_ = ctl_->GetConnectionSize();
  auto markFound = [&] {
    if (node >= 1 && static_cast<size_t>(node - 1) < registered_.size())
      registered_[static_cast<size_t>(node - 1)].SetFound(ctl_->IsNodeActive(node));
  };
  switch (event) {
    case kConnectionConnected:
      ctl_->SetNodeState(node, status);
      markFound();
      if (pendingConnections_ < 0) pendingConnections_ = ctl_->GetConnectionRegSize();
      if (--pendingConnections_ == 0) window_.post(WM_DIAG_CONNECTION, kConnectionAllReported);
      break;
    case kConnectionDisconnected:
      ctl_->SetNodeState(node, 3);
      ctl_->SignalAbort();  // a pending wait ends at once
      markFound();
      if (--pendingDisconnections_ == 0) window_.post(WM_DIAG_CONNECTION, kConnectionAllDisconnected);
      OnCameraLostDuringDownload(node);
      break;
    case kConnectionAllReported:
      ctl_->GetConnectionRegSize();
      AfterAllConnected(connectedCount_);
      break;
    case kConnectionAllDisconnected:
      ResetAfterDisconnect();
      break;
    default:
      break;
  }
}

void CDifaloDlg::AfterAllConnected(int count) {
  pendingDisconnections_ = count;
  UpdateCameraRows();
  if (count <= 0) {
    ReportCameraErrors(Text(70), true);
    return;
  }
  ShowBusyText(Text(11));
  if (!StopUntilReady()) {
    DisconnectAll();
    return;
  }
  if (InquireAll()) {
    EnableGroup(kIdleGroup, true);
    connected_ = 1;
    CloseBusyDialog();
    UpdateCameraRows();
    // The cameras that did not connect are told now, each by name, and the program goes on
    // with the others: their errors are no failure of a later download of another camera.
    if (inbox_.HasErrorTexts()) ReportCameraErrors(Text(70), false);
  } else {
    CloseBusyDialog();
    Message(Text(70) + "\n\n" + Text(79));
    DisconnectAll();
  }
}

int CDifaloDlg::InquireAll() {
  inbox_.eventsIgnored = true;
  const int result = ctl_->InqAllAndWait(0);
  inbox_.eventsIgnored = false;
  return result;
}

void CDifaloDlg::DisconnectAll() {
  ShowBusyText(Text(72));
  EnableGroup(kBusyGroup, false);
  connected_ = 0;
  pendingDisconnections_ = ctl_->GetConnectionRegSize();
  bool accepted = false;
  try {
    accepted = ctl_->Disconnect();
  } catch (const std::exception&) {
    accepted = false;
  }
  if (!accepted || pendingDisconnections_ <= 0) ResetAfterDisconnect();
}

void CDifaloDlg::ResetAfterDisconnect() {
  EnableGroup(kBusyGroup, false);
  connectedCount_ = ctl_->GetConnectionSize();
  UpdateCameraRows();
  inbox_.ClearErrorTexts();
  CloseBusyDialog();
  EnableGroup(kDisconnectedGroup, true);
  running_ = 0;
  abort_ = 0;
  awaitingSaveEnd_ = false;
  Button(1024)->setText(QString::fromStdString(Text(670)));
  StopCountdown();
  recording_ = 0;
  Button(1023)->setText(QString::fromStdString(Text(667)));
  log_.reset();
}

std::string CDifaloDlg::ErrorLines() const {
  // Each error names its camera, when it came from one that is registered.
  std::string lines;
  for (const CDiagEventInbox::ErrorText& error : inbox_.ErrorTexts()) {
    const bool known = error.node >= 1 && static_cast<size_t>(error.node - 1) < registered_.size();
    lines += (known ? CameraText(registered_[static_cast<size_t>(error.node - 1)]) + ": " : std::string()) +
             error.text + "\n";
  }
  return lines;
}

void CDifaloDlg::ReportCameraErrors(const std::string& text, bool disconnect) {
  Message(text + "\n" + ErrorLines(), win::MB_ICONERROR, text);
  inbox_.ClearErrorTexts();
  if (disconnect) DisconnectAll();
}

// ---- the cameras ----

std::vector<CCameraEntry*> CDifaloDlg::GetCheckedCameras() {
  std::vector<CCameraEntry*> checked;
  if (list_->GetItemCount() != static_cast<int>(registered_.size())) return checked;
  for (size_t i = 0; i < registered_.size(); ++i)
    if (list_->GetCheck(static_cast<int>(i))) checked.push_back(&registered_[i]);
  return checked;
}

bool CDifaloDlg::AllCamerasInMode(int32_t mode, bool all) {
  std::vector<CCameraEntry*> set;
  if (all) {
    for (CCameraEntry& c : registered_) set.push_back(&c);
  } else {
    set = GetCheckedCameras();
  }
  if (set.empty()) return false;
  for (const CCameraEntry* c : set) {
    const auto node = static_cast<int16_t>(c->node);
    if (ctl_->IsNodeActive(node) && ReadLong(node, func::kMode, -1) != mode) return false;
  }
  return true;
}

int CDifaloDlg::StopSelected(bool checkedOnly) {
  if (!checkedOnly) return ctl_->StopAndWait(0);
  int result = 0;
  for (CCameraEntry* c : GetCheckedCameras())
    if (ctl_->IsNodeActive(static_cast<int16_t>(c->node))) result = ctl_->StopAndWait(static_cast<int16_t>(c->node));
  return result;
}

namespace {

// A mode command to every checked active camera, or once to node 0 when all are checked.
template <class Command>
int DifaloModeToSelected(CDifaloDlg& dlg, bool checkedOnly, Command command) {
  dlg.BeginWait();
  if (!checkedOnly) return command(0);
  const std::vector<CCameraEntry*> checked = dlg.GetCheckedCameras();
  if (!checked.empty() && checked.size() == dlg.Registered().size()) return command(0);
  int result = 0;
  for (CCameraEntry* c : checked)
    if (dlg.Ctl().IsNodeActive(static_cast<int16_t>(c->node))) result = command(static_cast<int16_t>(c->node));
  return result;
}

}  // namespace

int CDifaloDlg::ViewSelected(bool checkedOnly) {
  return DifaloModeToSelected(*this, checkedOnly, [this](int16_t n) { return ctl_->ViewAndWait(n); });
}
int CDifaloDlg::ArmSelected(bool checkedOnly) {
  return DifaloModeToSelected(*this, checkedOnly, [this](int16_t n) { return ctl_->ArmAndWait(n); });
}
int CDifaloDlg::RecSelected(bool checkedOnly) {
  return DifaloModeToSelected(*this, checkedOnly, [this](int16_t n) { return ctl_->RecAndWait(n); });
}

bool CDifaloDlg::StopUntilReady() {
  const uint32_t start = ulvo::GetTickCount();
  while (!AllCamerasInMode(kModeReady, true)) {
    std::this_thread::sleep_for(kReadyPollPause);
    StopSelected(true);
    if (ulvo::GetTickCount() - start > kReadyLimitMs) return false;
  }
  return true;
}

bool CDifaloDlg::AnyPictureRecorded() {
  for (CCameraEntry* c : GetCheckedCameras()) {
    const auto node = static_cast<int16_t>(c->node);
    if (ctl_->IsNodeActive(node) && !ReadBoolean(node, func::kNoPicture, true)) return true;
  }
  return false;
}

bool CDifaloDlg::IsCameraConnected(int16_t node) {
  if (!ctl_->IsNodeActive(node)) return true;
  return ReadBoolean(node, func::kConnected, false);
}

bool CDifaloDlg::CheckCamerasConnected() {
  std::string lines;
  for (CCameraEntry* c : GetCheckedCameras()) {
    if (IsCameraConnected(static_cast<int16_t>(c->node))) continue;
    lines += "\n" + Format(562, c->name.c_str(),
                           pelmora::ModelNameFromCode(c->devType, pelmora::CameraModelSet::kDiagnostician).c_str(),
                           c->camNoText.c_str());
  }
  if (lines.empty()) return true;
  Message(Text(561) + lines, win::MB_ICONWARNING);
  return false;
}

// ---- the recording sequence ----

void CDifaloDlg::OnCameraRecording() {
  if (recording_) {
    EnableGroup(kBusyGroup, false);
    recording_ = 0;  // the sequence ends at its next step or count-down tick
    return;
  }
  if (GetCheckedCameras().empty()) {
    MessageId(686);
    return;
  }
  if (AnyPictureRecorded() && Message(Text(669), win::MB_OKCANCEL) == win::IDCANCEL) return;
  if (!CheckCamerasConnected()) return;
  std::string burst;
  for (CCameraEntry* c : GetCheckedCameras())
    if (GetTriggerModeText(static_cast<int16_t>(c->node)) == "BURST") burst += "\n" + CameraText(*c);
  if (!burst.empty()) {
    Message(Text(696) + burst);
    return;
  }
  StoreSettingFields();
  if (!StopUntilReady()) return;
  recording_ = 1;
  recordStep_ = 1;
  EnableGroup(kBusyGroup, false);
  window_.post(WM_DIAG_RECORD_STEP, 1);
  Button(1023)->setText(QString::fromStdString(Text(668)));
}

void CDifaloDlg::OnRecordStep(int step) {
  if (!connected_) return;
  if (!recording_) {
    window_.send(WM_DIAG_RECORD_END, static_cast<win::WPARAM>(-1));
    return;
  }
  BeginWait();
  std::string text;
  switch (step) {
    case 1:
      Button(1023)->setEnabled(true);
      text = Text(621);
      ShowBusyText(text);
      ViewSelected(true);
      break;
    case 2:
      text = Text(622);
      ShowBusyText(text);
      ArmSelected(true);
      break;
    case 3:
      StartTriggerCountdown();
      text = Text(623);
      break;
    default:
      EndWait();
      return;
  }
  ShowBusyText(text);
  EndWait();
}

void CDifaloDlg::StartTriggerCountdown() {
  StopCountdown();
  window_.setTimer(kCountdownTimerId, kCountdownIntervalMs);
  countdownRunning_ = true;
}

void CDifaloDlg::StopCountdown() {
  if (countdownRunning_) window_.killTimer(kCountdownTimerId);
  countdownRunning_ = false;
  countdownTicks_ = 0;
}

void CDifaloDlg::OnTimer(unsigned id) {
  if (id == kAbortWaitTimerId) {
    OnAbortWaitOver();
    return;
  }
  if (id != kCountdownTimerId || !countdownRunning_) return;
  ++countdownTicks_;
  const int seconds = App().recordTimerMs / 1000;
  std::string text;
  if (recording_ && countdownTicks_ < seconds) {
    text = Text(623) + "\n" + Format(697, seconds - countdownTicks_);
    ShowBusyText(text);
    return;
  }
  text = Text(624);
  StopCountdown();
  ShowBusyText(text);
  if (recording_)
    RecSelected(true);
  else
    window_.post(WM_DIAG_RECORD_END, static_cast<win::WPARAM>(-1));
}

void CDifaloDlg::OnModeChanged(int16_t node, int32_t /*mode*/) {
  for (const CCameraEntry& c : registered_)
    if (c.node == node) UpdateCameraRow(c);
  if (!connected_) return;
  if (AllCamerasInMode(kModeReady, false)) {
    EndWait();
  } else if (AllCamerasInMode(kModeView, false)) {
    EndWait();
    // The control's copies of the modes may all have changed before the first change is
    // handled: each step is posted once.
    if (recordStep_ < 2) {
      recordStep_ = 2;
      window_.post(WM_DIAG_RECORD_STEP, 2);
    }
  } else if (AllCamerasInMode(kModeArm, false)) {
    EndWait();
    if (recordStep_ < 3) {
      recordStep_ = 3;
      RebuildRecordStatus(1);
      window_.post(WM_DIAG_RECORD_STEP, 3);
    }
  }
  MarkRecordStatus(node, kMarkReady);
  if (AllRecordsDone()) {
    StopCountdown();
    BeginWait();
    window_.post(WM_DIAG_RECORD_END, 0);
  }
}

void CDifaloDlg::OnRecEnd(int16_t node) {
  if (inbox_.eventsIgnored) return;
  MarkRecordStatus(node, kMarkEnded);
  if (AllRecordsDone()) {
    StopCountdown();
    window_.post(WM_DIAG_RECORD_END, 0);
  }
}

void CDifaloDlg::OnRecordEnd() {
  while (EndWait() > 0) {
  }
  StopCountdown();
  Button(1023)->setText(QString::fromStdString(Text(667)));
  recording_ = 0;
  StopUntilReady();
  CloseBusyDialog();
  EnableGroup(kIdleGroup, true);
}

void CDifaloDlg::RebuildRecordStatus(int awaited) {
  recordStatus_.clear();
  for (CCameraEntry* c : GetCheckedCameras()) {
    CRecordStatus record;
    record.camera = *c;
    record.status.awaited = ctl_->IsNodeActive(static_cast<int16_t>(c->node)) ? awaited : 0;
    recordStatus_[c->node] = record;
  }
}

void CDifaloDlg::MarkRecordStatus(int16_t node, RecordMark what) {
  const auto it = recordStatus_.find(node);
  if (it == recordStatus_.end() || !it->second.status.awaited) return;
  if (what == kMarkEnded) {
    it->second.status.ended = 1;
  } else if (ctl_->IsNodeActive(node) && ReadLong(node, func::kMode, -1) == kModeReady) {
    it->second.status.ready = 1;
  }
}

bool CDifaloDlg::AllRecordsDone() {
  bool any = false;
  for (const auto& [node, record] : recordStatus_) {
    if (!record.status.awaited || !ctl_->IsNodeActive(static_cast<int16_t>(node))) continue;
    any = true;
    if (!record.status.ended || !record.status.ready) return false;
  }
  if (!any) return false;
  RebuildRecordStatus(0);
  return true;
}

}  // namespace difalo
