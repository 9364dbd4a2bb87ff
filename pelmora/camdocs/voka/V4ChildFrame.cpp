// The VOKA Eye child frame: its commands, its update rules, the save progress, the sensor-gain
// and Black Balance controls and the custom shutter.

#include "pelmora/camdocs/voka/V4ChildFrame.h"

#include <QAbstractButton>
#include <QComboBox>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "pelmora/camdocs/voka/V4Doc.h"
#include "pelmora/devdoc/DevCtrlChildFrameHosts.h"
#include "pelmora/docview/CmdTarget.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

V4FrameHosts& CurrentV4FrameHosts() {
  static V4FrameHosts hosts;
  return hosts;
}

CV4ChildFrame::CV4ChildFrame(QWidget* parent) : CDevCtrlChildFrame(parent) { RegisterV4Commands(); }

CV4ChildFrame::~CV4ChildFrame() { QObject::disconnect(m_sensorGainLink); }

CV4Doc* CV4ChildFrame::GetV4Doc() const { return dynamic_cast<CV4Doc*>(GetDevDoc()); }

bool CV4ChildFrame::Locked() const {
  const auto& locked = CurrentV4FrameHosts().controlsLocked;
  return locked && locked();
}

bool CV4ChildFrame::BlackBalanceEnabled(const CV4Doc* doc, bool locked) {
  return doc != nullptr && !locked && doc->IsConnected() && (doc->IsStateReady() || doc->IsStateView());
}

bool CV4ChildFrame::SensorGainEnabled(const CV4Doc* doc, bool locked) {
  return doc != nullptr && !locked && doc->IsConnected() && doc->IsStateView();
}

void CV4ChildFrame::OnUpdateEventMarkDisplay(CCmdUI* ui) { ui->Enable(false); }

void CV4ChildFrame::RegisterV4Commands() {
  for (const int id : kAlwaysDisabled) OnUpdateCommand(id, [](CCmdUI& ui) { ui.Enable(false); });
  OnUpdateCommand(kCmdEventMarkDisplay, [this](CCmdUI& ui) { OnUpdateEventMarkDisplay(&ui); });
  OnCommand(kCmdDetailSettings, [this](int) { OnDetailSettings(); });
  OnCommand(kCmdLoopPlayback, [this](int) { OnLoopPlayback(); });
  OnUpdateCommand(kCmdBlackBalance, [this](CCmdUI& ui) {
    const bool enable = BlackBalanceEnabled(GetV4Doc(), Locked());
    ui.Enable(enable);
    if (const auto& bb = CurrentV4FrameHosts().enableBlackBalance) bb(enable);
  });
  OnUpdateCommand(kCmdSensorGain, [this](CCmdUI& ui) {
    const bool enable = SensorGainEnabled(GetV4Doc(), Locked());
    ui.Enable(enable);
    if (const auto& gain = CurrentV4FrameHosts().enableSensorGain) gain(enable);
  });
  OnCommandRange(kCmdCustomShutter, kCmdCustomShutterAll,
                 [this](int id) { OnCustomShutter(id == kCmdCustomShutterAll); });
}

// ---- saves ----

void CV4ChildFrame::VokaSaveProgress(int64_t, int64_t size) {
  // The bar's first argument is the event's word, zero for node 0 at every report; the start
  // of a save is told by the document that started it.
  CV4Doc* doc = GetV4Doc();
  if (doc != nullptr && doc->TakeSaveStart()) OnVokaSaveStarted(size);
  else OnVokaSaving(size);
}

void CV4ChildFrame::VokaSaveEnd() {
  CV4Doc* doc = GetV4Doc();
  OnSaveEnd(doc ? doc->m_nNode : 0);
}

int CV4ChildFrame::OnVokaSaveStarted(int64_t expected) {
  m_downloadedBytes = 0;
  CV4Doc* doc = GetV4Doc();
  char text[32];
  std::snprintf(text, sizeof text, "%" PRId64, expected);
  const int result = OnSaveStarted(doc ? doc->m_nNode : 0, text);
  std::snprintf(text, sizeof text, "%" PRIu64, m_downloadedBytes);
  m_strSaveProgress = text;
  return result;
}

