#pragma once
// Play sections of WK recordings ("PLAY", and "PLY0", the play table as the camera stored it):
// recording conditions, the block table with recorded, current and play frame ranges and a
// 16-byte trigger stamp per block, the dual-recording channel tables and the 400-byte
// condition block whose first 84 bytes are the frame-size record. Two layouts: `WkPlayV1`
// (3328 bytes, 16 blocks) and `WkPlayV2` (7424 bytes, 64 blocks). The record stays big-endian
// and is written back byte for byte; setters store big-endian.
//
// Block counts read from the record are clamped to the layout's table, so no loop or indexed
// access ever leaves it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "jd_pkvd_fc/pkvd/BasePlay.h"
#include "jd_pkvd_fc/pkvd/WkStamp.h"

namespace jd_pkvd_fc {

class BaseGen;

// The lookup-table section of a recording (" LUT").
class BaseLutData {
 public:
  virtual ~BaseLutData();
  virtual uint32_t GetTag() const = 0;
  // Copies the first `count` entries (host order). False, nothing copied, for a count above
  // the table; true, nothing copied, for a count of 0 or less.
  virtual bool CopyTable(uint16_t* destination, int16_t count) const = 0;

  uint32_t GetLayoutVersion() const { return m_layoutVersion; }
  void SetLayoutVersion(uint32_t version) { m_layoutVersion = version; }

 protected:
  explicit BaseLutData(uint32_t layoutVersion) : m_layoutVersion(layoutVersion) {}

 private:
  uint32_t m_layoutVersion = 0;
};

// `wk_gn_lutdat`: 64 bytes not interpreted, then 4096 big-endian 16-bit entries.
class WkLutDat : public BaseLutData {
 public:
  static constexpr size_t kRecordSize = 8256;
  static constexpr int kEntries = 4096;
  WkLutDat(std::span<const uint8_t> section, uint32_t layoutVersion);

  uint32_t GetTag() const override;  // " LUT"
  bool CopyTable(uint16_t* destination, int16_t count) const override;
  std::span<const uint8_t> GetRecord() const { return m_record; }

 private:
  std::vector<uint8_t> m_record;
};

class WkBasePlay : public BasePlay {
 public:
  static constexpr size_t kBlockEntrySize = 72;
  static constexpr size_t kChannelEntrySize = 12;
  static constexpr size_t kConditionSize = 400;

  // Offsets of the fields whose place differs between the two layouts.
  struct Layout {
    size_t wordTable, wordTableBytes, comment, modeFlags, hubOffset, blockTable;
    size_t channelATable, channelACount, channelANumber;
    size_t channelBTable, channelBCount, channelBNumber, condition;
    int maxBlocks;
  };

  ~WkBasePlay() override;

