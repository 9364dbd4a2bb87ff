// The selection lists of the JD camera: the texts the camera accepts for each setting, in the
// order they are offered, and whether the setting can be chosen (1) or not (0).
#include <algorithm>

#include "common/BlockList.h"
#include "pelmora/camdocs/jd/JdParamIds.h"
#include "pelmora/camdocs/jd/JdTextUtil.h"
#include "pelmora/camdocs/jd/JdTexts.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "pelmora/camparam/FrameSizeTable.h"
#include "ulvolib/Utility/TextListUtil.h"

namespace pelmora {
namespace {

using jdutil::Format;
using jdutil::Trim;

constexpr const char* kJdDefaultShutters = "OPEN,1k,2k,5k,10k,20k,50k,100k,200k";
constexpr const char* kJdDefaultSizes =
    "1280x1024,1280x512,1280x344,1280x184,1280x88,640x480,640x472,640x312,640x232,640x184,640x88";
constexpr const char* kJdDefaultRates = "100,250,500,1000,2000,3000,4000,5000,6000,8000,10000";
// Counts of memory segments are offered up to these limits.
constexpr int kJdSegmentLimitUnits = 32;
constexpr int kJdSegmentLimit = 128;
// A segment keeps more than this many display megabytes.
constexpr int64_t kJdSegmentMinimumMb = 159;

int JdAppend(std::vector<std::string>& list, std::initializer_list<const char*> texts) {
  for (const char* text : texts) list.emplace_back(text);
  return 1;
}

int JdSplitInto(std::vector<std::string>& list, const char* text, char separator) {
  std::vector<std::string> parts;
  SplitStdString(text, separator, parts);
  list.insert(list.end(), parts.begin(), parts.end());
  return parts.empty() ? 0 : 1;
}

// Removes trailing zeros, then a trailing point.
std::string JdTrimDecimals(std::string text) {
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

int JdChromaList(std::vector<std::string>& list, bool mono) {
  if (mono) {
    list.emplace_back("---");
    return 0;
  }
  for (int value : {0, 50, 100, 150, 200}) list.push_back(Format("%3d%%", value));
  return 1;
}

}  // namespace

bool CZeloDoc::IsPqu5Model() {
  static constexpr const char* kUnits[] = {"jdu5", "jdp5", "jhu5", "jhp5", "jdq5", "jhq5"};
  const std::string type = GetModelCodeText();
  return std::any_of(std::begin(kUnits), std::end(kUnits), [&](const char* u) { return type == u; });
}

// ---- fixed lists ----

int CZeloDoc::GetGainChoices(std::vector<std::string>& list) { return JdAppend(list, {"0db", "+6db", "+12db"}); }
int CZeloDoc::GetGammaChoices(std::vector<std::string>& list) { return JdAppend(list, {"OFF", "LOW", "NORMAL"}); }
int CZeloDoc::GetEnhanceChoices(std::vector<std::string>& list) {
  return JdAppend(list, {"OFF", "NORMAL", "HIGH"});
}
int CZeloDoc::GetOnOffChoices(std::vector<std::string>& list) { return JdAppend(list, {"OFF", "ON"}); }
int CZeloDoc::GetOnOffChoicesJd(std::vector<std::string>& list) { return JdAppend(list, {"ON", "OFF"}); }
void CZeloDoc::GetFixedLowLightRateChoices(std::vector<std::string>& list) {
  JdAppend(list, {"100pps", "250pps", "500pps", "1000pps"});
}
int CZeloDoc::GetRecModeChoices(std::vector<std::string>& list) {
  return JdAppend(list, {"NORMAL", "EVENT", "BURST", "MULTI(A)", "MULTI(C)"});
}
int CZeloDoc::GetRatioChoices(std::vector<std::string>& list) { return JdAppend(list, {"1/1", "1/2", "1/4"}); }
int CZeloDoc::GetServerModeChoices(std::vector<std::string>& list) { return JdAppend(list, {"PLAY", "SETTING"}); }
int CZeloDoc::GetSyncSourceChoices(std::vector<std::string>& list) {
  list.push_back(jdtext::Text(jdtext::kIrig));
  list.push_back(jdtext::Text(jdtext::kNoneIrig));
  return 1;
}

int CZeloDoc::GetSingleMultiChoices(std::vector<std::string>& list) {
  JdAppend(list, {"SINGLE", "MULTI"});
  return IsRecSettingAvailable() && (IsStateView() || IsStateReady()) ? 1 : 0;
}

// ---- lists with conditions ----

int CZeloDoc::GetKneeChoices(std::vector<std::string>& list) {
  const size_t first = list.size();
  JdAppend(list, {"OFF", "ON"});
  if ((IsCameraConnected() && GetRecKneeText().empty()) || (m_nOptionFlags & 8) == 0)
    list.resize(first);
  return (m_nOptionFlags & 8) != 0 ? 1 : 0;
}

int CZeloDoc::GetRecChromaChoices(std::vector<std::string>& list) {
  return JdChromaList(list, GetColorTypeText() == "BW");
}

int CZeloDoc::GetPlayChromaChoices(std::vector<std::string>& list) {
  const std::string type = m_strPlayColourFilter.empty() ? GetColorTypeText() : m_strPlayColourFilter;
  return JdChromaList(list, type == "BW");
}

int CZeloDoc::GetRecWhiteBalanceChoices(std::vector<std::string>& list) {
  if (GetColorTypeText() == "BW") {
    list.emplace_back("---");
    return 0;
  }
  JdAppend(list, {"AUTO", "3100K", "5000K", "9000K", "REG"});
  if (IsCameraConnected() && IsStateView()) list.emplace_back("SET");
  return 1;
}

int CZeloDoc::GetPlayWhiteBalanceChoices(std::vector<std::string>& list) {
  const std::string type = m_strPlayColourFilter.empty() ? GetColorTypeText() : m_strPlayColourFilter;
  if (type == "BW") {
    list.emplace_back("---");
    return 0;
  }
  return JdAppend(list, {"AUTO", "3100K", "5000K", "9000K", "REG"});
}

int CZeloDoc::GetTriggerSelectChoices(std::vector<std::string>& list) {
  JdAppend(list, {"START", "CENTER", "END"});
  if (GetBlockCount() == 1 && GetRecMethodText() == "BURST") list.emplace_back("BURST");
  if (IsCameraConnected()) list.emplace_back("CUSTOM");
  return 1;
}

int CZeloDoc::GetLowLightRateChoices(std::vector<std::string>& list) {
  const size_t first = list.size();
  list.emplace_back("OFF");
  FillLowLightRateChoices(list);
  if (IsCameraConnected() && GetLowLightRateText().empty()) list.resize(first);
  return 1;
}

int CZeloDoc::GetEstModeChoiceList(std::vector<std::string>& list) {
  if ((m_nOptionFlags & 2) == 0) return 0;
  return JdAppend(list, {"OFF", "ON"});
}

int CZeloDoc::GetEstSyncCaptionChoices(std::vector<std::string>& list) {
  if ((m_nOptionFlags & 2) == 0) return 0;
  list.push_back(jdtext::Text(jdtext::kInternalSync));
  list.push_back(jdtext::Text(jdtext::kEstSync));
  return 1;
}

int CZeloDoc::GetTimeSourceChoices(std::vector<std::string>& list) {
  if (!IsCameraConnected()) return 0;
  list.push_back(jdtext::Text(jdtext::kInternalSyncTime));
  list.push_back(jdtext::Text(jdtext::kIrigSyncTime));
  return 1;
}

int CZeloDoc::GetRotationAngleChoices(std::vector<std::string>& list) {
  if (!IsCameraConnected()) return 0;
  for (int angle : {0, 90, 180, 270})
    list.push_back(Format("%d%s", angle, jdtext::Text(jdtext::kDegree).c_str()));
  return 1;
}

int CZeloDoc::GetFlipChoices(std::vector<std::string>& list) {
  if (!IsCameraConnected()) return 0;
  for (int id : {jdtext::kFlipNone, jdtext::kFlipTopBottom, jdtext::kFlipLeftRight, jdtext::kFlipAll})
    list.push_back(jdtext::Text(id));
  return 1;
}

int CZeloDoc::GetBitDepthChoices(std::vector<std::string>& list) {
  if (!IsCameraConnected()) return 0;
  list.emplace_back("10bit");
  return 1;
}

bool CZeloDoc::HasAeSettingAgain() { return IsCameraConnected() && !GetParamText(jdid::kRecAeSetting).empty(); }

int CZeloDoc::GetAutoExposureLevelChoices(std::vector<std::string>& list) {
  if (!HasAeSettingAgain()) return 0;
  return JdAppend(list, {"OFF", "LOW", "NORMAL", "HIGH"});
}

int CZeloDoc::GetPlayRecRateChoices(std::vector<std::string>& list) {
  list.push_back(GetPlayRecRateText());
  return 1;
}

int CZeloDoc::GetPlayFrameSizeChoices(std::vector<std::string>& list) {
  list.push_back(GetPlayFrameSizeText());
  return 1;
}

int CZeloDoc::GetSegmentChoices(std::vector<std::string>& list) {
  if (!IsCameraConnected() || (m_nOptionFlags & 1) == 0) return 1;
  const int count = std::min(GetSegmentCount(), kJdSegmentLimit);
  for (int i = 1; i <= count; ++i) list.push_back(Format("%d", i));
  return 1;
}

int CZeloDoc::GetMultiBlockChoices(std::vector<std::string>& list) {
  if ((m_nOptionFlags & 4) == 0) return 0;
  for (int i = 1; i <= 16; ++i) list.push_back(Format("%d", i));
  return 1;
}

int CZeloDoc::GetBlockChoices(std::vector<std::string>& list) {
  if (m_bRangeListRead == 0) return 0;
  const size_t first = list.size();
  for (const SBIITEM& block : GetBlockList().blocks) list.push_back(Format("%d", block.blockNo + 1));
  return list.size() > first ? 1 : 0;
}

// ---- image intensifier ----

int CZeloDoc::GetTimeChoices(std::vector<std::string>& list) {
  JdAppend(list, {"1ms", "100us", "10us", "1us", "100ns", "20ns"});
  const double value = GetParamLong(jdid::kRecGateCustom);
  const std::string unit = GetTimeUnitText();
  if (unit == "us")
    list.push_back(JdTrimDecimals(Format("%.2f", value / 1000.0)) + unit);
  else if (unit == "ms")
    list.push_back(JdTrimDecimals(Format("%.6f", value / 1000000.0)) + unit);
  else
    list.push_back(Format("%.0f%s", value, unit.c_str()));
  list.emplace_back("CUSTOM");
  return IsRecSettingAvailable() && (IsStateView() || IsStateReady()) ? 1 : 0;
}

int CZeloDoc::GetPercentChoices(std::vector<std::string>& list) {
  for (int value = 100; value >= 0; value -= 10) list.push_back(Format("%d", value));
  const bool ii = IsCameraConnected() && IsRecSettingAvailable();
  list.push_back(Format("%d", ii ? GetParamShort(jdid::kRecIiGainCustom) : 0));
  list.emplace_back("CUSTOM");
  return IsRecSettingAvailable() && (IsStateView() || IsStateReady()) ? 1 : 0;
}

// ---- exposure timing ----

int CZeloDoc::GetExposureModeChoices(std::vector<std::string>& list) {
  if (!IsCameraConnected()) return 0;
  const bool hasText = !Trim(GetParamText(jdid::kRecExposureTiming)).empty();
  const std::string type = GetModelCodeText();
  const std::string t3 = jdtext::Text(jdtext::kT3Compatible);
  const std::string t4 = jdtext::Text(jdtext::kT4Compatible);
  if (type == "jdt4" || type == "jdt5") {
    if (hasText) list.push_back(t3);
    list.push_back(t4);
  } else {
    list.push_back(t3);
    if (hasText) list.push_back(t4);
  }
  return 1;
}

// ---- memory segments ----

int CZeloDoc::BuildSegmentList(std::vector<std::string>& list, bool withSizes) {
  if (m_bCameraAttached == 0 || !IsCameraConnected() || (m_nOptionFlags & 1) == 0) return 1;
  const int64_t m = RoundMemoryMegabytes(MemoryMegabytes(GetMemoryTotal()));
  const int limit = IsPqu5Model() ? kJdSegmentLimitUnits : kJdSegmentLimit;
  for (int n = 1; n <= limit && (n == 1 || m / n > kJdSegmentMinimumMb); n *= 2) {
    if (!withSizes) {
      list.push_back(Format("x%d", n));
      continue;
    }
    const int64_t s = m / n;
    if (s >= 10000)
      list.push_back(Format("%dGBx%d", static_cast<int>(s / 1000), n));
    else if (s >= 1000)
      list.push_back(Format("%d.%dGBx%d", static_cast<int>(s / 1000), static_cast<int>(s % 1000 / 100), n));
    else
      list.push_back(Format("%dMBx%d", static_cast<int>(s), n));
  }
  return 1;
}

int CZeloDoc::GetMemoryPartitionChoices(std::vector<std::string>& list) {
  return BuildSegmentList(list, true);
}

int CZeloDoc::GetMemoryPartitionCountChoices(std::vector<std::string>& list) {
  return BuildSegmentList(list, false);
}

// ---- shutter ----

int CZeloDoc::GetShutterChoices(std::vector<std::string>& list) {
  if (!IsCameraConnected()) {
    if (LoadShutterList(list)) return 1;
    return JdSplitInto(list, kJdDefaultShutters, ',');
  }
  std::vector<std::string> entries;
  SplitStdString(GetParamText(jdid::kShutterList), ' ', entries);
  if (entries.empty()) return 0;
  std::string first;
  if (GetParamBool(jdid::kShutterListKeepFirst)) {
    first = entries.front();
    list.push_back(first);
  }
  // The start index comes from the camera: below 0 reads as 0, past the end offers nothing.
  const int32_t start = std::max<int32_t>(0, GetParamLong(jdid::kShutterListStart));
  for (size_t i = static_cast<size_t>(start); i < entries.size(); ++i)
    if (entries[i] != first) list.push_back(entries[i]);
  if (GetParamLong(jdid::kRecCustomShutter) >= 0) {
    const std::string custom = GetRecCustomShutterText();
    if (!custom.empty()) {
      RefreshFrameSizeLimit();
      list.push_back(custom);
    }
  }
  return 1;
}

// ---- frame rate and size ----

int CZeloDoc::BuildFrameList(int id, std::vector<std::string>& list) {
  const bool sizeList = id == 2004 || id == 2007 || id == jdid::kRecFrameSizeText;
  const bool rateList = id == jdid::kRecFrameRate || id == jdid::kRecFrameRateText;
  if (!sizeList && !rateList) return 0;
  if (!IsCameraConnected()) {
    if (sizeList) return LoadFrameSizeList(list) ? 1 : JdSplitInto(list, kJdDefaultSizes, ',');
    return LoadFrameRateList(list) ? 1 : JdSplitInto(list, kJdDefaultRates, ',');
  }
  CIFSZDataManeger table;
  if (!ReadFrameRateTable(table)) return 0;
  std::vector<std::string> out;
  bool result = false;
  if (CurrentZeloDocOptions().frameRatePriority != 0) {
    result = sizeList ? table.GetSizeTextsOfRate(GetParamLong(jdid::kRecFrameRate), out)
                      : table.GetRateTexts(out);
  } else if (sizeList) {
    result = table.GetSizeTexts(out);
    std::stable_sort(out.begin(), out.end(), FrameSizeGreater);
  } else {
    result = table.GetRateTextsOfSize(GetParamText(jdid::kRecFrameSizeText), out);
  }
  list.insert(list.end(), out.begin(), out.end());
  return result && !out.empty() ? 1 : 0;
}

int CZeloDoc::GetRecRateChoices(std::vector<std::string>& list) {
  return BuildFrameList(jdid::kRecFrameRateText, list);
}

int CZeloDoc::GetFrameSizeChoices(std::vector<std::string>& list) {
  return BuildFrameList(jdid::kRecFrameSizeText, list);
}

int CZeloDoc::SetFrameSizeText(const std::string& text) {
  const std::string size = Trim(text);
  std::vector<std::string> offered;
  BuildFrameList(jdid::kRecFrameSizeText, offered);
  if (!ulvo::ListContains(offered, size)) return 0;
  if (SelectNearestFrameRate(size) == 0) return 0;
  return SetParamText(jdid::kRecFrameSizeText, size);
}

}  // namespace pelmora
