#pragma once
// The node's API channel "API": every request of the control for the node enters here, posted
// by the node's thread manager. It owns the node's connection state machine (ApiHandler.h):
// it connects and disconnects the command (RMC), download (IMC) and live-image (YC) channels in
// a fixed order, accepts or refuses each request by its state, lends commands, sets and
// inquiries to the command channel in command slots, pairs every reply with its pending request
// by parameter id and tag, keeps a few parameters locally, follows the camera's notifications,
// and answers every request exactly once with a response record for the response thread.
//
// Statuses the channel answers itself: 0 done, 1 busy (also when all 32 command slots are
// lent), 2 already connected, 3 not connected, 5 connect aborted, 11 set refused, 19 mode
// already set, 27 no save directory; any other status is the camera's.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "zeloax3/API/ApiHandler.h"
#include "zeloax3/Threads/IfApiRmc.h"
#include "zeloax3/Threads/VeyTTThread.h"
#include "zeloax3/Threads/ZeloRespParam.h"

namespace zeloax3 {

class CZeloThreadManager;

// The download request handed to the download channel by address.
struct CIfApiImc {
  std::int32_t node = 0;
  std::string path;
};

// The save directory of a download is not there (code 102, "[%s]  Not Found Save Directry").
class ApiFindNotSaveDir : public ulvoException {
 public:
  ApiFindNotSaveDir(int line, const std::string& directory, int osError)
      : ulvoException("zeloax3/API/Api", line, 102, osError, "[" + directory + "]  Not Found Save Directry") {}
};

class CApi : public CVeyTTThread, public CApiRequestSource {
 public:
  static constexpr std::size_t kSlotCount = 32;
  // Failure status of a download whose mode 8 the camera refused (the event carries none).
  static constexpr std::int32_t kStatusSaveRefused = 9;

  explicit CApi(CZeloThreadManager* owner);
  ~CApi() override;

  void BindChannels() override;
  CApiRmcRing& RequestRing() override { return slots_; }

  CApiHandler& Handler() { return handler_; }
  // The current state's id (the channel's own thread; tests read it after the channel is idle).
  ApiState CurrentState() const;
  CZeloThreadManager* Node() const { return node_; }
  std::int32_t ModeAtCommandStart() const { return modeAtCommandStart_; }
  bool DisconnectAfterLive() const { return disconnectAfterLive_; }

  // ---- guards ----
  // Runs a step; failures as the header of ApiHandler.h says (`hook`: the error hook first).
  template <class Prefix, class Op>
  void Guard(const Prefix& prefix, Op&& op);

  // ---- entry steps and the handling of events without a transition ----
  void Enter(ApiState state, CMsgObject* message);
  void Unhandled(ApiState state, std::int32_t event, CMsgObject* message);

  // ---- connection ----
  void ConnectRmc();
  void ConnectImc();
  void ConnectYc();
  void DisconnectYc();
  void DisconnectImc();
  void DisconnectRmc();
  void OnConnected();
  void OnDisconnected();
  void OnConnectAborted(CMsgObject* message);
  void OnConnectStatus(CMsgObject* message);
  void RejectConnectBusy(CMsgObject* message);
  void RejectConnectConnected(CMsgObject* message);
  void RejectDisconnectNotConnected();
  void RejectDisconnectBusy();
  void RejectCommand(CMsgObject* message, std::int32_t status);
  void RejectCommandNotConnected(CMsgObject* message) { RejectCommand(message, kStatusNotConnectedCode); }
  void RejectCommandBusy(CMsgObject* message);
  void RejectInquireAllNotConnected();
  void RejectInquireAllBusy();
  void MarkDisconnectAfterLive() { disconnectAfterLive_ = true; }

  // ---- commands, sets, inquiries ----
  void SendControl(CMsgObject* message);
  void SendSet(CMsgObject* message);
  void SetInReady(CMsgObject* message);
  void SetInLive(CMsgObject* message, bool suspended);
  void SetInLiveSuspend(CMsgObject* message) { SetInLive(message, true); }
  void SendInquiry(CMsgObject* message);
  void SendInquireAll();
  void OnInquireAllEnd(CMsgObject* message);
  void OnSetReply(CMsgObject* message);
  void OnInquiryReply(CMsgObject* message, bool saving = false);
  // An inquiry answered while a download runs (its values are the download's).
  void OnSaveInquiryReply(CMsgObject* message) { OnInquiryReply(message, true); }
  void OnNotification(CMsgObject* message);
  void ReportStatusError(CMsgObject* message);
  // An error record as DrpError; `hook` calls the node's error hook first.
  void SendErrorEvent(const ulvoException& error, bool hook);

  // ---- live ----
  void StartLive(CMsgObject* message);
  void OpenYcLive();
  void OnLiveStartSetReply(CMsgObject* message);
  void OnLiveSuspended();
  void OnResumeRequest(CMsgObject* message);
  void OnLiveSuspendSetReply(CMsgObject* message);
  void OnLiveStarted();
  void SuspendYcLive();
  void ResumeYcLive();
  void StopLive(CMsgObject* message);
  void OnLiveStopSetReply(CMsgObject* message);
  void OnLiveStopped();
  void OnLiveImage(CMsgObject* message);