int CV4ChildFrame::OnVokaSaving(int64_t bytes) {
  CV4Doc* doc = GetV4Doc();
  // An abort asked for ends the camera's save: the stop of a save is answered once the save has
  // ended (a plain stop's answer comes only with a refusal). Once it has ended the save the
  // abort is done; a stop the camera did not confirm (told by the controller's wait) leaves it
  // asked for, and the save's next report tries again.
  if (doc != nullptr && doc->IsSaveAbortRequested() && doc->ReadyAndWait() != 0) doc->SaveAbortDone();
  // Saves of more than 4 GB go on counting.
  if (bytes > 0) m_downloadedBytes += static_cast<uint64_t>(bytes);
  char text[32];
  std::snprintf(text, sizeof text, "%" PRIu64, m_downloadedBytes);
  return OnSaving(doc ? doc->m_nNode : 0, text);
}

// ---- attach and release ----

namespace {

constexpr int kV4StringSettingParameters = 12;  // "Setting parameters to '%s' ..."
constexpr int kV4StringUnsaved = 586;
constexpr int kV4StringNoCustomShutter = 675;  // "%s cannot use a custom-shutter."
constexpr int kV4StringLiveChanged = 543;  // "A Live/VideoOut is changed to\n %s and it is inside."
constexpr size_t kV4MaxErrorText = 1024;  // the longest error text shown for a dialog

std::string V4FormatName(int stringId, const std::string& name) {
  std::string text = LoadString(stringId);
  if (const size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, name);
  return text;
}

}  // namespace

void CV4ChildFrame::TakeDocKind(CV4Doc& doc) {
  if (const auto& kind = CurrentV4FrameHosts().docKind) doc.SetDocKind(kind(doc));
}

int CV4ChildFrame::InitCameraFrame() {
  CV4Doc* doc = GetV4Doc();
  if (doc == nullptr) return 0;
  const V4FrameHosts& hosts = CurrentV4FrameHosts();
  if (hosts.clearSlider) hosts.clearSlider();
  IDevFrameMain* main = CurrentDevFrameHosts().main;
  if (main) main->ShowMessageWindow(V4FormatName(kV4StringSettingParameters, doc->GetDisplayName()));
  doc->RefreshShutterInfo();
  doc->GetShutterUnitPos();
  doc->RefreshOnActivate();
  doc->UpdatePlayTriggerMode(doc->GetPlayTriggerSelectText());
  const auto& live = CurrentV4DocHosts().liveDisplay;
  if (!live || live()) {
    doc->LoadMessageText(kV4StringUnsaved);
    if (!doc->IsConnected()) {
      doc->SetStateText("Detached");
      doc->StoreStateColours("Detached");
    }
    TakeDocKind(*doc);
    if (hosts.updateDocStates) hosts.updateDocStates();
  } else {
    // Without live images the window shows a picture of the camera's frame size.
    doc->CreateLiveBitmap();
    PostFrameMessage(kMsgLiveImage, 0, 0);
  }
  m_noRecording = doc->IsRecordingEmpty();
  m_attached = true;
  if (!m_noRecording) doc->ResetPlayRange();
  if (IDevFrameBar* bar = CurrentDevFrameHosts().bar) bar->UpdateDocLists(doc);
  // The message window stays until the activation closes it.
  return 1;
}

int CV4ChildFrame::DetachCamera() {
  ReleaseCamera();
  if (IDevFrameMain* main = CurrentDevFrameHosts().main)
    if (QWidget* window = main->Window()) window->setEnabled(true);
  return 1;
}

void CV4ChildFrame::ReleaseCamera() {
  m_noRecording = true;
  m_attached = false;
  const V4FrameHosts& hosts = CurrentV4FrameHosts();
  CV4Doc* doc = GetV4Doc();
  if (doc && doc->IsActiveInFrame() && hosts.clearSlider) hosts.clearSlider();
  DisableCameraControls();
  if (doc) {
    doc->SetStateText("Detached");
    doc->StoreStateColours("Detached");
    // A command still waiting for the camera returns at once.
    doc->CancelCommandWait();
    TakeDocKind(*doc);
    if (hosts.updateDocStates) hosts.updateDocStates();
    if (IDevFrameBar* bar = CurrentDevFrameHosts().bar) bar->UpdateDocLists(doc);
  }
  if (IDevFrameMain* main = CurrentDevFrameHosts().main) {
    main->EndWaitCursor();
    main->CloseMessageWindow();
  }
}

// ---- activation and commands ----

void CV4ChildFrame::OnMDIActivate(bool activate) {
  CDevCtrlChildFrame::OnMDIActivate(activate);
  OnFrameActivate(activate);
}

