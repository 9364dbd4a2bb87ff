#include "jd_pkvd_fc/pkvd/BasePlay.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "jd_pkvd_fc/pkvd/BaseFsz.h"

namespace jd_pkvd_fc {

BasePlay::~BasePlay() = default;

bool BasePlay::IsKHedModel() const { return false; }
bool BasePlay::IsKHedCutExempt() const { return false; }
Range<short> BasePlay::GetBlockRange() const { return Range<short>(0, 0); }
Range<long> BasePlay::GetPlayRange(int16_t block) const {
  return Range<long>(GetPlayFirst(block), GetPlayLast(block));
}

std::string BasePlay::GetBlockTimeText(const PlayTextContext&, int16_t) const { return kNoTimeText; }
std::string BasePlay::GetBlockTimeTextShort(const PlayTextContext&, int16_t) const { return kNoTimeText; }
std::string BasePlay::GetBlockTimeCode(const PlayTextContext&, int16_t) const { return kNoTimeText; }
std::string BasePlay::GetBlockTimeCodeShort(const PlayTextContext&, int16_t) const { return kNoTimeText; }
int32_t BasePlay::GetSceneNumber() const { return -1; }
std::string BasePlay::GetComment() const { return {}; }
std::string BasePlay::GetBlockInfoItemText(const BlockTimeCorrection&, int16_t) const { return {}; }
std::string BasePlay::GetBlockInfoTextShort(const PlayTextContext&) const { return "0"; }
std::string BasePlay::GetBlockInfoText(const PlayTextContext&) const { return "0"; }
std::string BasePlay::GetBlockInfoTextRaw(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) const {
  return "0";
}
std::string BasePlay::GetBlockInfoTextExact(const PlayTextContext& ctx) const {
  return GetBlockInfoText(ctx);
}
std::string BasePlay::GetPlayRangeItemText(const BlockTimeCorrection&, int16_t) const { return {}; }
std::string BasePlay::GetPlayRangeTextShort(const PlayTextContext&) const { return "0"; }
std::string BasePlay::GetPlayRangeText(const PlayTextContext&) const { return "0"; }
std::string BasePlay::GetOffsetRangeText(const PlayTextContext&) const { return "0"; }
std::string BasePlay::GetTriggerTimeList() const { return "0"; }
std::string BasePlay::GetFrameTimeText(const PlayTextContext&, int16_t, int32_t) const { return {}; }
std::string BasePlay::GetFrameTimeShutter(const PlayTextContext&, int16_t, int32_t, int32_t*,
                                          int32_t*) const {
  return {};
}
std::string BasePlay::GetFrameTimeShutterExact(const PlayTextContext& ctx, int16_t block,
                                               int32_t frame, int32_t* numerator,
                                               int32_t* denominator) const {
  return GetFrameTimeShutter(ctx, block, frame, numerator, denominator);
}

int32_t BasePlay::GetFrameLength() const { return 0; }
int16_t BasePlay::GetRecMethod() const { return -1; }
int16_t BasePlay::GetAutoExposure() const { return -1; }
int16_t BasePlay::GetTriggerMode() const { return -1; }
int32_t BasePlay::GetTriggerValue() const { return 0; }

int32_t BasePlay::GetPlayFirst(int16_t block) const { return GetFirstFrame(block); }
int32_t BasePlay::GetPlayLast(int16_t block) const { return GetLastFrame(block); }
void BasePlay::SetPlayFirst(int16_t block, int32_t frame) { SetFirstFrame(block, frame); }
void BasePlay::SetPlayLast(int16_t block, int32_t frame) { SetLastFrame(block, frame); }
void BasePlay::ShiftBlockPartly(int16_t, uint32_t, int32_t, int32_t, int32_t) {}
void BasePlay::ShiftBlock(int16_t, uint32_t, int32_t, int32_t) {}
int16_t BasePlay::GetLutSel() const { return -1; }
int32_t BasePlay::GetShutterCode() const { return -11; }
int32_t BasePlay::GetShutterSpeed() const { return 0; }
int32_t BasePlay::GetShutterNumerator() const { return -1; }
int32_t BasePlay::GetShutterDenominator() const { return -1; }
int32_t BasePlay::GetSensorTemperature() const { return -1; }
std::string BasePlay::GetSyncStatusText() const { return {}; }
int32_t BasePlay::GetModelNumber() const { return -1; }
std::string BasePlay::GetEventFrameList() const { return {}; }
std::string BasePlay::GetEventInfo() const { return "0/"; }
bool BasePlay::IsMultiBlock() const { return false; }
int16_t BasePlay::GetRecordedBlockCount() const { return 1; }
int16_t BasePlay::GetNumBlocks() const { return 1; }
int16_t BasePlay::GetBlockCount() const { return 1; }
bool BasePlay::IsKHedSyncMode() const { return false; }
bool BasePlay::IsRecordType20() const { return false; }
bool BasePlay::IsBlockRecording() const { return IsKHedSyncMode(); }
int32_t BasePlay::GetExposureTiming() const { return -1; }
bool BasePlay::GetAEMode() const { return false; }
int16_t BasePlay::GetAERateLow() const { return 0; }
int16_t BasePlay::GetAERateHigh() const { return 0; }
uint8_t BasePlay::GetAELevel() const { return 255; }
uint8_t BasePlay::GetAEArea() const { return 255; }
int32_t BasePlay::GetExposureTiming2() const { return -1; }
uint8_t BasePlay::GetDresMode() const { return 255; }
uint8_t BasePlay::GetEffectiveDresMode() const { return GetDresMode(); }
uint8_t BasePlay::GetExposureCompatCode() const { return 255; }
uint8_t BasePlay::GetBBSel() const { return 255; }
bool BasePlay::GetImageTrigMode() const { return false; }
uint8_t BasePlay::GetImageTrigLevel() const { return 255; }
int16_t BasePlay::GetLiveRotate() const { return 0; }
int16_t BasePlay::GetLiveFlip() const { return 0; }
int16_t BasePlay::GetFrameHeaderType() const { return 0; }
bool BasePlay::GetESTFlag() const { return false; }
int16_t BasePlay::GetESTMode() const { return -1; }
int16_t BasePlay::GetEST1Polarity() const { return -1; }
int16_t BasePlay::GetEST2Polarity() const { return -1; }
int16_t BasePlay::GetWhiteBalance() const { return -1; }
int16_t BasePlay::GetWBGainR(int) const { return 0; }
int16_t BasePlay::GetWBGainG(int) const { return 0; }
int16_t BasePlay::GetWBGainB(int) const { return 0; }
int16_t BasePlay::GetGain() const { return -1; }
int16_t BasePlay::GetEnhance() const { return -1; }
int16_t BasePlay::GetGamma() const { return -1; }
int16_t BasePlay::GetKnee() const { return 0; }
int16_t BasePlay::GetChroma() const { return -1; }
int32_t BasePlay::GetAuxFlag() const { return 0; }

int32_t BasePlay::IsIISupported() const { return 0; }
int64_t BasePlay::GetIIGate() const { return -1; }
int32_t BasePlay::GetIIExposure() const { return (GetIIFlags() >> 2) & 1; }
int64_t BasePlay::GetIIExposureInterval() const { return -1; }
int16_t BasePlay::GetIIExposureCount() const { return -1; }
int16_t BasePlay::GetIIGain() const { return -1; }
int32_t BasePlay::GetIIFlags() const { return 0; }
int32_t BasePlay::GetIIProtect() const { return (GetIIFlags() >> 3) & 1; }
int32_t BasePlay::GetIIAutoShutDown() const { return (GetIIFlags() >> 4) & 1; }
int16_t BasePlay::GetIIWarningLevel() const { return -1; }
int16_t BasePlay::GetIIProtectLevel() const { return -1; }
int16_t BasePlay::GetIITimeoutProtect() const { return -1; }
bool BasePlay::HasESTMode() const { return false; }
uint8_t BasePlay::GetAEAreaCode() const { return 255; }
uint8_t BasePlay::GetAELevelCode() const { return 255; }
uint8_t BasePlay::GetTimeStampStatus() const { return 255; }
bool BasePlay::GetInfoWords(int16_t*) const { return true; }
bool BasePlay::GetInfoBytes(uint8_t*) const { return true; }
int16_t BasePlay::GetExpPhaseValue() const { return -1; }
std::string BasePlay::GetCameraSyncText() const { return {}; }
std::string BasePlay::GetCamHeadDrpPortText() const { return {}; }
std::string BasePlay::GetCamHeadTypeText() const { return {}; }
std::string BasePlay::GetCamHeadNoText() const { return {}; }
std::string BasePlay::GetFrameStraddlingText() const { return {}; }
std::string BasePlay::GetVariableFrameRateText() const { return {}; }
std::string BasePlay::GetCameraTimeTypeText() const { return {}; }
uint8_t BasePlay::GetExposureCompat() const { return 255; }
bool BasePlay::IsFrameStraddling() const { return false; }
uint8_t BasePlay::GetSensorGain() const { return 255; }
bool BasePlay::GetSensorGainSel() const { return false; }
int16_t BasePlay::GetExpPhase() const { return GetExpPhaseValue(); }
bool BasePlay::GetLineSync() const { return false; }
bool BasePlay::IsBlockMarked(int16_t) const { return false; }
const char* BasePlay::GetDresModeText() const { return ""; }

std::string BasePlay::GetSceneNumberText() const {
  return std::to_string(static_cast<long>(GetSceneNumber()));
}

std::string BasePlay::GetTriggerModeText() const {
  static const char* const kTexts[] = {"START", "CENTER", "END", "CUSTOM", "BURST", "LINEAR"};
  const int16_t mode = GetTriggerMode();
  return (mode >= 0 && mode <= 5) ? kTexts[mode] : "???";
}

std::string BasePlay::GetFrameRateText() const { return "frate"; }
std::string BasePlay::GetShutterText(uint8_t, const BaseFsz*) const { return {}; }
std::string BasePlay::GetShutterLabel() const { return "shut"; }
std::string BasePlay::GetCommentText() const { return GetComment(); }
std::string BasePlay::GetTriggerTimeText(int16_t) const { return "tirgtim"; }
std::string BasePlay::GetRecOffsetText(int32_t, int32_t) const { return {}; }
std::string BasePlay::GetPlayOffsetText(int32_t, int32_t) const { return {}; }
std::string BasePlay::GetEventOffsetText(int32_t, int32_t) const { return {}; }

std::string BasePlay::RateText(int32_t s) {
  char buffer[32];
  if (s < 1000) {
    std::snprintf(buffer, sizeof buffer, "%ld", static_cast<long>(s));
  } else {
    const int hundreds = (s % 1000) / 100;
    if (hundreds == 0)
      std::snprintf(buffer, sizeof buffer, "%ldk", static_cast<long>(s / 1000));
    else
      std::snprintf(buffer, sizeof buffer, "%ld.%dk", static_cast<long>(s / 1000), hundreds);
  }
  return buffer;
}

std::string BasePlay::ShutterTextRule(bool externalExposure, const BaseFsz* fsz,
                                      bool fineDenominator) const {
  char buffer[48];
  const int32_t s = GetShutterSpeed();
  if (s == 0) {
    if (!externalExposure) return "OPEN";
    const long w = fsz != nullptr ? static_cast<long>(fsz->GetShutterValueNumMax()) : 0;
    std::snprintf(buffer, sizeof buffer, "%ldus", w);
    return buffer;
  }
  if (s == -1) {
    const int64_t n = GetShutterNumerator();
    const int64_t d = static_cast<uint32_t>(GetShutterDenominator());
    if (d == 0) return "?us";
    if (fineDenominator && d == 1000000000) {
      std::snprintf(buffer, sizeof buffer, "%0.1fus",
                    static_cast<double>(n * d + 500000000) / 1e9 / 1000.0);
      return buffer;
    }
    std::snprintf(buffer, sizeof buffer, "%dus", static_cast<int>((n * 1000000 + d / 2) / d));
    return buffer;
  }
  return RateText(s);
}

// ---- block -1 helpers ----

int32_t BasePlay::SmallestFirst() const {
  bool any = false;
  int32_t best = std::numeric_limits<int32_t>::max();
  for (int16_t b = 0; b < GetBlockCount(); ++b) {
    const int32_t f = EntryFirst(b), l = EntryLast(b);
    if (f == 0 && l == -1) continue;
    any = true;
    best = std::min(best, f);
  }
  return any ? best : 0;
}

int32_t BasePlay::LargestLast() const {
  bool any = false;
  int32_t best = std::numeric_limits<int32_t>::min();
  for (int16_t b = 0; b < GetBlockCount(); ++b) {
    const int32_t f = EntryFirst(b), l = EntryLast(b);
    if (f == 0 && l == -1) continue;
    any = true;
    best = std::max(best, l);
  }
  return any ? best : -1;
}

void BasePlay::SetFirstOverBlocks(int16_t block, int32_t frame) {
  const int16_t count = GetBlockCount();
  if (block < 0) {
    for (int16_t b = 0; b < count; ++b) {
      const int32_t f = EntryFirst(b), l = EntryLast(b);
      if (f == 0 && l == -1) continue;
      if (l < frame)
        PutEntryRange(b, 0, -1);
      else if (f < frame)
        PutEntryRange(b, frame, l);
    }
    return;
  }
  for (int16_t b = 0; b < block && b < count; ++b) PutEntryRange(b, 0, -1);
  PutEntryRange(block, frame, EntryLast(block));
}

void BasePlay::SetLastOverBlocks(int16_t block, int32_t frame) {
  const int16_t count = GetBlockCount();
  if (block < 0) {
    for (int16_t b = 0; b < count; ++b) {
      const int32_t f = EntryFirst(b), l = EntryLast(b);
      if (f == 0 && l == -1) continue;
      if (f > frame)
        PutEntryRange(b, 0, -1);
      else if (l > frame)
        PutEntryRange(b, f, frame);
    }
    return;
  }
  for (int16_t b = static_cast<int16_t>(block + 1); b < count; ++b) PutEntryRange(b, 0, -1);
  PutEntryRange(block, EntryFirst(block), frame);
}

void BasePlay::PutEntryRange(int16_t, int32_t, int32_t) {}

Range<short> BasePlay::BlockRangeOverEntries() const {
  const int16_t count = GetBlockCount();
  auto empty = [&](int16_t b) { return EntryFirst(b) == 0 && EntryLast(b) == -1; };
  int16_t first = 0;
  while (first < count && empty(first)) ++first;
  if (first >= count) return Range<short>(0, 0);
  int16_t last = first;
  while (last + 1 < count && !empty(static_cast<int16_t>(last + 1))) ++last;
  return Range<short>(first, last);
}

}  // namespace jd_pkvd_fc