  // ---- frame-access interface ----
  bool IsKHedCutExempt() const override;
  uint32_t GetTag() const override;  // "PLAY"
  uint32_t GetRecordLength() const override;
  int16_t GetRecordRevision() const override;
  Range<short> GetBlockRange() const override;
  Range<long> GetPlayRange(int16_t block) const override;
  int32_t GetTotalFrames() const override;
  std::string GetBlockTimeTextShort(const PlayTextContext& ctx, int16_t block) const override;
  std::string GetOffsetRangeText(const PlayTextContext& ctx) const override;
  std::string GetTriggerTimeList() const override;
  int32_t GetSceneNumber() const override;
  std::string GetComment() const override;
  int32_t GetFrameLength() const override;
  int16_t GetRecMethod() const override;
  int16_t GetTriggerMode() const override;
  int32_t GetTriggerValue() const override;
  int32_t GetFirstFrame(int16_t block) const override;
  int32_t GetLastFrame(int16_t block) const override;
  void SetFirstFrame(int16_t block, int32_t frame) override;
  void SetLastFrame(int16_t block, int32_t frame) override;
  int32_t GetRecFirstFrame(int16_t block) const override;
  int32_t GetRecLastFrame(int16_t block) const override;
  int32_t GetPlayFirst(int16_t block) const override;
  int32_t GetPlayLast(int16_t block) const override;
  void SetRecFirstFrame(int16_t block, int32_t frame) override;
  void SetRecLastFrame(int16_t block, int32_t frame) override;
  void SetPlayFirst(int16_t block, int32_t frame) override;
  void SetPlayLast(int16_t block, int32_t frame) override;
  void ShiftBlockPartly(int16_t block, uint32_t frameRate, int32_t delta, int32_t cycle,
                        int32_t timeDivisor) override;
  void ShiftBlock(int16_t block, uint32_t frameRate, int32_t delta, int32_t cycle) override;
  int16_t GetLutSel() const override;
  int32_t GetShutterSpeed() const override;
  int32_t GetShutterNumerator() const override;
  int32_t GetShutterDenominator() const override;
  int32_t GetSensorTemperature() const override;
  std::string GetSyncStatusText() const override;
  int32_t GetModelNumber() const override;
  std::string GetEventFrameList() const override;
  std::string GetEventInfo() const override;
  bool IsMultiBlock() const override;
  int16_t GetRecordedBlockCount() const override;
  int16_t GetNumBlocks() const override;
  int16_t GetBlockCount() const override;
  bool IsKHedSyncMode() const override;
  bool IsRecordType20() const override;
  bool IsBlockRecording() const override;
  int32_t GetExposureTiming() const override;
  bool GetAEMode() const override;
  uint8_t GetAELevel() const override;
  uint8_t GetAEArea() const override;
  uint8_t GetDresMode() const override;
  uint8_t GetEffectiveDresMode() const override;
  uint8_t GetExposureCompatCode() const override;
  uint8_t GetBBSel() const override;
  bool GetImageTrigMode() const override;
  uint8_t GetImageTrigLevel() const override;
  int16_t GetLiveRotate() const override;
  int16_t GetLiveFlip() const override;
  int16_t GetFrameHeaderType() const override;
  int16_t GetESTMode() const override;
  int16_t GetEST1Polarity() const override;
  int16_t GetEST2Polarity() const override;
  int16_t GetWhiteBalance() const override;
  int16_t GetWBGainR(int kind) const override;
  int16_t GetWBGainG(int kind) const override;
  int16_t GetWBGainB(int kind) const override;
  int16_t GetGain() const override;
  int16_t GetEnhance() const override;
  int16_t GetGamma() const override;
  int16_t GetKnee() const override;
  int16_t GetChroma() const override;
  int32_t GetAuxFlag() const override;
  uint8_t GetAEAreaCode() const override;
  uint8_t GetAELevelCode() const override;
  uint8_t GetTimeStampStatus() const override;
  bool GetInfoWords(int16_t words[9]) const override;
  bool GetInfoBytes(uint8_t bytes[6]) const override;
  int16_t GetExpPhaseValue() const override;
  std::string GetCameraSyncText() const override;
  std::string GetCamHeadDrpPortText() const override;
  std::string GetCamHeadTypeText() const override;
  std::string GetCamHeadNoText() const override;
  std::string GetFrameStraddlingText() const override;
  std::string GetVariableFrameRateText() const override;
  std::string GetCameraTimeTypeText() const override;
  uint8_t GetExposureCompat() const override;
  bool IsFrameStraddling() const override;
  uint8_t GetSensorGain() const override;
  bool GetSensorGainSel() const override;
  int16_t GetExpPhase() const override;
  bool GetLineSync() const override;
  bool IsBlockMarked(int16_t block) const override;
  const char* GetDresModeText() const override;
  std::string GetFrameRateText() const override;
  std::string GetShutterText(uint8_t option, const BaseFsz* fsz) const override;
  std::string GetTriggerTimeText(int16_t block) const override;
  std::string GetRecOffsetText(int32_t ignored, int32_t value) const override;
  std::string GetPlayOffsetText(int32_t ignored, int32_t value) const override;
  std::string GetEventOffsetText(int32_t ignored, int32_t value) const override;

