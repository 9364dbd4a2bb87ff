#include "zeloax3/RMC/Rmc.h"

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <thread>

#include "zeloax3/IF2TT/SegmentInfo.h"
#include "zeloax3/RMC/ReplyValues.h"
#include "zeloax3/SIO/Sio.h"
#include "zeloax3/Threads/ZeloThManage.h"
#include "zeloax3/Util/Tick.h"
#include "zeloax3/Util/ZeloReg.h"

namespace zeloax3 {

namespace {

constexpr std::int32_t kModeParameter = 1028;
constexpr std::int32_t kSegmentChange = 5010;
constexpr std::int32_t kSegmentCount = 3040;
constexpr std::int32_t kSegmentInfo = 3032;
constexpr std::int32_t kSegmentInfoReply = 3039;
constexpr std::int32_t kSegmentTime = 3056;
constexpr std::int32_t kEventFrames = 3033;
constexpr std::int32_t kFrameSizeCount = 2026;
constexpr std::int32_t kFrameSizeRow = 2999;
constexpr std::int32_t kTriggerSelect = 3024;
constexpr std::int32_t kFrameTime = 1086;
constexpr std::int32_t kTargetSelect = 4010;
constexpr std::int32_t kTargetNumber = 4011;
constexpr std::int32_t kInqAllResult = 4009;
constexpr std::int32_t kTotalSize = 1049;
constexpr std::int32_t kCurrentFrame = 3045;
constexpr std::int32_t kNotSupportedNotice = 1020;
constexpr std::int32_t kNotice = 1040;


std::string Format(const char* format, const std::string& a, const std::string& b = {}) {
  const int size = std::snprintf(nullptr, 0, format, a.c_str(), b.c_str());
  std::string text(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
  std::snprintf(text.data(), text.size() + 1, format, a.c_str(), b.c_str());
  return text;
}

std::string FormatId(const char* format, const std::string& a, std::int32_t id) {
  const int size = std::snprintf(nullptr, 0, format, a.c_str(), id);
  std::string text(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
  std::snprintf(text.data(), text.size() + 1, format, a.c_str(), id);
  return text;
}

bool NeverFolded(std::int32_t id) {
  return id == kFrameSizeRow || id == kSegmentInfo || id == kSegmentTime;
}

bool SkippedWhileOutstanding(std::int32_t id) {
  return id == 1004 || id == 1027 || id == 1035 || id == 1047;
}

std::int32_t NodeOfMessage(CMsgObject* message) {
  return message ? DataInt(message->data) : 0;
}

}  // namespace

// ---- construction ----

CRmc::CRmc(CZeloThreadManager* owner)
    : CVeyTTThread("RMC", &handlerObject_, owner),
      node_(owner),
      handlerObject_("RMC", owner) {
  handlerObject_.thread = this;
  loopErrorCode = kRmcOSError;
  inqAllEnabled_ = ReadZeloDword(kRmcKey, "InqAll", 1) != 0;
  sendRingSize_ = 4 * ReadZeloDword(kRmcKey, "SendBufCount", 64);
  receiveRingSize_ = 4 * ReadZeloDword(kRmcKey, "RecvBufCount", 64);
  timeout_ = ReadZeloDword(kRmcKey, "Timeout", 15000);
  queueingMax_ = static_cast<std::uint16_t>(ReadZeloDword(kRmcKey, "QueueingMax", 64) & 0xFFFF);
}

CRmc::~CRmc() {
  sendRing_.Clear();
  receiveRing_.Clear();
}

void CRmc::BindChannels() {
  for (const char* peer : {"API", "RMC", "DATAP"}) {
    try {
      AddChannel(peer);
    } catch (const CThreadManager::XFind&) {
      node_->WriteActLog(std::string("RMC: no channel ") + peer);
    }
  }
}

CZeloThreadManager* CRmc::NodeManager(std::int32_t node) const {
  return node_->GetNodeManager(static_cast<std::uint32_t>(node));
}

CDrpParameter& CRmc::Catalogue(std::int32_t node) const { return NodeManager(node)->catalogue; }

const CAxTTConverter& CRmc::Table() const { return node_->host->TranslationTable(); }

// ---- look-ups ----

std::int32_t CRmc::GetAlias(std::int32_t parameterId) {
  if (parameterId == 5002 || parameterId == 5003) return 1021;
  if (parameterId == 1079) return 4012;
  return parameterId;
}

bool CRmc::IsHeld(std::int32_t id) {
  if (id < 2000 || id > 3999) return true;
  return id == 2007 || id == 2008 || id == 2020 || id == 2021 || id == 2027 || id == 2028;
}

bool CRmc::InsideMask(std::uint8_t mask, std::int32_t node) {
  if (mask == 0 || mask == 1) return node == 0;
  return node >= 1 && node <= 8 && (mask & (1u << (node - 1))) != 0;
}

bool CRmc::IsNewInNodeText(const std::string& nodeText, const std::string& name) {
  const std::size_t at = nodeText.find(name);
  if (at == std::string::npos) return true;
  const std::size_t end = nodeText.find(' ', at);
  return nodeText.substr(at, end == std::string::npos ? std::string::npos : end - at) != name;
}

std::int32_t CRmc::NodePhase(std::int32_t node) const {
  const auto it = nodePhases_.find(node);
  return it == nodePhases_.end() ? kPhaseNone : it->second;
}

bool CRmc::IsActive(std::int32_t node) const {
  const std::int32_t phase = NodePhase(node);
  return nodeQueues_.count(static_cast<std::int16_t>(node)) != 0 && phase != kPhaseNone &&
         phase != kPhaseRegistered && phase != kPhaseDisconnecting;
}

std::vector<std::int32_t> CRmc::ActiveNodes() const {
  std::vector<std::int32_t> nodes;
  for (const auto& [node, phase] : nodePhases_)
    if (IsActive(node)) nodes.push_back(node);
  return nodes;
}

// ---- lines ----

void CRmc::MakeTTCommand(std::int32_t node, std::string& text, int form, ZeloFuncParam& value) {
  CZeloThreadManager* manager = NodeManager(node);
  TtCommandSources sources{&manager->catalogue, &Table(), manager->ttDatabases.get(), &sequence_};
  if (!sources.database) sources.database = node_->ttDatabases.get();
  zeloax3::MakeTTCommand(sources, text, form, value);
}

std::string CRmc::MakeTargetCommand(std::int32_t node, int form) {
  ZeloFuncParamW value(kTargetSelect, static_cast<std::int16_t>(node), kStatusNew, -1);
  std::string text;
  MakeTTCommand(node, text, form, value);
  return text;
}

CIfRmcDatap* CRmc::TakeSendSlot() {
  if (queueingMax_ != 0 && outstanding_ >= queueingMax_) return nullptr;
  return sendRing_.Acquire();
}

void CRmc::PostLine(CIfRmcDatap* item, bool counted) {
  Post("DATAP", kMsgSendText, item);
  if (counted && outstanding_ < 0xFFFF) ++outstanding_;
  ArmTimeout();
}

void CRmc::SendOneCommand(std::int32_t node, int form, ZeloFuncParam& value) {
  CIfRmcDatap* item = TakeSendSlot();
  if (item == nullptr) throw RmcCmdQueFullException(__LINE__, errno);
  try {
    item->node = node;
    MakeTTCommand(node, item->text, form, value);
  } catch (...) {
    sendRing_.Release(item);
    throw;
  }
  PostLine(item, true);
}

// ---- API side ----

void CRmc::PostToNodeApi(std::int32_t node, std::int32_t id, void* data, bool mustExist) {
  const auto it = nodeQueues_.find(static_cast<std::int16_t>(node));
  if (it == nodeQueues_.end()) {
    if (mustExist) {
      char context[48];
      std::snprintf(context, sizeof context, "Camera port = %d ", node);
      throw RmcMsgQNotFind(__LINE__, context);
    }
    return;
  }
  it->second->Post(CMsgObject(name, id, 0, data), kNormalPriority, true, false);
}

void CRmc::Deliver(std::int32_t node, const ZeloFuncParam& value, std::int32_t id, bool mustExist) {
  if (!mustExist && nodeQueues_.count(static_cast<std::int16_t>(node)) == 0) return;
  ZeloFuncParam* copy = NodeManager(node)->PushParameter(value);
  PostToNodeApi(node, id, copy, mustExist);
}

void CRmc::ReleaseRequest(CIfApiRmc* record) {
  if (record == nullptr) return;
  try {
    CVeyTTThread* api = NodeManager(record->node)->GetChannel("API");
    if (auto* source = dynamic_cast<CApiRequestSource*>(api)) source->RequestRing().Release(record);
  } catch (const CThreadManager::XFind&) {
  }
}

bool CRmc::ReadRequest(CMsgObject* message, Request& request) const {
  auto* record = message ? static_cast<CIfApiRmc*>(message->data) : nullptr;
  if (record == nullptr || record->value == nullptr) return false;
  request.record = record;
  request.node = record->node;
  return NodeManager(record->node)->EditRequest(record->value,
                                                [&](ZeloFuncParam& v) { request.value = v; });
}

void CRmc::WriteBackBuiltFields(const Request& request) {
  NodeManager(request.node)->EditRequest(request.record->value, [&](ZeloFuncParam& v) {
    v.sequence = request.value.sequence;
    v.index = request.value.index;
  });
}

void CRmc::FailRequest(const Request& request, const ulvoException& error, std::int32_t status,
                       std::int32_t apiId, std::int32_t selfId, const char* line) {
  ZeloFuncParam answer = request.value;
  answer.status = status;
  // The pending copy is answered: the time-out no longer looks at it. The answer names it by the
  // copy's own sequence number: a line that failed after it was given a new number (a value the
  // command cannot take) never passed that number on to the copy, and an answer under the new
  // number found no waiting request, so the caller heard nothing until its own time-out.
  NodeManager(request.node)->EditRequest(request.record->value, [&](ZeloFuncParam& v) {
    v.status = status;
    answer.sequence = v.sequence;
  });
  Deliver(request.node, answer, apiId);
  PostSelf(selfId, request.record->value);
  NodeManager(request.node)->TraceError(WithMessage(error, FormatId(line, error.message, request.value.funcId)));
}

// Runs a request operation: its failures end the request with the status of their kind (a
// value that does not fit a set is 11); a missing API queue goes on to the state's guard.
template <class Op, class Fail>
static void RunRequest(Op&& op, bool set, Fail&& fail) {
  try {
    op();
  } catch (const RmcCmdNSException& e) {
    fail(e, kStatusNotSupported);
  } catch (const RmcCmdQueFullException& e) {
    fail(e, kStatusBusy);
  } catch (const ZeloParamError& e) {
    fail(e, set ? kStatusIllegalParameter : kStatusNotSupported);
  } catch (const RmcMsgQNotFind&) {
    throw;
  } catch (const ulvoException& e) {
    fail(e, kStatusNotSupported);
  }
}

void CRmc::SendSetCommand(CMsgObject* message) {
  Request request;
  if (!ReadRequest(message, request)) {
    ReleaseRequest(message ? static_cast<CIfApiRmc*>(message->data) : nullptr);
    PostSelf(kMsgSetDone);
    return;
  }
  const std::int32_t node = request.node;
  ZeloFuncParam& value = request.value;
  auto fail = [&](const ulvoException& e, std::int32_t status) {
    FailRequest(request, e, status, kMsgSetDone, kMsgSetDone, "[%s] exception. Set %d Command!\n");
  };
  RunRequest(
      [&] {
        if (commands_.FindNode(node, value)) {
          ZeloFuncParam answer = value;
          answer.status = kStatusBusy;
          NodeManager(node)->EditRequest(request.record->value,
                                         [&](ZeloFuncParam& v) { v.status = kStatusBusy; });
          Deliver(node, answer, kMsgSetDone);
          return;
        }
        if (IsHeld(value.funcId) && commands_.Find(value)) {
          commands_.Reserve(node, value);
          return;
        }
        CDrpParameter& catalogue = Catalogue(node);
        if ((value.funcId == 3016 || value.funcId == 3017 || value.funcId == 3037) &&
            catalogue.Contains(kTriggerSelect) && catalogue.Find(kTriggerSelect).type == ZFP_SHORT &&
            catalogue.Find(kTriggerSelect).shortValue == 4) {
          const std::int16_t count = catalogue.Find(kSegmentCount).GetShort();
          for (std::int16_t k = 0; k < count; ++k) {
            value.index = k;
            SendOneCommand(node, kTtSetForm, value);
          }
          PostSelf(kMsgSetDone);
          return;
        }
        CIfRmcDatap* item = TakeSendSlot();
        if (item == nullptr) throw RmcCmdQueFullException(__LINE__, errno);
        try {
          item->node = node;
          MakeTTCommand(node, item->text, kTtSetForm, value);
        } catch (...) {
          sendRing_.Release(item);
          throw;
        }
        WriteBackBuiltFields(request);
        const bool execute = item->text.find(" 'X' ") != std::string::npos;
        if (execute) {
          ZeloFuncParam answer = value;
          answer.status = 0;
          NodeManager(node)->EditRequest(request.record->value,
                                         [&](ZeloFuncParam& v) { v.status = 0; });
          Deliver(node, answer, kMsgSetDone);
          PostSelf(kMsgSetDone);
        } else if (IsHeld(value.funcId)) {
          commands_.Reserve(node, value);
        }
        PostLine(item, !execute);
      },
      true, fail);
  ReleaseRequest(request.record);
}

void CRmc::SendInqCommand(CMsgObject* message) {
  Request request;
  if (!ReadRequest(message, request)) {
    ReleaseRequest(message ? static_cast<CIfApiRmc*>(message->data) : nullptr);
    PostSelf(kMsgInqDone);
    return;
  }
  const std::int32_t node = request.node;
  ZeloFuncParam& value = request.value;
  auto fail = [&](const ulvoException& e, std::int32_t status) {
    FailRequest(request, e, status, kMsgInqDone, kMsgInqDone, "[%s] exception. Inq %d Command!\n");
  };
  RunRequest(
      [&] {
        CDrpParameter& catalogue = Catalogue(node);
        if (value.funcId == kSegmentInfoReply && catalogue.Contains(kTriggerSelect) &&
            catalogue.Find(kTriggerSelect).type == ZFP_SHORT &&
            catalogue.Find(kTriggerSelect).shortValue == 4) {
          const std::int16_t count = catalogue.Find(kSegmentCount).GetShort();
          for (std::int16_t k = 0; k < count; ++k) {
            value.index = k;
            SendOneCommand(node, kTtSetForm, value);
          }
          PostSelf(kMsgInqDone);
          return;
        }
        SendOneCommand(node, kTtInquiryForm, value);
        WriteBackBuiltFields(request);
        if (IsHeld(value.funcId)) commands_.Reserve(node, value);
      },
      false, fail);
  ReleaseRequest(request.record);
}

void CRmc::SendCtrlCommand(CMsgObject* message) {
  Request request;
  if (!ReadRequest(message, request)) {
    ReleaseRequest(message ? static_cast<CIfApiRmc*>(message->data) : nullptr);
    PostSelf(kMsgCtrlDone);
    return;
  }
  const std::int32_t node = request.node;
  ZeloFuncParam& value = request.value;
  auto fail = [&](const ulvoException& e, std::int32_t status) {
    FailRequest(request, e, status, kMsgSetDone, kMsgCtrlDone, "[%s] exception. Ctrl %d Command!\n");
  };
  RunRequest(
      [&] {
        if (commands_.Find(value)) {
          // Another request of the id waits: this one is answered by the same reply.
          commands_.Reserve(node, value);
          PostSelf(kMsgCtrlDone);
          return;
        }
        SendOneCommand(node, kTtSetForm, value);
        WriteBackBuiltFields(request);
        commands_.Reserve(node, value);
      },
      false, fail);
  ReleaseRequest(request.record);
}

void CRmc::RefuseBusy(CMsgObject* message, std::int32_t apiId) {
  Request request;
  if (ReadRequest(message, request)) {
    ZeloFuncParam answer = request.value;
    answer.funcId = GetAlias(answer.funcId);
    answer.status = kStatusBusy;
    NodeManager(request.node)->EditRequest(request.record->value,
                                           [&](ZeloFuncParam& v) { v.status = kStatusBusy; });
    Deliver(request.node, answer, apiId);
  }
  ReleaseRequest(message ? static_cast<CIfApiRmc*>(message->data) : nullptr);
}

void CRmc::RejectSetBusy(CMsgObject* message) { RefuseBusy(message, kMsgSetDone); }

void CRmc::RejectInqBusy(CMsgObject* message) { RefuseBusy(message, kMsgInqDone); }

void CRmc::RejectOrHoldCtrl(CMsgObject* message) {
  Request request;
  if (ReadRequest(message, request) && !commands_.FindNode(request.node, request.value) &&
      commands_.Find(request.value)) {
    commands_.Reserve(request.node, request.value);
    ReleaseRequest(request.record);
    return;
  }
  RefuseBusy(message, kMsgCtrlDone);
}

void CRmc::RejectNotConnected(CMsgObject* message) {
  Request request;
  if (ReadRequest(message, request)) {
    const std::int32_t id = request.value.status == kStatusInquiry ? kMsgInqDone
                            : request.value.status == kStatusControl ? kMsgCtrlDone
                                                                     : kMsgSetDone;
    ZeloFuncParam answer = request.value;
    answer.status = kStatusNotConnected;
    NodeManager(request.node)->EditRequest(request.record->value,
                                           [&](ZeloFuncParam& v) { v.status = kStatusNotConnected; });
    const ZeloFuncParam* copy = NodeManager(request.node)->PushParameter(answer);
    // The node may not be registered yet: its own API queue answers.
    NodeManager(request.node)->GetChannelQueue("API")->Post(
        CMsgObject(name, id, 0, const_cast<ZeloFuncParam*>(copy)), kNormalPriority, true, false);
  }
  ReleaseRequest(message ? static_cast<CIfApiRmc*>(message->data) : nullptr);
}

void CRmc::RejectInqAll2NotConnected(CMsgObject* message) {
  const std::int32_t node = NodeOfMessage(message);
  ZeloFuncParamL answer(kInqAllResult, 0, kStatusNotConnected, -1);
  const ZeloFuncParam* copy = NodeManager(node)->PushParameter(answer);
  NodeManager(node)->GetChannelQueue("API")->Post(
      CMsgObject(name, kMsgInqAll2Done, 0, const_cast<ZeloFuncParam*>(copy)), kNormalPriority,
      true, false);
}

void CRmc::RejectInqAll2Busy(CMsgObject* message) {
  const std::int32_t node = NodeOfMessage(message);
  CZeloThreadManager* manager = NodeManager(node);
  ZeloFuncParam answer = ZeloFuncParamL(kInqAllResult, 0, kStatusBusy, -1);
  if (ZeloFuncParam* held = manager->FindParameter(kInqAllResult)) {
    held->SetLong(0);
    held->status = kStatusBusy;
    answer = *held;
  }
  Deliver(node, answer, kMsgInqAll2Done);
}

void CRmc::CheckCommandTimeout() {
  const std::uint32_t now = GetTickCount();
  std::int32_t completion = kMsgSetDone;
  for (const auto& [node, phase] : nodePhases_) {
    CZeloThreadManager* manager = NodeManager(node);
    // The oldest waiting request past the time-out; at most one per node and check.
    ZeloFuncParam overdue;
    bool found = false;
    for (const ZeloFuncParam& pending : manager->PendingRequests()) {
      if (pending.status != kStatusInquiry && pending.status != kStatusSet &&
          pending.status != kStatusControl)
        continue;
      if (static_cast<std::uint32_t>(now - pending.timeStamp) <= timeout_) continue;
      overdue = pending;
      found = true;
      break;
    }
    if (!found) continue;
    completion = overdue.status == kStatusControl ? kMsgCtrlDone
                 : overdue.status == kStatusSet   ? kMsgSetDone
                                                  : kMsgInqDone;
    manager->EditParameter(overdue.funcId, [&](ZeloFuncParam& v) {
      if (v.sequence == overdue.sequence && v.timeStamp == overdue.timeStamp) v.status = kStatusTimeout;
    });
    // The request's reservation goes with it: the parameter can be asked for again.
    commands_.EraseNode(node, overdue.funcId);
    if (outstanding_ > 0) --outstanding_;
    overdue.status = kStatusTimeout;
    ZeloFuncParam* copy = manager->PushParameter(overdue);
    PostSelf(completion, copy);
    PostToNodeApi(node, completion, copy, true);
  }
}

void CRmc::OnNotDelivered(CMsgObject* message) {
  auto* item = message ? static_cast<CIfRmcDatap*>(message->data) : nullptr;
  if (item == nullptr) return;
  const std::int32_t node = item->node;
  std::int32_t sequence = -1;
  try {
    sequence = ttCommandV3(item->text).sequence;
  } catch (const ulvoException&) {
  }
  sendRing_.Release(item);
  if (outstanding_ > 0) --outstanding_;
  if (!HasSlot(node) || sequence <= 0) return;
  // Every waiting request of the line ends with status 1.
  CZeloThreadManager* manager = NodeManager(node);
  for (const ZeloFuncParam& pending : manager->PendingRequests()) {
    if (pending.sequence != sequence) continue;
    if (pending.status != kStatusInquiry && pending.status != kStatusSet &&
        pending.status != kStatusControl)
      continue;
    const std::int32_t id = pending.status == kStatusControl ? kMsgCtrlDone
                            : pending.status == kStatusSet   ? kMsgSetDone
                                                             : kMsgInqDone;
    manager->EditParameter(pending.funcId, [&](ZeloFuncParam& v) {
      if (v.sequence == sequence) v.status = kStatusBusy;
    });
    commands_.EraseNode(node, pending.funcId);
    ZeloFuncParam answer = pending;
    answer.status = kStatusBusy;
    ZeloFuncParam* copy = manager->PushParameter(answer);
    PostSelf(id, copy);
    PostToNodeApi(node, id, copy, false);
  }
  for (CTtInqAllManage& list : inqAllLists_)
    for (ZeloFuncParam& entry : list)
      if (entry.sequence == sequence && CTtInqAllManage::IsPending(entry.status)) entry.status = kStatusBusy;
}

void CRmc::DropReply(CMsgObject* message) {
  if (auto* item = message ? static_cast<CIfRmcDatap*>(message->data) : nullptr)
    receiveRing_.Release(item);
}

// ---- connection ----

void CRmc::RegisterNode(std::int32_t node) {
  ulvo::CMessageQueue* queue = NodeManager(node)->GetChannelQueue("API");
  nodeQueues_.emplace(static_cast<std::int16_t>(node), queue);
  nodePhases_.emplace(node, kPhaseRegistered);
}

void CRmc::ConnectNode(CMsgObject* message) {
  const std::int32_t node = NodeOfMessage(message);
  RegisterNode(node);
  closeAsked_ = false;
  Post("DATAP", kMsgConnect, &NodeManager(node)->connectRequest);
}

void CRmc::DisconnectNode(CMsgObject* message) {
  const std::int32_t node = NodeOfMessage(message);
  nodePhases_[node] = kPhaseDisconnecting;
  bool others = false;
  for (const auto& [other, phase] : nodePhases_)
    if (other != node && phase != kPhaseNone && phase != kPhaseDisconnecting) others = true;
  if (others) {
    AnswerWaitingRequests(node, kStatusUserAbort);
    nodePhases_[node] = kPhaseNone;
    PostToNodeApi(node, kMsgDisconnected, nullptr, false);
    nodeQueues_.erase(static_cast<std::int16_t>(node));
    return;
  }
  closeAsked_ = true;
  PostSelf(kRmcEvCloseData, IntData(node));
}

void CRmc::RequestDatapDisconnect(CMsgObject* message) {
  handlerObject_.Disarm();
  Post("DATAP", kMsgDisconnect, message ? message->data : nullptr);
}

void CRmc::CreateBuffers() {
  nodeMask_ = 0;
  try {
    if (auto* sio = dynamic_cast<CSio*>(node_->GetChannel("SIO")))
      if (const v3link::CCtlCpp* record = sio->Configuration())
        nodeMask_ = static_cast<std::uint8_t>(record->CamHeadSts() & 0x1F);
  } catch (const CThreadManager::XFind&) {
  }
  // Items are made once and kept: a message still on its way may carry one.
  if (sendRing_.Size() == 0) sendRing_.Allocate(sendRingSize_);
  if (receiveRing_.Size() == 0) receiveRing_.Allocate(receiveRingSize_);
}

void CRmc::AnswerWaitingRequests(std::int32_t node, std::int32_t status) {
  CZeloThreadManager* manager = NodeManager(node);
  for (const ZeloFuncParam& pending : manager->PendingRequests()) {
    if (pending.status != kStatusInquiry && pending.status != kStatusSet &&
        pending.status != kStatusControl)
      continue;
    const std::int32_t id = pending.status == kStatusControl ? kMsgCtrlDone
                            : pending.status == kStatusSet   ? kMsgSetDone
                                                             : kMsgInqDone;
    manager->EditParameter(pending.funcId, [&](ZeloFuncParam& v) {
      if (v.sequence == pending.sequence && v.timeStamp == pending.timeStamp) v.status = status;
    });
    ZeloFuncParam answer = pending;
    answer.status = status;
    ZeloFuncParam* copy = manager->PushParameter(answer);
    PostToNodeApi(node, id, copy, false);
  }
}

void CRmc::ReturnToIdle() {
  handlerObject_.Disarm();
  sendRing_.ClearFlags();
  receiveRing_.ClearFlags();
  outstanding_ = 0;
  commands_.clear();
  deferred_.clear();
  const std::int32_t status = closeAsked_ ? kStatusUserAbort : kStatusLinkLost;
  for (const auto& [node, phase] : nodePhases_) {
    if (phase == kPhaseNone) continue;
    AnswerWaitingRequests(node, status);
    PostToNodeApi(node, kMsgDisconnected, nullptr, false);
  }
  nodePhases_.clear();
  nodeQueues_.clear();
  for (CTtInqAllManage& list : inqAllLists_) list.clear();
  for (std::string& text : nodeTexts_) text.clear();
  closeAsked_ = false;
}

void CRmc::NotifyAllDisconnected(CMsgObject* message) {
  const std::int32_t node = NodeOfMessage(message);
  NodeManager(node)->GetChannelQueue("API")->Post(CMsgObject(name, kMsgDisconnected, 0, nullptr),
                                                  kNormalPriority, true, false);
}

void CRmc::NotifyAllNotResponding(CMsgObject* message) {
  for (const auto& [node, queue] : nodeQueues_)
    PostToNodeApi(node, kMsgNotResponding, message ? message->data : nullptr, false);
}

void CRmc::NotifyConnectFailed(std::int32_t node) {
  PostToNodeApi(node, kMsgNotResponding, IntData(kStatusLinkLost), false);
}

void CRmc::RaiseNotResponding(CMsgObject* message) {
  Post("API", kMsgNotResponding, message ? message->data : nullptr);
  throw RmcCmdNotRespondingException(__LINE__, message ? DataInt(message->data) : 0);
}

void CRmc::DeferMessage(CMsgObject* message) {
  if (message) deferred_.push_back(*message);
}

void CRmc::ReplayDeferred() {
  for (const CMsgObject& message : deferred_) PostMessageTo("RMC", message);
  deferred_.clear();
}

void CRmc::ForwardToDatap(CMsgObject* message) {
  if (message) Post("DATAP", message->id, message->data);
}

// ---- replies ----

std::int32_t CRmc::CompletionId(const ttCommandV3& reply) {
  switch (reply.cmdType) {
    case 1:
    case 2:
      if (reply.category == 'L' && (reply.code == 2 || reply.code == 13 || reply.code == 16))
        return kMsgCtrlDone;
      if (reply.category == 'G' && reply.code == 3) return kMsgCtrlDone;
      return kMsgSetDone;
    case 3:
      return kMsgInqDone;
    case 4:
      return kNotice;
    default:
      return reply.category == 'E' ? 0 : -1;
  }
}

std::unique_ptr<ttCommandV3> CRmc::ParseReply(const CIfRmcDatap& item, bool report) {
  try {
    // The packet's text is "<length> <line>", as the parser takes it.
    return std::make_unique<ttCommandV3>(item.text);
  } catch (const ulvoException& e) {
    if (report)
      ReportError(WithMessage(e, "[" + e.message + "] exception. reply text is malformed!\n"), true);
    return nullptr;
  }
}

bool CRmc::IsInquirySequence(std::int32_t sequence) const {
  if (sequence <= 0) return false;
  for (const CTtInqAllManage& list : inqAllLists_)
    for (const ZeloFuncParam& item : list)
      if (item.sequence == sequence) return item.status == kStatusInquiry;
  for (const auto& [node, phase] : nodePhases_)
    for (const ZeloFuncParam& pending : NodeManager(node)->PendingRequests())
      if (pending.sequence == sequence) return pending.status == kStatusInquiry;
  return false;
}

bool CRmc::IsAwaited(std::int32_t id, std::int32_t sequence) const {
  if (sequence <= 0) return false;
  for (const auto& [node, phase] : nodePhases_)
    for (const ZeloFuncParam& pending : NodeManager(node)->PendingRequests())
      if (pending.funcId == id && pending.sequence == sequence) return true;
  return false;
}

void CRmc::ConvertReply(const ttCommandV3& reply, std::vector<ZeloFuncParam>& values, bool notify) {
  ReplyValues converted = ConvertReplyValues(
      Table(), reply, [this](std::int32_t sequence) { return IsInquirySequence(sequence); },
      [this](std::int32_t id, std::int32_t sequence) { return IsAwaited(id, sequence); });
  for (ZeloFuncParam& value : converted.values) {
    if (reply.category == 'E') {
      value.status = kStatusNotSupported;
      value.shortValue = converted.failedType == 3 ? 1 : converted.failedType == 1 ? 0 : 2;
      ReportError(ulvoException(kRmcSource, __LINE__,
                                converted.failedType == 3 ? kRmcInquiryErrorReply : kRmcSetErrorReply, 0,
                                std::to_string(value.funcId) + " I/F [" + converted.failedName +
                                    "] error response from DRP."),
                  notify);
    }
    values.push_back(value);
  }
}

void CRmc::ConvertGuarded(const ttCommandV3& reply, std::int32_t node,
                          std::vector<ZeloFuncParam>& values, bool notify, bool commandHandler) {
  const std::string& command = reply.name;
  try {
    ConvertReply(reply, values, notify);
  } catch (const RmcCmdNSException& e) {
    ZeloFuncParamS notice(kNotSupportedNotice, e.message, kStatusNotSupported, reply.sequence);
    Deliver(node, notice, kNotice, false);
    const ulvoException record =
        WithMessage(e, Format("[%s] exception. %s Command is not supported!\n", e.message, command));
    if (commandHandler)
      NodeManager(node)->TraceError(record);
    else
      ReportError(record, true);
  } catch (const ZeloParamCountMismatch& e) {
    ReportError(WithMessage(e, Format("[%s] exception. %s Command is parameter count mismatch!\n",
                                      e.message, command)),
                true);
  } catch (const ZeloParamError& e) {
    ReportError(WithMessage(e, Format("[%s] exception. %s Command is AxIF Type Missmatch!\n",
                                      e.message, command)),
                true);
  } catch (const ulvoException& e) {
    ReportError(WithMessage(e, Format("[%s] exception. %s Command is other exception occured!\n",
                                      e.message, command)),
                true);
  } catch (...) {
    ReportError(RmcOSException(__LINE__, FormatId("%s Command is system exception(%d) occured!\n",
                                                  command, errno),
                               errno),
                true);
  }
}

void CRmc::ReplyDone(const ttCommandV3* reply, CIfRmcDatap* item) {
  if ((reply == nullptr || reply->cmdType != 4) && outstanding_ > 0) --outstanding_;
  if (item) receiveRing_.Release(item);
}

void CRmc::DeliverReplyValue(std::int32_t node, const ZeloFuncParam& value,
                             std::int32_t completion, bool commandHandler,
                             std::vector<std::pair<std::int32_t, std::int32_t>>& erase) {
  const std::int32_t id = value.funcId;
  if (id >= 2000 && id <= 3999 && !IsHeld(id)) {
    // A notice for a node without an API queue is dropped; an answer must find its node.
    Deliver(node, value, completion, completion != kNotice);
    return;
  }
  if (completion == kNotice) {
    for (std::int32_t active : ActiveNodes()) Deliver(active, value, kNotice, false);
    return;
  }
  for (std::int32_t active : ActiveNodes()) {
    if (const CApiReqReserve* reserved = commands_.FindNode(active, value)) {
      if (id == 1021 && active != node) {
        erase.emplace_back(active, id);
        continue;
      }
      ZeloFuncParam answer = value;
      answer.sequence = reserved->value.sequence;
      answer.funcId = reserved->value.funcId == 1021 ? value.funcId : answer.funcId;
      Deliver(active, answer, completion);
      erase.emplace_back(active, id);
    } else if (value.status == 0) {
      if (const CApiReqReserve* any = commands_.Find(value)) {
        if ((id < 4000 && id != kModeParameter && id != 1021) || (commandHandler && id == 4012)) {
          ZeloFuncParam notice = commandHandler ? any->value : value;
          notice.status = CAxTTConverter::kParameterChanged;
          Deliver(active, notice, kNotice, false);
        }
      }
    }
  }
}

void CRmc::OnCommandReply(CMsgObject* message) {
  auto* item = message ? static_cast<CIfRmcDatap*>(message->data) : nullptr;
  if (item == nullptr) return;
  const std::int32_t node = item->node;
  std::unique_ptr<ttCommandV3> reply = ParseReply(*item, true);
  if (!reply) {
    ReplyDone(nullptr, item);
    return;
  }
  std::int32_t completion = CompletionId(*reply);
  if (completion < 0) {
    ReportError(RmcCmdNSException(kRmcSource, __LINE__, "tt-command type is not suport."), true);
    ReplyDone(reply.get(), item);
    return;
  }
  std::vector<ZeloFuncParam> values;
  ConvertGuarded(*reply, node, values, true, true);
  std::vector<std::pair<std::int32_t, std::int32_t>> erase;
  // An answer for a node without an API queue goes on to the state's guard; the item comes back.
  ReplyItemBack back{this, reply.get(), item};
  CDrpParameter& catalogue = Catalogue(node);
  for (ZeloFuncParam& value : values) {
    lastParameterId_ = value.funcId;
    std::int32_t valueCompletion = completion;
    if (reply->cmdType == 4 && value.funcId == kModeParameter) {
      const std::int32_t mode = value.type == ZFP_LONG ? value.longValue : -1;
      if (mode == 20) {
        if (setAllEnabled_) {
          deferred_.emplace_back(name, kRmcEvPlayInqAll, 0, IntData(1));
          PostSelf(kRmcEvSetAll);
        } else {
          PostSelf(kRmcEvPlayInqAll, IntData(1), kPlayNoticePriority);
        }
      } else if (mode == 8) {
        catalogue.Update(value);
        CApiRmcRing* ring = nullptr;
        try {
          if (auto* source = dynamic_cast<CApiRequestSource*>(NodeManager(node)->GetChannel("API")))
            ring = &source->RequestRing();
        } catch (const CThreadManager::XFind&) {
        }
        CIfApiRmc* record = ring ? ring->Acquire() : nullptr;
        if (record) {
          record->node = node;
          record->value = NodeManager(node)->PushParameter(value);
          PostSelf(kRmcEvSaveInqAll, record);
        }
        for (std::int32_t active : ActiveNodes())
          if (active != node) Deliver(active, value, kNotice, false);
        break;
      } else if (mode == 3 && setAllEnabled_) {
        PostSelf(kRmcEvSetAll);
      }
    } else if (reply->cmdType == 4 && value.funcId == kSegmentChange) {
      if (setAllEnabled_) {
        deferred_.emplace_back(name, kRmcEvPlayInqAll, 0, IntData(1));
        PostSelf(kRmcEvSetAll);
      } else {
        PostSelf(kRmcEvPlayInqAll, IntData(1), kPlayNoticePriority);
      }
    } else if (reply->cmdType == 4 && value.funcId == kSegmentCount) {
      catalogue.Update(value);
      for (std::int32_t id : {3020, 3018, 3019, 3016, 3017}) {
        ZeloFuncParam held;
        if (!catalogue.Get(id, held)) continue;
        held.status = CAxTTConverter::kParameterChanged;
        Deliver(node, held, kNotice, false);
      }
    } else if (reply->category == 'E') {
      // The failed command's kind ends its request: a set, an inquiry, or an execute line,
      // which is how a control goes out (as a notice it would end nothing and the control
      // would wait for the time-out).
      valueCompletion = value.shortValue == 0 ? kMsgSetDone
                        : value.shortValue == 1 ? kMsgInqDone
                                                : kMsgCtrlDone;
      PostSelf(valueCompletion);
    }
    if (reply->cmdType >= 1 && reply->cmdType <= 3) {
      PostSelf(completion);
      if (reply->cmdType != 3 && value.funcId == kFrameTime) PostSelf(kRmcEvPlayInqAll, IntData(2));
    }
    // A set or control answer carries the camera's result text, not the parameter's value: the
    // API channel stores what was set once the request is answered (and the mode only when the
    // camera announces it), so only inquiry answers and notices go into the catalogue here.
    const bool carriesValue = reply->cmdType == 3 || reply->cmdType == 4;
    if (carriesValue && (value.status == 0 || value.status == CAxTTConverter::kParameterChanged ||
                         (value.status > 10000)))
      catalogue.Update(value);
    DeliverReplyValue(node, value, valueCompletion, true, erase);
  }
  for (const auto& [eraseNode, id] : erase) commands_.EraseNode(eraseNode, id);
}

bool CRmc::ExpandFamily(std::int32_t node, const ZeloFuncParam& value, bool clearBlocks) {
  CDrpParameter& catalogue = Catalogue(node);
  CTtInqAllManage& list = inqAllLists_.at(node);
  switch (value.funcId) {
    case kSegmentCount: {
      if (value.status != 0) {
        ZeloFuncParam zero = catalogue.Find(kSegmentCount);
        zero.status = value.status;
        if (zero.type == ZFP_SHORT) zero.shortValue = 0;
        catalogue.Update(zero);
        return false;
      }
      const std::int16_t count = value.type == ZFP_SHORT ? value.shortValue : 0;
      if (clearBlocks && count != 0) catalogue.ClearBlockInfo(false);
      catalogue.Update(value);
      for (std::int16_t j = 0; j < count; ++j) {
        ZeloFuncParam info = catalogue.Find(kSegmentInfo);
        info.shortValue = j;
        info.status = kStatusNew;
        info.timeStamp = 0;  // not sent yet
        list.push_back(info);
        ZeloFuncParam time = catalogue.Find(kSegmentTime);
        time.index = j;
        time.status = kStatusNew;
        time.timeStamp = 0;  // not sent yet
        list.push_back(time);
      }
      return true;
    }
    case kEventFrames: {
      if (value.type != ZFP_TEXT) return false;
      std::istringstream words(value.text.str());
      std::string word;
      std::int16_t i = 0;
      while (words >> word && i < 0x7FFF) {
        ZeloFuncParam time = catalogue.Find(kSegmentTime);
        time.index = ++i;
        time.status = kStatusNew;
        time.timeStamp = 0;  // not sent yet
        list.push_back(time);
      }
      return false;
    }
    case kFrameSizeCount: {
      const std::int32_t count = value.type == ZFP_LONG ? value.longValue : 0;
      // A count from the camera is bounded before it sizes the list.
      for (std::int32_t j = 0; j < std::min<std::int32_t>(count, 0x7FFF); ++j) {
        ZeloFuncParam row = catalogue.Find(kFrameSizeRow);
        row.index = static_cast<std::int16_t>(j);
        row.status = kStatusNew;
        row.timeStamp = 0;  // not sent yet
        list.push_back(row);
      }
      return true;
    }
    default:
      return false;
  }
}

bool CRmc::AnswersReservation(std::int32_t node, const ZeloFuncParam& value) const {
  if (value.sequence <= 0) return false;
  const auto [first, last] = commands_.equal_range(CRmcCommandManage::KeyOf(value.funcId));
  for (auto it = first; it != last; ++it)
    if (it->second.node == node && it->second.value.sequence == value.sequence) return true;
  return false;
}

bool CRmc::MatchInqAllReply(std::int32_t node, const ZeloFuncParam& value) {
  // A request sent before the pass began (a mode inquiry, say) gets its own answer back: taken
  // by the pass's item of the same parameter, it would leave the request reserved, and every
  // later command of the parameter would wait behind it until the time-out.
  if (AnswersReservation(node, value)) return false;
  CTtInqAllManage& list = inqAllLists_.at(node);
  CDrpParameter& catalogue = Catalogue(node);
  for (std::size_t i = 0; i < list.size(); ++i) {
    ZeloFuncParam& item = list[i];
    if (item.funcId == kSegmentInfo && value.funcId == kSegmentInfoReply &&
        item.sequence == value.sequence && item.status == kStatusInquiry) {
      item.status = value.status;
      catalogue.Update(value);
      if (catalogue.IsCompleteInqBlockInfo()) {
        SegmentInfo segment(value.type == ZFP_TEXT ? value.text.str() : std::string());
        ZeloFuncParamB recording(3021, segment.IsRecordingState(), value.status, value.sequence);
        list.push_back(recording);
        list.back().status = value.status;
      }
      return true;
    }
    // By the line's number; a folded item (0) has no line of its own.
    if ((value.funcId == kSegmentTime || value.funcId == kEventFrames) && item.sequence != 0 &&
        item.sequence == value.sequence && item.status == kStatusInquiry) {
      item.status = value.status;
      catalogue.Update(value);
      return true;
    }
    if (item.funcId == value.funcId && item.status == kStatusInquiry) {
      const std::int32_t status = value.status;
      item = value;
      item.status = status;
      return true;
    }
  }
  return false;
}

void CRmc::OnInqAllReply(CMsgObject* message) {
  auto* item = message ? static_cast<CIfRmcDatap*>(message->data) : nullptr;
  if (item == nullptr) return;
  const std::int32_t node = HasSlot(item->node) ? item->node : 0;
  std::unique_ptr<ttCommandV3> reply = ParseReply(*item, true);
  if (!reply) {
    ReplyDone(nullptr, item);
    return;
  }
  // An answer for a node without an API queue goes on to the state's guard; the item comes back.
  ReplyItemBack back{this, reply.get(), item};
  std::int32_t completion = CompletionId(*reply);
  if (completion < 0) completion = kMsgInqDone;
  std::vector<ZeloFuncParam> values;
  ConvertGuarded(*reply, node, values, false, false);
  CDrpParameter& catalogue = Catalogue(node);
  bool batchDue = false;
  std::vector<std::pair<std::int32_t, std::int32_t>> erase;
  for (ZeloFuncParam& value : values) {
    const std::int32_t previousId = lastParameterId_;  // the value handled before this one
    lastParameterId_ = value.funcId;
    if (reply->cmdType == 3 || reply->category == 'E') {
      if (value.funcId == kTriggerSelect) {
        // The burst flag follows the trigger selection (the catalogue keeps it).
        catalogue.Update(value);
      }
      batchDue = ExpandFamily(node, value, true) || batchDue;
      if (MatchInqAllReply(node, value)) {
        if (value.status == 0) catalogue.Update(value);
      } else if (reply->category == 'E') {
        // A failed item no list item takes completes its request with the camera's status.
        DeliverReplyValue(node, value, value.shortValue == 1 ? kMsgInqDone : kMsgSetDone, false, erase);
      } else if (AnswersReservation(node, value)) {
        DeliverReplyValue(node, value, kMsgInqDone, false, erase);
      } else {
        Deliver(node, value, kMsgInqDone);
      }
    } else if (reply->cmdType == 4 && reply->category == 'L' && reply->code == 2) {
      ZeloFuncParam appended = value;
      appended.status = kStatusNew;
      appended.timeStamp = 0;  // not sent yet
      inqAllLists_.at(node).push_back(appended);
      batchDue = true;
    } else {
      if (reply->cmdType == 4 && &value == &values.front() && value.funcId == kSegmentChange &&
          previousId != kModeParameter)
        heldNotices_.push_back(kSegmentChange);
      if (value.status == 0 || value.status > 10000) catalogue.Update(value);
      Deliver(node, value, completion, false);
    }
  }
  for (const auto& [eraseNode, id] : erase) commands_.EraseNode(eraseNode, id);
  if (batchDue) {
    nodePhases_[node] = kPhaseInqPending;
    SendNodeInqAllBatch(node);
  }
  if (inqAllLists_.at(node).IsComplete()) PostSelf(kRmcEvNodeInqAllDone, IntData(node));
}

void CRmc::OnPlayAllReply(CMsgObject* message) {
  auto* item = message ? static_cast<CIfRmcDatap*>(message->data) : nullptr;
  if (item == nullptr) return;
  const std::int32_t node = HasSlot(item->node) ? item->node : 0;
  std::unique_ptr<ttCommandV3> reply = ParseReply(*item, true);
  if (!reply) {
    ReplyDone(nullptr, item);
    return;
  }
  // An answer for a node without an API queue goes on to the state's guard; the item comes back.
  ReplyItemBack back{this, reply.get(), item};
  std::int32_t completion = CompletionId(*reply);
  if (completion < 0) completion = kMsgInqDone;
  std::vector<ZeloFuncParam> values;
  ConvertGuarded(*reply, node, values, false, false);
  CDrpParameter& catalogue = Catalogue(node);
  bool batchDue = false;
  std::vector<std::pair<std::int32_t, std::int32_t>> erase;
  for (ZeloFuncParam& value : values) {
    const std::int32_t previousId = lastParameterId_;  // the value handled before this one
    lastParameterId_ = value.funcId;
    if (reply->cmdType == 3) {
      if (value.funcId == kTriggerSelect) catalogue.Update(value);
      batchDue = ExpandFamily(node, value, false) || batchDue;
      if (!MatchInqAllReply(node, value)) {
        if (AnswersReservation(node, value))
          DeliverReplyValue(node, value, kMsgInqDone, false, erase);
        else
          Deliver(node, value, kMsgInqDone);
      }
    } else if (reply->cmdType == 4 && reply->category == 'L' && reply->code == 2) {
      for (std::int32_t active : ActiveNodes()) {
        ZeloFuncParam appended = value;
        appended.status = kStatusNew;
        appended.timeStamp = 0;  // not sent yet
        inqAllLists_.at(active).push_back(appended);
      }
    } else if (reply->category == 'E') {
      if (MatchInqAllReply(node, value)) {
        catalogue.Update(value);
      } else {
        // Nothing in the pass takes it: its request ends with the camera's failure status.
        DeliverReplyValue(node, value, value.shortValue == 1 ? kMsgInqDone : kMsgSetDone, false, erase);
      }
    } else {
      if (reply->cmdType == 4 && &value == &values.front() && value.funcId == kSegmentChange &&
          previousId != kModeParameter)
        heldNotices_.push_back(kSegmentChange);
      if (value.status == 0 || value.status > 10000) catalogue.Update(value);
      DeliverReplyValue(node, value, completion, false, erase);
    }
  }
  for (const auto& [eraseNode, id] : erase) commands_.EraseNode(eraseNode, id);
  if (batchDue) {
    nodePhases_[node] = kPhaseInqPending;
    SendNodeInqAllBatch(node);
  }
  if (!inqAllLists_.at(node).empty() && inqAllLists_.at(node).IsComplete())
    PostSelf(kRmcEvNodeInqAllDone, IntData(node));
}

bool CRmc::MatchSetAllReply(std::int32_t node, const ZeloFuncParam& value) {
  for (ZeloFuncParam& item : inqAllLists_.at(node))
    if (item.funcId == value.funcId && item.status == kStatusSet) {
      const std::int32_t status = value.status;
      item = value;
      item.status = status;
      return true;
    }
  return false;
}

void CRmc::OnSetAllReply(CMsgObject* message) {
  auto* item = message ? static_cast<CIfRmcDatap*>(message->data) : nullptr;
  if (item == nullptr) return;
  const std::int32_t node = HasSlot(item->node) ? item->node : 0;
  std::unique_ptr<ttCommandV3> reply = ParseReply(*item, true);
  if (!reply) {
    ReplyDone(nullptr, item);
    return;
  }
  // An answer for a node without an API queue goes on to the state's guard; the item comes back.
  ReplyItemBack back{this, reply.get(), item};
  std::int32_t completion = CompletionId(*reply);
  if (completion < 0) completion = kMsgInqDone;
  std::vector<ZeloFuncParam> values;
  ConvertGuarded(*reply, node, values, false, false);
  CDrpParameter& catalogue = Catalogue(node);
  std::vector<std::pair<std::int32_t, std::int32_t>> erase;
  if (reply->cmdType == 4) {
    for (const ZeloFuncParam& value : values)
      if (value.funcId == kModeParameter) {
        // The mode change waits until the set-all is over; its item goes with it.
        DeferMessage(message);
        back.item = nullptr;
        return;
      }
  }
  for (ZeloFuncParam& value : values) {
    const std::int32_t previousId = lastParameterId_;  // the value handled before this one
    lastParameterId_ = value.funcId;
    if (reply->cmdType == 3) {
      Deliver(node, value, kMsgInqDone);
    } else if (reply->cmdType == 4) {
      if (&value == &values.front() && value.funcId == kSegmentChange && previousId != kModeParameter)
        heldNotices_.push_back(kSegmentChange);
      if (value.status > 10000) catalogue.Update(value);
      DeliverReplyValue(node, value, kNotice, false, erase);
    } else if (reply->category == 'E') {
      if (MatchSetAllReply(node, value)) {
        catalogue.Update(value);
      } else {
        DeliverReplyValue(node, value, value.shortValue == 1 ? kMsgInqDone : kMsgSetDone, false, erase);
      }
    } else if (MatchSetAllReply(node, value)) {
      if (value.status == 0) catalogue.Update(value);
    } else {
      DeliverReplyValue(node, value, completion, false, erase);
    }
    if (!inqAllLists_.at(node).empty() && inqAllLists_.at(node).IsComplete() &&
        NodePhase(node) == kPhaseSent)
      PostSelf(kRmcEvNodeSetAllDone, IntData(node));
  }
  for (const auto& [eraseNode, id] : erase) commands_.EraseNode(eraseNode, id);
}

std::int16_t CRmc::ReadReplyStatus(const std::string& text) {
  CIfRmcDatap item;
  item.text = text;
  std::unique_ptr<ttCommandV3> reply = ParseReply(item, false);
  if (!reply || (reply->cmdType != 3 && reply->cmdType != 4)) return -1;
  std::vector<ZeloFuncParam> values;
  try {
    ConvertReply(*reply, values, true);
  } catch (const RmcCmdNSException&) {
    return -1;
  }
  std::int16_t result = -1;
  for (const ZeloFuncParam& value : values)
    if (value.funcId == kTargetSelect || value.funcId == kTargetNumber) result = value.GetShort();
  return result;
}

// ---- passes ----

void CRmc::SetNodeIdentity(std::int32_t node) {
  CZeloThreadManager* manager = NodeManager(node);
  manager->catalogue.SetNodeIdentity(manager->connectRequest);
}

void CRmc::StartInqAll() {
  for (auto& [node, phase] : nodePhases_) {
    if (phase != kPhaseRegistered) continue;
    if (!HasSlot(node)) continue;
    if (InsideMask(nodeMask_, node)) {
      CTtInqAllManage& list = inqAllLists_.at(node);
      list.clear();
      ZeloFuncParam mode = Catalogue(node).Find(kModeParameter);
      mode.status = kStatusNew;
      mode.timeStamp = 0;  // not sent yet
      list.push_back(mode);
      nodeTexts_.at(node).clear();
      SetNodeIdentity(node);
      phase = kPhaseInqPending;
    } else {
      PostToNodeApi(node, kMsgNotResponding, IntData(kNoticeOutsideMask), false);
    }
  }
  ArmTimeout();
}

void CRmc::SkipInqAll() {
  for (auto& [node, phase] : nodePhases_)
    if (phase == kPhaseInqPending) {
      if (HasSlot(node)) inqAllLists_.at(node).clear();
      phase = kPhaseSent;
      PostSelf(kRmcEvNodeInqAllDone, IntData(node));
    }
}

void CRmc::AddNodeDuringInqAll(CMsgObject* message) {
  RegisterNode(NodeOfMessage(message));
  StartInqAll();
  SendInqAllBatches();
}

void CRmc::PrepareBatchText(std::int32_t node) {
  std::string& text = nodeTexts_.at(node);
  text.clear();
  for (ZeloFuncParam& item : inqAllLists_.at(node)) {
    if (item.status != kStatusNew) continue;
    if (SkippedWhileOutstanding(item.funcId) && IsOutstandingAnywhere(item.funcId)) continue;
    try {
      std::string line;
      ZeloFuncParam copy = item;
      copy.sequence = 0;  // no number is used up by the preparation
      MakeTTCommand(node, line, kTtInquiryForm, copy);
      const ttCommandV3 parsed(line);
      if (!NeverFolded(item.funcId) && !IsNewInNodeText(text, parsed.name)) {
        item.status = kStatusInquiry;
        item.sequence = 0;  // no line of its own: the reply to the shared line answers it
      } else
        text += parsed.name + " ";
    } catch (const ulvoException&) {
      // The item stays to be sent; the batch reports it.
    }
  }
  text.clear();
}

bool CRmc::SendNodeBatch(std::int32_t node, bool fold) {
  bool complete = true;
  CTtInqAllManage& list = inqAllLists_.at(node);
  std::string& text = nodeTexts_.at(node);
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].status != kStatusNew) continue;
    if (SkippedWhileOutstanding(list[i].funcId) && IsOutstandingAnywhere(list[i].funcId)) {
      complete = false;
      continue;
    }
    CIfRmcDatap* slot = TakeSendSlot();
    if (slot == nullptr) return false;
    ZeloFuncParam& item = list[i];
    try {
      slot->node = node;
      item.timeStamp = GetTickCount();
      item.sequence = -1;  // a line of a pass awaits its reply: it always gets a number
      MakeTTCommand(node, slot->text, kTtInquiryForm, item);
      const ttCommandV3 parsed(slot->text);
      if (fold && !NeverFolded(item.funcId) && !IsNewInNodeText(text, parsed.name)) {
        sendRing_.Release(slot);
        item.status = kStatusInquiry;
        item.sequence = 0;  // no line of its own: the reply to the shared line answers it
        continue;
      }
      item.status = kStatusInquiry;
      text += parsed.name + " ";
      Post("DATAP", kMsgSendText, slot);
      if (outstanding_ < 0xFFFF) ++outstanding_;
    } catch (const RmcCmdNSException& e) {
      sendRing_.Release(slot);
      item.status = kStatusNotSupported;
      const std::string line = FormatId("[%s] exception. Inq %d Command!\n", e.message, item.funcId);
      node_->TraceError(WithMessage(e, line));
    } catch (const ulvoException& e) {
      sendRing_.Release(slot);
      item.status = kStatusNotSupported;
      const std::string line = FormatId("[%s] exception. Inq %d Command!\n", e.message, item.funcId);
      ReportError(WithMessage(e, line), true);
    }
  }
  if (complete) {
    // Items folded when the batch was prepared wait from now on for the lines just sent; with
    // no time stamp the pass time-out would never end them.
    const std::uint32_t now = GetTickCount();
    for (ZeloFuncParam& item : list)
      if (item.status == kStatusInquiry && item.timeStamp == 0) item.timeStamp = now;
  }
  return complete;
}

