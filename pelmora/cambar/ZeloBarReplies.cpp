// Command ends of the camera servers (with the once-only "PC is locked" notice), the
// controllers' owner notifications, the debug-shell and auxiliary-port replies of the V3
// control, and the text of a camera error.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "platform/net/SocketErrors.h"

namespace pelmora {

using namespace cambar;

CZeloBar::LRESULT CZeloBar::OnServerCommandEnd(int generation, WPARAM wParam, LPARAM lParam) {
  const bool qv = generation == kGenQv;
  CDraloCtl* ctl = qv ? m_pV5Ctl.get() : m_pV6Ctl.get();
  const int node = static_cast<int>((wParam >> 16) & 0xFFFF);
  const int code = static_cast<int>(wParam & 0xFFFF);
  const auto status = static_cast<int32_t>(lParam);
  if (ctl == nullptr) return 0;
  ctl->Complete(static_cast<int16_t>(node), code, status);
  if (ctl->IsStatusOk(status)) return 0;
  CDevCtlDoc* doc = qv ? FindQvDoc(node) : FindWkDoc(node);
  ICameraChildFrame* frame = qv ? FindQvFrame(node) : FindWkFrame(node);
  if (doc == nullptr) return 0;
  auto* ops = dynamic_cast<IBarCameraDoc*>(doc);
  const std::string lock = ops ? ops->GetLockText(true) : std::string();
  if (lock != "PC" && lock != "BOTH") {
    if (frame) frame->PostFrameMessage(kFrameParameterChanged, static_cast<WPARAM>(node), code);
    return 0;
  }
  // The frame shows the notice, clears the flag and ends one wait cursor.
  if (m_hosts.frame && !m_hosts.frame->IsLockNoticePending()) {
    m_hosts.frame->SetLockNoticePending(true);
    if (frame) frame->PostFrameMessage(kFrameLockNotice, 0, 0);
  }
  return 0;
}

CZeloBar::LRESULT CZeloBar::OnNotify(int generation, WPARAM wParam, LPARAM lParam) {
  const auto* sent = reinterpret_cast<const std::string*>(lParam);
  if (sent == nullptr) return 0;
  const std::string text = *sent;  // valid only during the call
  const int node = static_cast<int16_t>(static_cast<intptr_t>(wParam));
  CDevCtlDoc* doc = generation == 0   ? FindJdDoc(node)
                    : generation == 1 ? FindQvDoc(node)
                    : generation == 2 ? FindWkDoc(node)
                                      : FindVokaDoc(node);
  if (doc) doc->ShowCameraNotice(text);
  return 0;
}

void CZeloBar::HoldDbgText(int node, std::string_view text) {
  const size_t room = kMaxDbgTextBytes - std::min(kMaxDbgTextBytes, m_dbgText.size());
  m_dbgText.append(text.substr(0, room));
  if (text.size() <= room) return;
  if (m_dbgDropped == 0)
    Log("CZeloBar: debug-shell reply of node " + std::to_string(node) + " without a line end beyond " +
        std::to_string(kMaxDbgTextBytes) + " bytes: the rest of the line is dropped");
  m_dbgDropped += text.size() - room;
}

void CZeloBar::OnDbgShellReply(int node, const std::string& reply) {
  if (m_hosts.dbgShell == nullptr) return;
  std::string_view rest = reply;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    if (end == std::string_view::npos) {
      HoldDbgText(node, rest);
      break;
    }
    HoldDbgText(node, rest.substr(0, end));
    rest.remove_prefix(end + 1);
    if (m_dbgDropped != 0)
      Log("CZeloBar: debug-shell line of node " + std::to_string(node) + " cut at " +
          std::to_string(kMaxDbgTextBytes) + " bytes: " + std::to_string(m_dbgDropped) + " bytes dropped");
    m_hosts.dbgShell->Reply("CAM," + m_dbgText);
    ClearDbgText();
  }
}

int CZeloBar::SendDbgShellCommand(int node, const std::string& command) {
  CDevCtlDoc* doc = FindJdDoc(node);
  if (doc == nullptr || !doc->IsCameraConnected()) return 0;
  if (!command.empty() && !m_dbgText.empty()) HoldDbgText(node, "\n");
  Log("CZeloBar: debug-shell command to node " + std::to_string(node) + ": " + command);
  return doc->SetParamText(kParamDbgShell, command);
}

void CZeloBar::OnDrpAuxPortReply(int node, const std::string& reply) {
  if (m_hosts.auxPort) m_hosts.auxPort->Reply(reply);
  if (CDevCtlDoc* doc = FindJdDoc(node))
    if (auto* ops = dynamic_cast<IBarCameraDoc*>(doc)) ops->SetAuxReplyFlag(1);
}

std::string CZeloBar::FormatDrpErrorText(int type, int number) {
  std::string detail;
  if (type == 2 && number != 0) {
    // The servers report the sockets' own numbers (10060 for a time-out): the system's text is
    // that of the errno value the number stands for.
    detail = std::strerror(platform::net::ErrnoFromSocketError(number));
    const auto first = detail.find_first_not_of(" \t\r\n");
    const auto last = detail.find_last_not_of(" \t\r\n");
    detail = first == std::string::npos ? std::string() : detail.substr(first, last - first + 1);
  }
  char head[64];
  std::snprintf(head, sizeof head, "ErrorType:0x%02X ErrorNo:%d ", static_cast<unsigned>(type), number);
  return head + detail;
}

}  // namespace pelmora