  // ---- downloads ----
  void RequestSave(CMsgObject* message, bool conversion);
  void RequestFcSave(CMsgObject* message) { RequestSave(message, true); }
  // A save directory that is not there: the request ends with status 27 and the error 203.
  [[noreturn]] void FailSaveDirectory(std::int32_t parameterId, const std::string& directory, int osError);
  void BeginSave(CMsgObject* message);
  void OnSaveInitReply(CMsgObject* message);
  void FailSaveInit(std::int32_t parameterId, std::int32_t status);
  void OpenDownloadFile(bool conversion);
  void OpenFcDownloadFile() { OpenDownloadFile(true); }
  // The download channel could not open the file: the download's request ends with `status`.
  void FailSaveOpen(std::int32_t status) { FailSaveInit(5004, status); }
  void StartDownload(std::int32_t parameterId);
  void OnDownloadStartReply(CMsgObject* message, std::int32_t successEvent, std::int32_t parameterId);
  void OnSaving(CMsgObject* message, bool defer);
  // Progress before the camera has confirmed the download's start: kept for later.
  void DeferSaving(CMsgObject* message) { OnSaving(message, true); }
  void OnSaveStarted();
  void AbortSave(CMsgObject* message);
  void CloseDownloadFile(bool conversion);
  void CloseFcDownloadFile() { CloseDownloadFile(true); }
  // The download channel cannot go on with the conversion (no converter, a refused recording,
  // a failed output): the camera's transfer is aborted.
  void AbortRefusedConversion();
  void OnSaveEnded(bool conversion);
  void OnFcSaveEnded() { OnSaveEnded(true); }
  // A message to the command channel ("RMC").
  void PostToRmc(std::int32_t id, void* data = nullptr) { Post("RMC", id, data); }
  void PostFcStart();
  void PostFcText(CMsgObject* message);
  void PostFcProgress(CMsgObject* message);

  // The same operations under the names the conversion while downloading gives them.
  void CheckFcSaveRequest(CMsgObject* message) { RequestFcSave(message); }
  void StartFcSaveInit(CMsgObject* message) { BeginSave(message); }
  void OnModeReply(CMsgObject* message) { OnSaveInitReply(message); }
  void OnStartReply(CMsgObject* message, std::int32_t nextEvent, std::int32_t parameterId) {
    OnDownloadStartReply(message, nextEvent, parameterId);
  }
  void OpenImcFcSave() { OpenFcDownloadFile(); }
  void FireFcEnded() { OnFcSaveEnded(); }
  void ReplySaveOpenFail(std::int32_t status) { FailSaveOpen(status); }
  void ForwardAbort(CMsgObject* message) { AbortSave(message); }
  void CloseImc() { CloseFcDownloadFile(); }
  void RefuseWhileBusy(CMsgObject* message) { RejectCommandBusy(message); }
  void OnInqReply(CMsgObject* message) { OnInquiryReply(message); }
  void OnCameraNotice(CMsgObject* message) { OnNotification(message); }

  // ---- small operations ----
  // Takes a free command slot for the value; null when all are lent.
  CIfApiRmc* TakeSlot(ZeloFuncParam* value);
  // Lends the value to RMC in a slot as `id`; false (nothing posted) when no slot is free.
  bool SendWithSlot(const char* peer, std::int32_t id, ZeloFuncParam* value);
  void Respond(std::int32_t kind, const ZeloFuncParam& value);
  // Copies the request a message carries; false when there is none.
  bool ReadValue(CMsgObject* message, ZeloFuncParam& out) const;
  void PostSelf(std::int32_t id, void* data = nullptr, std::int32_t priority = kNormalPriority);
  // Kind 5 (ParameterChanged) with the catalogue's value of the id.
  void ReportParameterChanged(std::int32_t id);
  bool CatalogueBool(std::int32_t id) const;
  std::int32_t CatalogueLong(std::int32_t id) const;
  void StoreBool(std::int32_t id, bool value);
  void StoreLong(std::int32_t id, std::int32_t value);

  static constexpr std::int32_t kStatusNotConnectedCode = 3;

 private:
  CZeloThreadManager* node_;
  CApiHandler handler_;
  std::int32_t modeAtCommandStart_ = 0;
  ZeloFuncParam* channelSelect_;  // parameter 4012 (short), owned
  std::int32_t liveStartTag_ = -1;
  std::int32_t liveStopTag_ = -1;
  bool skipStart_ = false;
  bool disconnectAfterLive_ = false;
  bool retryLog_ = false;
  // An inquire-all of this node is with the command channel and its end has not come back.
  bool inquireAllOut_ = false;
  // The view's resume is under way (LiveSuspend asked for it, Live not reached yet), and the
  // response thread's suspend that came meanwhile, carried out once Live is reached.
  bool resumePending_ = false;
  bool suspendAfterResume_ = false;
  std::vector<ZeloRespParam> deferred_;
  CApiRmcRing slots_;
  CIfApiImc download_;
};

template <class Prefix, class Op>
void CApi::Guard(const Prefix& prefix, Op&& op) {
  RunGuarded(prefix, 101, "zeloax3/API/Api", "os error occured.", op,
             [&](const ulvoException& error) { SendErrorEvent(error, true); });
}

// Deletes a live image's bitmap handle that no one takes any more.
void DeleteLiveBitmap(std::intptr_t handle);

}  // namespace zeloax3