void CV4ChildFrame::UpdatePlaybackBar(bool enable) {
  CV4Doc* doc = GetV4Doc();
  if (!enable && doc && doc->IsActiveInFrame() && doc->IsConnected()) enable = true;
  CDevCtrlChildFrame::UpdatePlaybackBar(enable);
}

void CV4ChildFrame::OnFrameActivate(bool activate) {
  const V4FrameHosts& hosts = CurrentV4FrameHosts();
  if (activate && hosts.updateDocStates) hosts.updateDocStates();
  CV4Doc* doc = GetV4Doc();
  const bool connected = doc != nullptr && doc->IsConnected();
  const V4DocHosts& docHosts = CurrentV4DocHosts();
  if ((doc != nullptr && !connected) || !activate)
    if (docHosts.setPlayIcons) docHosts.setPlayIcons(199, 209);
  if (activate && connected) {
    // The camera's settings and live image are read with the main window held.
    IDevFrameMain* main = CurrentDevFrameHosts().main;
    QWidget* window = main ? main->Window() : nullptr;
    EnableCommandWindow(1, window, true);
    if (main) main->ShowMessageWindow(V4FormatName(kV4StringLiveChanged, doc->GetDisplayName()));
    doc->RefreshOnActivate();
    EnableCommandWindow(0, window, true);
    if (main) main->CloseMessageWindow();
  }
  const bool locked = Locked();
  if (hosts.enableBlackBalance) hosts.enableBlackBalance(activate && BlackBalanceEnabled(doc, locked));
  if (hosts.enableSensorGain) hosts.enableSensorGain(activate && SensorGainEnabled(doc, locked));
  // Hidden while this camera's window is the active one, back for the window that follows.
  if (activate) ShowPriorityButtons(nullptr, nullptr);
  else ShowListPriorityButtons(true);
  // The SensorGain combo's selections go to the active VOKA Eye frame only.
  QObject::disconnect(m_sensorGainLink);
  if (activate && hosts.sensorGainCombo)
    if (QComboBox* combo = hosts.sensorGainCombo())
      m_sensorGainLink = QObject::connect(combo, &QComboBox::activated, this, [this](int index) { OnSensorGainSelect(index); });
}

void CV4ChildFrame::ShowPriorityButtons(QAbstractButton*, QAbstractButton*) { ShowListPriorityButtons(false); }

void CV4ChildFrame::ShowListPriorityButtons(bool shown) {
  QWidget* list = CurrentDevFrameHosts().bars.basic;
  for (const int id : {1579, 1580})
    if (QWidget* button = list ? list->findChild<QWidget*>(QStringLiteral("id%1").arg(id)) : nullptr)
      button->setVisible(shown);
}

bool CV4ChildFrame::StartView() {
  CV4Doc* doc = GetV4Doc();
  if (doc == nullptr) return false;
  doc->SetLive(true);
  // The bar's VIEW of every camera where it has one; else this camera's.
  const auto& view = CurrentV4FrameHosts().viewAll;
  return (view ? view() : doc->ViewAndWait()) != 0;
}

int CV4ChildFrame::WaitSameCameraReady() {
  if (CV4Doc* doc = GetV4Doc()) doc->StopAndWait();
  return 0;
}

bool CV4ChildFrame::StartArm() {
  if (!CDevCtrlChildFrame::StartArm()) return false;
  m_noRecording = true;
  // The bar's ARM of every camera answers 1 when it went out (2 failed, 3 not started).
  const auto& arm = CurrentV4FrameHosts().armAll;
  return arm && arm() == 1;
}

void CV4ChildFrame::OnViewArm() {
  CV4Doc* doc = GetV4Doc();
  if (doc == nullptr) return;
  EnableCommandWindow(1, PlayBarControl(CToolBarjd::IDC_VIEW_ARM), true);
  // A request that went out leaves the wait cursor to the camera's next mode.
  bool started = false;
  if (doc->IsStateReady()) started = StartView();
  else if (doc->IsStateView()) started = StartArm();
  if (!started) EnableCommandWindow(0, nullptr, true);
}

void CV4ChildFrame::OnTrigger() {
  CV4Doc* doc = GetV4Doc();
  if (doc == nullptr) return;
  QWidget* button = PlayBarControl(CToolBarjd::IDC_JUMP_TRIGGER);
  EnableCommandWindow(1, button, true);
  if (doc->IsStateArm()) {
    // The recording's end closes the wait.
    if (const auto& rec = CurrentV4FrameHosts().recAll) rec();
    if (button) button->setEnabled(true);
    return;
  }
  if (doc->IsStateReady()) doc->SetCurrentPos(FramePos{0, 0});
  EnableCommandWindow(0, button, true);
}

