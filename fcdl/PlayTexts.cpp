#include "fcdl/PlayTexts.h"

#include <cstdio>

#include "fcdl/ExposureReference.h"
#include "fcdl/ModelNames.h"
#include "fcdl/PlayShutter.h"
#include "fcdl/TriggerTime.h"
#include "jd_pkvd_fc/pkvd/JdFlags.h"

namespace fcdl {

namespace {

constexpr size_t kBlockTable = 272;
size_t Entry(int block) { return kBlockTable + 64 * static_cast<size_t>(block); }

template <class... Args>
std::string Format(const char* format, Args... args) {
  char text[256];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

std::string TimeText(const BlockStamp& s) {
  return Format("%02d%02d%02d%02d%02d%02d %03d %03d", s.year % 100, s.month, s.day, s.hour,
                s.minute, s.second, s.millisecond, s.fraction);
}
std::string TimeText(const ExactStamp& s) {
  return Format("%02d%02d%02d%02d%02d%02d %03d %03d", s.year % 100, s.month, s.day, s.hour,
                s.minute, s.second, s.millisecond, s.microsecond);
}

bool BlockMode(const jd_pkvd_fc::JdPlay& play) { return play.GetTriggerMode() == 4; }

// The exposure pair of the given frame for block 0 when the exposure-time data applies.
void Pair(const jd_pkvd_fc::JdPlay& play, const BlockTextSources& s, int block, uint32_t& n,
          uint32_t& d) {
  n = d = 0;
  if (s.etime && block == 0 && ExposureTimeTest(*s.gen, play)) s.etime->GetExposureAt(s.frame, &n, &d);
}

// The block-mode trigger moved by the entry's counter: at the caller's rate and timing byte,
// or at the frame-size section's own for the T4/T5 heads from version 2.5 on.
void BlockTrigger(BlockStamp& t, const jd_pkvd_fc::JdPlay& play, const BlockTextSources& s, int block) {
  const SectionRecord& p = play.GetRecord();
  int32_t rate = s.rate;
  int n = s.timingByte;
  if (IsT45FromVersion25(*s.gen)) {
    rate = static_cast<int32_t>(s.fsz->GetRecord().U32(48));
    n = s.fsz->GetRecord().U8(107);
  }
  BlockTriggerTime(t, p, block, n, rate, (p.U16(Entry(block) + 30) >> 2) & 1u);
}

BlockStamp CorrectedTicks(const jd_pkvd_fc::JdPlay& play, const BlockTextSources& s, int block) {
  const SectionRecord& p = play.GetRecord();
  BlockStamp t = BlockStamp::Load(p, Entry(block) + 32);
  if (!s.gen || !s.fsz) return t;
  if (BlockMode(play) && s.correction) {
    ExposureReference(t, *s.gen, play, *s.fsz, block, s.rate, s.timingWord);
  } else if (BlockMode(play)) {
    BlockTrigger(t, play, s, block);
  } else if (s.correction) {
    uint32_t n = 0, d = 0;
    Pair(play, s, block, n, d);
    ExposureReference(t, *s.gen, play, *s.fsz, block, s.rate, s.timingWord, n, d);
  }
  return t;
}

ExactStamp CorrectedMicros(const jd_pkvd_fc::JdPlay& play, const BlockTextSources& s, int block) {
  const SectionRecord& p = play.GetRecord();
  ExactStamp t = jd_pkvd_fc::ToExactStamp(BlockStamp::Load(p, Entry(block) + 32));
  if (s.gen && s.fsz) {
    if (BlockMode(play) && s.correction) {
      ExposureReference(t, *s.gen, play, *s.fsz, block, s.rate, s.timingWord);
    } else if (BlockMode(play)) {
      BlockStamp tick;
      BlockTrigger(tick, play, s, block);
      t = jd_pkvd_fc::ToExactStamp(tick);
    } else if (s.correction) {
      uint32_t n = 0, d = 0;
      Pair(play, s, block, n, d);
      ExposureReference(t, *s.gen, play, *s.fsz, block, s.rate, s.timingWord, n, d);
    }
  }
  return jd_pkvd_fc::RoundExactStamp(t);
}

template <class TimeOf>
std::string BlockText(const jd_pkvd_fc::JdPlay& play, bool transferred, TimeOf timeOf) {
  const int count = play.GetBlockCount();
  std::string text = Format("%d", count);
  for (int i = 0; i < count; ++i) {
    const int32_t first = transferred ? play.GetFirstFrame(static_cast<int16_t>(i))
                                      : play.GetRecFirstFrame(static_cast<int16_t>(i));
    const int32_t last = transferred ? play.GetLastFrame(static_cast<int16_t>(i))
                                     : play.GetRecLastFrame(static_cast<int16_t>(i));
    text += Format("/%d %s %ld..%ld", i, timeOf(i).c_str(), static_cast<long>(first),
                   static_cast<long>(last));
  }
  return text;
}

}  // namespace

std::string BlockTimesRaw(const jd_pkvd_fc::JdPlay& play) {
  const int count = play.GetBlockCount();
  std::string text = Format("%d", count);
  for (int i = 0; i < count; ++i)
    text += Format("/%d %s", i, TimeText(BlockStamp::Load(play.GetRecord(), Entry(i) + 32)).c_str());
  return text;
}

std::string BlockTextTicks(const jd_pkvd_fc::JdPlay& play, const BlockTextSources& s) {
  return BlockText(play, false, [&](int i) { return TimeText(CorrectedTicks(play, s, i)); });
}
std::string TransferTextTicks(const jd_pkvd_fc::JdPlay& play, const BlockTextSources& s) {
  return BlockText(play, true, [&](int i) { return TimeText(CorrectedTicks(play, s, i)); });
}
std::string BlockTextMicros(const jd_pkvd_fc::JdPlay& play, const BlockTextSources& s) {
  return BlockText(play, false, [&](int i) { return TimeText(CorrectedMicros(play, s, i)); });
}
std::string TransferTextMicros(const jd_pkvd_fc::JdPlay& play, const BlockTextSources& s) {
  return BlockText(play, true, [&](int i) { return TimeText(CorrectedMicros(play, s, i)); });
}

std::string TransferTextReference(const jd_pkvd_fc::JdPlay& play, const BlockTextSources& s) {
  return BlockText(play, true, [&](int i) {
    BlockStamp t = BlockStamp::Load(play.GetRecord(), Entry(i) + 32);
    if (s.correction && s.gen && s.fsz) ExposureReference(t, *s.gen, play, *s.fsz, i, s.rate, s.timingWord);
    return TimeText(t);
  });
}

std::string TriggerList(const jd_pkvd_fc::JdPlay& play) {
  // The container's event list holds exactly these items.
  return play.GetEventInfo();
}

std::string ShutterText(const jd_pkvd_fc::JdPlay& play, const jd_pkvd_fc::JdGen& gen,
                        const jd_pkvd_fc::JdFsz& fsz) {
  const SectionRecord& p = play.GetRecord();
  const int32_t value = ShutterValue(play);
  if (value == 0) {
    if (jd_pkvd_fc::jd_flags::ExternalSyncOn(gen.GetRecord(), p)) return Format("%ldus", static_cast<long>(fsz.GetRecord().S16(390)));
    return "OPEN";
  }
  if (value == -1) {
    const uint64_t v = p.U32(1632);
    if (v == 0) return "?us";
    const int64_t n = p.S16(1626);
    return Format("%dus", static_cast<int>((n * 1000000 + static_cast<int64_t>(v / 2)) / static_cast<int64_t>(v)));
  }
  return KiloText(value);
}

std::string TriggerModeText(const jd_pkvd_fc::JdPlay& play) {
  static const char* const kNames[] = {"START", "CENTER", "END", "CUSTOM", "BURST", "LINEAR"};
  const int mode = play.GetTriggerMode();
  return mode >= 0 && mode <= 5 ? kNames[mode] : "???";
}

std::string RecInfHeading(int kind) {
  std::string text;
  switch (kind) {
    case 1:
      text = "Recording Mode: Event\nField,Frame No.,Absolute Time,Relative Time,Event Time\n";
      break;
    case 2:
      text = "Recording Mode: Burst\nField,Top Frame,Top Time,Bottom Frame,Bottom Time,"
             "Burst Start Time,Burst Interval,Top Absolute Time,Burst Relative Time\n";
      break;
    case 3:
    case 4:
      text = "Recording Mode: Multi-Trigger\nField,Top Frame,Top Time,Bottom Frame,Bottom Time,"
             "Trigger Time,Trigger Interval,T0 Time,Trigger Frame Time\n";
      break;
    default:
      text = "Recording Mode: Normal\nField,Frame No.,Absolute Time,Relative Time\n";
      break;
  }
  return text;
}

}  // namespace fcdl
