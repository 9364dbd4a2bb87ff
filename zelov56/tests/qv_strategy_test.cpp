// The QV frame strategies of a download with conversion over replies of any size: the K-HED
// forms fetch one record more per block and convert frame f from record f + 1 with record f as
// alternative data; the T3-compatible form gives each frame the next record as second data and
// holds a reply's last record until the next reply; a partial record waits; previews. And the
// choice of the strategy from the recording header.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "zelov56/FcDL/QvFcStrategies.h"
#include "zelov56/FcDL/QvPkvFcBase.h"
#include "zelov56/IF2TT/BlockInfo.h"
#include "zelov56/IMC/ImcConverter.h"
#include "zelov56/tests/qv_fixture.h"

namespace zelov56 {
namespace {

// Blocks with recorded ranges.
struct QvStrategyBlocks : CGnBlks {
  explicit QvStrategyBlocks(std::vector<std::pair<int32_t, int32_t>> r) : ranges(std::move(r)) {
    count = static_cast<int32_t>(ranges.size());
  }
  int32_t Frames(int32_t b) const { return ranges[size_t(b)].second - ranges[size_t(b)].first + 1; }
  int32_t GetSaveFrameTotal() const override {
    int32_t n = 0;
    for (int32_t b = 0; b < count; ++b) n += Frames(b);
    return n;
  }
  int32_t GetSecondFrameTotal() const override { return 0; }
  int32_t GetRecFrameTotal() const override { return GetSaveFrameTotal(); }
  int32_t GetSaveFrameCount(int32_t b) const override { return Frames(b); }
  int32_t GetSecondFrameCount(int32_t) const override { return 0; }
  int32_t GetRecFrameCount(int32_t b) const override { return Frames(b); }
  std::pair<int32_t, int32_t> GetSaveRange(int32_t b) const override { return ranges[size_t(b)]; }
  std::pair<int32_t, int32_t> GetSecondRange(int32_t) const override { return {0, -1}; }
  std::pair<int32_t, int32_t> GetRecRange(int32_t b) const override { return ranges[size_t(b)]; }
  int32_t NextSaveBlock(int32_t from) const override { return from >= 0 && from < count ? from : -1; }
  int32_t NextSecondBlock(int32_t) const override { return -1; }
  int32_t NextRecBlock(int32_t from) const override { return NextSaveBlock(from); }
  std::pair<int32_t, int32_t> RangeC(int32_t b) const override { return ranges[size_t(b)]; }
  std::vector<std::pair<int32_t, int32_t>> ranges;
};

// Notes each conversion as (block, frame, record, second record, alternative record), the
// records named by their first byte (-1: none).
struct NotingQv : QvPkvFc, IImcConverter {
  using Call = std::tuple<int32_t, int32_t, int, int, int>;
  // QvPkvFc
  void Open(std::unique_ptr<QvPkvHed>) override {}
  int64_t ConvertFrame(int32_t block, int32_t frame, const uint8_t* data, const uint8_t* second, bool retry,
                       uint32_t, const uint8_t* alternative) override {
    calls.emplace_back(block, frame, data[0], second ? second[0] : -1, alternative ? alternative[0] : -1);
    retries.push_back(retry);
    return 10;
  }
  uint32_t StampReadLength() const override { return 0; }
  const QvPkvHed* QvHeader() const override { return nullptr; }
  QvFrameInfo& QvInfo() override { return info; }
  CPkvFcBase& Converter() override { throw ulvoException("test", 1, 0, 0, "no base"); }
  // IImcConverter
  size_t AddHeader(const uint8_t*, size_t) override { return 0; }
  bool HeaderComplete() const override { return true; }
  void SaveHeader(const std::string&) override {}
  void Prepare() override {}
  const CGnBlks* BlockList() const override { return blocks; }
  void Begin() override {}
  uint32_t GetRawFrameSize() const override { return kRecord; }
  bool IsFrameSelected(int32_t, int32_t, bool& forceEvent) const override {
    forceEvent = false;
    return true;
  }
  int64_t ConvertFrame(int32_t, int32_t, const uint8_t*, bool, bool) override { return 0; }
  void* CopyPreview() override {
    previewsAt.push_back(calls.size());
    return &preview;
  }
  void Finish() override {}
  void Close() override {}

