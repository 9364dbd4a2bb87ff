#pragma once
// Play sections of the JD family (`jd_gn_com`, 1648 bytes) and, with the same layout for the
// fields both read, of the F2 family (`f2_gn_com`, 1712 bytes, F2Play.h): up to 16 blocks of
// 64 bytes at 272 with recorded and current ranges, cycle counter, flags and a 12-byte time
// stamp whose fraction counts 1/840 ms; trigger, image settings, shutter and the
// image-intensifier conditions. The record stays big-endian and is written back byte for byte.

#include <cstdint>
#include <span>
#include <string>

#include "jd_pkvd_fc/pkvd/BasePlay.h"
#include "jd_pkvd_fc/pkvd/BlockStamp.h"
#include "jd_pkvd_fc/pkvd/JdFlags.h"
#include "jd_pkvd_fc/pkvd/SectionRecord.h"

namespace jd_pkvd_fc {

// The part of the JD layout that the JD and F2 families share.
class GnComPlay : public BasePlay {
 public:
  static constexpr size_t kBlockTable = 272;
  static constexpr size_t kBlockEntrySize = 64;
  static constexpr int kMaxBlocks = 16;

  uint32_t GetTag() const override;
  uint32_t GetRecordLength() const override { return m_record.U32(8); }
  int16_t GetRecordRevision() const override { return m_record.S16(12); }
  Range<short> GetBlockRange() const override { return BlockRangeOverEntries(); }
  int32_t GetTotalFrames() const override;
  int32_t GetSceneNumber() const override { return m_record.U16(144); }
  std::string GetComment() const override { return m_record.Text(1296, 256); }
  std::string GetTriggerTimeList() const override;
  int16_t GetTriggerMode() const override;
  int32_t GetTriggerValue() const override { return static_cast<int32_t>(m_record.U32(164)); }

  int32_t GetFirstFrame(int16_t block) const override;
  int32_t GetLastFrame(int16_t block) const override;
  void SetFirstFrame(int16_t block, int32_t frame) override { SetFirstOverBlocks(block, frame); }
  void SetLastFrame(int16_t block, int32_t frame) override { SetLastOverBlocks(block, frame); }
  int32_t GetRecFirstFrame(int16_t block) const override { return EntryS32(block, 4, 0); }
  int32_t GetRecLastFrame(int16_t block) const override { return EntryS32(block, 8, -1); }
  void SetRecFirstFrame(int16_t block, int32_t frame) override { PutEntryS32(block, 4, frame); }
  void SetRecLastFrame(int16_t block, int32_t frame) override { PutEntryS32(block, 8, frame); }

  int16_t GetLutSel() const override;
  int32_t GetShutterCode() const override;
  int32_t GetShutterSpeed() const override;
  int32_t GetShutterNumerator() const override { return m_record.S16(1626); }
  int32_t GetShutterDenominator() const override { return static_cast<int32_t>(m_record.U32(1632)); }
  int32_t GetSensorTemperature() const override { return m_record.S16(170); }
  std::string GetSyncStatusText() const override { return {}; }
  int32_t GetModelNumber() const override { return m_record.S16(168); }
  std::string GetEventFrameList() const override;
  std::string GetEventInfo() const override;
  bool IsMultiBlock() const override { return GetBlockCount() > 1; }
  int16_t GetRecordedBlockCount() const override;
  int16_t GetNumBlocks() const override;
  int16_t GetBlockCount() const override;
  bool IsKHedSyncMode() const override { return GetTriggerMode() == 4; }
  int16_t GetWhiteBalance() const override;
  int16_t GetWBGainR(int kind) const override;
  int16_t GetWBGainG(int kind) const override;
  int16_t GetWBGainB(int kind) const override;
  int16_t GetGain() const override;
  int16_t GetEnhance() const override;
  int16_t GetGamma() const override;
  int16_t GetKnee() const override;
  int16_t GetChroma() const override;
  // Bit 3 of the second flag word (in its low byte, 1595): the recording was made through an
  // image intensifier, the flag whose shutter the download layer and the server report as -9999.
  int32_t IsIISupported() const override { return jd_flags::IntensifierUsed(m_record) ? 1 : 0; }
  int64_t GetIIGate() const override;
  int64_t GetIIExposureInterval() const override;
  int16_t GetIIExposureCount() const override { return static_cast<int16_t>(m_record.U16(192)); }
  int16_t GetIIGain() const override;
  int32_t GetIIFlags() const override { return static_cast<int32_t>(m_record.U32(188)); }
  int16_t GetIIWarningLevel() const override { return static_cast<int16_t>(m_record.U16(196)); }
  int16_t GetIIProtectLevel() const override { return static_cast<int16_t>(m_record.U16(198)); }
  int16_t GetIITimeoutProtect() const override { return static_cast<int16_t>(m_record.U16(200)); }

