#include "common/camctl/ZeloManage.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <mutex>

#include "common/camctl/CamInfoParams.h"
#include "common/camctl/ZeloNode.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/LocalTime.h"
#include "ulvolib/Utility/MessagePump.h"
#include "ulvolib/Utility/UserFolders.h"
#include "ulvolib/Utility/winregs.h"

namespace pelmora {

namespace com = platform::com;
namespace win = platform::window;

namespace {

constexpr const char* kAllAttentions = "FFFFFFFFFFFFFFFF";
constexpr const char* kNoAttentions = "0000000000000000";
constexpr int16_t kParamReady = 5006;
constexpr int16_t kParamReadyNoSave = 5007;
constexpr int16_t kParamSet1557 = 1557;
constexpr int16_t kCamInfoParam = 1100;

// The description of the exception being handled.
std::string CurrentFailureText() {
  try {
    throw;
  } catch (const com::DispatchException& e) {
    return e.description().empty() ? e.what() : e.description();
  } catch (const std::exception& e) {
    return e.what();
  } catch (const ulvo::ulvoException& e) {
    return e.message;
  } catch (...) {
    return "unknown failure";
  }
}

// The framework's error report of a failed server call (called inside a catch block): a
// message box with its description.
void ReportFailure() {
  win::messageBox(CurrentFailureText(), {}, win::MB_OK | win::MB_ICONEXCLAMATION);
}

}  // namespace

std::unique_ptr<CamEventText> TakeEventText(win::LPARAM lParam) {
  return std::unique_ptr<CamEventText>(reinterpret_cast<CamEventText*>(lParam));
}

std::unique_ptr<CamEventImage> TakeEventImage(win::LPARAM lParam) {
  return std::unique_ptr<CamEventImage>(reinterpret_cast<CamEventImage*>(lParam));
}

CZeloManageBase::CZeloManageBase(int eventIndexCount) {
  // Consecutive numbers in the order 0..12, 23, 13..22, 24 and up.
  std::vector<int32_t> order;
  for (int32_t i = 0; i <= 12; ++i) order.push_back(i);
  order.push_back(23);
  for (int32_t i = 13; i <= 22; ++i) order.push_back(i);
  for (int32_t i = 24; i < eventIndexCount; ++i) order.push_back(i);
  uint16_t message = kFirstEventMessage;
  for (int32_t index : order) m_eventMessages[index] = message++;
}

CZeloManageBase::~CZeloManageBase() {
  // Derived destructors delete the nodes while the generation's parts still exist.
  m_nodes.clear();
}

CZeloNode* CZeloManageBase::Lookup(int16_t node) const {
  if (node < 1 || static_cast<size_t>(node) > m_nodes.size()) return nullptr;
  return m_nodes[static_cast<size_t>(node) - 1].get();
}

CZeloNode* CZeloManageBase::OwnerOf(int16_t node) const {
  for (const auto& candidate : m_nodes) {
    if (!candidate || !candidate->Sink()) continue;
    for (const CZeloNode* served : candidate->Sink()->ServedNodes())
      if (served->Number() == node) return candidate.get();
  }
  return nullptr;
}

void CZeloManageBase::SelectHead(CZeloNode& node, int head, bool reportFailure) {
  int32_t connected = 0;
  {
    std::lock_guard guard(m_lockConnected);
    connected = node.Record().connected;
  }
  if (!connected || node.Head() <= 0 || !node.Server()) return;
  try {
    node.Server()->SetCamHeadNo(static_cast<int16_t>(head));
  } catch (...) {
    if (!reportFailure) return;
    // A box asked for from a server's event thread (a search connection inquires from there)
    // would hold that thread until the user-interface thread closes it, while the thread may
    // hold a sink lock the user-interface thread waits for when it deletes the nodes. Only the
    // user-interface thread (or a program without a message pump) shows it; elsewhere it is
    // traced and the call goes on.
    const ulvo::MessagePump* pump = ulvo::messagePump();
    if (!pump || pump->IsPumpThread())
      ReportFailure();
    else
      ulvo::DebugOutput("Head selection of node %d (head %d) failed: %s\n", node.Number(), head,
                        CurrentFailureText().c_str());
  }
}

void CZeloManageBase::RegisterPending(CZeloNode& node) {
  CZeloEvents* sink = nullptr;
  if (node.OwnsServer()) {
    if (node.Sink() && !node.Sink()->ServedNodes().empty()) sink = node.Sink();
  } else if (CZeloNode* owner = OwnerOf(node.Number())) {
    sink = owner->Sink();
  }
  if (!sink) return;
  std::lock_guard guard(m_lockPending);
  sink->m_pendingNodes.push_back(&node);
}

void CZeloManageBase::WithdrawPending(CZeloNode& node) {
  CZeloEvents* sink = node.OwnsServer() ? node.Sink() : nullptr;
  if (!node.OwnsServer())
    if (CZeloNode* owner = OwnerOf(node.Number())) sink = owner->Sink();
  if (!sink) return;
  std::lock_guard guard(m_lockPending);
  auto& queue = sink->m_pendingNodes;
  for (auto it = queue.rbegin(); it != queue.rend(); ++it)
    if (*it == &node) {
      queue.erase(std::next(it).base());
      break;
    }
}

bool CZeloManageBase::TakeStatus(int32_t status) {
  m_lastImmediateStatus = status;
  return status >= 0;
}

int CZeloManageBase::Save(int16_t number, const std::string& fileName) {
  CZeloNode* node = Lookup(number);
  if (!node || !node->Server()) return 0;
  SelectHead(*node, node->Head(), true);
  RegisterPending(*node);
  try {
    if (TakeStatus(node->Server()->Save(fileName))) return 1;
  } catch (...) {
    ReportFailure();
  }
  WithdrawPending(*node);
  return 0;
}

bool CZeloManageBase::CallCommand(CZeloNode& node, int code, int32_t& status) {
  const CZeloServerDriver& server = *node.Server();
  status = 0;
  switch (code) {
    case kZeloInqAll: server.InqAll(); return true;
    case kZeloView: status = server.View(); return true;
    case kZeloArm: status = server.Arm(); return true;
    case kZeloRec: status = server.Rec(); return true;
    case kZeloPlay: status = server.Play(); return true;
    case kZeloLPlay: status = server.LPlay(); return true;
    case kZeloStop: status = server.Stop(); return true;
    case kZeloReady: status = server.Set(kParamReady, ""); return true;
    case kZeloSet1557: status = server.Set(kParamSet1557, ""); return true;
    case kZeloLiveStart: server.LiveStart(); return true;
    case kZeloLiveStop: server.LiveStop(); return true;
    default: return false;
  }
}

int CZeloManageBase::Command(int16_t number, int code) {
  if (code < 0 || code > LastCommandCode()) return 0;
  std::vector<CZeloNode*> targets;
  if (number == 0) {
    for (const auto& node : m_nodes)
      if (node && node->Sink()) targets.push_back(node.get());
  } else {
    if (number < 1 || static_cast<size_t>(number) > m_nodes.size()) return 0;
    if (CZeloNode* node = Lookup(number)) targets.push_back(node);
  }
  for (CZeloNode* node : targets) {
    if (!node->Server()) return 0;
    SelectHead(*node, node->Head(), true);
    RegisterPending(*node);
    try {
      int32_t status = 0;
      CallCommand(*node, code, status);
      if (!TakeStatus(status)) {
        WithdrawPending(*node);
        return 0;
      }
    } catch (...) {
      WithdrawPending(*node);
      return 0;
    }
  }
  return 1;
}

int CZeloManageBase::Inquiry(int16_t number, int16_t id, const std::string& text) {
  std::vector<CZeloNode*> targets;
  if (number == 0) {
    for (const auto& node : m_nodes)
      if (node) targets.push_back(node.get());
  } else if (CZeloNode* node = Lookup(number)) {
    targets.push_back(node);
  } else {
    return 0;
  }
  for (CZeloNode* node : targets) {
    if (!node->Server()) return 0;
    SelectHead(*node, node->Head(), true);
    try {
      if (!TakeStatus(node->Server()->Inquiry(id, text))) return 0;
    } catch (...) {
      return 0;
    }
  }
  return 1;
}

int CZeloManageBase::IsConnected(int16_t number) {
  CZeloNode* node = Lookup(number);
  if (!node) return 0;
  std::lock_guard guard(m_lockConnected);
  return node->Record().connected;
}

int16_t CZeloManageBase::NextNodeNumber() {
  int16_t count = 0;
  for (const auto& node : m_nodes) {
    if (!node) break;
    ++count;
  }
  return static_cast<int16_t>(count + 1);
}

int CZeloManageBase::SetParameterForHead(int16_t number, int head, int16_t id,
                                         const std::string& text) {
  if (number == 0) return 0;
  CZeloNode* node = Lookup(number);
  if (!node || !node->Server()) return 0;
  // As SetParameter: a camera that is not connected takes no setting, and nothing was sent.
  if (!IsConnected(number)) return 0;
  SelectHead(*node, head, true);
  RegisterPending(*node);
  try {
    if (TakeStatus(node->Server()->Set(id, text))) return 1;
  } catch (...) {
  }
  WithdrawPending(*node);
  return 0;
}

int CZeloManageBase::SetParameter(int16_t number, int16_t id, const std::string& text) {
  if (number == 0) {
    int result = 1;
    for (const auto& node : m_nodes) {
      if (!node || !node->Server()) continue;
      SelectHead(*node, node->Head(), true);
      try {
        if (!TakeStatus(node->Server()->Set(id, text))) result = 0;
      } catch (...) {
        ReportFailure();
        return 0;
      }
    }
    return result;
  }
  CZeloNode* node = Lookup(number);
  if (!node || !node->Server()) return 0;
  // A camera that is not connected takes no setting: the caller must not count it as set.
  if (!IsConnected(number)) return 0;
  SelectHead(*node, node->Head(), true);
  try {
    return TakeStatus(node->Server()->Set(id, text)) ? 1 : 0;
  } catch (...) {
    ReportFailure();
    return 0;
  }
}

int CZeloManageBase::GetParameterForHead(int16_t number, int head, int16_t id,
                                         std::string& text) {
  CZeloNode* node = Lookup(number);
  if (!node || !node->Server()) return 0;
  SelectHead(*node, head, true);
  try {
    text = node->Server()->Get(id);
    return 1;
  } catch (...) {
    return 0;
  }
}

int CZeloManageBase::GetParameter(int16_t number, int16_t id, std::string& text) {
  CZeloNode* node = Lookup(number);
  if (!node) return 0;
  return GetParameterForHead(number, node->Head(), id, text);
}

int CZeloManageBase::LiveStart(int16_t node) { return Command(node, kZeloLiveStart); }
int CZeloManageBase::LiveStop(int16_t node) { return Command(node, kZeloLiveStop); }

uint32_t CZeloManageBase::GetNodeStatus(int16_t number) {
  CZeloNode* node = Lookup(number);
  if (!node) return 0;
  std::lock_guard guard(m_lockStatus);
  return node->Record().status;
}

int CZeloManageBase::FcSave(int16_t number, const std::string& folder,
                            const std::string& fileName) {
  CZeloNode* node = Lookup(number);
  if (!node || !node->Server()) return 0;
  SelectHead(*node, node->Head(), true);
  RegisterPending(*node);
  try {
    node->Server()->FcSave(folder, fileName);
    return 1;
  } catch (...) {
    ReportFailure();
  }
  WithdrawPending(*node);
  return 0;
}

int CZeloManageBase::SetConversion(int16_t number, const CFcParams& p) {
  CZeloNode* node = Lookup(number);
  if (!node || !node->Server()) return 0;
  SelectHead(*node, node->Head(), true);
  const CZeloServerDriver& server = *node->Server();
  auto flag = [](int32_t v) { return com::Variant(v != 0); };
  auto byte = [](int32_t v) { return com::Variant(static_cast<uint8_t>(v)); };
  auto i4 = [](int32_t v) { return com::Variant(v); };
  auto ui4 = [](uint32_t v) { return com::Variant(v); };
  auto i2 = [](int32_t v) { return com::Variant(static_cast<int16_t>(v)); };
  const std::pair<com::DISPID, com::Variant> puts[] = {
      {38, flag(p.cutSwitch)},  // FcCutSw
      {39, i4(p.cutX)},
      {40, i4(p.cutY)},
      {41, i4(p.cutWidth)},
      {42, i4(p.cutHeight)},
      {28, ui4(p.aviFourcc)},  // FcAviFcc
      {29, i4(p.aviQuality)},
      {30, i4(p.aviKeyFrame)},
      {31, i4(p.aviBytesPerSecond)},
      {32, i4(p.aviState)},
      {33, flag(p.aviSoftMjpeg)},
      {34, i4(p.aviFpsScale)},
      {35, i4(p.aviFpsRate)},
      {36, byte(p.aviVersion)},
      {70, com::Variant(p.aviCompState)},  // FcAviCompState
      {48, flag(p.siImageSwitch)},           // FcSiImgSw
      {68, com::Variant(p.siImageFile)},     // FcSiImgFname
      {49, byte(p.siImageSize)},
      {50, i4(p.siImageWidthS)},
      {51, i4(p.siImageWidthM)},
      {69, i4(p.siImageWidthL)},
      {52, i4(p.siImagePos)},
      {53, i4(p.siImageOffset)},
      {43, byte(p.siType)},  // FcSiType
      {44, byte(p.siFrameType)},
      {45, byte(p.siFontSize)},
      {46, flag(p.siComment)},
      {47, i4(p.siCommentPos)},
  };
  for (const auto& [id, value] : puts) server.PutFcProperty(id, value);
  // FcSiID .. FcSiIrigLockEV2.
  for (size_t i = 0; i < p.siItems.size(); ++i)
    server.PutFcProperty(static_cast<com::DISPID>(54 + i), flag(p.siItems[i]));
  server.PutFcProperty(27, i2(p.fileType));    // FcFileType
  server.PutFcProperty(26, i2(p.convType));    // FcType
  server.PutFcProperty(37, byte(p.resizeType));  // FcResizeType
  server.PutFcProperty(25, ui4(static_cast<uint32_t>(p.playRate)));  // FcPRate
  server.PutFcProperty(71, ui4(static_cast<uint32_t>(p.convPps)));   // FcConvPps
  server.PutFcProperty(72, flag(p.textOutput));                        // FcTxtOut
  return 1;
}

int CZeloManageBase::SetFcType(int16_t number, int16_t type) {
  CZeloNode* node = Lookup(number);
  if (!node || !node->Server()) return 0;
  node->Server()->SetFcType(type);
  return 1;
}

std::string CZeloManageBase::GetVersion(std::string& text) {
  if (!m_nodes.empty() && m_nodes.front() && m_nodes.front()->Server()) {
    text = m_nodes.front()->Server()->GetVersion();
    return text;
  }
  CZeloV6Device record;  // a default record; only its fields are copied
  std::unique_ptr<CZeloNode> temporary = CreateNode(record, true);
  if (temporary->Server()) text = temporary->Server()->GetVersion();
  return text;
}

void CZeloManageBase::SetWindow(win::TargetRef window) { m_hWnd = std::move(window); }

int CZeloManageBase::SetEventMessage(int32_t index, uint16_t message) {
  auto it = m_eventMessages.find(index);
  if (it == m_eventMessages.end()) return 0;
  it->second = message;
  return 1;
}

int CZeloManageBase::DeleteAllNodes() {
  for (auto& node : m_nodes) node.reset();
  m_nodes.clear();
  return 1;
}

int32_t CZeloManageBase::PkvdLiveStart(int16_t number) {
  CZeloNode* node = Lookup(number);
  return node && node->Server() ? node->Server()->PkvdLiveStart() : 0;
}

int32_t CZeloManageBase::PkvdLiveStop(int16_t number) {
  CZeloNode* node = Lookup(number);
  return node && node->Server() ? node->Server()->PkvdLiveStop() : 0;
}

int32_t CZeloManageBase::GetCurrentFrameSize(int16_t number, int32_t block, int64_t frame,
                                             int32_t& width, int32_t& height) {
  CZeloNode* node = Lookup(number);
  return node && node->Server()
             ? node->Server()->GetCurentFrameSize(block, frame, &width, &height)
             : 0;
}

int32_t CZeloManageBase::GetFrameDIB(int16_t number, int32_t block, int64_t frame,
                                     int32_t count, uint8_t* buffer, int32_t bufferSize,
                                     int32_t& length) {
  CZeloNode* node = Lookup(number);
  return node && node->Server()
             ? node->Server()->GetFrameDIB(block, frame, count, buffer, bufferSize, &length)
             : 0;
}

int32_t CZeloManageBase::GetMaxFrameSize(int16_t number, int32_t& width, int32_t& height) {
  CZeloNode* node = Lookup(number);
  return node && node->Server() ? node->Server()->GetMaxFrameSize(&width, &height) : 0;
}

int32_t CZeloManageBase::SetFrameSetting(int16_t number, int32_t block) {
  CZeloNode* node = Lookup(number);
  return node && node->Server() ? node->Server()->SetFrameSetting(block) : 0;
}

int32_t CZeloManageBase::GetStraddlingFrameType(int16_t number, int32_t block, int64_t frame,
                                                int32_t& timing) {
  CZeloNode* node = Lookup(number);
  return node && node->Server() ? node->Server()->GetStraddlingFrameType(block, frame, &timing)
                                : 0;
}

CLiveData* CZeloManageBase::GetLiveData(int16_t number, int32_t& ok) {
  CZeloNode* node = Lookup(number);
  if (!node) return nullptr;
  const int head = node->Head() > 0 ? node->Head() : 1;
  CZeloNode* owner = OwnerOf(number);
  return (owner ? owner : node)->TakeLive(head, ok);
}

void CZeloManageBase::ReleaseLiveData(int16_t number, CLiveData* data) {
  CZeloNode* node = Lookup(number);
  if (!node) return;
  const int head = node->Head() > 0 ? node->Head() : 1;
  CZeloNode* owner = OwnerOf(number);
  (owner ? owner : node)->GiveBackLive(head, data);
}

int CZeloManageBase::GetAllLiveData(int16_t number, std::vector<CLiveData*>& data,
                                    std::vector<int32_t>& flags) {
  CZeloNode* node = Lookup(number);
  if (!node) return 0;
  CZeloNode* owner = OwnerOf(number);
  CZeloNode& holder = owner ? *owner : *node;
  const int count = static_cast<int>(holder.LiveBufferCount());
  for (int i = 1; i <= count; ++i) {
    int32_t ok = 1;
    data.push_back(holder.TakeLive(i, ok));
    flags.push_back(ok);
  }
  return count;
}

void CZeloManageBase::ReleaseAllLiveData(int16_t number, std::vector<CLiveData*>& data) {
  CZeloNode* node = Lookup(number);
  if (node) {
    CZeloNode* owner = OwnerOf(number);
    CZeloNode& holder = owner ? *owner : *node;
    for (size_t i = 0; i < data.size(); ++i)
      if (data[i]) holder.GiveBackLive(static_cast<int>(i + 1), data[i]);
  }
  data.clear();
  data.shrink_to_fit();
}

int CZeloManageBase::Disconnect(int16_t number) {
  if (number == 0) {
    for (const auto& node : m_nodes)
      if (node && node->Sink() && node->Server()) node->Server()->Disconnect();
    return 1;
  }
  CZeloNode* node = Lookup(number);
  if (!node || !node->Server()) return 0;
  node->Server()->Disconnect();
  return 1;
}

void CZeloManageBase::GetServerNodes(std::vector<int16_t>& nodes) const {
  nodes.clear();
  for (const auto& node : m_nodes)
    if (node && node->Sink()) nodes.push_back(node->Number());
}

void CZeloManageBase::CopyRecord(const CZeloNode& node, CZeloDeviceRecord& out) const {
  // The sinks write the connected and status words under their locks on the event threads:
  // the copy is made under the connected lock and the status word read again under its own
  // (one lock at a time).
  {
    std::lock_guard guard(m_lockConnected);
    out = node.Record();
  }
  std::lock_guard guard(m_lockStatus);
  out.status = node.Record().status;
}

bool CZeloManageBase::GetDeviceRecord(int16_t number, CZeloV6Device& out) const {
  CZeloNode* node = Lookup(number);
  if (!node) return false;
  CopyRecord(*node, out);
  return true;
}

bool CZeloManageBase::GetDeviceRecord(int16_t number, CZeloV5Device& out) const {
  CZeloNode* node = Lookup(number);
  if (!node) return false;
  CopyRecord(*node, out);
  return true;
}

void CZeloManageBase::PassSearchLock() {
  std::lock_guard guard(m_lockSearch);
}

void CZeloManageBase::CheckSearchFinished(int32_t) {
  for (const auto& node : m_nodes)
    if (node && node->m_searchState.load() != 7) return;
  if (m_searchConnecting.load() != 0) FinishSearchConnection();
}

void CZeloManageBase::FinishSearchConnection() {
  // Only the caller that clears the flag posts the end, once.
  if (m_searchConnecting.exchange(0) == 0) return;
  m_attMask = kAllAttentions;
  m_hWnd.post(m_eventMessages.at(kEvSearchEnd), 0, 0);
}

std::string CZeloManageBase::LogFolder() const {
  std::string folder;
  try {
    ulvo::CRreg key(RegistryKey());
    std::string text;
    if (key.QueryString("ActLogPath", text) == 0) {
      while (!text.empty() && text.back() == '\0') text.pop_back();
      folder = text;
    }
  } catch (...) {
    return {};
  }
  // Without a configured folder the logs go to the user's log folder, not the filesystem root.
  if (folder.empty()) {
    folder = ulvo::UserLogFolder();
    if (folder.empty()) return {};
  }
  if (!(folder.size() >= 3 && folder.back() == '/')) folder += '/';
  const ulvo::LocalTime now = ulvo::currentLocalTime();
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%d%02d%02d %02d%02d%02d/", now.year, now.month, now.day,
                now.hour, now.minute, now.second);
  return folder + stamp;
}

