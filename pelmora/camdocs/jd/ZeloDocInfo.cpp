// Image-setting and camera-information texts of the JD camera (addresses, versions, memory and
// segments, temperature, camera number), with the chroma, segment and server-mode setters.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <thread>

#include "common/datetime.h"
#include "pelmora/camdocs/jd/JdParamIds.h"
#include "pelmora/camdocs/jd/JdTextUtil.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "pelmora/camparam/PartitionText.h"
#include "pelmora/devdoc/DevDocHosts.h"

namespace pelmora {
namespace {

using jdutil::Format;
using jdutil::Trim;

std::string JdWhiteBalanceText(int16_t value) {
  static constexpr const char* kTexts[] = {"AUTO", "3100K", "5000K", "9000K", "REG", "SET"};
  return value >= 0 && value < 6 ? kTexts[value] : std::string();
}

std::string JdKneeText(int16_t value) {
  if (value == 0) return "OFF";
  if (value == 1) return "ON";
  return {};
}

std::string JdEnhanceText(int16_t value) {
  if (value == 0) return "OFF";
  if (value == 4) return "NORMAL";
  if (value == 6) return "HIGH";
  return {};
}

std::string JdGammaText(int16_t value) {
  if (value == 0) return "OFF";
  if (value == 2) return "LOW";
  if (value == 4) return "NORMAL";
  return {};
}

std::string JdDashMac(std::string text) {
  std::replace(text.begin(), text.end(), ':', '-');
  return text;
}

// The chroma value of a list text such as " 50%".
int JdSetChroma(CZeloDoc& doc, int id, const std::vector<std::string>& offered,
                const std::string& text) {
  if (std::find(offered.begin(), offered.end(), text) == offered.end()) return 0;
  std::string number = text;
  number.erase(std::remove(number.begin(), number.end(), '%'), number.end());
  const auto value = jdutil::LeadingNumber(Trim(number));
  if (!value || !doc.IsCameraConnected()) return 0;
  if (doc.GetParamShort(id) == *value) return 1;
  return doc.SetParamShort(id, static_cast<int16_t>(*value));
}

bool JdIsNetworkConnection(int type) { return type == 0 || type == 2; }

}  // namespace

int64_t CZeloDoc::MemoryMegabytes(int32_t total) {
  return int64_t{std::max<int32_t>(total, 0)} * 1048576 / 1000000;
}

int64_t CZeloDoc::RoundMemoryMegabytes(int64_t m) {
  if (m < 1000) return m;
  if (m < 10000) return m / 100 * 100;
  return m / 1000 * 1000;
}

std::string CZeloDoc::GetPlayTimeListText() {
  return IsCameraConnected() ? GetParamText(jdid::kPlayTimeList) : std::string();
}

std::string CZeloDoc::GetIpAddressText() {
  const bool network = JdIsNetworkConnection(m_nConnectionType);
  if (!IsCameraConnected()) return network ? GetEntryAddressText() : "---";
  return GetParamText(network ? jdid::kIpAddress : jdid::kFcalPortName);
}

std::string CZeloDoc::GetMacAddressText() {
  const bool network = JdIsNetworkConnection(m_nConnectionType);
  if (!IsCameraConnected()) return network ? JdDashMac(GetMacAddressRaw()) : "---";
  return JdDashMac(GetParamText(network ? jdid::kMacAddress : jdid::kFcalNodeName));
}

std::string CZeloDoc::GetMacAddressRaw() {
  if (!IsCameraConnected()) return "--:--:--:--:--:--";
  return GetParamText(jdid::kMacAddress);
}

std::string CZeloDoc::GetControlCameraNumberText() {
  if (IsCameraConnected()) return Format("%d", GetParamShort(jdid::kCameraNumber));
  return m_tableEntry.camNo >= 1 ? Format("%d", m_tableEntry.camNo) : "---";
}

std::string CZeloDoc::GetCameraNumberText() {
  if (!IsCameraConnected()) return "---";
  if (m_nCameraMode == 5 || m_nCameraMode == 6 || m_nCameraMode == 7)
    return GetParamText(jdid::kRecCameraNumber);
  if (!IsMemoryEmpty()) return GetParamText(jdid::kPlayCameraNumber);
  return "---";
}

std::string CZeloDoc::GetDeviceSubVersionText() {
  return IsCameraConnected() ? GetParamText(jdid::kDeviceVersionDetail) : std::string();
}

std::string CZeloDoc::GetDeviceVersionText() {
  return IsCameraConnected() ? GetParamText(jdid::kDeviceVersion) : "---";
}

std::string CZeloDoc::GetMemorySizeText() {
  if (!IsCameraConnected()) return "---";
  return FormatMemorySizeText(GetMemoryTotal());
}

std::string CZeloDoc::GetMemoryPartitionText() {
  if (!IsCameraConnected()) return "---";
  const int segments = std::max(GetSegmentCount(), 1);
  const int64_t m = RoundMemoryMegabytes(MemoryMegabytes(GetMemoryTotal())) / segments;
  if (m >= 10000) return Format("%dGBx%d", static_cast<int>(m / 1000), segments);
  if (m >= 1000)
    return Format("%d.%dGBx%d", static_cast<int>(m / 1000), static_cast<int>(m % 1000 / 100), segments);
  return Format("%dMBx%d", static_cast<int>(m), segments);
}

std::string CZeloDoc::GetSegmentCountText() {
  return IsCameraConnected() ? Format("%d", GetSegmentCount()) : "---";
}

std::string CZeloDoc::GetCurrentSegmentText() {
  return IsCameraConnected() ? Format("%ld", static_cast<long>(GetCurrentSegment())) : "---";
}

std::string CZeloDoc::GetPlaySceneText() {
  return IsCameraConnected() ? Format("%ld", static_cast<long>(GetParamLong(jdid::kPlayScene))) : "---";
}

std::string CZeloDoc::GetPlayRecTimeText() {
  if (!IsCameraConnected()) return "---";
  if (IsMemoryEmpty()) return {};
  return GetParamText(jdid::kPlayRecordTime);
}

// ---- image settings ----

std::string CZeloDoc::GetRecChromaText() {
  if (m_strRecColourFilter == "BW") return "---";
  if (!IsCameraConnected()) return CDevCtlDoc::GetRecChromaText();
  return Format("%3ld%%", static_cast<long>(GetParamShort(jdid::kRecChroma)));
}

std::string CZeloDoc::GetRecWhiteBalanceText() {
  if (!IsCameraConnected()) return CDevCtlDoc::GetRecWhiteBalanceText();
  if (m_strRecColourFilter == "BW") return "---";
  return JdWhiteBalanceText(GetParamShort(jdid::kRecWhiteBalance));
}

std::string CZeloDoc::GetRecKneeText() {
  if (!IsCameraConnected()) return CDevCtlDoc::GetRecKneeText();
  return JdKneeText(GetParamShort(jdid::kRecKnee));
}

std::string CZeloDoc::GetRecEnhanceText() {
  if (!IsCameraConnected()) return CDevCtlDoc::GetRecEnhanceText();
  return JdEnhanceText(GetParamShort(jdid::kRecEnhance));
}

std::string CZeloDoc::GetRecGammaText() {
  if (!IsCameraConnected()) return CDevCtlDoc::GetRecGammaText();
  return JdGammaText(GetParamShort(jdid::kRecGamma));
}

std::string CZeloDoc::GetPlayWhiteBalanceText() {
  if (m_strPlayColourFilter == "BW") return "---";
  if (!IsCameraConnected()) return CDevCtlDoc::GetPlayWhiteBalanceText();
  return JdWhiteBalanceText(GetParamShort(jdid::kPlayWhiteBalance));
}

std::string CZeloDoc::GetPlayGammaText() {
  if (!IsCameraConnected()) return CDevCtlDoc::GetPlayGammaText();
  return JdGammaText(GetParamShort(jdid::kPlayGamma));
}

std::string CZeloDoc::GetPlayEnhanceText() {
  if (!IsCameraConnected()) return CDevCtlDoc::GetPlayEnhanceText();
  return JdEnhanceText(GetParamShort(jdid::kPlayEnhance));
}

std::string CZeloDoc::GetPlayKneeText() {
  if (!IsCameraConnected()) return CDevCtlDoc::GetPlayKneeText();
  return JdKneeText(GetParamShort(jdid::kPlayKnee));
}

std::string CZeloDoc::GetPlayChromaText() {
  if (!IsCameraConnected()) return CDevCtlDoc::GetPlayChromaText();
  if (m_strRecColourFilter == "BW") return "---";
  return Format("%3ld%%", static_cast<long>(GetParamShort(jdid::kPlayChroma)));
}

std::string CZeloDoc::GetElapsedTimeText(bool inquire) {
  if (!IsCameraConnected()) return {};
  if (inquire) InquireParam(jdid::kETime);
  return GetParamText(jdid::kETime);
}

std::string CZeloDoc::GetCameraTemperatureText() {
  return IsCameraConnected() ? Format("%d", static_cast<int>(GetParamShort(jdid::kCameraTemperature))) : std::string();
}

void CZeloDoc::RefreshColourFilters() {
  m_strRecColourFilter = GetParamText(jdid::kRecColourFilter);
  // The camera's filter is also the document's colour type, which the recording-side lists
  // and setters test for a monochrome camera.
  m_strColourKind = m_strRecColourFilter;
  RefreshPlayColourFilter();
}

void CZeloDoc::RefreshPlayColourFilter() { m_strPlayColourFilter = GetParamText(jdid::kPlayColourFilter); }

// ---- setters ----

int CZeloDoc::SetChromaText(const std::string& text) {
  if (GetColorTypeText() == "BW") return 0;
  std::vector<std::string> offered;
  GetRecChromaChoices(offered);
  return JdSetChroma(*this, jdid::kRecChroma, offered, text);
}

int CZeloDoc::SetPlayChromaText(const std::string& text) {
  if (IsMemoryEmpty()) return 0;
  std::vector<std::string> offered;
  GetPlayChromaChoices(offered);
  return JdSetChroma(*this, jdid::kPlayChroma, offered, text);
}

int CZeloDoc::SetServerModeText(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  ZeloDocOptions& options = CurrentZeloDocOptions();
  options.pkvdDownloadRange = text == "SETTING" || text == "PRESERVE" ? 1 : 0;
  if (options.store) options.store(options);
  return 1;
}

void CZeloDoc::AwaitMemoryReport() {
  const uint32_t start = TickCount();
  while (m_bMemoryReportPending && TickCount() - start <= static_cast<uint32_t>(kMemoryReportWaitMs)) {
    DispatchMessages();
    if (m_bMemoryReportPending) std::this_thread::sleep_for(std::chrono::milliseconds(kEventPollMs));
  }
  m_bMemoryReportPending = 0;
}

int CZeloDoc::SelectSegment(int segment) {
  if (!IsStateReady()) return 0;
  if (segment == GetCurrentSegment() || (m_nOptionFlags & 1) == 0) return 1;
  if (segment > GetSegmentCount()) return 0;
  m_bSegmentChanging = 1;
  // Right after a switch the camera reads the new segment's blocks again, and until it has
  // reported them its memory reads as empty. The rows of the camera list take both segments'
  // memory states: a switch that comes before the report of the last one waits for it first,
  // and a switch decides the rows only once the report of the segment it selects is in.
  AwaitMemoryReport();
  const int current = GetCurrentSegment();  // messages ran meanwhile
  if (segment == current) {
    m_bSegmentChanging = 0;
    return 1;
  }
  // The control bar takes note of the camera's list item for the row of the segment left.
  std::unique_ptr<CamListRowItem> item;
  if (IDevDocControlBar* bar = CurrentDevDocHosts().controlBar) item = bar->NoteSegmentChange(*this);
  const bool wasEmpty = IsMemoryEmpty();
  m_bPrevMemoryEmpty = wasEmpty ? 1 : 0;
  m_nCurSegment = current;
  // Set before the set: its own wait runs messages, and the report may come there.
  m_bMemoryReportPending = 1;
  const int result = SetParamLongAndWaitEvent(jdid::kCurrentSegment, segment);
  if (result == 1) {
    // The set's wait can end before the re-reading starts or inside it (the camera's event and
    // the reading are not ordered): asked now, the memory could read as empty for a segment
    // that holds a recording.
    AwaitMemoryReport();
    CDevCtlDoc::OnSegmentChanged(current, wasEmpty, segment, std::move(item));
    m_bPrevMemoryEmpty = IsMemoryEmpty() ? 1 : 0;
    m_nCurSegment = GetCurrentSegment();
  } else {
    m_bMemoryReportPending = 0;  // the segment did not change
  }
  // The live view takes the frame size of the segment now selected.
  SetLiveSettings(GetLiveAreaText(-1));
  m_bSegmentChanging = 0;
  return result;
}

// The trigger time text with ";" between its sub-second fields, read as a four-digit-year
// date-time and written in the layout.
std::string CZeloDoc::GetTriggerTimeFormatted(int format) {
  std::string text = GetTriggerTimeText();
  std::replace(text.begin(), text.end(), ';', ' ');
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0, us = 0, ns = 0;
  if (std::sscanf(text.c_str(), "%4d/%2d/%2d %d:%d:%d %d %d %d", &year, &month, &day, &hour, &minute,
                  &second, &ms, &us, &ns) != 9)
    return {};
  const YMDhms date(ToTwoDigitYear(year), month, day, hour, minute, second);
  if (year < 1980 || year > 2079 || !date.IsValid()) return {};
  AbsTime time;
  time.date = date;
  time.millisecond = ms;
  time.microsecond = us;
  time.nanosecond = ns;
  time.unit = 1;
  if (!time.IsValid()) return {};
  try {
    return FormatDateTime(time, GetFrameRate(), 0, format);
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace pelmora