  // Plain operations of the reader and writer.
  bool IsEventBlock(int16_t block) const { return (EntryU16(block, 30) & 1u) != 0; }
  // The block's stamp as stored (host order); the all-zero stamp for a block outside the table.
  BlockStamp GetBlockStamp(int16_t block) const;
  void SetBlockStamp(int16_t block, const BlockStamp& stamp);
  // Subtracts delta from the four frame numbers, replaces the stamp and, for a cycle of 2 or
  // more, re-phases the cycle counter to (c + delta) mod cycle.
  void CutBlock(int16_t block, int32_t delta, const BlockStamp& stamp, int32_t cycle);
  // Adds delta to the current first frame of every event block 1..15.
  void ShiftEventBlocks(int32_t delta);
  uint16_t GetCycleCounter(int16_t block) const { return EntryU16(block, 28); }

  // The block's time for the texts: the stored stamp, or the time of the block's first frame
  // computed from the recording's conditions (burst recordings, frame-time mode on).
  BlockStamp BlockTime(const PlayTextContext& ctx, int16_t block, bool eventCorrection) const;
  // The event-time exposure replaces the recording's shutter for block 0 when this holds.
  bool EventTimeCorrectionApplies(const BaseGen* gen) const;

  const SectionRecord& GetRecord() const { return m_record; }

 protected:
  GnComPlay(size_t recordSize, std::span<const uint8_t> section, uint32_t layoutVersion,
            std::string deviceType);

  static bool HasEntry(int16_t block) { return block >= 0 && block < kMaxBlocks; }
  static size_t EntryOffset(int16_t block) {
    return kBlockTable + kBlockEntrySize * static_cast<size_t>(block);
  }
  int32_t EntryS32(int16_t block, size_t at, int32_t missing) const;
  uint16_t EntryU16(int16_t block, size_t at) const;
  void PutEntryS32(int16_t block, size_t at, int32_t value);
  int32_t EntryFirst(int16_t block) const override { return EntryS32(block, 12, 0); }
  int32_t EntryLast(int16_t block) const override { return EntryS32(block, 16, -1); }
  void PutEntryRange(int16_t block, int32_t first, int32_t last) override;
  // Adds delta to the four frame numbers, moves the stamp back by delta frames with the given
  // sub-millisecond unit and re-phases the cycle counter to (c - delta) mod cycle.
  void ShiftEntry(int16_t block, uint32_t rate, int32_t delta, int32_t cycle, int unit);
  // JD shutter-code table: 0 open, 1..8 rates, -9999 intensifier, other -1.
  int32_t JdShutterSpeed(int16_t code) const;

  SectionRecord m_record;
};

// The JD family's play object, with the block times computed for the texts.
class JdPlay : public GnComPlay {
 public:
  static constexpr size_t kRecordSize = 1648;
  JdPlay(std::span<const uint8_t> section, uint32_t layoutVersion = kBareLayoutVersion,
         std::string deviceType = {});

  std::string GetBlockTimeText(const PlayTextContext& ctx, int16_t block) const override;
  std::string GetBlockTimeCode(const PlayTextContext& ctx, int16_t block) const override;
  std::string GetBlockInfoText(const PlayTextContext& ctx) const override;
  std::string GetBlockInfoTextExact(const PlayTextContext& ctx) const override;
  std::string GetPlayRangeText(const PlayTextContext& ctx) const override;
  std::string GetOffsetRangeText(const PlayTextContext& ctx) const override;
  std::string GetFrameTimeShutter(const PlayTextContext& ctx, int16_t block, int32_t frame,
                                  int32_t* numerator, int32_t* denominator) const override;
  std::string GetFrameTimeShutterExact(const PlayTextContext& ctx, int16_t block, int32_t frame,
                                       int32_t* numerator, int32_t* denominator) const override;
  int16_t GetRecMethod() const override;
  void ShiftBlock(int16_t block, uint32_t frameRate, int32_t delta, int32_t cycle) override;
  int32_t GetExposureTiming() const override { return (m_record.U32(188) >> 29) & 1; }
  bool GetAEMode() const override { return m_record.U8(204) != 0; }
  int16_t GetAERateLow() const override { return static_cast<int16_t>(m_record.U16(202)); }
  int16_t GetAERateHigh() const override { return static_cast<int16_t>(m_record.U16(1646)); }
  uint8_t GetAELevel() const override { return m_record.U8(205); }
  uint8_t GetAEArea() const override { return m_record.U8(206); }
  int32_t GetExposureTiming2() const override { return (m_record.U32(188) >> 30) & 1; }
  int16_t GetFrameHeaderType() const override { return m_record.U16(160) & 0x0F; }
  bool GetESTFlag() const override { return jd_flags::EstFlag(m_record); }
  bool HasESTMode() const override { return jd_flags::EstFlagValid(m_record); }
  std::string GetFrameRateText() const override;

