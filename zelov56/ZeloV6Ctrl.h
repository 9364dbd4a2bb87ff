#pragma once
// The camera servers' control object: the methods a container calls (each becomes a request
// for the camera node's thread manager, or is answered from what the node's threads keep), the
// properties that steer it, and the event entry points the node's event thread calls. One
// implementation serves both servers: CZeloV6Ctrl over IZeloV6Ctrl and CZeloV5Ctrl over
// IZeloV5Ctrl, which lacks Pause; what else differs comes from the server's ServerConfig.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/connection_point.h"
#include "platform/com/dispatch_table.h"
#include "platform/com/error_info.h"
#include "ulvolib/Utility/CLockSection.h"
#include "zelov56/API/CtrlEvents.h"
#include "zelov56/API/EventTarget.h"
#include "zelov56/ServerConfig.h"
#include "zelov56/Threads/ZeloThManage.h"
#include "zelov56/Util/FcParams.h"
#include "zelov56/FcProperties.h"
#include "zelov56/ZeloV5Ids.h"
#include "zelov56/ZeloV6Ids.h"

namespace zelov56 {

using platform::com::HRESULT;

// The members both servers' interfaces have.
class IZeloCtrlMembers : public platform::com::IDispatch {
 public:
  virtual HRESULT Connect(const std::string& strDevice, int16_t nID) = 0;
  virtual HRESULT Disconnect() = 0;
  virtual HRESULT View(int32_t* lpSeqNo) = 0;
  virtual HRESULT Arm(int32_t* lpSeqNo) = 0;
  virtual HRESULT Rec(int32_t* lpSeqNo) = 0;
  virtual HRESULT Play(int32_t* lpSeqNo) = 0;
  virtual HRESULT LPlay(int32_t* lpSeqNo) = 0;
  virtual HRESULT Stop(int32_t* lpSeqNo) = 0;
  virtual HRESULT Save(const std::string& strFileName, int32_t* sts) = 0;
  virtual HRESULT Get(int16_t nID, std::string* pVal) = 0;
  virtual HRESULT Set(int16_t nID, const std::string& strVal, int32_t* lpSeqNo) = 0;
  virtual HRESULT Inquiry(int16_t nID, const std::string& strVal, int32_t* lpSeqNo) = 0;
  virtual HRESULT InqAll() = 0;
  virtual HRESULT LiveStart() = 0;
  virtual HRESULT LiveStop() = 0;
  virtual HRESULT AddSaveBuffer(int32_t* pBuf, uint32_t dwSize) = 0;
  virtual HRESULT ClearAllSaveBuffer() = 0;
  virtual HRESULT FcSave(const std::string& bstrFpath, const std::string& bstrFname) = 0;
  virtual HRESULT GetLiveSize(int32_t* sz) = 0;
  virtual HRESULT GetCurrentLive(uint8_t* buf, int32_t sz, int32_t* rsz) = 0;
  virtual HRESULT GetFrameRawData(int32_t blkno, int64_t fno, int32_t n, int16_t* buf,
                                  int32_t bufsize, int32_t* len, int32_t* sts) = 0;
  virtual HRESULT GetFrameLuminance(int32_t blkno, int64_t fno, int32_t n, int16_t* buf,
                                    int32_t bufsize, int32_t* len, int32_t* sts) = 0;
  virtual HRESULT GetFrameLuminance8(int32_t blkno, int64_t fno, int32_t n, uint8_t* buf,
                                     int32_t bufsize, int32_t* len, int32_t* sts) = 0;
  virtual HRESULT GetFrameRGB48(int32_t blkno, int64_t fno, int32_t n, int16_t* buf,
                                int32_t bufsize, int32_t* len, int32_t* sts) = 0;
  virtual HRESULT GetFrameRGB24(int32_t blkno, int64_t fno, int32_t n, uint8_t* buf,
                                int32_t bufsize, int32_t* len, int32_t* sts) = 0;
  virtual HRESULT GetFrameDIB(int32_t blkno, int64_t fno, int32_t n, uint8_t* buf,
                              int32_t bufsize, int32_t* len, int32_t* sts) = 0;
  virtual HRESULT GetCurentFrameSize(int32_t blkno, int64_t fno, int32_t* w, int32_t* h,
                                     int32_t* sts) = 0;
  virtual HRESULT GetMaxFrameSize(int32_t* w, int32_t* h, int32_t* sts) = 0;
  virtual HRESULT GetStraddlingFrameType(int32_t blkno, int64_t fno, int32_t* timing,
                                         int32_t* sts) = 0;
  virtual HRESULT SetFrameSetting(int32_t blkno, int32_t* sts) = 0;
  virtual HRESULT PkvdLiveStart(int32_t* sts) = 0;
  virtual HRESULT PkvdLiveStop(int32_t* sts) = 0;

