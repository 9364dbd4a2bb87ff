// The recording frame rate of the JD camera: its frame-rate table (records of rate and size),
// the index of the current rate, the rate nearest to the current one for a new frame size, and
// the rate and size of the recording in camera memory.
#include <algorithm>
#include <cstdlib>

#include "pelmora/camdocs/jd/JdParamIds.h"
#include "pelmora/camdocs/jd/JdTextUtil.h"
#include "pelmora/camparam/Conversions.h"
#include "pelmora/camparam/FrameSizeTable.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"

namespace pelmora {

bool CZeloDoc::ReadFrameRateTable(CIFSZDataManeger& table) {
  const std::string text = GetParamText(jdid::kFrameRateTable);
  if (text.empty()) return false;
  std::vector<std::string> records;
  SplitStdString(text, ',', records);
  // The camera's table counts as read only when it holds exactly the records it announces.
  const int32_t count = GetParamLong(jdid::kFrameRateTableCount);
  if (records.empty() || count < 0 || records.size() != static_cast<size_t>(count)) return false;
  table.Clear();
  try {
    for (const std::string& record : records) table.AddOrUpdate(CIFSZData(jdutil::Trim(record)), false);
  } catch (const CIFSZFormatError&) {
    table.Clear();
    return false;
  }
  return true;
}

int CZeloDoc::RefreshFrameSizeLimit() {
  CIFSZDataManeger table;
  if (!ReadFrameRateTable(table)) return 0;
  const int32_t rate = GetParamLong(jdid::kRecFrameRate);
  m_nFrameRateIndex = table.FindId(rate, GetFrameSizeText());
  return 1;
}

std::string CZeloDoc::GetPlayRateCode() {
  // The numerator is signed (reverse playback), the denominator is not.
  return PlayRateText(static_cast<int32_t>(GetParamLong(jdid::kPlayRate)));
}

int CZeloDoc::SetRecordRateText(const std::string& text) {
  std::vector<std::string> offered;
  BuildFrameList(jdid::kRecFrameRateText, offered);
  if (std::find(offered.begin(), offered.end(), text) == offered.end()) return 0;
  const int result = SetParamText(jdid::kRecFrameRateText, text);
  m_bLiveSizeCheck = 1;
  return result;
}

std::string CZeloDoc::GetPlayRecRateText() {
  return IsCameraConnected() ? GetParamText(jdid::kPlayFrameRateText) : "---";
}

std::string CZeloDoc::GetPlayFrameSizeText() {
  return IsCameraConnected() ? GetParamText(jdid::kPlayFrameSizeText) : "---";
}

int CZeloDoc::SelectNearestFrameRate(const std::string& size) {
  if (GetParamText(jdid::kFrameRateTable).empty()) return 0;
  if (CurrentZeloDocOptions().frameRatePriority != 0) return 1;
  CIFSZDataManeger table;
  if (!ReadFrameRateTable(table)) return 0;
  std::vector<std::string> candidates;
  CIFSZData record;
  for (int i = 0; table.GetByIndex(i, record); ++i)
    if (record.sizeText == size) candidates.push_back(record.rateText);
  if (candidates.empty()) return 0;
  const int64_t current = jdutil::LeadingNumber(GetParamText(jdid::kRecFrameRateText)).value_or(0);
  const std::string* best = nullptr;
  int64_t bestValue = 0;
  for (const std::string& candidate : candidates) {
    const int64_t value = jdutil::LeadingNumber(candidate).value_or(0);
    if (best != nullptr) {
      const int64_t d = std::llabs(value - current);
      const int64_t bestD = std::llabs(bestValue - current);
      if (d > bestD || (d == bestD && value >= bestValue)) continue;
    }
    best = &candidate;
    bestValue = value;
  }
  return SetParamText(jdid::kRecFrameRateText, *best);
}

}  // namespace pelmora
