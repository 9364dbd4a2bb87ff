#include "zeloax3/SCC/Scc.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

#include "v3link/PacketList.h"
#include "zeloax3/SCC/SccSupport.h"
#include "zeloax3/Threads/ZeloBdpParam.h"
#include "zeloax3/Threads/ZeloThManage.h"
#include "zeloax3/Util/Tick.h"
#include "zeloax3/Util/ZeloReg.h"
#include "zeloax3/YC/Yc.h"

namespace zeloax3 {

namespace {

constexpr std::uint32_t kHeads = 5;
constexpr std::uint8_t kMultiHeadStatus = 31;
constexpr std::uint32_t kCommandBlockSize = 1024;
constexpr std::int32_t kEvCommandReceived = 4;
constexpr std::int32_t kEvAllConnected = 13;
constexpr std::int32_t kEvAllClosed = 14;
constexpr std::int32_t kEvError = 15;
constexpr std::int32_t kEvCommand = 3;
constexpr std::int32_t kEvPkvd = 5;
constexpr std::int32_t kEvLive = 7;
constexpr std::intptr_t kNotRegisteredCamera = 18;
constexpr std::uint32_t kYcpLogBit = 2;

struct OpTexts {
  const char* failure;
  const char* retrySense;  // plain: the record of a repeat for the sense data; extended: trace
  const char* retryOs;     // plain: the record of a repeat after the command's time-out
  const char* status;
  const char* length;
};

const OpTexts kTexts[] = {
    {"CSccThread() Failed CMD Write.", "CSccThread() Cmd Write Token Status Error. SCSI Status = %08X.",
     "CSccThread() Cmd Write Token OS Error. error = %d.",
     "CSccThread() Cmd Write Token Status Error. Status = %08X.",
     "CSccThread() Cmd Write Token length Error. send length = %08X."},
    {"CSccThread() Failed CMD Read.", "CSccThread() Cmd Read Token Status Error. SCSI Status = %08X.",
     "CSccThread() Cmd Read Token OS Error. error = %d.",
     "CSccThread() Cmd Read Token Status Error. SCSI Status = %08X.",
     "CSccThread() Cmd Read Token length Error. receive length = %08X."},
    {"CSccThread() Failed CMD Write.", "%d: WriteCmdEx() CmdX-Write Retry occured. SCSI code = %08x\n", nullptr,
     "CSccThread() Cmd WriteEx Token Status Error. Status = %08X.",
     "CSccThread() Cmd Write Token length Error. send length = %08X."},
    {"CSccThread() Failed CMD Read.", "%d: ReadCmdEx() CmdX-Read Retry occured. SCSI code = %08x\n", nullptr,
     "CSccThread() Cmd Read Token Status Error. Status = %08X.",
     "CSccThread() Cmd Read Token length Error. receive length = %08X."},
    {"CSccThread() Failed PKVD Read.", "CSccThread() PKVD Read Token Status Error. SCSI Status = %08X.",
     "CSccThread() PKVD Read Token OS Error. error = %d.",
     "CSccThread() PKVD Read Token Status Error. Status = %08X.",
     "CSccThread() PKVD Read Token length Error. receive length = %08X."},
    {"CSccThread() Failed PKVD Read.", "%d: ReadPkvdEx() BDTX-Read Retry occured. SCSI code = %08x\n", nullptr,
     "CSccThread() PKVD Read Token Status Error. Status = %08X.",
     "CSccThread() PKVD Read Token length Error. receive length = %08X."},
    {"CSccThread() Failed YC Read.", "CSccThread() YC Read Token Status Error. SCSI Status = %08X.",
     "CSccThread() YC Read Token OS Error. error = %d.",
     "CSccThread() YC Read Token Status Error. Status = %08X.",
     "CSccThread() YC Read Token length Error. receive length = %08X."},
    {"CSccThread() Failed YC Read.", "%d: ReadYcEx() BDTX-Read Retry occured. SCSI code = %08x\n", nullptr,
     "CSccThread() YC Read Token Status Error. Status = %08X.",
     "CSccThread() YC Read Token length Error. receive length = %08X."},
};

std::string LogFileName(const char* pattern, std::int32_t node) {
  std::string folder;
  try {
    CZeloReg reader(kZeloV3Key);
    if (reader.QueryText("ActLogPath", folder) != 0) return {};
  } catch (const ulvo::RegError&) {
    return {};
  }
  if (folder.empty()) return {};
  if (folder.back() != '/') folder += '/';
  return folder + SccFormat(pattern, static_cast<int>(node));
}

}  // namespace

CScc::CScc(CZeloThreadManager* owner)
    : CSio(owner),
      node_(owner),
      ioTimeout_(SccIoTimeout()),
      staging_(new std::uint8_t[kScsiStagingSize]()) {
  CSio::ClearPools();
  CreatePools();
  pkvLogSwitch_ = ReadZeloDword(kZeloV3Key, "EnablePkvLog", 0);
  ycpLogSwitch_ = ReadZeloDword(kZeloV3Key, "EnableYcpLog", 0);
  if (pkvLogSwitch_ != 0) {
    pkvLogFile_ = LogFileName("ScsiPkv%d.log", owner->NodeNumber());
    if (pkvLogFile_.empty()) pkvLogSwitch_ = 0;
  }
  if (ycpLogSwitch_ != 0) {
    ycpLogFile_ = LogFileName("ScsiYcp%d.log", owner->NodeNumber());
    if (ycpLogFile_.empty()) ycpLogSwitch_ = 0;
  }
}

CScc::~CScc() {
  ClearPools();
  accessArgs_.Clear();
}

void CScc::BindChannels() {
  for (const char* peer : {"SIO", "YC", "IMC", "DATAP", "CTLP"}) AddChannel(peer);
}

void CScc::CreatePools() {
  for (CScsiTokenPool& pool : pools_) pool.Allocate(kFramePoolSize);
}

void CScc::ClearPools() {
  for (CScsiTokenPool& pool : pools_) pool.Clear();
}

std::uint32_t CScc::Align(std::uint8_t type) const {
  const v3link::CCtlCpp* record = Configuration();
  const v3link::CCtlTkp* pair = record ? record->FindTkp(type) : nullptr;
  return pair && pair->TokenAlign() != 0 ? pair->TokenAlign() : 1;
}

std::uint32_t CScc::MaxTokenSize(std::uint8_t type) const {
  const v3link::CCtlCpp* record = Configuration();
  const v3link::CCtlTkp* pair = record ? record->FindTkp(type) : nullptr;
  const std::uint32_t size = pair ? pair->MaxTokenSize() : kCommandBlockSize;
  return std::min(size, kScsiStagingSize);
}

// ---- connecting ----

void CScc::OnCtlpConnect(CMsgObject* message) {
  connectRequest_ = static_cast<ZeloConnectParam*>(MsgData(message));
  if (connectRequest_ == nullptr) connectRequest_ = &node_->connectRequest;
  KeepConfiguration(nullptr);
  Post("CTLP", 1001, static_cast<v3link::CScsiDraloCtrl*>(&device_));
}

void CScc::OnConnect(CMsgObject* message) {
  // The record is kept where every channel of the node looks for it (the download channel's
  // block size, the live-image channel's buffers).
  KeepConfiguration(static_cast<const v3link::CCtlCpp*>(MsgData(message)));
  const v3link::CCtlCpp* record = Configuration();
  if (record == nullptr) throw SCSccSException(__LINE__);
  std::ostringstream dump;
  record->Dump(dump);
  TokenLog().Write(dump.str());

  const unsigned long serial = std::strtoul(connectRequest_->third.c_str(), nullptr, 10);
  if (record->DeviceType() != connectRequest_->deviceType || record->ProductSerial() != serial) {
    Post("SIO", kEvError, IntData(kNotRegisteredCamera));
    throw SccCtlpParamError(__LINE__);
  }
  for (const v3link::CCtlDlp& link : record->dlps) {
    for (std::uint32_t head = 0; head < kHeads; ++head) {
      ZeloConnectParam& request = node_->GetNodeManager(head)->connectRequest;
      const std::uint8_t* ip = link.IpAddressBytes();
      if (link.DlpType() == 1 || link.DlpType() == 3) {
        request.linkAddress = {ip[3], ip[2], ip[1], ip[0]};
        std::memcpy(request.linkUla.data(), link.Ula(), request.linkUla.size());
      } else if (link.DlpType() == 2) {
        request.linkWord = ip[0];
        std::memcpy(request.secondUla.data(), link.Ula(), request.secondUla.size());
      }
    }
  }
  ringSize_ = record->NumToken();
  for (const v3link::CCtlTkp& pair : record->tkps) {
    if (pair.Type() == v3link::kTkpCommand) commandExtension_ = pair.Word(24);
    if (pair.Type() == v3link::kTkpLive) liveExtension_ = pair.Word(20);
    if (pair.Type() == v3link::kTkpPkvd) pkvdExtension_ = pair.Word(16);
  }
  accessArgs_.Clear();
  accessArgs_.Allocate(ringSize_);
  const bool multiHead = record->CamHeadSts() > kMultiHeadStatus;
  for (std::uint32_t head = 0; head < kHeads; ++head)
    node_->GetNodeManager(head)->multiHead = multiHead ? 1 : 0;
  Post("SIO", kEvAllConnected);
}

void CScc::OnAllConnected(CMsgObject*) {
  Post("DATAP", 1002, const_cast<v3link::CCtlTkp*>(GetTkp(0)));
}

// ---- disconnecting ----

void CScc::DisconnectToIdle(CMsgObject* message) { CSio::OnAllDisconnected(message); }

void CScc::OnDisconnect(CMsgObject*) { Post("CTLP", 1003); }

void CScc::AbortConnect(CMsgObject*) {
  Post("SIO", kEvAllClosed);
  accessArgs_.Clear();
}

// ---- logs ----

void CScc::OnLogEvent(std::int32_t event, CMsgObject* message) {
  switch (event) {
    case 21:
      StartPkvdLog();
      break;
    case 22: {
      const auto* size = static_cast<const std::int64_t*>(MsgData(message));
      WritePkvdLog(size ? *size : 0);
      break;
    }
    case 23:
      StartYcLog();
      break;
    case 24:
      WriteYcLog();
      break;
    default:
      break;
  }
}

void CScc::StartPkvdLog() {
  if (pkvLogSwitch_ != 0) pkvLog_.Start();
  pkvdAck_ = 0;
}

void CScc::WritePkvdLog(std::int64_t size) {
  if (pkvLogSwitch_ == 0) return;
  pkvLog_.sizeInquiry = size;
  pkvLog_.WriteFile(pkvLogFile_);
}

void CScc::StartYcLog() {
  if (ycpLogSwitch_ & kYcpLogBit) ycpLog_.Start();
}

void CScc::WriteYcLog() {
  if (ycpLogSwitch_ & kYcpLogBit) ycpLog_.WriteFile(ycpLogFile_);
}

// ---- streams ----

void CScc::SendCommand(CMsgObject* message) {
  auto* list = static_cast<v3link::CPacketList*>(MsgData(message));
  v3link::CScsiAccessArg* argument = accessArgs_.Acquire();
  if (argument == nullptr) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kRetryDelayMs));
    const CMsgObject retry(name, kEvCommand, 0, list);
    if (list != nullptr && list->Count() > 0)
      PostMessageAhead("SIO", retry, kRetryAheadPriority);
    else
      PostMessageTo("SIO", retry, 4);
    node_->WriteErrLog("SIO::Retry Command Token Send!\n");
    return;
  }
  *argument->devCtrl = v3link::CScsiTokenDevCtrl(v3link::kTokenCommand);
  argument->data = list;
  argument->word = 0;
  const bool extended = commandExtension_ != 0;
  v3link::CScsiToken* frame = nullptr;
  CScsiTokenPool* pool = nullptr;
  auto giveBack = [&] {
    if (frame != nullptr) ReleaseFrame(*pool, frame);
    frame = nullptr;
  };
  try {
    if (list != nullptr && list->Count() > 0) {
      std::array<char, kCommandBlockSize> text{};
      std::size_t written = 0;
      if (!list->Serialize(text.data(), text.size(), written))
        throw SccInvalidTokenException(__LINE__, "CSccThread() Cmd Write packet block cannot be encoded.");
      pool = &CommandTransmitPool();
      frame = pool->Acquire();
      if (frame == nullptr) throw SCSccSException(__LINE__);
      frame->head = v3link::CTokenHead(*argument->devCtrl, 0);
      frame->SetData(text.data(), static_cast<std::uint32_t>(strnlen(text.data(), written)));
      if (extended)
        WriteCmdEx(*frame);
      else
        WriteCmd(*frame);
      giveBack();
    }
    if (list != nullptr) {
      pool = &CommandReceivePool();
      frame = pool->Acquire();
      if (frame == nullptr) throw SCSccSException(__LINE__);
      frame->head = v3link::CTokenHead(*argument->devCtrl, 0);
      frame->data = reinterpret_cast<std::uint8_t*>(list->Text());
      frame->dataLength = list->BlockSize();
      std::uint32_t n = 0;
      if (extended) {
        n = ReadCmdEx(*frame, static_cast<std::uint16_t>(commandAck_));
        commandAck_ = n;
      } else {
        n = ReadCmd(*frame);
      }
      argument->word = n > v3link::kTokenHeadSize ? n - v3link::kTokenHeadSize : 0;
      giveBack();
    }
  } catch (...) {
    giveBack();
    Post("SIO", kEvCommandReceived, argument, 2);
    throw;
  }
  Post("SIO", kEvCommandReceived, argument, 2);
}

