#pragma once
// The time of a frame of a QV recording: its absolute date-time (the middle of its exposure),
// the date-time of its block's reference point and the signed difference between the two.
// The times come from counting frame periods from the block's date-time, from the camera's
// timing record (the exposure placed inside its frame slot by the exposure phase), or from the
// per-frame stamp records the camera writes with the frames (32-bit time codes and date words).
//
// QvFrameInfo serves QV-1 and QV-3 recordings; Qv5FrameInfo (DE-5) places externally timed
// exposures by their start and end and decodes the DE-5 stamp pieces; Qv8FrameInfo (DA-8) adds
// the skipped camera frames of variable-rate recordings and paired exposures (frame straddling).
// A converter attaches the object to the recording's sections once, then selects and computes
// frame after frame. A timing record without a clock gives no exposure placement and no delays.

#include <array>
#include <cstdint>
#include <vector>

#include "zelov56/FcDL/QvDateTime.h"
#include "zelov56/FcDL/WkFrmInfo.h"  // the frame-information interface CFInfo
#include "zelov56/Util/Saturate.h"

namespace jd_pkvd_fc {
class QvGen;
class QvPlay;
class QvFsz;
}  // namespace jd_pkvd_fc

namespace zelov56 {

class QvGnBlks;

inline constexpr size_t kQvStampBytes = 32;

// The fields of a stamp record (host form) the frame times read.
struct QvStampFields {
  uint32_t startCode = 0, endCode = 0, triggerCode = 0;
  uint16_t triggerDate = 0, frameDate = 0;
  bool trigger = false;
};
// The stamp record of a frame's 32 decoded stamp bytes, its fields in host order; all zero for
// no bytes.
QvStampFields MakeStampRecord(const uint8_t* decoded);

// A 32-bit camera time code.
struct QvTimeCode {
  int minute = 0, second = 0, millisecond = 0, microsecond = 0;
  static QvTimeCode From(uint32_t code) {
    return {static_cast<int>(code & 0x3F), static_cast<int>((code >> 6) & 0x3F), static_cast<int>((code >> 12) & 0x3FF),
            static_cast<int>((code >> 22) & 0x3FF)};
  }
};
// Day of the year and hour of a date word (and, for the frame date word, its quarter hour).
inline int QvDateWordDay(uint16_t word) { return (word >> 2) & 0x1FF; }
inline int QvDateWordHour(uint16_t word) { return word >> 11; }
inline int QvDateWordQuarter(uint16_t word) { return word & 3; }

// `base` with the minute, second, millisecond and microsecond of `code` (the hour advanced when
// the code's minute is below the base's), moved by the camera time in microseconds.
DateTime TimeCodeToDateTime(const DateTime& base, uint32_t code, uint64_t cameraTimeUs);
// The middle of a stamp's exposure: its start and end codes on the frame date word, in the year
// next to (year, month).
DateTime StampTime(const uint8_t* record, int year, int month, uint64_t cameraTimeUs);

// The timing record of the play section in host order.
struct QvTimingRecord {
  uint32_t clock = 0;  // Hz
  uint32_t l = 0, k = 0;
  uint16_t j = 0, multiplier = 0;
  uint32_t extra = 0;
};

class QvFrameInfo : public CFInfo {
 public:
  QvFrameInfo() = default;
  ~QvFrameInfo() override = default;
  QvFrameInfo(const QvFrameInfo&) = delete;
  QvFrameInfo& operator=(const QvFrameInfo&) = delete;

