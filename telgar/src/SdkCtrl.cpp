#include "telgar/SdkCtrl.h"

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>

#include "platform/net/Adapters.h"
#include "platform/net/UdpSocket.h"
#include "telgar/CommandIds.h"
#include "telgar/TelgarSettings.h"

namespace telgar {

namespace {

constexpr int kTelegramBuffer = 64;

// A layer's code as category plus code when the layer knows it, else category - 99.
int ExtendedCode(int code, int category, int lowest) {
  return code >= lowest && code <= -1 ? category + code : category - 99;
}

}  // namespace

int GroupCameraCode(int code) {
  if (code >= -999) return code;
  if (code >= -2299 && code % 100 != 0) return -((-code) / 100) * 100;
  return -9999;
}

CSdkCtrl::CSdkCtrl() : responseTimeout_(DefaultResponseTimeout()) {}

CSdkCtrl::~CSdkCtrl() {
  // Every thread that calls back into this object ends before any part of it goes.
  tcpDestroyProc();
  sciClosePort();
  udpStopRecvData();
  remoteMode_ = kNone;
}

// ---- error codes ----

int CSdkCtrl::sdkConvertSciErrorCode(int code) {
  if (code == 0) return 0;
  exErrCode_ = ExtendedCode(code, SdkCodes::kSerial, SciCodes::kLowest);
  return SdkCodes::kSerial;
}

int CSdkCtrl::sdkConvertTcpErrorCode(int code) {
  if (code == 0) return 0;
  exErrCode_ = ExtendedCode(code, SdkCodes::kTcp, TcpCodes::kLowest);
  return SdkCodes::kTcp;
}

int CSdkCtrl::sdkConvertCmdErrorCode(int code) {
  if (code == 0) return 0;
  exErrCode_ = ExtendedCode(code, SdkCodes::kTelegram, CmdCodes::kBcc);
  return SdkCodes::kTelegram;
}

void CSdkCtrl::sdkSetAnalyzeResult(int result) {
  exErrCode_ = result;
  analyzeResult_ = GroupCameraCode(result);
}

// ---- remote modes ----

int CSdkCtrl::StartLan() { return tcpInitProc(); }

int CSdkCtrl::sdkStartup() {
  sciClosePort();
  StartLan();  // a start failure shows at the first request
  remoteMode_ = kLan;
  return 0;
}

int CSdkCtrl::sdkCleanup() {
  tcpDestroyProc();
  sciClosePort();
  remoteMode_ = kNone;
  return 0;
}

int CSdkCtrl::sdkSetRemoteMode(int mode) {
  switch (mode) {
    case kNone:
      tcpDestroyProc();
      sciClosePort();
      break;
    case kLan:
      sciClosePort();
      StartLan();
      break;
    case kSerialMode: {
      const bool wasLan = remoteMode_.load() == kLan;
      tcpDestroyProc();
      const int open = sciOpenPort();
      if (open != 0) {
        if (wasLan) StartLan();  // the mode stays as it was, and so does its transport
        return sdkConvertSciErrorCode(open);
      }
      break;
    }
    default:
      return SdkCodes::kArgument;
  }
  remoteMode_ = mode;
  return 0;
}

int CSdkCtrl::sdkGetRemoteMode(int* mode) {
  if (!mode) return SdkCodes::kArgument;
  *mode = remoteMode_.load();
  return 0;
}

int CSdkCtrl::sdkGetConnectState(int* state) {
  if (!state) return SdkCodes::kArgument;
  *state = connectState_.load();
  return 0;
}

// ---- the request ----

void CSdkCtrl::sdkCreateResponseEvent() {
  std::lock_guard guard(responseLock_);
  responseSignalled_ = false;
  cancelled_ = false;
  transportFailure_ = 0;
  responseFlag_ = kNoAnswer;
}

void CSdkCtrl::sdkCloseResponseEvent() {
  std::lock_guard guard(responseLock_);
  responseFlag_ = kNoAnswer;
  responseSignalled_ = false;
}

void CSdkCtrl::SignalResponse(int flag) {
  {
    std::lock_guard guard(responseLock_);
    responseFlag_ = flag;
    responseSignalled_ = true;
  }
  response_.notify_all();
}

int CSdkCtrl::sdkWaitResponseEvent() {
  std::unique_lock guard(responseLock_);
  for (;;) {
    const auto wait = std::chrono::milliseconds(responseTimeout_.load());
    if (!response_.wait_for(guard, wait, [this] { return responseSignalled_; }))
      return SdkCodes::kTimeout;
    responseSignalled_ = false;  // automatic reset
    if (cancelled_) return SdkCodes::kAbandoned;
    // Part of an answer came in: wait again, with the whole time-out, for the rest.
    if (responseFlag_.load() == kPartReceived) continue;
    return 0;
  }
}

int CSdkCtrl::sdkSendCommand(const char* telegram, int length) {
  if (!telegram) return SdkCodes::kArgument;
  switch (remoteMode_.load()) {
    case kLan: {
      if (const int failed = tcpSetupError(); failed != 0) return sdkConvertTcpErrorCode(failed);
      const int r = tcpRequestEvent(telegram, length, static_cast<int>(responseTimeout_.load()));
      if (r == TcpCodes::kNotStarted) return SdkCodes::kMode;
      return sdkConvertTcpErrorCode(r);
    }
    case kSerialMode:
      return sdkConvertSciErrorCode(sciSendData(telegram, length));
    default:
      return SdkCodes::kMode;
  }
}

int CSdkCtrl::sdkRequestCommand(int id, int rw, uint32_t value, char** data, int* len) {
  if (!data || !len) return SdkCodes::kArgument;
  *data = nullptr;
  *len = 0;
  const int mode = remoteMode_.load();
  if (mode == kNone) return SdkCodes::kMode;

  connectState_ = 1;
  exErrCode_ = 0;
  int row = id;
  sdkConvCmdIdOutToIn(&row);
  if (mode == kSerialMode) sciPurgeInput();  // late bytes of an earlier answer are not this one's
  char telegram[kTelegramBuffer] = {static_cast<char>(value), static_cast<char>(value >> 8),
                                    static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
  int length = 4;
  int built;
  {
    std::lock_guard guard(cmdLock_);
    built = cmd_.cmdMakeSendTelegram(row, 0, rw, telegram, &length);
  }
  if (built != 0) {
    connectState_ = 0;
    return sdkConvertCmdErrorCode(built);
  }
  sdkCreateResponseEvent();
  analyzeResult_ = 0;
  const int sent = sdkSendCommand(telegram, length);
  if (sent != 0) {
    connectState_ = 0;
    sdkCloseResponseEvent();
    return sent;
  }

  connectState_ = 2;
  const int waited = sdkWaitResponseEvent();
  if (waited != 0 && mode == kLan) tcpResetConnect();  // a late answer cannot complete it
  int failure;
  {
    std::lock_guard guard(responseLock_);
    failure = transportFailure_;
  }
  sdkCloseResponseEvent();
  if (waited != 0) {
    connectState_ = 0;
    return waited;
  }

  connectState_ = 3;
  if (failure != 0) {
    connectState_ = 0;
    return sdkConvertTcpErrorCode(failure);
  }
  if (const int result = sdkGetAnalyzeResult(); result != 0) {
    connectState_ = 0;
    return result;
  }
  {
    std::lock_guard guard(cmdLock_);
    cmd_.cmdGetRecvData(data, len);
  }
  connectState_ = 0;
  return 0;
}

int CSdkCtrl::sdkCancelCommand() {
  if (connectState_.load() == 0) return 0;
  {
    std::lock_guard guard(responseLock_);
    cancelled_ = true;
    responseFlag_ = kNoAnswer;
    responseSignalled_ = true;
  }
  response_.notify_all();
  return 0;
}

int CSdkCtrl::Analyze(const char* data, int length, int* result) {
  std::lock_guard guard(cmdLock_);
  return cmd_.cmdAnalyzeRecvTelegram(data, length, result);
}

int CSdkCtrl::tcpOnRecvEvent(char* data, int length) {
  if (remoteMode_.load() != kLan) return 0;
  int result = 0;
  const int analysed = Analyze(data, length, &result);
  if (analysed == CmdCodes::kIncomplete) return TcpCodes::kWantMore;
  sdkSetAnalyzeResult(analysed == 0 ? result : SdkCodes::kTelegram);
  SignalResponse(kAnswered);
  return 0;
}

int CSdkCtrl::sciOnRecvEvent(char* data, int length) {
  if (remoteMode_.load() != kSerialMode) return 0;
  int result = 0;
  const int analysed = Analyze(data, length, &result);
  if (analysed == CmdCodes::kIncomplete) {
    SignalResponse(kPartReceived);
    return CmdCodes::kIncomplete;
  }
  sdkSetAnalyzeResult(analysed == 0 ? result : SdkCodes::kTelegram);
  SignalResponse(kAnswered);
  return 0;
}

int CSdkCtrl::udpOnRecvEvent(char*, int) { return 0; }

void CSdkCtrl::tcpOnSetupFailed(int code) { ReportTransportFailure(code); }

void CSdkCtrl::tcpOnExchangeFailed(int code) { ReportTransportFailure(code); }

void CSdkCtrl::ReportTransportFailure(int code) {
  {
    std::lock_guard guard(responseLock_);
    transportFailure_ = code;
    responseFlag_ = kAnswered;
    responseSignalled_ = true;
  }
  response_.notify_all();
}

// ---- commands, time-out, addresses ----

int CSdkCtrl::sdkGetCommandInfo(int id, CMDINFO* info) {
  if (!info) return SdkCodes::kArgument;
  int row = id;
  sdkConvCmdIdOutToIn(&row);
  CMDTBL r{};
  if (cmd_.cmdGetTable(row, &r) != 0) return sdkConvertCmdErrorCode(CmdCodes::kMissing);
  if (r.code == 0) return sdkConvertCmdErrorCode(CmdCodes::kUnusedRow);
  info->index = r.index;
  info->access = r.access;
  info->bits = r.bits;
  std::memcpy(info->name, r.name, sizeof info->name);
  return 0;
}

int CSdkCtrl::sdkSetResponseTimeout(uint32_t ms) {
  if (ms < kMinResponseTimeoutMs || ms > kMaxResponseTimeoutMs) return SdkCodes::kArgument;
  responseTimeout_ = ms;
  return 0;
}

int CSdkCtrl::sdkGetResponseTimeout(uint32_t* ms) {
  if (!ms) return SdkCodes::kArgument;
  *ms = responseTimeout_.load();
  return 0;
}

int CSdkCtrl::sdkSetDstIpAddr(char* text, int size) {
  if (remoteMode_.load() != kLan) return SdkCodes::kMode;
  if (!text || size <= 0) return SdkCodes::kArgument;
  return sdkConvertTcpErrorCode(tcpSetDstIpAddr(text, size));
}

int CSdkCtrl::sdkGetDstIpAddr(char* buffer, int size) {
  if (remoteMode_.load() != kLan) return SdkCodes::kMode;
  if (!buffer) return SdkCodes::kArgument;
  return sdkConvertTcpErrorCode(tcpGetDstIpAddr(buffer, size));
}

int CSdkCtrl::sdkSetDstPort(int port) {
  if (remoteMode_.load() != kLan) return SdkCodes::kMode;
  return sdkConvertTcpErrorCode(tcpSetDstRecvPort(port));
}

int CSdkCtrl::sdkGetDstPort(int* port) {
  if (remoteMode_.load() != kLan) return SdkCodes::kMode;
  return sdkConvertTcpErrorCode(tcpGetDstRecvPort(port));
}

int CSdkCtrl::sdkGetSrcIpAddr(char* buffer, int size) {
  if (!buffer || size <= 0) return SdkCodes::kArgument;
  char host[256];
  if (::gethostname(host, sizeof host) != 0) return SdkCodes::kNoHostAddress;
  // The first address of an adapter other than the loopback one, else the loopback address.
  uint32_t chosen = 0;
  for (const auto& adapter : platform::net::ListAdapters()) {
    for (const auto& a : adapter.addresses) {
      const bool loopback = (a.address >> 24) == 127;
      if (a.address != 0 && (chosen == 0 || ((chosen >> 24) == 127 && !loopback))) chosen = a.address;
    }
  }
  if (chosen == 0) return SdkCodes::kNoHostAddress;
  const std::string text = platform::net::AddressText(chosen);
  if (text.size() + 1 > static_cast<size_t>(size)) return SdkCodes::kArgument;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return 0;
}

int CSdkCtrl::sdkSetBroadcastRecvPort(int) { return remoteMode_.load() == kLan ? 0 : SdkCodes::kMode; }

int CSdkCtrl::sdkGetBroadcastRecvPort(int*) { return remoteMode_.load() == kLan ? 0 : SdkCodes::kMode; }

// ---- serial settings ----

int CSdkCtrl::sdkGetSciEnableComPort(int* ports, int count, int* found) {
  return sdkConvertSciErrorCode(sciGetEnablePort(ports, count, found));
}
int CSdkCtrl::sdkSetSciComPort(int port) { return sdkConvertSciErrorCode(sciSetComPort(port)); }
int CSdkCtrl::sdkGetSciComPort(int* port) { return sdkConvertSciErrorCode(sciGetComPort(port)); }
int CSdkCtrl::sdkSetSciBaudRate(int n) { return sdkConvertSciErrorCode(sciSetBaudRate(n)); }
int CSdkCtrl::sdkGetSciBaudRate(int* n) { return sdkConvertSciErrorCode(sciGetBaudRate(n)); }
int CSdkCtrl::sdkSetSciParity(int n) { return sdkConvertSciErrorCode(sciSetParity(n)); }
int CSdkCtrl::sdkGetSciParity(int* n) { return sdkConvertSciErrorCode(sciGetParity(n)); }
int CSdkCtrl::sdkSetSciByteSize(int n) { return sdkConvertSciErrorCode(sciSetByteSize(n)); }
int CSdkCtrl::sdkGetSciByteSize(int* n) { return sdkConvertSciErrorCode(sciGetByteSize(n)); }
int CSdkCtrl::sdkSetSciStopBits(int n) { return sdkConvertSciErrorCode(sciSetStopBits(n)); }
int CSdkCtrl::sdkGetSciStopBits(int* n) { return sdkConvertSciErrorCode(sciGetStopBits(n)); }

// ---- event window (stored and reported only) ----

int CSdkCtrl::sdkSetEventWindow(TlgWindow window, int message) {
  if (!window || message == 0) return SdkCodes::kArgument;
  std::lock_guard guard(windowLock_);
  eventWindow_ = window;
  eventMessage_ = message;
  eventWindowSet_ = 1;
  return 0;
}

int CSdkCtrl::sdkGetEventWindow(TlgWindow* window, int* message) {
  if (!window || !message) return SdkCodes::kArgument;
  std::lock_guard guard(windowLock_);
  *window = eventWindowSet_ ? eventWindow_ : nullptr;
  *message = eventWindowSet_ ? eventMessage_ : 0;
  return 0;
}

int CSdkCtrl::sdkDelEventWindow() {
  std::lock_guard guard(windowLock_);
  eventWindow_ = nullptr;
  eventMessage_ = 0;
  eventWindowSet_ = 0;
  return 0;
}

}  // namespace telgar
