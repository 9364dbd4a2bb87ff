#pragma once
// The VOKA Eye controller object "voka_ctrl.Vokaif": a thin front whose commands become
// messages for the controller's worker (VokaHndl.h) and whose results come back as the events
// of _IVokaifEvents. Members return S_OK when a command was accepted and S_FALSE when it was
// refused or failed at once; a refused command fires nothing.
//
// The object keeps the interface log (caller's thread only) and the error log of a connection;
// the error log is shared with the worker, which keeps it until it has handled the Disconnect.
// Calls are expected from the creating thread; the events arrive on the worker's thread (the
// CommandEnd of LiveStart and LiveStop on the caller's).

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/connection_point.h"
#include "platform/com/dispatch_table.h"
#include "platform/com/error_info.h"
#include "voka_ctrl/VokaHndl.h"
#include "voka_ctrl/VokaLog.h"
#include "voka_ctrl/VokaOwner.h"
#include "voka_ctrl/VokaifIds.h"

namespace voka_ctrl {

using platform::com::HRESULT;

class IVokaif : public platform::com::IDispatch {
 public:
  static constexpr const platform::com::IID& iid = IID_IVokaif;

  virtual HRESULT Connect(const std::string& bstrDev, const std::string& bstrMac) = 0;
  virtual HRESULT Disconnect() = 0;
  virtual HRESULT View() = 0;
  virtual HRESULT Arm() = 0;
  virtual HRESULT Rec() = 0;
  virtual HRESULT LPlay() = 0;
  virtual HRESULT Stop() = 0;
  virtual HRESULT Save(const std::string& bstrFname) = 0;
  virtual HRESULT Get(int16_t nID, std::string* pVal) = 0;
  virtual HRESULT Set(int16_t nID, const std::string& strVal) = 0;
  virtual HRESULT LiveStart() = 0;
  virtual HRESULT LiveStop() = 0;
  virtual HRESULT get_LogFilePath(std::string* pVal) = 0;
  virtual HRESULT put_LogFilePath(const std::string& newVal) = 0;
  virtual HRESULT get_IpAddress(std::string* pVal) = 0;
  virtual HRESULT put_IpAddress(const std::string& newVal) = 0;
  virtual HRESULT get_IsConnected(int32_t* pVal) = 0;

 protected:
  ~IVokaif() = default;
};

class CVokaif : public platform::com::DispatchObject<CVokaif, IVokaif, platform::com::ISupportErrorInfo,
                                                     platform::com::IConnectionPointContainer>,
                public CVokaOwner {
 public:
  static constexpr char kSourceUnit[] = "Vokaif";
  static constexpr char kOsExceptionText[] = "Vokaif OS exception";

  CVokaif();
  ~CVokaif() override;
  // Creates the worker (its thread starts at once); a failure (a missing registry key, the
  // telegram library that cannot be loaded) fails the creation with its text.
  HRESULT finalConstruct();

  static const platform::com::DispatchTable<CVokaif>& members();

  // The folder of the registered server module, with a trailing '/'; empty when the
  // registration names none. Filled by every object construction.
  static std::string ModuleFolder();

  // ---- IVokaif ----
  HRESULT Connect(const std::string& bstrDev, const std::string& bstrMac) override;
  HRESULT Disconnect() override;
  HRESULT View() override;
  HRESULT Arm() override;
  HRESULT Rec() override;
  HRESULT LPlay() override;
  HRESULT Stop() override;
  HRESULT Save(const std::string& bstrFname) override;
  HRESULT Get(int16_t nID, std::string* pVal) override;
  HRESULT Set(int16_t nID, const std::string& strVal) override;
  HRESULT LiveStart() override;
  HRESULT LiveStop() override;
  HRESULT get_LogFilePath(std::string* pVal) override;
  HRESULT put_LogFilePath(const std::string& newVal) override;
  HRESULT get_IpAddress(std::string* pVal) override;
  HRESULT put_IpAddress(const std::string& newVal) override;
  HRESULT get_IsConnected(int32_t* pVal) override;

  // ---- ISupportErrorInfo, IConnectionPointContainer ----
  HRESULT InterfaceSupportsErrorInfo(const platform::com::IID& iid) override;
  HRESULT EnumConnectionPoints(std::vector<platform::com::ComPtr<platform::com::IConnectionPoint>>* out) override;
  HRESULT FindConnectionPoint(const platform::com::IID& iid, platform::com::IConnectionPoint** out) override;

  // ---- CVokaOwner: the events ----
  void Fire_Connected(int32_t result) override;
  void Fire_Disconnected(int32_t status) override;
  void Fire_ModeChanged(const std::string& mode) override;
  void Fire_LiveRedraw(const std::string& liveData, const uint8_t* image) override;
  void Fire_RecEnded() override;
  void Fire_RecStarted() override;
  void Fire_SaveStarted(const std::string& size) override;
  void Fire_Saving(const std::string& size) override;
  void Fire_SaveEnd() override;
  void Fire_ParameterChanged(int16_t id, const std::string& text) override;
  void Fire_DrpError(int32_t type, int32_t error) override;
  void Fire_CommandEnd(int32_t id, int32_t status, int32_t seq) override;
  void Fire_FrameChanged(int32_t frame, const std::string& time) override;
  void ClearDisconnectRequested() override { disconnectRequested_ = false; }

  CVokaThrd* Worker() { return worker_.get(); }

 private:
  // Refused when the worker is not connected or a disconnect was requested.
  bool Refused();
  void IfLine(const std::string& text);
  void ErrorLine(const ulvo::ulvoException& e);
  // The error record of a failure that is not of the controller's own kinds.
  void OsException(int line);
  // Posts one of the plain commands: guard, post, interface-log line.
  template <class Post>
  HRESULT Command(const char* debugLine, const char* ifLine, Post post, int line);
  void Fire(platform::com::DISPID id, std::vector<platform::com::Variant> args = {});

  std::string logFolder_;
  std::string deviceText_;
  std::string nodeText_;
  std::unique_ptr<CVokaThrd> worker_;
  std::unique_ptr<CVokaIfLog> ifLog_;
  std::shared_ptr<CVokaErrLog> errLog_;
  std::atomic<bool> disconnectRequested_{false};
  platform::com::ConnectionPoint events_{*this, DIID__IVokaifEvents};
};

}  // namespace voka_ctrl
