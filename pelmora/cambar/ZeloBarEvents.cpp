// The bar's message map: every camera event of every generation, the bar's own requests and the
// handlers that pass events on to the camera's document and child frame.
#include <QDateTime>

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>

#include "common/camctl/VokaifManage.h"
#include "common/camctl/ZeloManage.h"
#include "pelmora/cambar/JdEventSink.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevDocHosts.h"
#include "pelmora/devdoc/SceneParam.h"
#include "platform/gdi/Dib.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/image/BitmapUtil.h"

namespace pelmora {

using namespace cambar;
using platform::window::LPARAM;
using platform::window::UINT;
using platform::window::WPARAM;

namespace {

constexpr uint16_t HighWord(WPARAM w) { return static_cast<uint16_t>((w >> 16) & 0xFFFF); }
constexpr uint16_t LowWord(WPARAM w) { return static_cast<uint16_t>(w & 0xFFFF); }
constexpr WPARAM NodeHigh(int node, int low = 0) {
  return (static_cast<WPARAM>(static_cast<uint16_t>(node)) << 16) | static_cast<uint16_t>(low);
}

// Server events whose lParam is a text object the handler must free.
bool CarriesText(int index) {
  switch (index) {
    case kEvModeChanged: case kEvParameterChanged: case kEvSaveStarted: case kEvSaving:
    case kEvDrpWarning: case kEvFcStart: case kEvFcIng:
      return true;
    default:
      return false;
  }
}

// The event index of a registered server message; -1 for any other message.
int IndexOf(const EventMessageTable& table, UINT message) {
  for (const auto& [index, m] : table)
    if (m == message) return index;
  return -1;
}

// A DIB whose header, colour table and rows lie in `size` bytes; null when they do not.
platform::gdi::BitmapPtr BitmapFromPackedDib(const uint8_t* data, size_t size) {
  using namespace platform::gdi;
  if (data == nullptr || size < kInfoHeaderSize) return nullptr;
  const BITMAPINFOHEADER header = decodeInfoHeader(data);
  if (header.biSize < kInfoHeaderSize || header.biSize > size || !isUsableHeader(header))
    return nullptr;
  const uint64_t colours = colorTableEntries(header);
  const uint64_t offset = header.biSize + colours * sizeof(RGBQUAD);
  const uint64_t rows = static_cast<uint64_t>(header.biHeight < 0 ? -static_cast<int64_t>(header.biHeight)
                                                                  : header.biHeight);
  const uint64_t need = offset + dibStride(header.biWidth, header.biBitCount) * rows;
  if (offset > size || need > size) return nullptr;
  std::vector<uint8_t> info(data, data + offset);  // aligned copy of header and colours
  return ulvo::CreateBitmapFromDib(nullptr, reinterpret_cast<const BITMAPINFO*>(info.data()),
                                   data + offset, nullptr);
}

}  // namespace

const std::vector<CZeloBar::MessageEntry>& CZeloBar::MessageMap() {
  static const std::vector<MessageEntry> map = [] {
    std::vector<MessageEntry> m = {
        {kMsgJdConnectProgress, kMsgSyncPhase, &CZeloBar::OnConnectMessage},
        {kMsgJdSyncStarted, kMsgJdSyncStarted, &CZeloBar::OnJdSyncStartedMessage},
        {kMsgRecordingsEnded, kMsgAutoSequence, &CZeloBar::OnLoopMessage},
        {kMsgLoopInterrupt, kMsgLoopInterrupt, &CZeloBar::OnLoopInterruptMessage},
        {kMsgV5ConnectProgress, kMsgV5ConnectProgress, &CZeloBar::OnConnectMessage},
        {kMsgV5UsbSaveStep, kMsgV5UsbSaveStep, &CZeloBar::OnUsbSaveMessage},
        {kMsgMultiDownload, kMsgMultiDownload, &CZeloBar::OnMultiDownloadMessage},
        {kMsgCloseAllCameras, kMsgCloseAllCameras, &CZeloBar::OnCloseAllCameras},
        {kMsgV6ConnectProgress, kMsgV6ConnectProgress, &CZeloBar::OnConnectMessage},
        {kMsgV6UsbSaveStep, kMsgV6UsbSaveStep, &CZeloBar::OnUsbSaveMessage},
        {kMsgZeloAx3Notify, kMsgVokaNotify, &CZeloBar::OnNotifyMessage},
        {kMsgUsbSaveStop, kMsgUsbSaveStop, &CZeloBar::OnUsbSaveMessage},
    };
    for (const auto& [index, message] : kV5EventMessages)
      m.push_back({message, message, &CZeloBar::OnV5EventMessage});
    m.push_back({kMsgConnectCancel, kMsgConnectCancel, &CZeloBar::OnConnectMessage});
    for (const auto& [index, message] : kV6EventMessages)
      m.push_back({message, message, &CZeloBar::OnV6EventMessage});
    m.push_back({kMsgFcPtrate, kMsgFcPtrate, &CZeloBar::OnFcPtrateMsg});
    m.push_back({WM_APP + 0x600, WM_APP + 0x60C, &CZeloBar::OnVokaEvent});
    m.push_back({platform::window::WM_TIMER, platform::window::WM_TIMER, &CZeloBar::OnTimerMessage});
    return m;
  }();
  return map;
}

std::vector<UINT> CZeloBar::MessageMapMessages() {
  std::vector<UINT> list;
  for (const MessageEntry& e : MessageMap())
    for (UINT m = e.first; m <= e.last; ++m) list.push_back(m);
  return list;
}

void CZeloBar::RegisterV5EventMessages() {
  if (!m_pV5Ctl || m_pV5Ctl->Manager() == nullptr) return;
  for (const auto& [index, message] : kV5EventMessages)
    m_pV5Ctl->Manager()->SetEventMessage(index, static_cast<uint16_t>(message));
}

void CZeloBar::RegisterV6EventMessages() {
  if (!m_pV6Ctl || m_pV6Ctl->Manager() == nullptr) return;
  for (const auto& [index, message] : kV6EventMessages)
    m_pV6Ctl->Manager()->SetEventMessage(index, static_cast<uint16_t>(message));
}

CZeloBar::LRESULT CZeloBar::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (observer) observer(message, wParam, lParam);
  if (message == kMsgJdEvent) {
    // The V3 control's events, handed over from the control's thread (not a message of the map).
    std::unique_ptr<JdEvent> event(reinterpret_cast<JdEvent*>(lParam));
    if (event) HandleJdEvent(*event);
    return 0;
  }
  if (message == kMsgJdLiveRedraw) {
    if (lParam != 0) HandleJdEvent(*reinterpret_cast<JdEvent*>(lParam));
    return 0;
  }
  for (const MessageEntry& e : MessageMap())
    if (message >= e.first && message <= e.last) return (this->*e.handler)(message, wParam, lParam);
  return 0;
}

