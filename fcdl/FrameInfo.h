#pragma once
// The per-frame questions of a conversion: the current block and frame, the frame's absolute
// time and the recording's reference time (trigger stamps referred to the exposure, plus the
// frame's offset at the recording rate, rounded to microseconds), the time between them,
// whether the frame is the trigger frame, and its exposure from the exposure-time data.
// The section objects and the block list are borrowed from the header.

#include <cstdint>

#include "fcdl/GnBlks.h"
#include "fcdl/RecordingTime.h"
#include "jd_pkvd_fc/pkvd/ETimeSections.h"
#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/GenSections.h"
#include "jd_pkvd_fc/pkvd/JdPlay.h"

namespace fcdl {

class CFInfo {
 public:
  virtual ~CFInfo() = default;
  virtual void Bind(const jd_pkvd_fc::BaseGen* gen, const jd_pkvd_fc::BasePlay* play,
                    const jd_pkvd_fc::BaseFsz* fsz, const jd_pkvd_fc::BaseETime* etime,
                    const CGnBlks* blocks) = 0;
  virtual void SetPosition(int block, int32_t frame) = 0;
  virtual bool Update(bool flag) = 0;
  virtual TimeRecord GetBlockTime() const = 0;
  virtual TimeRecord GetReferenceTime() const = 0;
  virtual int64_t GetElapsed() const = 0;
  virtual TimeRecord GetFrameTime() const = 0;
  virtual int IsTriggerFrame() const = 0;
  virtual bool GetExposure(uint32_t& microseconds) const = 0;
  virtual void SetTriggerFlag(bool flag) = 0;
};

class JdFrameInfo : public CFInfo {
 public:
  // Takes the JD objects (another class or a missing object leaves that one unbound), the
  // recording rate, and the play section's stored block and frame as the position.
  void Bind(const jd_pkvd_fc::BaseGen* gen, const jd_pkvd_fc::BasePlay* play,
            const jd_pkvd_fc::BaseFsz* fsz, const jd_pkvd_fc::BaseETime* etime,
            const CGnBlks* blocks) override;
  // In block mode the frame is made block-relative.
  void SetPosition(int block, int32_t frame) override;
  // Works out both time records; false, both zero, when the recording keeps no valid stamps or
  // the times are suppressed. A stamp outside the calendar raises ulvo::ulvoException.
  bool Update(bool flag) override;
  TimeRecord GetBlockTime() const override;
  TimeRecord GetReferenceTime() const override { return reference_; }
  int64_t GetElapsed() const override { return DateTimeDiffMicros(current_, reference_); }
  TimeRecord GetFrameTime() const override { return current_; }
  int IsTriggerFrame() const override;
  bool GetExposure(uint32_t& microseconds) const override;
  void SetTriggerFlag(bool flag) override { triggerFlag_ = flag; }
  // The frame number in the whole recording.
  int64_t GetAbsoluteFrame() const;

  int32_t Frame() const { return frame_; }
  int Block() const { return block_; }

 private:
  bool BlockMode() const;
  uint16_t TimingWord() const;
  bool ExposureTimeTest() const;
  TimeRecord FrameTime(int block, int32_t frame) const;

  int32_t frame_ = 0;
  int block_ = 0;
  const jd_pkvd_fc::JdGen* gen_ = nullptr;
  const jd_pkvd_fc::JdPlay* play_ = nullptr;
  const JdGnBlks* blocks_ = nullptr;
  const jd_pkvd_fc::JdFsz* fsz_ = nullptr;
  const jd_pkvd_fc::CJdETime* etime_ = nullptr;
  int32_t rate_ = 0;
  bool triggerFlag_ = false;
  TimeRecord reference_;
  TimeRecord current_;
};

}  // namespace fcdl