void CScc::CommandReceived(CMsgObject* message) {
  auto* argument = static_cast<v3link::CScsiAccessArg*>(MsgData(message));
  if (argument == nullptr) return;
  auto* list = static_cast<v3link::CPacketList*>(argument->data);
  const bool taken = list == nullptr || list->Deserialize(list->Text(), argument->word);
  Post("DATAP", 1043, list);
  accessArgs_.Release(argument);
  if (!taken)
    throw ulvoException(kSccSource, __LINE__, kSioBlockError, 0, "Received packet block is invalid.");
}

void CScc::RequestPkvd(CMsgObject* message) {
  auto* record = static_cast<ZeloBdpParam*>(MsgData(message));
  v3link::CScsiAccessArg* argument = accessArgs_.Acquire();
  if (argument == nullptr) {
    Post("SIO", kEvPkvd, record);
    return;
  }
  *argument->devCtrl = v3link::CScsiTokenDevCtrl(v3link::kTokenPkvd);
  argument->data = record;
  argument->word = 0;
  CScsiTokenPool& pool = pools_[2];
  v3link::CScsiToken* frame = pool.Acquire();
  try {
    if (frame == nullptr) throw SCSccSException(__LINE__);
    frame->head = v3link::CTokenHead(*argument->devCtrl, 0);
    frame->data = record ? record->buffer : nullptr;
    frame->dataLength = record ? record->Room() : 0;
    std::uint32_t n = 0;
    if (pkvdExtension_ != 0) {
      n = ReadPkvdEx(*frame, pkvdAck_);
      pkvdAck_ = n;
    } else {
      n = ReadPkvd(*frame);
    }
    if (record) record->received = n;
  } catch (...) {
    if (record) record->received = 0;
    pkvdAck_ = 0;
    Post("SIO", 1014, argument, 3);
    ReleaseFrame(pool, frame);
    throw;
  }
  Post("SIO", 1014, argument, 3);
  ReleaseFrame(pool, frame);
}

