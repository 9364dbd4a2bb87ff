// The choices every setting control of a QV camera offers: fixed keyword lists, and the
// lists that come from the camera (shutter speeds, recording rates and frame sizes, memory
// partitions, low-light rates). A builder appends to the caller's list and keeps what was
// there, except the knee list of a camera without a knee and the play-rate list.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "pelmora/camdocs/v5/QvSettingParse.h"
#include "pelmora/camdocs/v5/SettingIds.h"
#include "pelmora/camdocs/v5/SettingTextUtil.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camparam/PartitionText.h"
#include "pelmora/devdoc/DevDocHosts.h"
#include "pelmora/docview/PlayRate.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

using namespace v5text;

namespace {

constexpr const char* kMonochrome = "BW";
constexpr const char* kBuiltInShutters =
    "OPEN,1/1000,1/2000,1/5000,1/10000,1/20000,1/50000,1/100000,1/200000,CUSTOM";
constexpr int kMultiBlockMax = 16;
constexpr int kListModeMultiBlock = 2;

void Append(std::vector<std::string>& list, std::initializer_list<const char*> entries) {
  for (const char* e : entries) list.emplace_back(e);
}

void AppendStrings(std::vector<std::string>& list, std::initializer_list<int> ids) {
  for (int id : ids) list.push_back(LoadString(id));
}

int AppendChroma(std::vector<std::string>& list, bool monochrome) {
  if (monochrome) {
    list.emplace_back("---");
    return 0;
  }
  for (int value : {0, 50, 100, 150, 200}) list.push_back(Printf("%3d%%", value));
  return 1;
}

// Standard values before custom ones ("*"); the order among each kind stays.
bool IsStandardBeforeCustom(const std::string& a, const std::string& b) {
  return !Contains(a, "*") && Contains(b, "*");
}

// "CUSTOM" last, custom sizes ("*") before it, the others from the largest width down, then
// the largest height.
int SizeRank(const std::string& size) { return Contains(size, "CUSTOM") ? 2 : Contains(size, "*") ? 1 : 0; }
bool SizeBefore(const std::string& a, const std::string& b) {
  const int ra = SizeRank(a), rb = SizeRank(b);
  if (ra != rb) return ra < rb;
  if (ra != 0) return false;
  const std::vector<std::string> pa = Fields(a, 'x'), pb = Fields(b, 'x');
  const int32_t wa = LeadingLong(pa[0]), wb = LeadingLong(pb[0]);
  if (wa != wb) return wa > wb;
  const int32_t ha = pa.size() > 1 ? LeadingLong(pa[1]) : 0;
  const int32_t hb = pb.size() > 1 ? LeadingLong(pb[1]) : 0;
  return ha > hb;
}

}  // namespace

// ---- fixed lists ----

int CZeloV5Doc::GetKneeChoices(std::vector<std::string>& list) {
  Append(list, {"OFF", "ON"});
  if (IsCameraConnected() && GetRecKneeText().empty()) list.clear();
  return 1;
}

int CZeloV5Doc::GetGainChoices(std::vector<std::string>& list) {
  Append(list, {"LOW", "NORMAL", "HIGH"});
  return 1;
}

int CZeloV5Doc::GetGammaChoices(std::vector<std::string>& list) {
  Append(list, {"OFF", "LOW", "NORMAL"});
  return 1;
}

int CZeloV5Doc::GetEnhanceChoices(std::vector<std::string>& list) {
  Append(list, {"OFF", "LOW", "NORMAL", "HIGH"});
  return 1;
}

int CZeloV5Doc::GetRecChromaChoices(std::vector<std::string>& list) {
  return AppendChroma(list, m_strColourKind == kMonochrome);
}

int CZeloV5Doc::GetPlayChromaChoices(std::vector<std::string>& list) {
  return AppendChroma(list, m_strPlayFilter == kMonochrome);
}

int CZeloV5Doc::GetRecWhiteBalanceChoices(std::vector<std::string>& list) {
  if (m_strColourKind == kMonochrome) {
    list.emplace_back("---");
    return 0;
  }
  Append(list, {"AUTO", "3100K", "5000K", "9000K", "REG"});
  if (IsCameraConnected() && IsStateView()) list.emplace_back("SET");
  return 1;
}

