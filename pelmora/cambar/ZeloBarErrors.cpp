// Camera errors of every generation (the DrpError events): one error text per error, handed to
// the camera's child frame and recorded in the bar's error list, the automatic-sequence log and
// the loop's status log.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>

#include "pelmora/cambar/BarTextFormat.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/shell/StringTable.h"
#include "platform/net/SocketErrors.h"
#include "telgar/SdkCodes.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/TimeStampUtil.h"

namespace pelmora {

using namespace cambar;

namespace {

// Errors of the V3 control that have a text of their own; the table ends at type -1.
struct ZeloAx3ErrorRow {
  int type;
  int number;
  int stringId;
};
constexpr ZeloAx3ErrorRow kZeloAx3ErrorTable[] = {{1, 602, 711}, {1, 802, 711}, {-1, 0, 0}};

// A camera server reports this while a multi-camera download runs; the download handles it.
constexpr int kErrorDuringDownload = 406;
constexpr int kStringErrorAutoSequence = 4312;
constexpr const char* kNoDocumentText = "---";
constexpr const char* kStateDetached = "Detached";
// "The connection to the camera was lost. %s" and its reasons: the camera closed its connection
// or did not answer in time.
constexpr int kStringCameraLost = 5940;
constexpr int kStringCameraClosedConnection = 5941;
constexpr int kStringCameraSilent = 5942;
// An error of the operating system's kind that a read ran out of time (the sockets' code).
constexpr int kErrorTypeSystem = 2;
constexpr int kSocketTimedOut = 10060;
// A camera command of the VOKA Eye controller failed: the number is the telegram library's
// result, one of its own kinds (telgar::SdkCodes) or, for any other value, the camera's refusal code.
constexpr int kVokaErrorCommand = 4;
// The controller's own error of a save whose recording does not fit into its folder's free
// space (type 1, number 20): told as a full volume, not as a bare number.
constexpr int kVokaErrorController = 1;
constexpr int kVokaDiskSpace = 20;
constexpr int kStringVolumeFull = 5981;
// The reasons of a failed VOKA Eye command.
constexpr int kStringCameraUnreachable = 5950;
constexpr int kStringCameraWaitAbandoned = 5951;
constexpr int kStringCameraAnswerUnread = 5952;
constexpr int kStringCameraCommandFailed = 5953;
constexpr int kStringCameraRefused = 5954;
constexpr int kStringCameraCommandNotCarriedOut = 5955;
// The status a VOKA Eye command ends with when its exchange with the camera failed, and the
// kind the bar keeps such a failure under (no camera reports it as an error of its own).
constexpr int16_t kVokaStatusExchangeFailed = 5;
constexpr int kErrorTypeVokaExchange = -1;

std::string DrpErrorHead(int type, int number) {
  char head[64];
  std::snprintf(head, sizeof head, "ErrorType:0x%02X ErrorNo:%d ", static_cast<unsigned>(type), number);
  return head;
}

uint16_t ErrorHighWord(uintptr_t value) { return static_cast<uint16_t>((value >> 16) & 0xFFFF); }
uint16_t ErrorLowWord(uintptr_t value) { return static_cast<uint16_t>(value & 0xFFFF); }

}  // namespace

std::string CZeloBar::FormatZeloAx3ErrorText(int type, int number, const std::string& message) {
  for (const ZeloAx3ErrorRow& row : kZeloAx3ErrorTable) {
    if (row.type == -1) break;
    if (row.type == type && row.number == number) return DrpErrorHead(type, number) + LoadString(row.stringId);
  }
  // An operating-system error whose number the system knows reads in the system's words; the
  // control's own codes of that type (201, an error of the system met while saving) carry their
  // explanation in the control's message.
  if (type == 2 && (number == 0 || strerrordesc_np(platform::net::ErrnoFromSocketError(number)) != nullptr ||
                    message.empty()))
    return FormatDrpErrorText(type, number);
  return DrpErrorHead(type, number) + message;
}

void CZeloBar::OnZeloAx3DrpError(int16_t node, int32_t type, int32_t number, const std::string& message) {
  const std::string text = FormatZeloAx3ErrorText(type, number, message);
  if (ICameraChildFrame* frame = FindJdFrame(node))
    GuardFrameCall("OnZeloAx3DrpError", [&] { frame->OnCameraError(node, type, number, text); });
  KeepCameraError(FindJdDoc(node), type, number, text);
  RecordCameraError(FindJdDoc(node), text, false);
}

CZeloBar::LRESULT CZeloBar::OnZeloV5DrpError(WPARAM wParam, LPARAM lParam) {
  HandleServerDrpError(m_qvCameras, wParam, lParam);
  return 0;
}

CZeloBar::LRESULT CZeloBar::OnZeloV6DrpError(WPARAM wParam, LPARAM lParam) {
  HandleServerDrpError(m_wkCameras, wParam, lParam);
  return 0;
}

void CZeloBar::HandleServerDrpError(const CameraMap& map, WPARAM wParam, LPARAM lParam) {
  const int node = ErrorHighWord(wParam);
  const int type = ErrorLowWord(wParam);
  const auto number = static_cast<int32_t>(lParam);
  if (IsPlanActive() && number == kErrorDuringDownload) return;
  const std::string text = FormatDrpErrorText(type, number);
  if (ICameraChildFrame* frame = FindFrame(map, node))
    GuardFrameCall("OnDrpError", [&] { frame->OnCameraError(node, type, number, text); });
  KeepCameraError(FindDoc(map, node), type, number, text);
  RecordCameraError(FindDoc(map, node), text, false);
}

int CZeloBar::VokaErrorNumber(int type, uint16_t highWord) {
  if (type == kErrorTypeSystem || type == kVokaErrorCommand) return static_cast<int16_t>(highWord);
  return highWord;
}

std::string CZeloBar::FormatVokaErrorText(int type, int number) {
  if (type == kVokaErrorController && number == kVokaDiskSpace)
    return DrpErrorHead(type, number) + LoadString(kStringVolumeFull);
  if (type != kVokaErrorCommand) return FormatDrpErrorText(type, number);
  std::string reason;
  switch (number) {
    case telgar::SdkCodes::kTcp:
      reason = FormatBarText(LoadString(kStringCameraLost), {LoadString(kStringCameraUnreachable)});
      break;
    case telgar::SdkCodes::kTimeout:
      reason = FormatBarText(LoadString(kStringCameraLost), {LoadString(kStringCameraSilent)});
      break;
    case telgar::SdkCodes::kAbandoned:
      reason = LoadString(kStringCameraWaitAbandoned);
      break;
    case telgar::SdkCodes::kTelegram:
      reason = LoadString(kStringCameraAnswerUnread);
      break;
    case telgar::SdkCodes::kArgument:
    case telgar::SdkCodes::kMode:
    case telgar::SdkCodes::kNoHostAddress:
    case telgar::SdkCodes::kSerial:
      reason = FormatBarText(LoadString(kStringCameraCommandFailed), {number});
      break;
    default:
      reason = FormatBarText(LoadString(kStringCameraRefused), {number});
      break;
  }
  return DrpErrorHead(type, number) + reason;
}

CZeloBar::LRESULT CZeloBar::OnVokaDrpError(WPARAM wParam, LPARAM lParam) {
  const int node = ErrorHighWord(static_cast<uintptr_t>(wParam));
  ulvo::DebugOutput("CZeloBar::OnVokaDrpError( Node[%d], Err[%ld] )\n", node, static_cast<long>(lParam));
  const int type = ErrorLowWord(static_cast<uintptr_t>(lParam));
  const int number = VokaErrorNumber(type, ErrorHighWord(static_cast<uintptr_t>(lParam)));
  const std::string text = FormatVokaErrorText(type, number);
  if (ICameraChildFrame* frame = FindVokaFrame(node))
    GuardFrameCall("OnVokaDrpError", [&] { frame->OnCameraError(node, type, number, text); });
  CDevCtlDoc* doc = FindVokaDoc(node);
  KeepCameraError(doc, type, number, text);
  RecordCameraError(doc, text, false);
  // A download that lost the camera's connection has told it: the camera is let go when the
  // download ends, as a camera lost at VIEW or ARM is.
  const bool lost = type == kVokaErrorCommand && (number == telgar::SdkCodes::kTcp || number == telgar::SdkCodes::kTimeout);
  if (lost && doc != nullptr && IsDownloadError(doc)) m_vokaLostInDownload.insert(doc);
  return 0;
}

void CZeloBar::LetLostVokaCamerasGo() {
  if (m_vokaLostInDownload.empty()) return;
  bool connected = false;
  for (const CDevCtlDoc* doc : m_vokaLostInDownload) connected = connected || (doc && const_cast<CDevCtlDoc*>(doc)->IsCameraConnected());
  // Its Disconnected marks the rows; the loss itself was told with the download.
  if (connected && m_pVokaCtl && !m_pVokaCtl->Disconnect()) {
    Log("CZeloBar: the VOKA Eye camera's controller could not be closed");
    m_vokaLostInDownload.clear();
  }
}

void CZeloBar::TakeVokaCommandFailure(CDevCtlDoc* doc, const std::string& command) {
  if (doc == nullptr || m_pVokaCtl == nullptr || !doc->IsCameraConnected()) return;
  const int16_t status = m_pVokaCtl->LastRejectedStatus();
  if (status != kVokaStatusExchangeFailed) return;
  KeepCameraError(doc, kErrorTypeVokaExchange, status, FormatBarText(LoadString(kStringCameraCommandNotCarriedOut), {command}));
  // Its Disconnected tells the loss with this reason (ReportCameraLost) and marks its row.
  if (!m_pVokaCtl->Disconnect()) Log("CZeloBar: the VOKA Eye camera's controller could not be closed");
}

void CZeloBar::KeepCameraError(CDevCtlDoc* doc, int type, int number, const std::string& text) {
  if (doc) m_lastCameraErrors[doc] = CameraError{type, number, text};
}

bool CZeloBar::LoopLogsCameraErrors() const {
  const bool oneShot = m_hosts.isOneShotRunning && m_hosts.isOneShotRunning();
  return IsAutoSequence() && !oneShot;
}

bool CZeloBar::ReportCameraLost(CDevCtlDoc* doc) {
  if (doc == nullptr || !m_connectionComplete || m_closingAll || doc->m_strState == kStateDetached) return false;
  // Lost during a download whose summary told it.
  if (m_vokaLostInDownload.erase(doc) != 0) {
    m_lastCameraErrors.erase(doc);
    return false;
  }
  // The reason: the camera stopped answering (a read that timed out), else it closed its
  // connection; the camera's last error follows as it was reported.
  std::string reason = LoadString(kStringCameraClosedConnection);
  if (const auto it = m_lastCameraErrors.find(doc); it != m_lastCameraErrors.end()) {
    const CameraError& error = it->second;
    if (error.type == kErrorTypeSystem && error.number == kSocketTimedOut) reason = LoadString(kStringCameraSilent);
    std::string detail = error.text;
    while (!detail.empty() && detail.back() == ' ') detail.pop_back();
    // A failed exchange of a VOKA Eye command is the reason itself.
    reason = error.type == kErrorTypeVokaExchange ? detail : reason + " (" + detail + ")";
    m_lastCameraErrors.erase(it);
  }
  const std::string text = FormatBarText(LoadString(kStringCameraLost), {reason});
  const std::string line = FormatBarText("[%s]%s", {doc->GetDisplayName(), text});
  Log(line);
  const bool loopWarns = LoopLogsCameraErrors();
  RecordCameraError(doc, text, true);
  m_lastCameraErrors.erase(doc);
  if (!loopWarns) AddWarnings({line + "\n"});
  // Whatever the option for new warnings says, the user sees that a camera is gone.
  if (ToggleWarningDisp(true) && m_hosts.setWarningDispEnable) m_hosts.setWarningDispEnable(true);
  return true;
}

bool CZeloBar::IsDownloadError(const CDevCtlDoc* doc) const {
  if (!IsPlanActive()) return false;
  // An error without its camera's document cannot be placed: the running download keeps it.
  if (doc == nullptr) return true;
  return std::any_of(m_downloadParam.scenes.begin(), m_downloadParam.scenes.end(), [doc](const SceneParam& scene) {
    return scene.document == doc && (scene.checked != 0 || scene.status != kSceneUnsaved);
  });
}

void CZeloBar::RecordCameraError(CDevCtlDoc* doc, const std::string& text, bool logged) {
  // An error of a node without a document is still recorded, with dashes for its camera.
  const std::string title = doc ? doc->GetDisplayName() : kNoDocumentText;
  const std::string devType = doc ? doc->m_tableEntry.devType : kNoDocumentText;
  const std::string key = doc ? doc->m_tableEntry.cid : kNoDocumentText;
  const bool oneShot = m_hosts.isOneShotRunning && m_hosts.isOneShotRunning();
  if (IsDownloadError(doc)) {
    if (m_singleSceneDownload || oneShot)
      m_downloadErrors.push_back(text);
    else
      m_downloadErrors.push_back(FormatBarText("%s %s %s %s", {title, devType, key, text}));
  } else if (!logged) {
    // Outside a download of this camera the error is told now, not in a later download's summary.
    Log(FormatBarText("[%s]%s", {title, text}));
  }
  if (!LoopLogsCameraErrors()) return;
  if (m_hosts.autoSeqLog) {
    std::string stamp;
    ulvo::GetLocalTimeStamp(stamp);
    m_hosts.autoSeqLog(FormatBarText("%s : %s %s %s %s %s",
                                     {stamp, devType, key, title, LoadString(kStringErrorAutoSequence), text}));
  }
  AddWarnings({FormatBarText("[%s]%s\n", {title, text})});
}

}  // namespace pelmora
