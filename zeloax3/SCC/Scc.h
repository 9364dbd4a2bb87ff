#pragma once
// The transport channel of a SCSI or iSCSI node, registered as "SIO": the SIO channel's state
// table and messages, with every token frame carried in vendor SCSI commands through the one
// device handle that the control connection over SCSI opens and reserves. Command lists go out
// with Cmd Write (EE, extended EF) and their answers come back with Cmd Read (EC, ED) through the
// channel's 1 MiB staging buffer; recorded data is read with Bdt Read (E8, extended E9) straight
// into the download buffer when its size is a multiple of the token alignment (else through the
// staging buffer); live images are read through the staging buffer. A read never moves more than
// the buffer it lands in holds; an answer longer than its frame is a length error.
//
// Recoverable SCSI conditions (unit attention, sense key 9 with E4/E5, the command's time-out)
// are repeated a bounded number of times with a growing pause, each reported; then the command
// fails. A failed transfer reports the error and posts 1004 to the channel itself, which ends the
// connection.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "ulvolib/Utility/RingBuffer.h"
#include "v3link/AccessArg.h"
#include "v3link/ScsiCommand.h"
#include "v3link/ScsiDeviceCtrl.h"
#include "zeloax3/SCC/ScsiCmndLog.h"
#include "zeloax3/SIO/Sio.h"

namespace zeloax3 {

using CScsiTokenPool = ulvo::CRingBuffer<v3link::CScsiToken>;

// The SCSI channel runs the transport's state machine as it is.
using CSccHandler = CSioHandler;

class CScc : public CSio {
 public:
  explicit CScc(CZeloThreadManager* owner);
  ~CScc() override;

  // "SIO", "YC", "IMC", "DATAP" and "CTLP".
  void BindChannels() override;
  void CreatePools() override;
  void ClearPools() override;

  // The SIO operations this transport carries out its own way, each under its own name.
  void ConnectControl(CMsgObject* message) override { OnCtlpConnect(message); }
  void ConnectSockets(CMsgObject* message) override { OnConnect(message); }
  void OnSocketConnected(CMsgObject* message) override {}
  void OnAllConnected(CMsgObject* message) override;   // 1002 with the command pair to DATAP
  void SendCommand(CMsgObject* message) override;
  void OnCommandReceived(CMsgObject* message) override { CommandReceived(message); }
  void RequestPkvd(CMsgObject* message) override;
  // Blocks are read on this channel's thread: every request goes through its queue.
  bool PassPkvdRequest(void*) override { return false; }
  void OnPkvdReceived(CMsgObject* message) override { PkvdReceived(message); }
  void RequestLive(CMsgObject* message) override { RequestYc(message); }
  void OnLiveReceived(CMsgObject* message) override { YcReceived(message); }
  void DisconnectAll(CMsgObject* message) override { OnDisconnect(message); }
  void OnSocketDisconnected(CMsgObject* message) override { AbortConnect(message); }
  void OnAllDisconnected(CMsgObject* message) override { DisconnectToIdle(message); }
  void OnLogEvent(std::int32_t event, CMsgObject* message) override;

  void OnCtlpConnect(CMsgObject* message);    // keep the request, 1001 to CTLP
  void OnConnect(CMsgObject* message);        // check and apply the record, 13
  void CommandReceived(CMsgObject* message);  // the answered list to DATAP
  void PkvdReceived(CMsgObject* message);     // the block request to IMC
  void RequestYc(CMsgObject* message);        // one live image
  void YcReceived(CMsgObject* message);       // the live-image request to YC
  void OnDisconnect(CMsgObject* message);     // 1003 to CTLP
  void AbortConnect(CMsgObject* message);     // the connection is closed: 14
  void DisconnectToIdle(CMsgObject* message);  // 1004 to DATAP

  // The transfer logs (1064 to 1067).
  void StartPkvdLog();
  void WritePkvdLog(std::int64_t size);
  void StartYcLog();
  void WriteYcLog();