bool CRmc::SendNodeSetBatch(std::int32_t node) {
  CTtInqAllManage& list = inqAllLists_.at(node);
  for (ZeloFuncParam& item : list) {
    if (item.status != kStatusNew) continue;
    CIfRmcDatap* slot = TakeSendSlot();
    if (slot == nullptr) return false;
    try {
      slot->node = node;
      item.timeStamp = GetTickCount();
      item.sequence = -1;  // a line of a pass awaits its reply: it always gets a number
      MakeTTCommand(node, slot->text, kTtSetForm, item);
      item.status = kStatusSet;
      Post("DATAP", kMsgSendText, slot);
      if (outstanding_ < 0xFFFF) ++outstanding_;
    } catch (const ulvoException& e) {
      sendRing_.Release(slot);
      item.status = kStatusNotSupported;
      const std::string line = FormatId("[%s] exception. Inq %d Command!\n", e.message, item.funcId);
      if (e.code == kRmcCmdNotSupported)
        node_->TraceError(WithMessage(e, line));
      else
        ReportError(WithMessage(e, line), true);
    }
  }
  return true;
}

bool CRmc::IsOutstandingAnywhere(std::int32_t parameterId) const {
  for (const CTtInqAllManage& list : inqAllLists_)
    if (list.IsOutstanding(parameterId)) return true;
  return false;
}

