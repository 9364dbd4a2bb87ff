// The camera document base: construction, the camera lock, the state text and its waits, the
// step word, the command-end watch, unsaved segments, notices and the save path.

#include "pelmora/devdoc/DevCtlDoc.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>

#include "common/CameraModels.h"
#include "pelmora/docview/DocManager.h"
#include "platform/window/MessageBox.h"
#include "platform/window/MessageTarget.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

DevDocHosts& CurrentDevDocHosts() {
  static DevDocHosts hosts;
  return hosts;
}

CDevCtlDoc::CDevCtlDoc() {
  m_strSaveStatus = LoadString(kStringUnsaved);
  if (m_strSaveStatus.empty()) m_strSaveStatus = "Unsaved";
  if (IDevDocApp* app = CurrentDevDocHosts().app) SetSuperimposeFontSize(app->SuperimposeFontSize());
  // File > Close (Ctrl+W) on a camera document detaches every camera, as its status tip says;
  // the close box and Ctrl+F4 close this camera's window only. It is offered when Close All is.
  OnCommand(kCommandFileClose, [this](int) { OnFileCloseCameras(); });
  OnUpdateCommand(kCommandFileClose, [](CCmdUI& ui) {
    CDocManager* manager = CDocManager::Get();
    if (manager == nullptr) return;
    CCmdUI closeAll(ID_CLOSE_ALL);
    if (manager->UpdateCommand(ID_CLOSE_ALL, closeAll) && closeAll.IsEnableChanged())
      ui.Enable(closeAll.IsEnabled());
  });
}

CDevCtlDoc::~CDevCtlDoc() { m_unsavedBySegment.clear(); }

uint32_t CDevCtlDoc::TickCount() {
  using namespace std::chrono;
  return static_cast<uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void CDevCtlDoc::DispatchMessages() {
  platform::window::dispatchIncomingSends();
  if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents();
}

// ---- common document base ----

bool CDevCtlDoc::IsCameraPlaying() const {
  if (m_bTickMaster) return IsStatePlay();
  return IsStateReady() && playing.load() != 0;
}

// Computer playback: the base's playing flag; its repeat request is the computer loop.
bool CDevCtlDoc::IsCameraLooping() const {
  if (m_bTickMaster) return IsStateLoop();
  return IsStateReady() && playRequested.load() != 0;
}

bool CDevCtlDoc::IsPlaybackUnavailable() { return !IsCameraConnected() || IsMemoryEmpty(); }

int CDevCtlDoc::ShowRecordedFrame(const FramePos& pos) {
  if (!IsCameraConnected() || !IsStateReady() || IsMemoryEmpty()) return 0;
  if (LiveAtPosition(pos) != 0) return 1;
  // No picture of that frame came (the live image is off, or the wait for it ran out): the
  // camera is still sent there so that its own window follows, but what it shows is the frame
  // before, and that is not this frame shown.
  SendPlayPosition(pos);
  return 0;
}

bool CDevCtlDoc::IsIdle() const {
  if (m_bTickMaster) return IsStateReady();
  return IsStateReady() && playing.load() == 0 && playRequested.load() == 0;
}

bool CDevCtlDoc::IsPlayActive() const { return IsCameraPlaying() || IsCameraLooping(); }

bool CDevCtlDoc::OnNewDocument() {
  AddFileFilters();
  return CLuvexDoc::OnNewDocument();
}

void CDevCtlDoc::AddFileFilters() {
  m_fileFilters.push_back({kDownloadKindRecordedFile, "pkv", "pkv", "Pkvd Files (*.pkv)", "|*.pkv|"});
}

void CDevCtlDoc::OnCloseDocument() {
  DevDocHosts& hosts = CurrentDevDocHosts();
  if (hosts.mainFrame != nullptr) {
    // The camera's composite picture line (written only when a picture is set).
    if (hosts.app != nullptr) m_tableEntry.SaveSettings(hosts.app->OptionsFilePath());
    ClearItemList();
    if (hosts.controlBar != nullptr) hosts.controlBar->RemoveDocument(*this);
  }
  CLuvexDoc::OnCloseDocument();
}

void CDevCtlDoc::SetPlaying(bool flag) {
  CLuvexDoc::SetPlaying(flag);
  if (IDevDocMainFrame* frame = CurrentDevDocHosts().mainFrame) frame->EnableFrameSlider(!flag);
}

int CDevCtlDoc::SetRangeStart(const FramePos& pos) {
  SetPlayParamBeginTime(FrameToTime(pos.frame, GetFrameRate()) / 1000.0);
  return CLuvexDoc::SetRangeStart(pos);
}

int CDevCtlDoc::SetRangeEnd(const FramePos& pos) {
  SetPlayParamEndTime(FrameToTime(pos.frame, GetFrameRate()) / 1000.0);
  return CLuvexDoc::SetRangeEnd(pos);
}

namespace {
// A record's decimal seconds as a frame of block 1; false when the text is no number.
bool RecordTimeToPos(const CDevCtlDoc& doc, const std::string& text, FramePos& pos) {
  if (text.empty()) return false;
  char* end = nullptr;
  double seconds = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return false;
  pos = {1, doc.TimeToFrame(seconds * 1000.0, doc.GetFrameRate())};
  return true;
}
}  // namespace

FramePos CDevCtlDoc::GetRangeStart() const {
  auto* self = const_cast<CDevCtlDoc*>(this);
  if (!self->IsCameraConnected() || self->IsMemoryEmpty()) {
    std::string text;
    FramePos pos;
    if (m_playParam.GetItem(13, text) && RecordTimeToPos(*this, text, pos)) return pos;
  }
  return CLuvexDoc::GetRangeStart();
}

FramePos CDevCtlDoc::GetRangeEnd() const {
  auto* self = const_cast<CDevCtlDoc*>(this);
  if (!self->IsCameraConnected() || self->IsMemoryEmpty()) {
    std::string text;
    FramePos pos;
    if (m_playParam.GetItem(14, text) && RecordTimeToPos(*this, text, pos)) return pos;
  }
  return CLuvexDoc::GetRangeEnd();
}

// ---- camera lock ----

bool CDevCtlDoc::LockCamera() {
  if (camLockOwner_.load() == std::this_thread::get_id()) return false;  // nested: refused
  if (!camLock_.try_lock_for(std::chrono::milliseconds(kLockWaitMs))) return false;
  camLockOwner_.store(std::this_thread::get_id());
  return true;
}

bool CDevCtlDoc::UnlockCamera() {
  if (camLockOwner_.load() != std::this_thread::get_id()) return false;
  camLockOwner_.store(std::thread::id());
  camLock_.unlock();
  return true;
}

// ---- state text ----

std::string CDevCtlDoc::GetStateString() { return m_strState; }
void CDevCtlDoc::SetStateText(const std::string& text) { m_strState = text; }

void CDevCtlDoc::RefreshStateText() { SetStateText(GetParamText(kParamMode)); }

bool CDevCtlDoc::WaitForReady() {
  const uint32_t start = TickCount();
  RefreshStateText();
  while (!IsStateReady()) {
    if (!IsStateWait()) StopAndWait();
    DispatchMessages();
    RefreshStateText();
    if (TickCount() - start > static_cast<uint32_t>(m_nReadyTimeout)) return false;
  }
  return true;
}

bool CDevCtlDoc::WaitForStateText(const std::string& text, int timeoutMs) {
  timeoutMs = std::max(timeoutMs, 0);
  DispatchMessages();
  const uint32_t start = TickCount();
  while (m_strState != text) {
    DispatchMessages();
    if (m_strState == text) break;
    if (TickCount() - start > static_cast<uint32_t>(timeoutMs) || !IsCameraConnected())
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(kStatePollMs));
  }
  return true;
}

