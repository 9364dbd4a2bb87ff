// The API channel's live view and downloads.
//
// The live-image channel opens and closes a node's view (1026/1024, 1031/1025), suspends and
// resumes it (1068/1069, 1070/1071); those messages carry the node's head number. The camera
// itself is asked to start and stop live (1021) and to select a head's channel (4012) through
// the command channel. A download puts the camera into mode 8, has the download channel open
// the recorded file, starts the camera's transfer (L_BDP_START, 5004; 7000 with format
// conversion) and reports SaveStarted, the progress and SaveEnd.

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "zeloax3/API/Api.h"
#include "zeloax3/Threads/ZeloThManage.h"
#include "zeloax3/Util/Tick.h"
#include "zeloax3/YC/Yc.h"

namespace zeloax3 {

namespace {

constexpr std::int32_t kLive = 1021;
constexpr std::int32_t kMode = 1028;
constexpr std::int32_t kTotalSize = 1049;
constexpr std::int32_t kLiveTransfer = 1080;
constexpr std::int32_t kRetryCounter = 1082;
constexpr std::int32_t kChannelSelectValue = 4012;
constexpr std::int32_t kDownloadStart = 5004;
constexpr std::int32_t kDownloadAbort = 5006;
constexpr std::int32_t kFcDownload = 7000;
constexpr std::int32_t kModeSave = 8;
constexpr std::int32_t kStatusNoSaveDirectory = 27;
constexpr std::int32_t kStartPriority = 4;

// The folder part of a path ('/' separated), without the file name.
std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A folder the recorded file may be written into: an existing directory whose name holds none
// of the characters a file name may not hold.
bool IsSaveDirectory(const std::string& path) {
  if (path.empty()) return false;
  if (path.find_first_of("?*<>\"|\\") != std::string::npos) return false;
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::int32_t LowWord(std::int64_t value) { return static_cast<std::int32_t>(value & 0xFFFFFFFF); }

}  // namespace

// ---- live ----

// The live-image channel of the node's connection (the group leader's), or null.
static CYc* LiveChannel(CZeloThreadManager* node) {
  CVeyTTThread* channel = node->FindChannel("YC");
  if (channel == nullptr && node->Parent() != nullptr) channel = node->Parent()->FindChannel("YC");
  return dynamic_cast<CYc*>(channel);
}

void CApi::StartLive(CMsgObject* message) {
  ZeloFuncParam request;
  if (!ReadValue(message, request)) return;
  CYc* yc = LiveChannel(node_);
  // Another head of the camera already shows live: only this node's view is opened.
  const bool running = yc != nullptr && yc->IsAnyNodeLive();
  if (!running && !SendWithSlot("RMC", 1033, static_cast<ZeloFuncParam*>(message->data))) {
    RejectCommand(message, 1);
    PostSelf(kApiEvLiveClosed);  // back to Ready: the camera was not asked
    return;
  }
  if (yc) yc->MarkNodeOpening(node_->HeadNumber());
  if (running) {
    auto* pending = static_cast<ZeloFuncParam*>(message->data);
    node_->EditRequest(pending, [&](ZeloFuncParam& v) {
      liveStartTag_ = v.sequence;
      v.status = 0;
    });
    Post("YC", 1026, IntData(node_->HeadNumber()));
  }
}

void CApi::OpenYcLive() { Post("YC", 1026, IntData(node_->HeadNumber())); }

void CApi::OnLiveStartSetReply(CMsgObject* message) {
  ZeloFuncParam reply;
  if (!ReadValue(message, reply)) return;
  if (reply.funcId == kLive) {
    ZeloFuncParam* pending = node_->FindRequestLike(reply);
    if (pending) {
      node_->EditRequest(pending, [&](ZeloFuncParam& v) {
        liveStartTag_ = v.sequence;
        v.status = reply.status;
      });
    }
    if (reply.status == 0) {
      node_->catalogue.SetLiveOn();
      Post("YC", 1026, IntData(node_->HeadNumber()));
      node_->ReleaseParameter(reply);
      return;
    }
    if (CYc* yc = LiveChannel(node_)) yc->MarkNodeRefused(node_->HeadNumber());
    Post("YC", 1031, IntData(node_->HeadNumber()));
  } else if (reply.funcId == kChannelSelectValue) {
    if (ZeloFuncParam* pending = node_->FindParameter(kChannelSelectValue))
      node_->EditRequest(pending, [&](ZeloFuncParam& v) { v.status = reply.status; });
  }
  OnSetReply(message);
}

void CApi::OnLiveSuspended() {
  node_->catalogue.SetLiveOn();
  node_->catalogue.SetLiveShownOff();
  ZeloFuncParam* pending = node_->FindRequest(kLive, liveStartTag_);
  if (pending == nullptr) pending = node_->FindParameter(kLiveTransfer);
  ZeloFuncParam request;
  if (pending && node_->EditRequest(pending, [&](ZeloFuncParam& v) { request = v; })) {
    Respond(kRespCommandEnd, request);
    if (node_->host && node_->host->LiveAutoStart() && request.funcId == kLive && request.boolValue != 0) {
      resumePending_ = true;
      PostSelf(kApiEvResume);
    }
    node_->ReleaseRequest(request);
  }
  Respond(kRespNextLive, ZeloFuncParam(ZFP_NONE, 0, kStatusNew));
}

void CApi::OnResumeRequest(CMsgObject* message) {
  if (GetLargeMemoryFlag() != 0) {
    ZeloFuncParam* select = node_->ReserveRequest(
        ZeloFuncParamW(kChannelSelectValue, GetNodeNumber(), kStatusSet, -1));
    channelSelect_->SetShort(GetNodeNumber());
    if (!SendWithSlot("RMC", 1033, select)) {
      node_->ReleaseRequest(*select);
      resumePending_ = suspendAfterResume_ = false;
      // No slot for the head's selection: the container's resume request ends busy.
      if (message && message->data) RejectCommand(message, 1);
    }
    return;
  }
  Post("YC", 1070, IntData(node_->HeadNumber()));
}

void CApi::OnLiveSuspendSetReply(CMsgObject* message) {
  ZeloFuncParam reply;
  if (!ReadValue(message, reply)) return;
  if (reply.funcId == kChannelSelectValue) {
    ZeloFuncParam* pending = node_->FindParameter(kLiveTransfer);
    bool selectRequest = false;
    if (pending) {
      node_->EditRequest(pending, [&](ZeloFuncParam& v) { v.status = reply.status; });
    } else {
      selectRequest = node_->FindParameter(kChannelSelectValue) != nullptr;
    }
    if (reply.status == 0 && !selectRequest) {
      node_->catalogue.Update(reply);
      Post("YC", 1070, IntData(node_->HeadNumber()));
    }
  }
  OnSetReply(message);
}

void CApi::OnLiveStarted() {
  node_->catalogue.SetLiveShownOn();
  resumePending_ = false;
  if (suspendAfterResume_) {
    suspendAfterResume_ = false;
    PostSelf(kApiEvSuspend);
  }
  ZeloFuncParam* pending = node_->FindRequest(kLive, liveStartTag_);
  if (pending == nullptr) pending = node_->FindParameter(kLiveTransfer);
  ZeloFuncParam request;
  if (pending && node_->EditRequest(pending, [&](ZeloFuncParam& v) { request = v; })) {
    Respond(kRespCommandEnd, request);
    node_->ReleaseRequest(request);
  }
}

void CApi::SuspendYcLive() { Post("YC", 1068, IntData(node_->HeadNumber())); }

void CApi::ResumeYcLive() { Post("YC", 1070, IntData(node_->HeadNumber())); }

void CApi::StopLive(CMsgObject* message) {
  resumePending_ = suspendAfterResume_ = false;
  ZeloFuncParam request;
  ZeloFuncParam* pending = nullptr;
  const bool withRequest = message && message->data && ReadValue(message, request);
  CYc* yc = LiveChannel(node_);
  if (yc && !yc->RemoveNode(node_->HeadNumber())) {
    // Another head still shows live: only this node's view is closed.
    if (withRequest)
      node_->EditRequest(static_cast<ZeloFuncParam*>(message->data), [&](ZeloFuncParam& v) {
        liveStopTag_ = v.sequence;
        v.status = 0;
      });
    Post("YC", 1031, IntData(node_->HeadNumber()));
    return;
  }
  if (withRequest) {
    pending = static_cast<ZeloFuncParam*>(message->data);
  } else {
    pending = node_->ReserveRequest(ZeloFuncParamB(kLive, 0, kStatusSet, GetNodeNumber()));
    liveStopTag_ = GetNodeNumber();
  }
  if (!SendWithSlot("RMC", 1033, pending)) {
    // No slot for the camera's stop: the view is closed all the same.
    Post("YC", 1031, IntData(node_->HeadNumber()));
  }
}

void CApi::OnLiveStopSetReply(CMsgObject* message) {
  ZeloFuncParam reply;
  if (!ReadValue(message, reply)) return;
  if (reply.funcId == kLive) {
    if (ZeloFuncParam* pending = node_->FindRequestLike(reply)) {
      node_->EditRequest(pending, [&](ZeloFuncParam& v) {
        liveStopTag_ = v.sequence;
        v.status = reply.status;
      });
    }
    if (reply.status == 0 || disconnectAfterLive_) {
      node_->catalogue.SetLiveOff();
      Post("YC", 1031, IntData(node_->HeadNumber()));
      node_->ReleaseParameter(reply);
      return;
    }
    PostSelf(kApiEvLiveOpened, IntData(GetNodeNumber()));
  }
  OnSetReply(message);
}

void CApi::OnLiveStopped() {
  node_->catalogue.SetLiveOff();
  node_->catalogue.SetLiveShownOff();
  ZeloFuncParam request;
  ZeloFuncParam* pending = node_->FindRequest(kLive, liveStopTag_);
  if (pending && node_->EditRequest(pending, [&](ZeloFuncParam& v) { request = v; })) {
    if (request.status < 0) request.status = 0;
    Respond(kRespCommandEnd, request);
    node_->ReleaseRequest(request);
  }
  if (disconnectAfterLive_) {
    disconnectAfterLive_ = false;
    PostSelf(1003);
  }
}

void CApi::OnLiveImage(CMsgObject* message) {
  ZeloRespParam record(ZeloFuncParam(ZFP_LONG, 0, 0), kRespLiveImage, GetNodeNumber());
  const auto handle = reinterpret_cast<std::intptr_t>(message ? message->data : nullptr);
  record.longValue = static_cast<std::int32_t>(handle);
  record.SetBitmap(handle);
  if (node_->host) node_->host->PostResponse(record);
  node_->StampLiveFrame();
}

// ---- downloads ----

void CApi::RequestSave(CMsgObject* message, bool conversion) {
  ZeloFuncParam request;
  if (!ReadValue(message, request)) return;
  const std::int32_t id = conversion ? kFcDownload : kDownloadStart;
  // The format-conversion download writes into the output folder of the node's conversion
  // settings (FcSave stores it there).
  const std::string directory =
      conversion ? node_->CopyFcParams().outputFolder : DirectoryOf(request.text.str());
  if (!IsSaveDirectory(directory)) FailSaveDirectory(id, directory, errno);
  PostSelf(conversion ? kApiEvFcSaveChecked : kApiEvSaveChecked, message->data);
}

void CApi::FailSaveDirectory(std::int32_t parameterId, const std::string& directory, int osError) {
  if (ZeloFuncParam* pending = node_->FindParameter(parameterId)) {
    ZeloFuncParam copy;
    if (node_->EditRequest(pending, [&](ZeloFuncParam& v) { copy = v; })) node_->ReleaseRequest(copy);
  }
  Respond(kRespCommandEnd, ZeloFuncParamL(kMode, 0, kStatusNoSaveDirectory, -1));
  throw ApiFindNotSaveDir(__LINE__, directory, osError);
}

void CApi::BeginSave(CMsgObject* message) {
  ZeloFuncParam request;
  if (ReadValue(message, request)) {
    // The download channel knows the nodes of its connection by head number.
    download_.node = node_->HeadNumber();
    download_.path = request.text.str();
  }
  node_->saving = true;
  StoreLong(kMode, kModeSave);
  deferred_.clear();
  ZeloFuncParam mode;
  if (node_->catalogue.Get(kMode, mode)) {
    mode.status = kStatusControl;
    mode.timeStamp = GetTickCount();
    ZeloFuncParam* pending = node_->ReserveRequest(mode);
    if (!SendWithSlot("RMC", 1032, pending)) {
      node_->ReleaseRequest(*pending);
      PostSelf(kApiEvSaveRefused);
    }
  }
  if (retryLog_) {
    ZeloFuncParam counter;
    if (node_->catalogue.Get(kRetryCounter, counter)) {
      counter.status = kStatusInquiry;
      counter.timeStamp = GetTickCount();
      ZeloFuncParam* pending = node_->ReserveRequest(counter);
      if (!SendWithSlot("RMC", 1035, pending)) node_->ReleaseRequest(*pending);
    }
  }
}

void CApi::OnSaveInitReply(CMsgObject* message) {
  ZeloFuncParam reply;
  if (ReadValue(message, reply) && reply.funcId == kMode && reply.status != 0)
    PostSelf(kApiEvSaveRefused);
  OnSetReply(message);
}

void CApi::FailSaveInit(std::int32_t parameterId, std::int32_t status) {
  ZeloFuncParam request;
  ZeloFuncParam* pending = node_->FindParameter(parameterId);
  const bool found = pending && node_->EditRequest(pending, [&](ZeloFuncParam& v) { request = v; });
  if (found && node_->ReleaseRequest(request)) {
    Respond(kRespCommandEnd, ZeloFuncParamL(kMode, 0, status, -1));
  } else if (node_->host) {
    char text[128];
    std::snprintf(text, sizeof text, "Set %d reply of command that is not demanded. Node[%d], status[%d]\n",
                  parameterId, GetNodeNumber(), status);
    node_->host->ControlTrace(text);
  }
  node_->saving = false;
}

void CApi::OpenDownloadFile(bool conversion) { Post("IMC", conversion ? 1072 : 1009, &download_); }

void CApi::StartDownload(std::int32_t parameterId) {
  ZeloFuncParam total;
  const std::int32_t size = node_->catalogue.Get(kTotalSize, total) ? LowWord(total.quadValue) : 0;
  const std::int32_t started = parameterId == kFcDownload ? kApiEvFcStarted : kApiEvSaveStarted;
  if (skipStart_) {
    PostSelf(started, IntData(size), kStartPriority);
    ZeloFuncParam request;
    ZeloFuncParam* pending = node_->FindParameter(parameterId);
    if (pending && node_->EditRequest(pending, [&](ZeloFuncParam& v) { request = v; })) {
      request.status = 0;
      CMsgObject reply(name, 1037, 0, node_->PushParameter(request));
      OnSetReply(&reply);
    }
    return;
  }
  ZeloFuncParam start;
  if (!node_->catalogue.Get(parameterId, start)) return;
  start.status = kStatusSet;
  // The catalogue's copy carries the time of its last update: the request's time-out counts
  // from now.
  start.timeStamp = GetTickCount();
  ZeloFuncParam* pending = node_->ReserveRequest(start);
  if (!SendWithSlot("RMC", 1033, pending)) {
    node_->ReleaseRequest(*pending);
    FailSaveInit(parameterId, 1);
  }
}

void CApi::OnDownloadStartReply(CMsgObject* message, std::int32_t successEvent,
                                std::int32_t parameterId) {
  ZeloFuncParam reply;
  if (!ReadValue(message, reply)) return;
  auto* transit = static_cast<ZeloFuncParam*>(message->data);
  if (reply.funcId == parameterId) {
    if (reply.status == 0) {
      ZeloFuncParam total;
      const std::int32_t size = node_->catalogue.Get(kTotalSize, total) ? LowWord(total.quadValue) : 0;
      PostSelf(successEvent, IntData(size), kStartPriority);
    } else {
      // The camera refused the transfer: the download is closed again (the request ends
      // with the camera's status below), or the node would wait in SaveStart for ever. A
      // conversion save takes its own refusal (14), which closes the download channel's
      // conversion and ends with FcEnd; the refusal is also raised as an error, as every other
      // conversion that ends without its output.
      PostSelf(parameterId == kFcDownload ? kApiEvFcStartRefused : kApiEvClose);
      if (parameterId == kFcDownload)
        RaiseError(ulvoException("zeloax3/API/Api", __LINE__, reply.status, 0,
                                 "FC transfer start refused by the camera."));
    }
    // The channel's own start command goes; the reply completes the container's request.
    node_->ReleaseRequest(reply);
    ZeloFuncParam request;
    ZeloFuncParam* pending = node_->FindParameter(parameterId);
    if (pending && node_->EditRequest(pending, [&](ZeloFuncParam& v) { request = v; })) {
      transit->sequence = request.sequence;
    }
  }
  OnSetReply(message);
}

void CApi::OnSaving(CMsgObject* message, bool defer) {
  ZeloFuncParam progress;
  if (!ReadValue(message, progress)) return;
  node_->ReleaseParameter(progress);
  ZeloRespParam record(ZeloFuncParamQ(0, progress.quadValue, kStatusNew, progress.sequence),
                       kRespSaving, GetNodeNumber());
  record.block = progress.block;
  if (defer) {
    deferred_.push_back(record);
  } else if (node_->host) {
    node_->host->PostResponse(record);
  }
}

void CApi::OnSaveStarted() {
  ZeloFuncParam total;
  const std::int64_t size = node_->catalogue.Get(kTotalSize, total) ? total.quadValue : 0;
  Respond(kRespSaveStarted, ZeloFuncParamQ(kTotalSize, size, 0, -1));
  if (node_->host)
    for (const ZeloRespParam& record : deferred_) node_->host->PostResponse(record);
  deferred_.clear();
  PostToRmc(1062);
}

void CApi::AbortSave(CMsgObject* message) {
  ZeloFuncParam request;
  if (!ReadValue(message, request)) return;
  if (!SendWithSlot("RMC", 1032, static_cast<ZeloFuncParam*>(message->data)))
    RejectCommand(message, 1);
}

void CApi::AbortRefusedConversion() {
  // The download channel cannot convert: the camera's transfer is aborted, and the camera's
  // end of it closes the conversion save.
  ZeloFuncParam abort;
  if (!node_->catalogue.Get(kDownloadAbort, abort)) return;
  abort.status = kStatusControl;
  abort.timeStamp = GetTickCount();
  PostSelf(kApiEvAbort, node_->ReserveRequest(abort));
}

void CApi::CloseDownloadFile(bool conversion) {
  node_->saving = false;
  Post("IMC", conversion ? 1017 : 1016);
}

void CApi::OnSaveEnded(bool conversion) {
  node_->saving = false;
  Respond(conversion ? kRespFcEnd : kRespSaveEnd, ZeloFuncParam(ZFP_NONE, 0, kStatusNew));
  PostToRmc(1061);
}

void CApi::PostFcStart() {
  ZeloFuncParam total;
  const std::int32_t size = node_->catalogue.Get(kTotalSize, total) ? LowWord(total.quadValue) : 0;
  Respond(kRespFcStart, ZeloFuncParamL(0, size, 0, -1));
}

void CApi::PostFcText(CMsgObject* message) {
  ZeloFuncParam value;
  if (!ReadValue(message, value)) return;
  node_->ReleaseParameter(value);
  ZeloFuncParam text = ZeloFuncParamS(0, value.text, 0, value.sequence);
  Respond(kRespFcIng, text);
}

// The preview picture travels as a copy of its bytes: the converter writes the next frame over
// its own buffer while the event is on its way.
void CApi::PostFcProgress(CMsgObject* message) {
  ZeloFuncParam value;
  if (!ReadValue(message, value)) return;
  node_->ReleaseParameter(value);
  Respond(kRespFcPtrate, ZeloFuncParamS(0, value.text, 0, value.sequence));
}

}  // namespace zeloax3