  // ---- layout accessors: fields as stored (big-endian), tables by index ----
  uint64_t GetSceneRecord() const;
  uint64_t GetRecord152() const;
  uint16_t GetCameraBits() const;
  uint16_t GetCameraNumberRaw() const;
  uint16_t GetSensorTemperatureRaw() const;
  uint8_t GetByte166() const;
  uint8_t GetRecordType() const;
  uint8_t GetNumBlocksRaw() const;
  uint8_t GetBlockCountRaw() const;
  uint8_t GetTriggerModeRaw() const;
  uint8_t GetExposureCompatRaw() const;
  uint32_t GetAEBytes() const;
  uint32_t GetTriggerValueRaw() const;
  void GetBytes180(uint8_t out[28]) const;
  uint64_t GetBytes208() const;
  uint32_t GetWord216() const;
  uint32_t GetWord220() const;
  uint32_t GetWord224() const;
  uint32_t GetWord228() const;
  uint8_t GetByte232() const;
  uint8_t GetByte233() const;
  void GetBytes236(uint8_t out[128]) const;
  uint32_t GetWordTableEntry(int index) const;  // 0 outside the table
  void GetCommentRaw(uint8_t out[256]) const;
  uint32_t GetModeFlags() const;
  uint64_t GetHubTimeOffset() const;            // as a host number (microseconds)
  uint8_t* GetBlockEntryForWrite(int block);    // null outside the table
  const uint8_t* GetBlockEntry(int block) const;
  int16_t GetChannelACount() const;
  uint8_t GetChannelANumber() const;
  const uint8_t* GetChannelAEntry(int block) const;  // null outside the table
  int16_t GetChannelBCount() const;
  uint8_t GetChannelBNumber() const;
  const uint8_t* GetChannelBEntry(int block) const;
  void GetHeader(uint8_t out[32]) const;
  void GetWords32(uint8_t out[16]) const;
  void GetBytes48(uint8_t out[96]) const;
  std::span<const uint8_t> GetConditionBlock() const;
  virtual int GetMaxBlocks() const = 0;
  virtual size_t GetConditionOffset() const = 0;

  // ---- WK operations ----
  bool IsCameraBit14() const;
  bool IsQvcEnabled() const;
  int16_t GetHeadType() const;
  bool IsWindowStored() const;
  bool IsWindowBit1() const;
  bool IsWindowBit2() const;
  uint8_t GetConditionByte385() const;
  std::string GetOffsetRangeTextNs(const PlayTextContext& ctx) const;
  // The same under the name the conversion server's callers use.
  std::string GetBlockOffsetRangeNs(const PlayTextContext& ctx) const { return GetOffsetRangeTextNs(ctx); }
  std::string GetTriggerTimeListNs() const;
  int16_t GetRecMethodCode() const;
  bool IsModeFlag0() const;
  void GetRecord428(uint8_t out[20]) const;
  void GetRecord448(uint8_t out[20]) const;
  std::string GetTriggerTimeTextNs(int16_t block) const;
  std::string GetBlockTimeTextShortNs(const PlayTextContext& ctx, int16_t block) const;
  std::string GetEventInfoNs() const;
  std::string GetWindowPositionText(const BaseFsz& fsz) const;
  // The same two under the names the conversion server uses.
  std::string GetBlockTimeTextNs(const PlayTextContext& ctx, int16_t block) const {
    return GetBlockTimeTextShortNs(ctx, block);
  }
  std::string GetWindowMoveText(const BaseFsz& fsz) const { return GetWindowPositionText(fsz); }
  // The ranges, modes and texts under the names the conversion's information texts use: the
  // second range is the current one, the save range the play range.
  bool IsDualRecording() const { return IsDual(); }
  int16_t GetRecordingMode() const { return GetTriggerMode(); }
  int32_t GetSecondFirstFrame(int16_t block) const { return GetFirstFrame(block); }
  int32_t GetSecondLastFrame(int16_t block) const { return GetLastFrame(block); }
  int32_t GetSaveFirstFrame(int16_t block) const { return GetPlayFirst(block); }
  int32_t GetSaveLastFrame(int16_t block) const { return GetPlayLast(block); }
  // The block's save range; a range whose last frame lies before its first is empty (0, -1).
  std::pair<int32_t, int32_t> GetSaveRange(int16_t block) const;
  // The first block with a non-empty save range and the last block of the run of such blocks
  // that starts there; (0, 0) when no block has one.
  std::pair<int16_t, int16_t> GetSaveBlockSpan() const;
  // "/%d %s %ld..%ld" of one block: its number, its time computed for the block (nanosecond
  // form with `ns`) and its save range (`saveRange`) or recorded range.
  std::string GetBlockRangeText(const PlayTextContext& ctx, int16_t block, bool ns,
                                bool saveRange) const;
  std::string GetBlockListText(const PlayTextContext& ctx) const { return GetOffsetRangeText(ctx); }
  std::string GetBlockDateListText() const { return GetTriggerTimeList(); }
  std::string GetBlockDateTimeText(int16_t block) const { return GetTriggerTimeText(block); }
  std::string GetSyncSourceText() const { return GetCameraSyncText(); }
  std::string GetEstText() const { return GetFrameRateText(); }
  std::string GetHeadTypeText() const { return GetCamHeadTypeText(); }
  std::string GetHeadNumberText() const { return GetCamHeadDrpPortText(); }
  std::string GetHeadIndexText() const { return GetCamHeadNoText(); }
  std::string GetPpsText() const { return GetVariableFrameRateText(); }
  std::string GetLevelText() const { return GetDresModeText(); }
  std::string GetSignedText(int32_t value) const { return GetRecOffsetText(0, value); }
  std::string GetEventListText() const { return GetEventInfo(); }

