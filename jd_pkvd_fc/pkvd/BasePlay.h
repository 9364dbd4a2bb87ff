#pragma once
// The frame-access interface of a recording's "PLAY" section: how the recording is divided
// into blocks, which frames each block holds and plays, the trigger, rate and shutter, and the
// recording conditions served to clients as numbers and texts. One subclass per camera family.
// Every operation has a default here that means "not recorded" (-1, 255, 0, false or a
// placeholder text), so a family answers only what its record holds.
//
// Frame numbers are relative to the trigger frame; block -1 stands for the whole recording
// where an operation says so. A block whose current range is {0, -1} is empty.

#include <cstdint>
#include <string>

#include "jd_pkvd_fc/pkvd/BaseFsz.h"
#include "jd_pkvd_fc/pkvd/BaseGen.h"
#include "jd_pkvd_fc/pkvd/BlockStamp.h"
#include "jd_pkvd_fc/pkvd/Range.h"

namespace jd_pkvd_fc {

class BaseETime;

// What the time texts are computed from: the recording's general-information, frame-size and
// event-time objects (the event-time object is not used by the short forms), the frame rate,
// the frame-size object's rate-mode byte, the general object's time flags, the frame-time mode
// (0: stamps as stored; otherwise each block's time is recomputed for its first frame) and
// the cut offset (recorded first frame of the current block minus that of the file's copy of
// the play section from before any cut; 0 without a copy).
struct PlayTextContext {
  const BaseGen* gen = nullptr;
  const BaseFsz* fsz = nullptr;
  const BaseETime* etime = nullptr;
  uint32_t frameRate = 0;
  uint8_t frameRateMode = 0;
  int32_t timeFlags = 0;
  int32_t frameTimeMode = 0;
  int32_t cutOffset = 0;
};

// Adds a time offset to a block stamp for the per-block item texts. Returns false when the
// stamp cannot be corrected.
class BlockTimeCorrection {
 public:
  virtual ~BlockTimeCorrection() = default;
  virtual bool Correct(BlockStamp& stamp) const = 0;
};

class BasePlay {
 public:
  static constexpr uint32_t kBareLayoutVersion = 0x3200;
  static constexpr const char* kNoTimeText = "----/--/-- --:--:-- --- ---";

  virtual ~BasePlay();

  // ---- object, record and blocks ----
  virtual bool IsKHedModel() const;                 // false
  virtual bool IsKHedCutExempt() const;             // false
  virtual uint32_t GetTag() const = 0;              // "PLAY"
  virtual uint32_t GetRecordLength() const = 0;
  virtual int16_t GetRecordRevision() const = 0;
  virtual Range<short> GetBlockRange() const;       // {0, 0}
  virtual Range<long> GetPlayRange(int16_t block) const;
  virtual int32_t GetTotalFrames() const = 0;

  // ---- time texts of one block and of all blocks ----
  virtual std::string GetBlockTimeText(const PlayTextContext& ctx, int16_t block) const;
  virtual std::string GetBlockTimeTextShort(const PlayTextContext& ctx, int16_t block) const;
  virtual std::string GetBlockTimeCode(const PlayTextContext& ctx, int16_t block) const;
  virtual std::string GetBlockTimeCodeShort(const PlayTextContext& ctx, int16_t block) const;
  virtual int32_t GetSceneNumber() const;           // -1
  virtual std::string GetComment() const;           // ""
  virtual std::string GetBlockInfoItemText(const BlockTimeCorrection& correction,
                                           int16_t block) const;  // ""
  virtual std::string GetBlockInfoTextShort(const PlayTextContext& ctx) const;  // "0"
  virtual std::string GetBlockInfoText(const PlayTextContext& ctx) const;       // "0"
  virtual std::string GetBlockInfoTextRaw(int32_t a, int32_t b, int32_t c, int32_t d,
                                          int32_t e, int32_t f) const;          // "0"
  virtual std::string GetBlockInfoTextExact(const PlayTextContext& ctx) const;
  virtual std::string GetPlayRangeItemText(const BlockTimeCorrection& correction,
                                           int16_t block) const;  // ""
  virtual std::string GetPlayRangeTextShort(const PlayTextContext& ctx) const;  // "0"
  virtual std::string GetPlayRangeText(const PlayTextContext& ctx) const;       // "0"
  // The event-time object of the context is not used.
  virtual std::string GetOffsetRangeText(const PlayTextContext& ctx) const;     // "0"
  virtual std::string GetTriggerTimeList() const;                               // "0"
  virtual std::string GetFrameTimeText(const PlayTextContext& ctx, int16_t block,
                                       int32_t frame) const;                    // ""
  // The time of one frame and its exposure as numerator / denominator seconds.
  virtual std::string GetFrameTimeShutter(const PlayTextContext& ctx, int16_t block,
                                          int32_t frame, int32_t* numerator,
                                          int32_t* denominator) const;          // ""
  virtual std::string GetFrameTimeShutterExact(const PlayTextContext& ctx, int16_t block,
                                               int32_t frame, int32_t* numerator,
                                               int32_t* denominator) const;

