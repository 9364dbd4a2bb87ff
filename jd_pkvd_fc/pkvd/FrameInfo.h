#pragma once
// Frame information of QV recordings: the exact time of one frame (the middle of its
// exposure), the trigger time corrected the same way and the frame's distance from the
// trigger, computed from the recording's conditions and the sensor's clock model. Three sensor
// generations: CFrameInfo (50 MHz clock, lines of sizeB / 16 + 10 clocks), CFrameInfoQv5
// (camera-head recordings, sizeA / 8 + 9 clocks, exposure placed by its start and end) and
// CFrameInfoQv8 (70 MHz clock with two readout timings).

#include <cstdint>
#include <memory>

#include "jd_pkvd_fc/pkvd/BlockStamp.h"

namespace jd_pkvd_fc {

class BaseGen;
class QvPlay;

// Seconds to whole nanoseconds, rounded half up, for the 32-bit nanosecond fields: negative
// times give 0; times from about 4.29 s on (and NaN) do not fit, give the largest value and
// set `overflow`.
inline uint32_t SecondsToNs(double seconds, bool& overflow) {
  const double ns = seconds * 1e9;
  overflow = !(ns < 4294967295.5) && !(ns <= 0);
  if (overflow) return UINT32_MAX;
  return ns <= 0 ? 0u : static_cast<uint32_t>(ns + 0.5);
}

// A partition's time stamp in host order: the 12-byte block stamp with microseconds.
struct FrameStamp {
  uint16_t year = 0;
  uint8_t month = 0;
  uint8_t day = 0;
  uint8_t spare = 0;
  uint8_t hour = 0;
  uint8_t minute = 0;
  uint8_t second = 0;
  uint16_t millisecond = 0;
  uint16_t microsecond = 0;

  static FrameStamp FromBlockStamp(const BlockStamp& s);
  BlockStamp ToBlockStamp() const;
  // All date and time fields zero: no time.
  bool IsNoTime() const {
    return year == 0 && month == 0 && day == 0 && hour == 0 && minute == 0 && second == 0;
  }
  bool operator==(const FrameStamp&) const = default;
};

struct SensorTiming {
  uint32_t clock = 0;     // Hz; 0 = no record
  uint32_t exposure = 0;  // clocks
  uint32_t delay = 0;     // clocks
  uint16_t exposureOverride = 0;
  uint16_t repeat = 0;
  uint32_t reserved = 0;
};

class CFrameInfo {
 public:
  CFrameInfo() = default;
  virtual ~CFrameInfo();

  // Loads the conditions of partition (block) `partition` and frame `frame` from the play
  // section; `gen` may be absent.
  void SetFrame(const BaseGen* gen, const QvPlay& play, int32_t partition, int32_t frame,
                int32_t mode);
  // Computes the frame and trigger stamps and the offset; false (outputs cleared) when the
  // recording has no usable time or the placement mode is unknown.
  bool Calculate(bool honourSuppress);
  int64_t GetEffectiveFrame() const;
  uint32_t GetEffectiveRate() const;

  virtual int64_t GetExposureUs(uint32_t shutterUs, uint32_t rate, uint16_t sizeA, uint16_t sizeB,
                                bool fine) const;
  virtual int64_t GetExposureNs(uint32_t shutterUs, uint32_t rate, uint16_t sizeA, uint16_t sizeB,
                                bool fine) const;
  virtual int64_t GetDelayNs(uint32_t shutterUs, uint32_t rate, uint16_t sizeA, uint16_t sizeB,
                             uint8_t mode) const;

  // Sensor clock model.
  virtual int64_t ClocksPerLine(int64_t size) const { return size / 16 + 10; }
  virtual int64_t UsToLines(double us, int64_t cpl) const;
  virtual int64_t LinesToUs(int64_t lines, int64_t cpl) const;
  virtual int64_t MinExposureLines(int64_t cpl) const;
  virtual int64_t MaxExposureLines(uint32_t rate, int64_t cpl) const;
  virtual uint16_t UsToClocks(double us) const;

