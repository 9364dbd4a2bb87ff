// Block lists of QV and WK recordings: each block's time computed for its first frame by the
// play section's frame-time calculation.

#include <algorithm>
#include <cstdio>

#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "jd_pkvd_fc/pkvd/QvPlay.h"
#include "jd_pkvd_fc/pkvd/WkPlay.h"
#include "jd_pkvd_fc/pkvd/WkStamp.h"
#include "jd_pkvd_fc/pkvd/ShortFormat.h"

namespace jd_pkvd_fc {
namespace {

using detail::ShortFormat;

// `frame` moved into the block's play range; false when the range is empty.
bool ClampIntoPlay(const BasePlay& play, int16_t block, int32_t& frame) {
  const Range<long> range = play.GetPlayRange(block);
  if (range.last < range.first) return false;
  frame = static_cast<int32_t>(std::clamp<long>(frame, range.first, range.last));
  return true;
}

}  // namespace

std::string JdIPKVD::QvBlockList(int32_t timeMode, bool recorded) {
  const auto* play = dynamic_cast<const QvPlay*>(m_play.get());
  if (play == nullptr || !m_open) return "0";
  const auto* ply0 = dynamic_cast<const QvPlay*>(m_ply0.get());
  const QvPlay& reference = ply0 ? *ply0 : *play;
  const int16_t count = play->GetBlockCount();
  std::string text = ShortFormat("%d", count);
  for (int16_t b = 0; b < count; ++b) {
    const int32_t t = play->IsKHedSyncMode() ? play->GetRecFirstFrame(b) : 0;
    const int32_t d = ply0 ? play->GetRecFirstFrame(b) - ply0->GetRecFirstFrame(b) : 0;
    BlockStamp s;
    if (!play->ComputeFrameTime(b, t, d, m_gen.get(), m_fsz.get(), timeMode, reference, s))
      s = play->GetBlockStamp(b);
    const long first = recorded ? play->GetRecFirstFrame(b) : play->GetPlayFirst(b);
    const long last = recorded ? play->GetRecLastFrame(b) : play->GetPlayLast(b);
    text += ShortFormat("/%d %s %ld..%ld", b, StampTimeCode(s).c_str(), first, last);
  }
  return text;
}

std::string JdIPKVD::WkBlockList(int32_t timeMode, bool ns, bool recorded) {
  const auto* play = dynamic_cast<const WkBasePlay*>(m_play.get());
  if (play == nullptr || !m_open) return "0";
  const auto* ply0 = dynamic_cast<const WkBasePlay*>(m_ply0.get());
  const WkBasePlay& reference = ply0 ? *ply0 : *play;
  const bool withInfo = HasFrameInfo() != 0;
  const int16_t count = play->GetBlockCount();
  std::string text = ShortFormat("%d", count);
  for (int16_t b = 0; b < count; ++b) {
    const int32_t t = play->IsBlockRecording() ? play->GetRecFirstFrame(b) : 0;
    const uint8_t* info = nullptr;
    int32_t at = t;
    if (withInfo && ClampIntoPlay(*play, b, at)) {
      const WkFrameInfoHolder* holder = ReadWkFrameInfo(b, at);
      if (holder != nullptr && m_frameInfo.size() >= 36) info = holder->info;
    }
    const int32_t d = ply0 ? play->GetRecFirstFrame(b) - ply0->GetRecFirstFrame(b) : 0;
    int32_t numerator = 0, denominator = 0;
    WkStamp s;
    if (!play->ComputeFrameTime(b, t, d, m_gen.get(), m_fsz.get(), timeMode, numerator,
                                denominator, reference, s, info))
      s = play->GetBlockStamp(b);
    const long first = recorded ? play->GetRecFirstFrame(b) : play->GetPlayFirst(b);
    const long last = recorded ? play->GetRecLastFrame(b) : play->GetPlayLast(b);
    text += ShortFormat("/%d %s %ld..%ld", b, (ns ? WkBlockCodeNs(s) : WkBlockCode(s)).c_str(), first,
                   last);
  }
  return text;
}

std::string JdIPKVD::GetQvBlockInfo(int32_t timeMode) { return QvBlockList(timeMode, true); }
std::string JdIPKVD::GetQvBlockPlayRange(int32_t timeMode) { return QvBlockList(timeMode, false); }
std::string JdIPKVD::GetWkBlockInfo(int32_t timeMode, bool ns) { return WkBlockList(timeMode, ns, true); }
std::string JdIPKVD::GetWkBlockPlayRange(int32_t timeMode, bool ns) {
  return WkBlockList(timeMode, ns, false);
}

}  // namespace jd_pkvd_fc
