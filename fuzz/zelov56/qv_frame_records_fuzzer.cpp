// QV frame records as a camera sends them: the time-stamp block's place from the header's
// words, the stamp read that the converter allows (never past the record's block), and the
// frame strategies fed data replies of the sizes the input gives. Every frame must come once,
// in order, from its own record, with the K-HED forms' alternative record the one before it.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "zelov56/FcDL/QvFcStrategies.h"
#include "zelov56/FcDL/QvFrmInfo.h"
#include "zelov56/FcDL/QvModelTable.h"
#include "zelov56/FcDL/QvPkvFcBase.h"
#include "zelov56/IF2TT/BlockInfo.h"
#include "zelov56/IMC/ImcConverter.h"

namespace {

struct FuzzBlocks : zelov56::CGnBlks {
  FuzzBlocks(int32_t a, int32_t b) : sizes{a, b} { count = 2; }
  int32_t Frames(int32_t b) const { return sizes[size_t(b)]; }
  int32_t GetSaveFrameTotal() const override { return sizes[0] + sizes[1]; }
  int32_t GetSecondFrameTotal() const override { return 0; }
  int32_t GetRecFrameTotal() const override { return GetSaveFrameTotal(); }
  int32_t GetSaveFrameCount(int32_t b) const override { return Frames(b); }
  int32_t GetSecondFrameCount(int32_t) const override { return 0; }
  int32_t GetRecFrameCount(int32_t b) const override { return Frames(b); }
  std::pair<int32_t, int32_t> GetSaveRange(int32_t b) const override { return {100 * b, 100 * b + Frames(b) - 1}; }
  std::pair<int32_t, int32_t> GetSecondRange(int32_t) const override { return {0, -1}; }
  std::pair<int32_t, int32_t> GetRecRange(int32_t b) const override { return GetSaveRange(b); }
  int32_t NextSaveBlock(int32_t from) const override {
    for (int32_t b = std::max(from, 0); b < 2; ++b)
      if (Frames(b) > 0) return b;
    return -1;
  }
  int32_t NextSecondBlock(int32_t) const override { return -1; }
  int32_t NextRecBlock(int32_t from) const override { return NextSaveBlock(from); }
  std::pair<int32_t, int32_t> RangeC(int32_t b) const override { return GetSaveRange(b); }
  int32_t sizes[2];
};

// Records carry their index in every byte; checks each conversion against the walk's order.
struct CheckingQv : zelov56::QvPkvFc, zelov56::IImcConverter {
  void Open(std::unique_ptr<zelov56::QvPkvHed>) override {}
  int64_t ConvertFrame(int32_t block, int32_t frame, const uint8_t* data, const uint8_t* second, bool, uint32_t,
                       const uint8_t* alternative) override {
    const auto& [b, f] = expected[size_t(done)];
    if (block != b || frame != f) std::abort();
    // The K-HED forms send a head record in front of every block that holds frames.
    int headsSoFar = 0;
    for (int32_t b2 = 0; b2 <= block; ++b2) headsSoFar += blocks->GetSaveFrameCount(b2) > 0 ? 1 : 0;
    const int record = done + (heads ? headsSoFar : 0);
    for (uint32_t i = 0; i < frameBytes; ++i)
      if (data[i] != uint8_t(record)) std::abort();
    if (heads && (!alternative || alternative[0] != uint8_t(record - 1))) std::abort();
    if (second && second[0] != uint8_t(heads ? record : record + 1)) std::abort();
    ++done;
    return 1;
  }
  uint32_t StampReadLength() const override { return 0; }
  const zelov56::QvPkvHed* QvHeader() const override { return nullptr; }
  zelov56::QvFrameInfo& QvInfo() override { return info; }
  zelov56::CPkvFcBase& Converter() override { std::abort(); }
  size_t AddHeader(const uint8_t*, size_t) override { return 0; }
  bool HeaderComplete() const override { return true; }
  void SaveHeader(const std::string&) override {}
  void Prepare() override {}
  const zelov56::CGnBlks* BlockList() const override { return blocks; }
  void Begin() override {}
  uint32_t GetRawFrameSize() const override { return frameBytes; }
  bool IsFrameSelected(int32_t, int32_t, bool& forceEvent) const override {
    forceEvent = false;
    return true;
  }
  int64_t ConvertFrame(int32_t, int32_t, const uint8_t*, bool, bool) override { return 0; }
  void* CopyPreview() override { return this; }
  void Finish() override {}
  void Close() override {}