  // The eight token operations; each answers the bytes moved and throws ulvoException when the
  // transfer fails (having reported it and posted 1004 to the channel).
  std::uint32_t WriteCmd(v3link::CScsiToken& frame);
  std::uint32_t ReadCmd(v3link::CScsiToken& frame);
  std::uint32_t WriteCmdEx(v3link::CScsiToken& frame);
  std::uint32_t ReadCmdEx(v3link::CScsiToken& frame, std::uint16_t acknowledge);
  std::uint32_t ReadPkvd(v3link::CScsiToken& frame);
  std::uint32_t ReadPkvdEx(v3link::CScsiToken& frame, std::uint32_t acknowledge);
  std::uint32_t ReadYc(v3link::CScsiToken& frame);
  std::uint32_t ReadYcEx(v3link::CScsiToken& frame, std::uint32_t acknowledge);

  v3link::CScsiDraloCtrl& DeviceControl() { return device_; }
  CScsiTokenPool& CommandTransmitPool() { return pools_[0]; }
  CScsiTokenPool& CommandReceivePool() { return pools_[1]; }
  const v3link::CCtlCpp* Record() const { return Configuration(); }
  std::uint32_t IoTimeout() const { return ioTimeout_; }
  std::uint32_t CommandAcknowledge() const { return commandAck_; }
  std::uint32_t PkvdAcknowledge() const { return pkvdAck_; }
  const std::string& PkvLogFile() const { return pkvLogFile_; }
  const std::string& YcpLogFile() const { return ycpLogFile_; }
  ScsiPkvLog& PkvLog() { return pkvLog_; }
  ScsiYcpLog& YcpLog() { return ycpLog_; }

 protected:
  CZeloThreadManager* node_;

 private:
  enum Op { kWriteCmd, kReadCmd, kWriteCmdEx, kReadCmdEx, kReadPkvd, kReadPkvdEx, kReadYc, kReadYcEx };
  // One transfer with its retries; `acknowledge` for the extended ones.
  std::uint32_t Transfer(Op op, v3link::CScsiToken& frame, std::uint32_t acknowledge);
  std::uint32_t TransferOnce(Op op, v3link::CScsiToken& frame, std::uint32_t acknowledge);
  // A repeated attempt: the record carries the Status as its user error and the system's last
  // error after the command as its system error.
  void ReportRetry(Op op, int result, int lastError, std::uint32_t status, bool logged);
  // Empties a frame's payload and gives it back to its pool (nothing for null).
  static void ReleaseFrame(CScsiTokenPool& pool, v3link::CScsiToken* frame);
  // Throws the length error (803) of a plain read.
  [[noreturn]] void LengthError(Op op, std::uint32_t received, int line) const;
  // The token pair of a type (3, 4, 5): its alignment and largest token.
  std::uint32_t Align(std::uint8_t type) const;
  std::uint32_t MaxTokenSize(std::uint8_t type) const;

  ulvo::CRingBuffer<v3link::CScsiAccessArg> accessArgs_;
  v3link::CScsiDraloCtrl device_;
  std::uint32_t ioTimeout_;
  std::uint32_t commandExtension_ = 0;
  std::uint32_t liveExtension_ = 0;
  std::uint32_t pkvdExtension_ = 0;
  std::uint32_t commandAck_ = 0xFFFF;
  std::uint32_t pkvdAck_ = 0;
  std::uint32_t pkvLogSwitch_ = 0;
  ScsiPkvLog pkvLog_;
  std::string pkvLogFile_;
  std::uint32_t liveHeadCount_ = 0;
  std::uint32_t ycpLogSwitch_ = 0;
  ScsiYcpLog ycpLog_;
  std::string ycpLogFile_;
  std::array<CScsiTokenPool, 5> pools_;
  std::unique_ptr<std::uint8_t[]> staging_;
  ZeloConnectParam* connectRequest_ = nullptr;
  std::uint32_t ringSize_ = kFramePoolSize;
};


}  // namespace zeloax3
