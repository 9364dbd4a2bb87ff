#pragma once
// The request engine: builds a request telegram, carries it over the transport of the remote
// mode (1 LAN: TCP, 2 serial), waits for the answer within the response time-out and hands the
// answer's data back; turns the layers' codes into one scheme with an extended code. One
// request at a time; tlgCancelCommand and tlgGetConnectState may come from another thread.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "telgar/CmdCtrl.h"
#include "telgar/SciCtrl.h"
#include "telgar/SdkCodes.h"
#include "telgar/Telgar.h"
#include "telgar/TcpCtrl.h"
#include "telgar/UdpCtrl.h"

namespace telgar {

// A camera's refusal code as the engine returns it: -999 and above unchanged; -1001 to -2299
// grouped to their hundred (-1005 gives -1000); exact hundreds and codes below -2299: -9999.
int GroupCameraCode(int code);

class CSdkCtrl : public CSciCtrl, public CUdpCtrl, public CTcpCtrl {
 public:
  enum RemoteMode { kNone = 0, kLan = 1, kSerialMode = 2 };

  CSdkCtrl();
  ~CSdkCtrl() override;

  int sdkStartup();
  int sdkCleanup();
  int sdkSetRemoteMode(int mode);
  int sdkGetRemoteMode(int* mode);
  int sdkGetConnectState(int* state);
  int sdkRequestCommand(int id, int rw, uint32_t value, char** data, int* len);
  int sdkCancelCommand();
  int sdkGetCommandInfo(int id, CMDINFO* info);
  int sdkSetResponseTimeout(uint32_t ms);
  int sdkGetResponseTimeout(uint32_t* ms);
  int sdkSetDstIpAddr(char* text, int size);
  int sdkGetDstIpAddr(char* buffer, int size);
  int sdkSetDstPort(int port);
  int sdkGetDstPort(int* port);
  int sdkGetSrcIpAddr(char* buffer, int size);
  int sdkSetBroadcastRecvPort(int port);
  int sdkGetBroadcastRecvPort(int* port);
  int sdkGetSciEnableComPort(int* ports, int count, int* found);
  int sdkSetSciComPort(int port);
  int sdkGetSciComPort(int* port);
  int sdkSetSciBaudRate(int number);
  int sdkGetSciBaudRate(int* number);
  int sdkSetSciParity(int number);
  int sdkGetSciParity(int* number);
  int sdkSetSciByteSize(int number);
  int sdkGetSciByteSize(int* number);
  int sdkSetSciStopBits(int number);
  int sdkGetSciStopBits(int* number);
  int sdkSetEventWindow(TlgWindow window, int message);
  int sdkGetEventWindow(TlgWindow* window, int* message);
  int sdkDelEventWindow();
  int sdkGetExErrCode() const { return exErrCode_.load(); }

 protected:
  int sciOnRecvEvent(char* data, int length) override;
  int udpOnRecvEvent(char* data, int length) override;
  int tcpOnRecvEvent(char* data, int length) override;
  void tcpOnSetupFailed(int code) override;
  void tcpOnExchangeFailed(int code) override;

 private:
  enum ResponseFlag { kNoAnswer = 0, kAnswered = 1, kPartReceived = 2 };

  int sdkConvertSciErrorCode(int code);
  int sdkConvertTcpErrorCode(int code);
  int sdkConvertCmdErrorCode(int code);
  void sdkCreateResponseEvent();
  void sdkCloseResponseEvent();
  int sdkWaitResponseEvent();
  void sdkSetAnalyzeResult(int result);
  int sdkGetAnalyzeResult() const { return analyzeResult_.load(); }
  int sdkSendCommand(const char* telegram, int length);
  void SignalResponse(int flag);
  // The transport failed the request: the requester stops waiting and learns the TCP code.
  void ReportTransportFailure(int code);
  // Analyses a received chunk: the command-layer code (kIncomplete while bytes are missing).
  int Analyze(const char* data, int length, int* result);
  int StartLan();

  CCmdCtrl cmd_;
  std::mutex cmdLock_;  // a build and an analysis of the receive table never overlap

  std::atomic<int> remoteMode_{kNone};
  std::atomic<int> connectState_{0};
  std::atomic<int> analyzeResult_{0};
  std::atomic<uint32_t> responseTimeout_;
  std::atomic<int> responseFlag_{kNoAnswer};
  std::atomic<int> exErrCode_{0};

  std::mutex responseLock_;
  std::condition_variable response_;
  bool responseSignalled_ = false;   // the auto-reset response event
  bool cancelled_ = false;
  int transportFailure_ = 0;         // a TCP set-up failure that ended the exchange

  std::mutex windowLock_;
  TlgWindow eventWindow_ = nullptr;
  int eventMessage_ = 0;
  int eventWindowSet_ = 0;
};

}  // namespace telgar