int CZeloManageBase::ConnectRecords(std::vector<CZeloDeviceRecord*>& records) {
  const std::string logFolder = LogFolder();
  std::vector<CZeloNode*> newServers;
  for (CZeloDeviceRecord* record : records) {
    try {
      const int16_t number = NextNodeNumber();
      CZeloNode* owner = nullptr;
      if (record->headNumber >= 1)
        for (CZeloNode* server : newServers)
          if (server->Record().cameraId == record->cameraId) {
            owner = server;
            break;
          }
      record->nodeNumber = number;
      std::unique_ptr<CZeloNode> node = CreateNode(*record, owner == nullptr);
      // The record's connected byte is the caller's mark of a camera to connect; the node is
      // connected only once its server's Connected event reports success, so a camera that
      // fails (or has not answered yet) is never taken for a connected one.
      node->Record().connected = 0;
      if (m_searchConnecting.load()) node->m_searchState = 1;
      if (!owner) {
        if (node->Server()) {
          try {
            node->Server()->SetLogFilePath(logFolder);
          } catch (...) {
          }
          node->Server()->SetConnectionType(record->connectionType);
        }
        node->CreateLiveBuffers();
        newServers.push_back(node.get());
      } else {
        node->ShareServerOf(*owner);
      }
      const size_t position = static_cast<size_t>(number) - 1;
      if (m_nodes.size() <= position)
        m_nodes.push_back(std::move(node));
      else
        m_nodes[position] = std::move(node);
    } catch (...) {
      // One camera that cannot be set up does not keep the others from connecting; its record
      // names no node.
      record->nodeNumber = -1;
      ulvo::DebugOutput("ConnectDevices: camera %u (%s) not set up: %s\n", record->cameraId,
                        record->deviceType.c_str(), CurrentFailureText().c_str());
    }
  }
  for (CZeloNode* node : newServers) {
    if (!node->Server()) continue;
    try {
      node->Server()->SetAttMask(m_attMask);
    } catch (...) {
    }
    try {
      node->Server()->Connect(CameraDeviceCode(node->Record().deviceType),
                              static_cast<int16_t>(node->Record().cameraId));
    } catch (...) {
      ulvo::DebugOutput("ConnectDevices: Connect of camera %u failed: %s\n",
                        node->Record().cameraId, CurrentFailureText().c_str());
    }
  }
  return 1;
}