void CScc::PkvdReceived(CMsgObject* message) {
  auto* argument = static_cast<v3link::CScsiAccessArg*>(MsgData(message));
  if (argument == nullptr) return;
  Post("IMC", 1053, argument->data);
  accessArgs_.Release(argument);
}

void CScc::RequestYc(CMsgObject* message) {
  auto* record = static_cast<ZeloBdpParam*>(MsgData(message));
  v3link::CScsiAccessArg* argument = accessArgs_.Acquire();
  if (argument == nullptr) {
    Post("SIO", kEvLive, record);
    return;
  }
  *argument->devCtrl = v3link::CScsiTokenDevCtrl(v3link::kTokenLive);
  argument->data = record;
  argument->word = 0;
  CScsiTokenPool& pool = pools_[4];
  v3link::CScsiToken* frame = pool.Acquire();
  try {
    if (frame == nullptr) throw SCSccSException(__LINE__);
    frame->head = v3link::CTokenHead(*argument->devCtrl, 0);
    frame->data = record ? record->buffer : nullptr;
    frame->dataLength = record ? record->Room() : 0;
    if (auto* yc = dynamic_cast<CYc*>(owner->FindChannel("YC"))) yc->StampTokenSent();
    const std::uint32_t n = liveExtension_ != 0
                                ? ReadYcEx(*frame, liveHeadCount_ + (record ? record->argument : 0))
                                : ReadYc(*frame);
    liveHeadCount_ = n != 0 ? frame->head.HeadLength() : 0;
    if (record) {
      record->kind = frame->head.SubCode();
      // An extended read shorter than a head handed nothing over.
      record->received = n > liveHeadCount_ ? n - liveHeadCount_ : 0;
    }
  } catch (...) {
    if (record && frame) record->kind = frame->head.SubCode();
    if (record) record->received = 0;
    Post("SIO", 1028, argument, 3);
    ReleaseFrame(pool, frame);
    throw;
  }
  Post("SIO", 1028, argument, 3);
  ReleaseFrame(pool, frame);
}