void CRmc::SendInqAllBatches() {
  for (auto& [node, phase] : nodePhases_) {
    if (phase != kPhaseInqPending || !HasSlot(node)) continue;
    if (SendNodeBatch(node, true)) {
      phase = kPhaseSent;
      if (inqAllLists_.at(node).IsComplete()) PostSelf(kRmcEvNodeInqAllDone, IntData(node));
    } else {
      ArmTimeout();
      std::this_thread::sleep_for(std::chrono::milliseconds(kRetryDelayMs));
      PostSelf(kRmcEvRetryBatch);
      return;
    }
  }
  ArmTimeout();
}

void CRmc::SendNodeInqAllBatch(std::int32_t node) {
  if (SendNodeBatch(node, false)) {
    nodePhases_[node] = kPhaseSent;
    ArmTimeout();
    if (inqAllLists_.at(node).IsComplete()) PostSelf(kRmcEvNodeInqAllDone, IntData(node));
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(kRetryDelayMs));
    PostSelf(kRmcEvRetryBatch, IntData(node));
  }
}

void CRmc::SendSaveInqAll(CMsgObject* message) {
  auto* record = message ? static_cast<CIfApiRmc*>(message->data) : nullptr;
  const std::int32_t node = record && HasSlot(record->node) ? record->node : 0;
  if (SendNodeBatch(node, true)) {
    nodePhases_[node] = kPhaseSent;
    ArmTimeout();
    // Nothing could be sent: no reply will finish the pass.
    if (inqAllLists_.at(node).IsComplete()) PostSelf(kRmcEvNodeInqAllDone, IntData(node));
    if (record) {
      if (record->value) NodeManager(node)->ReleaseParameter(*record->value);
      record->value = nullptr;
      ReleaseRequest(record);
    }
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(kRetryDelayMs));
    PostSelf(kRmcEvRetryBatch, record);
  }
}

