// Feeds arbitrary bytes as what a camera answers on the recording-data connection while the
// recording-data channel runs a whole job through its state machine: a download into the
// container's buffers (CImc::OnOpenReply, CImc::OnSaveData, CImc::OnCloseReply) or a download
// with conversion (CImc::OnFcOpenReply, the header and frame replies of FcRdHead and FcFrames,
// the CLOS reply) with a converter that takes the header and frames it is given. The harness
// plays the SIO thread (connects, answers each request with the next packet of the input,
// reports the connection's end when the input ends) and the API thread (hands each transferred
// buffer back as the event thread does); the node's own threads never run.
//
// Input: byte 0 chooses the job (bit 0: conversion), the buffer size (bits 1-3) and, for the
// conversion, the header size and frame size (byte 1); then packets, each a two-byte
// little-endian length and the packet's data.
//
// Checked: the job always ends (the channel is back in Idle when the input is spent and the
// connection's end is reported); the data handed to the container never exceeds what the
// replies announced; the converter is given no more header bytes than it takes and only whole
// frames.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/common/FuzzTemp.h"
#include "fuzz/zelov56/ChannelDriver.h"
#include "fuzz/zelov56/IdleNode.h"
#include "zelov56/IF2TT/BlockInfo.h"
#include "zelov56/IMC/BdpParam.h"
#include "zelov56/IMC/Imc.h"
#include "zelov56/IMC/ImcConverter.h"
#include "zelov56/ServerConfig.h"
#include "zelov56/Threads/ZeloThManage.h"

using namespace zelov56;

namespace {

using fuzz::zelonode::Check;

// One block of `frames` frames numbered from 0.
struct ImcRepliesBlocks : CGnBlks {
  explicit ImcRepliesBlocks(int32_t n) : frames(n) { count = 1; }
  int32_t GetSaveFrameTotal() const override { return frames; }
  int32_t GetSecondFrameTotal() const override { return 0; }
  int32_t GetRecFrameTotal() const override { return frames; }
  int32_t GetSaveFrameCount(int32_t b) const override { return b == 0 ? frames : 0; }
  int32_t GetSecondFrameCount(int32_t) const override { return 0; }
  int32_t GetRecFrameCount(int32_t b) const override { return GetSaveFrameCount(b); }
  std::pair<int32_t, int32_t> GetSaveRange(int32_t b) const override { return {0, b == 0 ? frames - 1 : -1}; }
  std::pair<int32_t, int32_t> GetSecondRange(int32_t) const override { return {0, -1}; }
  std::pair<int32_t, int32_t> GetRecRange(int32_t b) const override { return GetSaveRange(b); }
  int32_t NextSaveBlock(int32_t from) const override { return from <= 0 && frames > 0 ? 0 : -1; }
  int32_t NextSecondBlock(int32_t) const override { return -1; }
  int32_t NextRecBlock(int32_t from) const override { return NextSaveBlock(from); }
  std::pair<int32_t, int32_t> RangeC(int32_t b) const override { return GetSaveRange(b); }
  int32_t frames;
};

// A converter that takes a header of a chosen size and frames of a chosen size.
class ImcRepliesConverter : public IImcConverter {
 public:
  ImcRepliesConverter(size_t header, uint32_t frame, int32_t frames) : header_(header), frame_(frame), blocks_(frames) {}
  size_t AddHeader(const uint8_t*, size_t size) override {
    const size_t taken = std::min(size, header_ - got_);
    got_ += taken;
    return taken;
  }
  bool HeaderComplete() const override { return got_ == header_; }
  void SaveHeader(const std::string&) override {}
  void Prepare() override { Check(HeaderComplete()); }
  const CGnBlks* BlockList() const override { return &blocks_; }
  void Begin() override {}
  uint32_t GetRawFrameSize() const override { return frame_; }
  bool IsFrameSelected(int32_t, int32_t, bool&) const override { return true; }
  int64_t ConvertFrame(int32_t, int32_t frame, const uint8_t* data, bool, bool) override {
    Check(data != nullptr && frame >= 0 && frame < blocks_.frames);
    volatile uint8_t first = data[0], last = data[frame_ - 1];  // the whole frame is readable
    (void)first, (void)last;
    return frame_;
  }
  void* CopyPreview() override { return nullptr; }
  void Finish() override {}
  void Close() override {}