// Connect bookkeeping, the connection phases, the loop steps, the USB save steps and the
// multi-camera download reports are the connection, loop and download code's; the bar takes
// them here without acting.
CZeloBar::LRESULT CZeloBar::OnUnhandledMessage(UINT, WPARAM, LPARAM) { return 0; }

CZeloBar::LRESULT CZeloBar::OnConnectMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kMsgJdConnectProgress: return OnJdConnectProgress(wParam, lParam);
    case kMsgTimeStampPhase: return OnTimeStampPhase();
    case kMsgSyncPhase: return OnSyncPhase(wParam, lParam);
    case kMsgV5ConnectProgress: return OnV5ConnectProgress(wParam, lParam);
    case kMsgV6ConnectProgress: return OnV6ConnectProgress(wParam, lParam);
    case kMsgConnectCancel: return OnConnectCancel();
    default: return 0;
  }
}

CZeloBar::LRESULT CZeloBar::OnJdSyncStartedMessage(UINT, WPARAM wParam, LPARAM lParam) {
  return OnJdSyncStarted(wParam, lParam);
}

CZeloBar::LRESULT CZeloBar::OnLoopInterruptMessage(UINT, WPARAM, LPARAM) { return OnLoopInterrupt(); }

CZeloBar::LRESULT CZeloBar::OnMultiDownloadMessage(UINT, WPARAM wParam, LPARAM lParam) {
  // The bar owns every report it receives.
  return OnMultiDownloadMsg(wParam, lParam);
}

CZeloBar::LRESULT CZeloBar::OnCloseAllCameras(UINT, WPARAM, LPARAM) {
  // The application closes every camera document.
  if (IDevDocApp* app = CurrentDevDocHosts().app) app->CloseAllCameras();
  return 0;
}

CZeloBar::LRESULT CZeloBar::OnNotifyMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kMsgZeloAx3Notify: return OnZeloAx3Notify(wParam, lParam);
    case kMsgZeloV5Notify: return OnZeloV5Notify(wParam, lParam);
    case kMsgZeloV6Notify: return OnZeloV6Notify(wParam, lParam);
    case kMsgVokaNotify: return OnVokaNotify(wParam, lParam);
    default: return 0;
  }
}

CZeloBar::ServerEventHandler CZeloBar::V5EventHandler(int index) {
  switch (index) {
    case kEvConnected: return &CZeloBar::OnZeloV5Connected;
    case kEvDisconnected: return &CZeloBar::OnZeloV5Disconnected;
    case kEvCommandEnd: return &CZeloBar::OnZeloV5CommandEnd;
    case kEvRecStarted: return &CZeloBar::OnZeloV5RecStarted;
    case kEvRecEnded: return &CZeloBar::OnZeloV5RecEnded;
    case kEvInqAllEnd: return &CZeloBar::OnZeloV5InqAllEnd;
    case kEvModeChanged: return &CZeloBar::OnZeloV5ModeChanged;
    case kEvParameterChanged: return &CZeloBar::OnZeloV5ParameterChanged;
    case kEvSaveStarted: return &CZeloBar::OnZeloV5SaveStarted;
    case kEvSaving: return &CZeloBar::OnZeloV5Saving;
    case kEvSaveEnd: case kEvFcEnd: return &CZeloBar::OnZeloV5SaveEnd;
    case kEvDrpError: return &CZeloBar::OnZeloV5DrpError;
    case kEvDrpWarning: return &CZeloBar::OnZeloV5DrpWarning;
    case kEvAttentionInqEnd: return &CZeloBar::OnZeloV5AttentionInqEnd;
    case kEvArmStarted: return &CZeloBar::OnZeloV5ArmStarted;
    case kEvSearchEnd: return &CZeloBar::OnQvSearchEnd;
    case kEvFcStart: return &CZeloBar::OnZeloV5FcStart;
    case kEvFcIng: return &CZeloBar::OnZeloV5FcIng;
    case kEvFcPtrate: return &CZeloBar::OnZeloV5FcPtrate;
    default: return nullptr;
  }
}