void CRmc::StartPlayInqAll(CMsgObject* message) {
  const std::int32_t kind = message ? DataInt(message->data) : 0;
  for (auto& [node, phase] : nodePhases_) {
    if (phase != kPhaseReady || !HasSlot(node)) continue;
    CDrpParameter& catalogue = Catalogue(node);
    std::vector<std::int32_t> ids;
    if (kind == 0)
      catalogue.PrepareFullInq(ids);
    else if (kind == 2)
      catalogue.PrepareSegmentCountInq(ids);
    else
      catalogue.PreparePlayInq(ids);
    CTtInqAllManage& list = inqAllLists_.at(node);
    list.clear();
    for (std::int32_t id : ids) {
      ZeloFuncParam value = catalogue.Find(id);
      value.status = kStatusNew;
      value.timeStamp = 0;  // not sent yet
      list.push_back(value);
    }
    PrepareBatchText(node);
    phase = kPhaseInqPending;
  }
}

void CRmc::StartSaveInqAll(CMsgObject* message) {
  auto* record = message ? static_cast<CIfApiRmc*>(message->data) : nullptr;
  const std::int32_t node = record && HasSlot(record->node) ? record->node : 0;
  nodeTexts_.at(node).clear();
  CTtInqAllManage& list = inqAllLists_.at(node);
  list.clear();
  ZeloFuncParam total = Catalogue(node).Find(kTotalSize);
  total.status = kStatusNew;
  total.timeStamp = 0;  // not sent yet
  list.push_back(total);
  if (record && record->value) {
    ZeloFuncParam carried = *record->value;
    carried.status = 0;  // handed out when the pass ends
    list.push_back(carried);
  }
  nodePhases_[node] = kPhaseInqPending;
}

