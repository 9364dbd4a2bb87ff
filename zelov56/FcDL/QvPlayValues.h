#pragma once
// The values of a QV play section that the server's frame times and texts read and that the
// recorded-file model's play object does not name: the time-information level, the timing
// record, the skip and residue conditions of DA-8 recordings and a few setting bytes. Offsets
// are those of the 1792-byte section image (big-endian there).

#include <cstdint>

#include "jd_pkvd_fc/pkvd/QvPlay.h"
#include "zelov56/FcDL/QvFrmInfo.h"

namespace zelov56 {

class QvPlayValues {
 public:
  explicit QvPlayValues(const jd_pkvd_fc::QvPlay& play) : play_(play), r_(play.GetRecord()) {}

  // Record modes 6 to 8.
  bool Burst() const { return play_.IsKHedSyncMode(); }
  int RecordMode() const { return r_.U8(167); }
  int TriggerPosition() const { return r_.U8(170); }
  int32_t PreTriggerValue() const { return static_cast<int32_t>(r_.U32(176)); }
  // The time-information level: the word at 2 of block 0's record.
  uint16_t TimeInfoLevel() const { return play_.GetTimeStampCount(0); }
  // 0 internal, 1 and 2 external (the exposure-timing byte).
  uint8_t TimingMode() const { return r_.U8(171); }
  int EstMode() const { return play_.GetESTMode(); }
  // Frame mode: the low four bits of the EST mode byte.
  int FrameMode() const { return play_.GetESTMode(); }
  bool ModeFlag24() const { return (r_.U32(1524) >> 24) & 1u; }
  uint32_t FrameRate() const { return play_.GetRecordRate(); }
  uint32_t RecordedFrameCount() const { return r_.U32(1592); }
  uint16_t SizeA() const { return r_.U16(1544); }
  uint16_t SizeB() const { return r_.U16(1546); }
  // The readout height word of the paired-exposure delays.
  uint16_t ReadoutHeight() const { return r_.U16(1546); }
  int ExposurePhase() const { return play_.GetExpPhaseValue(); }
  uint64_t CameraTime() const { return play_.GetHubTimeUs(); }
  // 1: the frames' stamps can be used.
  uint8_t StampKind() const { return play_.GetTimeStampStatus(); }
  // The frame-header word (0: frames carry no stamp block).
  uint16_t FormatWord() const { return r_.U16(160); }
  uint8_t HeadByte() const { return r_.U8(1722); }
  QvTimingRecord Timing() const {
    return {r_.U32(1760), r_.U32(1764), r_.U32(1768), r_.U16(1772), r_.U16(1774), r_.U32(1776)};
  }
  // DA-8 conditions of the mode-flags byte.
  bool AdvancedEst() const { return play_.IsAdvancedEst(); }
  bool SkipOn() const { return (r_.U8(1747) >> 5) & 1u; }
  uint16_t SkipCount() const { return r_.U16(1750); }
  uint32_t SkipStartWord() const { return r_.U32(1780); }
  bool Residue() const { return play_.IsTriggerReset(); }
  bool Paired() const { return play_.IsFrameStraddling(); }
  uint16_t ExtraClocks() const { return r_.U16(1784); }
  // Settings that do not apply to the recording's mode (frame straddling).
  bool NotApplicable() const { return play_.IsFrameStraddling(); }
  bool AeOn() const { return r_.U8(172) != 0; }
  int AeLevel() const { return r_.U8(174); }
  int AeArea() const { return r_.U8(173); }
  int DresLevel() const { return r_.U8(1629); }
  bool BlackBalanceOn() const { return r_.U8(1630) != 0; }
  int LuminanceMode() const { return r_.U8(1721); }
  int WhiteBalanceMode() const { return r_.U8(1620); }
  bool ImageTriggerOn() const { return r_.U8(1694) != 0; }
  int ImageTriggerLevel() const { return r_.U8(1695); }

 private:
  const jd_pkvd_fc::QvPlay& play_;
  const jd_pkvd_fc::SectionRecord& r_;
};

}  // namespace zelov56
