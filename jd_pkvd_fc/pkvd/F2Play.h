#pragma once
// Play section of the F2 family (`f2_gn_com`, 1712 bytes): the JD layout for every field both
// families read, a stored recording-method code, and the device type "qva0" with its own
// shutter table, a 32-bit exposure numerator and stamps whose fraction counts microseconds.
// Frame times of F2 files come from the frame-time section (FTimeSections.h).

#include <cstdint>
#include <span>
#include <string>

#include "jd_pkvd_fc/pkvd/FTimeSections.h"
#include "jd_pkvd_fc/pkvd/JdPlay.h"

namespace jd_pkvd_fc {

class F2Play : public GnComPlay {
 public:
  static constexpr size_t kRecordSize = 1712;
  F2Play(std::span<const uint8_t> section, uint32_t layoutVersion = kBareLayoutVersion,
         std::string deviceType = {});

  std::string GetBlockTimeTextShort(const PlayTextContext& ctx, int16_t block) const override;
  std::string GetBlockTimeCodeShort(const PlayTextContext& ctx, int16_t block) const override;
  int16_t GetRecMethod() const override { return static_cast<int16_t>(m_record.U16(202)); }
  int16_t GetAutoExposure() const override { return m_record.U8(204); }
  int32_t GetShutterNumerator() const override;
  int32_t GetShutterSpeed() const override;
  // Adds delta to the four frame numbers, moves the stamp back by delta frames with the time
  // divisor as the unit of its fraction, and re-phases the cycle counter.
  void ShiftBlockPartly(int16_t block, uint32_t frameRate, int32_t delta, int32_t cycle,
                        int32_t timeDivisor) override;

  // Frame times from the frame-time section (none: false). With time mode 0 the middle time is
  // the block's stamp moved by the frame number at the frame rate, to the microsecond.
  bool GetFtimFrameTimes(const BaseFTime* ftime, int16_t block, int32_t frame, uint32_t frameRate,
                         int32_t timeMode, FrameTime* begin, FrameTime* middle,
                         FrameTime* end) const;
  void GetFtimFrameTimeTexts(const BaseFTime* ftime, int16_t block, int32_t frame,
                             uint32_t frameRate, int32_t timeMode, std::string* begin,
                             std::string* middle, std::string* end) const;
  // "%d" of the block count, then per block "/%d %s %ld..%ld" with the middle time of its
  // frame 0 and its recorded (current) range.
  std::string GetFtimBlockInfo(const BaseFTime* ftime, uint32_t frameRate, int32_t timeMode) const;
  std::string GetFtimPlayRange(const BaseFTime* ftime, uint32_t frameRate, int32_t timeMode) const;

 private:
  bool IsQva0() const { return GetDeviceType() == "qva0"; }
  std::string FtimList(const BaseFTime* ftime, uint32_t frameRate, int32_t timeMode,
                       bool recorded) const;
};

}  // namespace jd_pkvd_fc
