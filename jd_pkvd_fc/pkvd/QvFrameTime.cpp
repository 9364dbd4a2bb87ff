// Frame times of QV recordings for the reader's block lists.

#include "jd_pkvd_fc/pkvd/BaseFsz.h"
#include "jd_pkvd_fc/pkvd/FrameInfo.h"
#include "jd_pkvd_fc/pkvd/QvPlay.h"

namespace jd_pkvd_fc {

bool QvPlay::ComputeFrameTime(int16_t b, int32_t f, int32_t, const BaseGen* gen,
                              const BaseFsz* fsz, int32_t mode, const QvPlay& reference,
                              BlockStamp& out) const {
  if (!HasEntry(b) || b >= GetBlockCount()) return false;
  out = GetBlockStamp(b);
  std::unique_ptr<CFrameInfo> info = CreateFrameInfo(*this);
  if (mode == 0) {
    const int64_t frame = IsKHedSyncMode()
                              ? int64_t{f} - GetRecFirstFrame(b)
                              : int64_t{f} - GetRecFirstFrame(b) + reference.GetRecFirstFrame(b);
    info->SetFrame(gen, *this, b, static_cast<int32_t>(frame), mode);
    out = MoveStampByFrames(reference.GetBlockStamp(b), info->GetEffectiveFrame(),
                            fsz ? fsz->GetFrameRate() : 0, 1000, true);
    return true;
  }
  if (GetESTMode() > 0) return false;
  const int64_t frame = IsKHedSyncMode()
                            ? f
                            : int64_t{f} - GetRecFirstFrame(b) + reference.GetRecFirstFrame(b);
  info->SetFrame(gen, *this, b, static_cast<int32_t>(frame), mode);
  info->SetStamps(info->GetFrameStamp(), FrameStamp::FromBlockStamp(reference.GetBlockStamp(b)));
  if (!info->Calculate(true)) return false;
  out = info->GetFrameStamp().ToBlockStamp();
  return true;
}

}  // namespace jd_pkvd_fc