CZeloBar::ServerEventHandler CZeloBar::V6EventHandler(int index) {
  switch (index) {
    case kEvConnected: return &CZeloBar::OnZeloV6Connected;
    case kEvDisconnected: return &CZeloBar::OnZeloV6Disconnected;
    case kEvCommandEnd: return &CZeloBar::OnZeloV6CommandEnd;
    case kEvRecStarted: return &CZeloBar::OnZeloV6RecStarted;
    case kEvRecEnded: return &CZeloBar::OnZeloV6RecEnded;
    case kEvInqAllEnd: return &CZeloBar::OnZeloV6InqAllEnd;
    case kEvModeChanged: return &CZeloBar::OnZeloV6ModeChanged;
    case kEvParameterChanged: return &CZeloBar::OnZeloV6ParameterChanged;
    case kEvSaveStarted: return &CZeloBar::OnZeloV6SaveStarted;
    case kEvSaving: return &CZeloBar::OnZeloV6Saving;
    case kEvSaveEnd: case kEvFcEnd: return &CZeloBar::OnZeloV6SaveEnd;
    case kEvDrpError: return &CZeloBar::OnZeloV6DrpError;
    case kEvDrpWarning: return &CZeloBar::OnZeloV6DrpWarning;
    case kEvAttentionInqEnd: return &CZeloBar::OnZeloV6AttentionInqEnd;
    case kEvArmStarted: return &CZeloBar::OnZeloV6ArmStarted;
    case kEvSearchEnd: return &CZeloBar::OnZeloV6SearchEnd;
    case kEvFcStart: return &CZeloBar::OnZeloV6FcStart;
    case kEvFcIng: return &CZeloBar::OnZeloV6FcIng;
    case kEvFcPtrate: return &CZeloBar::OnZeloV6FcPtrate;
    default: return nullptr;
  }
}

CZeloBar::LRESULT CZeloBar::OnV5EventMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const ServerEventHandler handler = V5EventHandler(IndexOf(kV5EventMessages, message));
  return handler ? (this->*handler)(wParam, lParam) : 0;
}

CZeloBar::LRESULT CZeloBar::OnV6EventMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const ServerEventHandler handler = V6EventHandler(IndexOf(kV6EventMessages, message));
  return handler ? (this->*handler)(wParam, lParam) : 0;
}

CZeloBar::LRESULT CZeloBar::OnZeloV5Connected(WPARAM wParam, LPARAM lParam) {
  return OnServerEvent(kGenQv, kEvConnected, wParam, lParam);
}

CZeloBar::LRESULT CZeloBar::OnZeloV5Disconnected(WPARAM wParam, LPARAM lParam) {
  return OnServerEvent(kGenQv, kEvDisconnected, wParam, lParam);
}

CZeloBar::LRESULT CZeloBar::OnZeloV5CommandEnd(WPARAM wParam, LPARAM lParam) {
  return OnServerEvent(kGenQv, kEvCommandEnd, wParam, lParam);
}

CZeloBar::LRESULT CZeloBar::OnZeloV5RecStarted(WPARAM wParam, LPARAM lParam) {
  return OnServerEvent(kGenQv, kEvRecStarted, wParam, lParam);
}

CZeloBar::LRESULT CZeloBar::OnZeloV5RecEnded(WPARAM wParam, LPARAM lParam) {
  return OnServerEvent(kGenQv, kEvRecEnded, wParam, lParam);
}

CZeloBar::LRESULT CZeloBar::OnZeloV5InqAllEnd(WPARAM wParam, LPARAM lParam) {
  return OnServerEvent(kGenQv, kEvInqAllEnd, wParam, lParam);
}

CZeloBar::LRESULT CZeloBar::OnZeloV5ModeChanged(WPARAM wParam, LPARAM lParam) {
  return OnServerEvent(kGenQv, kEvModeChanged, wParam, lParam);
}

CZeloBar::LRESULT CZeloBar::OnZeloV5ParameterChanged(WPARAM wParam, LPARAM lParam) {
  return OnServerEvent(kGenQv, kEvParameterChanged, wParam, lParam);
}

CZeloBar::LRESULT CZeloBar::OnZeloV5SaveStarted(WPARAM wParam, LPARAM lParam) {
  return OnServerEvent(kGenQv, kEvSaveStarted, wParam, lParam);
}

CZeloBar::LRESULT CZeloBar::OnZeloV5Saving(WPARAM wParam, LPARAM lParam) {
  return OnServerEvent(kGenQv, kEvSaving, wParam, lParam);
}