void CScc::YcReceived(CMsgObject* message) {
  auto* argument = static_cast<v3link::CScsiAccessArg*>(MsgData(message));
  if (argument == nullptr) return;
  if (auto* yc = dynamic_cast<CYc*>(owner->FindChannel("YC"))) yc->StampTokenReceived();
  Post("YC", 1053, argument->data);
  accessArgs_.Release(argument);
}

void CScc::ReleaseFrame(CScsiTokenPool& pool, v3link::CScsiToken* frame) {
  if (frame == nullptr) return;
  frame->SetData(nullptr, 0);
  pool.Release(frame);
}

// ---- token operations ----

std::uint32_t CScc::WriteCmd(v3link::CScsiToken& frame) { return Transfer(kWriteCmd, frame, 0); }
std::uint32_t CScc::ReadCmd(v3link::CScsiToken& frame) { return Transfer(kReadCmd, frame, 0); }
std::uint32_t CScc::WriteCmdEx(v3link::CScsiToken& frame) { return Transfer(kWriteCmdEx, frame, 0); }
std::uint32_t CScc::ReadCmdEx(v3link::CScsiToken& frame, std::uint16_t acknowledge) {
  return Transfer(kReadCmdEx, frame, acknowledge);
}
std::uint32_t CScc::ReadPkvd(v3link::CScsiToken& frame) { return Transfer(kReadPkvd, frame, 0); }
std::uint32_t CScc::ReadPkvdEx(v3link::CScsiToken& frame, std::uint32_t acknowledge) {
  return Transfer(kReadPkvdEx, frame, acknowledge);
}
std::uint32_t CScc::ReadYc(v3link::CScsiToken& frame) { return Transfer(kReadYc, frame, 0); }
std::uint32_t CScc::ReadYcEx(v3link::CScsiToken& frame, std::uint32_t acknowledge) {
  return Transfer(kReadYcEx, frame, acknowledge);
}

