#pragma once
// Play section of the v4 family (`v4_gn_com`, 1024 bytes): one block with recorded, current
// and play ranges, a 12-byte stamp (fraction in 1/840 ms), comment, scene number, image
// settings and shutter.

#include <cstdint>
#include <span>
#include <string>

#include "jd_pkvd_fc/pkvd/BasePlay.h"
#include "jd_pkvd_fc/pkvd/SectionRecord.h"

namespace jd_pkvd_fc {

class v4Play : public BasePlay {
 public:
  static constexpr size_t kRecordSize = 1024;
  v4Play(std::span<const uint8_t> section, uint32_t layoutVersion = kBareLayoutVersion,
         std::string deviceType = {});

  uint32_t GetTag() const override;
  uint32_t GetRecordLength() const override { return m_record.U32(8); }
  int16_t GetRecordRevision() const override { return m_record.S16(12); }
  int32_t GetTotalFrames() const override;
  int32_t GetSceneNumber() const override { return m_record.U16(446); }
  std::string GetComment() const override { return m_record.Text(188, 256); }
  std::string GetOffsetRangeText(const PlayTextContext& ctx) const override;
  std::string GetTriggerTimeList() const override;
  // Time of frame f and the exposure (shutter, divisor); only the frame-size object of the
  // context is read.
  std::string GetFrameTimeShutterExact(const PlayTextContext& ctx, int16_t block, int32_t frame,
                                       int32_t* shutter, int32_t* divisor) const override;
  int16_t GetTriggerMode() const override { return m_record.U8(147); }

  int32_t GetFirstFrame(int16_t) const override { return S32(160); }
  int32_t GetLastFrame(int16_t) const override { return S32(164); }
  void SetFirstFrame(int16_t block, int32_t frame) override;
  void SetLastFrame(int16_t block, int32_t frame) override;
  int32_t GetRecFirstFrame(int16_t) const override { return S32(152); }
  int32_t GetRecLastFrame(int16_t) const override { return S32(156); }
  int32_t GetPlayFirst(int16_t) const override { return S32(168); }
  int32_t GetPlayLast(int16_t) const override { return S32(172); }
  void SetRecFirstFrame(int16_t, int32_t frame) override { PutS32(152, frame); }
  void SetRecLastFrame(int16_t, int32_t frame) override { PutS32(156, frame); }
  void SetPlayFirst(int16_t, int32_t frame) override { PutS32(168, frame); }
  void SetPlayLast(int16_t, int32_t frame) override { PutS32(172, frame); }
  // Adds delta to all six frame numbers and moves the stamp back by delta frames.
  void ShiftBlock(int16_t block, uint32_t frameRate, int32_t delta, int32_t cycle) override;
  int16_t GetLutSel() const override { return 0; }
  int32_t GetShutterSpeed() const override;
  int32_t GetShutterNumerator() const override { return static_cast<int32_t>(m_record.U32(580)); }
  int32_t GetShutterDenominator() const override { return static_cast<int32_t>(m_record.U32(576)); }
  int16_t GetLiveRotate() const override;
  int16_t GetLiveFlip() const override { return (m_record.U8(584) >> 4) & 3; }
  int16_t GetFrameHeaderType() const override { return m_record.U16(144) & 0x0F; }
  int16_t GetWhiteBalance() const override { return static_cast<int8_t>(m_record.U8(505)); }
  int16_t GetGamma() const override { return static_cast<int8_t>(m_record.U8(506)); }
  int16_t GetEnhance() const override { return static_cast<int8_t>(m_record.U8(507)); }
  int16_t GetGain() const override { return static_cast<int8_t>(m_record.U8(508)); }
  int16_t GetKnee() const override { return m_record.U8(510); }

  // Subtracts delta from all six frame numbers and replaces the stamp.
  void CutBlock(int32_t delta, const BlockStamp& stamp);
  BlockStamp GetBlockStamp() const { return BlockStamp::Load(m_record, 176); }
  const SectionRecord& GetRecord() const { return m_record; }

 protected:
  int32_t EntryFirst(int16_t) const override { return S32(160); }
  int32_t EntryLast(int16_t) const override { return S32(164); }
  void PutEntryRange(int16_t block, int32_t first, int32_t last) override;

 private:
  int32_t S32(size_t at) const { return static_cast<int32_t>(m_record.U32(at)); }
  void PutS32(size_t at, int32_t v) { m_record.PutU32(at, static_cast<uint32_t>(v)); }
  SectionRecord m_record;
};

}  // namespace jd_pkvd_fc
