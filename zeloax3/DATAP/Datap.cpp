#include "zeloax3/DATAP/Datap.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "v3link/V3Packet.h"
#include "zeloax3/RMC/Rmc.h"
#include "zeloax3/SIO/Sio.h"
#include "zeloax3/Threads/ZeloThManage.h"
#include "zeloax3/Util/ZeloReg.h"

namespace zeloax3 {

namespace {

constexpr const char* kSource = "DATAP/Datap";
constexpr int kDatapOSError = 501;
constexpr const char* kOsText = "OS exception occured.";

// Events.
enum : std::int32_t {
  kEvConnect = 1,
  kEvConnected = 2,
  kEvSendText = 3,
  kEvAnswered = 4,
  kEvStopSending = 5,
  kEvResumeSending = 6,
  kEvClose = 7,
  kEvClosed = 8,
  kEvTerm = 9,
  kEvTick = 10,
  kEvFailure = 11,
  kEvNormalPacing = 12,
  kEvSavePacing = 13,
};

void ActionConnectToReady(CxState* state, void* data) {
  auto* s = static_cast<CDatapState*>(state);
  s->Guard([&] { s->Datap().OnConnected(Msg(data)); }, "CDatapActionConnectToReady ");
}

void ActionDisconnectToIdle(CxState* state, void*) {
  auto* s = static_cast<CDatapState*>(state);
  s->Guard([&] { s->Datap().OnDisconnected(); }, "CDatapActionDisconnectToIdle ");
}

}  // namespace

// ---- packet ring ----

void CPacketListBuf::Create(std::uint32_t count, std::uint32_t packetLimit, std::uint32_t blockSize) {
  packetLimit_ = packetLimit;
  for (std::uint32_t i = 0; i < count; ++i) Add(new v3link::CPacketList(blockSize, packetLimit));
}

// ---- states ----

CDatapState::CDatapState(Kind kind, const char* name, CThreadManager* owner)
    : CVeyTTStateBase("DATAP", owner, name), kind(kind) {}

CDatap& CDatapState::Datap() const { return *static_cast<CDatap*>(GetThread()); }

template <class Op>
void CDatapState::Guard(Op&& operation, const char* label) {
  CDatap& datap = Datap();
  RunGuarded(GetTracePrefix() + label, kDatapOSError, kSource, kOsText, operation,
             [&](const ulvoException& e) { datap.RaiseError(e); });
}

void CDatapState::OnEnter(void* data) {
  WriteTrace();
  CMsgObject* message = Msg(data);
  if (kind == Connect) Guard([&] { Datap().OpenConnection(message); });
  if (kind == Disconnect) Guard([&] { Datap().CloseConnection(); });
}

void CDatapState::OnEvent(std::int32_t event, void* data) {
  CMsgObject* message = Msg(data);
  switch (kind) {
    case Connect:
      if (event == kEvFailure) Guard([&] { Datap().ForwardFailure(message); });
      break;
    case Ready:
      switch (event) {
        case kEvConnect: Guard([&] { Datap().AnswerConnected(); }); break;
        case kEvSendText: Guard([&] { Datap().SendText(message); }); break;
        case kEvAnswered: Guard([&] { Datap().OnReceived(message); }); break;
        case kEvTick: Guard([&] { Datap().OnTick(); }); break;
        case kEvFailure: Guard([&] { Datap().ForwardFailure(message); }); break;
        case kEvNormalPacing: Guard([&] { Datap().UseNormalPacing(); }); break;
        case kEvSavePacing: Guard([&] { Datap().UseSavePacing(); }); break;
        default: break;
      }
      break;
    case Stop:
      switch (event) {
        case kEvSendText: Guard([&] { Datap().RefuseText(message); }); break;
        case kEvAnswered: Guard([&] { Datap().OnReceived(message); }); break;
        case kEvNormalPacing: Guard([&] { Datap().UseNormalPacing(); }); break;
        case kEvSavePacing: Guard([&] { Datap().UseSavePacing(); }); break;
        default: break;
      }
      break;
    case Disconnect:
      if (event == kEvAnswered) Guard([&] { Datap().OnReceived(message); });
      if (event == kEvSendText) Guard([&] { Datap().RefuseText(message); });
      break;
    case Idle:
    case Term:
      // No connection: a line handed over meanwhile goes back undelivered.
      if (event == kEvSendText) Guard([&] { Datap().RefuseText(message); });
      break;
  }
}

// ---- handler ----

CDatapHandler::CDatapHandler(const char* name, CThreadManager* owner)
    : CVeyTTHandler(name, owner),
      idleState(CDatapState::Idle, "Idle", owner),
      connect(CDatapState::Connect, "Connect", owner),
      ready(CDatapState::Ready, "Ready", owner),
      disconnect(CDatapState::Disconnect, "Disconnect", owner),
      stop(CDatapState::Stop, "Stop", owner),
      term(CDatapState::Term, "Term", owner) {
  translation = {{1001, 1}, {1002, 2}, {1050, 3}, {1043, 4},  {1044, 5},  {1045, 6}, {1003, 7},
                 {1004, 8}, {1005, 11}, {1061, 12}, {1062, 13}, {10, 10},   {9, 9}};
  idleState.SetTransition(kEvConnect, &connect);
  idleState.SetTransition(kEvTerm, &term);
  connect.SetTransition(kEvConnected, &ready, ActionConnectToReady);
  connect.SetTransition(kEvClose, &disconnect);
  connect.SetTransition(kEvClosed, &idleState, ActionDisconnectToIdle);
  ready.SetTransition(kEvStopSending, &stop);
  ready.SetTransition(kEvClose, &disconnect);
  ready.SetTransition(kEvClosed, &idleState, ActionDisconnectToIdle);
  stop.SetTransition(kEvResumeSending, &ready);
  stop.SetTransition(kEvClose, &disconnect);
  stop.SetTransition(kEvClosed, &idleState, ActionDisconnectToIdle);
  disconnect.SetTransition(kEvClosed, &idleState, ActionDisconnectToIdle);
}

void CDatapHandler::OnWaitTimeout() {
  CMsgObject empty;
  Dispatch(kEvTick, &empty);
}

// ---- channel ----

CDatap::CDatap(CZeloThreadManager* owner)
    : CVeyTTThread("DATAP", &handlerObject_, owner), node_(owner), handlerObject_("DATAP", owner) {
  handlerObject_.thread = this;
  loopErrorCode = kDatapOSError;
  packetSendTime_ = ReadZeloDword(kDatapKey, "PacketSendTime", 300);
  normalSendTime_ = packetSendTime_;
  saveSendTime_ = ReadZeloDword(kDatapKey, "PSendTimeOnSave", 1000);
  sendBufCount_ = ReadZeloDword(kDatapKey, "SendBufCount", 16);
  recvBufCount_ = ReadZeloDword(kDatapKey, "RecvBufCount", 16);
}

CDatap::~CDatap() { packets_.Clear(); }

void CDatap::BindChannels() {
  // A node without a transport yet (SCSI, iSCSI) has no "SIO": it is bound as it is.
  for (const char* peer : {"RMC", "DATAP", "SIO"}) {
    try {
      AddChannel(peer);
    } catch (const CThreadManager::XFind&) {
      node_->WriteActLog(std::string("DATAP: no channel ") + peer);
    }
  }
}

CRmc* CDatap::Rmc() const { return dynamic_cast<CRmc*>(node_->GetChannel("RMC")); }

void CDatap::LogPacket(int kind, const std::string& text) {
  const char* mark = kind == kReceived ? "> " : kind == kSent ? "< " : kind == kNotDelivered ? "! " : "? ";
  node_->cmdLog.Write(mark + text);
}

void CDatap::OpenConnection(CMsgObject* message) {
  connectPending_ = true;
  Post("SIO", 1001, message ? message->data : nullptr);
}

void CDatap::OnConnected(CMsgObject* message) {
  connectPending_ = false;
  const auto* entry = message ? static_cast<const v3link::CCtlTkp*>(message->data) : nullptr;
  // What the block can encode bounds what the camera announces.
  blockSize_ = std::min<std::uint32_t>(entry ? entry->MaxTokenSize() : 0, kMaxBlockSize);
  packetLimit_ = std::min<std::uint32_t>(entry ? entry->NumPackets() : 0, kMaxPacketLimit);
  packets_.Clear();
  current_ = nullptr;
  packets_.Create(sendBufCount_ + recvBufCount_, packetLimit_, blockSize_);
  targetMode_ = 0;
  try {
    if (auto* sio = dynamic_cast<CSio*>(node_->GetChannel("SIO")))
      if (const v3link::CCtlCpp* record = sio->Configuration()) targetMode_ = record->CamHeadSts() & 0xE0;
  } catch (const CThreadManager::XFind&) {
  }
  current_ = packets_.Acquire();
  inFlight_ = 0;
  heldReplies_.clear();
  if (targetMode_ != 0 && current_) {
    const std::string selection = Rmc()->MakeTargetCommand(0, kTtInquiryForm);
    LogPacket(kSent, selection);
    current_->Append(v3link::CDatapPacketV3(selection.c_str()));
  }
  handlerObject_.waitTimeout = normalSendTime_;
  lastTarget_ = 0;
  replyNode_ = 0;
  AnswerConnected();
}

void CDatap::AnswerConnected() { Post("RMC", 1002, IntData(static_cast<std::int32_t>(packetLimit_))); }

void CDatap::SendCurrent() {
  LogPacket(kSent, "<<");
  Post("SIO", 1042, current_, kListPriority);
  ++inFlight_;
  current_ = packets_.Acquire();
}

void CDatap::NotDelivered(CIfRmcDatap* item) {
  LogPacket(kNotDelivered, item->text);
  Post("RMC", kMsgNotDelivered, item);
}

void CDatap::RefuseText(CMsgObject* message) {
  if (auto* item = message ? static_cast<CIfRmcDatap*>(message->data) : nullptr) NotDelivered(item);
}

void CDatap::SendText(CMsgObject* message) {
  auto* item = message ? static_cast<CIfRmcDatap*>(message->data) : nullptr;
  if (item == nullptr) return;
  if (current_ == nullptr) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kRetryDelayMs));
    current_ = packets_.Acquire();
    Post("DATAP", 1050, item);
    return;
  }
  const v3link::CDatapPacketV3 packet(item->text.c_str());
  if (targetMode_ != 0 && item->node != lastTarget_) {
    SendCurrent();
    const std::string selection = Rmc()->MakeTargetCommand(item->node, kTtSetForm);
    // The camera's head changes only with a selection that went into a list. Without one the
    // line must not go out (it would reach the head selected before); the next line for the
    // head selects it again.
    if (current_ == nullptr || !current_->Append(v3link::CDatapPacketV3(selection.c_str()))) {
      LogPacket(kNotDelivered, selection);
      NotDelivered(item);
      return;
    }
    LogPacket(kSent, selection);
    lastTarget_ = item->node;
  }
  if (current_ == nullptr || !current_->Append(packet)) {
    if (current_ && current_->Count() == 0) {
      NotDelivered(item);  // too large even for an empty list
      return;
    }
    if (current_) SendCurrent();
    if (current_ == nullptr || !current_->Append(packet)) {
      NotDelivered(item);
      return;
    }
  }
  LogPacket(kSent, item->text);
  Rmc()->SendRing().Release(item);
}