  // Binds the recording's sections (all four required; missing ones leave the object reset) and
  // answers whether per-frame time stamps can be used.
  virtual bool Attach(const jd_pkvd_fc::QvGen* gen, const jd_pkvd_fc::QvPlay* play, const jd_pkvd_fc::QvFsz* fsz,
                      const QvGnBlks* blocks);
  // Selects a frame with the block's trigger stamp, the frame's stamp and a second stamp (each
  // 32 bytes or null); `hint`'s low byte marks the frame.
  virtual void SetFrame(int32_t block, int32_t frame, const uint8_t* blockTrigger, const uint8_t* frameStamp,
                        const uint8_t* secondStamp, const QvGnBlks* blocks, uint32_t hint);
  // Works out the times; false (times cleared) when the recording has none for this frame.
  virtual bool Compute(bool perFrame);
  const DateTime& BlockReference() const { return blockRef_; }
  const DateTime& SecondReference() const { return secondRef_; }
  int64_t Difference() const { return difference_; }
  int64_t SecondDifference() const { return secondDifference_; }
  const DateTime& FrameTime() const { return frameTime_; }
  virtual bool IsMarkedFrame() const;
  // Copies the frame's stamp record (32 bytes) into `out`.
  void CopyStamp(uint8_t* out) const;
  bool EventFrame() const { return eventFrame_; }
  // The exposure measured from the frame's stamp, in microseconds.
  virtual bool MeasuredExposure(uint32_t& microseconds) const;
  virtual void AllocDecodeBuffer(size_t size);
  // The frame's stamp bytes out of the frame data (here: the data itself).
  virtual const uint8_t* DecodeStamp(uint32_t size, uint32_t piece, uint32_t index, const uint8_t* data);
  virtual void Reset();
  virtual bool IsTriggerInside() const;
  virtual void TimesByCount();
  virtual void TimesInternal();
  virtual void TimesExternal();
  virtual void TimesFromStamp();

  // Settings (the converters and tests set up what a recording would give).
  void SetTimesAvailable(bool on) { timesAvailable_ = on; }
  void SetTimingDefined(bool on) { timingDefined_ = on; }
  void SetTimingMode(uint8_t mode) { timingMode_ = mode; }
  void SetStampsUsable(bool on) { stampsUsable_ = on; }
  bool StampsUsable() const { return stampsUsable_; }
  void SetUseSecondReference(bool on) { useSecondRef_ = on; }
  bool UseSecondReference() const { return useSecondRef_; }
  void SetBlockTriggerPresent(bool on) { blockTriggerPresent_ = on; }
  void SetRate(uint32_t rate) { rate_ = rate; }
  uint32_t Rate() const { return rate_; }
  void SetPhase(int phase) { phase_ = phase; }
  void SetCameraTime(uint64_t us) { cameraTime_ = us; }
  void SetReferences(const DateTime& block, const DateTime& frame) {
    blockRef_ = secondRef_ = block;
    frameTime_ = frame;
  }
  // Exposure length O, start offset M and frame cycle N from a timing record (all 0 without a
  // clock).
  virtual void SetTiming(const QvTimingRecord& timing);
  int64_t ExposureNs() const { return oNs_; }
  int64_t StartNs() const { return mNs_; }
  int64_t CycleNs() const { return nNs_; }
  int32_t Frame() const { return frame_; }
  int32_t BlockStart() const { return blockStart_; }

 protected:
  static void SetTimeValue(double seconds, double& s, int64_t& ns) {
    s = seconds;
    ns = BoundedNanoseconds(seconds);  // a recording's times may be anything
  }
  // The step shared by every Compute: false with the times cleared when none can be given.
  bool Unavailable(bool perFrame);
  void ClearTimes();
  // The stamp's trigger time: its trigger date word and code in the block reference's year.
  DateTime TriggerTimeOf(const uint8_t* record) const;