std::uint32_t CScc::Transfer(Op op, v3link::CScsiToken& frame, std::uint32_t acknowledge) {
  try {
    return TransferOnce(op, frame, acknowledge);
  } catch (const ulvoException& e) {
    ReportScsiException(node_, e);
    PostMessageAhead("SIO", CMsgObject(name, 1004, 0, nullptr), 1);
    throw;
  } catch (...) {
    const SCSccSException e(__LINE__);
    ReportScsiException(node_, e);
    throw e;
  }
}

void CScc::LengthError(Op op, std::uint32_t received, int line) const {
  throw SccInvalidTokenException(line, SccFormat(kTexts[op].length, received));
}

void CScc::ReportRetry(Op op, int result, int lastError, std::uint32_t status, bool logged) {
  const OpTexts& texts = kTexts[op];
  const bool extended = texts.retryOs == nullptr;
  std::string message;
  if (extended) {
    node_->WriteErrLog(SccFormat(texts.retrySense, static_cast<int>(GetTickCount()), status));
    message = SccFormat(texts.status, status);
  } else {
    message = result != 0 ? SccFormat(texts.retryOs, result) : SccFormat(texts.retrySense, status);
  }
  const ulvoException record(kSccSource, __LINE__, static_cast<int>(status), lastError, message);
  ReportScsiException(node_, record);
  if (logged)
    node_->ReportError("SIO", record, true);
  else
    node_->OnError(record);
}