  const zelov56::CGnBlks* blocks = nullptr;
  zelov56::QvFrameInfo info;
  std::vector<std::pair<int32_t, int32_t>> expected;
  uint32_t frameBytes = 1;
  bool heads = false;
  int done = 0;
};

uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 14) return 0;
  // ---- the stamp block of a record ----
  const uint16_t word = Word(data), piece = Word(data + 2), order = Word(data + 4);
  const bool b1s4 = data[6] & 1;
  const uint32_t bits = 8 + data[7] % 5;
  const uint32_t record = Word(data + 8) % 4096 + 1;
  const uint32_t block = bits * (b1s4 ? 256u : 64u) / 8u;
  try {
    const zelov56::QvStampLayout l = zelov56::QvStampLayout::Of(word, block, record);
    if (l.present) {
      if (l.imageOffset + (record - l.blockBytes) > record || l.stampOffset + l.blockBytes > record) std::abort();
      const uint32_t length = b1s4 ? block / 4 : block;
      const uint32_t p = l.after ? piece : 0, index = l.after ? (order >> 12) & 3u : 0;
      if (zelov56::QvStampReadFits(length, p, index, l.blockBytes)) {
        std::vector<uint8_t> bytes(record, 0x5A);
        zelov56::Qv5FrameInfo info;
        info.AllocDecodeBuffer(length);
        info.DecodeStamp(length, p, index, l.Block(bytes.data()));
      }
    }
  } catch (const zelov56::ulvoException&) {
    // a record too small for its block is refused
  }

  // ---- the strategies over replies of the given sizes ----
  const auto which = static_cast<zelov56::QvFrameStrategy>(1 + data[10] % 3);
  FuzzBlocks blocks(data[11] % 9, data[12] % 9);
  CheckingQv qv;
  qv.blocks = &blocks;
  qv.frameBytes = data[13] % 7 + 1;
  qv.heads = which != zelov56::QvFrameStrategy::kT3compati;
  for (int32_t b = 0; b < 2; ++b)
    for (int32_t f = 0; f < blocks.Frames(b); ++f) qv.expected.emplace_back(b, 100 * b + f);
  zelov56::FcFramesRecord frames;
  frames.Start(qv, data[10] % 4);
  std::unique_ptr<zelov56::StFcQvRecords> strategy = zelov56::MakeQvFrameStrategy(which, qv);
  const int32_t records = strategy->RecordsToFetch(frames);
  frames.feed->SetTotal(records);
  std::vector<uint8_t> stream(size_t(records + 1) * qv.frameBytes);
  for (size_t i = 0; i < stream.size(); ++i) stream[i] = static_cast<uint8_t>(i / qv.frameBytes);
  size_t at = 0;
  for (size_t i = 14; i < size && at < stream.size(); ++i) {
    const size_t reply = std::min<size_t>(data[i] % 40, stream.size() - at);
    std::vector<uint8_t> copy(stream.begin() + long(at), stream.begin() + long(at + reply));
    strategy->ConvertPacket(nullptr, frames, nullptr, copy.data(), copy.size());
    at += reply;
  }
  if (qv.done > static_cast<int>(qv.expected.size())) std::abort();
  if (at >= size_t(records) * qv.frameBytes && qv.done != static_cast<int>(qv.expected.size())) std::abort();
  return 0;
}
