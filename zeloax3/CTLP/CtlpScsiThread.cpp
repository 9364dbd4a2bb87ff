#include "zeloax3/CTLP/CtlpScsiThread.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/scsi/ScsiPort.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "v3link/ScsiInquiry.h"
#include "v3link/SystemServices.h"
#include "zeloax3/SCC/Scc.h"
#include "zeloax3/SCC/SccSupport.h"
#include "zeloax3/Threads/ZeloThManage.h"

namespace zeloax3 {

namespace {

enum : std::int32_t {
  kEvConnected = 2,
  kEvConfigurationRead = 4,
  kEvConfigurationWritten = 5,
  kEvReady = 6,
  kEvStarted = 7,
  kEvStopped = 9,
  kEvClosed = 11,
  kEvExchange = 15,
};


// Reports an error record on its way out of a control command; anything else becomes 801.
template <class Op>
auto Reported(CZeloThreadManager* node, Op&& operation) {
  try {
    return operation();
  } catch (const ulvoException& e) {
    ReportScsiException(node, e);
    throw;
  } catch (...) {
    const SCSccSException e(__LINE__);
    ReportScsiException(node, e);
    throw e;
  }
}

}  // namespace

CCtlpScsiThread::CCtlpScsiThread(CZeloThreadManager* owner)
    : CCtlp(&handlerObject_, owner),
      transferLimit_(SccScsiTransferLimit()),
      handlerObject_("CTLP", owner),
      ioTimeout_(SccIoTimeout()),
      staging_(new std::uint8_t[kScsiStagingSize]()) {
  handlerObject_.thread = this;
}

CCtlpScsiThread::~CCtlpScsiThread() = default;

CCtlpIScsiThread::CCtlpIScsiThread(CZeloThreadManager* owner) : CCtlpScsiThread(owner) {
  transferLimit_ = SccIScsiTransferLimit();
}

ulvoException CCtlpScsiThread::CheckReadyRetryOver(int line) const { return SccCTLPCheckReadyException(line); }

// ---- frames ----

v3link::CScsiToken* CCtlpScsiThread::TakeFrame(bool transmit) {
  if (auto* scc = dynamic_cast<CScc*>(owner->FindChannel("SIO")))
    if (v3link::CScsiToken* frame = (transmit ? scc->CommandTransmitPool() : scc->CommandReceivePool()).Acquire())
      return frame;
  return &ownFrame_;
}

void CCtlpScsiThread::GiveFrame(v3link::CScsiToken* frame, bool transmit) {
  frame->SetData(nullptr, 0);
  if (frame == &ownFrame_) return;
  if (auto* scc = dynamic_cast<CScc*>(owner->FindChannel("SIO")))
    (transmit ? scc->CommandTransmitPool() : scc->CommandReceivePool()).Release(frame);
}

// ---- device commands ----

void CCtlpScsiThread::OpenDevice(int port) {
  if (device_ == nullptr) throw SCSccSException(__LINE__);
  if (device_->IsOpen()) return;
  const int result = device_->Open(v3link::CScsiFileIO(port));
  if (result != 0) throw ulvoException(kSccSource, __LINE__, result, result, "CCtlpScsiThread() Failed connect.");
}

int CCtlpScsiThread::CloseDevice() { return device_ ? device_->Close() : 0; }

template <class Make>
void CCtlpScsiThread::RunDeviceCommand(Make&& make, const char* failure, bool checkResult) {
  for (int attempt = 0;; ++attempt) {
    auto command = make();
    command->sptd.TimeOutValue = ioTimeout_;
    const int result = device_->Execute(*command);
    if (result != 0) {
      if (!checkResult) return;
      throw ulvoException(kSccSource, __LINE__, result, result, failure);
    }
    if (command->sptd.ScsiStatus == 0) return;
    if (v3link::IsRecoverable(*command) && attempt + 1 < kScsiMaxAttempts) {
      std::this_thread::sleep_for(ScsiRetryPause(attempt));
      continue;
    }
    throw ulvoException(kSccSource, __LINE__, static_cast<int>(v3link::PackedErrorCode(*command)), 0, failure);
  }
}

void CCtlpScsiThread::Inquire(v3link::CSPTDInquiry& command) {
  for (int attempt = 0;; ++attempt) {
    // A finished command carries the bytes moved and the sense bytes returned; a repeat asks for
    // the whole answer again.
    command.sptd.DataBuffer = command.GetBuffer();
    command.sptd.DataTransferLength = command.GetLength();
    command.sptd.SenseInfoLength = sizeof command.sense;
    command.sptd.TimeOutValue = ioTimeout_;
    const int result = device_->Execute(command);
    if (result != 0) throw ulvoException(kSccSource, __LINE__, result, result, "CCtlpScsiThread() Failed Inquiry.");
    if (command.sptd.ScsiStatus == 0) return;
    if (v3link::IsRecoverable(command) && attempt + 1 < kScsiMaxAttempts) {
      std::this_thread::sleep_for(ScsiRetryPause(attempt));
      continue;
    }
    throw ulvoException(kSccSource, __LINE__, static_cast<int>(v3link::PackedErrorCode(command)), 0,
                        "CCtlpScsiThread() Failed Inquiry.");
  }
}

void CCtlpScsiThread::Reserve() {
  RunDeviceCommand([] { return std::make_unique<v3link::CSPTDReserve>(); }, "CCtlpScsiThread() Failed Reserve.", true);
}

void CCtlpScsiThread::Release() {
  RunDeviceCommand([] { return std::make_unique<v3link::CSPTDRelease>(); }, "CCtlpScsiThread() Failed Release.", false);
}

std::uint32_t CCtlpScsiThread::ReadCtl(v3link::CScsiToken& frame) {
  return Reported(node_, [&] {
    std::uint32_t moved = 0;
    for (int attempt = 0;; ++attempt) {
      v3link::CSPTDCtlReadWrite command(true, frame, staging_.get(), kCtlReadSize);
      command.sptd.TimeOutValue = ioTimeout_;
      int result = 0;
      {
        std::lock_guard guard(ScsiAccessLock(node_->host));
        result = device_->Execute(command);
      }
      if (result != 0)
        throw ulvoException(kSccSource, __LINE__, result, result, "CCtlpScsiThread() Failed CTL Cmd In.");
      frame.SetFromScsiResult(command);
      moved = command.transferredLength;
      if (v3link::IsRecoverable(command) && attempt + 1 < kScsiMaxAttempts) {
        std::this_thread::sleep_for(ScsiRetryPause(attempt));
        continue;
      }
      break;
    }
    const std::uint32_t status = frame.head.Status();
    if (status != 0)
      throw ulvoException(kSccSource, __LINE__, static_cast<int>(status), 0,
                          SccFormat("CCtlpScsiThread() CTL Cmd In Token Status Error. Status = %08X.", status));
    const std::uint32_t head = v3link::kTokenHeadSize;
    if (moved < head || moved - head > frame.dataLength)
      throw SccInvalidTokenException(
          __LINE__, SccFormat("CCtlpScsiThread() CTL Cmd In Token length Error. receive length = %08X.", moved));
    std::memcpy(frame.data, staging_.get() + head, moved - head);
    return moved;
  });
}

std::uint32_t CCtlpScsiThread::WriteCtl(v3link::CScsiToken& frame) {
  return Reported(node_, [&] {
    const std::uint32_t length = frame.head.Length();
    const std::uint32_t head = v3link::kTokenHeadSize;
    const std::uint32_t payload = length > head ? length - head : 0;
    if (length > kScsiStagingSize || payload > frame.dataLength)
      throw SccInvalidTokenException(
          __LINE__, SccFormat("CCtlpScsiThread() CTL Cmd Out Token length Error. send length = %08X.", length));
    for (int attempt = 0;; ++attempt) {
      std::memcpy(staging_.get(), frame.head.Bytes(), head);
      if (payload) std::memcpy(staging_.get() + head, frame.data, payload);
      v3link::CSPTDCtlReadWrite command(false, frame, staging_.get(), length);
      command.sptd.TimeOutValue = ioTimeout_;
      int result = 0;
      {
        std::lock_guard guard(ScsiAccessLock(node_->host));
        result = device_->Execute(command);
      }
      if (result != 0)
        throw ulvoException(kSccSource, __LINE__, result, result, "CCtlpScsiThread() Failed CTL Cmd Out.");
      frame.SetScsiStatus(command);
      if (v3link::IsRecoverable(command) && attempt + 1 < kScsiMaxAttempts) {
        std::this_thread::sleep_for(ScsiRetryPause(attempt));
        continue;
      }
      const std::uint32_t status = frame.head.Status();
      if (status != 0)
        throw ulvoException(kSccSource, __LINE__, static_cast<int>(status), 0,
                            SccFormat("CCtlpScsiThread() CTL Cmd Out Token Status Error. Status = %08X.", status));
      return command.transferredLength;
    }
  });
}

// ---- connecting ----

void CCtlpScsiThread::ConnectFrom(void* data) {
  device_ = static_cast<v3link::CScsiDraloCtrl*>(data);
  if (device_ == nullptr) throw SCSccSException(__LINE__);
  FindDevice();
  Post("CTLP", kEvConnected);
}

void CCtlpScsiThread::Connect(const SockConnectArg&) {
  throw ulvoException(kSccSource, __LINE__, kSccOSError, 0, "CCtlpScsiThread() Failed connect.");
}

void CCtlpScsiThread::FindDevice() {
  const std::uint32_t maxDevices = SccReadMaxDevices();
  const std::string& expectedType = node_->connectRequest.deviceType;
  const unsigned long expectedSerial = std::strtoul(node_->connectRequest.third.c_str(), nullptr, 10);
  std::lock_guard guard(ScsiAccessLock(node_->host));
  const bool ports = v3link::IsNt6OrLater();
  device_->portMode = ports ? 1 : 0;
  device_->useTarget = ports ? 1 : 0;
  bool found = false;
  for (std::uint32_t port = 0; port < maxDevices && !found; ++port) {
    // A port that does not exist is passed over, as one that may not be opened.
    if (ports && !platform::scsi::ScsiPortExists(static_cast<int>(port))) continue;
    try {
      OpenDevice(static_cast<int>(port));
    } catch (const ulvoException& e) {
      if (e.osError == v3link::kScsiErrorAccessDenied || e.osError == EPERM) continue;
      throw;
    }
    const int targets = ports ? kTargetIds : 1;
    for (int target = 0; target < targets && !found; ++target) {
      device_->targetId = static_cast<std::uint8_t>(target);
      v3link::CSPTDInquiry inquiry;
      try {
        Inquire(inquiry);
      } catch (const ulvoException&) {
        if (ports) break;
        throw;
      }
      found = v3link::InquiryMatches(static_cast<const std::uint8_t*>(inquiry.GetBuffer()),
                                     inquiry.transferredLength, expectedType, expectedSerial);
    }
    if (!found) CloseDevice();
  }
  if (!found) throw SccDeviceNotFound(__LINE__);
  Reserve();
}

void CCtlpScsiThread::ReportConnected() { Post("SIO", 1002); }

void CCtlpScsiThread::Disconnect() {
  // The device is closed even when its release fails; the failure goes on afterwards.
  try {
    if (device_ && device_->IsOpen()) Release();
  } catch (...) {
    CloseDevice();
    throw;
  }
  CloseDevice();
  Post("CTLP", kEvClosed);
}

void CCtlpScsiThread::NotifyError(CMsgObject* message) {
  Post("SIO", 1005, IntData(DataInt(MsgData(message))));
}

void CCtlpScsiThread::ReportDisconnected() { Post("SIO", 1004); }

// ---- the control dialogue ----

void CCtlpScsiThread::LowerLimits(v3link::CCtlCpp& record) const {
  for (v3link::CCtlTkp& pair : record.tkps)
    if ((pair.Type() == v3link::kTkpPkvd || pair.Type() == v3link::kTkpLive) && pair.MaxTokenSize() > transferLimit_)
      pair.SetMaxTokenSize(transferLimit_);
}

void CCtlpScsiThread::SendGetConf() { Post("CTLP", kEvExchange); }

void CCtlpScsiThread::RecvGetConf() {
  v3link::CScsiToken* frame = TakeFrame(false);
  try {
    frame->head = v3link::CTokenHead(v3link::CScsiTokenDevCtrl(v3link::kTokenCtlRead), kGetConf);
    frame->data = answer_;
    frame->dataLength = sizeof answer_;
    const std::uint32_t moved = ReadCtl(*frame);
    const std::uint32_t payload = moved - v3link::kTokenHeadSize;
    try {
      const v3link::CCtlCpp answer(answer_, payload);
      if (!TakeConfiguration(answer)) {
        GiveFrame(frame, false);
        SendGetConf();
        return;
      }
    } catch (const v3link::CCtlCpp::XTag&) {
      throw SccInvalidTokenException(__LINE__, std::string(name) + " CCP Tag is invalid.");
    } catch (const v3link::CCtlCpp::XLength&) {
      throw SccInvalidTokenException(__LINE__, std::string(name) + " CCP Length is invalid.");
    }
    LowerLimits(configuration);
  } catch (...) {
    GiveFrame(frame, false);
    throw;
  }
  GiveFrame(frame, false);
  Post("CTLP", kEvConfigurationRead);
}

void CCtlpScsiThread::SendSetConf() {
  v3link::CScsiToken* frame = TakeFrame(true);
  try {
    std::memset(record_, 0, sizeof record_);
    std::size_t size = 0;
    try {
      configuration.Serialize(record_, sizeof record_);
      v3link::CCtlCpp copy(record_, sizeof record_);
      LowerLimits(copy);
      size = copy.Serialize(record_, sizeof record_);
    } catch (const v3link::CCtlCpp::XTag&) {
      throw SccInvalidTokenException(__LINE__, std::string(name) + " CCP Tag is invalid.");
    } catch (const v3link::CCtlCpp::XLength&) {
      throw SccInvalidTokenException(__LINE__, std::string(name) + " CCP Length is invalid.");
    }
    const std::uint32_t length = std::min<std::uint32_t>(configuration.Length(), static_cast<std::uint32_t>(size));
    frame->head = v3link::CTokenHead(v3link::CScsiTokenDevCtrl(v3link::kTokenCtlWrite), kSetConf);
    frame->SetData(record_, length);
    WriteCtl(*frame);
  } catch (...) {
    GiveFrame(frame, true);
    throw;
  }
  GiveFrame(frame, true);
  Post("CTLP", kEvExchange);
}

void CCtlpScsiThread::RecvSetConf() { Post("CTLP", kEvConfigurationWritten); }

void CCtlpScsiThread::SendCheckReady() { Post("CTLP", kEvExchange); }

void CCtlpScsiThread::RecvCheckReady() {
  v3link::CScsiToken* frame = TakeFrame(false);
  bool ready = false;
  try {
    frame->head = v3link::CTokenHead(v3link::CScsiTokenDevCtrl(v3link::kTokenCtlRead), kCheckReady);
    frame->head.SetDataSize(kCtlReadSize);
    std::memset(answer_, 0, sizeof answer_);
    frame->data = answer_;
    frame->dataLength = sizeof answer_;
    ReadCtl(*frame);
    ready = CountReady(answer_);
  } catch (...) {
    GiveFrame(frame, false);
    throw;
  }
  GiveFrame(frame, false);
  if (ready) {
    Post("CTLP", kEvReady);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(retryInterval));
  SendCheckReady();
  ulvo::DebugOutput("Node(%d) CTLP::CheckReady Retry.[%d]\n", static_cast<int>(node_->NodeNumber()),
                    static_cast<int>(notReadyCount));
}

void CCtlpScsiThread::SendStart() {
  v3link::CScsiToken* frame = TakeFrame(true);
  try {
    frame->head = v3link::CTokenHead(v3link::CScsiTokenDevCtrl(v3link::kTokenCtlWrite), kStart);
    frame->SetData(nullptr, 0);
    WriteCtl(*frame);
  } catch (...) {
    GiveFrame(frame, true);
    throw;
  }
  GiveFrame(frame, true);
  Post("CTLP", kEvExchange);
}

void CCtlpScsiThread::RecvStart() { Post("CTLP", kEvStarted); }

void CCtlpScsiThread::ReportStarted() { Post("SIO", 1047, &configuration); }

void CCtlpScsiThread::SendStop() {
  v3link::CScsiToken* frame = TakeFrame(true);
  try {
    frame->head = v3link::CTokenHead(v3link::CScsiTokenDevCtrl(v3link::kTokenCtlWrite), kStop);
    frame->SetData(nullptr, 0);
    WriteCtl(*frame);
  } catch (...) {
    // A stop always goes on (the failure was reported by the command).
  }
  GiveFrame(frame, true);
  Post("CTLP", kEvExchange);
}

void CCtlpScsiThread::RecvStop() { Post("CTLP", kEvStopped); }

void CCtlpScsiThread::ReportStopped() { Post("SIO", 1049); }

}  // namespace zeloax3