CZeloBar::LRESULT CZeloBar::OnZeloV5SaveEnd(WPARAM wParam, LPARAM lParam) {
  return OnServerEvent(kGenQv, kEvSaveEnd, wParam, lParam);
}

CZeloBar::LRESULT CZeloBar::OnZeloV5DrpWarning(WPARAM wParam, LPARAM lParam) {
  return OnServerEvent(kGenQv, kEvDrpWarning, wParam, lParam);
}

CZeloBar::LRESULT CZeloBar::OnZeloV5AttentionInqEnd(WPARAM wParam, LPARAM lParam) {
  return OnServerEvent(kGenQv, kEvAttentionInqEnd, wParam, lParam);
}

CZeloBar::LRESULT CZeloBar::OnZeloV5ArmStarted(WPARAM wParam, LPARAM lParam) {
  return OnServerEvent(kGenQv, kEvArmStarted, wParam, lParam);
}

CZeloBar::LRESULT CZeloBar::OnZeloV5FcStart(WPARAM wParam, LPARAM lParam) {
  return OnServerEvent(kGenQv, kEvFcStart, wParam, lParam);
}

CZeloBar::LRESULT CZeloBar::OnZeloV5FcIng(WPARAM wParam, LPARAM lParam) {
  return OnServerEvent(kGenQv, kEvFcIng, wParam, lParam);
}

CZeloBar::LRESULT CZeloBar::OnZeloV5FcPtrate(WPARAM wParam, LPARAM lParam) {
  return OnServerEvent(kGenQv, kEvFcPtrate, wParam, lParam);
}

CZeloBar::LRESULT CZeloBar::OnZeloV6Connected(WPARAM wParam, LPARAM lParam) {
  return OnServerEvent(kGenWk, kEvConnected, wParam, lParam);
}

CZeloBar::LRESULT CZeloBar::OnZeloV6Disconnected(WPARAM wParam, LPARAM lParam) {
  return OnServerEvent(kGenWk, kEvDisconnected, wParam, lParam);
}

CZeloBar::LRESULT CZeloBar::OnZeloV6CommandEnd(WPARAM wParam, LPARAM lParam) {
  return OnServerEvent(kGenWk, kEvCommandEnd, wParam, lParam);
}

CZeloBar::LRESULT CZeloBar::OnZeloV6RecStarted(WPARAM wParam, LPARAM lParam) {
  return OnServerEvent(kGenWk, kEvRecStarted, wParam, lParam);
}

CZeloBar::LRESULT CZeloBar::OnZeloV6RecEnded(WPARAM wParam, LPARAM lParam) {
  return OnServerEvent(kGenWk, kEvRecEnded, wParam, lParam);
}

CZeloBar::LRESULT CZeloBar::OnZeloV6InqAllEnd(WPARAM wParam, LPARAM lParam) {
  return OnServerEvent(kGenWk, kEvInqAllEnd, wParam, lParam);
}

CZeloBar::LRESULT CZeloBar::OnZeloV6ModeChanged(WPARAM wParam, LPARAM lParam) {
  return OnServerEvent(kGenWk, kEvModeChanged, wParam, lParam);
}

CZeloBar::LRESULT CZeloBar::OnZeloV6ParameterChanged(WPARAM wParam, LPARAM lParam) {
  return OnServerEvent(kGenWk, kEvParameterChanged, wParam, lParam);
}

CZeloBar::LRESULT CZeloBar::OnZeloV6SaveStarted(WPARAM wParam, LPARAM lParam) {
  return OnServerEvent(kGenWk, kEvSaveStarted, wParam, lParam);
}

CZeloBar::LRESULT CZeloBar::OnZeloV6Saving(WPARAM wParam, LPARAM lParam) {
  return OnServerEvent(kGenWk, kEvSaving, wParam, lParam);
}

CZeloBar::LRESULT CZeloBar::OnZeloV6SaveEnd(WPARAM wParam, LPARAM lParam) {
  return OnServerEvent(kGenWk, kEvSaveEnd, wParam, lParam);
}

CZeloBar::LRESULT CZeloBar::OnZeloV6DrpWarning(WPARAM wParam, LPARAM lParam) {
  return OnServerEvent(kGenWk, kEvDrpWarning, wParam, lParam);
}

CZeloBar::LRESULT CZeloBar::OnZeloV6AttentionInqEnd(WPARAM wParam, LPARAM lParam) {
  return OnServerEvent(kGenWk, kEvAttentionInqEnd, wParam, lParam);
}

CZeloBar::LRESULT CZeloBar::OnZeloV6ArmStarted(WPARAM wParam, LPARAM lParam) {
  return OnServerEvent(kGenWk, kEvArmStarted, wParam, lParam);
}

CZeloBar::LRESULT CZeloBar::OnZeloV6FcStart(WPARAM wParam, LPARAM lParam) {
  return OnServerEvent(kGenWk, kEvFcStart, wParam, lParam);
}

CZeloBar::LRESULT CZeloBar::OnZeloV6FcIng(WPARAM wParam, LPARAM lParam) {
  return OnServerEvent(kGenWk, kEvFcIng, wParam, lParam);
}

