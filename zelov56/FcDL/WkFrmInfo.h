#pragma once
// When each frame of a WK recording was taken: its date and time to the nanosecond, the time of
// its block's trigger and both relative to the recording's reference time. The times come from
// counting frames at the recording rate from the block's trigger time, from the exposure
// placement of the camera's timing (native, compatible, or pairs of frames sharing a period),
// or from the two IRIG stamps the camera recorded for the frame (their midpoint).
//
// Attach once per recording, then per frame SetFrame and Compute. Offsets are signed 64-bit
// nanoseconds throughout. Stamp records are the 36-byte time-stamp records in host order.

#include <cstdint>
#include <memory>

#include "zelov56/Util/CamDateTime.h"

namespace jd_pkvd_fc {
class WkGen;
class WkBasePlay;
class WkFsz;
class WkFrameInfo;
}  // namespace jd_pkvd_fc

namespace zelov56 {

class WkGnBlks;

// The frame-information interface: the current frame and the stamps-present mark that its
// users read and write directly.
class CFInfo {
 public:
  virtual ~CFInfo() = default;
  int32_t frame = 0;
  bool stampsPresent = false;
};

class WkFrmInfo : public CFInfo {
 public:
  static constexpr size_t kStampBytes = 36;

  WkFrmInfo();
  ~WkFrmInfo() override;

  // Takes the recording's objects (borrowed) and its constants; places the current frame on the
  // trigger frame of the trigger block. Returns the rounding digits.
  virtual int Attach(const jd_pkvd_fc::WkGen* gen, const jd_pkvd_fc::WkBasePlay* play,
                     const jd_pkvd_fc::WkFsz* fsz, const WkGnBlks* blocks);
  // Sets the frame to compute, with its stamp records (each may be null); returns the event mark.
  virtual bool SetFrame(int32_t block, int32_t frameNumber, const uint8_t* triggerStamp,
                        const uint8_t* frameStamp, const uint8_t* thirdStamp, const WkGnBlks* list,
                        bool forceEvent);
  // Computes the times; false (times cleared) when the recording gives none.
  virtual bool Compute(bool requireStamps);
  virtual const CamDateTime& GetTriggerTime() const { return trigger_; }
  virtual const CamDateTime& GetBaseTime() const { return base_; }
  virtual int64_t GetRelativeTime() const { return relativeFrame_; }
  virtual const CamDateTime& GetFrameTime() const { return frameTime_; }
  virtual bool IsTriggerFrame() const;
  // Copies the frame's stamp record when `size` holds it.
  virtual void GetFrameStamp(uint8_t* buffer, size_t size) const;
  // The camera time comes from IRIG or the synchronisation hub.
  virtual bool IsIrigTime() const;
  // The exposure measured by the frame's two stamps, in microseconds.
  virtual bool GetMeasuredExposure(int32_t& microseconds) const;
  virtual void Ignore(int32_t) {}
  virtual int32_t PassThrough(int32_t, int32_t, int32_t, int32_t value) const { return value; }
  // The stamp record the camera writes into the first pixel rows of a frame (8, 10 or 12 bits
  // per pixel, `bytes` of them); 36 with the record in `out`, 0 (nothing written) for a frame
  // that cannot carry one, such as one narrower than 64 pixels.
  virtual int ReadEmbeddedStamp(const uint8_t* pixels, size_t bytes, int width, int rows, int format,
                                bool alternate, bool qvc, int headerType, uint8_t* out) const;

  int GetTimeBase() const { return timeBase_; }
  void SetTimeBase(int v) { timeBase_ = v; }
  int GetRoundingDigits() const { return digits_; }
  void SetRoundingDigits(int v) { digits_ = v; }
  bool GetReferenceIsBase() const { return referenceIsBase_; }
  void SetReferenceIsBase(bool v) { referenceIsBase_ = v; }
  int64_t GetTriggerOffset() const { return relativeTrigger_; }
  void SetTriggerStamp(bool mark, const uint8_t* record);
  // The rate, made even when frames are taken in pairs.
  uint32_t GetRate() const;
  bool GetStampsPresent() const { return timeStamps_; }
  // The frame index after frame decimation (frames skipped between recorded ones).
  int64_t MappedFrame(int32_t frameNumber) const;

 private:
  struct Stamp {
    bool present = false;
    bool mark = false;
    uint8_t bytes[kStampBytes] = {};
  };
  void ClearTimes();
  CamDateTime BlockTime(int32_t block) const;
  // The midpoint of a record's two IRIG stamps on the reference's date, plus the stamp offset.
  bool StampTime(const Stamp& s, const CamDateTime& reference, CamDateTime& out) const;
  CamDateTime ThirdTime(const uint8_t* record, const CamDateTime& reference) const;
  int64_t PeriodNs() const;
  // Start (ns within the second) of the period of length `period` that holds `sub`, the
  // periods shifted back by the phase angle.
  int64_t PeriodStart(int64_t sub, int64_t period) const;
  bool Native(int64_t k);
  bool Compatible(int64_t k);
  bool Pairs(int64_t k);

  const jd_pkvd_fc::WkGen* gen_ = nullptr;
  const jd_pkvd_fc::WkBasePlay* play_ = nullptr;
  const jd_pkvd_fc::WkFsz* fsz_ = nullptr;
  const WkGnBlks* blocks_ = nullptr;
  std::unique_ptr<jd_pkvd_fc::WkFrameInfo> decimation_;  // the recorded-file model's frame mapping

  int32_t block_ = 0;
  int32_t firstFrame_ = 0;
  bool event_ = false;
  CamDateTime trigger_, frameTime_, base_, blockTime_;
  int64_t relativeFrame_ = 0, relativeTrigger_ = 0;
  Stamp frameStamp_, triggerStamp_, thirdStamp_;
  bool frameStampMissing_ = true;
  CamDateTime frameThird_, thirdThird_;

  // Recording constants.
  bool timingValid_ = false;
  int timeBase_ = 0;
  int exposureTiming_ = 0;
  bool externalSync_ = false;
  int32_t triggerFrame_ = 0, triggerBlock_ = 0;
  uint32_t rate_ = 0;
  uint16_t width_ = 0, height_ = 0;
  int32_t phase_ = 0;
  uint32_t clock_ = 0, periodTicks_ = 0, secondTicks_ = 0;
  int64_t periodNs_ = 0, secondNs_ = 0;
  int64_t stampOffsetUs_ = 0;
  bool timeStamps_ = false;
  bool referenceIsBase_ = false;
  bool doubleExposure_ = false, pairPhase_ = false;
  bool alignment_ = false;
  int64_t delayNs_ = 0, readoutNs_ = 0, guardNs_ = 0;
  int digits_ = 2;
};

}  // namespace zelov56