void CRmc::StartInqAll2(CMsgObject* message) {
  const std::int32_t node = NodeOfMessage(message);
  if (!HasSlot(node)) return;
  CDrpParameter& catalogue = Catalogue(node);
  std::vector<std::int32_t> ids;
  catalogue.PrepareFullInq(ids);
  CTtInqAllManage& list = inqAllLists_.at(node);
  list.clear();
  for (std::int32_t id : ids) {
    ZeloFuncParam value = catalogue.Find(id);
    value.status = kStatusNew;
    value.timeStamp = 0;  // not sent yet
    list.push_back(value);
  }
  PrepareBatchText(node);
  nodePhases_[node] = kPhaseInqPending;
  ArmTimeout();
}

void CRmc::StartSetAll(CMsgObject* message) {
  for (CTtInqAllManage& list : inqAllLists_) {
    list.clear();
    list.push_back(ZeloFuncParamW(kFrameTime, 0, kStatusNew, -1));
    list.back().timeStamp = 0;  // not sent yet
  }
  for (auto& [node, phase] : nodePhases_)
    if ((phase == kPhaseAnswered || phase == kPhaseReady) && InsideMask(nodeMask_, node))
      phase = kPhaseSetPending;
  ArmTimeout();
  SendSetAllBatches(message);
}