  // Subtracts `delta` from the block's six frame numbers and stores `stampBytes` (16 bytes in
  // file form) as its trigger stamp.
  void RebaseBlock(int16_t block, const uint8_t* stampBytes, int32_t delta, int32_t rateMode);
  // The block's trigger stamp in host order (all zero outside the table).
  WkStamp GetBlockStamp(int16_t block) const;
  // Adds `amount` to the six frame numbers of every event block from block 1 on.
  void ShiftEventBlocks(int32_t amount);

  uint16_t GetTimeRounding() const { return m_timeRounding; }
  // Stores 10 - digits (10 for a negative count or one above 10) and answers it.
  uint16_t SetTimeRounding(int digits);
  // The same under the name the conversion server uses.
  uint16_t SetFrameTimeRound(int digits) { return SetTimeRounding(digits); }
  uint32_t GetFirmwareWord() const { return m_firmware; }
  void SetFirmwareWord(uint32_t word) { m_firmware = word; }

  bool IsDual() const;
  bool IsDualBothChannels() const;
  bool IsDualChannelAOnly() const;
  bool IsChannelA(int channel) const;
  bool IsChannelB(int channel) const;
  bool IsAEstCapable() const;
  bool IsAEst() const;
  bool IsTriggerReset() const;
  bool IsVariableFrameRate() const;
  bool IsAEActive() const;
  int64_t GetTriggerPosition() const;
  double GetDualRecRate(int channel) const;
  double GetDualRecFrameRate(int channel) const { return GetDualRecRate(channel); }
  // Whether frames carry usable frame information, given the WK general record.
  bool HasFrameInfoData(const BaseGen& gen) const;

  // ---- frame times (WkFrameTime.cpp) ----
  // `in` advanced by frames / rate seconds and rounded with this play's rounding exponent.
  WkStamp ShiftStamp(const WkStamp& in, uint32_t rate, int64_t frames) const;
  // The exposure-placed time of frame 0 of the block; false (stamp cleared) when the
  // recording's conditions give no time.
  bool GetFrameInfoStamp(const BaseGen* gen, int16_t block, WkStamp& out) const;
  // The exposure-placed time of a frame, with `reference`'s stored stamp of the block as the
  // trigger time; false (stamp cleared) when no time results.
  bool ComputeFrameInfoTime(const BaseGen* gen, int16_t block, int32_t frame,
                            const WkBasePlay& reference, WkStamp& out) const;
  // The date and time of one frame and its exposure as numerator / denominator of a second.
  // `frameInfo` is the frame's 36-byte frame information or null; `reference` is the play table
  // as the camera stored it (or this play). False when no time is available. Raises
  // WkTimeError for a time code whose year cannot be placed.
  bool ComputeFrameTime(int16_t block, int32_t frame, int32_t cutOffset, const BaseGen* gen,
                        const BaseFsz* fsz, int32_t mode, int32_t& numerator,
                        int32_t& denominator, const WkBasePlay& reference, WkStamp& out,
                        const uint8_t* frameInfo) const;
  // ComputeFrameTime as "%04d/%02d/%02d %02d:%02d:%02d %03d %03d" (and with nanoseconds), or
  // "__.__.__.______" when no time is available.
  std::string GetFrameTimeTextUs(int16_t block, int32_t frame, int32_t cutOffset,
                                 const BaseGen* gen, const BaseFsz* fsz, int32_t mode,
                                 int32_t& numerator, int32_t& denominator,
                                 const WkBasePlay& reference, const uint8_t* frameInfo) const;
  std::string GetFrameTimeTextNs(int16_t block, int32_t frame, int32_t cutOffset,
                                 const BaseGen* gen, const BaseFsz* fsz, int32_t mode,
                                 int32_t& numerator, int32_t& denominator,
                                 const WkBasePlay& reference, const uint8_t* frameInfo) const;
  // Block lists whose times are the stored stamps resolved through the time code of the
  // range's first frame and advanced by the hub offset: "%d" of the block count, then per block
  // "/%d %s %ld..%ld" with the recorded (Rec) or play (Play) range. `frameInfo` answers the
  // 36-byte frame information of (block, frame) or null; a block without one prints its stored
  // stamp.
  using FrameInfoSource = std::function<const uint8_t*(int16_t block, int32_t frame)>;
  std::string GetRecRangeHubText(const FrameInfoSource& frameInfo) const;
  std::string GetRecRangeHubTextNs(const FrameInfoSource& frameInfo) const;
  std::string GetPlayRangeHubText(const FrameInfoSource& frameInfo) const;
  std::string GetPlayRangeHubTextNs(const FrameInfoSource& frameInfo) const;

