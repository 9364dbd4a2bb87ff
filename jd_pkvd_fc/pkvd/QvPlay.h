#pragma once
// Play section of the QV family (`gn_com`, 1792 bytes): 16 blocks of 68 bytes at 180 with
// recorded, current and play ranges, flags and a 12-byte stamp whose fraction counts
// microseconds; the camera-head conditions (head type and recorder ports, external-sync
// inputs, frame straddling, variable frame rate, dynamic-range mode, hub and IRIG time
// sources) and the sensor timing record the frame information reads.

#include <cstdint>
#include <span>
#include <string>

#include "jd_pkvd_fc/pkvd/BasePlay.h"
#include "jd_pkvd_fc/pkvd/SectionRecord.h"

namespace jd_pkvd_fc {

class QvPlay : public BasePlay {
 public:
  static constexpr size_t kRecordSize = 1792;
  static constexpr size_t kBlockTable = 180;
  static constexpr size_t kBlockEntrySize = 68;
  static constexpr int kMaxBlocks = 16;

  QvPlay(std::span<const uint8_t> section, uint32_t layoutVersion = kBareLayoutVersion,
         std::string deviceType = {});

  bool IsKHedModel() const override { return GetModelNumber() >= 6000; }
  bool IsKHedCutExempt() const override;
  uint32_t GetTag() const override;
  uint32_t GetRecordLength() const override { return m_record.U32(8); }
  int16_t GetRecordRevision() const override { return m_record.S16(12); }
  Range<short> GetBlockRange() const override { return BlockRangeOverEntries(); }
  int32_t GetTotalFrames() const override;

  std::string GetBlockTimeTextShort(const PlayTextContext& ctx, int16_t block) const override;
  int32_t GetSceneNumber() const override { return m_record.U16(144); }
  std::string GetComment() const override { return m_record.Text(1268, 256); }
  std::string GetBlockInfoItemText(const BlockTimeCorrection& correction,
                                   int16_t block) const override;
  std::string GetPlayRangeItemText(const BlockTimeCorrection& correction,
                                   int16_t block) const override;
  std::string GetOffsetRangeText(const PlayTextContext& ctx) const override;
  std::string GetTriggerTimeList() const override;
  // The middle of the frame's exposure, or "__.__.__.______" when it cannot be computed.
  std::string GetFrameTimeText(const PlayTextContext& ctx, int16_t block,
                               int32_t frame) const override;

  int32_t GetFrameLength() const override { return static_cast<int32_t>(m_record.U32(1588)); }
  int16_t GetRecMethod() const override { return m_record.U8(167); }
  int16_t GetTriggerMode() const override { return m_record.U8(170); }
  int32_t GetTriggerValue() const override { return static_cast<int32_t>(m_record.U32(176)); }

  int32_t GetFirstFrame(int16_t block) const override;
  int32_t GetLastFrame(int16_t block) const override;
  void SetFirstFrame(int16_t block, int32_t frame) override { SetFirstOverBlocks(block, frame); }
  void SetLastFrame(int16_t block, int32_t frame) override { SetLastOverBlocks(block, frame); }
  int32_t GetRecFirstFrame(int16_t block) const override;
  int32_t GetRecLastFrame(int16_t block) const override;
  int32_t GetPlayFirst(int16_t block) const override;
  int32_t GetPlayLast(int16_t block) const override;
  void SetRecFirstFrame(int16_t block, int32_t frame) override { PutEntryS32(block, 4, frame); }
  void SetRecLastFrame(int16_t block, int32_t frame) override { PutEntryS32(block, 8, frame); }
  void SetPlayFirst(int16_t block, int32_t frame) override;
  void SetPlayLast(int16_t block, int32_t frame) override;
  // Recorded and play ranges only; the current range stays.
  void ShiftBlockPartly(int16_t block, uint32_t frameRate, int32_t delta, int32_t cycle,
                        int32_t timeDivisor) override;
  void ShiftBlock(int16_t block, uint32_t frameRate, int32_t delta, int32_t cycle) override;
  int16_t GetLutSel() const override { return m_record.U8(1721); }
  int32_t GetShutterSpeed() const override;
  int32_t GetShutterNumerator() const override { return static_cast<int32_t>(m_record.U32(1668)); }
  int32_t GetShutterDenominator() const override { return static_cast<int32_t>(m_record.U32(1664)); }
  int32_t GetSensorTemperature() const override { return m_record.S16(164); }
  int32_t GetModelNumber() const override { return m_record.S16(162); }
  std::string GetEventFrameList() const override;
  std::string GetEventInfo() const override;
  bool IsMultiBlock() const override { return GetBlockCount() > 1; }
  int16_t GetRecordedBlockCount() const override;
  int16_t GetNumBlocks() const override;
  int16_t GetBlockCount() const override;
  bool IsKHedSyncMode() const override;
  int32_t GetExposureTiming() const override { return m_record.U8(171); }
  // Reported as off for frame-straddling recordings.
  bool GetAEMode() const override { return !IsFrameStraddling() && m_record.U8(172) != 0; }
  uint8_t GetAELevel() const override { return m_record.U8(174); }
  uint8_t GetAEArea() const override { return m_record.U8(173); }
  uint8_t GetDresMode() const override { return m_record.U8(1629); }
  uint8_t GetEffectiveDresMode() const override;
  uint8_t GetExposureCompatCode() const override { return m_record.U8(171); }
  uint8_t GetBBSel() const override { return m_record.U8(1630); }
  bool GetImageTrigMode() const override { return m_record.U8(1694) != 0; }
  uint8_t GetImageTrigLevel() const override { return m_record.U8(1695); }
  int16_t GetLiveRotate() const override;
  int16_t GetLiveFlip() const override { return (m_record.U8(1746) >> 4) & 3; }
  int16_t GetFrameHeaderType() const override { return m_record.U16(160) & 0x0F; }
  int16_t GetESTMode() const override { return m_record.U8(1628) & 0x0F; }
  int16_t GetEST1Polarity() const override { return (m_record.U8(1628) >> 4) & 1; }
  int16_t GetEST2Polarity() const override { return (m_record.U8(1628) >> 5) & 1; }
  int16_t GetWhiteBalance() const override { return static_cast<int8_t>(m_record.U8(1620)); }
  int16_t GetGain() const override { return static_cast<int8_t>(m_record.U8(1623)); }
  int16_t GetEnhance() const override { return static_cast<int8_t>(m_record.U8(1622)); }
  int16_t GetGamma() const override { return static_cast<int8_t>(m_record.U8(1621)); }
  int16_t GetKnee() const override { return static_cast<int8_t>(m_record.U8(1625)); }
  int16_t GetChroma() const override { return m_record.U8(1624); }
  int32_t GetAuxFlag() const override { return m_record.U16(1672) & 1; }
  uint8_t GetAEAreaCode() const override { return m_record.U8(173); }
  uint8_t GetAELevelCode() const override { return m_record.U8(174); }
  uint8_t GetTimeStampStatus() const override { return m_record.U8(1720); }
  bool GetInfoWords(int16_t words[9]) const override;
  bool GetInfoBytes(uint8_t bytes[6]) const override;
  int16_t GetExpPhaseValue() const override { return m_record.S16(1692); }
  std::string GetCameraSyncText() const override;
  std::string GetCamHeadDrpPortText() const override;
  std::string GetCamHeadTypeText() const override;
  std::string GetCamHeadNoText() const override;
  std::string GetFrameStraddlingText() const override;
  std::string GetVariableFrameRateText() const override;
  std::string GetCameraTimeTypeText() const override;
  uint8_t GetExposureCompat() const override;
  bool IsFrameStraddling() const override;
  int16_t GetExpPhase() const override;
  bool IsBlockMarked(int16_t block) const override { return (EntryU16(block, 36) >> 3) & 1u; }
  const char* GetDresModeText() const override;
  std::string GetFrameRateText() const override;
  std::string GetShutterText(uint8_t option, const BaseFsz* fsz) const override;
  std::string GetTriggerTimeText(int16_t block) const override;
  std::string GetRecOffsetText(int32_t ignored, int32_t value) const override;
  std::string GetPlayOffsetText(int32_t ignored, int32_t value) const override;
  std::string GetEventOffsetText(int32_t ignored, int32_t value) const override;