  virtual HRESULT get_Version(std::string* value) = 0;
  virtual HRESULT get_ConnectionType(int16_t* value) = 0;
  virtual HRESULT put_ConnectionType(int16_t value) = 0;
  virtual HRESULT get_LogFilePath(std::string* value) = 0;
  virtual HRESULT put_LogFilePath(const std::string& value) = 0;
  virtual HRESULT get_CamHeadNo(int16_t* value) = 0;
  virtual HRESULT put_CamHeadNo(int16_t value) = 0;
  virtual HRESULT get_SaveMethod(int16_t* value) = 0;
  virtual HRESULT put_SaveMethod(int16_t value) = 0;
  virtual HRESULT get_SaveMaxSize(int32_t* value) = 0;
  virtual HRESULT put_AttMask(const std::string& value) = 0;

#define ZELOV6_FC_INTERFACE(id, Name, Type, field, kind) \
  virtual HRESULT get_##Name(Type* value) = 0;            \
  virtual HRESULT put_##Name(Type value) = 0;
  ZELOV6_FC_PROPERTIES(ZELOV6_FC_INTERFACE)
#undef ZELOV6_FC_INTERFACE
  virtual HRESULT put_FcSiImgFname(const std::string& value) = 0;
  virtual HRESULT get_FcAviCompState(std::string* value) = 0;
  virtual HRESULT put_FcAviCompState(const std::string& value) = 0;

 protected:
  ~IZeloCtrlMembers() = default;
};

class IZeloV6Ctrl : public IZeloCtrlMembers {
 public:
  static constexpr const platform::com::IID& iid = IID_IZeloV6Ctrl;
  virtual HRESULT Pause(int32_t* lpSeqNo) = 0;

 protected:
  ~IZeloV6Ctrl() = default;
};

class IZeloV5Ctrl : public IZeloCtrlMembers {
 public:
  static constexpr const platform::com::IID& iid = IID_IZeloV5Ctrl;