CZeloBar::LRESULT CZeloBar::OnZeloV6FcPtrate(WPARAM wParam, LPARAM lParam) {
  return OnServerEvent(kGenWk, kEvFcPtrate, wParam, lParam);
}

CZeloBar::LRESULT CZeloBar::OnFcPtrateMsg(UINT, WPARAM wParam, LPARAM lParam) {
  const auto* image = reinterpret_cast<const FcPtrateImage*>(lParam);
  ShowConversionPreview(kGenJd, static_cast<int16_t>(wParam), image ? image->data : nullptr,
                        image ? image->size : 0);
  return 0;
}

CZeloBar::LRESULT CZeloBar::OnTimerMessage(UINT, WPARAM wParam, LPARAM) { return OnTimer(wParam); }

void CZeloBar::GuardFrameCall(const char* what, const std::function<void()>& call) const {
  try {
    call();
  } catch (const std::exception& e) {
    Log(std::string("CZeloBar::") + what + ": the camera's frame failed: " + e.what());
  } catch (...) {
    Log(std::string("CZeloBar::") + what + ": the camera's frame failed");
  }
}

CZeloBar::LRESULT CZeloBar::OnServerEvent(int generation, int index, WPARAM wParam, LPARAM lParam) {
  // A text object is freed on every path, also when no camera is registered for the node.
  std::unique_ptr<CamEventText> text;
  if (CarriesText(index) && lParam != 0) text = TakeEventText(lParam);
  std::unique_ptr<CamEventImage> image;
  if (index == kEvFcPtrate && lParam != 0) image = TakeEventImage(lParam);
  const std::string value = text ? *text : std::string();

  const bool qv = generation == kGenQv;
  const CameraMap& map = qv ? m_qvCameras : m_wkCameras;
  CDraloCtl* ctl = qv ? m_pV5Ctl.get() : m_pV6Ctl.get();
  const int node = HighWord(wParam);
  CDevCtlDoc* doc = FindDoc(map, node);
  ICameraChildFrame* frame = FindFrame(map, node);

  switch (index) {
    case kEvConnected:
      if (m_window)
        m_window->post(qv ? kMsgV5ConnectProgress : kMsgV6ConnectProgress, NodeHigh(node, 0), lParam);
      break;
    case kEvDisconnected:
      if (!m_closingAll && m_hosts.frame) m_hosts.frame->SetRecordingAlarm(true);
      if (m_window)
        m_window->post(qv ? kMsgV5ConnectProgress : kMsgV6ConnectProgress, NodeHigh(node, 1), lParam);
      break;
    case kEvCommandEnd:
      return OnServerCommandEnd(generation, wParam, lParam);
    case kEvRecStarted:
      if (doc) doc->NoteModeStep(0x08);
      break;
    case kEvRecEnded:
      OnRecordingEnded(generation, node);
      break;
    case kEvInqAllEnd:
      if (ctl) ctl->Complete(static_cast<int16_t>(node), kCodeInqAll,
                             ctl->IsConnected(static_cast<int16_t>(node)) ? static_cast<int32_t>(lParam) : 3);
      break;
    case kEvModeChanged:
      // The camera's new mode: the document's state text, the frame refreshes its mode.
      if (doc) {
        doc->SetStateText(value);
        if (doc->IsStateReady()) doc->NoteCommandEndEvent(1);
      }
      if (frame) frame->PostFrameMessage(kFrameModeChanged, static_cast<WPARAM>(node), 0);
      OnZeloModeChanged(qv, node, value);
      break;
    case kEvParameterChanged:
      if (frame) frame->PostFrameMessage(kFrameParameterChanged, static_cast<WPARAM>(node), LowWord(wParam));
      break;
    case kEvSaveStarted:
      if (frame) {
        frame->SetContDownloadDlg(m_pAutoDownloadDlg);
        GuardFrameCall("SaveStarted", [&] { frame->SaveStarted(node, value); });
      }
      break;
    case kEvSaving:
      if (frame) GuardFrameCall("Saving", [&] { frame->Saving(node, value); });
      break;
    case kEvSaveEnd:
    case kEvFcEnd:
      if (frame) GuardFrameCall("SaveEnd", [&] { frame->SaveEnd(node); });
      break;
    case kEvDrpWarning:
      if (frame) GuardFrameCall("DrpWarning", [&] { frame->AddWarning(node, 0, value); });
      break;
    case kEvAttentionInqEnd: {
      const long eventId = static_cast<long>(lParam);
      if (qv)
        ulvo::DebugOutput("CZeloBar::OnZeloV5AttentionInqEnd( nNode = %d, EventID = %ld )\n", node, eventId);
      else
        ulvo::DebugOutput("AttentionInqEnd( nNode = %d, EventID = %ld )", node, eventId);
      if (ctl) ctl->OnAttentionInqEnd(static_cast<int16_t>(node), eventId);
      if (eventId == 4 && frame) frame->PostFrameMessage(kFrameModeChanged, static_cast<WPARAM>(node), 0);
      if (qv && eventId == 15 && doc)
        if (auto* ops = dynamic_cast<IBarCameraDoc*>(doc)) ops->SetLiveDisplay(!doc->IsState("BUSY"));
      break;
    }
    case kEvArmStarted:
      if (doc) {
        doc->NoteModeStep(0x10);
        auto* ops = dynamic_cast<IBarCameraDoc*>(doc);
        if (ops && ops->AcceptsArmStarted()) {
          doc->SetCommandEndStatus(CCommandEndStatus{1, 0, 0});
          m_armStarted = 1;
        }
      }
      break;
    case kEvFcStart:
      if (frame) {
        frame->SetContDownloadDlg(m_pAutoDownloadDlg);
        GuardFrameCall("FcStart", [&] { frame->FcStart(node, value); });
      }
      break;
    case kEvFcIng:
      if (frame) GuardFrameCall("FcIng", [&] { frame->FcIng(node, value); });
      break;
    case kEvFcPtrate:
      ShowConversionPreview(generation, node, image ? image->data() : nullptr, image ? image->size() : 0);
      break;
    default:
      break;
  }
  return 0;
}

