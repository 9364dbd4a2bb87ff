#include "pelmora/pkvdinfo/PkvdFamilyPropety.h"

#include <cstdlib>
#include <iterator>

#include "common/QvPropertyLines.h"
#include "pelmora/pkvdfiles/PkvdFcClient.h"
#include "pelmora/pkvdinfo/src/InfoText.h"

namespace pelmora {

using pkvdinfo_detail::Printf;

// --- JD ---

CPkvdPropetyJd::CPkvdPropetyJd(PkvdInfoDocument& document) : CPkvdPropetyBase(document) {
  CPkvdPropetyJd::BuildPropertyList();
}

void CPkvdPropetyJd::BuildPropertyList() { SetProperty("AEC: ", "AE CYCLE: ", &AeCycle); }

void CPkvdPropetyJd::ReadProperties() {
  CPkvdPropetyBase::ReadProperties();
  ReadCameraSN();
  ReadAeCycle();
  ReadBlockInfo();
}

void CPkvdPropetyJd::ReadCameraSN() {
  const std::string type = m_client.GetDrpType();
  if (type == "jdp5" || type == "jhp5") {
    CPkvdPropetyBase::ReadCameraSN();
    return;
  }
  CameraSN.Set(Printf("%04X", static_cast<unsigned>(m_client.GetCameraSN())));
}

void CPkvdPropetyJd::ReadAeCycle() {
  if (m_client.GetAEMode().empty()) {
    AeCycle.Hide();
    return;
  }
  AeCycle.Set(Printf("%ld msec", static_cast<long>(m_client.GetAERate())));
}

// --- QV ---

CPkvdPropetyQv::CPkvdPropetyQv(PkvdInfoDocument& document) : CPkvdPropetyBase(document) {
  CPkvdPropetyQv::BuildPropertyList();
}

void CPkvdPropetyQv::BuildPropertyList() {
  CPropetyItem* const items[] = {&TriggerFilter, &EstFilter,    &ExposurePolarity,  &DresMode,  &CameraTime,
                                 &ExposurePhase, &BlackBalance, &BlackBalanceState, &TimeStamp, &CameraSync};
  static_assert(std::size(items) == std::size(kQvPropertyLines));
  for (size_t i = 0; i < std::size(items); ++i)
    SetProperty(kQvPropertyLines[i].anchor, kQvPropertyLines[i].label, items[i]);
}

void CPkvdPropetyQv::ReadQvLines() {
  ReadTriggerFilter();
  ReadEstFilter();
  ReadExposurePolarity();
  ReadDresMode();
  ReadCameraTime();
  ReadExposurePhase();
  ReadBlackBalance();
  ReadBlackBalanceState();
  ReadTimeStamp();
  ReadPixelBitDepth();
  ReadCameraSync();
}

void CPkvdPropetyQv::ReadProperties() {
  CPkvdPropetyBase::ReadProperties();
  ReadQvLines();
}

void CPkvdPropetyQv::ReadPixelBitDepth() { PixelBitDepth.Set(Printf("%dbit", int{m_client.GetPixelBitLength()})); }
void CPkvdPropetyQv::ReadVideoFormat() { VideoFormat.Set(m_client.GetVideoOutType()); }
void CPkvdPropetyQv::ReadTriggerFilter() { TriggerFilter.Set(Printf("%0.1fus", m_client.GetTriggerFilter() * 0.1)); }

void CPkvdPropetyQv::ReadEstFilter() {
  EstFilter.Set(Printf("%0.1fus", static_cast<uint16_t>(m_client.GetESTFilter()) * 0.1));
}

void CPkvdPropetyQv::ReadExposurePolarity() { ExposurePolarity.Set(m_client.GetExpPolar()); }
void CPkvdPropetyQv::ReadDresMode() { DresMode.Set(m_client.GetDresMode()); }

void CPkvdPropetyQv::ReadCameraTime() {
  if (m_client.GetSyncMode() == "INTERNAL") {
    CameraTime.Set("Internal Time");
    return;
  }
  const std::string irig = m_client.GetIRIGSyncOnOff();
  CameraTime.Set(irig == "ON" ? "IRIG/K-HUB Time" : irig == "OFF" ? "QV-HUB Time" : "");
}

void CPkvdPropetyQv::ReadExposurePhase() { ExposurePhase.Set(Printf("%d", int{m_client.GetExpPhase()})); }
void CPkvdPropetyQv::ReadBlackBalance() { BlackBalance.Set(m_client.GetBBSel()); }
void CPkvdPropetyQv::ReadBlackBalanceState() { BlackBalanceState.Set(m_client.GetBBValid()); }
void CPkvdPropetyQv::ReadTimeStamp() { TimeStamp.Set(m_client.GetFlags_TimeStamp() > 0 ? "ON" : "OFF"); }
void CPkvdPropetyQv::ReadCameraSync() { CameraSync.Set(m_client.GetCameraSync()); }

// --- QV5 ---

CPkvdPropetyQv5::CPkvdPropetyQv5(PkvdInfoDocument& document) : CPkvdPropetyQv(document) {
  CPkvdPropetyQv5::BuildPropertyList();
}

void CPkvdPropetyQv5::BuildPropertyList() {
  CPropetyItem* const items[] = {&CameraHeadDrpPort, &CameraHeadType, &CameraHeadNo};
  static_assert(std::size(items) == std::size(kQv5PropertyLines));
  for (size_t i = 0; i < std::size(items); ++i)
    SetProperty(kQv5PropertyLines[i].anchor, kQv5PropertyLines[i].label, items[i]);
}

void CPkvdPropetyQv5::ReadProperties() {
  CPkvdPropetyQv::ReadProperties();
  ReadCameraHeadDrpPort();
  ReadCameraHeadType();
  ReadCameraHeadNo();
}

void CPkvdPropetyQv5::ReadCameraHeadDrpPort() { CameraHeadDrpPort.Set(m_client.GetCamHeadDrpPort()); }

void CPkvdPropetyQv5::ReadCameraHeadType() {
  CameraHeadType.Set(QvHeadTypeText(m_client.GetCamHeadType(), CameraSN.text));
}

void CPkvdPropetyQv5::ReadCameraHeadNo() { CameraHeadNo.Set(m_client.GetCamHeadNo()); }

// --- QV8 ---

CPkvdPropetyQv8::CPkvdPropetyQv8(PkvdInfoDocument& document) : CPkvdPropetyQv(document) {
  CPkvdPropetyQv8::BuildPropertyList();
}

void CPkvdPropetyQv8::BuildPropertyList() {
  CPropetyItem* const items[] = {&FrameStraddling, &VariableFrameRate};
  static_assert(std::size(items) == std::size(kQv8PropertyLines));
  for (size_t i = 0; i < std::size(items); ++i)
    SetProperty(kQv8PropertyLines[i].anchor, kQv8PropertyLines[i].label, items[i]);
}

void CPkvdPropetyQv8::ReadProperties() {
  CPkvdPropetyQv::ReadProperties();
  ReadFrameStraddling();
  ReadVariableFrameRate();
}

void CPkvdPropetyQv8::ReadFrameStraddling() { FrameStraddling.Set(m_client.GetFrameStraddling()); }
void CPkvdPropetyQv8::ReadVariableFrameRate() { VariableFrameRate.Set(m_client.GetVariableFrameRate()); }

// --- WK ---

CPkvdPropetyWK::CPkvdPropetyWK(PkvdInfoDocument& document) : CPkvdPropetyQv8(document) {
  UseNanosecondLayouts();
  CPkvdPropetyWK::BuildPropertyList();
}

void CPkvdPropetyWK::UseNanosecondLayouts() {
  m_absTimeLayout = 4;
  m_thirdLayout = 5;
  m_relTimeLayout = 7;
  m_frameRelTimeLayout = 8;
}

void CPkvdPropetyWK::BuildPropertyList() {
  SetProperty("Variable Frame Rate: ", "SensorGain: ", &SensorGain);
  SetProperty("BlockInfo:", "BlockInfo_NS:", &BlockInfoNs);
  SetProperty("Rec_Time: ", "Rec_Time_NS: ", &RecTimeNs);
  SetProperty("TriggerTimeList : ", "TriggerTimeList_NS : ", &TriggerTimeListNs);
}

void CPkvdPropetyWK::ReadProperties() {
  CPkvdPropetyBase::ReadProperties();
  // The QV and QV8 lines a WK recording holds too.
  ReadQvLines();
  ReadFrameStraddling();
  ReadVariableFrameRate();
  ReadSensorGain();
  ReadBlockInfoNs();
  RecTimeNs.Set(m_document.GetBlockTimeText(m_document.GetCurrentPos().block, 4));
  TriggerTimeListNs.Set(m_document.GetTriggerTimeListNsText());
}

void CPkvdPropetyWK::ReadEventAbsTimeList() { ReadEventAbsTimes(&CPkvdFcClient::GetEventInfo_ns); }

void CPkvdPropetyWK::ReadSensorGain() { SensorGain.Set(m_client.GetSensorGain()); }
void CPkvdPropetyWK::ReadBlockInfoNs() { BlockInfoNs = MakeBlockInfoNsText(); }

// --- TX893 ---

CPkvdPropetyTX893::CPkvdPropetyTX893(PkvdInfoDocument& document) : CPkvdPropetyBase(document) {
  CPkvdPropetyTX893::BuildPropertyList();
}

void CPkvdPropetyTX893::BuildPropertyList() {
  SetProperty("Scene_No.: ", "RecFrames: ", &RecFrames);
  SetProperty("CustomShutterValueDenominator: ", "AutoExposure: ", &AutoExposure);
}

void CPkvdPropetyTX893::ReadProperties() {
  CPkvdPropetyBase::ReadProperties();
  ReadTriggerSelect();
  ReadAutoExposure();
  ReadRecFrames();
}

void CPkvdPropetyTX893::ReadTriggerSelect() {
  static const char* const kNames[] = {"  5%", " 50%", "100%", "CUSTOM", "BURST"};
  const int16_t v = m_client.GetTriggerSelect();
  TriggerSelect.Set(v >= 0 && v <= 4 ? kNames[v] : "???");
}

void CPkvdPropetyTX893::ReadAutoExposure() { AutoExposure.Set(m_document.GetAutoExposureText()); }
void CPkvdPropetyTX893::ReadRecFrames() { RecFrames.Set(Printf("%ld", static_cast<long>(m_client.GetRecNumFrames()))); }

// --- V4 ---

CPkvdPropetyV4::CPkvdPropetyV4(PkvdInfoDocument& document) : CPkvdPropetyBase(document) {
  CPkvdPropetyV4::BuildPropertyList();
}

void CPkvdPropetyV4::BuildPropertyList() {
  for (const char* label : {"CID: ", "SensorTemp: ", "CameraSN: ", "Blocks : ", "ESTMode: ", "ExposureTiming: "})
    RemoveProperty(label);
  SetProperty("ID: ", "MAC Address: ", &MacAddress);
}

void CPkvdPropetyV4::ReadProperties() {
  CPkvdPropetyBase::ReadProperties();
  ReadMacAddress();
}

void CPkvdPropetyV4::ReadMacAddress() { MacAddress.Set(m_client.GetDrpMACAddress()); }
void CPkvdPropetyV4::ReadBlockInfoNs() { BlockInfoNs = MakeBlockInfoNsText(); }

}  // namespace pelmora
