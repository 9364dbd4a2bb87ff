// What a QV camera is: device id and type, serial number, versions, memory size, network
// address, battery state, hardware revision and clock. Without a camera the texts come from
// the camera-table entry or are "---".
#include <string>
#include <vector>

#include "pelmora/camdocs/v5/SettingIds.h"
#include "pelmora/camdocs/v5/SettingTextUtil.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camparam/PartitionText.h"

namespace pelmora {

using namespace v5text;

namespace {
// REC_PARAM items that name the camera a record belongs to.
constexpr int kRecItemNickname = 0;
constexpr int kRecItemIpAddress = 1;
constexpr int kRecItemCid = 2;
constexpr int kRecItemDeviceType = 4;
constexpr int64_t kMegabytesPerGigabyte = 1000;

// Compared without surrounding blanks: a record read back from its file has lost them (the
// device types of the camera table are padded to four characters, "qv5 ").
bool RecordItemIs(const CRecParam& record, int item, const std::string& value) {
  std::string text;
  return record.GetItem(item, text) && TrimBlanks(text) == TrimBlanks(value);
}
}  // namespace

std::string CZeloV5Doc::GetDeviceIdText() {
  if (!IsCameraConnected()) return CDevCtlDoc::GetDeviceIdText();
  return GetParamText(v5set::kDeviceId);
}

std::string CZeloV5Doc::GetDeviceTypeText() {
  if (!IsCameraConnected()) return m_tableEntry.devType;
  return GetParamText(v5set::kDeviceType);
}

std::string CZeloV5Doc::GetModelCodeText() {
  if (!IsCameraConnected()) return m_tableEntry.devType;
  return TrimBlanks(GetParamText(v5set::kDeviceType));
}

std::string CZeloV5Doc::GetSerialNumberText() {
  if (!IsCameraConnected()) return m_tableEntry.cid;
  return GetParamText(v5set::kSerialNumber);
}

std::string CZeloV5Doc::GetHeadNumberLabel() {
  return m_tableEntry.camNo > 0 ? Printf("%d", static_cast<int>(m_tableEntry.camNo)) : "---";
}

// G_DEVVER holds the version and the sub-version; any other number of words is shown whole.
std::string CZeloV5Doc::GetDeviceVersionText() {
  if (!IsCameraConnected()) return "---";
  const std::string text = GetParamText(v5set::kDeviceVersion);
  const std::vector<std::string> words = Words(text);
  return words.size() == 2 ? words[0] : text;
}

std::string CZeloV5Doc::GetDeviceSubVersionText() {
  if (!IsCameraConnected()) return {};
  const std::string text = GetParamText(v5set::kDeviceVersion);
  const std::vector<std::string> words = Words(text);
  return words.size() == 2 ? words[1] : text;
}

// The camera counts its memory in units of 1048576 bytes; the text in units of 1000000.
std::string CZeloV5Doc::GetMemorySizeText() {
  if (!IsCameraConnected()) return "---";
  const int64_t megabytes = MemoryTotalMegabytes(GetMemoryTotal());
  if (megabytes < kMegabytesPerGigabyte) return Printf("%ld MB", static_cast<long>(megabytes));
  return Printf("%3.1lf GB", static_cast<double>(megabytes / 100) / 10.0);
}

// The first word of G_ETHCFG two characters at a time, joined by "-".
std::string CZeloV5Doc::GetMacAddressText() {
  if (!IsCameraConnected()) return CDevCtlDoc::GetMacAddressText();
  const std::string text = GetParamText(v5set::kEthernet);
  const std::vector<std::string> words = Words(text);
  if (words.empty()) return text;
  const std::string& word = words[0];
  std::string out;
  for (size_t i = 0; i < word.size(); i += 2) {
    out += word.substr(i, 2);
    out += '-';
  }
  while (!out.empty() && out.back() == '-') out.pop_back();
  return out;
}

std::string CZeloV5Doc::GetConnectedMacAddressText() {
  if (!IsCameraConnected()) return "---";
  return GetMacAddressText();
}

std::string CZeloV5Doc::GetIpAddressText() {
  if (!IsCameraConnected()) return "---";
  return GetRegisteredIpAddressText();
}

std::string CZeloV5Doc::GetBatteryStatusText() {
  if (!IsCameraConnected()) return "---";
  const std::vector<std::string> words = Words(GetParamText(v5set::kBattery));
  return words.size() >= 2 ? words[1] : std::string();
}

std::string CZeloV5Doc::GetCurrentSegmentText() {
  if (!IsCameraConnected()) return "---";
  return Printf("%ld", static_cast<long>(GetCurrentSegment()));
}

std::string CZeloV5Doc::GetZeroCountText() { return IsCameraConnected() ? "0" : "---"; }

std::string CZeloV5Doc::GetUnsupportedText() { return "---"; }

std::string CZeloV5Doc::GetHardwareRevisionText() {
  if (!IsCameraConnected()) return {};
  return GetParamText(v5set::kHardwareRevision);
}

std::string CZeloV5Doc::GetHardwareRevText() { return GetHardwareRevisionText(); }

std::string CZeloV5Doc::GetSystemTimeText() {
  if (!IsCameraConnected()) return {};
  return GetParamText(v5set::kSystemTime);
}

// A record belongs to this camera when its nickname, IP address, CID and device type are
// those of the camera-table entry.
bool CZeloV5Doc::IsOwnRecParam(const CRecParam& record) {
  return RecordItemIs(record, kRecItemNickname, m_tableEntry.name) &&
         RecordItemIs(record, kRecItemIpAddress, GetRegisteredIpAddressText()) &&
         RecordItemIs(record, kRecItemCid, m_tableEntry.cid) &&
         RecordItemIs(record, kRecItemDeviceType, m_tableEntry.devType);
}

}  // namespace pelmora