CZeloBar::LRESULT CZeloBar::OnVokaEvent(UINT message, WPARAM wParam, LPARAM lParam) {
  const int node = HighWord(wParam);
  switch (message - WM_APP) {
    case 0x600: return OnVokaConnected(wParam, lParam);
    case 0x601: return OnVokaDisconnected(node, lParam);
    case 0x602:
      // The sink keeps the camera's mode texts in order; the oldest becomes the document's state.
      if (m_pVokaCtl && m_pVokaCtl->Events()) m_pVokaCtl->Events()->ApplyModeChange();
      return OnVokaModeChanged(node);
    case 0x603: OnVokaLiveRedraw(node, lParam); return 0;
    case 0x604: return OnVokaRecEnded(node);
    case 0x605: return OnVokaRecStarted(wParam, lParam);
    case 0x606: return OnVokaSaveStarted(wParam, lParam);
    case 0x607: return OnVokaSaving(wParam, lParam);
    case 0x608: return OnVokaSaveEnd(wParam, lParam);
    case 0x609: return OnVokaParameterChanged(wParam, lParam);
    case 0x60A: return OnVokaDrpError(wParam, lParam);
    case 0x60B: return OnVokaCommandEnd(node, lParam);
    case 0x60C: return OnVokaFrameChanged(wParam, lParam);
    default: return 0;
  }
}

CZeloBar::LRESULT CZeloBar::OnVokaRecStarted(WPARAM wParam, LPARAM) {
  const int node = HighWord(wParam);
  ulvo::DebugOutput("CZeloBar::OnVokaRecStarted( Node[%d] )\n", node);
  if (CDevCtlDoc* doc = FindVokaDoc(node)) doc->NoteModeStep(0x08);
  return 0;
}

CZeloBar::LRESULT CZeloBar::OnVokaSaveStarted(WPARAM wParam, LPARAM lParam) {
  if (ICameraChildFrame* frame = FindVokaFrame(HighWord(wParam))) {
    frame->SetContDownloadDlg(m_pAutoDownloadDlg);
    GuardFrameCall("OnVokaSaveStarted", [&] { frame->VokaSaveProgress(0, static_cast<int64_t>(lParam)); });
  }
  return 0;
}

CZeloBar::LRESULT CZeloBar::OnVokaSaving(WPARAM wParam, LPARAM lParam) {
  if (ICameraChildFrame* frame = FindVokaFrame(HighWord(wParam)))
    GuardFrameCall("OnVokaSaving", [&] {
      frame->VokaSaveProgress(static_cast<int64_t>(wParam), static_cast<int64_t>(lParam));
    });
  return 0;
}

CZeloBar::LRESULT CZeloBar::OnVokaSaveEnd(WPARAM wParam, LPARAM) {
  const int node = HighWord(wParam);
  ulvo::DebugOutput("CZeloBar::OnVokaSaveEnd( Node[%d] )\n", node);
  if (ICameraChildFrame* frame = FindVokaFrame(node)) GuardFrameCall("OnVokaSaveEnd", [&] { frame->VokaSaveEnd(); });
  return 0;
}

CZeloBar::LRESULT CZeloBar::OnVokaParameterChanged(WPARAM wParam, LPARAM lParam) {
  const int node = HighWord(wParam);
  ulvo::DebugOutput("CZeloBar::OnVokaParameterChanged( Node[%d] )\n", node);
  if (ICameraChildFrame* frame = FindVokaFrame(node))
    frame->PostFrameMessage(kFrameParameterChanged, static_cast<WPARAM>(node), lParam);
  return 0;
}

CZeloBar::LRESULT CZeloBar::OnVokaFrameChanged(WPARAM wParam, LPARAM lParam) {
  const int node = HighWord(wParam);
  ulvo::DebugOutput("CZeloBar::OnVokaFrameChanged( Node[%d], Frame[%ld] )\n", node, static_cast<long>(lParam));
  if (m_hosts.frame) m_hosts.frame->ShowCurrentFrame(0, static_cast<int32_t>(lParam));
  if (CDevCtlDoc* doc = FindVokaDoc(node)) doc->SetCurrentPos(FramePos{0, static_cast<int32_t>(lParam)});
  return 0;
}

