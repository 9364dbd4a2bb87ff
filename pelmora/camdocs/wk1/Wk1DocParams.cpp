// The WK parameters of the WK-1 document: value objects read from and written as the camera's
// texts, text reads and writes, and the LUT data inquired per item.
#include <cstdlib>
#include <string_view>

#include "pelmora/camdocs/wk1/Wk1Doc.h"

namespace pelmora {
namespace {

// A read into a value object: 0 without a camera, else the parse's result.
template <typename Value>
int Wk1ReadValue(CWK1Doc& doc, int id, Value& value) {
  if (!doc.IsCameraConnected()) return 0;
  return value.Parse(std::string_view(doc.GetParamText(id))) ? 1 : 0;
}

}  // namespace

// ---- dual recording, windowing, optical black ----

int CWK1Doc::ReadDualRecPrimary(CDualRecParam& value) {
  return Wk1ReadValue(*this, wk1id::kRecDualRecPrimary, value);
}
int CWK1Doc::WriteDualRecPrimary(const CDualRecParam& value) {
  return Wk1Write(wk1id::kRecDualRecPrimary, value.Format());
}
int CWK1Doc::ReadDualRecSecondary(CDualRecParam& value) {
  return Wk1ReadValue(*this, wk1id::kRecDualRecSecondary, value);
}
int CWK1Doc::WriteDualRecSecondary(const CDualRecParam& value) {
  const CDualRecParam copy = value;
  return Wk1Write(wk1id::kRecDualRecSecondary, copy.Format());
}
std::string CWK1Doc::GetRecWindowingText() { return Wk1Text(wk1id::kRecWindowing); }
bool CWK1Doc::MatchRecWindowingText(const std::string& text) {
  return Wk1Write(wk1id::kRecWindowing, text) != 0;
}
int CWK1Doc::ReadRecWindowSize(CWindowingParam& value) {
  return Wk1ReadValue(*this, wk1id::kRecWindowSize, value);
}
int CWK1Doc::WriteRecWindowSize(const CWindowingParam& value) {
  return Wk1Write(wk1id::kRecWindowSize, value.Format());
}
std::string CWK1Doc::GetRecObText() { return Wk1Text(wk1id::kRecOpticalBlack); }
bool CWK1Doc::MatchRecObText(const std::string& text) { return Wk1Write(wk1id::kRecOpticalBlack, text) != 0; }
int CWK1Doc::SetPlayOpticalBlack(const std::string& text) { return Wk1Write(wk1id::kPlayOpticalBlack, text); }
int CWK1Doc::ReadPlayDualRecPrimary(CDualRecParam& value) {
  return Wk1ReadValue(*this, wk1id::kPlayDualRecPrimary, value);
}
int CWK1Doc::ReadPlayDualRecSecondary(CDualRecParam& value) {
  return Wk1ReadValue(*this, wk1id::kPlayDualRecSecondary, value);
}
std::string CWK1Doc::GetPlayWindowingText() { return Wk1Text(wk1id::kPlayWindowing); }
int CWK1Doc::ReadPlayWindowSize(CWindowingParam& value) {
  return Wk1ReadValue(*this, wk1id::kPlayWindowSize, value);
}
std::string CWK1Doc::GetPlayObText() { return Wk1Text(wk1id::kPlayOpticalBlack); }

// ---- segment division and monitor display ----

int CWK1Doc::GetSegmentDivision(CSegDivParam& value) {
  return Wk1ReadValue(*this, wk1id::kSegmentDivision, value);
}
int CWK1Doc::SetSegmentDivision(const CSegDivParam& value) {
  return Wk1Write(wk1id::kSegmentDivision, value.Format());
}
int CWK1Doc::ReadDisplayMode(CDispModeParam& value) { return Wk1ReadValue(*this, wk1id::kDisplayMode, value); }
int CWK1Doc::WriteDisplayMode(const CDispModeParam& value) {
  return Wk1Write(wk1id::kDisplayMode, value.Format());
}
int CWK1Doc::GetDisplayEnumCount() {
  if (!IsCameraConnected()) return 0;
  return static_cast<int>(std::strtol(GetParamText(wk1id::kDisplayCount).c_str(), nullptr, 10));
}
int CWK1Doc::GetDisplayList(std::vector<CDispModeLstParam>& list) {
  if (!IsCameraConnected()) return 0;
  return ParseDispModeList(GetParamText(wk1id::kDisplayList), list) ? 1 : 0;
}

// ---- image trigger ----

int CWK1Doc::ReadItCustomPlay(CItCustomParam& value) {
  if (!IsRecordingReadable()) return 0;
  return Wk1ReadValue(*this, wk1id::kPlayImageTrigCustom, value);
}
bool CWK1Doc::MatchRecItCustomText(const std::string& text) {
  return Wk1Write(wk1id::kRecImageTrigCustom, text) != 0;
}
int CWK1Doc::ReadItCustom(CItCustomParam& value) {
  return Wk1ReadValue(*this, wk1id::kRecImageTrigCustom, value);
}
int CWK1Doc::GetPlayImageTrig2(WKImgTrgParam& value) {
  if (!IsCameraConnected() || !IsRecordingReadable()) return 0;
  value.Parse(GetParamText(wk1id::kPlayImageTrig2));
  return 1;
}
bool CWK1Doc::MatchRecItRuleText(const std::string& text) { return Wk1Write(wk1id::kRecImageTrig2, text) != 0; }
int CWK1Doc::ReadRecItRule(WKImgTrgParam& value) {
  if (!IsCameraConnected()) return 0;
  value.Parse(GetParamText(wk1id::kRecImageTrig2));
  return 1;
}

// ---- sensor FPN, OB recording, image-trigger rule ----

std::string CWK1Doc::GetPlaySensorFpnText() { return Wk1Text(wk1id::kPlaySensorFpn, true); }
bool CWK1Doc::MatchRecSensorFpnText(const std::string& text) { return Wk1Write(wk1id::kRecSensorFpn, text) != 0; }
std::string CWK1Doc::GetRecSensorFpnText() { return Wk1Text(wk1id::kRecSensorFpn); }
std::string CWK1Doc::GetPlayObRecText() { return Wk1Text(wk1id::kPlayObRec, true); }
bool CWK1Doc::MatchRecObRecText(const std::string& text) { return Wk1Write(wk1id::kRecObRec, text) != 0; }
std::string CWK1Doc::GetRecObRecText() { return Wk1Text(wk1id::kRecObRec); }
std::string CWK1Doc::GetPlayImgTrgRuleText() { return Wk1Text(wk1id::kPlayImageTrigRule, true); }
bool CWK1Doc::MatchRecImgTrgRuleText(const std::string& text) {
  return Wk1Write(wk1id::kRecImageTrigRule, text) != 0;
}
std::string CWK1Doc::GetRecImgTrgRuleText() { return Wk1Text(wk1id::kRecImageTrigRule); }

// ---- LUT data ----

bool CWK1Doc::MatchPlayLutDataText(const std::string& text) { return Wk1Write(wk1id::kPlayLutData, text) != 0; }
bool CWK1Doc::MatchRecLutDataText(const std::string& text) { return Wk1Write(wk1id::kRecLutData, text) != 0; }
std::string CWK1Doc::GetRecLutData(const std::string& item) {
  return Wk1InquiredText(wk1id::kRecLutData, item, false);
}
std::string CWK1Doc::GetPlayLutData(const std::string& item) {
  return Wk1InquiredText(wk1id::kPlayLutData, item, true);
}

}  // namespace pelmora
