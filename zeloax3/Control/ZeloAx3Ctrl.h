#pragma once
// CZeloAx3Ctrl: the V3 camera control. One control stands for every camera node of the node
// file. Its dispatch interface _DZeloAx3 connects and disconnects the nodes, selects the node
// that later calls address (0: every node), sends the mode commands and the other camera
// commands, and holds the control's own settings; its event interface _DZeloAx3Events reports
// what the cameras did. Its face is a QWidget (IControlWindow) that shows the control's
// picture.
//
// Threads: the container calls every member on its user-interface thread. The node manager
// (CZeloV3) exists from the first successful Connect to the next successful Disconnect. The
// events are raised only on the response thread "RespCtrl", which the control starts when it is
// made and ends when it is destroyed. Connect and Disconnect block the caller while the node
// manager works; its waits run the caller's event loop, so the windows keep painting. A Connect
// or Disconnect called from inside that loop (an event handler, a timer) is refused.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/connection_point.h"
#include "platform/com/control.h"
#include "platform/com/dispatch_table.h"
#include "ulvolib/Utility/ulvoException.h"
#include "zeloax3/Control/ZeloAx3Ids.h"
#include "zeloax3/IF2TT/ZeloFParam.h"
#include "zeloax3/Threads/ZeloControlSite.h"

class QWidget;

namespace zeloax3 {

class CZeloV3;
class CZeloResp;
class ZeloAx3Face;

using namespace platform::com;

// The dispatch interface _DZeloAx3 (its members are reached through Invoke).
class DZeloAx3 : public IDispatch {
 public:
  static constexpr const IID& iid = IID_DZeloAx3;

