#pragma once
// Frame information of WK recordings: the time of one frame as the middle of its exposure,
// placed by the sensor timing record, the exposure phase, frame skipping and frame straddling,
// together with the trigger time corrected the same way. The WK twin of CFrameInfo: the same
// sensor arithmetic (50 MHz clock) and frame-period arithmetic, on 16-byte stamps that keep
// nanoseconds, and every result rounded to the play's time-rounding exponent.
//
// One object serves one request: CreateWkFrameInfo, SetFrame, Calculate, read the stamps.
// Nothing here throws.

#include <cstdint>
#include <memory>

#include "jd_pkvd_fc/pkvd/FrameInfo.h"
#include "jd_pkvd_fc/pkvd/WkStamp.h"

namespace jd_pkvd_fc {

class BaseGen;
class WkBasePlay;

class WkFrameInfo {
 public:
  WkFrameInfo();
  virtual ~WkFrameInfo();

  // Loads block `block`, frame `frame` of the play section. `gen` (the WK general section) may
  // be absent; the dual-recording channel is then 255. The mode argument has no effect: the
  // placement mode comes from the recording.
  void SetFrame(const BaseGen* gen, const WkBasePlay& play, int32_t block, int32_t frame,
                int32_t mode = 0);
  // Computes both stamps and rounds them; false (stamps cleared) when the recording has no
  // usable time stamps, when suppression applies, or when the mode is not 0, 1 or 2.
  bool Calculate(bool honourSuppress);

  int64_t GetEffectiveFrame() const;
  uint32_t GetEffectiveRate() const;

  // Sensor arithmetic of the 50 MHz generation (the same as CFrameInfo's).
  virtual int64_t GetExposureUs(uint32_t shutterUs, uint32_t rate, uint16_t sizeA,
                                uint16_t sizeB, bool fine) const;
  virtual int64_t GetExposureNs(uint32_t shutterUs, uint32_t rate, uint16_t sizeA,
                                uint16_t sizeB, bool fine) const;
  virtual int64_t ClocksPerLine(int64_t size) const { return m_sensor.ClocksPerLine(size); }
  virtual int64_t UsToLines(double us, int64_t cpl) const { return m_sensor.UsToLines(us, cpl); }
  virtual int64_t LinesToUs(int64_t lines, int64_t cpl) const { return m_sensor.LinesToUs(lines, cpl); }
  virtual int64_t MinExposureLines(int64_t cpl) const { return m_sensor.MinExposureLines(cpl); }
  virtual int64_t MaxExposureLines(uint32_t rate, int64_t cpl) const {
    return m_sensor.MaxExposureLines(rate, cpl);
  }
  virtual uint16_t UsToClocks(double us) const { return m_sensor.UsToClocks(us); }
  virtual int64_t GetDelayNs() const { return 0; }

  // Frame straddling: stores the three values and derives gap, line period and margin from the
  // sensor clock (all 0 without a timing record).
  void StraddleSetup(bool straddling, bool straddleFirst, int32_t gapClocks);