 private:
  size_t header_, got_ = 0;
  uint32_t frame_;
  ImcRepliesBlocks blocks_;
};

CZeloTcpThreadManager& ImcRepliesNode() {
  static CZeloTcpThreadManager* node = [] {
    CZeloTcpThreadManager* n = fuzz::zelonode::MakeIdleNode(ServerConfig::V6(), "wk3 ");
    // The channel's peers, as its thread would register them once started.
    n->Imc()->ConnectChannels();
    return n;
  }();
  return node[0];
}

using fuzz::zelonode::Dispatch;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  (void)ImcRepliesNode();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  CZeloTcpThreadManager& node = ImcRepliesNode();
  CImc& imc = *node.Imc();
  const bool conversion = data[0] & 1;
  const uint32_t bufferSize = 64u << ((data[0] >> 1) & 7);
  const size_t headerBytes = 1 + (data[1] & 0x0F) * 37;
  const uint32_t frameBytes = 1 + (data[1] >> 4) * 53;
  fuzz::zelonode::PacketInput input{data + 2, size - 2};
  std::vector<uint8_t> buffer(bufferSize);

  ZeloFuncParamS request(conversion ? 7000 : 5004, "", -4, 1);
  node.AddRequest(request);
  if (conversion) {
    node.fcParams.savePath = fuzz::TempFolder();
    node.fcParams.saveName = "imc";
    SetImcConverterFactory([&](const CFcParams&, const std::string&, const ImcConverterKind&) {
      return std::make_unique<ImcRepliesConverter>(headerBytes, frameBytes, 4);
    });
  } else {
    node.SetSaveMethod(1);
    imc.ClearSaveBuffers();
    imc.AddSaveBuffer(buffer.data(), bufferSize);
  }
  ZeloFuncParam* pending = node.FindRequestById(request.nParamID);
  Dispatch(imc, CMsgObject("API", conversion ? 1031 : 1012, 0, pending));

  uint64_t transferred = 0, announced = 0;
  bool ended = false;
  for (int rounds = 0; rounds < 10000 && !ended; ++rounds) {
    // The channel's own events first, as its loop takes them; then the SIO side. A data request
    // counts what its reply announces.
    bool acted = fuzz::zelonode::RunOwnQueue(imc);
    const size_t before = input.at;
    acted = fuzz::zelonode::AnswerAsSio(imc, input) || acted;
    for (size_t at = before; at + 2 <= input.at;) {
      const size_t length = std::min<size_t>(input.data[at] | (size_t{input.data[at + 1]} << 8), input.size - at - 2);
      const uint8_t* packet = input.data + at + 2;
      if (length >= 8 && std::memcmp(packet, "PKVD", 4) == 0) announced += GetBE32(packet + 4);
      at += 2 + length;
    }
    CMsgObject m;
    // The API thread and the event thread: transferred buffers go back, records are dropped.
    ulvo::CMessageQueue& api = *imc.channels.at("API");
    while (api.Pop(m)) {
      acted = true;
      auto* record = static_cast<ZeloFuncParam*>(m.data);
      if (m.id == 1014 && record && record->pData) {
        transferred += static_cast<uint64_t>(std::max<int64_t>(record->llValue, 0));
        Check(transferred <= announced);
        auto* slot = static_cast<ZeloBdpParam*>(record->pData);
        Check(record->lValue >= 0 && static_cast<uint64_t>(record->lValue) <= slot->bufferSize);
        const bool asked = imc.RequestNextData();
        imc.ReleaseBuffer(slot);
        if (!asked) imc.RequestNextData();
      }
      if (m.id == 1016 || m.id == 1034) ended = true;
      if (m.id == 1014 || m.id == 1016 || m.id == 1033 || m.id == 1034) node.DropReply(record);
    }
    if (!acted) {
      // Nothing moves: the input has no more answers; the connection ends.
      if (fuzz::zelonode::IsIdle(imc)) break;
      Dispatch(imc, CMsgObject("SIO", 1023));
    }
  }
  // The job is over and nothing of it reaches the next input.
  Check(fuzz::zelonode::IsIdle(imc));
  node.TakeRequests([](const ZeloFuncParam&) { return true; });
  SetImcConverterFactory(nullptr);
  imc.ClearSaveBuffers();
  return 0;
}
