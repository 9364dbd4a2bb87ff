// Frame times of WK recordings: the exposure-placed time of a frame from the recording's
// conditions, the time from a frame's own time code (through the synchronisation hub), and the
// texts and block lists built on them.

#include <cstdio>

#include "jd_pkvd_fc/pkvd/BaseFsz.h"
#include "jd_pkvd_fc/pkvd/WkFrameInfo.h"
#include "jd_pkvd_fc/pkvd/WkPlay.h"
#include "jd_pkvd_fc/pkvd/WkTimeCode.h"
#include "jd_pkvd_fc/pkvd/ShortFormat.h"

namespace jd_pkvd_fc {
namespace {

constexpr const char* kNoTime = "__.__.__.______";

using detail::ShortFormat;

}  // namespace

WkStamp WkBasePlay::ShiftStamp(const WkStamp& in, uint32_t rate, int64_t frames) const {
  return ShiftStampByFrames(in, rate, frames, m_timeRounding);
}

bool WkBasePlay::GetFrameInfoStamp(const BaseGen* gen, int16_t block, WkStamp& out) const {
  std::unique_ptr<WkFrameInfo> info = CreateWkFrameInfo(*this);
  info->SetFrame(gen, *this, block, 0);
  const bool ok = info->Calculate(false);
  out = info->GetFrameStamp();
  return ok;
}

bool WkBasePlay::ComputeFrameInfoTime(const BaseGen* gen, int16_t block, int32_t frame,
                                      const WkBasePlay& reference, WkStamp& out) const {
  std::unique_ptr<WkFrameInfo> info = CreateWkFrameInfo(*this);
  info->SetFrame(gen, *this, block, frame);
  info->SetTriggerStamp(reference.GetBlockStamp(block));
  const bool ok = info->Calculate(false);
  out = info->GetFrameStamp();
  return ok;
}

bool WkBasePlay::ComputeFrameTime(int16_t b, int32_t f, int32_t, const BaseGen* gen,
                                  const BaseFsz* fsz, int32_t mode, int32_t& numerator,
                                  int32_t& denominator, const WkBasePlay& reference, WkStamp& out,
                                  const uint8_t* frameInfo) const {
  // GetBlockCount is never below 1, so block 0 stands even when the count byte is 0.
  if (b < 0 || b >= GetBlockCount()) return false;
  out = GetBlockStamp(b);

  const WkTimeCode code = frameInfo ? WkTimeCode::FromRecord(frameInfo) : WkTimeCode{};
  const int32_t duration = frameInfo ? TimeCodeDuration(code) : 0;
  if (frameInfo && duration > 0) {
    numerator = 1;
    denominator = static_cast<int32_t>((2000000 / duration + 1) / 2);
  } else {
    // Without frame information, or with a time code whose B does not follow A, the exposure
    // comes from the shutter setting.
    const int32_t s = GetShutterSpeed();
    if (s == 0) {
      numerator = 0;
      denominator = 1;
    } else if (s == -1) {
      numerator = GetShutterNumerator();
      denominator = GetShutterDenominator();
    } else {
      numerator = 1;
      denominator = s;
    }
  }

  if (mode != 0 && frameInfo != nullptr) {
    const Range<long> play = GetPlayRange(b);
    if (play.first <= f && f <= play.last) return HubFrameTime(*this, out, code);
    const int32_t expected = IsBlockRecording() ? GetRecFirstFrame(b) : 0;
    if (f != expected) return false;
    if (GetESTMode() > 0) return false;
    return ComputeFrameInfoTime(gen, b, 0, reference, out);
  }
  if (mode != 0) {
    if (GetESTMode() > 0) return false;
    const int64_t frame = IsBlockRecording()
                              ? f
                              : int64_t{f} - GetRecFirstFrame(b) + reference.GetRecFirstFrame(b);
    return ComputeFrameInfoTime(gen, b, static_cast<int32_t>(frame), reference, out);
  }
  if (GetESTMode() > 0) return false;
  const int64_t frame = IsBlockRecording()
                            ? int64_t{f} - GetRecFirstFrame(b)
                            : int64_t{f} - GetRecFirstFrame(b) + reference.GetRecFirstFrame(b);
  std::unique_ptr<WkFrameInfo> info = CreateWkFrameInfo(*this);
  info->SetFrame(gen, *this, b, static_cast<int32_t>(frame));
  out = ShiftStamp(reference.GetBlockStamp(b), fsz ? fsz->GetFrameRate() : 0,
                   info->GetEffectiveFrame());
  return true;
}

std::string WkBasePlay::GetFrameTimeTextUs(int16_t block, int32_t frame, int32_t cutOffset,
                                           const BaseGen* gen, const BaseFsz* fsz, int32_t mode,
                                           int32_t& numerator, int32_t& denominator,
                                           const WkBasePlay& reference,
                                           const uint8_t* frameInfo) const {
  WkStamp s;
  if (!ComputeFrameTime(block, frame, cutOffset, gen, fsz, mode, numerator, denominator,
                        reference, s, frameInfo))
    return kNoTime;
  return WkTimeText(s);
}

std::string WkBasePlay::GetFrameTimeTextNs(int16_t block, int32_t frame, int32_t cutOffset,
                                           const BaseGen* gen, const BaseFsz* fsz, int32_t mode,
                                           int32_t& numerator, int32_t& denominator,
                                           const WkBasePlay& reference,
                                           const uint8_t* frameInfo) const {
  WkStamp s;
  if (!ComputeFrameTime(block, frame, cutOffset, gen, fsz, mode, numerator, denominator,
                        reference, s, frameInfo))
    return kNoTime;
  return WkTimeTextNs(s);
}

std::string WkBasePlay::HubRangeText(const FrameInfoSource& frameInfo, bool recorded,
                                     bool ns) const {
  const int n = GetBlockCount();
  std::string text = ShortFormat("%d", n);
  for (int i = 0; i < n; ++i) {
    const auto b = static_cast<int16_t>(i);
    const long first = recorded ? GetRecFirstFrame(b) : GetPlayFirst(b);
    const long last = recorded ? GetRecLastFrame(b) : GetPlayLast(b);
    WkStamp s = GetBlockStamp(b);
    if (const uint8_t* info = frameInfo ? frameInfo(b, static_cast<int32_t>(first)) : nullptr) {
      WkStamp resolved = s;
      if (HubFrameTime(*this, resolved, WkTimeCode::FromRecord(info))) s = resolved;
    }
    text += ShortFormat("/%d %s %ld..%ld", i, (ns ? WkBlockCodeNs(s) : WkBlockCode(s)).c_str(), first,
                   last);
  }
  return text;
}

std::string WkBasePlay::GetRecRangeHubText(const FrameInfoSource& f) const { return HubRangeText(f, true, false); }
std::string WkBasePlay::GetRecRangeHubTextNs(const FrameInfoSource& f) const { return HubRangeText(f, true, true); }
std::string WkBasePlay::GetPlayRangeHubText(const FrameInfoSource& f) const { return HubRangeText(f, false, false); }
std::string WkBasePlay::GetPlayRangeHubTextNs(const FrameInfoSource& f) const { return HubRangeText(f, false, true); }

}  // namespace jd_pkvd_fc
