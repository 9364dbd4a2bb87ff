#pragma once
// The camera controller of the two camera-server generations: every controller operation goes
// to the owned camera-server manager for one camera node or for every node (node 0). It adds
// the servers' completion rules (statuses 0, 3 and 19 are success), typed parameter getters,
// set-and-wait variants, the attention wait after a parameter change and the live-image
// rendezvous. CZeloV6Ctl (WK series) and the V5 controller (QV series) derive from it and
// supply the manager, the node table, the owner's report message, the counts and the live-image
// forwarding.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/camctl/AttentionWait.h"
#include "common/camctl/CamCtlBase.h"
#include "common/camctl/WaitEventParam.h"
#include "ulvolib/Utility/ulvoException.h"

namespace pelmora {

class CZeloManageBase;
class CLiveData;

// Completion codes of the commands this controller adds.
inline constexpr int kCodeServerStop = 1557;  // L_STOP
inline constexpr int kCodeFcSave = 7000;
// Parameter ids whose one-node wait succeeds whatever status completes it (the servers map
// them to the play and save frame ranges).
inline constexpr int kIdPlayRangeAlt = 3521;
inline constexpr int kIdSaveRangeAlt = 3522;
// Parameters answered from the node's live status instead of a text.
inline constexpr int kIdLive = 1900;
inline constexpr int kIdLiveAlt = 1901;

// Raised by the typed getters; the text ("GetLong(%d , %ld)\n" ...) is what the camera
// documents show in a message box.
class CCamCtlError : public ulvo::ulvoException {
 public:
  CCamCtlError(const char* file, int line, std::string text)
      : ulvoException(file, line, 0, 0, std::move(text)) {}
  const std::string& Text() const { return message; }
};

class CDraloCtl : public CCamCtlBase {
 public:
  ~CDraloCtl() override;

  bool SetParameter(int16_t node, int id, const std::string& value) override;
  bool GetParameter(int16_t node, int id, std::string& out) override;
  bool View(int16_t node) override;
  bool Arm(int16_t node) override;
  bool Rec(int16_t node) override;
  bool LoopPlay(int16_t node) override;
  bool Stop(int16_t node) override;
  bool Save(int16_t node, const std::string& fileName) override;
  bool LiveStart(int16_t node) override;
  bool LiveStop(int16_t node) override;
  bool PrepareCommand(int16_t node, int code, const std::string& value, bool& followUp) override;
  bool WaitComplete(int16_t node, bool followUp) override;
  // A set that did not go out leaves no attention events behind for a later wait.
  void AbandonFollowUp(int16_t node, bool followUp) override;
  bool IsStatusOk(int32_t status) override;
  void SetOwnerWindow(Owner owner) override;
  bool ChecksStatuses() override;
  bool IsConnected(int16_t node) override;
  bool IsAnyConnected(int16_t node) override;

  // Low and high of a "%ld %ld" text; raises when it cannot be read or is empty.
  virtual bool GetRange(int16_t node, int id, long& low, long& high);
  // The decimal value (0 for an empty text); raise when the parameter cannot be read.
  virtual long GetLong(int16_t node, int id);
  virtual short GetShort(int16_t node, int id);
  // "TRUE" or "1"; the live-image parameters answer from the node's live status.
  virtual bool GetBoolean(int16_t node, int id);
  // Waits for the completion of `code` without sending anything; false in every case.
  virtual bool WaitForCode(int16_t node, int code, long unused1, long unused2);
  virtual bool SetLongAndWait(int16_t node, int id, long value);
  virtual bool SetShortAndWait(int16_t node, int id, short value);
  virtual bool SetBooleanAndWait(int16_t node, int id, bool value);
  // Sets one parameter of one camera head of the node and waits for it.
  virtual bool SetForHeadAndWait(int16_t node, int head, int id, const std::string& value);
  bool SetHeadParameter(int16_t node, int head, int id, const std::string& value) {
    return SetForHeadAndWait(node, head, id, value);
  }
  // The Version text of the camera server (a temporary server object when there is no node).
  std::string GetServerVersion(std::string& text);
  // The head's parameter text, empty when it cannot be read.
  virtual std::string GetString(int16_t node, int head, int id);
  virtual int ConnectedCount() = 0;
  // The same under the name the camera documents use.
  int CountConnected() { return ConnectedCount(); }
  virtual int NodeCount() = 0;
  // Connected records counted once per camera (device text and camera id).
  virtual int DistinctConnectedCount() = 0;
  // The node's newest live image, null when there is none; ok false when the node's buffer has
  // no free slot left. The default has no live images.
  virtual CLiveData* GetLiveData(int16_t node, bool& ok);
  virtual void ReleaseLiveData(int16_t node, CLiveData* data);
  virtual void GetAllLiveData(int16_t node, std::vector<CLiveData*>& data,
                              std::vector<int32_t>& flags);
  // Gives the images back; the list is emptied and its storage freed.
  virtual void ReleaseAllLiveData(int16_t node, std::vector<CLiveData*>& data);
  // The same under the names the control bar uses.
  CLiveData* AcquireLiveData(int16_t node, bool& ok) { return GetLiveData(node, ok); }
  void CollectLiveData(int16_t node, std::vector<CLiveData*>& data, std::vector<int32_t>& flags) {
    GetAllLiveData(node, data, flags);
  }
  void ReleaseLiveDataList(int16_t node, std::vector<CLiveData*>& data) { ReleaseAllLiveData(node, data); }
  int SelectNodes(int16_t node) { return BuildNodeTable(node); }
  bool NotifyOwner(int16_t node, const std::string& text) { return ReportWaitError(node, text); }

