#include "zeloax3/IMC/ImcFcStates.h"

#include <cstdint>
#include <limits>
#include <string>

#include "zeloax3/FcDL/FcTransferSetup.h"
#include "zeloax3/IMC/Imc.h"

namespace zeloax3 {

namespace {

constexpr const char* kFcStateSource = "zeloax3/FcDL/FcDlState";
constexpr const char* kFcOsText = "os error occurred.";

enum : std::int32_t {
  kFcEvBlock = 8,
  kFcEvClose = 10,
  kFcEvFailure = 12,
  kFcEvHeaderRead = 16,
};

}  // namespace

// ---- base ----

StFcBase::StFcBase(const char* name, CThreadManager* owner) : CVeyTTStateBase("IMC", owner, name) {}

CImc& StFcBase::Imc() const { return *static_cast<CImc*>(GetThread()); }

void StFcBase::OnEnter(void* data) {
  WriteTrace();
  CImc& imc = Imc();
  RunGuarded(GetTracePrefix(), kImcOsError, kFcStateSource, kFcOsText, [&] { EnterAction(Msg(data)); },
             [&](const ulvoException& e) { imc.ReportFailure(e); });
}

void StFcBase::OnExit(void* data) {
  CImc& imc = Imc();
  RunGuarded(GetTracePrefix(), kImcOsError, kFcStateSource, kFcOsText, [&] { LeaveAction(Msg(data)); },
             [&](const ulvoException& e) { imc.ReportFailure(e); });
}

std::int32_t StFcBase::TranslateEvent(std::int32_t event, void* data) {
  CImc& imc = Imc();
  std::int32_t key = event;
  RunGuarded(GetTracePrefix(), kImcOsError, kFcStateSource, kFcOsText, [&] { key = Filter(event, Msg(data)); },
             [&](const ulvoException& e) {
               imc.ReportFailure(e);
               key = event;
             });
  return key;
}

std::int32_t StFcBase::Filter(std::int32_t event, CMsgObject*) {
  return event == kFcEvFailure ? kFcEvClose : event;
}

// ---- FcOpen ----

void StFcOpen::EnterAction(CMsgObject* message) {
  CImc& imc = Imc();
  if (imc.BlockSize() == 0)
    throw ulvoException(kFcStateSource, __LINE__, kImcOsError, 0, std::string("Token Buffer Size Error") + kFcOsText);
  imc.OpenFcSave(message);
  imc.PostOpened();
}

// ---- FcRdHead ----

void StFcRdHead::EnterAction(CMsgObject*) {
  CImc& imc = Imc();
  imc.PostToSio(1064, nullptr);
  imc.PostBlockRequest(0);
}

std::int32_t StFcRdHead::Filter(std::int32_t event, CMsgObject* message) {
  if (event != kFcEvBlock) return StFcBase::Filter(event, message);
  CImc& imc = Imc();
  ZeloBdpParam* block = imc.ArrivedBlock(message);
  if (block == nullptr) return event;
  bool complete = false;
  if (block->received != 0) {
    imc.CountBlock(*block);
    try {
      imc.CheckFcBlock(*block);
      complete = imc.GatherHeader(block->buffer, block->received);
    } catch (...) {
      imc.ReturnBlock(block);
      throw;
    }
    if (complete) imc.SaveHeaderFile();
  }
  imc.ReturnBlock(block);
  return complete ? kFcEvHeaderRead : event;
}

// ---- FcFrames ----

void StFcFrames::EnterAction(CMsgObject*) {
  CImc& imc = Imc();
  open_ = false;
  CFcDlConverter& converter = *imc.Converter();
  converter.Prepare();
  const fcdl::CGnBlks* blocks = converter.HeaderBuffer().blocks.get();
  if (blocks == nullptr)
    throw ulvoException(kFcStateSource, __LINE__, kFcFrameSizeError, 0, "Frame Size Error no block list");
  const std::int64_t record = converter.RecordSize();
  const std::int32_t frameSize = record > std::numeric_limits<std::int32_t>::max()
                                     ? std::numeric_limits<std::int32_t>::max()
                                     : static_cast<std::int32_t>(record);
  transfer_ = FcTransferOf(*blocks, imc.ConversionSettings(), frameSize);
  // A record that would not fit into the model's frame buffer refuses the transfer here.
  assembler_.Open(frameSize, converter.FrameBufferSize());
  converter.BeginOutput();
  imc.SetTransferFrames(static_cast<std::uint32_t>(transfer_.totalFrames), 0);
  imc.PostFcStarted();
  open_ = true;
  // Frame bytes that came with the header's last block.
  const std::vector<std::uint8_t> rest = imc.TakeFrameBytes();
  if (!rest.empty() && transfer_.framesReceived < transfer_.totalFrames && Assemble(rest.data(), rest.size()))
    imc.PostFcProgress(transfer_.framesReceived, transfer_.outputBytes);
  if (imc.AllBytesRead()) {
    imc.FcStreamWhole();
    converter.WriteInfoText();
    imc.Post("IMC", kFcEvClose);
  }
}

void StFcFrames::LeaveAction(CMsgObject*) {
  assembler_.Close();
  open_ = false;
}

bool StFcFrames::Assemble(const std::uint8_t* data, std::size_t length) {
  const std::int32_t converted = assembler_.AssembleAndConvert(data, length, transfer_, *this);
  return converted > 0 || transfer_.framesReceived >= transfer_.totalFrames;
}

std::int32_t StFcFrames::Filter(std::int32_t event, CMsgObject* message) {
  if (event != kFcEvBlock) return StFcBase::Filter(event, message);
  CImc& imc = Imc();
  ZeloBdpParam* block = imc.ArrivedBlock(message);
  if (block == nullptr) return event;
  if (!open_) {
    // The entry failed: the close is on its way.
    imc.ReturnBlock(block);
    return event;
  }
  imc.CountBlock(*block);
  try {
    imc.CheckFcBlock(*block);
    if (block->received != 0 && transfer_.framesReceived < transfer_.totalFrames &&
        Assemble(block->buffer, block->received))
      imc.PostFcProgress(transfer_.framesReceived, transfer_.outputBytes);
    if (imc.AllBytesRead()) {
      imc.ReleaseBuffer(block);
      block = nullptr;
      imc.FcStreamWhole();
      imc.Converter()->WriteInfoText();
      return kFcEvClose;
    }
  } catch (...) {
    if (block) imc.ReleaseBuffer(block);
    throw;
  }
  imc.ReturnBlock(block);
  return event;
}

bool StFcFrames::IsFrameSelected(std::int32_t block, std::int32_t frame, bool& blockStart) {
  return Imc().Converter()->IsFrameSelected(block, frame, blockStart);
}

std::uint64_t StFcFrames::ConvertFrame(std::int32_t block, std::int32_t frame, const std::uint8_t* record,
                                       bool firstFrame, bool blockStart) {
  return Imc().Converter()->ConvertFrame(block, frame, record, firstFrame, blockStart);
}

std::int32_t StFcFrames::NextBlockWithFrames(std::int32_t block, std::int32_t& begin, std::int32_t& end) {
  const fcdl::CGnBlks* blocks = Imc().Converter()->HeaderBuffer().blocks.get();
  return blocks ? zeloax3::NextBlockWithFrames(*blocks, block, begin, end) : -1;
}

void StFcFrames::OfferPreview() {
  CImc& imc = Imc();
  const std::span<const std::uint8_t> picture = imc.Converter()->PreviewPicture();
  if (!picture.empty()) imc.PostFcPreview(picture);
}

// ---- FcClose ----

void StFcClose::EnterAction(CMsgObject*) {
  CImc& imc = Imc();
  imc.PostToSio(1065, nullptr);
  imc.PostBlockRequest(0);
  // A conversion that failed before the last byte: the camera's transfer is aborted, and the
  // camera's end of it closes the save.
  if (!imc.AllBytesRead()) imc.AbortTransfer();
  if (CFcDlConverter* converter = imc.Converter()) converter->EndOutput();
}

void StFcClose::LeaveAction(CMsgObject*) {
  // The API channel's close: the save ends here. A disconnect ends it through its action.
  if (currentEvent != 11) return;
  Imc().EndConversion(true, false);
}

std::int32_t StFcClose::Filter(std::int32_t event, CMsgObject* message) {
  if (event != kFcEvBlock) return event;
  CImc& imc = Imc();
  if (ZeloBdpParam* block = imc.ArrivedBlock(message)) {
    imc.CountBlock(*block);
    imc.ReturnBlock(block);
  }
  return event;
}

}  // namespace zeloax3