bool CDevCtlDoc::WaitDoneEvent(int timeoutMs) {
  timeoutMs = std::max(timeoutMs, 0);
  const uint32_t start = TickCount();
  while (!doneEvent_.load()) {
    DispatchMessages();
    if (doneEvent_.load()) break;
    if (TickCount() - start > static_cast<uint32_t>(timeoutMs)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(kEventPollMs));
  }
  return true;
}

// ---- step word ----

void CDevCtlDoc::NoteModeStep(uint16_t request) {
  const uint16_t before = m_nModeSteps;
  NoteModeStepWord(request);
  if (m_nModeSteps == before) return;
  if (IDevDocControlBar* bar = CurrentDevDocHosts().controlBar) bar->OnModeStepsChanged();
}

void CDevCtlDoc::NoteModeStepWord(uint16_t request) {
  if (request == 0) {
    m_nModeSteps = 0;
    return;
  }
  const unsigned step = m_nModeSteps & 0xFC;
  bool accept = false;
  switch (step) {
    case 0x00:
    case 0x80: accept = (request & 0x40) != 0; break;
    case 0x40: accept = (request & (0x20 | 0x10)) != 0; break;
    case 0x20: accept = (request & (0x10 | 0x40)) != 0; break;
    case 0x10: accept = (request & 0x08) != 0; break;
    case 0x08: accept = (request & (0x10 | 0x04)) != 0; break;
    case 0x04:
      if (request & 0x40) {
        m_bStepWaiting = 1;
        if (IDevDocControlBar* bar = CurrentDevDocHosts().controlBar) bar->RestartSequenceAll();
      }
      break;
    default: break;
  }
  if (accept) m_nModeSteps = static_cast<uint16_t>((m_nModeSteps & 0xFF03) | request);
  SetMemoryEmptyBit(IsMemoryEmpty());
}

void CDevCtlDoc::SetMemoryEmptyBit(bool empty) {
  if (empty)
    m_nModeSteps |= 0x02;
  else
    m_nModeSteps &= static_cast<uint16_t>(~0x02u);
}

void CDevCtlDoc::NoteCommandEndEvent(int kind) {
  if (m_cmdEndWatch.value1 == 0) return;
  if (kind == 0) m_cmdEndWatch.value2 = 1;
  if (kind == 1 && IsStateReady()) m_cmdEndWatch.value3 = 1;
}