void CRmc::SendSetAllBatches(CMsgObject*) {
  bool any = false;
  for (auto& [node, phase] : nodePhases_) {
    if (phase != kPhaseSetPending || !HasSlot(node)) continue;
    any = true;
    if (SendNodeSetBatch(node)) {
      phase = kPhaseSent;
      ArmTimeout();
      setAllEnabled_ = false;
      // Nothing of the list could be sent: no reply will finish it.
      if (inqAllLists_.at(node).IsComplete()) PostSelf(kRmcEvNodeSetAllDone, IntData(node));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(kRetryDelayMs));
      PostSelf(kRmcEvRetryBatch);
      return;
    }
  }
  // No node takes part: the pass is over at once.
  if (!any) {
    bool pending = false;
    for (const auto& [node, phase] : nodePhases_)
      if (phase == kPhaseSetPending || phase == kPhaseSent) pending = true;
    if (!pending) PostSelf(kRmcEvAllSetAllDone);
  }
}

void CRmc::FinishNodeInqAll(CMsgObject* message) {
  const std::int32_t node = NodeOfMessage(message);
  if (NodePhase(node) == kPhaseSent) nodePhases_[node] = kPhaseAnswered;
  for (const auto& [other, phase] : nodePhases_)
    if (phase == kPhaseInqPending || phase == kPhaseSent) return;
  PostSelf(kRmcEvAllInqAllDone);
  handlerObject_.Disarm();
}