  // ---- recording conditions ----
  virtual int32_t GetFrameLength() const;   // 0
  virtual int16_t GetRecMethod() const;     // -1
  virtual int16_t GetAutoExposure() const;  // -1
  virtual int16_t GetTriggerMode() const;   // -1
  virtual int32_t GetTriggerValue() const;  // 0

  // ---- blocks and frames ----
  virtual int32_t GetFirstFrame(int16_t block) const = 0;
  virtual int32_t GetLastFrame(int16_t block) const = 0;
  virtual void SetFirstFrame(int16_t block, int32_t frame) = 0;
  virtual void SetLastFrame(int16_t block, int32_t frame) = 0;
  virtual int32_t GetRecFirstFrame(int16_t block) const = 0;
  virtual int32_t GetRecLastFrame(int16_t block) const = 0;
  virtual int32_t GetPlayFirst(int16_t block) const;  // GetFirstFrame
  virtual int32_t GetPlayLast(int16_t block) const;   // GetLastFrame
  virtual void SetRecFirstFrame(int16_t block, int32_t frame) = 0;
  virtual void SetRecLastFrame(int16_t block, int32_t frame) = 0;
  virtual void SetPlayFirst(int16_t block, int32_t frame);  // SetFirstFrame
  virtual void SetPlayLast(int16_t block, int32_t frame);   // SetLastFrame
  virtual void ShiftBlockPartly(int16_t block, uint32_t frameRate, int32_t delta, int32_t cycle,
                                int32_t timeDivisor);  // nothing
  virtual void ShiftBlock(int16_t block, uint32_t frameRate, int32_t delta,
                          int32_t cycle);  // nothing
  virtual int16_t GetLutSel() const;                 // -1
  virtual int32_t GetShutterCode() const;            // -11
  virtual int32_t GetShutterSpeed() const;           // 0
  virtual int32_t GetShutterNumerator() const;       // -1
  virtual int32_t GetShutterDenominator() const;     // -1
  virtual int32_t GetSensorTemperature() const;      // -1
  virtual std::string GetSyncStatusText() const;     // ""
  virtual int32_t GetModelNumber() const;            // -1
  virtual std::string GetEventFrameList() const;     // ""
  virtual std::string GetEventInfo() const;          // "0/"
  virtual bool IsMultiBlock() const;                 // false
  virtual int16_t GetRecordedBlockCount() const;     // 1
  virtual int16_t GetNumBlocks() const;              // 1
  virtual int16_t GetBlockCount() const;             // 1
  virtual bool IsKHedSyncMode() const;               // false
  virtual bool IsRecordType20() const;               // false
  virtual bool IsBlockRecording() const;             // IsKHedSyncMode
  virtual int32_t GetExposureTiming() const;         // -1
  virtual bool GetAEMode() const;                    // false
  virtual int16_t GetAERateLow() const;              // 0
  virtual int16_t GetAERateHigh() const;             // 0
  virtual uint8_t GetAELevel() const;                // 255
  virtual uint8_t GetAEArea() const;                 // 255
  virtual int32_t GetExposureTiming2() const;        // -1
  virtual uint8_t GetDresMode() const;               // 255
  virtual uint8_t GetEffectiveDresMode() const;      // GetDresMode
  virtual uint8_t GetExposureCompatCode() const;     // 255
  virtual uint8_t GetBBSel() const;                  // 255
  virtual bool GetImageTrigMode() const;             // false
  virtual uint8_t GetImageTrigLevel() const;         // 255
  virtual int16_t GetLiveRotate() const;             // 0
  virtual int16_t GetLiveFlip() const;               // 0
  virtual int16_t GetFrameHeaderType() const;        // 0
  virtual bool GetESTFlag() const;                   // false
  virtual int16_t GetESTMode() const;                // -1
  virtual int16_t GetEST1Polarity() const;           // -1
  virtual int16_t GetEST2Polarity() const;           // -1
  virtual int16_t GetWhiteBalance() const;           // -1
  virtual int16_t GetWBGainR(int kind) const;        // 0
  virtual int16_t GetWBGainG(int kind) const;        // 0
  virtual int16_t GetWBGainB(int kind) const;        // 0
  virtual int16_t GetGain() const;                   // -1
  virtual int16_t GetEnhance() const;                // -1
  virtual int16_t GetGamma() const;                  // -1
  virtual int16_t GetKnee() const;                   // 0
  virtual int16_t GetChroma() const;                 // -1
  virtual int32_t GetAuxFlag() const;                // 0