// ---- V6 ----

CZeloV6Manage::CZeloV6Manage() : CZeloManageBase(30) {}

CZeloV6Manage::~CZeloV6Manage() { DeleteAllNodes(); }

std::unique_ptr<CZeloNode> CZeloV6Manage::CreateNode(const CZeloDeviceRecord& record,
                                                     bool ownsServer) {
  return std::make_unique<CZeloV6Node>(this, record, m_hWnd, &m_eventMessages, ownsServer);
}

const char* CZeloV6Manage::RegistryKey() const { return "SOFTWARE\\VEY\\ZELO_V6"; }

bool CZeloV6Manage::CallCommand(CZeloNode& node, int code, int32_t& status) {
  if (code == kZeloPause) {
    status = static_cast<CZeloV6Driver*>(node.Server())->Pause();
    return true;
  }
  if (code == kZeloReadyNoSave) {
    status = node.Server()->Set(kParamReadyNoSave, "");
    return true;
  }
  return CZeloManageBase::CallCommand(node, code, status);
}

int CZeloV6Manage::CommandList(const std::vector<int16_t>& nodes, int code) {
  int result = 1;
  for (int16_t node : nodes)
    if (!Command(node, code)) result = 0;
  return result;
}

int CZeloV6Manage::FindDevices(int connectionType, std::vector<CZeloV6Device>& out) {
  if (connectionType >= 1 && connectionType <= 3) return 0;
  out.clear();
  std::vector<ZeloConnectParam> found;
  const int result = RunCameraSearch(true, connectionType, m_searchAdapters, found);
  AppendHeadRecords(found, connectionType, out);
  return result;
}

