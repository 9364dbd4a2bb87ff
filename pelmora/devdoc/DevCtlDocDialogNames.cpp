// The setting dialogs' names for the document's texts and lists: each forwards to the interface
// operation that does the same thing.

#include "pelmora/devdoc/DevCtlDoc.h"

#include <cstdint>
#include <cstdlib>

namespace pelmora {

int CDevCtlDoc::GetAELevelList(std::vector<std::string>& list) {
  return GetAutoExposureLevelChoices(list);
}
std::string CDevCtlDoc::GetAESettingText() { return GetRecAutoExposureText(); }
int CDevCtlDoc::GetAOIList(std::vector<std::string>& list) {
  return GetAutoExposureAreaChoices(list);
}
std::string CDevCtlDoc::GetAutoExpText() { return GetRecAutoExposureText(); }
int CDevCtlDoc::GetAutoViewList(std::vector<std::string>& list) { return GetAutoViewChoices(list); }
int CDevCtlDoc::GetBitDepthList(std::vector<std::string>& list) { return GetBitDepthChoices(list); }
std::string CDevCtlDoc::GetBitDepthText() { return GetDepthText(); }
int CDevCtlDoc::GetBlackBalanceSwitchList(std::vector<std::string>& list) {
  return GetOnOffChoicesOnFirst(list);
}
std::string CDevCtlDoc::GetBlackBalanceSwitchText() { return GetRecBlackBalanceText(); }
std::string CDevCtlDoc::GetBlackBalanceText() { return GetBlackBalanceStateText(); }
int CDevCtlDoc::GetBlockCountList(std::vector<std::string>& list) {
  return GetMultiBlockChoices(list);
}
int CDevCtlDoc::GetBlockNumberList(std::vector<std::string>& list) { return GetBlockChoices(list); }
std::string CDevCtlDoc::GetCamCfgExText(bool inquire) { return GetCamConfigExText(inquire); }
std::string CDevCtlDoc::GetCamCfgModeText(bool inquire) { return GetCamConfigModeText(inquire); }
std::string CDevCtlDoc::GetCameraNoText() { return GetCameraNumberText(); }
std::string CDevCtlDoc::GetCameraStateText() { return GetStateString(); }
int CDevCtlDoc::GetCameraSyncList(std::vector<std::string>& list) {
  return GetEstSyncCaptionChoices(list);
}
int CDevCtlDoc::GetCameraTimeList(std::vector<std::string>& list) {
  return GetTimeSourceChoices(list);
}
std::string CDevCtlDoc::GetCameraTimeText() { return GetTimeSourceCaption(); }
int CDevCtlDoc::GetChromaList(std::vector<std::string>& list) { return GetRecChromaChoices(list); }
std::string CDevCtlDoc::GetChromaText() { return GetRecChromaText(); }
std::string CDevCtlDoc::GetCid() { return GetCidText(); }
std::string CDevCtlDoc::GetColorType() { return GetColorTypeText(); }
std::string CDevCtlDoc::GetCommentText() { return GetPlayMessageText(); }
bool CDevCtlDoc::GetCustomFrame(int32_t& rate, int32_t& width, int32_t& height) {
  return GetCustomFrameSize(rate, width, height);
}
void CDevCtlDoc::GetCustomFrameStep(int& horizontal, int& vertical) {
  GetFrameSizeStep(horizontal, vertical);
}
void CDevCtlDoc::GetCustomFrameStep2(int& horizontal, int& vertical) {
  GetFrameSizeStep(horizontal, vertical);
}
std::string CDevCtlDoc::GetCustomShutterText() { return GetPlayCustomShutterText(); }
int32_t CDevCtlDoc::GetCustomTriggerValue() { return GetTriggerValue(); }
std::string CDevCtlDoc::GetDcSensorText() { return GetDcsnsText(); }
std::string CDevCtlDoc::GetDeviceTypeCode() { return GetDeviceTypeText(); }
int CDevCtlDoc::GetDisplayVideoTimeList(std::vector<std::string>& list) {
  return GetTimeBaseChoices(list);
}
std::string CDevCtlDoc::GetDisplayVideoTimeText() { return GetDateTimeText(); }
std::string CDevCtlDoc::GetDresText() { return GetDynamicRangeText(); }
int CDevCtlDoc::GetEnhanceList(std::vector<std::string>& list) { return GetEnhanceChoices(list); }
std::string CDevCtlDoc::GetEnhanceText() { return GetRecEnhanceText(); }
std::string CDevCtlDoc::GetEst1InputText() { return GetEstPolarity1Text(); }
std::string CDevCtlDoc::GetEst2InputText() { return GetEstPolarity2Text(); }
std::string CDevCtlDoc::GetEstChannelText() { return GetEstKindText(); }
int CDevCtlDoc::GetEstModeList(std::vector<std::string>& list) {
  return GetEstModeChoiceList(list);
}
int CDevCtlDoc::GetEstViewList(std::vector<std::string>& list) { return GetEstViewChoices(list); }
std::string CDevCtlDoc::GetEventFrameListText() { return GetEventFrameText(); }
std::string CDevCtlDoc::GetExpModeText() { return GetRecExposureModeText(); }
std::string CDevCtlDoc::GetExpPhaseText() { return GetExposurePhaseText(); }
std::string CDevCtlDoc::GetExposureMode() { return GetRecSingleMultiText(); }
int CDevCtlDoc::GetExposureModeList(std::vector<std::string>& list) {
  return GetSingleMultiChoices(list);
}
std::string CDevCtlDoc::GetExposureTimingDisplayText() { return GetRecExposureModeCaption(); }
int CDevCtlDoc::GetExposureTimingList(std::vector<std::string>& list) {
  return GetExposureModeChoices(list);
}
std::string CDevCtlDoc::GetExposureTimingText() { return GetRecExposureModeText(); }
int CDevCtlDoc::GetFrameRateList(std::vector<std::string>& list) { return GetRecRateChoices(list); }
std::string CDevCtlDoc::GetFrameRateText() { return GetRecRateText(); }
int CDevCtlDoc::GetFrameSizeList(std::vector<std::string>& list, bool mixed) {
  return GetFrameSizeChoicesOfTable(list, mixed ? 1 : 0);
}
int CDevCtlDoc::GetFrameSizeChoicesOfTable(std::vector<std::string>& list, int) {
  return GetFrameSizeChoices(list);
}
void CDevCtlDoc::GetFrameSizeUnit(int& width, int& height) { GetFrameSizeMultiple(width, height); }
std::string CDevCtlDoc::GetFrameStraddlingText() { return GetWFrameText(); }
int CDevCtlDoc::GetGainList(std::vector<std::string>& list) { return GetGainChoices(list); }
std::string CDevCtlDoc::GetGainText() { return GetRecGainText(); }
int CDevCtlDoc::GetGammaList(std::vector<std::string>& list) { return GetGammaChoices(list); }
std::string CDevCtlDoc::GetGammaText() { return GetRecGammaText(); }
std::string CDevCtlDoc::GetHeadNoText() { return GetHeadNumberLabel(); }
int CDevCtlDoc::GetIIAutoShutdown() { return GetRecRgbMatrixEnable(); }
int16_t CDevCtlDoc::GetIICustomGain() { return GetRecDres(); }
int32_t CDevCtlDoc::GetIICustomGate() { return GetRecLongValue(); }
std::string CDevCtlDoc::GetIIGain() { return GetRecAutoExpText(); }
int CDevCtlDoc::GetIIGainList(std::vector<std::string>& list) { return GetPercentChoices(list); }
std::string CDevCtlDoc::GetIIGate() { return GetRecTimeValueText(); }
int CDevCtlDoc::GetIIGateList(std::vector<std::string>& list) { return GetTimeChoices(list); }
std::string CDevCtlDoc::GetIIGateUnit() { return GetTimeUnitText(); }
int CDevCtlDoc::GetIIOverLightProtect() { return GetRecTimeStampEnable(); }
std::string CDevCtlDoc::GetIIProtectLevel() { return GetRecIrigCtrlBitText(); }
std::string CDevCtlDoc::GetIITimeProtect() { return GetRecPhotoAreaText(); }
std::string CDevCtlDoc::GetIIWarningLevel() { return GetRecExpPhaseText(); }
std::string CDevCtlDoc::GetIdText() { return GetDeviceIdText(); }
std::string CDevCtlDoc::GetImageTrigText() { return GetImageTriggerText(); }
int CDevCtlDoc::GetKneeList(std::vector<std::string>& list) { return GetKneeChoices(list); }
std::string CDevCtlDoc::GetKneeText() { return GetRecKneeText(); }
int CDevCtlDoc::GetLowLightList(std::vector<std::string>& list) {
  return GetLowLightRateChoices(list);
}
int32_t CDevCtlDoc::GetLowLightRate() { return GetLowLightPeriod(); }
std::string CDevCtlDoc::GetLowLightText() { return GetLowLightSwitchText(); }

std::string CDevCtlDoc::GetLowLightRecordText() {
  std::string rate = GetLowLightRateText();
  if (rate.empty()) return rate;
  return GetLowLightSwitchText() == "OFF" ? std::string("OFF") : rate;
}
std::string CDevCtlDoc::GetLutSelText() { return GetLutSelectText(); }
int CDevCtlDoc::GetMaxSegments() { return GetSegmentCount(); }
std::string CDevCtlDoc::GetMultiExposure() { return GetRecDepthText(); }
std::string CDevCtlDoc::GetNickname() { return GetDefaultNickname(); }
int CDevCtlDoc::GetParamChoicesByIndex(int item, std::vector<std::string>& list) {
  return GetItemList(item, list);
}
int32_t CDevCtlDoc::GetParamNumber(int id) { return GetParamLong(id); }
std::string CDevCtlDoc::GetParamTextByIndex(int item) { return GetItemText(item); }
std::string CDevCtlDoc::GetPixelDepthText() { return GetDepthText(); }
std::string CDevCtlDoc::GetPlayAESettingText() { return GetPlayAutoExposureText(); }
std::string CDevCtlDoc::GetPlayBitDepthText() { return GetPlayDepthText(); }
std::string CDevCtlDoc::GetPlayBlackBalanceSwitchText() { return GetPlayBlackBalanceText(); }
std::string CDevCtlDoc::GetPlayBlockCountText() { return GetBlockCountText(); }
int CDevCtlDoc::GetPlayChromaList(std::vector<std::string>& list) {
  return GetPlayChromaChoices(list);
}
std::string CDevCtlDoc::GetPlayCommentText() { return GetPlayMessageText(); }
CCustomLutParam CDevCtlDoc::GetPlayCustomLutParam() { return GetPlayCustomLut(); }
std::string CDevCtlDoc::GetPlayDresText() { return GetPlayDynamicRangeText(); }
std::string CDevCtlDoc::GetPlayExpModeText() { return GetPlayExposureModeText(); }
std::string CDevCtlDoc::GetPlayExpPhaseText() { return GetPlayExposurePhaseText(); }
std::string CDevCtlDoc::GetPlayExposureMode() { return GetPlaySingleMultiText(); }
std::string CDevCtlDoc::GetPlayFrameRateText() { return GetPlayRecRateText(); }
std::string CDevCtlDoc::GetPlayFrameStraddlingText() { return GetPlayWFrameText(); }
int16_t CDevCtlDoc::GetPlayIICustomGain() { return GetPlayDres(); }
int32_t CDevCtlDoc::GetPlayIICustomGate() { return GetPlayLongValue(); }
std::string CDevCtlDoc::GetPlayIIGain() { return GetPlayAutoExpText(); }
std::string CDevCtlDoc::GetPlayIIGate() { return GetPlayTimeValueText(); }
std::string CDevCtlDoc::GetPlayImageTrigText() { return GetPlayImageTriggerText(); }
int CDevCtlDoc::GetPlayLuminanceList(std::vector<std::string>& list) {
  return GetPlayLutSelectChoices(list);
}
std::string CDevCtlDoc::GetPlayLutSelText() { return GetPlayLutSelectText(); }
std::string CDevCtlDoc::GetPlayMethodText() { return GetPlayRecMethodText(); }
std::string CDevCtlDoc::GetPlayMultiExposure() { return GetPlayDepthRawText(); }
std::string CDevCtlDoc::GetPlayPixelDepthText() { return GetPlayDepthText(); }
std::string CDevCtlDoc::GetPlayRecSyncSignalText() { return GetPlaySyncCaption(); }
std::string CDevCtlDoc::GetPlayRecordModeText() { return GetPlayRecMethodText(); }
int CDevCtlDoc::GetPlayRgbMatrixList(std::vector<std::string>& list) {
  return GetPlayRgbMatrixEnableChoices(list);
}
std::string CDevCtlDoc::GetPlayRgbMatrixText() { return GetPlayRgbMatrixEnableText(); }
std::string CDevCtlDoc::GetPlaySceneNoText() { return GetPlaySceneText(); }
std::string CDevCtlDoc::GetPlayTimeStampText() { return GetPlayTimeStampEnableText(); }
std::string CDevCtlDoc::GetPlayTrecSwitchText() { return GetPlayTrecSwText(); }
std::string CDevCtlDoc::GetPlayTriggerTimingText() { return GetPlayTriggerSelectText(); }
int CDevCtlDoc::GetPlayWhiteBalanceList(std::vector<std::string>& list) {
  return GetPlayWhiteBalanceChoices(list);
}
int32_t CDevCtlDoc::GetPreTriggerFrames(bool inquire) { return GetTrigValueEx(inquire); }
std::string CDevCtlDoc::GetRecFrameRateText() { return GetRecRateText(); }
std::string CDevCtlDoc::GetRecFrameSizeText() { return GetFrameSizeText(); }
int CDevCtlDoc::GetRecLuminanceList(std::vector<std::string>& list) {
  return GetLutSelectChoices(list);
}
int CDevCtlDoc::GetRecModeList(std::vector<std::string>& list) { return GetRecModeChoices(list); }
std::string CDevCtlDoc::GetRecSyncSignalText() { return GetRecSyncCaption(); }
std::string CDevCtlDoc::GetRecTriggerText() { return GetRecMethodText(); }
int CDevCtlDoc::GetRecVariableRatePair(std::string& first, std::string& second) {
  return GetTrecRatePair(first, second);
}
int32_t CDevCtlDoc::GetRecordFrames() { return GetRecFrameCount(); }
int CDevCtlDoc::GetRecordModeList(std::vector<std::string>& list) {
  return GetRecModeChoices(list);
}
std::string CDevCtlDoc::GetRecordRateText() { return GetPlayRecRateText(); }
int CDevCtlDoc::GetRgbMatrixList(std::vector<std::string>& list) {
  return GetRgbMatrixEnableChoices(list);
}
std::string CDevCtlDoc::GetRgbMatrixText() { return GetRgbMatrixEnableText(); }
int CDevCtlDoc::GetRotationList(std::vector<std::string>& list) { return GetRotationChoices(list); }
std::string CDevCtlDoc::GetSaveRangeModeText() { return GetServerModeText(); }
std::string CDevCtlDoc::GetSceneNoText() { return GetRecSceneText(); }
std::string CDevCtlDoc::GetSceneText() { return GetPlaySceneText(); }
std::string CDevCtlDoc::GetScrollXText() { return GetVideoScrollXText(); }
std::string CDevCtlDoc::GetScrollYText() { return GetVideoScrollYText(); }
int CDevCtlDoc::GetSegment() { return GetCurrentSegment(); }
int CDevCtlDoc::GetSegmentList(std::vector<std::string>& list) { return GetSegmentChoices(list); }
std::string CDevCtlDoc::GetSegmentText() { return GetCurrentSegmentText(); }
std::string CDevCtlDoc::GetSensorGainText() { return GetRecSensorGainText(); }
std::string CDevCtlDoc::GetSensorTempText() { return GetCameraTemperatureText(); }
int CDevCtlDoc::GetShutterList(std::vector<std::string>& list) { return GetShutterChoices(list); }
int CDevCtlDoc::GetSyncSignalList(std::vector<std::string>& list) {
  return GetEstSyncChoices(list);
}
std::string CDevCtlDoc::GetSyncSource() { return GetEstSyncText(); }
std::string CDevCtlDoc::GetTableIdText() { return GetCidText(); }
std::string CDevCtlDoc::GetTimeStampText() { return GetTimeStampEnableText(); }
std::string CDevCtlDoc::GetTrecSwitchText() { return GetTrecSwText(); }
std::string CDevCtlDoc::GetTrigIFInputText() { return GetTrigIfTypeText(); }
std::string CDevCtlDoc::GetTrigIFPolarityText() { return GetTrigIfPolarity1Text(); }
std::string CDevCtlDoc::GetTriggerFilterText() { return GetTrigFilterText(); }
int CDevCtlDoc::GetTriggerSelectList(std::vector<std::string>& list) {
  return GetTriggerInputChoices(list);
}
std::string CDevCtlDoc::GetTriggerSelectText() { return GetPlayTriggerSelectText(); }
int CDevCtlDoc::GetTriggerTimingList(std::vector<std::string>& list) {
  return GetTriggerSelectChoices(list);
}
std::string CDevCtlDoc::GetTriggerTimingText() { return GetRecTriggerSelectText(); }
int CDevCtlDoc::GetVariableRatePair(std::string& first, std::string& second) {
  return GetPlayTrecRatePair(first, second);
}
std::string CDevCtlDoc::GetVariableRateSwitchText() { return GetTrecSwText(); }
std::string CDevCtlDoc::GetVariableRateText() { return GetTrecRateText(); }
int CDevCtlDoc::GetViewMagnificationList(std::vector<std::string>& list) {
  return GetMagnificationChoices(list);
}
std::string CDevCtlDoc::GetViewMagnificationText() { return GetVideoMagText(); }
int CDevCtlDoc::GetWhiteBalanceList(std::vector<std::string>& list) {
  return GetRecWhiteBalanceChoices(list);
}
std::string CDevCtlDoc::GetWhiteBalanceText() { return GetRecWhiteBalanceText(); }

std::string CDevCtlDoc::GetEpoText() { return GetExposurePolarityCaption(); }
std::string CDevCtlDoc::GetFrameTableText() { return GetFrameSizeListText(); }
int CDevCtlDoc::GetFrameTimeList(std::vector<std::string>& list) {
  return GetTriggerKindChoices(list);
}
std::string CDevCtlDoc::GetFszTableText() { return GetFrameSizeListText(); }
std::string CDevCtlDoc::GetOsdDispText() { return GetInfoDisplayText(); }
std::string CDevCtlDoc::GetRecTriggerTimeText() { return GetTriggerTimeText(); }
std::string CDevCtlDoc::GetTmsText() { return GetTimeStampModeText(true); }
std::string CDevCtlDoc::GetTrig1InputText() { return GetTrigIfPolarity1Text(); }
std::string CDevCtlDoc::GetTrig2InputText() { return GetTrigIfPolarity2Text(); }
std::string CDevCtlDoc::GetWarningMaskText() { return GetWarningDisplayText(); }

std::string CDevCtlDoc::GetBuildDateText() { return GetDeviceSubVersionText(); }
std::string CDevCtlDoc::GetPlayBackRateText() const { return GetPlayRateText(); }
std::string CDevCtlDoc::GetTriggerTimeListText() { return GetPlayRecTimeText(); }
std::string CDevCtlDoc::GetZeloVersionText() { return GetServerVersionText(); }
std::string CDevCtlDoc::GetAeAreaText() { return GetPhotoAreaText(); }
std::string CDevCtlDoc::GetArmStatusText() { return GetDio1Text(); }
std::string CDevCtlDoc::GetFaultStatusText() { return GetDio2Text(); }
std::string CDevCtlDoc::GetArmCommandText() { return GetDio3Text(); }
std::string CDevCtlDoc::GetBBStatusText() { return GetBlackBalanceStateText(); }
std::string CDevCtlDoc::GetBBPlayText() { return GetPlayBlackBalanceText(); }
std::string CDevCtlDoc::GetTriggerDelayText() { return GetVokaSettingText(); }

int CDevCtlDoc::GetRateSizeList(int id, std::vector<std::string>& list) {
  constexpr int kRateListId = 2027;
  constexpr int kSizeListId = 2028;
  if (id == kRateListId) return GetRecRateChoices(list);
  if (id == kSizeListId) return GetFrameSizeChoices(list);
  return 0;
}

int32_t CDevCtlDoc::GetRecFrameRate() {
  const std::string text = GetRecRateText();
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || value < INT32_MIN || value > INT32_MAX) return 0;
  return static_cast<int32_t>(value);
}

}  // namespace pelmora