void CZeloBar::OnVokaLiveRedraw(int node, LPARAM lParam) {
  ulvo::DebugOutput("CZeloBar::OnVokaLiveRedraw( Node[%d] )\n", node);
  if (!Opt().liveEnable || lParam == 0) return;
  CDevCtlDoc* doc = FindVokaDoc(node);
  auto* ops = dynamic_cast<IBarCameraDoc*>(doc);
  if (ops == nullptr) return;
  // The controller's event sink copied the image when the controller handed it over; the
  // newest one goes into the document as a whole.
  CVokaEvents* events = m_pVokaCtl ? m_pVokaCtl->Events() : nullptr;
  if (events == nullptr || !events->TakeLiveImage(ops->LiveImageBuffer())) {
    ulvo::DebugOutput("CZeloBar::OnVokaLiveRedraw( Node[%d] ) no image taken\n", node);
    return;
  }
  ops->ProcessLiveImage();
  if (ICameraChildFrame* frame = FindVokaFrame(node)) frame->PostLiveRedraw();
}

void CZeloBar::HandleJdEvent(const JdEvent& e) {
  switch (e.dispid) {
    case jd_event::CommandEnd: OnCommandEnd(e); break;
    case jd_event::Connected: OnConnected(e); break;
    case jd_event::Disconnected: OnDisconnected(e); break;
    case jd_event::DbgShellReply: OnDbgShellReply(e.node, e.text); break;
    case jd_event::DrpAuxPortReply: OnAuxPortReply(e.node, e.text); break;
    case jd_event::DrpWarning: OnDrpWarning(e); break;
    case jd_event::FrameChanged: OnFrameChanged(e); break;
    case jd_event::LiveRedraw: OnLiveRedraw(e); break;
    case jd_event::ModeChanged: OnModeChanged(e); break;
    case jd_event::ParameterChanged: OnParameterChanged(e); break;
    case jd_event::RecEnd: OnZeloAx3RecEnd(e); break;
    case jd_event::RecStart: OnRecStart(e); break;
    case jd_event::SaveEnd: OnSaveEnd(e); break;
    case jd_event::SyncStarted: OnSyncStarted(e); break;
    case jd_event::SaveStart: OnSaveStart(e); break;
    case jd_event::Saving: OnSaving(e); break;
    case jd_event::FrameChanged2: OnFrameChanged2(e); break;
    case jd_event::FcStart: OnFcStart(e); break;
    case jd_event::FcIng: OnFcIng(e); break;
    case jd_event::FcEnd: OnFcEnd(e); break;
    case jd_event::DrpError: OnZeloAx3DrpError(e.node, e.a, e.b, e.text); break;
    default: break;
  }
}

// An event marked muted was fired while the bar muted the JD forwarding: such an event does not
// reach the frames, as it was when the control fired it.

void CZeloBar::OnCommandEnd(const JdEvent& e) {
  // Only failures arrive here: the control already completed its wait.
  ICameraChildFrame* frame = FindJdFrame(e.node);
  if (frame == nullptr) return;
  frame->PostFrameMessage(kFrameParameterChanged, static_cast<WPARAM>(e.node), e.a);
  // A save the control gave up before it began (no room on the volume, no folder) ends with its
  // mode command failing and no word of a save: its scene ends here as failed, as one refused at
  // its start, or the download would wait for it for ever.
  CDevCtlDoc* doc = FindJdDoc(e.node);
  const bool saving = doc != nullptr && IsPlanActive() &&
                      std::any_of(m_downloadParam.scenes.begin(), m_downloadParam.scenes.end(), [doc](const SceneParam& s) {
                        return s.document == doc && s.status == kSceneSaving;
                      });
  if (e.a == kZeloAx3ModeCode && saving && !frame->IsSaveUnderWay()) {
    Log("CZeloBar: the save of " + doc->GetDisplayName() + " ended before it began (status " + std::to_string(e.b) + ")");
    frame->MarkSaveStopped();
    frame->PostFrameMessage(kFrameSceneEnded, 0, 0);
  }
}

void CZeloBar::OnConnected(const JdEvent& e) {
  if (m_window) m_window->post(kMsgJdConnectProgress, NodeHigh(e.node, 0), e.a);
}

void CZeloBar::OnDisconnected(const JdEvent& e) {
  if (!m_closingAll && m_hosts.frame) m_hosts.frame->SetRecordingAlarm(true);
  if (m_window) m_window->post(kMsgJdConnectProgress, NodeHigh(e.node, 1), e.a);
}

void CZeloBar::OnDrpWarning(const JdEvent& e) {
  if (ICameraChildFrame* frame = FindJdFrame(e.node))
    GuardFrameCall("OnDrpWarning", [&] { frame->AddWarning(e.node, e.a, e.text); });
}

void CZeloBar::OnFrameChanged(const JdEvent& e) {
  ICameraChildFrame* frame = FindJdFrame(e.node);
  if (!e.muted && frame) frame->PostFrameMessage(kFrameFrameChanged, static_cast<WPARAM>(e.node), e.a);
}