int CZeloV6Manage::ConnectDevices(std::vector<CZeloV6Device>& records) {
  std::vector<CZeloDeviceRecord*> list;
  for (CZeloV6Device& r : records) list.push_back(&r);
  return ConnectRecords(list);
}

// ---- V5 ----

CZeloV5Manage::CZeloV5Manage() : CZeloManageBase(29) {}

CZeloV5Manage::~CZeloV5Manage() { DeleteAllNodes(); }

std::unique_ptr<CZeloNode> CZeloV5Manage::CreateNode(const CZeloDeviceRecord& record,
                                                     bool ownsServer) {
  return std::make_unique<CZeloV5Node>(this, record, m_hWnd, &m_eventMessages, ownsServer);
}

const char* CZeloV5Manage::RegistryKey() const { return "SOFTWARE\\VEY\\ZELO_V5"; }

int CZeloV5Manage::ConnectDevices(std::vector<CZeloV5Device>& records) {
  std::vector<CZeloDeviceRecord*> list;
  for (CZeloV5Device& r : records) list.push_back(&r);
  return ConnectRecords(list);
}

int CZeloV5Manage::FindDevices(int connectionType, std::vector<CZeloV5Device>& out) {
  if (connectionType >= 1 && connectionType <= 3) return 0;
  out.clear();
  std::vector<ZeloConnectParam> found;
  const int result = RunCameraSearch(false, connectionType, m_searchAdapters, found);
  AppendHeadRecords(found, connectionType, out);
  return result;
}