  // ---- image intensifier, status and condition texts ----
  virtual int32_t IsIISupported() const;             // 0
  virtual int64_t GetIIGate() const;                 // -1
  virtual int32_t GetIIExposure() const;             // bit 2 of GetIIFlags
  virtual int64_t GetIIExposureInterval() const;     // -1
  virtual int16_t GetIIExposureCount() const;        // -1
  virtual int16_t GetIIGain() const;                 // -1
  virtual int32_t GetIIFlags() const;                // 0
  virtual int32_t GetIIProtect() const;              // bit 3 of GetIIFlags
  virtual int32_t GetIIAutoShutDown() const;         // bit 4 of GetIIFlags
  virtual int16_t GetIIWarningLevel() const;         // -1
  virtual int16_t GetIIProtectLevel() const;         // -1
  virtual int16_t GetIITimeoutProtect() const;       // -1
  virtual bool HasESTMode() const;                   // false
  virtual uint8_t GetAEAreaCode() const;             // 255
  virtual uint8_t GetAELevelCode() const;            // 255
  virtual uint8_t GetTimeStampStatus() const;        // 255
  virtual bool GetInfoWords(int16_t words[9]) const; // true
  virtual bool GetInfoBytes(uint8_t bytes[6]) const; // true
  virtual int16_t GetExpPhaseValue() const;          // -1
  virtual std::string GetCameraSyncText() const;     // ""
  virtual std::string GetCamHeadDrpPortText() const; // ""
  virtual std::string GetCamHeadTypeText() const;    // ""
  virtual std::string GetCamHeadNoText() const;      // ""
  virtual std::string GetFrameStraddlingText() const;    // ""
  virtual std::string GetVariableFrameRateText() const;  // ""
  virtual std::string GetCameraTimeTypeText() const;     // ""
  virtual uint8_t GetExposureCompat() const;         // 255
  virtual bool IsFrameStraddling() const;            // false
  virtual uint8_t GetSensorGain() const;             // 255
  virtual bool GetSensorGainSel() const;             // false
  virtual int16_t GetExpPhase() const;               // GetExpPhaseValue
  virtual bool GetLineSync() const;                  // false
  virtual bool IsBlockMarked(int16_t block) const;   // false
  virtual const char* GetDresModeText() const;       // ""
  virtual std::string GetSceneNumberText() const;    // "%ld" of GetSceneNumber
  virtual std::string GetTriggerModeText() const;    // START .. LINEAR, "???"
  virtual std::string GetFrameRateText() const;      // "frate"
  virtual std::string GetShutterText(uint8_t option, const BaseFsz* fsz) const;  // ""
  virtual std::string GetShutterLabel() const;       // "shut"
  virtual std::string GetCommentText() const;        // GetComment
  virtual std::string GetTriggerTimeText(int16_t block) const;  // "tirgtim"
  virtual std::string GetRecOffsetText(int32_t ignored, int32_t value) const;    // ""
  virtual std::string GetPlayOffsetText(int32_t ignored, int32_t value) const;   // ""
  virtual std::string GetEventOffsetText(int32_t ignored, int32_t value) const;  // ""