  // ---- plain accessors ----
  bool GetTimeValid() const { return m_bTimeValid; }
  void SetTimeValid(bool v) { m_bTimeValid = v; }
  uint8_t GetMode() const { return m_nMode; }
  void SetMode(uint8_t v) { m_nMode = v; }
  bool GetSuppress() const { return m_bSuppress; }
  void SetSuppress(bool v) { m_bSuppress = v; }
  uint8_t GetDualRecMode() const { return m_nDualRecMode; }
  void SetDualRecMode(uint8_t v) { m_nDualRecMode = v; }
  int32_t GetFrame() const { return m_nFrame; }
  void SetFrameNumber(int32_t v) { m_nFrame = v; }
  uint32_t GetPartition() const { return m_nPartition; }
  void SetPartition(uint32_t v) { m_nPartition = v; }
  uint16_t GetPhase() const { return m_wPhase; }
  void SetPhase(uint16_t v) { m_wPhase = v; }
  uint32_t GetShutterUs() const { return m_nShutterUs; }
  void SetShutterUs(uint32_t v) { m_nShutterUs = v; }
  uint32_t GetFrameRate() const { return m_nFrameRate; }
  void SetFrameRate(uint32_t v) { m_nFrameRate = v; }
  void SetSizeA(uint16_t v) { m_wSizeA = v; }
  void SetSizeB(uint16_t v) { m_wSizeB = v; }
  void SetLoadPartition(int32_t v) { m_nLoadPartition = v; }
  void SetLoadFrame(int32_t v) { m_nLoadFrame = v; }
  void SetTriggerStamp(const WkStamp& s) { m_TriggerStamp = s; }
  void SetFrameStamp(const WkStamp& s) { m_FrameStamp = s; }
  const WkStamp& GetTriggerStamp() const { return m_TriggerStamp; }
  const WkStamp& GetFrameStamp() const { return m_FrameStamp; }
  bool HasTiming() const { return m_Timing.clock != 0; }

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
  void SetFrameOffset(int32_t v) { m_nFrameOffset = v; }
  bool GetFineShutter() const { return m_bFineShutter; }
  void SetTiming(const SensorTiming& timing) { m_Timing = timing; }
  const SensorTiming& GetTiming() const { return m_Timing; }
  void SetSkip(uint16_t skip, int32_t start) { m_wSkip = skip; m_nSkipStart = start; }
  uint16_t GetSkip() const { return m_wSkip; }
  int32_t GetSkipStart() const { return m_nSkipStart; }
  bool GetTriggerReset() const { return m_bTriggerReset; }
  void SetTriggerReset(bool v) { m_bTriggerReset = v; }
  bool IsStraddling() const { return m_bStraddling; }
  uint32_t GetStraddleGapNs() const { return m_nStraddleGapNs; }
  uint32_t GetStraddleLineNs() const { return m_nStraddleLineNs; }
  int32_t GetStraddleMarginNs() const { return m_nStraddleMarginNs; }
  uint16_t GetRoundDigits() const { return m_nRoundDigits; }
  void SetRoundDigits(uint16_t v) { m_nRoundDigits = v; }
  void SetWindowState(bool windowBit2, uint8_t readoutMode, bool qvc) {
    m_bWindowBit2 = windowBit2;
    m_nReadoutMode = readoutMode;
    m_bQvc = qvc;
  }

 protected:
  // Seconds to whole nanoseconds (negative times 0); `field` marks the overflow.
  uint32_t ToNs(double seconds, unsigned field) {
    bool overflow = false;
    const uint32_t ns = SecondsToNs(seconds, overflow);
    m_nsOverflow = overflow ? (m_nsOverflow | field) : (m_nsOverflow & ~field);
    return ns;
  }

  // One placement per mode.
  virtual bool CalcStampsStart();
  virtual bool CalcStampsEnd();
  virtual bool CalcStampsEnd2() { return CalcStampsEnd(); }
  virtual void CalcEndStamp(WkStamp& stamp, int64_t offset, uint32_t rate, uint16_t phase,
                            int64_t exposureNs, int64_t delayNs) const;
  bool CalcStraddle();

  bool m_bTimeValid = false;
  unsigned m_nsOverflow = 0;  // fields whose seconds did not fit: 1 exposure, 2 readout, 4 delay
  uint8_t m_nMode = 0;
  bool m_bSuppress = false;
  uint8_t m_nDualRecMode = 0;
  int32_t m_nFrame = 0;
  uint32_t m_nPartition = static_cast<uint32_t>(-1);
  uint32_t m_nShutterUs = 0;
  uint32_t m_nFrameRate = 0;
  bool m_bFineShutter = false;
  uint16_t m_wSizeA = 0;
  uint16_t m_wSizeB = 0;
  uint16_t m_wPhase = 0;
  WkStamp m_TriggerStamp;
  WkStamp m_FrameStamp;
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
  uint16_t m_nRoundDigits = 2;
  bool m_bWindowBit2 = false;
  uint8_t m_nReadoutMode = 1;
  bool m_bQvc = false;

 private:
  // The exposure limits depend on the largest shutter value; kept in step with it.
  void SyncSensor();
  CFrameInfo m_sensor;
};

// The frame-information object for a WK play section (one class serves every WK model).
std::unique_ptr<WkFrameInfo> CreateWkFrameInfo(const WkBasePlay& play);

// The sensor timing record of a WK play's condition block (the 20 bytes at 224) in host order;
// all zero when the block is too short.
void ReadWkTimingRecord(const WkBasePlay& play, SensorTiming& out);

}  // namespace jd_pkvd_fc