  const jd_pkvd_fc::QvGen* gen_ = nullptr;
  const jd_pkvd_fc::QvPlay* play_ = nullptr;
  const jd_pkvd_fc::QvFsz* fsz_ = nullptr;
  const QvGnBlks* blocks_ = nullptr;
  int32_t block_ = 0;
  int32_t frame_ = 0;
  int32_t blockStart_ = 0;
  bool timesAvailable_ = false;
  bool perFrameSync_ = false;
  bool burst_ = false;
  uint8_t genByte_ = 0;
  bool timingDefined_ = false;
  uint8_t timingMode_ = 0;
  bool stampsUsable_ = false;
  bool playModeFlag_ = false;
  bool useSecondRef_ = false;
  bool eventFrame_ = false;
  bool marked_ = false;
  bool stampMissing_ = false;
  bool secondStampPresent_ = false;
  bool blockTriggerPresent_ = false;
  bool blockListByte_ = false;
  uint32_t rate_ = 0;
  uint16_t playValue1_ = 0, playValue2_ = 0;
  int phase_ = 0;
  DateTime blockRef_, frameTime_, secondRef_;
  int64_t difference_ = 0;
  int64_t secondDifference_ = 0;
  uint64_t cameraTime_ = 0;
  std::array<uint8_t, kQvStampBytes> stamp_{}, blockTrigger_{}, secondStamp_{};
  DateTime firstTriggerTime_, secondTriggerTime_;
  QvTimingRecord timing_;
  double oS_ = 0, mS_ = 0, nS_ = 0;
  int64_t oNs_ = 0, mNs_ = 0, nNs_ = 0;
};

class Qv5FrameInfo : public QvFrameInfo {
 public:
  ~Qv5FrameInfo() override = default;
  // The base, then the head byte, and stamps usable only when the play section's stamp kind is
  // 1 and its frame-header word is not 0.
  bool Attach(const jd_pkvd_fc::QvGen* gen, const jd_pkvd_fc::QvPlay* play, const jd_pkvd_fc::QvFsz* fsz,
              const QvGnBlks* blocks) override;
  bool Compute(bool perFrame) override;
  void AllocDecodeBuffer(size_t size) override { decode_.assign(size, 0); }
  // Copies the frame's stamp bytes into the decode buffer: `size` bytes, or with pieces every
  // second piece of the frame's `index`th area. Null when the buffer cannot hold them or the
  // data is missing.
  const uint8_t* DecodeStamp(uint32_t size, uint32_t piece, uint32_t index, const uint8_t* data) override;
  void Reset() override;
  void TimesExternal() override;
  uint8_t HeadByte() const { return head_; }

 private:
  uint8_t head_ = 0;
  std::vector<uint8_t> decode_;
};

class Qv8FrameInfo : public QvFrameInfo {
 public:
  ~Qv8FrameInfo() override = default;
  bool Attach(const jd_pkvd_fc::QvGen* gen, const jd_pkvd_fc::QvPlay* play, const jd_pkvd_fc::QvFsz* fsz,
              const QvGnBlks* blocks) override;
  bool Compute(bool perFrame) override;
  void Reset() override;
  void TimesByCount() override;
  void TimesInternal() override;
  void TimesExternal() override;
  virtual void TimesPaired();

  // The recorded frame's camera frame: after the skip start each recorded frame stands for
  // skip + 1 camera frames (before the trigger too).
  int64_t MapFrame(int64_t frame) const;
  void SetSkip(uint16_t factor, int32_t start) {
    skip_ = factor;
    skipStart_ = start;
  }
  void SetPaired(bool paired, bool order) {
    paired_ = paired;
    order_ = order;
  }
  void SetResidue(bool on) { residue_ = on; }
  // The delays of paired exposures from the readout height `readoutWord`, the multiplier and
  // the clock (all 0 without a clock).
  void SetDelays(bool paired, bool order, uint32_t extra, uint16_t readoutWord);
  int64_t ExtraDelayNs() const { return extraNs_; }
  int64_t FieldGapNs() const { return gapNs_; }
  int64_t FixedDelayNs() const { return fixedNs_; }
  // The rate of the count: even (bit 0 cleared) for paired exposures.
  uint32_t CountRate() const { return paired_ ? (rate_ & ~1u) : rate_; }

  // The skip start of a play section (recorded frame count, pre-trigger frames and the stored
  // skip start word).
  static int32_t SkipStartOf(const jd_pkvd_fc::QvPlay& play, const jd_pkvd_fc::QvFsz* fsz);

 private:
  int64_t SlotResidue(const DateTime& t, uint32_t rate, bool enabled, int64_t n) const;

  bool aEst_ = false;
  uint16_t skip_ = 0;
  int32_t skipStart_ = 0;
  bool residue_ = false;
  bool paired_ = false;
  bool order_ = false;
  uint32_t extraClocks_ = 0;
  int64_t extraNs_ = 0;
  int64_t gapNs_ = 0;
  double gapS_ = 0;
  int64_t fixedNs_ = 0;
};

}  // namespace zelov56