std::uint32_t CScc::TransferOnce(Op op, v3link::CScsiToken& frame, std::uint32_t acknowledge) {
  const bool write = op == kWriteCmd || op == kWriteCmdEx;
  const bool command = op <= kReadCmdEx;
  const bool pkvd = op == kReadPkvd || op == kReadPkvdEx;
  const bool live = op == kReadYc || op == kReadYcEx;
  const std::uint8_t type = command ? v3link::kTkpCommand : pkvd ? v3link::kTkpPkvd : v3link::kTkpLive;
  const std::uint32_t align = Align(type);
  const std::uint32_t largest = MaxTokenSize(type);
  const bool logged = (pkvd && pkvLogSwitch_ != 0) || (live && (ycpLogSwitch_ & kYcpLogBit) != 0);
  const bool retryToApi = live ? ycpLogSwitch_ != 0 : pkvLogSwitch_ != 0;
  std::uint8_t* staging = staging_.get();

  // A write goes out of the staging buffer: the head with the rounded Length, the payload, zeros.
  std::uint32_t writeLength = 0;
  if (write) {
    const std::uint32_t length = frame.head.Length();
    writeLength = v3link::RoundToAlign(length, align);
    const std::uint32_t payload = length > v3link::kTokenHeadSize ? length - v3link::kTokenHeadSize : 0;
    if (writeLength > kScsiStagingSize || payload > frame.dataLength) LengthError(op, length, __LINE__);
    std::memset(staging, 0, writeLength);
    v3link::CTokenHead head = frame.head;
    head.SetLength(writeLength);
    std::memcpy(staging, head.Bytes(), v3link::kTokenHeadSize);
    if (payload) std::memcpy(staging + v3link::kTokenHeadSize, frame.data, payload);
  }
  // A recorded-data read lands in the download buffer when the device cannot move more than it
  // holds (its size a multiple of the alignment), else in the staging buffer.
  const std::uint32_t capacity = frame.data ? frame.dataLength : 0;
  const std::uint32_t pkvdRounded = pkvd ? v3link::RoundToAlign(capacity, align) : 0;
  const bool direct = pkvd && pkvdRounded == capacity;
  if (pkvd && !direct && pkvdRounded > kScsiStagingSize) LengthError(op, capacity, __LINE__);

  for (int attempt = 0;; ++attempt) {
    std::unique_ptr<v3link::CScsiPTD> command;
    switch (op) {
      case kWriteCmd:
        command = std::make_unique<v3link::CSPTDCmdReadWrite>(0, frame, align);
        command->SetBuffer(writeLength, staging);
        break;
      case kWriteCmdEx:
        command = std::make_unique<v3link::CSPTDCmdReadWriteExt>(0, 0, frame, align);
        command->SetBuffer(writeLength, staging);
        break;
      case kReadCmd:
        command = std::make_unique<v3link::CSPTDCmdReadWrite>(1, frame, align);
        command->SetBuffer(largest, staging);
        break;
      case kReadCmdEx:
        command = std::make_unique<v3link::CSPTDCmdReadWriteExt>(1, static_cast<std::uint16_t>(acknowledge), frame, align);
        command->SetBuffer(largest, staging);
        break;
      case kReadPkvd:
        command = std::make_unique<v3link::CSPTDBdtReadWrite>(frame, align);
        if (!direct) command->CScsiPTD::SetBuffer(pkvdRounded, staging);
        break;
      case kReadPkvdEx:
        command = std::make_unique<v3link::CSPTDBdtReadWriteExt>(1, frame, acknowledge, align, true, false);
        if (!direct) command->CScsiPTD::SetBuffer(pkvdRounded, staging);
        break;
      case kReadYc:
        command = std::make_unique<v3link::CSPTDBdtReadWrite>(frame, align);
        command->sptd.Cdb[2] = 0x12;
        command->SetBuffer(largest, staging);
        break;
      case kReadYcEx:
        command = std::make_unique<v3link::CSPTDBdtReadWriteExt>(1, frame, acknowledge, align, true, false);
        command->sptd.Cdb[2] = 0x12;
        command->SetBuffer(largest, staging);
        break;
    }
    command->sptd.TimeOutValue = ioTimeout_;
    int result = 0;
    int lastError = 0;
    {
      std::lock_guard guard(ScsiAccessLock(node_->host));
      errno = 0;
      result = device_.Execute(*command);
      lastError = errno;
    }
    if (logged) {
      if (pkvd) {
        pkvLog_.AddEntry(*command);
      } else {
        ycpLog_.AddEntry(*command);
        ycpLog_.AddImageDetails(staging, command->transferredLength);
      }
    }
    if (result != 0 && result != v3link::kScsiErrorTimeout)
      throw ulvoException(kSccSource, __LINE__, result, lastError, kTexts[op].failure);
    frame.SetFromScsiResult(*command);
    const std::uint32_t moved = command->transferredLength;
    if ((op == kReadCmdEx || op == kReadYcEx) && acknowledge == 0)
      node_->WriteErrLog(SccFormat(op == kReadCmdEx
                                       ? "%d: ReadCmdEx() CmdX-Read Retry occured. retry resp length = %d\n"
                                       : "%d: ReadYcEx() BDTX-Read Retry occured. retry resp length = %d\n",
                                   static_cast<int>(GetTickCount()), static_cast<int>(moved)));
    const bool recoverable = result == v3link::kScsiErrorTimeout || v3link::IsRecoverable(*command);
    if (recoverable) {
      ReportRetry(op, result, lastError, frame.head.Status(), retryToApi);
      if (attempt + 1 < kScsiMaxAttempts) {
        std::this_thread::sleep_for(ScsiRetryPause(attempt));
        if (op == kReadPkvdEx) acknowledge = moved;
        continue;
      }
      if (result != 0) throw ulvoException(kSccSource, __LINE__, result, lastError, kTexts[op].failure);
    }
    const std::uint32_t status = frame.head.Status();
    if (status != 0)
      throw ulvoException(kSccSource, __LINE__, static_cast<int>(status), 0, SccFormat(kTexts[op].status, status));

    // Hand the payload over, never past the frame's buffer.
    const std::uint32_t head = v3link::kTokenHeadSize;
    switch (op) {
      case kReadCmd:
      case kReadYc:
      case kReadCmdEx:
      case kReadYcEx: {
        const bool extended = op == kReadCmdEx || op == kReadYcEx;
        if (moved < head) {
          if (!extended) LengthError(op, moved, __LINE__);
          return moved;
        }
        // A frame the transfer cut short (its head announces more than came) is never taken apart.
        const std::uint32_t announced = static_cast<std::uint32_t>(staging[0]) << 24 |
                                        static_cast<std::uint32_t>(staging[1]) << 16 |
                                        static_cast<std::uint32_t>(staging[2]) << 8 | staging[3];
        if (announced > moved) LengthError(op, moved, __LINE__);
        if (moved == head) return moved;
        const std::uint32_t payload = moved - head;
        if (payload > capacity) LengthError(op, moved, __LINE__);
        std::memcpy(frame.data, staging + head, payload);
        return moved;
      }
      case kReadPkvd:
      case kReadPkvdEx:
        if (moved > capacity) LengthError(op, moved, __LINE__);
        if (!direct && moved) std::memcpy(frame.data, staging, moved);
        return moved;
      default:
        return moved;
    }
  }
}

}  // namespace zeloax3
