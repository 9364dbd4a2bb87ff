// What a QV camera is: device id and type, serial number, versions, memory size, network
// address, battery state, hardware revision and clock. Without a camera the texts come from
// the camera-table entry or are "---".
#include <string>
#include <vector>

#include "pelmora/camdocs/v5/QvSettingParse.h"
#include "pelmora/camparam/PartitionText.h"
#include "pelmora/camdocs/v5/SettingIds.h"
#include "pelmora/camdocs/v5/SettingTextUtil.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"

namespace pelmora {

using namespace v5text;

namespace {
// REC_PARAM items that name the camera a record belongs to.
constexpr int kRecItemNickname = 0;
constexpr int kRecItemIpAddress = 1;
constexpr int kRecItemCid = 2;
constexpr int kRecItemDeviceType = 4;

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
  return QvVersionWord(GetParamText(v5set::kDeviceVersion), 0);
}

std::string CZeloV5Doc::GetDeviceSubVersionText() {
  if (!IsCameraConnected()) return {};
  return QvVersionWord(GetParamText(v5set::kDeviceVersion), 1);
}

// The camera counts its memory in units of 1048576 bytes; the text in units of 1000000.
std::string CZeloV5Doc::GetMemorySizeText() {
  if (!IsCameraConnected()) return "---";
  return FormatMemorySizeText(GetMemoryTotal());
}

// The first word of G_ETHCFG two characters at a time, joined by "-".
std::string CZeloV5Doc::GetMacAddressText() {
  if (!IsCameraConnected()) return CDevCtlDoc::GetMacAddressText();
  return QvMacAddressText(GetParamText(v5set::kEthernet));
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
  return QvBatteryText(GetParamText(v5set::kBattery));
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
