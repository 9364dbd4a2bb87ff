#pragma once
// The control connection of a SCSI or iSCSI node: the "CTLP" channel over SCSI pass-through.
// At connect it finds the camera among the SCSI ports and their target ids (the control's SCSI
// access lock held from the first open to the reserve), opens and reserves it; the device handle
// belongs to the node's SCSI channel, which carries every transfer over it afterwards. The
// control dialogue runs with two vendor commands:
//
//   GetConf 2, CheckReady 4   "Ctl IN" (E5), a 1024-byte answer (the record, the ready status)
//   SetConf 3, Start 5, Stop 6 "Ctl OUT" (E7), the frame's head and payload
//
// The record kept, written back and handed on carries the transfer limit as the largest token
// of the recorded-data and live-image pairs. Recoverable SCSI conditions are repeated a bounded
// number of times with a growing pause, then fail.

#include <cstdint>
#include <memory>

#include "v3link/ScsiCommand.h"
#include "v3link/ScsiDeviceCtrl.h"
#include "zeloax3/CTLP/Ctlp.h"

namespace zeloax3 {

class CCtlpScsiHandler : public CCtlpHandler {
 public:
  using CCtlpHandler::CCtlpHandler;
};

class CCtlpScsiThread : public CCtlp {
 public:
  enum Request : std::uint8_t { kGetConf = 2, kSetConf = 3, kCheckReady = 4, kStart = 5, kStop = 6 };
  static constexpr int kTargetIds = 256;

  explicit CCtlpScsiThread(CZeloThreadManager* owner);
  ~CCtlpScsiThread() override;

  void ConnectFrom(void* data) override;  // the SCSI channel's device control
  void Connect(const SockConnectArg& argument) override;
  void ReportConnected();
  void NotifyConnected() override { ReportConnected(); }
  void Disconnect() override;
  void OnIdleTick() override {}
  void NotifyError(CMsgObject* message) override;
  void SendGetConf();
  void RequestConfiguration() override { SendGetConf(); }
  void SendSetConf();
  void SendConfiguration() override { SendSetConf(); }
  void RecvGetConf();
  void OnConfiguration() override { RecvGetConf(); }
  void SendCheckReady();
  void RequestReadyStatus() override { SendCheckReady(); }
  void RecvSetConf();
  void OnConfigurationSet() override { RecvSetConf(); }
  void SendStart();
  void RequestStart() override { SendStart(); }
  void RecvCheckReady();
  void OnReadyStatus() override { RecvCheckReady(); }
  void ReportStarted();
  void NotifyStarted() override { ReportStarted(); }
  void RecvStart();
  void OnStartReply() override { RecvStart(); }
  void SendStop();
  void RequestStop() override { SendStop(); }
  void KeepAlive() override {}
  void OnStartedNotice() override {}
  void OnStartedData() override {}
  void ReportStopped();
  void NotifyStopped() override { ReportStopped(); }
  void RecvStop();
  void OnStopReply() override { RecvStop(); }
  void ReportDisconnected();
  void NotifyDisconnected() override { ReportDisconnected(); }

  // The device commands.
  void OpenDevice(int port);
  int CloseDevice();
  void Inquire(v3link::CSPTDInquiry& command);
  void Reserve();
  void Release();
  // "Ctl IN" into the frame's payload buffer; answers the bytes moved.
  std::uint32_t ReadCtl(v3link::CScsiToken& frame);
  // "Ctl OUT" of the frame; answers the bytes moved.
  std::uint32_t WriteCtl(v3link::CScsiToken& frame);

  std::uint32_t IoTimeout() const { return ioTimeout_; }
  std::uint32_t TransferLimit() const { return transferLimit_; }
  v3link::CScsiDraloCtrl* DeviceControl() const { return device_; }

 protected:
  ulvoException CheckReadyRetryOver(int line) const override;
  std::uint32_t transferLimit_;

 private:
  // The device search of Connect.
  void FindDevice();
  // Lowers the largest token of the recorded-data and live-image pairs to the transfer limit.
  void LowerLimits(v3link::CCtlCpp& record) const;
  // Runs a device command with the retry rule; answers the command's final state.
  template <class Make>
  void RunDeviceCommand(Make&& make, const char* failure, bool checkResult);
  // A frame of the SCSI channel's command pools (transmit or receive), or this thread's own.
  v3link::CScsiToken* TakeFrame(bool transmit);
  void GiveFrame(v3link::CScsiToken* frame, bool transmit);

  CCtlpScsiHandler handlerObject_;
  v3link::CScsiDraloCtrl* device_ = nullptr;
  std::uint32_t ioTimeout_;
  std::unique_ptr<std::uint8_t[]> staging_;
  std::uint8_t answer_[1024] = {};
  std::uint8_t record_[1024] = {};
  v3link::CScsiToken ownFrame_;
};

// The iSCSI form: the transfer limit comes from MaxSGSize.
class CCtlpIScsiThread : public CCtlpScsiThread {
 public:
  explicit CCtlpIScsiThread(CZeloThreadManager* owner);
};

}  // namespace zeloax3