  // ---- the operations under the names the conversion server's callers use ----
  Range<long> GetRecordedRange(int16_t block) const { return GetPlayRange(block); }
  std::string GetBlockTimeTextEx(const PlayTextContext& ctx, int16_t block) const {
    return GetBlockTimeText(ctx, block);
  }
  std::string GetBlockInfo(const PlayTextContext& ctx) const { return GetBlockInfoText(ctx); }
  std::string GetBlockInfoAccurate(const PlayTextContext& ctx) const { return GetBlockInfoTextExact(ctx); }
  std::string GetBlockPlayRange(const PlayTextContext& ctx) const { return GetPlayRangeText(ctx); }
  std::string GetBlockOffsetRange(const PlayTextContext& ctx) const { return GetOffsetRangeText(ctx); }
  std::string GetFrameTimeTextAccurate(const PlayTextContext& ctx, int16_t block, int32_t frame,
                                       int32_t* numerator, int32_t* denominator) const {
    return GetFrameTimeShutterExact(ctx, block, frame, numerator, denominator);
  }
  int16_t GetTriggerSelect() const { return GetTriggerMode(); }
  // The transfer range of a block, the recorded range (trigger and end position) and the
  // range a conversion plays.
  int32_t GetBlockFirstFrame(int16_t block) const { return GetFirstFrame(block); }
  int32_t GetBlockLastFrame(int16_t block) const { return GetLastFrame(block); }
  void SetBlockFirstFrame(int16_t block, int32_t frame) { SetFirstFrame(block, frame); }
  void SetBlockLastFrame(int16_t block, int32_t frame) { SetLastFrame(block, frame); }
  int32_t GetBlockTriggerPosition(int16_t block) const { return GetRecFirstFrame(block); }
  int32_t GetBlockEndPosition(int16_t block) const { return GetRecLastFrame(block); }
  void SetBlockTriggerPosition(int16_t block, int32_t value) { SetRecFirstFrame(block, value); }
  void SetBlockEndPosition(int16_t block, int32_t value) { SetRecLastFrame(block, value); }
  int32_t GetRangeFirstFrame(int16_t block) const { return GetPlayFirst(block); }
  int32_t GetRangeLastFrame(int16_t block) const { return GetPlayLast(block); }
  void SetRangeFirstFrame(int16_t block, int32_t frame) { SetPlayFirst(block, frame); }
  void SetRangeLastFrame(int16_t block, int32_t frame) { SetPlayLast(block, frame); }
  int32_t GetCameraSerial() const { return GetModelNumber(); }
  int16_t GetNumBlockEntries() const { return GetBlockCount(); }
  bool IsBurst() const { return IsKHedSyncMode(); }
  bool IsLinear() const { return IsRecordType20(); }
  bool IsBurstOrLinear() const { return IsBlockRecording(); }
  // The auto-exposure cycle as numerator / denominator.
  int16_t GetAERateDenominator() const { return GetAERateLow(); }
  int16_t GetAERateNumerator() const { return GetAERateHigh(); }
  int16_t GetSensorKind() const { return GetFrameHeaderType(); }
  bool GetEstModeByte() const { return GetESTFlag(); }
  int16_t GetEstMode() const { return GetESTMode(); }
  int16_t GetEst1Polarity() const { return GetEST1Polarity(); }
  int16_t GetEst2Polarity() const { return GetEST2Polarity(); }
  bool HasEstSetting() const { return HasESTMode(); }
  // The picture settings codes.
  int16_t GetWBMode() const { return GetWhiteBalance(); }
  int16_t GetGainCode() const { return GetGain(); }
  int16_t GetEnhanceCode() const { return GetEnhance(); }
  int16_t GetGammaCode() const { return GetGamma(); }
  int16_t GetKneeCode() const { return GetKnee(); }
  int16_t GetChromaCode() const { return GetChroma(); }
  int32_t HasImageIntensifier() const { return IsIISupported(); }
  uint8_t GetTimeSource() const { return GetTimeStampStatus(); }
  std::string GetTimeSourceText() const { return GetCameraTimeTypeText(); }
  // Auto exposure is off while frames straddle.
  bool IsAEDisabled() const { return IsFrameStraddling(); }
  // The per-block value the fixed-pattern filter of QV and WK recordings takes its field from.
  bool GetFieldPhase(int16_t block) const { return IsBlockMarked(block); }

  uint32_t GetLayoutVersion() const { return m_layoutVersion; }
  void SetLayoutVersion(uint32_t version) { m_layoutVersion = version; }
  // The recording's four-character device type ("jdp5", "qva0", "ZR2 ").
  const std::string& GetDeviceType() const { return m_deviceType; }
  void SetDeviceType(std::string type) { m_deviceType = std::move(type); }

  // The rate text of a shutter speed: 999, 1k, 1k (1050), 1.1k.
  static std::string RateText(int32_t speed);
  // The shutter text rule shared by the families: open / external exposure, a fraction in
  // microseconds, or the rate text. `fineDenominator` selects the tenth-of-a-microsecond form
  // for a denominator of 10^9.
  std::string ShutterTextRule(bool externalExposure, const BaseFsz* fsz,
                              bool fineDenominator) const;

 protected:
  explicit BasePlay(uint32_t layoutVersion = kBareLayoutVersion) : m_layoutVersion(layoutVersion) {}
  BasePlay(const BasePlay&) = default;
  BasePlay& operator=(const BasePlay&) = default;

  // Block -1 helpers over the entries 0 .. GetBlockCount() - 1 (rules of the interface).
  int32_t SmallestFirst() const;
  int32_t LargestLast() const;
  void SetFirstOverBlocks(int16_t block, int32_t frame);
  void SetLastOverBlocks(int16_t block, int32_t frame);
  // Per-entry access used by the helpers above.
  virtual int32_t EntryFirst(int16_t block) const { return GetFirstFrame(block); }
  virtual int32_t EntryLast(int16_t block) const { return GetLastFrame(block); }
  virtual void PutEntryRange(int16_t block, int32_t first, int32_t last);
  // Block range rule: first non-empty entry and the end of its run.
  Range<short> BlockRangeOverEntries() const;

 private:
  uint32_t m_layoutVersion;
  std::string m_deviceType;
};

}  // namespace jd_pkvd_fc