  // Appended operations.
  virtual bool GetHeadFlag14() const { return (m_record.U16(160) >> 14) & 1u; }
  virtual bool GetHeadFlag15() const { return (m_record.U16(160) >> 15) & 1u; }
  // The camera-head type (1 Q-HED, 2 YS-HED), which also selects the frame-information layout.
  virtual int16_t GetFrameInfoMode() const { return (m_record.U16(160) >> 4) & 0x0F; }
  virtual int32_t GetConditionFlag() const { return static_cast<int32_t>(m_record.U32(1524) & 1u); }

  // Conditions from the head-condition byte.
  bool IsAdvancedEst() const { return m_record.U8(1747) & 1u; }
  bool IsTriggerReset() const;
  bool IsVariableFrameRate() const;
  uint32_t GetRecordRate() const { return m_record.U32(1540); }
  uint64_t GetHubTimeUs() const;
  // The hub time offset split into days, hours (0..23), minutes, seconds, milliseconds and
  // microseconds, as the frame-time calculation adds it.
  struct HubTimeOffset {
    uint64_t days = 0;
    uint32_t hours = 0, minutes = 0, seconds = 0, milliseconds = 0, microseconds = 0;
  };
  HubTimeOffset GetHubTimeOffset() const;

  // Plain operations of the reader and writer.
  bool IsEventBlock(int16_t block) const { return (EntryU16(block, 36) & 1u) != 0; }
  void ShiftEventBlocks(int32_t delta);
  void CutBlock(int16_t block, const BlockStamp& stamp, int32_t delta, int32_t unused);
  BlockStamp GetBlockStamp(int16_t block) const;
  uint16_t GetTimeStampCount(int16_t block) const { return EntryU16(block, 2); }
  // The block's time for the texts: stored, or with the frame-time mode on the time of the
  // block's first frame from the frame information.
  BlockStamp BlockTime(const PlayTextContext& ctx, int16_t block) const;
  // The time of one frame for the block lists (QvFrameTime.cpp): with `mode` 0 the reference
  // play's stored stamp of the block moved by the frame's effective distance at the
  // frame-size section's rate; otherwise the middle of the frame's exposure from the frame
  // information, with the reference play's stored stamp as the trigger time. `reference` is the
  // play table as the camera stored it (or this play). False when no time is available (block
  // outside the table, external sync in the exposure-placed mode, conditions without time).
  bool ComputeFrameTime(int16_t block, int32_t frame, int32_t cutOffset, const BaseGen* gen,
                        const BaseFsz* fsz, int32_t mode, const QvPlay& reference,
                        BlockStamp& out) const;

  const SectionRecord& GetRecord() const { return m_record; }

 protected:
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

 private:
  void AddToEntry(int16_t block, int32_t delta, bool current);
  std::string ItemText(const BlockTimeCorrection& correction, int16_t block, bool recorded) const;

  SectionRecord m_record;
};

}  // namespace jd_pkvd_fc
