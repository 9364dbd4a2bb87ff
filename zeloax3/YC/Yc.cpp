#include "zeloax3/YC/Yc.h"

#include <chrono>
#include <cstdio>
#include <new>
#include <thread>

#include "ulvolib/Utility/Handle.h"
#include "zeloax3/SIO/Sio.h"
#include "zeloax3/Threads/ZeloThManage.h"
#include "zeloax3/Util/Tick.h"
#include "zeloax3/Util/ZeloReg.h"
#include "zeloax3/YC/LiveHeader.h"

namespace zeloax3 {

namespace {

constexpr const char* kOsText = "os error occured.";
constexpr std::int32_t kHeaderPriority = 2;
constexpr std::int32_t kPollRateId = 1069;
constexpr std::int32_t kRotationId = 1076;
constexpr std::int32_t kSetRefused = 11;

enum : std::int32_t {
  kEvAttach = 1,
  kEvLive = 2,
  kEvHeaderRead = 3,
  kEvAnswer = 4,
  kEvEndLive = 5,
  kEvDrained = 6,
  kEvDetach = 7,
  kEvTerm = 8,
  kEvError = 9,
  kEvPoll = 10,
  kEvSet = 11,
  kEvClose = 12,
  kEvNoNode = 13,
  kEvPause = 14,
  kEvResume = 15,
};

// Runs a state's operation on the channel; a failure is reported by the channel.
template <class F>
void GuardYc(CVeyTTStateBase& state, const char* label, F&& operation) {
  CYc& yc = *static_cast<CYc*>(state.GetThread());
  RunGuarded(state.GetTracePrefix() + label, kYcOsError, kYcSource, kOsText, [&] { operation(yc); },
             [&](const ulvoException& e) { yc.ReportFailure(e); });
}

// An action runs for the state it leaves, which may be the handler's own idle state (no
// CYcState): the actions take the common state base.
template <class F>
void RunAction(CxState* state, const char* label, F&& operation) {
  GuardYc(*static_cast<CVeyTTStateBase*>(state), label, std::forward<F>(operation));
}

void ActionConnect(CxState* s, void* data) {
  // The download channel's label: both channels attach their first node alike.
  RunAction(s, "CImcActionConnectToReady ", [&](CYc& yc) { yc.Open(Msg(data)); });
}
void YcActionReadyToIdle(CxState* s, void*) {
  RunAction(s, "YcActionReadyToIdle ", [](CYc& yc) { yc.FreeBuffers(); });
}
void YcActionLiveToIdle(CxState* s, void* data) {
  RunAction(s, "YcActionLiveToIdle ", [&](CYc& yc) {
    yc.CheckDrained(Msg(data));
    yc.CloseLive();
    yc.FreeBuffers();
  });
}
void YcActionLiveStop(CxState* s, void*) {
  RunAction(s, "YcActionLiveStop ", [](CYc& yc) { yc.CloseLive(); });
}

bool ValidRotation(std::int32_t degrees) {
  return degrees == 0 || degrees == 90 || degrees == 180 || degrees == 270;
}

}  // namespace

// ---- states ----

CYcState::CYcState(Kind kind, const char* name, CThreadManager* owner)
    : CVeyTTStateBase("YC", owner, name), kind(kind) {}

CYc& CYcState::Yc() const { return *static_cast<CYc*>(GetThread()); }

template <class Op>
void CYcState::Guard(Op&& operation, const char* label) {
  GuardYc(*this, label, [&](CYc&) { operation(); });
}

void CYcState::OnEnter(void* data) {
  WriteTrace();
  CMsgObject* message = Msg(data);
  switch (kind) {
    case LiveOpen: Guard([&] { Yc().OpenLive(message); }); break;
    case Live: Guard([&] { Yc().NotifyLiveStarted(); }); break;
    case LiveClose: Guard([&] { Yc().CheckDrained(message); }); break;
    default: break;
  }
}

void CYcState::OnEvent(std::int32_t event, void* data) {
  CMsgObject* message = Msg(data);
  CYc& yc = Yc();
  // What every state but Term does alike.
  switch (event) {
    case kEvEndLive:
      if (kind != Term) Guard([&] { yc.EndNodeLive(message); });
      return;
    case kEvDetach:
      if (kind != Term) Guard([&] { yc.DetachNode(message); });
      return;
    case kEvSet:
      if (kind == LiveOpen || kind == Live)
        Guard([&] { yc.SetParameterLive(message); });
      else if (kind != Term)
        Guard([&] { yc.SetParameter(message); });
      return;
    default:
      break;
  }
  switch (kind) {
    case Ready:
      if (event == kEvAttach) Guard([&] { yc.AttachNode(DataInt(MsgData(data))); });
      break;
    case LiveOpen:
      if (event == kEvLive) Guard([&] { yc.SelectNode(message); });
      if (event == kEvAnswer) Guard([&] { yc.OnHeader(message); });
      if (event == kEvPoll) Guard([&] { yc.RequestHeader(); });
      if (event == kEvAttach) Guard([&] { yc.AttachNode(DataInt(MsgData(data))); });
      break;
    case Live:
      if (event == kEvLive) Guard([&] {
          yc.SelectNode(message);
          yc.NotifyLiveStarted();
        });
      if (event == kEvAnswer) Guard([&] { yc.OnImage(message); });
      if (event == kEvPoll) Guard([&] { yc.Poll(); });
      if (event == kEvPause) Guard([&] { yc.PauseNode(message); });
      if (event == kEvResume) Guard([&] { yc.ResumeNode(message); });
      if (event == kEvAttach) Guard([&] { yc.AttachNode(DataInt(MsgData(data))); });
      break;
    case LiveClose:
      if (event == kEvLive)
        Guard([&] { yc.Post("YC", 1026, MsgData(data)); });  // after the close
      if (event == kEvAnswer) Guard([&] { yc.Discard(message); });
      if (event == kEvClose) Guard([&] { yc.CheckDrained(message); });
      if (event == kEvAttach) Guard([&] { yc.AttachNode(DataInt(MsgData(data))); });
      break;
    case Term:
      break;
  }
}

// ---- handler ----

CYcHandler::CYcHandler(const char* name, CThreadManager* owner)
    : CVeyTTHandler(name, owner),
      ready(CYcState::Ready, "Ready", owner),
      liveOpen(CYcState::LiveOpen, "LiveOpen", owner),
      live(CYcState::Live, "Live", owner),
      liveClose(CYcState::LiveClose, "LiveClose", owner),
      term(CYcState::Term, "Term", owner) {
  translation = {{1001, 1}, {1026, 2}, {1053, 4},  {1031, 5},  {1003, 7},
                 {1005, 9}, {1006, 9}, {1033, 11}, {1068, 14}, {1070, 15}};
  idle.SetTransition(kEvAttach, &ready, ActionConnect);
  idle.SetTransition(kEvTerm, &term);
  ready.SetTransition(kEvLive, &liveOpen);
  ready.SetTransition(kEvNoNode, &idle, YcActionReadyToIdle);
  liveOpen.SetTransition(kEvHeaderRead, &live);
  liveOpen.SetTransition(kEvClose, &liveClose);
  liveOpen.SetTransition(kEvNoNode, &idle, YcActionLiveToIdle);
  liveOpen.SetTransition(kEvError, &ready);
  live.SetTransition(kEvClose, &liveClose);
  live.SetTransition(kEvNoNode, &idle, YcActionLiveToIdle);
  live.SetTransition(kEvError, &ready);
  liveClose.SetTransition(kEvDrained, &ready, YcActionLiveStop);
  liveClose.SetTransition(kEvNoNode, &idle, YcActionLiveToIdle);
  liveClose.SetTransition(kEvError, &ready);
}

void CYcHandler::OnWaitTimeout() {
  CMsgObject empty;
  Dispatch(kEvPoll, &empty);
}

// ---- channel ----

CYc::CYc(CZeloThreadManager* owner)
    : CVeyTTThread("YC", &handler_, owner),
      node_(owner),
      handler_("YC", owner),
      pollPeriod_(ReadZeloDword(kYcKey, "YCPolingTime")),
      configuredPoll_(pollPeriod_) {
  handler_.thread = this;
  loopErrorCode = kYcOsError;
  multiCameraDelay_ = ReadZeloDword(kYcKey, owner->GetConnectType() == CZeloThreadManager::kTcp
                                                ? "TCP-MultiCameraDelay"
                                                : "FC-MultiCameraDelay");
}

CYc::~CYc() {
  DeleteHeld();
  buffers_.Clear();
  for (ZeloBdpParam* buffer : strays_) delete buffer;
}

void CYc::BindChannels() {
  for (const char* peer : {"API", "YC", "SIO"}) {
    try {
      AddChannel(peer);
    } catch (const CThreadManager::XFind&) {
      node_->WriteActLog(std::string("YC: no channel ") + peer);
    }
  }
}

CYc::OwnedBuffer* CYc::NewBuffer() {
  auto* buffer = new OwnedBuffer();
  buffer->storage.reset(new std::uint8_t[kLiveBufferBytes]);
  buffer->buffer = buffer->storage.get();
  buffer->capacity = kLiveBufferBytes;
  buffer->requestedSize = 0;
  return buffer;
}

YcMsgQNotFind::YcMsgQNotFind(int line, std::int32_t node)
    : ulvoException(kYcSource, line, kYcNoApiQueue, 0,
                    "Camera port = " + std::to_string(node) + "API MessageQue Not Find.") {}

CZeloThreadManager* CYc::NodeManager(std::int32_t node) const {
  return node_->GetNodeManager(static_cast<std::uint32_t>(node));
}

std::int32_t CYc::NodeOf(CMsgObject* message) const { return DataInt(MsgData(message)); }

void CYc::PostToNodeApi(std::int32_t node, std::int32_t id, void* data) {
  const auto it = nodeQueues_.find(node);
  if (it == nodeQueues_.end()) {
    throw YcMsgQNotFind(__LINE__, node);
  }
  it->second->Post(CMsgObject(name, id, 0, data), kNormalPriority, true, false);
}

// ---- live table ----

bool CYc::IsAnyNodeLive() {
  std::lock_guard guard(nodeStateLock_);
  for (const auto& [node, state] : nodeStates_)
    if (state == kStartRequested || state == kResumed || state == kRunning) return true;
  return false;
}

void CYc::MarkNodeOpening(std::int32_t node) {
  bool starting = false;
  {
    std::lock_guard guard(nodeStateLock_);
    for (const auto& [n, state] : nodeStates_) starting |= state == kStartRequested;
  }
  // Waits without the lock for the other start to settle (its 1024 or its refusal).
  if (starting) ulvo::WaitForSingleObject(liveEvent_.handle, ulvo::INFINITE);
  std::lock_guard guard(nodeStateLock_);
  nodeStates_[node] = kStartRequested;
}

bool CYc::RemoveNode(std::int32_t node) {
  std::lock_guard guard(nodeStateLock_);
  nodeStates_.erase(node);
  for (const auto& [n, state] : nodeStates_)
    if (state == kStartRequested || state == kResumed || state == kRunning) return false;
  return true;
}

void CYc::MarkNodeRefused(std::int32_t node) {
  {
    std::lock_guard guard(nodeStateLock_);
    const auto it = nodeStates_.find(node);
    if (it != nodeStates_.end()) it->second = kRefused;
  }
  liveEvent_.Set();
}

std::int32_t CYc::NodeLiveState(std::int32_t node) {
  std::lock_guard guard(nodeStateLock_);
  const auto it = nodeStates_.find(node);
  return it == nodeStates_.end() ? 0 : it->second;
}

// ---- transport ----

void CYc::StampTokenSent() {
  tokenSent_ = GetTickCount();
  std::lock_guard guard(logLock_);
  if (!pendingLog_.empty()) pendingLog_.front().tokenSent = GetTickCount();
}

void CYc::StampTokenReceived() {
  tokenReceived_ = GetTickCount();
  std::lock_guard guard(logLock_);
  if (!pendingLog_.empty()) pendingLog_.front().tokenReceived = GetTickCount();
}

ZeloBdpParam* CYc::AcquireLiveBuffer() {
  std::lock_guard guard(bufferLock_);
  return buffers_.Acquire();
}

void CYc::ReleaseLiveBuffer(ZeloBdpParam* buffer) { ReturnBuffer(buffer); }

void CYc::ReturnBuffer(ZeloBdpParam* buffer) {
  if (buffer == nullptr) return;
  std::lock_guard guard(bufferLock_);
  buffer->received = 0;
  buffer->requestedSize = 0;
  buffers_.Release(buffer);
}

bool CYc::Returned(ZeloBdpParam* buffer) {
  std::lock_guard guard(bufferLock_);
  if (buffer == header_.get() || buffers_.Contains(buffer)) return true;
  for (auto it = strays_.begin(); it != strays_.end(); ++it)
    if (*it == buffer) {
      delete buffer;
      strays_.erase(it);
      break;
    }
  return false;
}

void CYc::AppendPendingLog() {
  CYcpLog record;
  record.requestSent = GetTickCount();
  std::lock_guard guard(logLock_);
  pendingLog_.push_back(record);
}

CYcpLog CYc::TakePendingLog(const ZeloBdpParam& answer) {
  CYcpLog record;
  {
    std::lock_guard guard(logLock_);
    if (!pendingLog_.empty()) {
      record = pendingLog_.front();
      pendingLog_.pop_front();
    }
  }
  record.kind = answer.kind;
  record.size = answer.received;
  record.responseReceived = GetTickCount();
  return record;
}

void CYc::DeleteHeld() {
  if (held_ != 0) DeleteLiveBitmap(held_);
  held_ = 0;
  holdDeadline_ = 0;
}

// ---- attaching ----

void CYc::Open(CMsgObject* message) {
  const std::int32_t node = NodeOf(message);
  packetSize_ = 0;
  bufferCount_ = 0;
  if (auto* sio = dynamic_cast<CSio*>(node_->FindChannel("SIO"))) {
    if (const v3link::CCtlTkp* tkp = sio->GetTokenPort(2)) {
      packetSize_ = tkp->MaxTokenSize();
      bufferCount_ = tkp->NumToken();
    }
  }
  {
    std::lock_guard guard(bufferLock_);
    header_.reset(NewBuffer());
    for (std::uint32_t i = 0; i < bufferCount_; ++i) buffers_.Add(NewBuffer());
  }
  AttachNode(node);
  currentNode_ = lastConverted_ = node;
}

void CYc::AttachNode(std::int32_t node) {
  if (node < 0 || node >= static_cast<std::int32_t>(kNodes)) return;
  CZeloThreadManager* manager = NodeManager(node);
  ulvo::YcConverter& converter = converters_[static_cast<std::size_t>(node)];
  const std::int16_t rotation = manager->catalogue.Find(kRotationId).GetShort();
  if (ValidRotation(rotation)) converter.SetRotation(rotation);
  std::string deviceType;
  if (auto* sio = dynamic_cast<CSio*>(node_->FindChannel("SIO")))
    if (sio->Configuration()) deviceType = sio->Configuration()->DeviceType();
  converter.SetStretch(deviceType == "jdp5" || deviceType == "jhp5");
  nodeQueues_[node] = manager->GetChannelQueue("API");
  PostToNodeApi(node, 1002);
}

void CYc::DetachNode(CMsgObject* message) {
  const std::int32_t node = NodeOf(message);
  const auto it = nodeQueues_.find(node);
  ulvo::CMessageQueue* queue = it != nodeQueues_.end() ? it->second : NodeManager(node)->GetChannelQueue("API");
  queue->Post(CMsgObject(name, 1004, 0, nullptr), kNormalPriority, true, false);
  if (it != nodeQueues_.end()) nodeQueues_.erase(it);
  if (node == currentNode_) DeleteHeld();
  if (nodeQueues_.empty()) Post("YC", kEvNoNode, MsgData(message));
}

// ---- opening ----

void CYc::SelectNode(CMsgObject* message) {
  currentNode_ = NodeOf(message);
  handler_.waitTimeout = pollPeriod_;
}

void CYc::OpenLive(CMsgObject* message) {
  SelectNode(message);
  headerPending_ = false;
  NodeManager(currentNode_)->ClearYcLog();
  {
    std::lock_guard guard(logLock_);
    pendingLog_.clear();
  }
  if (channels.count("SIO") == 0 || packetSize_ == 0) {
    // No live transport on this connection (or no live token port): the view opens without
    // pictures.
    node_->WriteActLog("YC: no live transport, the view opens without images");
    Post("YC", kEvHeaderRead, nullptr, kHeaderPriority);
    return;
  }
  Post("SIO", 1066);
}

void CYc::RequestHeader() {
  if (headerPending_ || !header_ || channels.count("SIO") == 0 || packetSize_ == 0) return;
  headerPending_ = true;
  header_->kind = 1;
  header_->argument = lastReceived_;
  header_->requestedSize = packetSize_;
  header_->received = 0;
  AppendPendingLog();
  Post("SIO", 1027, header_.get());
}

bool CYc::ReadHeader(const ZeloBdpParam& answer) {
  std::int32_t width = 0, height = 0;
  const LiveHeaderResult result = ReadLiveHeader(answer.buffer, answer.received, width, height);
  if (result == LiveHeaderResult::kUnreadable) {
    RaiseError(ulvoException(kYcSource, __LINE__, kYcBadHeader, 0, " Invalid Tiff Header."));
    return false;
  }
  if (result == LiveHeaderResult::kRefusedSize) {
    RaiseError(ulvoException(kYcSource, __LINE__, kYcBadHeader, 0,
                             " Invalid Tiff Header. The live size does not fit the live buffer."));
    return false;
  }
  for (ulvo::YcConverter& converter : converters_) {
    converter.SetWidth(width);
    converter.SetHeight(height);
    if (!converter.AllocBuffers(false))
      throw ulvoException(kYcSource, __LINE__, kYcOsError, 0, "live buffers cannot be made.");
  }
  return true;
}

void CYc::OnHeader(CMsgObject* message) {
  auto* answer = static_cast<ZeloBdpParam*>(MsgData(message));
  if (answer == nullptr) return;
  if (!Returned(answer)) return;
  CYcpLog record = TakePendingLog(*answer);
  if (answer == header_.get()) headerPending_ = false;
  lastReceived_ = answer->received;
  if (answer->received > 0 && answer->kind == 1 && ReadHeader(*answer)) {
    record.converted = GetTickCount();
    Post("YC", kEvHeaderRead, nullptr, kHeaderPriority);
  }
  if (answer != header_.get()) ReturnBuffer(answer);
  NodeManager(currentNode_)->WriteLiveReport(record);
}

void CYc::NotifyLiveStarted() {
  {
    std::lock_guard guard(nodeStateLock_);
    for (auto& [node, state] : nodeStates_)
      if (state == kStartRequested) {
        if (nodeQueues_.count(node)) PostToNodeApi(node, 1024);
        state = kRunning;
      }
  }
  // A node that never asked the table (the node's own view) is told all the same.
  if (NodeLiveState(currentNode_) == 0 && nodeQueues_.count(currentNode_)) PostToNodeApi(currentNode_, 1024);
  liveEvent_.Set();
  handler_.waitTimeout = ulvo::INFINITE;
}

// ---- running ----

void CYc::ResumeNode(CMsgObject* message) {
  handler_.waitTimeout = pollPeriod_;
  currentNode_ = NodeOf(message);
  CZeloThreadManager* manager = node_;
  const bool multiHead = manager->LargeMemoryFlag() != 0;
  const bool multiLive = manager->host && manager->host->MultiLiveStart();
  holdDeadline_ = multiHead && !multiLive ? GetTickCount() + multiCameraDelay_ : 0;
  if (holdDeadline_ == 0 && multiHead && !multiLive) holdDeadline_ = GetTickCount();
  std::vector<std::int32_t> resumed;
  {
    std::lock_guard guard(nodeStateLock_);
    nodeStates_[currentNode_] = kResumed;
    for (auto& [node, state] : nodeStates_)
      if (state == kResumed) {
        state = kRunning;
        resumed.push_back(node);
      }
  }
  for (std::int32_t node : resumed)
    if (nodeQueues_.count(node)) PostToNodeApi(node, 1071);
}

void CYc::PauseNode(CMsgObject* message) {
  handler_.waitTimeout = ulvo::INFINITE;
  PostToNodeApi(NodeOf(message), 1069);
}

void CYc::Poll() {
  if (holdDeadline_ != 0 && static_cast<std::int32_t>(GetTickCount() - holdDeadline_) > 0) {
    holdDeadline_ = 0;
    if (held_ != 0) {
      const std::intptr_t image = held_;
      held_ = 0;
      PostToNodeApi(currentNode_, 1054, reinterpret_cast<void*>(image));
    }
  }
  ZeloBdpParam* buffer = AcquireLiveBuffer();
  if (buffer == nullptr) return;
  buffer->requestedSize = packetSize_;
  buffer->argument = lastReceived_;
  buffer->received = 0;
  AppendPendingLog();
  Post("SIO", 1027, buffer);
}

void CYc::OnImage(CMsgObject* message) {
  auto* answer = static_cast<ZeloBdpParam*>(MsgData(message));
  if (answer == nullptr || !Returned(answer)) return;
  CYcpLog record = TakePendingLog(*answer);
  lastReceived_ = answer->received;
  if (answer == header_.get()) headerPending_ = false;
  bool delivered = false;
  if (answer->received > 0 && answer->kind == 1) {
    ReadHeader(*answer);
  } else if (answer->received > 0 && answer->kind == 2) {
    std::int32_t target = currentNode_;
    const ulvo::YcConverter& last = converters_[static_cast<std::size_t>(lastConverted_)];
    if (lastConverted_ != currentNode_ && last.ConvertedPixels() > 0 &&
        last.ConvertedPixels() < static_cast<std::uint64_t>(last.GetPixelCount()))
      target = lastConverted_;
    ulvo::YcConverter& converter = converters_[static_cast<std::size_t>(target)];
    platform::gdi::BitmapPtr bitmap = converter.AddData(answer->buffer, answer->received, true).bitmap;
    if (!bitmap && converter.ConvertedPixels() > 0 &&
        converter.ConvertedPixels() < static_cast<std::uint64_t>(converter.GetPixelCount()))
      lastConverted_ = target;
    if (bitmap) {
      lastConverted_ = currentNode_;
      record.converted = GetTickCount();
      const auto image = reinterpret_cast<std::intptr_t>(bitmap.release());
      if (holdDeadline_ != 0) {
        if (held_ != 0) DeleteLiveBitmap(held_);
        held_ = image;
      } else {
        NodeManager(currentNode_)->AppendYcLog(record);
        PostToNodeApi(currentNode_, 1054, reinterpret_cast<void*>(image));
        delivered = true;
      }
    }
  }
  if (!delivered) NodeManager(currentNode_)->WriteLiveReport(record);
  if (answer != header_.get()) ReturnBuffer(answer);
}

void CYc::SetParameter(CMsgObject* message, bool live) {
  const auto* value = static_cast<const ZeloFuncParam*>(MsgData(message));
  if (value == nullptr) return;
  if (value->funcId == kPollRateId) {
    const std::int32_t rate = value->GetLong();
    pollPeriod_ = rate == 0 ? configuredPoll_ : static_cast<std::uint32_t>(rate);
    if (live && handler_.waitTimeout != ulvo::INFINITE) handler_.waitTimeout = pollPeriod_;
    PostToNodeApi(currentNode_, 1060, MsgData(message));
    return;
  }
  if (value->funcId != kRotationId) return;
  const std::int32_t node = value->index;
  ZeloFuncParam copy = *value;
  const std::int16_t degrees = value->GetShort();
  platform::gdi::BitmapPtr rendered;
  if (ValidRotation(degrees) && node >= 0 && node < static_cast<std::int32_t>(kNodes)) {
    ulvo::YcConverter& converter = converters_[static_cast<std::size_t>(node)];
    converter.SetRotation(degrees);
    copy.status = 0;
    rendered = converter.MakeViewBitmap();
  } else {
    copy.status = kSetRefused;
  }
  PostToNodeApi(node, 1037, node_->PushParameter(copy));
  if (rendered) PostToNodeApi(node, 1054, rendered.release());
}

// ---- closing ----

void CYc::EndNodeLive(CMsgObject* message) {
  const std::int32_t node = NodeOf(message);
  bool none = true;
  {
    std::lock_guard guard(nodeStateLock_);
    nodeStates_.erase(node);
    none = nodeStates_.empty();
  }
  PostToNodeApi(node, 1025, IntData(node));
  if (none) Post("YC", kEvClose, MsgData(message));
}

void CYc::CheckDrained(CMsgObject* message) {
  handler_.waitTimeout = ulvo::INFINITE;
  bool drained;
  {
    std::lock_guard guard(bufferLock_);
    drained = buffers_.InUse() == 0 && !headerPending_;
  }
  if (drained) {
    Post("YC", kEvDrained, MsgData(message));
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(kDrainRetryMs));
  Post("YC", kEvClose, MsgData(message));
}

void CYc::Discard(CMsgObject* message) {
  auto* answer = static_cast<ZeloBdpParam*>(MsgData(message));
  if (answer == nullptr || !Returned(answer)) return;
  TakePendingLog(*answer);
  if (answer == header_.get())
    headerPending_ = false;
  else
    ReturnBuffer(answer);
}

void CYc::CloseLive() {
  liveEvent_.Reset();
  DeleteHeld();
  for (ulvo::YcConverter& converter : converters_) converter.FreeBuffers();
  Post("SIO", 1067);
}

void CYc::FreeBuffers() {
  std::lock_guard guard(bufferLock_);
  // Buffers still out with the transport are set aside until they come back.
  for (auto& slot : buffers_.Slots()) {
    if (slot.item && slot.used)
      strays_.push_back(slot.item);
    else
      delete slot.item;
    slot.item = nullptr;
  }
  buffers_.Slots().clear();
  if (header_ && headerPending_)
    strays_.push_back(header_.release());
  header_.reset();
  headerPending_ = false;
}

}  // namespace zeloax3