 protected:
  ~DZeloAx3() = default;
};

class CZeloAx3Ctrl
    : public DispatchObject<CZeloAx3Ctrl, DZeloAx3, IConnectionPointContainer, IControlWindow>,
      public CZeloControlSite {
 public:
  // Initial values of the control's settings.
  static constexpr std::int32_t kDefaultIcmpTimeoutMs = 500;
  static constexpr std::int32_t kDefaultIcmpMaxRetry = 3;
  static constexpr std::int32_t kDefaultMultiLiveIntervalMs = 3000;
  // The face's picture, stretched over the whole control.
  static constexpr int kFaceWidth = 64;
  static constexpr int kFaceHeight = 44;
  // The version that Version reports (the module's built-in version).
  static constexpr const char* kVersion = "1.9.0.0";

  // The save-as dialog of Save: given the proposed name, the chosen path or nothing when the
  // user cancels. By default a Qt file dialog; tests install their own answer.
  using SaveDialog = std::function<std::optional<std::string>(const std::string& proposed)>;
  static void SetSaveDialog(SaveDialog dialog);
  // The About box: shown modally by AboutBox. By default the Qt dialog; tests install their own.
  using AboutPresenter = std::function<void(QWidget* owner)>;
  static void SetAboutPresenter(AboutPresenter presenter);

  // The control's class object as the registration sees it: UpdateRegistry(true) writes the
  // class under its class id and ProgID with its control keys (insertable, apartment threaded,
  // its status bits, toolbox bitmap 1, type library 1.0), UpdateRegistry(false) removes them.
  // True on success. Defined with the module (ZeloAx3Module.cpp).
  class CZeloAx3CtrlFactory {
   public:
    static bool UpdateRegistry(bool registering);
  };

  // The response thread is made here and started by finalConstruct (the class factory calls
  // it; Create does both).
  CZeloAx3Ctrl();
  ~CZeloAx3Ctrl() override;
  // Starts the response thread; E_FAIL (with the error record "cannot resume thread") when it
  // cannot run.
  HRESULT finalConstruct();
  // A started control, or null.
  static ComPtr<CZeloAx3Ctrl> Create();

  static const DispatchTable<CZeloAx3Ctrl>& members();

  // ---- connection and control-level properties ----
  HRESULT Connect(int16_t nDevice);
  HRESULT Disconnect(bool* result);
  HRESULT get_Select(int16_t* v);
  HRESULT put_Select(int16_t v);
  HRESULT get_ConnectionSize(int32_t* v);
  HRESULT get_DrpConnectionStatus(int32_t* v);
  HRESULT get_Version(std::string* v);
  HRESULT get_ConnectionRegSize(int32_t* v);
  HRESULT get_LiveBmpAutoDelete(bool* v);
  HRESULT put_LiveBmpAutoDelete(bool v);
  HRESULT get_IcmpMaxRetry(int32_t* v);
  HRESULT put_IcmpMaxRetry(int32_t v);
  HRESULT get_IcmpTimeoutValue(int32_t* v);
  HRESULT put_IcmpTimeoutValue(int32_t v);
  HRESULT get_LiveAutoStart(bool* v);
  HRESULT put_LiveAutoStart(bool v);
  HRESULT get_MultiLiveStart(bool* v);
  HRESULT put_MultiLiveStart(bool v);
  HRESULT get_MultiLiveInterval(int32_t* v);
  HRESULT put_MultiLiveInterval(int32_t v);
  HRESULT get_CameraConnectedSettingsMode(bool* v);
  HRESULT put_CameraConnectedSettingsMode(bool v);

  // ---- camera commands (true: the request was queued) ----
  HRESULT Stop(bool* r);
  HRESULT View(bool* r);
  HRESULT Arm(bool* r);
  HRESULT Rec(bool* r);
  HRESULT Play(bool* r);
  HRESULT LPlay(bool* r);
  HRESULT Stop2(int16_t node, bool* r);
  HRESULT View2(int16_t node, bool* r);
  HRESULT Arm2(int16_t node, bool* r);
  HRESULT Rec2(int16_t node, bool* r);
  HRESULT Play2(int16_t node, bool* r);
  HRESULT LPlay2(int16_t node, bool* r);
  HRESULT Save(const std::string& fileName, bool dialog, bool* r);
  HRESULT Save2(int16_t node, const std::string& fileName, bool dialog, bool* r);
  HRESULT TimeTrigger(bool* r);
  HRESULT TimeTrigger2(int16_t node, bool* r);
  HRESULT TimeEnd(bool* r);
  HRESULT TimeEnd2(int16_t node, bool* r);
  HRESULT SyncStart(bool* r);
  HRESULT SyncStart2(int16_t node, bool* r);
  HRESULT KHubTrig(bool* r);
  HRESULT KHubTrig2(int16_t node, bool* r);
  HRESULT Inquiry(int32_t id, bool* r);
  HRESULT InqAll(bool* r);
  HRESULT InqAll2(int16_t node, bool* r);
  HRESULT DbgCommandSet(const std::string& command, bool* r);
  HRESULT DbgCommandSet2(int16_t node, const std::string& command, bool* r);
  HRESULT DbgPacketSend(bool* r);
  HRESULT DbgPacketSend2(int16_t node, bool* r);
  HRESULT AbortZuvaRudav(bool* r);
  HRESULT LoadZuvaRudav(bool* r);
  HRESULT StartZuvaRudav(bool* r);
  HRESULT AddSaveBuffer(int16_t node, int64_t address, int32_t size);
  HRESULT ClearAllSaveBuffer(int16_t node);
  HRESULT get_SaveMethod(int16_t* v);
  HRESULT put_SaveMethod(int16_t v);
  HRESULT get_SaveBufferMaxSize(int32_t* v);
  HRESULT AboutBox();

  // ---- node request wrappers (false without node manager or after a reported error) ----
  bool ControlNode(const ZeloFuncParam& value);
  bool SetNodeParameter(const ZeloFuncParam& value);
  bool GetNodeParameter(ZeloFuncParam& value);
  bool InquireNode(std::int32_t parameterId);
  bool WriteDebugCommand(const std::string& text);
  bool SendDebugPacket();
  void SelectNode(std::int16_t node);

  // ---- reporting ----
  // One line of the control-interface log; nowhere without node manager.
  void Trace(const std::string& text);
  // The error record to the node manager's report; nothing without node manager.
  void ReportException(const ulvo::ulvoException& error, std::int32_t node);

  // ---- CZeloControlSite: the event senders (response thread) and settings ----
  void FireConnected(std::int32_t node, std::int32_t status) override;
  void FireDisconnected(std::int32_t node, std::int32_t status) override;
  void FireCommandEnd(std::int32_t node, std::int32_t id, std::int32_t status) override;
  void FireSaveStart(std::int32_t node, std::int64_t size) override;
  void FireSaving(std::int32_t node, std::int64_t size) override;
  void FireTransfered(std::int32_t node, std::intptr_t buffer, std::int32_t bytes) override;
  void FireSaveEnd(std::int32_t node) override;
  void FireLiveRedraw(std::int32_t node, std::intptr_t bitmap) override;
  void FireInqAllEnd(std::int32_t node, std::int32_t id, std::int32_t status) override;
  void FireDbgShellReply(std::int32_t node, const std::string& text) override;
  void FireDrpAuxPortReply(std::int32_t node, const std::string& text) override;
  void FireSyncNotStabled(std::int32_t node) override;
  void FireParameterChanged(std::int32_t node, std::int32_t id) override;
  void FireRecEnd(std::int32_t node) override;
  void FirePlayEnd(std::int32_t node) override;
  void FireZuvaRudavStoped(std::int32_t node) override;
  void FireRecStart(std::int32_t node) override;
  void FireModeChanged(std::int32_t node, std::int32_t mode) override;
  void FireFrameChanged(std::int32_t node, std::int32_t segment, std::int32_t frame) override;
  void FireFrameChanged2(std::int32_t node, std::int32_t segment, std::int32_t frame) override;
  void FireDrpWarning(std::int32_t node, std::int32_t code, const std::string& text) override;
  void FireDrpError(std::int32_t node, std::int32_t type, std::int32_t error,
                    const std::string& text) override;
  void FireSyncStarted(std::int32_t node, std::int32_t status) override;
  void FireFcStart(std::int32_t node, std::int32_t value) override;
  void FireFcIng(std::int32_t node, const std::string& text) override;
  void FireFcEnd(std::int32_t node) override;
  void FireFcPtrate(std::int32_t node, const std::string& picture) override;

  bool LiveAutoStart() const override { return liveAutoStart_; }
  bool MultiLiveStart() const override { return multiLiveStart_; }
  std::int32_t MultiLiveInterval() const override { return multiLiveInterval_; }
  bool ConnectedSettingsMode() const override { return settingsModeAtConnect_; }
  CZeloResp* Responses() override { return resp_.get(); }
  std::unique_ptr<CZeloNodeReader> OpenNodeFile() override;

  // ---- IConnectionPointContainer, IControlWindow ----
  HRESULT EnumConnectionPoints(std::vector<ComPtr<IConnectionPoint>>* out) override;
  HRESULT FindConnectionPoint(const IID& iid, IConnectionPoint** out) override;
  HRESULT CreateControlWindow(uintptr_t parent, uintptr_t* window) override;

  // ---- for the container and the tests ----
  CZeloV3* NodeManager() const { return manager_.get(); }
  bool IsModified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }
  QWidget* ControlWindow() const;
  void FaceDestroyed() { face_ = nullptr; }
  // The file of the per-user log folder into which a failed node-manager creation is written.
  static std::string ConnectErrorLogPath();

