#include "zeloax3/Threads/ZeloResp.h"

#include <cinttypes>
#include <cstdio>
#include <exception>

#include "platform/gdi/Bitmap.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "zeloax3/Threads/ZeloBdpParam.h"
#include "zeloax3/Threads/ZeloThManage.h"
#include "zeloax3/Threads/ZeloV3.h"
#include "zeloax3/Util/Tick.h"

namespace zeloax3 {

namespace {

constexpr std::int32_t kLiveTransfer = 1080;
constexpr std::int32_t kLive = 1021;
constexpr std::int32_t kCurrentFrame = 3004;
constexpr std::int32_t kSetMessage = 1033;
constexpr std::int16_t kSaveMethodBuffers = 1;

// Mode notices with an event of their own.
constexpr std::int32_t kModeRec = 7;
constexpr std::int32_t kModeRecEnd = 20;
constexpr std::int32_t kModePlayEnd = 21;
constexpr std::int32_t kModeZuvaRudavStoped = 22;
constexpr std::int32_t kModeSilentEnd = 23;

unsigned Tick() { return static_cast<unsigned>(GetTickCount()); }

}  // namespace

void DeleteLiveBitmap(std::intptr_t handle) {
  auto* bitmap = reinterpret_cast<platform::gdi::Bitmap*>(handle);
  if (handle != 0 && handle != -1 && platform::gdi::Bitmap::isBitmap(bitmap)) delete bitmap;
}

// ---- queue ----

RespMessageQueue::iterator RespMessageQueue::Find(const ZeloRespParam& record) {
  std::lock_guard guard(Lock());
  for (auto it = Map::begin(); it != Map::end(); ++it)
    if (it->second.node == record.node && it->second.kind == record.kind &&
        it->second.status == record.status)
      return it;
  return Map::end();
}

void RespMessageQueue::PostCoalesced(const ZeloRespParam& record) {
  std::lock_guard guard(Lock());
  const auto it = Find(record);
  if (it == Map::end()) {
    Post(record, kPriority, true, false);
    return;
  }
  it->second.CopyFrom(record);
  it->second.kind = record.kind;
  it->second.node = record.node;
  it->second.block = record.block;
}

void RespMessageQueue::PostLiveImage(const ZeloRespParam& record) {
  std::lock_guard guard(Lock());
  const auto it = Find(record);
  if (it == Map::end()) {
    Post(record, kPriority, true, false);
    return;
  }
  DeleteLiveBitmap(it->second.Bitmap());
  it->second.CopyFrom(record);
  it->second.kind = record.kind;
  it->second.node = record.node;
  it->second.block = record.block;
}

// ---- loop ----

CZeloRespHandler::CZeloRespHandler(CZeloResp* owner) : owner(owner) {
  waitSet.Add(queue.handle);
  waitSet.Add(stopEvent.handle);
}

std::uint32_t CZeloRespHandler::ThreadProc() {
  startedEvent.Set();
  while (!stopFlag) {
    const std::uint32_t result = waitSet.Wait(false, waitTimeout);
    if (result == ulvo::WAIT_OBJECT_0) {
      ZeloRespParam record;
      while (queue.Count() != 0) {
        if (!queue.Pop(record)) break;
        owner->Dispatch(record);
      }
      if (waitTimeout != ulvo::INFINITE &&
          static_cast<std::int32_t>(GetTickCount() - deadline) >= 0)
        owner->SuspendCurrentLiveNode();
    } else if (result == ulvo::WAIT_OBJECT_0 + 1) {
      stopFlag = true;
    } else if (result == ulvo::WAIT_TIMEOUT) {
      owner->SuspendCurrentLiveNode();
    }
  }
  return 0;
}

// ---- construction ----

CZeloResp::CZeloResp(CZeloControlSite* control, const char* name)
    : ulvo::MyThread(&handler_, name, ulvo::CREATE_SUSPENDED), handler_(this), control_(control) {}

CZeloResp::~CZeloResp() {
  Stop();
  // Records still queued go with the queue (their bitmaps are not the thread's to delete).
}

void CZeloResp::Start() {
  if (started_) return;
  if (ulvo::ResumeThread(handle) == 0xFFFFFFFFu)
    throw ulvoException(__FILE__, __LINE__, 0, 0, "cannot resume thread");
  started_ = true;
  ulvo::WaitForSingleObject(handler_.startedEvent.handle, ulvo::INFINITE);
}

void CZeloResp::Stop() {
  if (!started_ || stopped_) return;
  stopped_ = true;
  handler_.stopEvent.Set();
  ulvo::WaitForSingleObject(handle, ulvo::INFINITE);
}

// ---- producers ----

void CZeloResp::PostResponse(const ZeloRespParam& record) {
  if (record.kind == kRespNotice && record.status == kNoticeFrameChanged)
    handler_.queue.PostCoalesced(record);
  else if (record.kind == kRespLiveImage)
    handler_.queue.PostLiveImage(record);
  else
    handler_.queue.Post(record, RespMessageQueue::kPriority, true, false);
}

void CZeloResp::PostError(std::int32_t node, const ulvoException& error) {
  const std::int16_t type = error.code == 0 ? 1 : error.code >= (1 << 24) ? 3 : 2;
  const std::int32_t number = error.code == 0 ? error.osError : error.code;
  PostResponse(ZeloRespParam(ZeloFuncParamError(type, number, error.message), kRespNotice, node));
}

void CZeloResp::SetMultiLive(bool on) {
  ZeloRespParam record(ZeloFuncParamB(0, on ? 1 : 0, kStatusNew, 0), kRespMultiLiveSwitch, 0);
  // Ahead of the reports already queued: the switch takes effect before the next interval.
  handler_.queue.Post(record, RespMessageQueue::kPriority, true, true);
}

void CZeloResp::AttachNodeManager(CZeloV3* manager) {
  std::lock_guard guard(nodeLock_);
  manager_ = manager;
}

// ---- dispatch ----

void CZeloResp::Dispatch(const ZeloRespParam& record) {
  const std::int32_t node = record.node;
  try {
    switch (record.kind) {
      case kRespConnected:
        ulvo::DebugOutput("FireConnected Node[%d] Status[%d]\n", node, record.status);
        control_->FireConnected(node, record.status);
        if (record.status == 0) RLManage(node, CRLParam::kConnected);
        break;
      case kRespDisconnected:
        ulvo::DebugOutput("FireDisconnected Node[%d] Status[%d]\n", node, record.status);
        control_->FireDisconnected(node, record.status);
        if (record.status == 0) RLManage(node, CRLParam::kDisconnected);
        break;
      case kRespCommandEnd:
        OnCommandEnd(record);
        break;
      case kRespInquiryEnd:
        ulvo::DebugOutput("FireCommandEnd Node[%d] ID[%d] Status[%d]\n", node, record.funcId,
                          record.status);
        control_->FireCommandEnd(node, record.funcId, record.status);
        break;
      case kRespNotice:
        OnNotice(record);
        break;
      case kRespSaveStarted:
        ulvo::DebugOutput("FireSaveStarted. Node[%d] Size[%" PRId64 "]\n", node, record.GetQuad());
        control_->FireSaveStart(node, record.GetQuad());
        break;
      case kRespSaving:
        OnSaving(record);
        break;
      case kRespSaveEnd:
        ulvo::DebugOutput("SaveEnded. Node[%d]\n", node);
        control_->FireSaveEnd(node);
        break;
      case kRespLiveImage:
        OnLiveImage(record);
        break;
      case kRespInqAllEnd:
        ulvo::DebugOutput("FireInqAllEnd. Node[%d], ID[%d], status[%d]\n", node, record.funcId,
                          record.status);
        control_->FireInqAllEnd(node, record.funcId, record.status);
        break;
      case kRespNextLive: {
        bool shown = false;
        for (const auto& [n, entry] : table_) shown = shown || entry.rotation == CRLParam::kShown;
        if (control_->MultiLiveStart() && !shown) ResumeNextLiveNode();
        break;
      }
      case kRespFcStart:
        control_->FireFcStart(node, record.GetLong());
        break;
      case kRespFcIng:
        control_->FireFcIng(node, record.GetString());
        break;
      case kRespFcEnd:
        control_->FireFcEnd(node);
        break;
      case kRespFcPtrate:
        control_->FireFcPtrate(node, record.GetText().str());
        break;
      case kRespMultiLiveSwitch:
        ApplyMultiLive(record.boolValue != 0);
        break;
      default:  // kind 11 and unknown kinds
        break;
    }
  } catch (const ulvoException& e) {
    // A record the thread cannot read is reported and dropped; the thread goes on.
    ulvo::DebugOutput("RespCtrl: record kind %d of node %d dropped: [%d]%s\n", record.kind, node,
                      e.code, e.message.c_str());
    std::lock_guard guard(nodeLock_);
    if (manager_) manager_->ReportException(e, node);
  } catch (const std::exception& e) {
    ulvo::DebugOutput("RespCtrl: record kind %d of node %d dropped: %s\n", record.kind, node,
                      e.what());
  } catch (...) {
    ulvo::DebugOutput("RespCtrl: record kind %d of node %d dropped\n", record.kind, node);
  }
}

void CZeloResp::OnCommandEnd(const ZeloRespParam& record) {
  const std::int32_t node = record.node;
  CRLParam& entry = Entry(node);
  if (record.funcId != kLiveTransfer || record.sequence != entry.sequence) {
    ulvo::DebugOutput("FireCommandEnd Node[%d] ID[%d] Status[%d]\n", node, record.funcId,
                      record.status);
    control_->FireCommandEnd(node, record.funcId, record.status);
  }
  if (record.status != 0 || (record.funcId != kLive && record.funcId != kLiveTransfer)) return;
  std::int32_t status;
  {
    std::lock_guard guard(nodeLock_);
    CZeloThreadManager* manager = manager_ ? manager_->GetNodeThreadManager(node) : nullptr;
    if (manager == nullptr) return;
    ZeloFuncParam live, transfer;
    if (!manager->catalogue.Get(kLive, live)) return;
    if (live.boolValue == 0) {
      status = CRLParam::kLiveOff;
    } else if (control_->LiveAutoStart()) {
      status = CRLParam::kShown;
    } else {
      status = manager->catalogue.Get(kLiveTransfer, transfer) && transfer.boolValue != 0
                   ? CRLParam::kShown
                   : CRLParam::kSuspended;
    }
  }
  RLManage(node, status);
}

void CZeloResp::OnNotice(const ZeloRespParam& record) {
  const std::int32_t node = record.node;
  switch (record.status) {
    case kNoticeDbgShellReply:
      ulvo::DebugOutput("FireDbgShellReply. node[%d] str[%s]\n", node, record.GetString().c_str());
      control_->FireDbgShellReply(node, record.GetString());
      break;
    case kNoticeAuxPortReply:
      ulvo::DebugOutput("FireDrpAuxPortReply. node[%d] str[%s]\n", node, record.GetString().c_str());
      control_->FireDrpAuxPortReply(node, record.GetString());
      break;
    case kNoticeSyncNotStabled:
      ulvo::DebugOutput("FireSyncNotStabled. node[%d]\n", node);
      control_->FireSyncNotStabled(node);
      break;
    case kNoticeParameterChanged:
      ulvo::DebugOutput("FireParameterChanged. node[%d] Iid[%d]\n", node, record.funcId);
      control_->FireParameterChanged(node, record.funcId);
      break;
    case kNoticeModeChanged: {
      const std::int32_t mode = record.GetLong();
      if (mode == kModeRecEnd) {
        ulvo::DebugOutput("FireRecEnd. node[%d]\n", node);
        control_->FireRecEnd(node);
      } else if (mode == kModePlayEnd) {
        ulvo::DebugOutput("FirePlayEnd. node[%d]\n", node);
        control_->FirePlayEnd(node);
      } else if (mode == kModeZuvaRudavStoped) {
        ulvo::DebugOutput("FireZuvaRudavStoped. node[%d]\n", node);
        control_->FireZuvaRudavStoped(node);
      } else if (mode != kModeSilentEnd) {
        if (mode == kModeRec) {
          ulvo::DebugOutput("FireRecStart. node[%d]\n", node);
          control_->FireRecStart(node);
        }
        ulvo::DebugOutput("FireModeChanged. node[%d] mode[%d]\n", node, mode);
        control_->FireModeChanged(node, mode);
      }
      break;
    }
    case kNoticeFrameChanged:
      if (record.funcId == kCurrentFrame) {
        const std::int32_t frame = record.GetLong();
        ulvo::DebugOutput("FireFrameChanged. node[%d] seg[%d] frm[%d]\n", node, record.index, frame);
        control_->FireFrameChanged(node, record.index, frame);
        control_->FireFrameChanged2(node, record.index, frame);
      }
      break;
    case kNoticeWarning:
      ulvo::DebugOutput("FireDrpWarning. node[%d] code[%d] msg[%s]\n", node, record.index,
                        record.GetString().c_str());
      control_->FireDrpWarning(node, record.index, record.GetString());
      break;
    case kNoticeError:
      ulvo::DebugOutput("FireDrpError. node[%d] type[%d] err[%d] msg[%s]\n", node,
                        record.shortValue, record.longValue, record.text.str().c_str());
      control_->FireDrpError(node, record.shortValue, record.longValue, record.text.str());
      break;
    case kNoticeSyncStarted:
      ulvo::DebugOutput("FireSyncStarted. node[%d] sts[%d]\n", node, record.GetLong());
      control_->FireSyncStarted(node, record.GetLong());
      break;
    default:
      break;
  }
}

void CZeloResp::OnSaving(const ZeloRespParam& record) {
  const std::int32_t node = record.node;
  std::int16_t method = 0;
  {
    std::lock_guard guard(nodeLock_);
    if (manager_) {
      // The selected node's method; with every node selected, the response's own node's.
      const std::int32_t selected = manager_->GetSelectedNode();
      CZeloThreadManager* manager =
          manager_->GetNodeThreadManager(selected > 0 ? selected : node);
      if (manager) method = manager->saveMethod;
    }
  }
  if (method != kSaveMethodBuffers) {
    ulvo::DebugOutput("FireSaving. Node[%d] Size[%" PRId64 "]\n", node, record.GetQuad());
    control_->FireSaving(node, record.GetQuad());
    return;
  }
  // A block of the caller's buffers has been filled.
  auto* block = reinterpret_cast<ZeloBdpParam*>(record.block);
  if (block == nullptr) return;
  control_->FireTransfered(node, reinterpret_cast<std::intptr_t>(block->buffer),
                           static_cast<std::int32_t>(block->received));
  // The container has taken the block: its buffer goes back for the next one.
  std::lock_guard guard(nodeLock_);
  if (CZeloThreadManager* manager = manager_ ? manager_->GetNodeThreadManager(node) : nullptr) {
    manager->ReleaseSaveBuffer(block);
    manager->RequestSaveBlock(0);
  }
}

void CZeloResp::OnLiveImage(const ZeloRespParam& record) {
  ulvo::DebugOutput("        CZeloResp::Received LiveRedraw event.\n");
  const std::int32_t node = record.node;
  const std::intptr_t bitmap = record.Bitmap();
  if (control_->MultiLiveStart()) {
    if (node == currentLiveNode_) {
      if (stocked_ != -1) DeleteLiveBitmap(stocked_);
      stocked_ = bitmap;
      ulvo::DebugOutput("%u:Stock Live image. Node[%d] HBITAMP[%08jx]\n", Tick(), node,
                        static_cast<std::uintmax_t>(bitmap));
    } else {
      DeleteLiveBitmap(bitmap);
      ulvo::DebugOutput("%u:Throw Live image. Node[%d] HBITAMP[%08jx]\n", Tick(), node,
                        static_cast<std::uintmax_t>(bitmap));
    }
    return;
  }
  ulvo::DebugOutput("%u:FireLiveRedraw() Node[%d] HBITAMP[%08jx]\n", Tick(), node,
                    static_cast<std::uintmax_t>(bitmap));
  control_->FireLiveRedraw(node, bitmap);
  if (autoDelete_) DeleteLiveBitmap(bitmap);
}

// ---- multi-live rotation ----

CRLParam& CZeloResp::Entry(std::int32_t node) {
  auto it = table_.find(node);
  if (it == table_.end()) it = table_.emplace(node, CRLParam()).first;
  return it->second;
}

std::int32_t CZeloResp::RotationStatus(std::int32_t node) const {
  const auto it = table_.find(node);
  return it == table_.end() ? -1 : it->second.rotation;
}

void CZeloResp::RLManage(std::int32_t node, std::int32_t status) {
  Entry(node).rotation = status;
  ulvo::DebugOutput("%u:RespTh RLManage Node[%d] Status[%d].\n", Tick(), node, status);
}

std::int32_t CZeloResp::NextLiveNode(std::int32_t current) const {
  if (table_.empty()) return 0;
  auto it = table_.find(current + 1);
  if (it == table_.end()) it = table_.begin();
  for (std::size_t visited = 0; visited < table_.size(); ++visited) {
    if (it->second.rotation == CRLParam::kSuspended) return it->first;
    if (it->first == current && it->second.rotation == CRLParam::kShown) return current;
    if (++it == table_.end()) it = table_.begin();
  }
  return 0;
}

bool CZeloResp::PostLiveSwitch(std::int32_t node, CRLParam& entry, bool on) {
  std::lock_guard guard(nodeLock_);
  CZeloThreadManager* manager = manager_ ? manager_->GetNodeThreadManager(node) : nullptr;
  if (manager == nullptr) return false;
  entry.boolValue = on ? 1 : 0;
  try {
    manager->GetChannelQueue("API")->Post(ulvo::CMsgObject(name, kSetMessage, 0, &entry),
                                          kNormalPriority, true, false);
  } catch (const CThreadManager::XFind&) {
    return false;
  }
  return true;
}

void CZeloResp::StartInterval() {
  const std::int32_t interval = control_->MultiLiveInterval();
  handler_.waitTimeout = static_cast<std::uint32_t>(interval);
  if (interval != -1) handler_.deadline = GetTickCount() + static_cast<std::uint32_t>(interval);
  handler_.queue.Set();
}

void CZeloResp::ApplyMultiLive(bool on) {
  // The node being shown may read as suspended: the end of its resume request can be counted
  // before its view reports the transfer on. It is suspended all the same.
  for (auto& [node, entry] : table_)
    if (entry.rotation == CRLParam::kShown ||
        (node == currentLiveNode_ && entry.rotation == CRLParam::kSuspended)) {
      PostLiveSwitch(node, entry, false);
      RLManage(node, CRLParam::kSuspended);
    }
  // An image stocked for the node shown so far belongs to the rotation that ends here; kept,
  // it would be fired at the next interval's end for no node (the current node is reset).
  if (stocked_ != -1) {
    DeleteLiveBitmap(stocked_);
    stocked_ = -1;
  }
  if (on) {
    StartInterval();
  } else {
    handler_.waitTimeout = ulvo::INFINITE;
    handler_.deadline = 0;
    handler_.queue.Set();
  }
  currentLiveNode_ = 0;
}

void CZeloResp::FireStocked() {
  if (stocked_ == -1) return;
  control_->FireLiveRedraw(currentLiveNode_, stocked_);
  ulvo::DebugOutput("%u:FireLiveRedraw() Node[%d] HBITAMP[%08jx]\n", Tick(), currentLiveNode_,
                    static_cast<std::uintmax_t>(stocked_));
  if (autoDelete_) DeleteLiveBitmap(stocked_);
  stocked_ = -1;
}

void CZeloResp::SuspendCurrentLiveNode() {
  // The interval ends once: the next one is counted from here (and again from the next node's
  // resume). Left expired, every record dispatched before the suspend's report would end it
  // again: the node was suspended twice, both reports resumed a node, and two views stayed live.
  StartInterval();
  FireStocked();
  const std::int32_t next = NextLiveNode(currentLiveNode_);
  ulvo::DebugOutput("%u:SuspendCurrentLiveNode() Suspend node = %d. Resume node = %d.\n", Tick(),
                    currentLiveNode_, next);
  const auto it = table_.find(currentLiveNode_);
  if (it != table_.end() && it->second.rotation != CRLParam::kLiveOff &&
      PostLiveSwitch(currentLiveNode_, it->second, false)) {
    RLManage(currentLiveNode_, CRLParam::kSuspended);
    return;
  }
  if (next != 0) {
    ZeloRespParam advance(ZeloFuncParam(ZFP_NONE, 0, kStatusNew), kRespNextLive, currentLiveNode_);
    PostResponse(advance);
  }
}

void CZeloResp::ResumeNextLiveNode() {
  const std::int32_t next = NextLiveNode(currentLiveNode_);
  ulvo::DebugOutput("%u:ResumeNextLiveNode() Suspended node = %d. Resume node = %d.\n", Tick(),
                    currentLiveNode_, next);
  const auto it = table_.find(next);
  if (it != table_.end() && PostLiveSwitch(next, it->second, true)) {
    RLManage(next, CRLParam::kShown);
    StartInterval();
  }
  currentLiveNode_ = next;
}

}  // namespace zeloax3