  // Appended operations: the offset-range list with one further, ignored argument, and the
  // play-range list through the exact time form.
  virtual std::string GetOffsetRangeTextAlt(const PlayTextContext& ctx, int32_t ignored) const;
  virtual std::string GetPlayRangeTextExact(const PlayTextContext& ctx) const;
  // The same under the name the conversion server's callers use.
  std::string GetBlockPlayRangeAccurate(const PlayTextContext& ctx) const { return GetPlayRangeTextExact(ctx); }

  // The play words as the V3 control names them (16-bit unless stated).
  int32_t TotalFrames() const { return GetTotalFrames(); }
  int16_t BlockCount() const { return GetBlockCount(); }
  int32_t ShutterClass() const { return GetShutterCode(); }
  int32_t ShutterValue() const { return GetShutterSpeed(); }
  int32_t ShutterNumerator() const { return GetShutterNumerator(); }
  int32_t ShutterDenominator() const { return GetShutterDenominator(); }
  int16_t Enhancement() const { return GetEnhance(); }
  int16_t Gamma() const { return GetGamma(); }
  int16_t Knee() const { return GetKnee(); }
  std::string TriggerModeText() const { return GetTriggerModeText(); }
  std::string TriggerList() const { return GetTriggerTimeList(); }
  int16_t GetWord170() const { return m_record.S16(170); }
  int16_t GetWord168() const { return m_record.S16(168); }
  bool HasManyBlocks() const { return GetBlockCount() > 1; }
  int32_t UsedBlocks() const { return GetRecordedBlockCount(); }
  int16_t GetCount184() const { return GetNumBlocks(); }
  int16_t TriggerMode() const { return GetTriggerMode(); }
  // The range kind of the conversion texts (the recording trigger mode).
  int16_t TriggerModeCode() const { return GetRecMethod(); }
  bool IsBlockMode() const { return TriggerMode() == 4; }
  bool Flag0() const { return jd_flags::EstFlag(m_record); }
  bool Flag5() const { return ((m_record.U32(188) >> 5) & 1u) != 0; }
  bool Flag6() const { return ((m_record.U32(188) >> 6) & 1u) != 0; }
  uint8_t AeSwitch() const { return m_record.U8(204); }
  uint16_t GetWord202() const { return m_record.U16(202); }
  uint16_t GetWord1646() const { return m_record.U16(1646); }
  uint8_t GetByte205() const { return m_record.U8(205); }
  uint8_t GetByte206() const { return m_record.U8(206); }
  int16_t ModeNibble() const { return static_cast<int16_t>(m_record.U16(160) & 0x0F); }
  int16_t WhiteBalanceMode() const { return GetWhiteBalance(); }
  int16_t GainUpper(int kind) const { return GetWBGainR(kind); }
  int16_t GainMiddle() const { return 128; }
  int16_t GainLower(int kind) const { return GetWBGainB(kind); }
  int16_t GainDb() const { return GetGain(); }
  int16_t ChromaLevel() const { return GetChroma(); }
  bool Flag1594() const { return IsIISupported() != 0; }
  int Bit5Clear1594() const { return HasESTMode() ? 1 : 0; }
  // The word at 194 as a 12-bit value with a 4-bit exponent; -1 unless Flag1594 is set.
  int64_t GetCoded194() const;
  uint16_t GetWord192() const { return m_record.U16(192); }
  uint32_t GetFlags188() const { return m_record.U32(188); }
  uint16_t GetWord196() const { return m_record.U16(196); }
  uint16_t GetWord198() const { return m_record.U16(198); }
  uint16_t GetWord200() const { return m_record.U16(200); }
  static int16_t NotAvailable() { return -1; }
  // The transfer range of a block; with -1 the smallest first and the largest last.
  int32_t FirstTransferred(int16_t block) const { return GetFirstFrame(block); }
  int32_t LastTransferred(int16_t block) const { return GetLastFrame(block); }


 private:
  std::string RangeList(const PlayTextContext& ctx, bool recorded, bool exact) const;
};

}  // namespace jd_pkvd_fc
