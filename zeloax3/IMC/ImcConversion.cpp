// The download channel's part of a conversion save: opening it (settings, total size, save
// buffers, converter), the header gathered from the first blocks, the requests that carry the
// stream, the answers to the API channel and the end.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <new>
#include <string>
#include <thread>

#include "fcdl/ConversionOutputs.h"
#include "fcdl/HeaderBytes.h"
#include "zeloax3/API/Api.h"
#include "zeloax3/FcDL/FcHeaderFile.h"
#include "zeloax3/FcDL/FcTransferSetup.h"
#include "zeloax3/IMC/Imc.h"
#include "zeloax3/Threads/ZeloThManage.h"

namespace zeloax3 {

namespace {

constexpr const char* kOsText = "os error occurred.";
constexpr std::int32_t kTotalSizeId = 1049;
constexpr std::int32_t kAngleId = 1076;
constexpr std::int32_t kMirrorId = 5012;
constexpr std::int32_t kFcProgressId = 7002;
constexpr std::int32_t kFcPreviewId = 7003;  // the preview picture, inside the control only
constexpr std::int32_t kOpenedEvent = 7;
// Bytes held while the first piece of the header is too short to tell the header's size.
constexpr std::size_t kHeaderPrefixLimit = 1u << 20;

std::int16_t CatalogueShort(CDrpParameter& catalogue, std::int32_t id) {
  ZeloFuncParam value;
  if (!catalogue.Get(id, value)) return 0;
  return value.type == ZFP_SHORT ? value.shortValue : static_cast<std::int16_t>(value.longValue);
}

}  // namespace

void CImc::OpenFcSave(CMsgObject* message) {
  const auto* request = static_cast<const CIfApiImc*>(MsgData(message));
  if (request != nullptr) currentNode_ = static_cast<std::uint16_t>(request->node);
  CZeloThreadManager* target = TargetNode();
  fcParams_ = target->CopyFcParams();
  ZeloFuncParam total;
  totalSize_ = target->catalogue.Get(kTotalSizeId, total) ? total.quadValue : 0;
  if (totalSize_ < 0) totalSize_ = 0;
  bytesRead_ = 0;
  memorySave_ = false;
  check_ = {};
  fcDamaged_ = false;
  fcFolderBefore_ = fcdl::ConversionOutputNames(fcParams_.outputFolder, fcParams_.outputName);
  headPrefix_.clear();
  frameBytes_.clear();
  AllocateRequests();
  converter_ = CreateConverter();
  if (!converter_)
    throw ulvoException(kImcSource, __LINE__, kImcNoConverter, 0,
                        target->connectRequest.deviceType + "Create FC failed. unknown device.");
  // A frame whose superimposition cannot be drawn is written as developed; the failure goes
  // to the node as every other error of the channel (the API channel's DrpError).
  converter_->SetErrorHandler([this](const ulvoException& error) { ReportError(error, true); });
}

void CImc::PostOpened() { Post("IMC", kOpenedEvent); }

void CImc::AllocateRequests() {
  DropRequests();
  const std::uint32_t size = blockSize_;
  for (std::uint32_t i = 0; i < bufferCount_; ++i) {
    auto* request = new (std::nothrow) OwnedRequest();
    if (request != nullptr) request->storage.reset(new (std::nothrow) std::uint8_t[size]);
    if (request == nullptr || !request->storage) {
      delete request;
      throw ulvoException(kImcSource, __LINE__, kImcOsError, ENOMEM,
                          std::string("Memory Allocate Error.") + kOsText);
    }
    request->buffer = request->storage.get();
    request->capacity = request->requestedSize = size;
    std::lock_guard guard(ringLock_);
    ring_.Add(request);
  }
}

std::unique_ptr<CFcDlConverter> CImc::CreateConverter() {
  CZeloThreadManager* target = TargetNode();
  const fcdl::FcConverterChoice choice =
      fcdl::ChooseFcConverter(target->connectRequest.deviceType, fcParams_.FcType,
                              CatalogueShort(target->catalogue, kAngleId), CatalogueShort(target->catalogue, kMirrorId));
  if (choice.model == fcdl::FcModel::None) return nullptr;
  // The converter keeps the node's conversion type; the download keeps the choice's.
  std::unique_ptr<CFcDlConverter> made = MakeFcDlConverter(choice, fcParams_);
  if (made) {
    fcParams_.FcType = choice.downloadFcType;
    node_->WriteActLog("IMC: converter " + choice.className);
    return made;
  }
  throw ulvoException(kImcSource, __LINE__, kImcNoConverter, 0,
                      target->connectRequest.deviceType + "Create FC failed. " + choice.className +
                          " not available.");
}

void CImc::DeleteConverter() { converter_.reset(); }

ZeloBdpParam* CImc::ArrivedBlock(CMsgObject* message) {
  auto* request = static_cast<ZeloBdpParam*>(MsgData(message));
  if (request == nullptr || !Returned(request)) return nullptr;
  return request;
}

void CImc::CountBlock(const ZeloBdpParam& block) {
  bytesRead_ += block.received;
  LogReadBytes();
}

void CImc::CheckFcBlock(const ZeloBdpParam& block) {
  using Verdict = jd_pkvd_fc::PkvdStreamCheck::Verdict;
  if (fcDamaged_ || bytesRead_ - block.received >= totalSize_) return;
  check_.Feed(block.buffer, block.received);
  const Verdict verdict = check_.Current();
  if (verdict != Verdict::kDamaged && verdict != Verdict::kNotRecordedFile) return;
  fcDamaged_ = true;
  throw ulvoException(kImcSource, __LINE__, kImcOsError, EBADMSG, check_.Finding(verdict) + FcKeptText());
}

std::string CImc::FcKeptText() const {
  return " What the conversion wrote is kept under the name " +
         fcdl::DamagedOutputName(fcParams_.outputName, fcParams_.outputName) + " ";
}

bool CImc::FcStreamWhole() {
  using Verdict = jd_pkvd_fc::PkvdStreamCheck::Verdict;
  if (fcDamaged_) return false;
  const Verdict verdict = check_.Finish();
  const bool more = verdict == Verdict::kIntact && bytesRead_ > totalSize_;
  if (verdict == Verdict::kIntact && !more) return true;
  fcDamaged_ = true;
  const std::string found =
      more ? check_.OverrunFinding(static_cast<std::uint64_t>(totalSize_)) : check_.Finding(verdict);
  ReportError(ulvoException(kImcSource, __LINE__, kImcOsError, EBADMSG, found + FcKeptText()), true);
  return false;
}

bool CImc::GatherHeader(const std::uint8_t* data, std::size_t length) {
  fcdl::CPkvHedBuf& header = converter_->HeaderBuffer();
  if (header.IsComplete()) {
    frameBytes_.insert(frameBytes_.end(), data, data + length);
    return true;
  }
  if (header.HeaderSize() == 0) {
    // The first piece must tell the header's size; until it does, the bytes are held.
    headPrefix_.insert(headPrefix_.end(), data, data + length);
    const fcdl::HeaderSize size =
        fcdl::HeaderBytes(headPrefix_.data(), headPrefix_.size(), fcdl::CPkvHedBuf::kMaxHeaderBytes);
    if ((size.fault == fcdl::HeaderFault::TooShort || size.fault == fcdl::HeaderFault::DirectoryMissing) &&
        headPrefix_.size() < kHeaderPrefixLimit)
      return false;
    std::vector<std::uint8_t> prefix = std::move(headPrefix_);
    headPrefix_.clear();
    const std::size_t take =
        size.fault == fcdl::HeaderFault::None ? std::min<std::size_t>(size.bytes, prefix.size()) : prefix.size();
    header.AddData(prefix.data(), static_cast<std::uint32_t>(take));  // a fault is refused here
    frameBytes_.assign(prefix.begin() + static_cast<std::ptrdiff_t>(take), prefix.end());
    return header.IsComplete();
  }
  const std::size_t missing = header.HeaderSize() - header.Received();
  const std::size_t take = std::min(missing, length);
  header.AddData(data, static_cast<std::uint32_t>(take));
  frameBytes_.insert(frameBytes_.end(), data + take, data + length);
  return header.IsComplete();
}

void CImc::SaveHeaderFile() {
  if (!pkvSaveMode_ || !converter_) return;
  try {
    SaveFcHeaderFile(converter_->HeaderBuffer(), FcHeaderFilePath(fcParams_));
  } catch (const ulvoException& e) {
    ReportError(e, true);
  }
}

void CImc::ReturnBlock(ZeloBdpParam* request) {
  if (blockSize_ == 0) {
    ReleaseBuffer(request);
    return;
  }
  if (request->received == 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(kEmptyBlockRetryMs));
  SendRequest(request, request->received);
}

void CImc::PostToSio(std::int32_t id, void* value, std::int32_t priority) { Post("SIO", id, value, priority); }

void CImc::LogReadBytes() {
  char text[64];
  std::snprintf(text, sizeof text, "PKVD Read Bytes %" PRId64 "\n", bytesRead_);
  node_->WriteActLog(text);
}

void CImc::PostFcStarted() { PostApi(1073); }

void CImc::PostFcProgress(std::int32_t frames, std::uint64_t bytes) {
  const ZeloFuncParamS progress(kFcProgressId, FcProgressText(frames, bytes), kStatusNew,
                                progressSequence_++ & 0x7FFFFFFF);
  PostApi(1074, TargetNode()->PushParameter(progress));
}

// The API channel reads nothing from the end but the event: the value travels in the data word.
void CImc::PostFcClosed(std::int32_t value) { PostApi(1075, IntData(value)); }

void CImc::PostFcPreview(std::span<const std::uint8_t> picture) {
  const ZeloFuncParamS copy(kFcPreviewId, std::string(picture.begin(), picture.end()), kStatusNew, -1);
  PostApi(1076, TargetNode()->PushParameter(copy));
}

void CImc::SetTransferFrames(std::uint32_t low, std::uint32_t high) {
  CZeloThreadManager* target = TargetNode();
  ZeloFuncParam total = target->catalogue.Find(kTotalSizeId);
  total.funcId = kTotalSizeId;
  total.type = ZFP_QUAD;
  total.quadValue = static_cast<std::int64_t>((std::uint64_t{high} << 32) | low);
  total.status = 0;
  target->catalogue.Update(total);
}

void CImc::AbortTransfer() { PostApi(1011); }

void CImc::EndConversionBefore(bool reply) {
  if (converter_ && !AllBytesRead()) {
    char text[128];
    std::snprintf(text, sizeof text, "FC transfer ended at %" PRId64 " of %" PRId64 " bytes.", bytesRead_, totalSize_);
    ReportError(ulvoException(kImcSource, __LINE__, kImcOsError, 0, text), true);
  }
  EndConversion(reply);
}

void CImc::EndConversion(bool reply, bool endTransfer) {
  if (endTransfer) PostToSio(1065, nullptr);
  if (converter_) {
    try {
      converter_->EndOutput();
    } catch (...) {
      EndConverter(reply);
      throw;
    }
  }
  EndConverter(reply);
}

void CImc::EndConverter(bool reply) {
  const bool converted = converter_ != nullptr;
  DeleteConverter();
  DropRequests();
  // What a conversion of a recording that came damaged wrote is kept for the user to judge,
  // never under the names of a good one.
  if (converted && fcDamaged_) {
    const int kept = fcdl::KeepOutputsAsDamaged(fcParams_.outputFolder, fcParams_.outputName, fcFolderBefore_);
    node_->WriteActLog("IMC: the recording came damaged: " + std::to_string(kept) +
                       " file(s) of the conversion kept as damaged");
  }
  if (reply) PostFcClosed(0);
}

}  // namespace zeloax3