void CRmc::FinishNodeSetAll(CMsgObject* message) {
  const std::int32_t node = NodeOfMessage(message);
  if (NodePhase(node) == kPhaseSent) nodePhases_[node] = kPhaseReady;
  for (const auto& [other, phase] : nodePhases_)
    if (phase == kPhaseSetPending || phase == kPhaseSent) return;
  PostSelf(kRmcEvAllSetAllDone);
  handlerObject_.Disarm();
}

void CRmc::CompleteInqAll() {
  setAllEnabled_ = node_->host->ConnectedSettingsMode();
  for (auto& [node, phase] : nodePhases_) {
    if (phase != kPhaseAnswered) continue;
    phase = kPhaseReady;
    if (HasSlot(node) && inqAllLists_.at(node).HasTimedOut()) {
      PostToNodeApi(node, kMsgDisconnected, IntData(kNoticeInqAllTimedOut), true);
      continue;
    }
    ZeloFuncParam mode;
    if (setAllEnabled_ && Catalogue(node).Get(kModeParameter, mode) && mode.type == ZFP_LONG &&
        mode.longValue == 3)
      PostSelf(kRmcEvSetAll);
    PostToNodeApi(node, kMsgConnected, nullptr, true);
  }
}

void CRmc::FinishPlayInqAll() {
  for (auto& [node, phase] : nodePhases_) {
    if (phase != kPhaseAnswered || !HasSlot(node)) continue;
    CZeloThreadManager* manager = NodeManager(node);
    bool segmentNotice = false;
    bool sawTime = false;
    std::vector<ZeloFuncParam> modeLast;
    for (const ZeloFuncParam& item : inqAllLists_.at(node)) {
      if (item.status == 0) {
        if (item.funcId == kSegmentTime) {
          sawTime = true;
          continue;
        }
        ZeloFuncParam notice = item;
        notice.status = CAxTTConverter::kParameterChanged;
        Deliver(node, notice, kNotice, false);
        if (item.funcId == kSegmentInfo) segmentNotice = true;
      } else if (static_cast<std::uint32_t>(item.status) > 10000) {
        if (item.funcId == kModeParameter) {
          modeLast.push_back(item);
          continue;
        }
        Deliver(node, item, kNotice, false);
      }
    }
    if (segmentNotice)
      Deliver(node, ZeloFuncParamS(kSegmentInfoReply, std::string(), CAxTTConverter::kParameterChanged, -1),
              kNotice, false);
    if (sawTime) {
      ZeloFuncParam time;
      if (manager->catalogue.Get(kSegmentTime, time)) Deliver(node, time, kNotice, false);
    }
    for (const ZeloFuncParam& mode : modeLast) Deliver(node, mode, kNotice, false);
    phase = kPhaseReady;
    if (!heldNotices_.empty()) {
      heldNotices_.clear();
      PostSelf(kRmcEvPlayInqAll, IntData(1));
    }
  }
  if (setAllEnabled_) PostSelf(kRmcEvSetAll);
}