int CZeloV5Manage::FindAndConnect(int connectionType) {
  for (const auto& node : m_nodes)
    if (node && IsConnected(node->Number())) return 1;
  DeleteAllNodes();
  {
    std::lock_guard guard(m_lockSearch);
    m_foundDevices.clear();
  }
  std::vector<CZeloV5Device> found;
  const int searched = FindDevices(connectionType, found);
  // One head of each camera that is not connected elsewhere: the first of its records in the
  // list (the heads of a camera stand together, a camera known by its CID and address); a CID
  // of 0 is never chosen.
  std::vector<CZeloV5Device> chosen;
  uint16_t lastCid = 0;
  std::string lastAddress;
  for (const CZeloV5Device& d : found) {
    if (d.headNumber >= 1 && (d.cameraId != lastCid || d.address != lastAddress) && d.cameraId != 0 &&
        d.connected == 0) {
      chosen.push_back(d);
      lastCid = d.cameraId;
      lastAddress = d.address;
    }
  }
  {
    std::lock_guard guard(m_lockSearch);
    m_foundDevices = found;
  }
  if (chosen.empty()) return 2;
  m_searchConnecting = 1;
  m_attMask = kNoAttentions;
  ConnectDevices(chosen);
  CheckSearchFinished(0);  // no node could be set up: the search connection ends at once
  return searched == 0 ? 1 : 0;
}