 protected:
  ~IZeloV5Ctrl() = default;
};

// What a server's control is made of: its interface and its configuration.
struct ZeloV6Server {
  using Interface = IZeloV6Ctrl;
  using EventProxy = CProxy_IZeloV6CtrlEvents;
  static const ServerConfig& Config() { return ServerConfig::V6(); }
};
struct ZeloV5Server {
  using Interface = IZeloV5Ctrl;
  using EventProxy = CProxy_IZeloV5CtrlEvents;
  static const ServerConfig& Config() { return ServerConfig::V5(); }
};

template <class Server>
class CZeloCtrl
    : public platform::com::DispatchObject<CZeloCtrl<Server>, typename Server::Interface,
                                           platform::com::ISupportErrorInfo,
                                           platform::com::IConnectionPointContainer>,
      public IZeloEventTarget {
 public:
  CZeloCtrl();
  ~CZeloCtrl() override;
  // Loads the conversion settings from the server's folder.
  HRESULT finalConstruct();

  static const platform::com::DispatchTable<CZeloCtrl>& members();

  // ---- IZeloV6Ctrl ----
  HRESULT Connect(const std::string& strDevice, int16_t nID) override;
  HRESULT Disconnect() override;
  HRESULT View(int32_t* lpSeqNo) override;
  HRESULT Arm(int32_t* lpSeqNo) override;
  HRESULT Rec(int32_t* lpSeqNo) override;
  HRESULT Play(int32_t* lpSeqNo) override;
  HRESULT LPlay(int32_t* lpSeqNo) override;
  HRESULT Stop(int32_t* lpSeqNo) override;
  // A member of the V6 interface only (the V5 member table leaves it out): the V6 control
  // overrides it, the V5 control has it on its own, so it cannot carry override.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winconsistent-missing-override"
#endif
  HRESULT Pause(int32_t* lpSeqNo);
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
  HRESULT Save(const std::string& strFileName, int32_t* sts) override;
  HRESULT Get(int16_t nID, std::string* pVal) override;
  HRESULT Set(int16_t nID, const std::string& strVal, int32_t* lpSeqNo) override;
  HRESULT Inquiry(int16_t nID, const std::string& strVal, int32_t* lpSeqNo) override;
  HRESULT InqAll() override;
  HRESULT LiveStart() override;
  HRESULT LiveStop() override;
  HRESULT AddSaveBuffer(int32_t* pBuf, uint32_t dwSize) override;
  HRESULT ClearAllSaveBuffer() override;
  HRESULT FcSave(const std::string& bstrFpath, const std::string& bstrFname) override;
  HRESULT GetLiveSize(int32_t* sz) override;
  HRESULT GetCurrentLive(uint8_t* buf, int32_t sz, int32_t* rsz) override;
  HRESULT GetFrameRawData(int32_t blkno, int64_t fno, int32_t n, int16_t* buf, int32_t bufsize,
                          int32_t* len, int32_t* sts) override;
  HRESULT GetFrameLuminance(int32_t blkno, int64_t fno, int32_t n, int16_t* buf,
                            int32_t bufsize, int32_t* len, int32_t* sts) override;
  HRESULT GetFrameLuminance8(int32_t blkno, int64_t fno, int32_t n, uint8_t* buf,
                             int32_t bufsize, int32_t* len, int32_t* sts) override;
  HRESULT GetFrameRGB48(int32_t blkno, int64_t fno, int32_t n, int16_t* buf, int32_t bufsize,
                        int32_t* len, int32_t* sts) override;
  HRESULT GetFrameRGB24(int32_t blkno, int64_t fno, int32_t n, uint8_t* buf, int32_t bufsize,
                        int32_t* len, int32_t* sts) override;
  HRESULT GetFrameDIB(int32_t blkno, int64_t fno, int32_t n, uint8_t* buf, int32_t bufsize,
                      int32_t* len, int32_t* sts) override;
  HRESULT GetCurentFrameSize(int32_t blkno, int64_t fno, int32_t* w, int32_t* h,
                             int32_t* sts) override;
  HRESULT GetMaxFrameSize(int32_t* w, int32_t* h, int32_t* sts) override;
  HRESULT GetStraddlingFrameType(int32_t blkno, int64_t fno, int32_t* timing,
                                 int32_t* sts) override;
  HRESULT SetFrameSetting(int32_t blkno, int32_t* sts) override;
  HRESULT PkvdLiveStart(int32_t* sts) override;
  HRESULT PkvdLiveStop(int32_t* sts) override;

  HRESULT get_Version(std::string* value) override;
  HRESULT get_ConnectionType(int16_t* value) override;
  HRESULT put_ConnectionType(int16_t value) override;
  HRESULT get_LogFilePath(std::string* value) override;
  HRESULT put_LogFilePath(const std::string& value) override;
  HRESULT get_CamHeadNo(int16_t* value) override;
  HRESULT put_CamHeadNo(int16_t value) override;
  HRESULT get_SaveMethod(int16_t* value) override;
  HRESULT put_SaveMethod(int16_t value) override;
  HRESULT get_SaveMaxSize(int32_t* value) override;
  HRESULT put_AttMask(const std::string& value) override;

#define ZELOV6_FC_MEMBERS(id, Name, Type, field, kind) \
  HRESULT get_##Name(Type* value) override;             \
  HRESULT put_##Name(Type value) override;
  ZELOV6_FC_PROPERTIES(ZELOV6_FC_MEMBERS)
#undef ZELOV6_FC_MEMBERS
  HRESULT put_FcSiImgFname(const std::string& value) override;
  HRESULT get_FcAviCompState(std::string* value) override;
  HRESULT put_FcAviCompState(const std::string& value) override;

  // ---- ISupportErrorInfo, IConnectionPointContainer ----
  HRESULT InterfaceSupportsErrorInfo(const platform::com::IID& iid) override;
  HRESULT EnumConnectionPoints(
      std::vector<platform::com::ComPtr<platform::com::IConnectionPoint>>* out) override;
  HRESULT FindConnectionPoint(const platform::com::IID& iid,
                              platform::com::IConnectionPoint** out) override;

  // ---- event entry points ----
  void OnConnected(int32_t status) override;
  void OnDisconnected(int32_t status) override;
  void OnInqAllEnd(int32_t status) override;
  void OnCommandEnd(int32_t id, int32_t status, int32_t seqNo) override;
  void OnRecStarted() override;
  void OnRecEnded() override;
  void OnParameterChanged(int32_t id, const std::string& text) override;
  void OnFrameChanged(int32_t block, int32_t frame) override;
  void OnLiveRedraw(const std::string& text, uint8_t* image) override;
  void OnSaveStarted(int64_t size) override;
  void OnSaving(int64_t size) override;
  void OnSaveEnd() override;
  void OnDrpError(int32_t type, int32_t status, const std::string& message) override;
  void OnDrpWarning(int32_t code, const std::string& message) override;
  void OnAttentionInqEnd(int32_t eventId) override;
  void OnArmStarted() override;
  void OnTransfered(int32_t camHead, uint8_t* buffer, uint32_t size) override;
  void OnFcStart(int32_t frames) override;
  void OnFcEnd() override;
  void OnFcIng(const std::string& text) override;
  void OnFcPtrate(void* image) override;
  void OnAuxTunnel(int32_t code, const std::string& text) override;
  void OnSyncStarted(int32_t status) override;
  void OnSyncNotStabled() override;
  int16_t GetSaveMethod() const override { return nSaveMethod; }

  // For tests and the server's own callers.
  CZeloTcpThreadManager* ThreadManager() const { return pThreadManager.get(); }
  const CFcParams& FcSettings() const { return FcParams; }
  uint64_t AttentionMask() const { return nAttMask; }

 private:
  // Runs a method body; an exception ends it through the error routine (after `onError`).
  HRESULT Guarded(const std::function<HRESULT()>& body, const std::function<void()>& onError = {});
  HRESULT ErrorRoutine(const ulvoException& e);
  void Trace(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // The common course of a request method.
  HRESULT RequestMethod(const char* request, const ZeloFuncParam& record, bool copyHead,
                        int32_t* lpSeqNo, const std::function<void(int32_t)>& trace);
  HRESULT ModeCommand(const char* mode, int32_t* lpSeqNo, const char* traceFormat);
  // The checks and the call of a frame-access method.
  HRESULT FrameAccess(int32_t* sts, bool needsOpen, bool isRead,
                      const std::function<int32_t()>& call);
  CDrpParameter* AddressedStore() const;
  void DestroyManager(std::unique_lock<ulvo::CLockSection>& lock);
  std::string Tag(const char* text) const { return m_config.traceTag + text; }

  const ServerConfig& m_config;
  int16_t nConnectionType = 0;
  std::unique_ptr<CZeloTcpThreadManager> pThreadManager;
  ulvo::CLockSection Lock{true};
  int16_t nSaveMethod = 0;
  int32_t nCamHeadNo = 0;
  std::string strLogFilePath;
  CFcParams FcParams;
  std::vector<uint8_t> pLiveImage;
  bool bLiveImageValid = false;
  uint64_t nAttMask = ~0ull;
  typename Server::EventProxy m_events{*this};
};

using CZeloV6Ctrl = CZeloCtrl<ZeloV6Server>;
using CZeloV5Ctrl = CZeloCtrl<ZeloV5Server>;
extern template class CZeloCtrl<ZeloV6Server>;
extern template class CZeloCtrl<ZeloV5Server>;

// Maps a frame reader's result to the status of the frame-access methods.
int32_t MapFrameResult(int32_t result);
// The built-in version text of the library that holds the server ("%d.%d.%d.%d"); empty when
// that library carries none (the server compiled into a program).
std::string ServerVersion();
// Whether the graphics-card check finds a usable device (the conversion classes 4, 7 and 8).
bool GraphicsDeviceAvailable();

}  // namespace zelov56