bool CDatap::FlushHeldReplies() {
  CRmc* rmc = Rmc();
  while (!heldReplies_.empty()) {
    CIfRmcDatap* item = rmc->ReceiveRing().Acquire();
    if (item == nullptr) return false;
    item->node = heldReplies_.front().first;
    item->text = std::move(heldReplies_.front().second);
    heldReplies_.pop_front();
    Post("RMC", 1043, item);
  }
  return true;
}

void CDatap::OnTick() {
  // Replies wait in order: none goes out before those still held.
  FlushHeldReplies();
  if (current_ && inFlight_ <= 0) {
    LogPacket(kSent, "<<");
    Post("SIO", 1042, current_, kListPriority);
    ++inFlight_;
    current_ = nullptr;
  }
  if (current_ == nullptr) current_ = packets_.Acquire();
}

void CDatap::OnReceived(CMsgObject* message) {
  auto* list = message ? static_cast<v3link::CPacketList*>(message->data) : nullptr;
  --inFlight_;
  if (list == nullptr) return;
  CRmc* rmc = Rmc();
  const std::uint32_t count = list->Count();
  for (std::uint32_t i = 0; i < count; ++i) {
    v3link::CDatapPacketV3 packet;
    if (!list->ReadPacket(i, packet) || packet.text == nullptr) {
      LogPacket(kNotDelivered, "unreadable packet " + std::to_string(i));
      continue;
    }
    const std::string text(packet.text, packet.textLength);
    LogPacket(kReceived, text);
    if (targetMode_ != 0 && text.find("L_TARGET_CHP") != std::string::npos) {
      try {
        const std::int16_t target = rmc->ReadReplyStatus(text);
        if (target != -1) replyNode_ = target;
      } catch (const ulvoException& e) {
        ReportError(e, true);
      }
      continue;
    }
    heldReplies_.emplace_back(replyNode_, text);
  }
  // Answers before the list goes back: a reply that finds no receive item waits for one.
  if (!FlushHeldReplies()) LogPacket(kNotDelivered, "replies wait for a receive item");
  list->Reset();
  packets_.Release(list);
}

void CDatap::UseNormalPacing() { handlerObject_.waitTimeout = normalSendTime_; }

void CDatap::UseSavePacing() { handlerObject_.waitTimeout = saveSendTime_; }

void CDatap::ForwardFailure(CMsgObject* message) { Post("RMC", 1005, message ? message->data : nullptr); }

void CDatap::CloseConnection() {
  handlerObject_.waitTimeout = ulvo::INFINITE;
  // A disconnect ahead of a connect the transport has not taken yet would reach it first: the
  // transport, still idle, would drop it and connect afterwards, and the node would wait for
  // its disconnect for ever. Behind an unanswered connect it keeps the normal order.
  Post("SIO", 1003, nullptr, connectPending_ ? kNormalPriority : kDisconnectPriority);
  connectPending_ = false;
}

void CDatap::OnDisconnected() {
  handlerObject_.waitTimeout = ulvo::INFINITE;
  connectPending_ = false;
  // The lists stay allocated until the next connection: the transport may still hold one.
  packets_.ClearFlags();
  current_ = nullptr;
  inFlight_ = 0;
  heldReplies_.clear();
  Post("RMC", 1004);
}

}  // namespace zeloax3