 private:
  // Runs a node request: false without node manager; an error record is reported.
  template <class F>
  bool Request(F&& f);
  bool Mode(const char* trace, std::int32_t mode);
  void Fire(DISPID id, std::vector<Variant> args);
  // The failed creation of the node manager: the error goes to the per-user log and, as
  // DrpError for node 0, to the container.
  void ReportConnectFailure(const ulvo::ulvoException& error);

  ConnectionPoint events_{*this, DIID_DZeloAx3Events};
  std::unique_ptr<CZeloV3> manager_;
  mutable std::mutex managerLock_;  // guards manager_ against the response thread's traces
  std::unique_ptr<CZeloResp> resp_;
  ZeloAx3Face* face_ = nullptr;  // while it exists
  std::int32_t icmpTimeoutValue_ = kDefaultIcmpTimeoutMs;
  std::int32_t icmpMaxRetry_ = kDefaultIcmpMaxRetry;
  std::atomic<bool> liveAutoStart_{true};
  std::atomic<bool> multiLiveStart_{false};
  std::atomic<std::int32_t> multiLiveInterval_{kDefaultMultiLiveIntervalMs};
  std::atomic<bool> settingsModeAtConnect_{true};
  bool cameraConnectedSettingsMode_ = true;
  bool modified_ = false;
  bool busy_ = false;                       // inside Connect or Disconnect
  std::vector<std::string> nodeFileNotes_;  // what the last reading of the node file noted
};

}  // namespace zeloax3