void CRmc::FinishSaveInqAll(CMsgObject* message) {
  const std::int32_t node = NodeOfMessage(message);
  nodePhases_[node] = kPhaseAnswered;
  FinishPlayInqAll();
  PostToNodeApi(node, kMsgSaveReady, nullptr, true);
  nodePhases_[node] = kPhaseReady;
}

void CRmc::FinishInqAll2() {
  for (auto& [node, phase] : nodePhases_) {
    if (phase != kPhaseAnswered || !HasSlot(node)) continue;
    phase = kPhaseReady;
    std::int32_t reported = 0;
    for (const ZeloFuncParam& item : inqAllLists_.at(node)) {
      if (item.status == 0 || item.status == kStatusNotSupported ||
          static_cast<std::uint32_t>(item.status) >= 100)
        continue;
      reported = item.funcId;
      char text[256];
      std::snprintf(text, sizeof text, "[InqAll] %sZelo Propaty ID = %d",
                    RmcStatusText(item.status).c_str(), item.funcId);
      ReportError(ulvoException(kRmcSource, __LINE__, kRmcInquiryErrorReply, 0, text), true);
    }
    if (inqAllLists_.at(node).empty()) continue;
    CDrpParameter& catalogue = Catalogue(node);
    if (catalogue.Find(3048).GetShort() != -1) {
      ZeloFuncParam play = catalogue.Find(3044);
      play.SetLong(0);
      play.status = 0;
      catalogue.Update(play);
      catalogue.SelectSegment(0);
    }
    if (ZeloFuncParam* result = NodeManager(node)->FindParameter(kInqAllResult)) {
      result->SetLong(reported);
      result->status = 0;
      Deliver(node, *result, kMsgInqAll2Done);
    } else {
      // The request is not held (any more): the result still reaches the node.
      Deliver(node, ZeloFuncParamL(kInqAllResult, reported, 0, -1), kMsgInqAll2Done);
    }
  }
}

void CRmc::ReportInqAllOverdue(std::int32_t node, const std::vector<ZeloFuncParam>& overdue) {
  for (const ZeloFuncParam& item : overdue)
    NodeManager(node)->ReportError(name, RmcCmdNotRespondingException(__LINE__, item.funcId), true);
}

void CRmc::CheckPassTimeout(std::int32_t nodeDone) {
  const std::uint32_t now = GetTickCount();
  for (std::int32_t node = 0; node < kNodes; ++node) {
    CTtInqAllManage& list = inqAllLists_.at(node);
    if (list.empty()) continue;
    std::vector<ZeloFuncParam> overdue;
    list.MarkOverdue(timeout_, overdue, now);
    ReportInqAllOverdue(node, overdue);
    // A line that got no reply in time no longer counts against the queueing maximum (a folded
    // item, sequence 0, had no line of its own); else a few lost replies stop every later send.
    for (const ZeloFuncParam& item : overdue)
      if (item.sequence != 0 && outstanding_ > 0) --outstanding_;
    // The node's part of the pass ends once its list is complete: by this time-out, or while
    // it waits because lines came back undelivered (no reply will come for those).
    if (list.IsComplete() && (!overdue.empty() || NodePhase(node) == kPhaseSent))
      PostSelf(nodeDone, IntData(node));
  }
  // Plain requests that wait meanwhile keep their own time-out.
  CheckCommandTimeout();
}

void CRmc::CheckInqAllTimeout() { CheckPassTimeout(kRmcEvNodeInqAllDone); }

void CRmc::CheckSetAllTimeout() { CheckPassTimeout(kRmcEvNodeSetAllDone); }

}  // namespace zeloax3
