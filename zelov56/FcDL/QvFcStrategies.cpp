#include "zelov56/FcDL/QvFcStrategies.h"

#include <algorithm>
#include <cstring>

#include "jd_pkvd_fc/pkvd/GenSections.h"
#include "zelov56/FcDL/QvPkvFcBase.h"
#include "zelov56/FcDL/QvPlayValues.h"
#include "zelov56/IMC/Imc.h"
#include "zelov56/IMC/ImcConverter.h"

namespace zelov56 {

namespace {

// Gives a reply back to the channel's ring when the packet has been handled.
class QvReplyRelease {
 public:
  QvReplyRelease(CImc* imc, ZeloBdpParam* reply) : imc_(imc), reply_(reply) {}
  ~QvReplyRelease() {
    if (imc_ && reply_) imc_->ReleaseBuffer(reply_);
  }
  QvReplyRelease(const QvReplyRelease&) = delete;
  QvReplyRelease& operator=(const QvReplyRelease&) = delete;

 private:
  CImc* imc_;
  ZeloBdpParam* reply_;
};

}  // namespace

QvFrameStrategy ChooseQvFrameStrategy(const QvPkvHed& h, const QvFrameInfo& info) {
  const jd_pkvd_fc::QvPlay* play = h.GetQvPlay();
  const jd_pkvd_fc::QvGen* gen = h.GetQvGen();
  if (!play || !gen) return QvFrameStrategy::kStandard;
  const QvPlayValues v(*play);
  const bool t3 = v.TimingMode() == 1 && v.FrameRate() < 1000 && info.StampsUsable() && v.ModeFlag24();
  const int mode = v.RecordMode();
  const int frameMode = v.FrameMode() & 0x0F;
  const bool kHed = v.FormatWord() > 5999 && !(mode >= 6 && mode <= 8) && gen->GetDrpVersion() >= 0x13C00 &&
                    !(frameMode >= 1 && frameMode <= 3);
  if (kHed) return t3 ? QvFrameStrategy::kKHedT3compati : QvFrameStrategy::kKHedStandard;
  return t3 ? QvFrameStrategy::kT3compati : QvFrameStrategy::kStandard;
}

int32_t StFcQvRecords::ConvertPacket(CImc* imc, FcFramesRecord& f, ZeloBdpParam* reply, const uint8_t* data,
                                     size_t length) {
  QvReplyRelease release(imc, reply);
  int32_t result = 0;
  if (!f.feed || data == nullptr) return 0;
  f.feed->Add(data, length, [&](const uint8_t* record) {
    if (!f.Done()) Record(imc, f, record, result);
  });
  return result;
}

void StFcQvRecords::Convert(CImc* imc, FcFramesRecord& f, const uint8_t* data, const uint8_t* second,
                            const uint8_t* alternative, bool countAll, int32_t& result) {
  bool forceEvent = false;
  const int32_t frame = f.currentFrame;
  if (f.converter->IsFrameSelected(f.currentBlock, frame, forceEvent)) {
    const uint32_t arg = forceEvent ? 1u : 0u;
    const int64_t bytes = qv_.ConvertFrame(f.currentBlock, frame, data, second, f.processed == 0, arg, alternative);
    f.bytesWritten += static_cast<uint64_t>(std::max<int64_t>(bytes, 0));
    ++f.written;
    ++result;
    if (!countAll && f.previewInterval != 0 && f.written % f.previewInterval == 0) {
      f.lastPreview = f.converter->CopyPreview();
      ++f.previews;
      if (imc && f.lastPreview) imc->PostFcInfo(f.lastPreview);
    }
  }
  if (countAll && f.previewInterval != 0 && (f.processed + 1) % f.previewInterval == 0) {
    f.lastPreview = f.converter->CopyPreview();
    ++f.previews;
    if (imc && f.lastPreview) imc->PostFcInfo(f.lastPreview);
  }
  ++f.currentFrame;
  ++f.processed;
  Advance(f, frame);
}

bool StFcQvRecords::Advance(FcFramesRecord& f, int32_t frameBefore) {
  if (f.processed >= f.total) return false;
  if (frameBefore >= f.blockEnd) {
    f.currentBlock = f.blocks->NextSaveBlock(f.currentBlock + 1);
    if (f.currentBlock < 0) {
      // The block list holds fewer frames than its total: nothing further is converted.
      f.total = f.processed;
      return false;
    }
    f.framesInBlock = f.blocks->GetSaveFrameCount(f.currentBlock);
    std::tie(f.blockStart, f.blockEnd) = f.blocks->GetSaveRange(f.currentBlock);
    f.currentFrame = f.blockStart;
  }
  return true;
}

// ---- T3 compatible ----

void StFcT3compati::Record(CImc* imc, FcFramesRecord& f, const uint8_t* record, int32_t& result) {
  if (pending_) {
    // The held frame, with this record (the next one) as its second data.
    pending_ = false;
    Convert(imc, f, held_.data(), record, nullptr, true, result);
    if (f.Done()) return;
  }
  if (f.currentFrame >= f.blockEnd) {
    Convert(imc, f, record, nullptr, nullptr, true, result);  // a block's last frame has no second
    return;
  }
  // The frame waits for the next record.
  held_.assign(record, record + f.frameBytes);
  pending_ = true;
}

// ---- K-HED ----

int32_t StFcKHedStandard::RecordsToFetch(const FcFramesRecord& f) const {
  int32_t heads = 0;
  for (int32_t b = f.blocks ? f.blocks->NextSaveBlock(0) : -1; b >= 0; b = f.blocks->NextSaveBlock(b + 1)) ++heads;
  return f.total + heads;
}

void StFcKHedStandard::Record(CImc* imc, FcFramesRecord& f, const uint8_t* record, int32_t& result) {
  if (!headTaken_) {
    // The block's first record only precedes its first frame.
    previous_.assign(record, record + f.frameBytes);
    headTaken_ = true;
    return;
  }
  const int32_t block = f.currentBlock;
  Convert(imc, f, record, secondToo_ ? record : nullptr, previous_.data(), false, result);
  previous_.assign(record, record + f.frameBytes);
  // A new block starts with its own head record.
  if (f.currentBlock != block) headTaken_ = false;
}

std::unique_ptr<StFcQvRecords> MakeQvFrameStrategy(QvFrameStrategy which, QvPkvFc& converter) {
  switch (which) {
    case QvFrameStrategy::kT3compati: return std::make_unique<StFcT3compati>(converter);
    case QvFrameStrategy::kKHedStandard: return std::make_unique<StFcKHedStandard>(converter);
    case QvFrameStrategy::kKHedT3compati: return std::make_unique<StFcKHedT3compati>(converter);
    default: return nullptr;
  }
}

}  // namespace zelov56