  // Results and settings.
  const FrameStamp& GetFrameStamp() const { return m_FrameStamp; }
  const FrameStamp& GetTriggerStamp() const { return m_TriggerStamp; }
  void SetStamps(const FrameStamp& frame, const FrameStamp& trigger) {
    m_FrameStamp = frame;
    m_TriggerStamp = trigger;
  }
  int64_t GetOffsetUs() const { return m_llOffsetUs; }
  uint32_t GetExposureNsValue() const { return m_nExposureNs; }
  double GetExposureSec() const { return m_dExposureSec; }
  void SetExposureNs(uint32_t ns) { m_nExposureNs = ns; m_dExposureSec = ns / 1e9; m_nsOverflow &= ~1u; }
  void SetExposureSec(double s) { m_dExposureSec = s; m_nExposureNs = ToNs(s, 1); }
  uint32_t GetReadoutNs() const { return m_nReadoutNs; }
  double GetReadoutSec() const { return m_dReadoutSec; }
  void SetReadoutNs(uint32_t ns) { m_nReadoutNs = ns; m_dReadoutSec = ns / 1e9; m_nsOverflow &= ~2u; }
  void SetReadoutSec(double s) { m_dReadoutSec = s; m_nReadoutNs = ToNs(s, 2); }
  uint32_t GetDelayNsValue() const { return m_nDelayNs; }
  double GetDelaySec() const { return m_dDelaySec; }
  void SetDelayNs(uint32_t ns) { m_nDelayNs = ns; m_dDelaySec = ns / 1e9; m_nsOverflow &= ~4u; }
  void SetDelaySec(double s) { m_dDelaySec = s; m_nDelayNs = ToNs(s, 4); }
  // True when an exposure, readout or delay given in seconds did not fit the 32-bit
  // nanosecond fields (about 4.29 s): the field then holds its largest value and Calculate
  // answers false, since no frame time can be placed with it.
  bool NanosecondsOverflow() const { return m_nsOverflow != 0; }
  int32_t GetFrameOffset() const { return m_nFrameOffset; }
  bool GetFineShutter() const { return m_bFineShutter; }
  void SetTiming(const SensorTiming& timing) { m_Timing = timing; }
  const SensorTiming& GetTiming() const { return m_Timing; }
  void SetSkip(uint16_t skip, int32_t start) { m_wSkip = skip; m_nSkipStart = start; }
  uint16_t GetSkip() const { return m_wSkip; }
  int32_t GetSkipStart() const { return m_nSkipStart; }
  void StraddleSetup(bool straddling, bool straddleFirst, int32_t gapClocks);
  bool IsStraddling() const { return m_bStraddling; }
  uint32_t GetStraddleGapNs() const { return m_nStraddleGapNs; }
  uint32_t GetStraddleLineNs() const { return m_nStraddleLineNs; }
  int32_t GetStraddleMarginNs() const { return m_nStraddleMarginNs; }
  uint8_t GetMode() const { return m_nMode; }
  uint32_t GetShutterUs() const { return m_nShutterUs; }

  // Direct set-up of the conditions (what SetFrame loads), for callers with their own source.
  struct Conditions {
    bool timeValid = false;
    uint8_t mode = 0;
    bool suppress = false;
    int32_t frame = 0;
    uint32_t shutterUs = 0;
    uint32_t shutterMaxUs = 0;
    uint32_t frameRate = 0;
    bool fineShutter = false;
    uint16_t sizeA = 0, sizeB = 0, phase = 0;
    int32_t frameOffset = 0;
    bool triggerReset = false;
  };
  void SetConditions(const Conditions& c);

 protected:
  // Seconds to whole nanoseconds (negative times 0); `field` marks the overflow.
  uint32_t ToNs(double seconds, unsigned field) {
    bool overflow = false;
    const uint32_t ns = SecondsToNs(seconds, overflow);
    m_nsOverflow = overflow ? (m_nsOverflow | field) : (m_nsOverflow & ~field);
    return ns;
  }
  bool ExposureLimits(uint32_t rate, uint16_t sizeA, uint16_t sizeB, int64_t& minUs,
                      int64_t& maxUs) const;
  // The line count used for GetExposureUs: sizeB for the base generation, sizeA otherwise.
  virtual int64_t ExposureClocksPerLine(uint16_t sizeA, uint16_t sizeB) const {
    return ClocksPerLine(sizeB);
  }
  virtual bool KeepsFineShutter() const { return true; }

  // Placement of the stamps.
  virtual bool CalcStampsStart();
  virtual bool CalcStampsStartTimed();
  virtual bool CalcStampsEnd();
  virtual bool CalcStampsEndTimed();
  virtual bool CalcStampsEnd2() { return CalcStampsEnd(); }
  virtual bool CalcStampsEnd2Timed() { return CalcStampsEndTimed(); }
  virtual void CalcEndStamp(FrameStamp& stamp, int64_t offset, uint32_t rate, uint16_t phase,
                            int64_t exposureNs, int64_t delayNs) const;
  bool CalcStraddle();

  // Frame-period arithmetic (nanoseconds).
  int64_t Boundary(const FrameStamp& s, double rate) const;
  int64_t BoundaryAfterExposure(const FrameStamp& s, int64_t windowNs, double rate) const;
  int64_t PhaseOffset(const FrameStamp& s, int64_t frame, bool enabled, double rate) const;
  static int64_t FramesToNs(int64_t frames, uint32_t rate);
  // The stamp truncated to its second plus `ns`, rounded to the microsecond; false (stamp
  // unchanged) when the calendar cannot convert it.
  static bool AddNs(FrameStamp& s, int64_t ns);
  // frame - trigger in microseconds; false when a stamp cannot be converted.
  static bool DifferenceUs(const FrameStamp& a, const FrameStamp& b, int64_t& us);