int CZeloV5Manage::StartSearchConnection(const std::vector<CZeloV5Device>& found) {
  {
    std::lock_guard guard(m_lockSearch);
    m_foundDevices = found;
  }
  m_searchConnecting = 1;
  m_attMask = kNoAttentions;
  // One head of each camera: the first record of each camera id and address.
  std::vector<CZeloV5Device> heads;
  for (const CZeloV5Device& d : found) {
    const bool seen = std::any_of(heads.begin(), heads.end(), [&](const CZeloV5Device& h) {
      return h.cameraId == d.cameraId && h.address == d.address;
    });
    if (!seen) heads.push_back(d);
  }
  const int result = ConnectDevices(heads);
  CheckSearchFinished(0);  // no camera at all ends the search connection at once
  return result;
}

void CZeloV5Manage::AbortSearchConnection() {
  for (const auto& node : m_nodes) {
    if (!node) continue;
    if (IsConnected(node->Number()) && node->Server()) {
      // Every node still ends its search, or the search connection never would.
      try {
        node->Server()->Disconnect();
      } catch (...) {
        ulvo::DebugOutput("AbortSearchConnection: Disconnect of node %d failed: %s\n",
                          node->Number(), CurrentFailureText().c_str());
      }
    }
    node->m_searchState = 7;
    CheckSearchFinished(7);
  }
}

void CZeloV5Manage::StoreHeadInfo(int16_t number) {
  CZeloNode* node = Lookup(number);
  if (!node) return;
  // Read first: no lock is held across a server call.
  std::string text;
  GetParameter(number, kCamInfoParam, text);
  const CCamInfoParam info(text);
  std::lock_guard guard(m_lockSearch);
  for (const CQV5CamParam& entry : info.GetItems()) {
    for (CZeloV5Device& d : m_foundDevices) {
      if (d.cameraId == node->Record().cameraId && d.deviceType == node->Record().deviceType &&
          d.address == node->Record().address && d.headNumber == entry.port) {
        d.headValue = entry.id;
        break;
      }
    }
  }
}

std::vector<CZeloV5Device> CZeloV5Manage::FoundDevices() {
  std::lock_guard guard(m_lockSearch);
  return m_foundDevices;
}

}  // namespace pelmora