  // The whole record as stored.
  std::span<const uint8_t> GetRecord() const { return m_record; }

 protected:
  WkBasePlay(const Layout& layout, size_t recordSize, std::span<const uint8_t> section,
             uint32_t layoutVersion);

 private:
  // Record and condition-block fields in host order (0 outside the record).
  uint8_t R8(size_t offset) const;
  uint16_t R16(size_t offset) const;
  uint32_t R32(size_t offset) const;
  uint8_t C8(size_t offset) const { return R8(m_layout.condition + offset); }
  uint16_t C16(size_t offset) const { return R16(m_layout.condition + offset); }
  uint32_t C32(size_t offset) const { return R32(m_layout.condition + offset); }
  void Copy(size_t offset, size_t length, uint8_t* out) const;

  bool ValidBlock(int block) const { return block >= 0 && block < m_layout.maxBlocks; }
  int32_t EntryS32(int block, size_t field, int32_t fallback) const;
  void PutEntryS32(int block, size_t field, int32_t value);
  uint16_t BlockFlags(int block) const;
  // Block -1 aggregation of the pair at `firstField` / `firstField + 4`.
  int32_t FirstOf(int16_t block, size_t field, bool onlySetBlocks) const;
  int32_t LastOf(int16_t block, size_t field, bool onlySetBlocks) const;
  bool PairSet(int block, size_t field) const;
  void SetFirstRule(int16_t block, size_t field, int32_t value);
  void SetLastRule(int16_t block, size_t field, int32_t value);
  void ShiftPairs(int16_t block, int32_t delta, bool current, uint32_t rate);
  int16_t WbGain(int kind, size_t colour) const;
  std::string OffsetRange(const PlayTextContext& ctx, bool ns) const;
  std::string TriggerList(bool ns) const;
  std::string EventInfo(bool ns) const;
  // The stamp a block-time text prints: the stored one, or the exposure-placed time of frame 0
  // as the trigger mode and frame-time mode ask (ShortText: the single-block texts).
  WkStamp ShortTextStamp(const PlayTextContext& ctx, int16_t block) const;
  WkStamp OffsetRangeStamp(const PlayTextContext& ctx, int16_t block) const;
  WkStamp FrameInfoStampOrStored(const PlayTextContext& ctx, int16_t block) const;
  std::string HubRangeText(const FrameInfoSource& frameInfo, bool recorded, bool ns) const;

  Layout m_layout;
  uint16_t m_timeRounding = 2;
  uint32_t m_firmware = 0x00010000;
  std::vector<uint8_t> m_record;
};

class WkPlayV1 : public WkBasePlay {
 public:
  static constexpr size_t kRecordSize = 3328;
  WkPlayV1(std::span<const uint8_t> section, uint32_t layoutVersion);
  int GetMaxBlocks() const override { return 16; }
  size_t GetConditionOffset() const override { return 2928; }
};

class WkPlayV2 : public WkBasePlay {
 public:
  static constexpr size_t kRecordSize = 7424;
  WkPlayV2(std::span<const uint8_t> section, uint32_t layoutVersion);
  int GetMaxBlocks() const override { return 64; }
  size_t GetConditionOffset() const override { return 7024; }
};

// The play object for a "PLAY" or "PLY0" section: `WkPlayV2` for layout 0x50001, else
// `WkPlayV1`.
std::unique_ptr<WkBasePlay> MakeWkPlay(std::span<const uint8_t> section, uint32_t layoutVersion);

// The dynamic-range record of a WK play's condition block (the 12 bytes at 284): five 16-bit
// words in host order and the last two bytes as they are. A zero first word means no dynamic
// range setting.
struct WkDresRecord {
  uint16_t words[5] = {};
  uint8_t tail[2] = {};
};
void ReadWkDresRecord(const WkBasePlay& play, WkDresRecord& out);

}  // namespace jd_pkvd_fc