  bool m_bTimeValid = false;
  unsigned m_nsOverflow = 0;  // fields whose seconds did not fit: 1 exposure, 2 readout, 4 delay
  uint8_t m_nMode = 0;
  bool m_bSuppress = false;
  int32_t m_nFrame = 0;
  uint32_t m_nPartition = static_cast<uint32_t>(-1);
  uint32_t m_nShutterUs = 0;
  uint32_t m_nFrameRate = 0;
  bool m_bFineShutter = false;
  uint16_t m_wSizeA = 0;
  uint16_t m_wSizeB = 0;
  uint16_t m_wPhase = 0;
  FrameStamp m_TriggerStamp;
  FrameStamp m_FrameStamp;
  int64_t m_llOffsetUs = 0;
  int32_t m_nLoadPartition = 0;
  int32_t m_nLoadFrame = 0;
  uint32_t m_nShutterMaxUs = 0;
  uint32_t m_nExposureNs = 0;
  double m_dExposureSec = 0;
  uint32_t m_nReadoutNs = 0;
  double m_dReadoutSec = 0;
  uint32_t m_nDelayNs = 0;
  double m_dDelaySec = 0;
  int32_t m_nFrameOffset = 0;
  SensorTiming m_Timing;
  uint16_t m_wSkip = 0;
  int32_t m_nSkipStart = 0;
  bool m_bTriggerReset = false;
  bool m_bStraddling = false;
  bool m_bStraddleFirst = false;
  int32_t m_nStraddleGapClocks = 0;
  uint32_t m_nStraddleGapNs = 0;
  uint32_t m_nStraddleLineNs = 0;
  int32_t m_nStraddleMarginNs = 0;
};

class CFrameInfoQv5 : public CFrameInfo {
 public:
  ~CFrameInfoQv5() override;
  int64_t GetExposureNs(uint32_t shutterUs, uint32_t rate, uint16_t sizeA, uint16_t sizeB,
                        bool fine) const override;
  int64_t GetDelayNs(uint32_t shutterUs, uint32_t rate, uint16_t sizeA, uint16_t sizeB,
                     uint8_t mode) const override;
  int64_t ClocksPerLine(int64_t size) const override { return size / 8 + 9; }
  int64_t UsToLines(double us, int64_t cpl) const override;
  int64_t LinesToUs(int64_t lines, int64_t cpl) const override;
  int64_t MinExposureLines(int64_t) const override { return 2; }
  int64_t MaxExposureLines(uint32_t rate, int64_t cpl) const override;

 protected:
  int64_t ExposureClocksPerLine(uint16_t sizeA, uint16_t) const override {
    return ClocksPerLine(sizeA);
  }
  bool KeepsFineShutter() const override { return false; }
  bool CalcStampsStartTimed() override;
  bool CalcStampsEnd() override;
  bool CalcStampsEndTimed() override;
  bool CalcStampsEnd2() override { return CalcStampsEnd(); }
  bool CalcStampsEnd2Timed() override { return CalcStampsEndTimed(); }
  void CalcEndStamp(FrameStamp& stamp, int64_t offset, uint32_t rate, uint16_t phase,
                    int64_t exposureNs, int64_t delayNs) const override;
};

class CFrameInfoQv8 : public CFrameInfo {
 public:
  ~CFrameInfoQv8() override;
  int64_t GetExposureNs(uint32_t shutterUs, uint32_t rate, uint16_t sizeA, uint16_t sizeB,
                        bool fine) const override;
  int64_t GetDelayNs(uint32_t shutterUs, uint32_t rate, uint16_t sizeA, uint16_t sizeB,
                     uint8_t mode) const override;
  int64_t UsToLines(double us, int64_t cpl) const override;
  int64_t LinesToUs(int64_t lines, int64_t cpl) const override;
  uint16_t UsToClocks(double us) const override;
  virtual int64_t MinExposureLinesQv8(int64_t cpl, int variant) const;
  virtual int64_t MaxExposureLinesQv8(uint32_t rate, int64_t cpl, int variant) const;
  // The readout timing (0 or 1) that the frame geometry and rate allow; 0 when none passes.
  static int ReadoutVariant(uint32_t rate, uint16_t sizeA, uint16_t sizeB);

 protected:
  int64_t ExposureClocksPerLine(uint16_t sizeA, uint16_t) const override {
    return ClocksPerLine(sizeA);
  }
  bool KeepsFineShutter() const override { return false; }
};

// The frame-information object for a QV play section: CFrameInfoQv5 for camera-head types 1
// and 2, CFrameInfoQv8 for the device types "qv8 " and "qv8f", CFrameInfo otherwise.
std::unique_ptr<CFrameInfo> CreateFrameInfo(const QvPlay& play);

// Line period of the WK sensors in nanoseconds.
int64_t CalcLinePeriodNs(int32_t sizeA, int32_t sizeB, bool flag1, bool flag2, bool flag3,
                         int32_t extraClocks, uint32_t clockHz);

}  // namespace jd_pkvd_fc