int CV4ChildFrame::OnDetailSettings() {
  CV4Doc* doc = GetV4Doc();
  if (doc == nullptr) return 0;
  // The program's Detail settings dialog (template 393) through the camera dialog factory.
  DevDialogRequest request;
  request.dialog = DevDialog::DetailSettings;
  request.doc = doc;
  request.parent = this;
  try {
    return RunDevDialog(request).code;
  } catch (const std::exception& error) {
    std::string text = error.what();
    if (text.size() > kV4MaxErrorText) text.resize(kV4MaxErrorText);
    platform::window::messageBox(text, {}, platform::window::MB_OK, this);
  }
  return platform::window::IDCANCEL;
}

CDevCtrlChildFrame::LRESULT CV4ChildFrame::OnParameterChangedMsg(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CDevCtrlChildFrame::OnParameterChangedMsg(wParam, lParam);
  if (m_detailSink) m_detailSink(kMsgParameterChanged, wParam, lParam);
  return result;
}

int CV4ChildFrame::OnCustomTrigger() {
  CV4Doc* doc = GetV4Doc();
  const auto& run = CurrentV4FrameHosts().runCustomTrigger;
  return doc != nullptr && run ? run(*doc, *this) : 0;
}

CDevCtrlChildFrame::LRESULT CV4ChildFrame::OnCameraModeChanged(WPARAM wParam, LPARAM lParam) {
  NoteCameraModeStep();
  RefreshSensorGainControls();
  CV4Doc* doc = GetV4Doc();
  if (doc != nullptr)
    if (const auto& note = CurrentV4FrameHosts().noteDocState) note(*doc);
  if (m_detailSink) m_detailSink(kMsgCameraModeChanged, wParam, lParam);
  return 0;
}

CDevCtrlChildFrame::LRESULT CV4ChildFrame::OnApp6Msg(WPARAM, LPARAM) {
  CV4Doc* doc = GetV4Doc();
  if (doc == nullptr) return 0;
  const V4FrameHosts& hosts = CurrentV4FrameHosts();
  if (hosts.isDownloading && hosts.isDownloading()) {
    m_bSaveEndDone = 1;
    CloseProgressDlg();
    doc->RequestSaveAbort();
    if (hosts.reportDownloadStep) hosts.reportDownloadStep(*doc);
  } else {
    doc->StopAndWait();
  }
  return 0;
}

void CV4ChildFrame::RegisterParamHandlers() {
  CDevCtrlChildFrame::RegisterParamHandlers();
  VokaParamChangedTable(*m_pParamHooks);
}

void CV4ChildFrame::VokaParamChangedTable(CParamHookMap& table) {
  table.Insert(6201, nullptr, [](CDevCtlDoc* d) {
    auto* doc = dynamic_cast<CV4Doc*>(d);
    if (doc != nullptr && doc->IsStateView()) {
      const V4FrameHosts& hosts = CurrentV4FrameHosts();
      if (hosts.selectSensorGain) hosts.selectSensorGain(std::atoi(doc->GetRecSensorGainCode().c_str()));
      if (hosts.refreshSensorGainWindow) hosts.refreshSensorGainWindow();
    }
    return 1;
  });
  table.Insert(6202, nullptr, [](CDevCtlDoc*) { return 1; });
  // The camera's play range is taken over as the camera has it; the range display stays the
  // common frame's.
  const CParamHookMap::Entry* common = table.Find(3012);
  CParamHookMap::Hook rangeDisplay = common ? common->post : nullptr;
  table.Remove(3012);
  table.Insert(3012, [](CDevCtlDoc* d) {
    if (auto* doc = dynamic_cast<CV4Doc*>(d)) doc->RefreshPlayRange();
    return 1;
  }, rangeDisplay);
  table.Insert(3047, [](CDevCtlDoc* d) {
    if (auto* doc = dynamic_cast<CV4Doc*>(d)) doc->RefreshSaveRange();
    return 1;
  }, nullptr);
}