// ---- unsaved segments ----

void CDevCtlDoc::SetSegmentUnsaved(int flag) { m_unsavedBySegment[GetCurrentSegment()] = flag; }

int CDevCtlDoc::IsSegmentUnsaved() {
  auto it = m_unsavedBySegment.find(GetCurrentSegment());
  return it == m_unsavedBySegment.end() ? 0 : it->second;
}

std::string CDevCtlDoc::GetUnsavedSegmentsText() const {
  std::string text;
  for (const auto& [segment, flag] : m_unsavedBySegment)
    if (flag) text += std::to_string(segment) + ",";
  return text;
}

// ---- save status, notices, save path ----

void CDevCtlDoc::LoadMessageText(int stringId) {
  m_strSaveStatus.clear();
  m_strSaveStatus = LoadString(stringId);
}

std::string CDevCtlDoc::GetDisplayName() const {
  std::string name = m_tableEntry.name;
  if (HasHeadNumber(m_tableEntry)) name += " CAMERA " + m_tableEntry.camNoText + " ";
  return name;
}

void CDevCtlDoc::ShowCameraNotice(const std::string& text) {
  DevDocHosts& hosts = CurrentDevDocHosts();
  const std::string line = "[" + GetDisplayName() + "]" + text + "\n";
  if (text != m_strLastNotice) {
    if (hosts.controlBar != nullptr) hosts.controlBar->AppendNotice(line);
    m_strLastNotice = text;
  }
  if (hosts.app != nullptr && hosts.controlBar != nullptr && hosts.app->NoticePopUp() &&
      hosts.controlBar->PopUpForNotice())
    hosts.app->SetNoticePoppedUp();
}

void CDevCtlDoc::SetSaveFolder(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    m_strSaveFolder.clear();
    m_strSaveName = path;
  } else {
    m_strSaveFolder = path.substr(0, slash + 1);
    m_strSaveName = path.substr(slash + 1);
  }
}

std::string CDevCtlDoc::GetSavePath() const {
  if (m_strSaveFolder.empty() || m_strSaveFolder.back() == '/')
    return m_strSaveFolder + m_strSaveName;
  return m_strSaveFolder + "/" + m_strSaveName;
}

void CDevCtlDoc::GetSavePathParts(std::string& folder, std::string& name) {
  folder = m_strSaveFolder;
  name = m_strSaveName;
}

// ---- auto exposure and image trigger ----

int CDevCtlDoc::AskOkCancel(int stringId) {
  using namespace platform::window;
  const int answer = messageBox(LoadString(stringId), {}, MB_OKCANCEL | MB_ICONWARNING);
  return answer == IDOK ? 1 : 2;
}

bool CDevCtlDoc::IsAEOn() {
  const std::string text = GetRecAutoExposureText();
  if (text.empty() || text == "---") return false;
  CAESettingParam setting(text);
  return setting.on != 0;
}

int CDevCtlDoc::TurnAEOff() {
  CAESettingParam setting(GetRecAutoExposureText());
  setting.on = 0;
  return SetAutoExposureText(setting);
}

int CDevCtlDoc::ResolveAEBeforeImageTrigger() {
  if (!IsAEOn()) return 0;
  if (AskOkCancel(4121) != 1) return 2;
  TurnAEOff();
  return 1;
}

bool CDevCtlDoc::IsImageTriggerOn() {
  const std::string text = GetImageTriggerText();
  if (text.empty() || text == "---") return false;
  ImageTriggerParam setting(text);
  return setting.mode == "ON";
}

int CDevCtlDoc::TurnImageTriggerOff() { return SetImageTrigger("OFF"); }

int CDevCtlDoc::ResolveImageTriggerBeforeAE() {
  if (!IsImageTriggerOn()) return 0;
  if (AskOkCancel(4122) != 1) return 2;
  TurnImageTriggerOff();
  return 1;
}

// ---- small helpers ----

int CDevCtlDoc::ParseEstMode(const std::string& text) {
  if (text == "ON") return 1;
  if (text == "EST1") return 2;
  if (text == "EST2") return 3;
  return 0;
}

std::string CDevCtlDoc::FormatOnOffText(int value) {
  if (value == 0) return "OFF";
  if (value == 1) return "ON";
  return "---";
}

std::string CDevCtlDoc::GetModelDisplayName(const std::string& code) {
  return ModelNameFromCode(code);
}

bool CDevCtlDoc::IsMainFrameBusy() const {
  IDevDocMainFrame* frame = CurrentDevDocHosts().mainFrame;
  return frame != nullptr && frame->IsBusy();
}

void CDevCtlDoc::OnFileCloseCameras() {
  // The application closes the cameras after this command, which comes from one of them.
  if (IDevDocApp* app = CurrentDevDocHosts().app) {
    app->DetachEveryCamera();
    return;
  }
  OnFileClose();
}

}  // namespace pelmora