  static constexpr uint32_t kRecord = 4;
  const CGnBlks* blocks = nullptr;
  QvFrameInfo info;
  std::vector<Call> calls;
  std::vector<bool> retries;
  std::vector<size_t> previewsAt;
  int preview = 0;
};

// Records 0, 1, 2, ... of kRecord bytes, each filled with its number.
std::vector<uint8_t> QvRecords(int n) {
  std::vector<uint8_t> out;
  for (int k = 0; k < n; ++k) out.insert(out.end(), NotingQv::kRecord, static_cast<uint8_t>(k));
  return out;
}

// Starts the walk over the blocks with the strategy and feeds `data` in replies of `reply` bytes.
struct QvWalk {
  QvWalk(std::vector<std::pair<int32_t, int32_t>> ranges, QvFrameStrategy which, uint32_t preview = 0)
      : blocks(std::move(ranges)) {
    qv.blocks = &blocks;
    frames.Start(qv, preview);
    strategy = MakeQvFrameStrategy(which, qv);
    frames.feed->SetTotal(strategy->RecordsToFetch(frames));
  }
  void Feed(const std::vector<uint8_t>& data, size_t reply) {
    for (size_t at = 0; at < data.size(); at += reply)
      strategy->ConvertPacket(nullptr, frames, nullptr, data.data() + at, std::min(reply, data.size() - at));
  }
  QvStrategyBlocks blocks;
  NotingQv qv;
  FcFramesRecord frames;
  std::unique_ptr<StFcQvRecords> strategy;
};

TEST(ZeloQvStrategies, KHedConvertsEachFrameFromTheNextRecordWithTheEarlierAsAlternative) {
  for (bool t3 : {false, true}) {
    SCOPED_TRACE(t3 ? "KHedT3compati" : "KHedStandard");
    // Block 0 holds frames 0 to 9, block 1 frames 100 to 102: 15 records with the two heads.
    QvWalk w({{0, 9}, {100, 102}}, t3 ? QvFrameStrategy::kKHedT3compati : QvFrameStrategy::kKHedStandard, 4);
    EXPECT_EQ(w.strategy->RecordsToFetch(w.frames), 15);
    w.Feed(QvRecords(15), 6);  // replies of a record and a half
    ASSERT_EQ(w.qv.calls.size(), 13u);
    for (int f = 0; f < 10; ++f)
      EXPECT_EQ(w.qv.calls[size_t(f)], NotingQv::Call(0, f, f + 1, t3 ? f + 1 : -1, f)) << f;
    for (int f = 0; f < 3; ++f)
      EXPECT_EQ(w.qv.calls[size_t(10 + f)], NotingQv::Call(1, 100 + f, 12 + f, t3 ? 12 + f : -1, 11 + f)) << f;
    EXPECT_TRUE(w.frames.Done());
    EXPECT_EQ(w.frames.processed, 13);
    EXPECT_EQ(w.frames.bytesWritten, 130u);
    EXPECT_EQ(w.qv.previewsAt, (std::vector<size_t>{4, 8, 12}));  // every fourth converted frame
    EXPECT_EQ(w.qv.retries[0], true);  // the white-balance retry only for the first frame
    EXPECT_EQ(w.qv.retries[1], false);
  }
}

TEST(ZeloQvStrategies, T3CompatibleHoldsTheLastRecordOfAReplyForTheNext) {
  QvWalk w({{0, 4}, {10, 11}}, QvFrameStrategy::kT3compati);
  EXPECT_EQ(w.strategy->RecordsToFetch(w.frames), 7);
  const std::vector<uint8_t> data = QvRecords(7);
  // A reply of three and a half records converts frames 0 and 1; frame 2 waits for its second.
  w.strategy->ConvertPacket(nullptr, w.frames, nullptr, data.data(), 14);
  ASSERT_EQ(w.qv.calls.size(), 2u);
  EXPECT_EQ(w.qv.calls[0], NotingQv::Call(0, 0, 0, 1, -1));
  EXPECT_EQ(w.qv.calls[1], NotingQv::Call(0, 1, 1, 2, -1));
  EXPECT_TRUE(static_cast<StFcT3compati&>(*w.strategy).Pending());
  w.strategy->ConvertPacket(nullptr, w.frames, nullptr, data.data() + 14, data.size() - 14);
  ASSERT_EQ(w.qv.calls.size(), 7u);
  EXPECT_EQ(w.qv.calls[2], NotingQv::Call(0, 2, 2, 3, -1));
  EXPECT_EQ(w.qv.calls[4], NotingQv::Call(0, 4, 4, -1, -1));  // a block's last frame has no second
  EXPECT_EQ(w.qv.calls[5], NotingQv::Call(1, 10, 5, 6, -1));
  EXPECT_EQ(w.qv.calls[6], NotingQv::Call(1, 11, 6, -1, -1));
  EXPECT_TRUE(w.frames.Done());
  EXPECT_TRUE(w.qv.previewsAt.empty());  // preview interval 0: none
}

TEST(ZeloQvStrategies, ChoiceFromTheRecordingHeader) {
  struct Case {
    uint16_t format;
    uint8_t recordMode;
    uint32_t version;
    uint8_t estMode;
    bool t3;
    QvFrameStrategy expected;
  } cases[] = {
      {6000, 0, 0x13C00, 0, false, QvFrameStrategy::kKHedStandard},
      {6000, 0, 0x13C00, 0, true, QvFrameStrategy::kKHedT3compati},
      {5999, 0, 0x13C00, 0, false, QvFrameStrategy::kStandard},
      {5999, 0, 0x13C00, 0, true, QvFrameStrategy::kT3compati},
      {6000, 7, 0x13C00, 0, false, QvFrameStrategy::kStandard},   // burst recording
      {6000, 0, 0x13BFF, 0, false, QvFrameStrategy::kStandard},   // older camera
      {6000, 0, 0x13C00, 2, false, QvFrameStrategy::kStandard},   // frame mode EST1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.format) + " " + std::to_string(c.recordMode) + " " + std::to_string(c.version) +
                 " " + std::to_string(c.estMode) + (c.t3 ? " t3" : ""));
    testing::QvHeaderOptions o;
    o.version = c.version;
    o.recordMode = c.recordMode;
    o.frameRate = 500;
    o.play = [&](jd_pkvd_fc::testing::RecordBuilder& p) {
      p.BE16(160, c.format).U8(1628, c.estMode).U8(171, c.t3 ? 1 : 0);
      p.U8(1524, c.t3 ? 1 : 0);  // the play mode flag (bit 24 of the mode word)
    };
    const std::vector<uint8_t> bytes = testing::QvHeaderBytes(o);
    Qv1PkvHed h;
    h.Append(bytes.data(), bytes.size());
    ASSERT_TRUE(h.complete);
    QvFrameInfo info;
    info.Attach(h.GetQvGen(), h.GetQvPlay(), h.GetQvFsz(), h.GetBlocks());
    info.SetStampsUsable(c.t3);
    EXPECT_EQ(ChooseQvFrameStrategy(h, info), c.expected);
  }
}

}  // namespace
}  // namespace zelov56