void CV4ChildFrame::ApplyLowLightSwitch(bool checked, int, bool collective, QComboBox* combo) {
  CV4Doc* doc = GetV4Doc();
  if (doc == nullptr) return;
  const int item = GetLowLightItemKind();
  const std::string value = checked ? "15pps" : "OFF";
  IDevFrameBar* bar = CurrentDevFrameHosts().bar;
  if (collective) {
    if (bar) bar->ApplyToAllCameras(item, value, doc);
    if (combo) SelectComboText(combo, doc->GetItemText(item));
  } else {
    doc->SetItemText(item, value);
    if (bar) bar->UpdateDocLists(doc);
  }
}

void CV4ChildFrame::OnSensorGainSelect(int index) {
  CV4Doc* doc = GetV4Doc();
  if (index == -1 || doc == nullptr) return;
  if (doc->IsStateView()) {
    doc->SetRecSensorGain(std::to_string(index));
    if (const auto& refresh = CurrentV4FrameHosts().refreshSensorGainWindow) refresh();
  }
}

void CV4ChildFrame::RefreshSensorGainControls() {
  CV4Doc* doc = GetV4Doc();
  // The camera list bar's controls belong to the active camera.
  if (doc == nullptr || !doc->IsActiveInFrame()) return;
  std::string code;
  if (doc->IsStateView()) code = doc->GetRecSensorGainCode();
  else if (doc->IsStateReady()) code = doc->GetPlaySensorGainCode();
  const V4FrameHosts& hosts = CurrentV4FrameHosts();
  const bool locked = Locked();
  if (!code.empty()) {
    if (hosts.selectSensorGain) hosts.selectSensorGain(std::atoi(code.c_str()));
    if (hosts.enableSensorGain) hosts.enableSensorGain(doc->IsStateView() && !locked);
    if (hosts.refreshSensorGainWindow) hosts.refreshSensorGainWindow();
  }
  if (hosts.enableBlackBalance) hosts.enableBlackBalance((doc->IsStateView() || doc->IsStateReady()) && !locked);
}

bool CV4ChildFrame::OnCustomShutter(bool collective) {
  const V4FrameHosts& hosts = CurrentV4FrameHosts();
  CV4Doc* active = GetV4Doc();
  // The panel's check box 1374 and shutter combo 1356, or the tool bar's 1375 and 1365.
  auto* check = qobject_cast<QAbstractButton*>(collective ? GetCollectiveControl(kCmdCustomShutterAll)
                                                          : GetCameraControl(kCmdCustomShutter));
  QWidget* combo = collective ? GetCollectiveControl(kShutterComboAll) : GetCameraControl(kShutterCombo);
  if (active == nullptr || check == nullptr || combo == nullptr) return false;
  if (!check->isChecked()) return false;
  combo->setEnabled(false);
  const auto finish = [&](bool result) {
    check->setChecked(false);
    combo->setEnabled(true);
    return result;
  };
  // A custom-shutter text without a number before "us" cannot be set through the dialog.
  if (active->GetShutterUnitPos() <= 0) {
    if (hosts.message) hosts.message(V4FormatName(kV4StringNoCustomShutter, active->GetDisplayName()));
    return finish(false);
  }
  std::vector<CDevCtlDoc*> docs;
  if (collective && hosts.connectedCameras) docs = hosts.connectedCameras();
  else docs.push_back(active);
  struct Kept {
    CDevCtlDoc* doc;
    std::string shutter, custom;
  };
  std::vector<Kept> kept;
  for (CDevCtlDoc* d : docs) kept.push_back({d, d->GetRecShutterText(), d->GetRecCustomShutterText()});
  // The heads of one camera at the STANDARD timing share the shutter: the dialog sets it once.
  if (hosts.checkSameSettings) hosts.checkSameSettings(docs);
  if (hosts.runCustomShutter && hosts.runCustomShutter(docs)) {
    UpdateQuickSelect(kShutterCombo);
    UpdateQuickSelect(kShutterComboAll);
    return finish(true);
  }
  // Cancel: every camera gets back its own custom value first, then its shutter.
  for (const Kept& k : kept) {
    if (!k.doc->IsCameraConnected()) continue;
    k.doc->SetCustomShutterText(k.custom);
    k.doc->SetShutterText(k.shutter);
    const int id = k.doc->GetDocType() == 6 ? 2019 : 2026;
    if (ICameraChildFrame* frame = hosts.frameOf ? hosts.frameOf(*k.doc) : nullptr)
      frame->PostFrameMessage(kMsgParameterChanged, k.doc->m_nNode, id);
  }
  return finish(false);
}

}  // namespace pelmora