void CZeloBar::OnLiveRedraw(const JdEvent& e) {
  if (e.muted) return;
  // The frame keeps the bitmap with the time it arrived (milliseconds, 32-bit tick).
  const auto tick = static_cast<uint32_t>(QDateTime::currentMSecsSinceEpoch());
  ulvo::DebugOutput("%u:CZeloBar::OnLiveRedraw( %d )  Ignore\n", tick, e.node);
  // An image ignored while a document switches its live display is not counted either: a
  // wait for live images counts only images that were shown.
  if (m_liveDisplayOff.load()) return;
  ICameraChildFrame* frame = FindJdFrame(e.node);
  if (frame && FindJdDoc(e.node)) frame->SetLiveBitmap(e.node, e.address, tick);
  m_zeloCtl.Signal(e.node, kZeloAx3LiveImageId, 0);
}

void CZeloBar::OnModeChanged(const JdEvent& e) {
  if (ICameraChildFrame* frame = FindJdFrame(e.node))
    frame->PostFrameMessage(kFrameModeChanged, static_cast<WPARAM>(e.node), e.a);
}

void CZeloBar::OnParameterChanged(const JdEvent& e) {
  ICameraChildFrame* frame = FindJdFrame(e.node);
  if (!e.muted && frame) frame->PostFrameMessage(kFrameParameterChanged, static_cast<WPARAM>(e.node), e.a);
}

void CZeloBar::OnZeloAx3RecEnd(const JdEvent& e) {
  if (!e.muted) OnRecordingEnded(kGenJd, e.node);
}

void CZeloBar::OnRecStart(const JdEvent& e) {
  if (CDevCtlDoc* doc = FindJdDoc(e.node)) doc->NoteModeStep(0x08);
}

void CZeloBar::OnSaveEnd(const JdEvent& e) {
  ICameraChildFrame* frame = FindJdFrame(e.node);
  if (!e.muted && frame) GuardFrameCall("OnSaveEnd", [&] { frame->SaveEnd(e.node); });
}

void CZeloBar::OnSyncStarted(const JdEvent& e) {
  if (!e.muted && m_window) m_window->post(kMsgJdSyncStarted, static_cast<WPARAM>(e.node), e.a);
}

void CZeloBar::OnSaveStart(const JdEvent& e) {
  ICameraChildFrame* frame = FindJdFrame(e.node);
  if (e.muted || frame == nullptr) return;
  frame->SetContDownloadDlg(m_pAutoDownloadDlg);
  GuardFrameCall("OnSaveStart", [&] { frame->SaveStarted(e.node, e.text); });
}

void CZeloBar::OnSaving(const JdEvent& e) {
  ICameraChildFrame* frame = FindJdFrame(e.node);
  if (!e.muted && frame) GuardFrameCall("OnSaving", [&] { frame->Saving(e.node, e.text); });
}

void CZeloBar::OnFrameChanged2(const JdEvent& e) {
  ICameraChildFrame* frame = FindJdFrame(e.node);
  if (!e.muted && frame) frame->PostFrameMessage(kFrameFrameChanged2, NodeHigh(e.node, e.a), e.b);
}

void CZeloBar::OnFcStart(const JdEvent& e) {
  ulvo::DebugOutput("CZeloBar::OnFcStart( nNode = %d , nFrames = %s ) \n", e.node, e.text.c_str());
  if (ICameraChildFrame* frame = FindJdFrame(e.node)) {
    frame->SetContDownloadDlg(m_pAutoDownloadDlg);
    GuardFrameCall("OnFcStart", [&] { frame->FcStart(e.node, e.text); });
  }
}

void CZeloBar::OnFcIng(const JdEvent& e) {
  ulvo::DebugOutput("CZeloBar::OnFcIng( nNode = %d , nFrames = %s ) \n", e.node, e.text.c_str());
  if (ICameraChildFrame* frame = FindJdFrame(e.node)) GuardFrameCall("OnFcIng", [&] { frame->FcIng(e.node, e.text); });
}

void CZeloBar::OnFcEnd(const JdEvent& e) {
  if (ICameraChildFrame* frame = FindJdFrame(e.node)) GuardFrameCall("OnFcEnd", [&] { frame->SaveEnd(e.node); });
}

void CZeloBar::ShowConversionPreview(int generation, int node, const void* image, size_t size) {
  try {
    CDevCtlDoc* doc = generation == kGenJd ? FindJdDoc(node) : generation == kGenQv ? FindQvDoc(node)
                                                                                   : FindWkDoc(node);
    if (doc == nullptr || m_hosts.frame == nullptr) return;
    if (static_cast<CLuvexDoc*>(doc) != m_hosts.frame->GetActiveDocument()) return;
    if (image != nullptr) {
      // Only a DIB that lies whole within the bytes given is read.
      if (auto bitmap = BitmapFromPackedDib(static_cast<const uint8_t*>(image), size)) {
        doc->DeleteFrameBitmap();
        doc->SetFrameBitmap(std::move(bitmap));
      }
    }
    doc->UpdateAllViews(nullptr);
  } catch (const std::exception& e) {
    Log(std::string("CZeloBar::ShowConversionPreview: ") + e.what());
  }
}

}  // namespace pelmora