int CZeloV5Doc::GetPlayWhiteBalanceChoices(std::vector<std::string>& list) {
  if (m_strPlayFilter == kMonochrome) {
    list.emplace_back("---");
    return 0;
  }
  Append(list, {"AUTO", "3100K", "5000K", "9000K", "REG"});
  return 1;
}

int CZeloV5Doc::GetTriggerSelectChoices(std::vector<std::string>& list) {
  Append(list, {"START", "CENTER", "END"});
  if (IsCameraConnected()) list.emplace_back("CUSTOM");
  return 1;
}

void CZeloV5Doc::GetFixedLowLightRateChoices(std::vector<std::string>& list) {
  Append(list, {"100pps", "250pps", "500pps", "1000pps"});
}

int CZeloV5Doc::GetOnOffChoices(std::vector<std::string>& list) {
  Append(list, {"OFF", "ON"});
  return 1;
}

int CZeloV5Doc::GetLockChoices(std::vector<std::string>& list) {
  Append(list, {"ON", "OFF"});
  return 1;
}

int CZeloV5Doc::GetOffOnlyChoices(std::vector<std::string>& list) {
  list.emplace_back("OFF");
  return 1;
}

int CZeloV5Doc::GetMultiBlockChoices(std::vector<std::string>& list) {
  for (int n = 1; n <= kMultiBlockMax; ++n) list.push_back(Printf("%d", n));
  return 1;
}

int CZeloV5Doc::GetRecModeChoices(std::vector<std::string>& list) {
  if (!IsCameraConnected()) return 0;
  Append(list, {"NORMAL", "NORMAL(A)", "NORMAL(L)", "EVENT", "EVENT(A)", "EVENT(L)", "BURST",
                "BURST(A)", "BURST(L)", "MULTI(A)", "MULTI(C)", "MULTIS(A)", "MULTIS(L)"});
  return 1;
}

int CZeloV5Doc::GetEstModeChoiceList(std::vector<std::string>& list) {
  list.emplace_back("OFF");
  return GetEstModeChoices(list);
}

int CZeloV5Doc::GetAutoViewChoices(std::vector<std::string>& list) {
  Append(list, {"OFF", "AUTO", "LOOP"});
  return 1;
}

int CZeloV5Doc::GetBitDepthChoices(std::vector<std::string>& list) {
  if (!IsCameraConnected()) return 0;
  Append(list, {"8bit", "10bit"});
  if (!IsQv5Model()) list.emplace_back("12bit");
  return 1;
}

int CZeloV5Doc::GetDynamicRangeChoices(std::vector<std::string>& list) {
  if (!IsCameraConnected() || GetParamText(v5set::kRecDynamicRange).empty()) return 0;
  Append(list, {"OFF", "LOW", "MID", "HIGH"});
  return 1;
}

int CZeloV5Doc::GetExposureModeChoices(std::vector<std::string>& list) {
  if (!IsCameraConnected()) return 0;
  AppendStrings(list, {v5set::kStringExposureT3, v5set::kStringExposureT4, v5set::kStringExposureNative});
  return 1;
}

int CZeloV5Doc::GetTriggerInputChoices(std::vector<std::string>& list) {
  if (!IsCameraConnected()) return 0;
  Append(list, {"TRIG1", "TRIG2"});
  if (Contains(m_tableEntry.devType, "qv8")) Append(list, {"ANY", "BOTH"});
  return 1;
}

int CZeloV5Doc::GetVideoOutChoices(std::vector<std::string>& list) {
  Append(list, {"NTSC", "PAL"});
  return 1;
}

int CZeloV5Doc::GetExposurePolarityChoices(std::vector<std::string>& list) {
  AppendStrings(list, {v5set::kStringPosi, v5set::kStringNega});
  return 1;
}

int CZeloV5Doc::GetServerModeChoices(std::vector<std::string>& list) {
  Append(list, {"PLAY", "SETTING"});
  return 1;
}

int CZeloV5Doc::GetMagnificationChoices(std::vector<std::string>& list) {
  if (!IsCameraConnected()) return 0;
  Append(list, {"FIT1", "FIT2", "1/2", "x1", "x2", "x4"});
  return 1;
}

int CZeloV5Doc::GetCharacterDisplayChoices(std::vector<std::string>& list) {
  AppendStrings(list, {v5set::kStringCharNone, v5set::kStringCharFrame, v5set::kStringCharAll});
  return 1;
}

