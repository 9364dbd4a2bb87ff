#include "fcdl/FrameInfo.h"

#include <cstring>

#include "fcdl/ExposureReference.h"
#include "fcdl/TriggerTime.h"
#include "jd_pkvd_fc/pkvd/JdFlags.h"
#include "ulvolib/Utility/ulvoException.h"

namespace fcdl {

namespace {

constexpr const char* kSource = "fcdl\\FrameInfo";

constexpr size_t kEntry0 = 272;
size_t Entry(int block) { return kEntry0 + 64 * static_cast<size_t>(block); }

void CheckCalendar(const ExactStamp& s) {
  if (s.year < 1900 || s.month < 1 || s.month > 12 || s.day < 1 || s.day > 31 || s.hour > 23 ||
      s.minute > 59 || s.second > 59)
    throw ulvo::ulvoException(kSource, __LINE__, 8, 0, "block time stamp outside the calendar.");
}

}  // namespace

void JdFrameInfo::Bind(const jd_pkvd_fc::BaseGen* gen, const jd_pkvd_fc::BasePlay* play,
                       const jd_pkvd_fc::BaseFsz* fsz, const jd_pkvd_fc::BaseETime* etime,
                       const CGnBlks* blocks) {
  gen_ = dynamic_cast<const jd_pkvd_fc::JdGen*>(gen);
  play_ = dynamic_cast<const jd_pkvd_fc::JdPlay*>(play);
  fsz_ = dynamic_cast<const jd_pkvd_fc::JdFsz*>(fsz);
  etime_ = dynamic_cast<const jd_pkvd_fc::CJdETime*>(etime);
  blocks_ = dynamic_cast<const JdGnBlks*>(blocks);
  rate_ = fsz_ ? static_cast<int32_t>(fsz_->GetFrameRate()) : 0;
  if (play_) SetPosition(play_->GetRecord().U16(146), static_cast<int32_t>(play_->GetRecord().U32(148)));
}

uint16_t JdFrameInfo::TimingWord() const {
  return static_cast<uint16_t>(gen_->GetRecord().U16(280) & 0x70);
}

bool JdFrameInfo::BlockMode() const { return play_ && play_->GetTriggerMode() == 4; }

void JdFrameInfo::SetPosition(int block, int32_t frame) {
  if (BlockMode() && blocks_) {
    int32_t first = 0, last = -1;
    blocks_->RecordedRange(block, first, last);
    frame -= first;
  }
  block_ = block;
  frame_ = frame;
}

bool JdFrameInfo::ExposureTimeTest() const { return fcdl::ExposureTimeTest(*gen_, *play_); }

TimeRecord JdFrameInfo::FrameTime(int block, int32_t frame) const {
  const SectionRecord& p = play_->GetRecord();
  const SectionRecord& g = gen_->GetRecord();
  const SectionRecord& f = fsz_->GetRecord();
  if (block < 0 || block >= 16)
    throw ulvo::ulvoException(kSource, __LINE__, 8, 0, "block index out of range.");
  const bool k = jd_pkvd_fc::jd_flags::FrameTimeIsExposure(g);
  ExactStamp t = jd_pkvd_fc::ToExactStamp(BlockStamp::Load(p, Entry(block) + 32));
  CheckCalendar(t);
  if (BlockMode() && k) {
    ExposureReference(t, *gen_, *play_, *fsz_, block, rate_, TimingWord());
  } else if (BlockMode()) {
    BlockStamp tick;
    BlockTriggerTime(tick, p, block, f.U8(107), rate_, (p.U16(Entry(block) + 30) >> 2) & 1u);
    t = jd_pkvd_fc::ToExactStamp(tick);
  } else if (k) {
    uint32_t numerator = 0, denominator = 0;
    if (etime_ && block == 0 && ExposureTimeTest()) etime_->GetExposureAt(frame, &numerator, &denominator);
    ExposureReference(t, *gen_, *play_, *fsz_, block, rate_, TimingWord(), numerator, denominator);
  }
  CheckCalendar(t);
  if (rate_ > 0) DtAddNanoseconds(&t, int64_t{frame} * 1000000000 / rate_);
  t = jd_pkvd_fc::RoundExactStamp(t);
  return {t.year, t.month, t.day, t.spare, t.hour, t.minute, t.second, t.millisecond, t.microsecond};
}

bool JdFrameInfo::Update(bool flag) {
  current_ = reference_ = TimeRecord{};
  if (!gen_ || !play_ || !fsz_) return false;
  const SectionRecord& p = play_->GetRecord();
  const SectionRecord& g = gen_->GetRecord();
  const bool suppressed = flag && jd_pkvd_fc::jd_flags::ExternalSyncOn(g, p);
  if (p.U16(kEntry0 + 2) < (BlockMode() ? 3 : 1) || suppressed) return false;
  current_ = FrameTime(block_, frame_);
  reference_ = FrameTime(BlockMode() ? 0 : block_, 0);
  return true;
}

TimeRecord JdFrameInfo::GetBlockTime() const {
  if (!blocks_) return {};
  const BlockDateTime t = blocks_->TriggerDateTime(block_);
  return {t.year, t.month, t.day, t.extra, t.hour, t.minute, t.second, t.millisecond, t.microsecond};
}

int JdFrameInfo::IsTriggerFrame() const {
  if (triggerFlag_) return 1;
  if (!play_) return 0;
  switch (play_->GetRecMethod()) {
    case 4:
    case 3: return frame_ == 0;
    case 2: {
      // Block mode: the block's first recorded frame (the current frame is block-relative,
      // so it is compared in the recording's numbering).
      if (!blocks_) return 0;
      int32_t first = 0, last = -1;
      blocks_->RecordedRange(block_, first, last);
      return GetAbsoluteFrame() == first;
    }
    default: {
      if (frame_ == 0) return 1;
      const SectionRecord& p = play_->GetRecord();
      for (int i = 0; i < 16; ++i)
        if (p.U16(Entry(i) + 30) & 1u) return frame_ == static_cast<int32_t>(p.U32(Entry(i) + 12));
      return 0;
    }
  }
}

bool JdFrameInfo::GetExposure(uint32_t& microseconds) const {
  if (!play_ || !gen_ || !etime_) return false;
  const SectionRecord& p = play_->GetRecord();
  if (p.U8(204) != 1 || ((p.U32(188) >> 5) & 1u)) return false;
  if (!BlockMode() && block_ != 0) return false;
  if (!ExposureTimeTest()) return false;
  uint32_t a = 0, d = 0;
  etime_->GetExposureAt(frame_, &a, &d);
  if (d == 0) return false;
  microseconds = static_cast<uint32_t>((uint64_t{a} * 1000000 + d / 2) / d);
  return true;
}

int64_t JdFrameInfo::GetAbsoluteFrame() const {
  if (!BlockMode() || !blocks_) return frame_;
  int32_t first = 0, last = -1;
  blocks_->RecordedRange(block_, first, last);
  return int64_t{frame_} + first;
}

}  // namespace fcdl