  // Awaited commands without the connection test and without an attention wait.
  bool PlayAndWait(int16_t node);
  bool InquiryAndWait(int16_t node, int id, const std::string& text);
  bool ReadyAndWait(int16_t node);
  // Waits with the InqAll time-out instead of the command time-out.
  bool InqAllAndWait(int16_t node);
  bool ServerStopAndWait(int16_t node);
  bool StopCommandAndWait(int16_t node) { return ServerStopAndWait(node); }
  bool FcSaveAndWait(int16_t node, const std::string& folder, const std::string& fileName);
  // Ends the running command wait with false; an attention wait that runs is left to end by
  // its events, its time-out or a disconnection.
  void CancelWait();

  // Attention wait.
  int EventKindOf(int16_t node, int id, const std::string& value) {
    return m_attention.EventKindOf(node, id, value);
  }
  bool CreateAttentionEvents(int16_t node, const std::vector<long>& eventIds) {
    return m_attention.CreateAttentionEvents(node, eventIds);
  }
  bool PrepareAttention(int16_t node, const std::vector<int>& ids, const std::string& value) {
    return m_attention.PrepareAttention(node, ids, value);
  }
  bool WaitAttentionEvents() { return m_attention.WaitAttentionEvents(); }
  bool WaitAttentionIfPrepared() { return m_attention.WaitAttentionIfPrepared(); }
  bool PrepareAndWaitAttention(int16_t node, const std::vector<long>& eventIds) {
    return m_attention.PrepareAndWaitAttention(node, eventIds);
  }
  bool CreateWaitEvent(int16_t node, const std::vector<long>& eventIds) {
    return CreateAttentionEvents(node, eventIds);
  }
  bool CreateWaitEventsAndWait(int16_t node, const std::vector<long>& eventIds) {
    return PrepareAndWaitAttention(node, eventIds);
  }
  void CloseAttentionEvents() { m_attention.CloseAttentionEvents(); }
  void OnAttentionInqEnd(int16_t node, long eventId) { m_attention.OnAttentionInqEnd(node, eventId); }
  const CAttentionWait& Attention() const { return m_attention; }

  // Time-out settings (ms).
  uint32_t InqAllTimeout() const { return m_attention.InqAllTimeout(); }
  void SetInqAllTimeout(uint32_t ms) { m_attention.SetInqAllTimeout(ms); }
  void SetUpdateDriverTimeout(uint32_t ms) { m_attention.SetUpdateDriverTimeout(ms); }
  void SetSyncModeTimeout(uint32_t ms) { m_attention.SetSyncModeTimeout(ms); }
  void SetLowLightTimeout(uint32_t ms) { m_attention.SetLowLightTimeout(ms); }
  void SetAttentionTimeout(uint32_t ms) { m_attention.SetCommonTimeout(ms); }

  // Live-image rendezvous.
  bool RegisterWait(int16_t node, int id, int value, uint32_t timeoutMs) {
    return m_waitParams.RegisterWait(node, id, value, timeoutMs);
  }
  bool RestartWait(int16_t node, int id, int value, uint32_t timeoutMs) {
    return m_waitParams.RestartWait(node, id, value, timeoutMs);
  }
  bool RegisterFrameWait(int16_t node, int16_t frameKey, int32_t frameTag, uint32_t timeoutMs) {
    return m_waitParams.RegisterFrameWait(node, frameKey, frameTag, timeoutMs);
  }
  bool WaitFor(int16_t node, int id, int value, int count) {
    return m_waitParams.WaitFor(node, id, value, count);
  }
  bool WaitEvent(int16_t node, int id, int value, int count) { return WaitFor(node, id, value, count); }
  bool AddFrameWait(int16_t node, int16_t block, int32_t frame, uint32_t timeoutMs) {
    return RegisterFrameWait(node, block, frame, timeoutMs);
  }
  bool WaitFrame(int16_t node, int16_t block, int32_t frame, int count) {
    return WaitForFrame(node, block, frame, count);
  }
  bool WaitForFrame(int16_t node, int16_t frameKey, int32_t frameTag, int count) {
    return m_waitParams.WaitForFrame(node, frameKey, frameTag, count);
  }
  bool EndWait(int16_t node, int id, int value) { return m_waitParams.EndWait(node, id, value); }
  bool EndFrameWait(int16_t node, int16_t frameKey, int32_t frameTag) {
    return m_waitParams.EndFrameWait(node, frameKey, frameTag);
  }
  bool CancelFrameWait(int16_t node, int16_t block, int32_t frame) { return EndFrameWait(node, block, frame); }
  bool Signal(int16_t node, int id, int value) { return m_waitParams.Signal(node, id, value); }
  bool SignalFrame(int16_t node, int16_t frameKey, int32_t frameTag) {
    return m_waitParams.SignalFrame(node, frameKey, frameTag);
  }

  CZeloManageBase* Manager() const { return m_manager.get(); }

 protected:
  // The derived class hands over the manager of its generation.
  explicit CDraloCtl(std::unique_ptr<CZeloManageBase> manager);

  // BeginCommand, the wait events, the manager call and the wait; the pending slot is
  // released when the call fails or raises.
  bool RunManagerCommand(int16_t node, int code, const std::function<bool()>& call);
  // The set-and-wait of one text without the attention wait (SetShortAndWait's road).
  bool SetTextAndWait(int16_t node, int id, const std::string& text);
  // Tells the owner of a set the server refused at once (ReportWaitError, as a time-out).
  void ReportRefusedSet(int16_t node, int id);

  std::unique_ptr<CZeloManageBase> m_manager;
  CAttentionWait m_attention;
  CWaitEventList m_waitParams;
};

}  // namespace pelmora
