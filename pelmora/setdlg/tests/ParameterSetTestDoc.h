#pragma once
// A camera document for the setting dialogs' tests: every value the dialogs read is answered
// from `v` by a short name ("---" when absent), every list from `lists` (a missing list
// answers 0), and every setter is recorded as "Name=text" in `sets` and keeps the text,
// unless the name is in `refuse` (answers 0, value unchanged) or in `adjust` (the camera
// keeps the adjusted text instead).

#include <climits>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "pelmora/devdoc/testing/FakeCamDoc.h"

namespace setdlg_test {

class SetDlgTestDoc : public pelmora::testing::FakeCamDoc {
 public:
  using FramePos = pelmora::FramePos;

  SetDlgTestDoc() {
    SetActiveInFrame(true);
    m_strState = "READY";
  }

  std::string V(const std::string& key) const {
    const auto it = v.find(key);
    return it == v.end() ? std::string("---") : it->second;
  }
  int L(const std::string& key, std::vector<std::string>& out) const {
    const auto it = lists.find(key);
    if (it == lists.end()) return 0;
    out.insert(out.end(), it->second.begin(), it->second.end());
    return 1;
  }
  int Set(const std::string& key, const std::string& text) {
    sets.push_back(key + "=" + text);
    if (refuse.count(key)) return 0;
    const auto a = adjust.find(key);
    v[key] = a == adjust.end() ? text : a->second;
    return 1;
  }
  void SetState(const std::string& state) { m_strState = state; }

#define SETDLG_TEXT(fn, key) \
  std::string fn() override { return V(key); }
#define SETDLG_LIST(fn, key) \
  int fn(std::vector<std::string>& list) override { return L(key, list); }
#define SETDLG_SET(fn, key) \
  int fn(const std::string& text) override { return Set(key, text); }
  SETDLG_TEXT(GetDeviceIdText, "ID")
  SETDLG_TEXT(GetRecSceneText, "Scene")
  SETDLG_TEXT(GetRecMessageText, "Comment")
  SETDLG_TEXT(GetRecRateText, "Rate")
  SETDLG_TEXT(GetFrameSizeText, "Size")
  SETDLG_TEXT(GetRecGainText, "Gain")
  SETDLG_TEXT(GetRecTriggerSelectText, "Trigger")
  SETDLG_TEXT(GetRecShutterText, "Shutter")
  SETDLG_TEXT(GetRecGammaText, "Gamma")
  SETDLG_TEXT(GetRecWhiteBalanceText, "WB")
  SETDLG_TEXT(GetRecEnhanceText, "Enhance")
  SETDLG_TEXT(GetRecChromaText, "Chroma")
  std::string GetLowLightRateText() override { return v.count("LowLight") ? v["LowLight"] : std::string(); }
  SETDLG_TEXT(GetRecKneeText, "Knee")
  SETDLG_TEXT(GetEstModeText, "Est")
  SETDLG_TEXT(GetRecMethodText, "Mode")
  SETDLG_TEXT(GetMultiBlockCountText, "Blocks")
  SETDLG_TEXT(GetPlayMessageText, "PlayComment")
  SETDLG_TEXT(GetPlayKneeText, "PlayKnee")
  SETDLG_TEXT(GetPlayGainText, "PlayGain")
  SETDLG_TEXT(GetPlayGammaText, "PlayGamma")
  SETDLG_TEXT(GetPlayWhiteBalanceText, "PlayWB")
  SETDLG_TEXT(GetPlayEnhanceText, "PlayEnhance")
  SETDLG_TEXT(GetPlayChromaText, "PlayChroma")
  SETDLG_TEXT(GetColorTypeText, "Colour")
  SETDLG_TEXT(GetPlaySceneText, "PlayScene")
  SETDLG_TEXT(GetPlayRecRateText, "PlayRate")
  SETDLG_TEXT(GetPlayFrameSizeText, "PlaySize")
  SETDLG_TEXT(GetPlayTriggerSelectText, "PlayTrigger")
  SETDLG_TEXT(GetPlayShutterText, "PlayShutter")
  SETDLG_TEXT(GetPlayRecMethodText, "PlayMode")
  SETDLG_TEXT(GetBlockCountText, "PlayBlocks")
  SETDLG_TEXT(GetPlayAutoExposureText, "PlayAE")
  SETDLG_TEXT(GetRecSyncCaption, "RecSync")
  SETDLG_TEXT(GetPlaySyncCaption, "PlaySync")
  SETDLG_TEXT(GetTimeSourceCaption, "CameraTime")
  SETDLG_TEXT(GetTriggerTimeText, "TriggerTime")
  SETDLG_TEXT(GetRecCustomShutterText, "CustomShutter")
  SETDLG_TEXT(GetExposurePhaseText, "Phase")
  SETDLG_LIST(GetRecRateChoices, "Rate")
  SETDLG_LIST(GetFrameSizeChoices, "Size")
  SETDLG_LIST(GetGainChoices, "Gain")
  SETDLG_LIST(GetTriggerSelectChoices, "Trigger")
  SETDLG_LIST(GetShutterChoices, "Shutter")
  SETDLG_LIST(GetGammaChoices, "Gamma")
  SETDLG_LIST(GetRecWhiteBalanceChoices, "WB")
  SETDLG_LIST(GetPlayWhiteBalanceChoices, "PlayWB")
  SETDLG_LIST(GetEnhanceChoices, "Enhance")
  SETDLG_LIST(GetRecChromaChoices, "Chroma")
  SETDLG_LIST(GetPlayChromaChoices, "PlayChroma")
  SETDLG_LIST(GetLowLightRateChoices, "LowLight")
  SETDLG_LIST(GetKneeChoices, "Knee")
  SETDLG_LIST(GetOnOffChoicesJd, "Event")
  SETDLG_LIST(GetEstModeChoiceList, "Est")
  SETDLG_LIST(GetSegmentChoices, "Segment")
  SETDLG_LIST(GetBlockChoices, "BlockNo")
  SETDLG_LIST(GetAutoExposureLevelChoices, "AE")
  SETDLG_LIST(GetAutoExposureAreaChoices, "AOI")
  SETDLG_LIST(GetRecModeChoices, "Mode")
  SETDLG_LIST(GetMultiBlockChoices, "Blocks")
  SETDLG_LIST(GetMemoryPartitionCountChoices, "SegmentCount")
  SETDLG_SET(SetDeviceId, "ID")
  SETDLG_SET(SetScene, "Scene")
  SETDLG_SET(SetRecMessageText, "Comment")
  SETDLG_SET(SetRecordRateText, "Rate")
  SETDLG_SET(SetFrameSizeText, "Size")
  SETDLG_SET(SetGainText, "Gain")
  SETDLG_SET(SetTriggerPosText, "Trigger")
  SETDLG_SET(SetShutterText, "Shutter")
  SETDLG_SET(SetGammaText, "Gamma")
  SETDLG_SET(SetWhiteBalanceText, "WB")
  SETDLG_SET(SetEnhanceText, "Enhance")
  SETDLG_SET(SetChromaText, "Chroma")
  SETDLG_SET(SetLowLightText, "LowLight")
  SETDLG_SET(SetKneeText, "Knee")
  SETDLG_SET(SetEstModeText, "Est")
  SETDLG_SET(SetRecMethod, "Mode")
  SETDLG_SET(SetMultiBlockCountText, "Blocks")
  SETDLG_SET(SetPlayRecMessageText, "PlayComment")
  SETDLG_SET(SetPlayKneeText, "PlayKnee")
  SETDLG_SET(SetPlayGainText, "PlayGain")
  SETDLG_SET(SetPlayGammaText, "PlayGamma")
  SETDLG_SET(SetPlayWhiteBalanceText, "PlayWB")
  SETDLG_SET(SetPlayEnhanceText, "PlayEnhance")
  SETDLG_SET(SetPlayChromaText, "PlayChroma")
  SETDLG_SET(SetCustomShutterText, "CustomShutter")
#undef SETDLG_TEXT
#undef SETDLG_LIST
#undef SETDLG_SET
  int SetAutoExposureText(const pelmora::CAESettingParam& setting) override {
    const int r = Set("AE", setting.Format());
    if (r) m_aeSetting.Parse(v["AE"]);
    return r;
  }
  int SetEventFrame(bool on) override { return Set("Event", on ? "ON" : "OFF"); }
  bool GetEventFrameEnable() override { return V("Event") == "ON"; }
  int SetRecMethodAndBlocks(const std::string& method, const std::string& count) override {
    return Set("ModeAndBlocks", method + " " + count);
  }
  int32_t GetMultiBlockCount() override { return lastBlocks; }
  int SelectSegment(int segment) override {
    const int r = Set("Segment", std::to_string(segment));
    segmentNow = std::atoi(V("Segment").c_str());
    return r;
  }
  int GetCurrentSegment() override { return segmentNow; }
  int GetSegmentCount() override { return segmentCount; }
  int SetCameraPos(const FramePos& pos) override {
    sets.push_back("Pos=" + std::to_string(pos.block) + "," + std::to_string(pos.frame));
    if (refuse.count("Pos")) return 0;
    currentPos = pos;
    return 1;
  }
  FramePos GetCurrentPos() const override { return currentPos; }
  void RefreshPlayPosition() override { sets.push_back("RefreshPlay"); }
  int SetRangeStart(const FramePos& pos) override {
    sets.push_back("Start=" + std::to_string(pos.block) + "," + std::to_string(pos.frame));
    rangeStart = pos;
    if (pos.frame < startFloor) rangeStart.frame = startFloor;  // the camera's own limit
    return 1;
  }
  int SetRangeEnd(const FramePos& pos) override {
    sets.push_back("End=" + std::to_string(pos.block) + "," + std::to_string(pos.frame));
    rangeEnd = pos;
    return 1;
  }
  FramePos GetRangeStart() const override { return rangeStart; }
  FramePos GetRangeEnd() const override { return rangeEnd; }
  int SetTriggerValue(int32_t value) override {
    sets.push_back("TriggerValue=" + std::to_string(value));
    if (refuse.count("TriggerValue")) return 0;
    triggerValue = value;
    return 1;
  }
  int32_t GetTriggerValue() override { return triggerValue; }
  int32_t GetRecFrameCount() override { return recordFrames; }
  bool IsCustomShutterValid() override { return customShutterValid; }
  bool IsRecSettingAvailable() override { return hasII; }
  int GetCameraMode() override { return mode; }
  bool IsCameraConnected() override { return connected; }
  bool IsMemoryEmpty() override { return memoryEmpty; }
  // The recorded data's white balance as parameter 3026: sent again, the camera takes it unless
  // it refuses white balances.
  std::string GetParamText(int id) override { return id == 3026 ? V("PlayWB") : FakeCamDoc::GetParamText(id); }
  int SetParamText(int id, const std::string& text) override {
    if (id != 3026) return FakeCamDoc::SetParamText(id, text);
    resends.push_back(text);
    return refuse.count("PlayWB") ? 0 : 1;
  }
  double GetMinExposureMicros() override { return minExposure; }
  bool IsQvModel() override { return qv; }
  bool IsWkModel() override { return false; }
  bool IsVideoRate25() override { return lowLight25; }
  int32_t GetLowLightPeriod() override { return lowLightPeriod; }
  std::string GetItemText(int item) override { return V("Item" + std::to_string(item)); }
  int SetItemText(int item, const std::string& text) override { return Set("Item" + std::to_string(item), text); }
  int SetItemTextOffline(int item, const std::string& text) override {
    return Set("Offline" + std::to_string(item), text);
  }

  std::map<std::string, std::string> v;
  std::map<std::string, std::vector<std::string>> lists;
  std::vector<std::string> sets;
  std::set<std::string> refuse;
  std::map<std::string, std::string> adjust;
  bool connected = true;
  bool memoryEmpty = false;
  std::vector<std::string> resends;
  bool customShutterValid = true;
  bool hasII = false;
  bool qv = false;
  bool lowLight25 = false;
  int mode = 3;
  int segmentNow = 1;
  int segmentCount = 1;
  int32_t lastBlocks = -1;
  int32_t triggerValue = 0;
  int32_t recordFrames = 1000;
  int32_t lowLightPeriod = 0;
  int32_t startFloor = INT32_MIN;
  double minExposure = 1.0;
  FramePos currentPos{0, 0};
  FramePos rangeStart{0, 0};
  FramePos rangeEnd{0, 0};
};

}  // namespace setdlg_test