int CZeloV5Doc::GetFrameDisplayChoices(std::vector<std::string>& list) {
  AppendStrings(list, {v5set::kStringFrameFrame, v5set::kStringFrameTime,
                       v5set::kStringFrameMemory, v5set::kStringFrameAbsTime});
  return 1;
}

int CZeloV5Doc::GetInfoColourChoices(std::vector<std::string>& list) {
  list.emplace_back("OFF");
  AppendStrings(list, {v5set::kStringColourWhite, v5set::kStringColourBlack});
  return 1;
}

int CZeloV5Doc::GetSyncSourceChoices(std::vector<std::string>& list) {
  AppendStrings(list, {v5set::kStringSyncInt, v5set::kStringSyncExt, v5set::kStringSyncIrig});
  return 1;
}

int CZeloV5Doc::GetPlayRateChoices(std::vector<std::string>& list) {
  list.clear();
  const int table = GetVideoStandard();
  CPlayRate rates(table);
  rates.FillTexts(list, table);
  return 1;
}

int CZeloV5Doc::GetAutoExposureLevelChoices(std::vector<std::string>& list) {
  if (!IsCameraConnected() || !HasStatusText()) return 0;
  Append(list, {"OFF", "LOW", "NORMAL", "HIGH"});
  return 1;
}

int CZeloV5Doc::GetAutoExposureAreaChoices(std::vector<std::string>& list) {
  if (!IsCameraConnected() || !HasStatusText()) return 0;
  Append(list, {"FULL", "CENTER", "UPPER", "LOWER", "LEFT", "RIGHT"});
  if (IsCameraConnected() && !GetPlayPhotoAreaText().empty()) list.emplace_back("CUSTOM");
  return 1;
}

int CZeloV5Doc::GetPlayRecRateChoices(std::vector<std::string>& list) {
  list.push_back(GetPlayRecRateText());
  return 1;
}

int CZeloV5Doc::GetPlayFrameSizeChoices(std::vector<std::string>& list) {
  list.push_back(GetPlayFrameSizeText());
  return 1;
}

int CZeloV5Doc::GetSegmentChoices(std::vector<std::string>& list) {
  if (!IsCameraConnected()) return 1;
  const int count = GetSegmentCount();
  for (int n = 1; n <= count; ++n) list.push_back(Printf("%d", n));
  return 1;
}

int CZeloV5Doc::GetBlockChoices(std::vector<std::string>& list) {
  if (GetListMode() == kListModeMultiBlock)
    for (const SBIITEM& block : GetBlockList().blocks) list.push_back(Printf("%d", block.blockNo + 1));
  return list.empty() ? 0 : 1;
}

// ---- shutter speeds ----

int CZeloV5Doc::GetShutterChoices(std::vector<std::string>& list) {
  if (!IsCameraConnected()) {
    if (LoadShutterList(list)) return 1;
    const std::vector<std::string> builtIn = Fields(kBuiltInShutters, ',');
    list.insert(list.end(), builtIn.begin(), builtIn.end());
    return builtIn.empty() ? 0 : 1;
  }
  const std::string text = GetParamText(v5set::kShutterList);
  const bool offerFirst = GetParamBool(v5set::kShutterListFirst);
  const auto start = static_cast<uint32_t>(GetParamLong(v5set::kShutterListStart));
  if (Words(text).empty()) return 0;
  const std::vector<std::string> choices = QvShutterChoices(text, offerFirst, start);
  list.insert(list.end(), choices.begin(), choices.end());
  if (IsCustomShutterValid()) {
    const std::string custom = GetRecCustomShutterText();
    if (!custom.empty()) {
      RefreshFrameSizeLimit();
      list.push_back(custom);
    }
  }
  return 1;
}

// ---- recording rates and frame sizes ----

bool CZeloV5Doc::IsFrameRatePriority() {
  // The program's setting as it stands (the frame dialogs and the camera list bar change it
  // while the options file keeps the value of the last save).
  IDevDocApp* app = CurrentDevDocHosts().app;
  return app == nullptr || app->FrameRatePriority();
}

