#include "zeloax3/API/Api.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "zeloax3/Threads/ZeloThManage.h"
#include "zeloax3/Util/ZeloReg.h"

namespace zeloax3 {

namespace {

constexpr std::int32_t kLive = 1021;
constexpr std::int32_t kLoop = 1022;
constexpr std::int32_t kMode = 1028;
constexpr std::int32_t kLivePolling = 1069;
constexpr std::int32_t kLiveSize = 1076;
constexpr std::int32_t kChannelSelected = 1078;
constexpr std::int32_t kChannelSelect = 1079;
constexpr std::int32_t kLiveTransfer = 1080;
constexpr std::int32_t kCurrentFrame = 3004;
constexpr std::int32_t kSegmentSelect = 3044;
constexpr std::int32_t kSegmentCount = 3047;
constexpr std::int32_t kSegmentInfo = 3039;
constexpr std::int32_t kBlocksIdle = 3021;
constexpr std::int32_t kInquireAll = 4009;
constexpr std::int32_t kChannelSelectValue = 4012;
constexpr std::int32_t kDownloadStart = 5004;
constexpr std::int32_t kDownloadStop = 5005;
constexpr std::int32_t kDownloadAbort = 5006;
constexpr std::int32_t kLocalSetting = 5012;
constexpr std::int32_t kFcDownload = 7000;

constexpr std::int32_t kModePlay = 4;
constexpr std::int32_t kModeLoopPlay = 18;
constexpr std::int32_t kModeBusy = 2;
constexpr std::int32_t kModeArm = 6;
constexpr std::int32_t kModeSave = 8;

constexpr std::int32_t kDone = 0;
constexpr std::int32_t kBusy = 1;
constexpr std::int32_t kAlreadyConnected = 2;
constexpr std::int32_t kNotConnected = 3;
constexpr std::int32_t kAborted = 5;
constexpr std::int32_t kSetRefused = 11;
constexpr std::int32_t kModeAlreadySet = 19;

constexpr std::int32_t kParameterChanged = 10009;
constexpr std::int32_t kModeChanged = 10010;
constexpr std::int32_t kFrameChanged = 10014;

// A mode's end notices.
bool IsEndNotice(std::int32_t mode) { return mode >= 20 && mode <= 23; }

// Command ends of the download commands (with format conversion too) are reported for the mode.
std::int32_t ReportedId(std::int32_t id) {
  return id == kDownloadStart || id == kDownloadStop || id == kDownloadAbort || id == kFcDownload
             ? kMode
             : id;
}

bool SetsFalse(const ZeloFuncParam& v, std::int32_t id) {
  return v.funcId == id && v.type == ZFP_BOOL && v.boolValue == 0;
}
bool SetsTrue(const ZeloFuncParam& v, std::int32_t id) {
  return v.funcId == id && v.type == ZFP_BOOL && v.boolValue != 0;
}

// Whether two values of one parameter hold the same value (types other than these differ).
bool SameValue(const ZeloFuncParam& a, const ZeloFuncParam& b) {
  if (a.type != b.type) return false;
  switch (a.type) {
    case ZFP_BOOL: return a.boolValue == b.boolValue;
    case ZFP_LONG: return a.longValue == b.longValue;
    case ZFP_SHORT: return a.shortValue == b.shortValue;
    case ZFP_TEXT: return a.text == b.text;
    default: return false;
  }
}

// Whether a value differs from the catalogue's entry of its id.
bool IsChanged(const CDrpParameter& catalogue, const ZeloFuncParam& value) {
  if (value.funcId == kChannelSelectValue) {
    ZeloFuncParam selected, flag;
    if (!catalogue.Get(kChannelSelected, selected) || !catalogue.Get(kChannelSelect, flag))
      return false;
    const bool equal = value.shortValue == selected.shortValue;
    return equal != (flag.boolValue != 0);
  }
  if (value.funcId == kCurrentFrame) return true;
  ZeloFuncParam held;
  if (!catalogue.Get(value.funcId, held)) return false;
  return !SameValue(value, held);
}

}  // namespace

// ---- construction ----

CApi::CApi(CZeloThreadManager* owner)
    : CVeyTTThread("API", &handler_, owner),
      node_(owner),
      handler_(this, owner),
      channelSelect_(new ZeloFuncParamW(kChannelSelectValue, 0, kStatusNew, -1)) {
  handler_.thread = this;
  loopErrorCode = 101;
  slots_.Allocate(kSlotCount);
  skipStart_ = ReadZeloDword(kZeloV3Key, "SaveType", 0) == 1;
  retryLog_ = ReadZeloDword(kZeloV3Key, "SaveRetryLog", 0) != 0;
}

CApi::~CApi() {
  slots_.Clear();
  delete channelSelect_;
}

void CApi::BindChannels() {
  for (const char* peer : {"API", "RMC", "IMC", "YC"}) {
    try {
      AddChannel(peer);
    } catch (const CThreadManager::XFind&) {
      node_->WriteActLog(std::string("API: no channel ") + peer);
    }
  }
}

ApiState CApi::CurrentState() const { return handler_.CurrentState(); }

// ---- small operations ----

void CApi::Respond(std::int32_t kind, const ZeloFuncParam& value) {
  if (node_ && node_->host) node_->host->PostResponse(ZeloRespParam(value, kind, GetNodeNumber()));
}

bool CApi::ReadValue(CMsgObject* message, ZeloFuncParam& out) const {
  if (message == nullptr || message->data == nullptr) return false;
  auto* value = static_cast<ZeloFuncParam*>(message->data);
  if (node_->EditRequest(value, [&](ZeloFuncParam& v) { out = v; })) return true;
  out = *value;  // a reply, a value of the channel's own or the response thread's entry
  return true;
}

void CApi::PostSelf(std::int32_t id, void* data, std::int32_t priority) {
  Post("API", id, data, priority);
}

CIfApiRmc* CApi::TakeSlot(ZeloFuncParam* value) {
  CIfApiRmc* slot = slots_.Acquire();
  if (slot == nullptr) return nullptr;
  slot->node = node_->HeadNumber();
  slot->value = value;
  return slot;
}

bool CApi::SendWithSlot(const char* peer, std::int32_t id, ZeloFuncParam* value) {
  CIfApiRmc* slot = TakeSlot(value);
  if (slot == nullptr) return false;  // never a message without a slot
  if (!Post(peer, id, slot)) {
    slots_.Release(slot);
    return false;
  }
  return true;
}

bool CApi::CatalogueBool(std::int32_t id) const {
  ZeloFuncParam value;
  return node_->catalogue.Get(id, value) && value.boolValue != 0;
}

std::int32_t CApi::CatalogueLong(std::int32_t id) const {
  ZeloFuncParam value;
  if (!node_->catalogue.Get(id, value)) return 0;
  return value.type == ZFP_SHORT ? value.shortValue : value.longValue;
}

void CApi::StoreBool(std::int32_t id, bool value) {
  ZeloFuncParam entry;
  if (!node_->catalogue.Get(id, entry)) return;
  entry.boolValue = value ? 1 : 0;
  entry.status = kDone;
  node_->catalogue.Update(entry);
}

void CApi::StoreLong(std::int32_t id, std::int32_t value) {
  node_->catalogue.Update(ZeloFuncParamL(id, value, kDone, -1));
}

void CApi::ReportParameterChanged(std::int32_t id) {
  ZeloFuncParam value;
  if (!node_->catalogue.Get(id, value)) return;
  value.status = kParameterChanged;
  Respond(kRespNotice, value);
}

// ---- guards ----

void CApi::SendErrorEvent(const ulvoException& error, bool hook) {
  if (hook) node_->OnError(error);
  const std::int16_t type = error.code == 0 ? 1 : error.code >= (1 << 24) ? 3 : 2;
  const std::int32_t number = error.code == 0 ? error.osError : error.code;
  Respond(kRespNotice, ZeloFuncParamError(type, number, error.message));
}

// ---- entry steps ----

void CApi::Enter(ApiState state, CMsgObject* message) {
  switch (state) {
    case ApiState::RMCConnect: ConnectRmc(); break;
    case ApiState::IMCConnect: ConnectImc(); break;
    case ApiState::YCConnect: ConnectYc(); break;
    case ApiState::LiveStart: StartLive(message); break;
    case ApiState::Live: OnLiveStarted(); break;
    case ApiState::LiveSuspend: OnLiveSuspended(); break;
    case ApiState::LiveStop: StopLive(message); break;
    case ApiState::SaveInit:
    case ApiState::FcSaveInit: BeginSave(message); break;
    case ApiState::SaveStart: StartDownload(kDownloadStart); break;
    case ApiState::FcSaveStart: StartDownload(kFcDownload); break;
    case ApiState::FcSave:
      PostToRmc(1062);
      OpenFcDownloadFile();
      break;
    case ApiState::SaveAbort:
    case ApiState::FcSaveAbort: AbortSave(message); break;
    case ApiState::ImcClose: CloseDownloadFile(false); break;
    case ApiState::FcImcClose: CloseFcDownloadFile(); break;
    case ApiState::YCDisconnect: DisconnectYc(); break;
    case ApiState::IMCDisconnect: DisconnectImc(); break;
    case ApiState::RMCDisconnect: DisconnectRmc(); break;
    default: break;  // Idle, Ready, ImcOpen, Save, Term: the trace line only
  }
}

// ---- events without a transition ----

void CApi::Unhandled(ApiState state, std::int32_t event, CMsgObject* message) {
  using S = ApiState;
  // The response thread's suspend and resume requests travel by the address of its own entry:
  // they are paired like every request through a copy in the request list.
  if (event == kApiEvSet && message && message->data && message->sender &&
      std::strcmp(message->sender, "RespCtrl") == 0) {
    auto* entry = static_cast<ZeloFuncParam*>(message->data);
    ZeloFuncParam copy = *entry;
    copy.status = kStatusSet;
    message->data = node_->ReserveRequest(copy);
  }
  // A download's progress is taken by the save's running states (held back in SaveStart);
  // in any other state its value is dropped, and goes back from the node's transit list too.
  if (event == kApiEvProgress && state != S::SaveStart && state != S::Save && state != S::SaveAbort &&
      state != S::ImcClose) {
    ZeloFuncParam progress;
    if (ReadValue(message, progress)) node_->ReleaseParameter(progress);
    return;
  }
  auto common = [&](bool notConnected) -> bool {
    switch (event) {
      case kApiEvNotification: OnNotification(message); return true;
      case kApiEvStatus:
        if (notConnected) OnConnectStatus(message); else ReportStatusError(message);
        return true;
      case kApiEvError:
        SendErrorEvent(node_->CopyError(message ? message->data : nullptr), false);
        return true;
      case kApiEvInqAllEnd:
        // The end of an inquire-all sent before the state changed still answers its request.
        OnInquireAllEnd(message);
        return true;
      default: return false;
    }
  };
  auto busyCommand = [&](bool withAbort) -> bool {
    if ((event >= kApiEvSave && event <= kApiEvInquiry) || event == kApiEvFcSave ||
        (withAbort && event == kApiEvAbort)) {
      RejectCommandBusy(message);
      return true;
    }
    return false;
  };

  switch (state) {
    case S::Idle:
      // The format-conversion download is a request like the download (3), which the
      // transitions answer.
      if (event == kApiEvFcSave) RejectCommandNotConnected(message);
      return;
    case S::Term:
      return;

    case S::RMCConnect:
    case S::IMCConnect:
    case S::YCConnect:
      if (event == kApiEvConnect) return RejectConnectBusy(message);
      if ((event >= kApiEvSave && event <= kApiEvInquiry) || event == kApiEvFcSave)
        return RejectCommandNotConnected(message);
      if (event == kApiEvInqAll) return RejectInquireAllBusy();
      common(true);
      return;

    case S::Ready:
      switch (event) {
        case kApiEvConnect: return RejectConnectConnected(message);
        case kApiEvSave: return RequestSave(message, false);
        case kApiEvControl:
        case kApiEvAbort: return SendControl(message);
        case kApiEvSet: return SetInReady(message);
        case kApiEvInquiry: return SendInquiry(message);
        case kApiEvLiveImage: return OnLiveImage(message);
        case kApiEvSetReply:
        case kApiEvControlReply: return OnSetReply(message);
        case kApiEvInqReply:
        case kApiEvInqReply2: return OnInquiryReply(message);
        case kApiEvInqAll: return SendInquireAll();
        case kApiEvInqAllEnd: return OnInquireAllEnd(message);
        case kApiEvFcSave: return RequestFcSave(message);
        default: common(false); return;
      }

    case S::LiveStart:
    case S::Live:
    case S::LiveSuspend:
      switch (event) {
        case kApiEvConnect: return RejectConnectConnected(message);
        case kApiEvSave:
        case kApiEvFcSave:
        case kApiEvAbort: return RejectCommandBusy(message);
        case kApiEvControl: return SendControl(message);
        case kApiEvSet:
          if (state == S::LiveStart) return SendSet(message);
          return state == S::LiveSuspend ? SetInLiveSuspend(message) : SetInLive(message, false);
        case kApiEvInquiry: return SendInquiry(message);
        case kApiEvLiveStart:
          if (state == S::LiveStart) OpenYcLive();
          return;
        case kApiEvLiveImage: return OnLiveImage(message);
        case kApiEvSetReply:
        case kApiEvControlReply:
          if (state == S::LiveSuspend) return OnLiveSuspendSetReply(message);
          return OnLiveStartSetReply(message);
        case kApiEvInqReply:
        case kApiEvInqReply2: return OnInquiryReply(message);
        case kApiEvInqAll: return SendInquireAll();
        case kApiEvInqAllEnd: return OnInquireAllEnd(message);
        case kApiEvSuspend:
          if (state == S::Live) SuspendYcLive();
          return;
        case kApiEvResume:
          if (state == S::LiveSuspend) OnResumeRequest(message);
          return;
        default: common(false); return;
      }

    case S::LiveStop:
      if (event == kApiEvConnect) return RejectConnectConnected(message);
      if (busyCommand(true)) return;
      if (event == kApiEvLiveImage) {
        DeleteLiveBitmap(reinterpret_cast<std::intptr_t>(message ? message->data : nullptr));
        return;
      }
      if (event == kApiEvSetReply || event == kApiEvControlReply) return OnLiveStopSetReply(message);
      if (event == kApiEvInqReply || event == kApiEvInqReply2) return OnInquiryReply(message);
      if (event == kApiEvInqAll) return RejectInquireAllBusy();
      common(false);
      return;

    case S::SaveInit:
    case S::ImcOpen:
    case S::SaveStart:
    case S::Save:
    case S::SaveAbort:
    case S::ImcClose:
      if (event == kApiEvConnect) return RejectConnectConnected(message);
      // ImcOpen moves on its own abort (17); the other states refuse it with the requests.
      if (busyCommand(state != S::Save && state != S::ImcOpen)) return;
      if (event == kApiEvInqAll) return RejectInquireAllBusy();
      if (event == kApiEvProgress) {
        if (state == S::SaveStart) return DeferSaving(message);
        if (state == S::Save || state == S::SaveAbort || state == S::ImcClose)
          return OnSaving(message, false);
        return;
      }
      if (event == kApiEvSetReply || event == kApiEvControlReply) {
        if (state == S::SaveInit) return OnSaveInitReply(message);
        if (state == S::SaveStart)
          return OnDownloadStartReply(message, kApiEvSaveStarted, kDownloadStart);
        return OnSetReply(message);
      }
      if (event == kApiEvInqReply || event == kApiEvInqReply2) {
        if (state != S::SaveAbort && state != S::ImcClose) return OnSaveInquiryReply(message);
        return OnInquiryReply(message);
      }
      common(false);
      return;

    case S::YCDisconnect:
    case S::IMCDisconnect:
    case S::RMCDisconnect:
      if (event == kApiEvConnect) return RejectConnectConnected(message);
      if (busyCommand(true)) return;
      if (event == kApiEvDisconnect) return RejectDisconnectBusy();
      if (event == kApiEvInqAll) return RejectInquireAllBusy();
      if (event == kApiEvNotification || event == kApiEvStatus || event == kApiEvError ||
          event == kApiEvInqAllEnd)
        common(false);
      return;

    case S::FcSaveInit:
    case S::FcSaveStart:
    case S::FcSave:
    case S::FcSaveAbort:
    case S::FcImcClose:
      if (event == kApiEvConnect) return RejectConnectConnected(message);
      if (busyCommand(state != S::FcSave)) return;
      if (event == kApiEvLiveStart || event == kApiEvLiveStop) return;
      if (event == kApiEvInqAll) return RejectInquireAllBusy();
      if (event == kApiEvSetReply || event == kApiEvControlReply) {
        if (state == S::FcSaveInit) return OnSaveInitReply(message);
        if (state == S::FcSaveStart)
          return OnDownloadStartReply(message, kApiEvFcStarted, kFcDownload);
        return OnSetReply(message);
      }
      if (event == kApiEvInqReply || event == kApiEvInqReply2)
        return OnInquiryReply(message, state != S::FcSaveAbort && state != S::FcImcClose);
      if (state == S::FcSave) {
        if (event == kApiEvFileRefused) {
          if (message && message->data) node_->ReleaseParameter(*static_cast<ZeloFuncParam*>(message->data));
          return AbortRefusedConversion();
        }
        if (event == kApiEvFcStarted) return PostFcStart();
        if (event == kApiEvFcText) return PostFcText(message);
        if (event == kApiEvFcProgress) return PostFcProgress(message);
      }
      // Progress that arrives after the save left FcSave is dropped; its value goes back.
      if (event == kApiEvFcText || event == kApiEvFcProgress) {
        ZeloFuncParam value;
        if (ReadValue(message, value)) node_->ReleaseParameter(value);
        return;
      }
      common(false);
      return;
  }
}

// ---- connection ----

void CApi::ConnectRmc() { Post("RMC", 1001, IntData(node_->HeadNumber())); }
void CApi::ConnectImc() { Post("IMC", 1001, IntData(node_->HeadNumber())); }
void CApi::ConnectYc() { Post("YC", 1001, IntData(node_->HeadNumber())); }
void CApi::DisconnectYc() { Post("YC", 1003, IntData(node_->HeadNumber())); }
void CApi::DisconnectImc() { Post("IMC", 1003, IntData(node_->HeadNumber())); }
void CApi::DisconnectRmc() { Post("RMC", 1003, IntData(node_->HeadNumber())); }

void CApi::OnConnected() {
  node_->connected = 1;
  modeAtCommandStart_ = CatalogueLong(kMode);
  if (modeAtCommandStart_ == kModeSave) node_->saving = true;
  disconnectAfterLive_ = false;
  inquireAllOut_ = false;
  resumePending_ = suspendAfterResume_ = false;
  Respond(kRespConnected, ZeloFuncParam(ZFP_NONE, 0, kDone));
}

void CApi::OnDisconnected() {
  node_->connected = 0;
  // A download the disconnect cut short before it ran (mode 8 asked, file opening, transfer
  // starting) has ended too: a mode Stop after the next connect is a mode command again.
  node_->saving = false;
  Respond(kRespDisconnected, ZeloFuncParam(ZFP_NONE, 0, kDone));
  node_->disconnectEvent.Set();
}

void CApi::OnConnectAborted(CMsgObject* message) {
  const std::int32_t status = message ? DataInt(message->data) : 0;
  Respond(kRespConnected, ZeloFuncParam(ZFP_NONE, 0, status != 0 ? status : kAborted));
}

void CApi::OnConnectStatus(CMsgObject* message) {
  Respond(kRespConnected, ZeloFuncParam(ZFP_NONE, 0, message ? DataInt(message->data) : 0));
}

void CApi::RejectConnectBusy(CMsgObject*) {
  // The connect request is the node's connect record, not an entry of the request list.
  Respond(kRespConnected, ZeloFuncParam(ZFP_NONE, 0, kBusy));
}

void CApi::RejectConnectConnected(CMsgObject*) {
  Respond(kRespConnected, ZeloFuncParam(ZFP_NONE, 0, kAlreadyConnected));
}

void CApi::RejectDisconnectNotConnected() {
  Respond(kRespDisconnected, ZeloFuncParam(ZFP_NONE, 0, kNotConnected));
  node_->disconnectEvent.Set();
}

void CApi::RejectDisconnectBusy() {
  Respond(kRespDisconnected, ZeloFuncParam(ZFP_NONE, 0, kBusy));
  node_->disconnectEvent.Set();
}

void CApi::RejectCommand(CMsgObject* message, std::int32_t status) {
  ZeloFuncParam request;
  if (!ReadValue(message, request)) return;
  ZeloFuncParam answer = request;
  answer.funcId = ReportedId(request.funcId);
  answer.status = status;
  Respond(kRespCommandEnd, answer);
  node_->ReleaseRequest(request);
}

void CApi::RejectCommandBusy(CMsgObject* message) {
  ZeloFuncParam request;
  if (ReadValue(message, request) && SetsFalse(request, kLiveTransfer))
    Respond(kRespNextLive, ZeloFuncParam(ZFP_NONE, 0, kStatusNew));
  RejectCommand(message, kBusy);
}

void CApi::RejectInquireAllNotConnected() {
  if (const ZeloFuncParam* pending = node_->FindParameter(kInquireAll)) {
    ZeloFuncParam copy;
    if (node_->EditRequest(const_cast<ZeloFuncParam*>(pending), [&](ZeloFuncParam& v) { copy = v; }))
      node_->ReleaseRequest(copy);
  }
  Respond(kRespInqAllEnd, ZeloFuncParam(ZFP_NONE, 0, kNotConnected));
}

void CApi::RejectInquireAllBusy() {
  if (ZeloFuncParam* pending = node_->FindParameter(kInquireAll)) {
    ZeloFuncParam copy;
    if (node_->EditRequest(pending, [&](ZeloFuncParam& v) { copy = v; })) node_->ReleaseRequest(copy);
  }
  Respond(kRespInqAllEnd, ZeloFuncParam(ZFP_NONE, 0, kBusy));
}

// ---- commands, sets, inquiries ----

void CApi::SendControl(CMsgObject* message) {
  ZeloFuncParam request;
  if (!ReadValue(message, request)) return;
  auto* pending = static_cast<ZeloFuncParam*>(message->data);
  if (request.funcId == kMode) {
    const std::int32_t current = CatalogueLong(kMode);
    if (request.longValue == current) {
      ZeloFuncParam answer = request;
      answer.status = kModeAlreadySet;
      PostSelf(kApiEvSetReply, node_->PushParameter(answer));
      return;
    }
    if (request.longValue == kModePlay && CatalogueBool(kLoop)) {
      node_->EditRequest(pending, [](ZeloFuncParam& v) { v.longValue = kModeLoopPlay; });
      request.longValue = kModeLoopPlay;
    }
    modeAtCommandStart_ = current;
    StoreLong(kMode, kModeBusy);
  }
  if (!SendWithSlot("RMC", 1032, pending)) {
    if (request.funcId == kMode) StoreLong(kMode, modeAtCommandStart_);
    RejectCommand(message, kBusy);
  }
}

void CApi::SetInReady(CMsgObject* message) {
  ZeloFuncParam request;
  if (!ReadValue(message, request)) return;
  if (SetsTrue(request, kLive)) {
    PostSelf(kApiEvLiveStart, message->data);
    return;
  }
  if (SetsFalse(request, kLiveTransfer)) Respond(kRespNextLive, ZeloFuncParam(ZFP_NONE, 0, kStatusNew));
  SendSet(message);
}

void CApi::SetInLive(CMsgObject* message, bool suspended) {
  ZeloFuncParam request;
  if (!ReadValue(message, request)) return;
  auto* pending = static_cast<ZeloFuncParam*>(message->data);
  const std::int32_t id = request.funcId;
  const bool fromControl = message->sender == nullptr;
  if (node_->host && node_->host->MultiLiveStart() && GetLargeMemoryFlag() == 1 && fromControl &&
      (id == 1077 || id == kChannelSelect || id == kLiveTransfer || id == kChannelSelectValue)) {
    RejectCommand(message, kBusy);
    return;
  }
  if (SetsFalse(request, kLive)) {
    PostSelf(kApiEvLiveStop, message->data);
    return;
  }
  if (!suspended && SetsFalse(request, kLiveTransfer)) {
    node_->EditRequest(pending, [](ZeloFuncParam& v) { v.status = kDone; });
    PostSelf(kApiEvSuspend);
    return;
  }
  if (suspended && SetsTrue(request, kLiveTransfer)) {
    node_->EditRequest(pending, [](ZeloFuncParam& v) { v.status = kDone; });
    resumePending_ = true;
    PostSelf(kApiEvResume, message->data);
    if (GetLargeMemoryFlag() == 0) {
      request.status = kDone;
      Respond(kRespCommandEnd, request);
      node_->ReleaseRequest(request);
    }
    return;
  }
  if (suspended && SetsFalse(request, kLiveTransfer)) {
    // The multi-live rotation's suspend can overtake the resume it asked for before: refused
    // here, it would leave the view transferring once the resume ends.
    if (!fromControl && resumePending_) suspendAfterResume_ = true;
    Respond(kRespNextLive, ZeloFuncParam(ZFP_NONE, 0, kStatusNew));
  }
  SendSet(message);
}

void CApi::SendSet(CMsgObject* message) {
  ZeloFuncParam request;
  if (!ReadValue(message, request)) return;
  auto* pending = static_cast<ZeloFuncParam*>(message->data);
  CDrpParameter& catalogue = node_->catalogue;
  auto complete = [&](std::int32_t status) {
    ZeloFuncParam answer = request;
    answer.status = status;
    Respond(kRespCommandEnd, answer);
    node_->ReleaseRequest(request);
  };
  switch (request.funcId) {
    case kLive:
    case kLiveTransfer:
      complete(kSetRefused);
      return;
    case kLoop:
    case kLocalSetting: {
      ZeloFuncParam stored = request;
      stored.status = kDone;
      catalogue.Update(stored);
      complete(kDone);
      return;
    }
    case kLiveSize:
      // The live channel turns the node's view by the short value; the node goes in the index
      // field (written into the short value, it would replace the angle).
      node_->EditRequest(pending, [&](ZeloFuncParam& v) { v.index = static_cast<std::int16_t>(node_->HeadNumber()); });
      Post("YC", 1033, pending);
      return;
    case kChannelSelect:
      if (GetLargeMemoryFlag() != 0 && request.boolValue != 0) {
        node_->ReleaseRequest(request);
        ZeloFuncParam* select = node_->ReserveRequest(
            ZeloFuncParamW(kChannelSelectValue, GetNodeNumber(), kStatusSet, request.sequence));
        if (!SendWithSlot("RMC", 1033, select)) {
          ZeloFuncParam answer(ZFP_NONE, kChannelSelect, kBusy);
          Respond(kRespCommandEnd, answer);
          node_->ReleaseRequest(*select);
        }
        return;
      }
      complete(request.boolValue != 0 ? kDone : kSetRefused);
      return;
    case kSegmentSelect: {
      const std::int32_t segment = request.type == ZFP_SHORT ? request.shortValue : request.longValue;
      if (segment < 0 || segment >= CatalogueLong(kSegmentCount)) {
        complete(kSetRefused);
        return;
      }
      static constexpr std::int32_t kFollowers[] = {3018, 3019, 3038, 3020, 3039,
                                                    3016, 3017, 3037, 3021, 3046};
      std::vector<ZeloFuncParam> before;
      for (std::int32_t id : kFollowers) {
        ZeloFuncParam value;
        if (catalogue.Get(id, value)) before.push_back(value);
      }
      ZeloFuncParam stored = request;
      stored.status = kDone;
      catalogue.Update(stored);
      for (const ZeloFuncParam& value : before)
        if (IsChanged(catalogue, value)) ReportParameterChanged(value.funcId);
      complete(kDone);
      return;
    }
    default:
      break;
  }
  static constexpr std::int32_t kKeptWhenEqual[] = {2007, 2008, 2020, 2021, 2027, 2028, 2041, 2047, 2048};
  if (GetLargeMemoryFlag() == 1) {
    for (std::int32_t id : kKeptWhenEqual)
      if (id == request.funcId && !IsChanged(catalogue, request)) {
        complete(kDone);
        return;
      }
  }
  if (!SendWithSlot("RMC", 1033, pending)) complete(kBusy);
}

void CApi::SendInquiry(CMsgObject* message) {
  ZeloFuncParam request;
  if (!ReadValue(message, request)) return;
  if (!SendWithSlot("RMC", 1035, static_cast<ZeloFuncParam*>(message->data)))
    RejectCommand(message, kBusy);
}

void CApi::SendInquireAll() {
  // The command channel runs one inquire-all per node and folds a second one into it, which
  // then never gets an end of its own: while one is out, another is answered busy at once.
  if (inquireAllOut_) {
    RejectInquireAllBusy();
    return;
  }
  inquireAllOut_ = true;
  Post("RMC", 1056, IntData(node_->HeadNumber()));
}

void CApi::OnInquireAllEnd(CMsgObject* message) {
  inquireAllOut_ = false;
  ZeloFuncParam reply;
  if (!ReadValue(message, reply)) return;
  ZeloFuncParam answer(ZFP_NONE, reply.type == ZFP_LONG ? reply.longValue : 0, reply.status);
  Respond(kRespInqAllEnd, answer);
  if (ZeloFuncParam* pending = node_->FindParameter(kInquireAll)) {
    ZeloFuncParam copy;
    if (node_->EditRequest(pending, [&](ZeloFuncParam& v) { copy = v; })) node_->ReleaseRequest(copy);
  }
  node_->ReleaseParameter(reply);
}

void CApi::OnSetReply(CMsgObject* message) {
  ZeloFuncParam reply;
  if (!ReadValue(message, reply)) return;
  ZeloFuncParam request;
  ZeloFuncParam* pending = node_->FindRequest(reply.funcId, reply.sequence);
  const bool found =
      pending && node_->EditRequest(pending, [&](ZeloFuncParam& v) { request = v; });
  if (reply.status != kDone && reply.funcId == kMode) StoreLong(kMode, modeAtCommandStart_);
  if (reply.status == kDone && found &&
      ((request.funcId == reply.funcId && request.sequence == reply.sequence &&
        reply.funcId != kMode) ||
       reply.funcId == 3037)) {
    ZeloFuncParam stored = request;
    stored.status = kDone;
    node_->catalogue.Update(stored);
  }
  const bool demanded = found && node_->ReleaseRequest(request);
  if (demanded) {
    switch (reply.funcId) {
      case 4008:
      case kDownloadStart:
      case kDownloadStop:
      case kDownloadAbort:
      case kFcDownload:
        Respond(kRespCommandEnd, ZeloFuncParamL(kMode, 0, reply.status, reply.sequence));
        if (reply.funcId == kDownloadStop || reply.funcId == kDownloadAbort) node_->saving = false;
        break;
      case kChannelSelectValue: {
        ZeloFuncParam answer(ZFP_NONE, kChannelSelect, reply.status);
        answer.sequence = reply.sequence;
        Respond(kRespCommandEnd, answer);
        break;
      }
      default:
        Respond(kRespCommandEnd, reply);
        break;
    }
  } else if (reply.funcId == 3037) {
    for (std::int32_t id : {3016, 3017}) {
      ZeloFuncParam* other = node_->FindRequest(id, reply.sequence);
      ZeloFuncParam copy;
      if (other && node_->EditRequest(other, [&](ZeloFuncParam& v) { copy = v; }) &&
          node_->ReleaseRequest(copy)) {
        copy.status = reply.status;
        Respond(kRespCommandEnd, copy);
        break;
      }
    }
  } else if (reply.funcId == kLiveTransfer) {
    Respond(kRespCommandEnd, reply);
  }
  node_->ReleaseParameter(reply);
}

void CApi::OnInquiryReply(CMsgObject* message, bool saving) {
  ZeloFuncParam reply;
  if (!ReadValue(message, reply)) return;
  if (reply.status == kDone) {
    ZeloFuncParam stored = reply;
    node_->catalogue.Update(stored);
    if (reply.funcId == kSegmentInfo) {
      const bool idle = node_->catalogue.AllBlocksIdle();
      if (idle != CatalogueBool(kBlocksIdle)) {
        StoreBool(kBlocksIdle, idle);
        ReportParameterChanged(kBlocksIdle);
      }
    }
  }
  ZeloFuncParam request;
  ZeloFuncParam* pending = node_->FindRequest(reply.funcId, reply.sequence);
  const bool found =
      pending && node_->EditRequest(pending, [&](ZeloFuncParam& v) { request = v; });
  if (found && node_->ReleaseRequest(request)) {
    Respond(kRespInquiryEnd, reply);
  } else if (saving && retryLog_ && reply.funcId == 1082) {
    ZeloFuncParam value;
    if (node_->catalogue.Get(1082, value)) {
      value.status = kStatusInquiry;
      ZeloFuncParam* again = node_->ReserveRequest(value);
      if (!SendWithSlot("RMC", 1035, again)) node_->ReleaseRequest(*again);
    }
  } else if (node_->host) {
    char text[128];
    std::snprintf(text, sizeof text, "Inq %d reply of command that is not demanded. Node[%d], status[%d]\n",
                  reply.funcId, GetNodeNumber(), reply.status);
    node_->host->ControlTrace(text);
  }
  node_->ReleaseParameter(reply);
}

void CApi::OnNotification(CMsgObject* message) {
  ZeloFuncParam notice;
  if (!ReadValue(message, notice)) return;
  ZeloFuncParam value = notice;
  value.status = kDone;
  CDrpParameter& catalogue = node_->catalogue;
  bool report = true;
  const auto changed = [&](std::initializer_list<std::int32_t> ids) {
    for (std::int32_t id : ids) ReportParameterChanged(id);
  };
  if (notice.status == kParameterChanged || notice.status == kFrameChanged) {
    switch (notice.funcId) {
      case 2049:
        changed({2049, 2057});
        catalogue.Update(value);
        report = false;
        break;
      case 3049:
        changed({3049, 3057});
        catalogue.Update(value);
        report = false;
        break;
      case 3032:
      case 3040:
        report = false;
        break;
      case 3033:
        changed({3065});
        break;
      case 3037:
        catalogue.Update(value);
        changed({3016, 3017, 3037, 3046});
        report = false;
        break;
      case kSegmentInfo:
        // Only a sign that the blocks changed (the play inquiry-all ends with an empty one): the
        // blocks are in the catalogue already, and the empty text would replace block 0.
        catalogue.RefreshBlockParams(-1);
        changed({3020, 3018, 3019, 3038, 3021, 3016, 3017, 3037, 3039, 3046, 3056});
        break;
      case kDownloadStop:
        PostSelf(kApiEvCloseByCamera, IntData(16));
        report = false;
        break;
      default: {
        const std::int32_t id = notice.funcId;
        if (!IsChanged(catalogue, value) || id == 2024 || id == 2029 || id == 3027 || id == 5008) {
          if (id == 2029) {
            catalogue.Update(value);
          } else {
            report = false;
          }
          break;
        }
        catalogue.Update(value);
        if (id == kChannelSelectValue) {
          ReportParameterChanged(kChannelSelect);
          report = false;
        }
        break;
      }
    }
  } else if (notice.status == kModeChanged) {
    const std::int32_t mode = notice.type == ZFP_LONG ? notice.longValue : 0;
    if (mode == kModeArm) {
      catalogue.ClearBlockInfo(true);
      catalogue.RefreshBlockParams(-1);
      changed({3020, 3018, 3019, 3038, 3016, 3017, 3037, 3039, 3021, 3037, 3033, 3056, 3065});
    } else if (mode == kModeSave) {
      PostSelf(kApiEvSaveReady);
    }
    if (!IsEndNotice(mode)) {
      modeAtCommandStart_ = mode;
      StoreLong(kMode, mode);
    }
  }
  if (report) Respond(kRespNotice, notice);
  node_->ReleaseParameter(notice);
}

void CApi::ReportStatusError(CMsgObject* message) {
  // The channels report a status word.
  char text[160];
  std::snprintf(text, sizeof text, "Error occured. status = %d, Msg = %s\n",
                message ? DataInt(message->data) : 0, "");
  node_->WriteErrLog(text);
}

}  // namespace zeloax3