int CZeloV5Doc::BuildRateOrSizeChoices(std::vector<std::string>& list, bool rates,
                                       const std::string& rateText, const std::string& sizeText,
                                       int tableFlag) {
  const std::string table = GetParamText(v5set::kFrameSizeTable);
  const std::vector<std::string> entries = Fields(table, ',');
  if (entries.empty()) return 0;
  const std::unique_ptr<CIFSZDataManeger> sizes = LoadStandardFrameSizes(table, tableFlag);
  const std::vector<std::string> custom = Words(entries[0]);
  const std::string customRate = custom.size() > 1 ? custom[1] + "*" : std::string("*");
  const std::string customSize = custom.size() > 3 ? custom[3] + "*" : std::string("*");

  std::vector<std::string> found;
  bool answer = false;
  const bool priority = IsFrameRatePriority();
  if (rates) {
    answer = priority ? sizes->GetRateTexts(found) : sizes->GetRateTextsOfSize(sizeText, found);
    std::stable_sort(found.begin(), found.end(), IsStandardBeforeCustom);
  } else {
    answer = priority ? sizes->GetSizeTextsOfRate(LeadingLong(rateText), found)
                      : sizes->GetSizeTexts(found);
    std::stable_sort(found.begin(), found.end(), SizeBefore);
  }
  list.insert(list.end(), found.begin(), found.end());
  const bool customCode = HasFrameSizeCode();
  if (customCode) list.push_back(rates ? customRate : customSize);
  const int result = IsCustomFrameSizeMode() ? 1 : (answer ? 1 : 0);
  if (customCode) list.emplace_back("CUSTOM");
  return result;
}

int CZeloV5Doc::GetRecRateChoices(std::vector<std::string>& list) {
  return BuildRateOrSizeChoices(list, true, GetRecRateText(), GetFrameSizeText());
}

int CZeloV5Doc::GetFrameSizeChoices(std::vector<std::string>& list) {
  return GetFrameSizeChoicesOfTable(list, 0);
}

int CZeloV5Doc::GetFrameSizeChoicesOfTable(std::vector<std::string>& list, int tableFlag) {
  return BuildRateOrSizeChoices(list, false, GetRecRateText(), GetFrameSizeText(), tableFlag);
}

bool CZeloV5Doc::HasFrameSizeEntry(const std::string& rate, const std::string& size) {
  if (!IsCameraConnected()) return false;
  for (const std::string& entry : Fields(GetParamText(v5set::kFrameSizeTable), ',')) {
    const std::vector<std::string> words = Words(entry);
    if (words.size() >= 5 && words[1] == rate && words[3] == size) return true;
  }
  return false;
}

// ---- memory partitions ----

// The partitions the camera lists (L_SEGLST), else every power of two that leaves each
// partition at least 256 units of 1000000 bytes (one at least).
int CZeloV5Doc::BuildPartitionChoices(std::vector<std::string>& list, bool countsOnly) {
  if (!IsSetUpComplete() || !IsCameraConnected()) return 1;
  const std::string segments = GetParamText(v5set::kSegmentList);
  bool listed = false;
  const int64_t megabytes = segments.empty() ? MemoryTotalMegabytes(GetMemoryTotal()) : 0;
  const std::vector<std::string> choices =
      QvPartitionChoices(segments, megabytes, countsOnly, listed);
  list.insert(list.end(), choices.begin(), choices.end());
  return listed && Words(segments).empty() ? 0 : 1;
}

int CZeloV5Doc::GetMemoryPartitionChoices(std::vector<std::string>& list) {
  return BuildPartitionChoices(list, false);
}

int CZeloV5Doc::GetMemoryPartitionCountChoices(std::vector<std::string>& list) {
  return BuildPartitionChoices(list, true);
}

// ---- low-light rates ----

int CZeloV5Doc::GetLowLightRateChoices(std::vector<std::string>& list) {
  if (!IsCameraConnected()) return 0;
  const std::string current = GetLowLightRateText();
  if (current.empty()) return 0;
  GetFixedLowLightRateChoices(list);
  if (std::find(list.begin(), list.end(), current) == list.end()) list.push_back(current);
  list.emplace_back("CUSTOM");
  return 1;
}

int CZeloV5Doc::FillLowLightRateChoices(std::vector<std::string>& list) {
  GetLowLightRateChoices(list);
  return 1;
}

}  // namespace pelmora
