#pragma once
// A camera document for the grid's tests: of a given kind (JD, QV, WK-1, VOKA Eye) with fixed
// texts, set by operation name, for every text operation the grid reads. Without a text an
// operation gives the base answer.

#include <map>
#include <string>
#include <vector>

#include "pelmora/devdoc/testing/FakeCamDoc.h"

namespace pelmora::grid_test {

class GridFakeDoc : public pelmora::testing::FakeCamDoc {
 public:
  // Document type (6 JD, 1 QV, 5 WK-1, 0 VOKA Eye) and device-type code.
  GridFakeDoc(int docType, const std::string& devType, const std::string& nickname) {
    m_nDocType = docType;
    m_tableEntry.devType = devType;
    m_tableEntry.name = nickname;
    texts["GetNicknameText"] = nickname;
    texts["GetDeviceIdText"] = "1";
    SetConnected(true);
    SetMemoryEmpty(false);
    m_strState = "READY";
  }

  std::map<std::string, std::vector<std::string>> lists;
  int rotation = 0;

#define GRID_FAKE_TEXT(name)                                                  \
  std::string name() override {                                               \
    auto it = texts.find(#name);                                              \
    return it != texts.end() ? it->second : CDevCtlDoc::name();               \
  }
  GRID_FAKE_TEXT(GetDeviceIdText)
  GRID_FAKE_TEXT(GetNicknameText)
  GRID_FAKE_TEXT(GetIpAddressText)
  GRID_FAKE_TEXT(GetMacAddressText)
  GRID_FAKE_TEXT(GetSerialNumberText)
  GRID_FAKE_TEXT(GetDeviceVersionText)
  GRID_FAKE_TEXT(GetMemorySizeText)
  GRID_FAKE_TEXT(GetSyncRoleText)
  GRID_FAKE_TEXT(GetMemoryPartitionText)
  GRID_FAKE_TEXT(GetFlipText)
  GRID_FAKE_TEXT(GetRotationText)
  GRID_FAKE_TEXT(GetServerModeText)
  GRID_FAKE_TEXT(GetFrameTimeDisplayText)
  GRID_FAKE_TEXT(GetTimeSourceCaption)
  GRID_FAKE_TEXT(GetRecSyncCaption)
  GRID_FAKE_TEXT(GetEstModeText)
  GRID_FAKE_TEXT(GetEstPolarity1Text)
  GRID_FAKE_TEXT(GetEstPolarity2Text)
  GRID_FAKE_TEXT(GetCurrentSegmentText)
  GRID_FAKE_TEXT(GetRecSceneText)
  GRID_FAKE_TEXT(GetMultiBlockCountText)
  GRID_FAKE_TEXT(GetRecMethodText)
  GRID_FAKE_TEXT(GetLowLightRateText)
  GRID_FAKE_TEXT(GetLowLightSwitchText)
  GRID_FAKE_TEXT(GetRecAutoExposureText)
  GRID_FAKE_TEXT(GetPlayAutoExposureText)
  GRID_FAKE_TEXT(GetRecGainText)
  GRID_FAKE_TEXT(GetRecTimeValueText)
  GRID_FAKE_TEXT(GetRecAutoExpText)
  GRID_FAKE_TEXT(GetPlayGainText)
  GRID_FAKE_TEXT(GetPlaySceneText)
  GRID_FAKE_TEXT(GetIrigSyncText)
  GRID_FAKE_TEXT(GetCameraKindText)
  GRID_FAKE_TEXT(GetCameraNameText)
  GRID_FAKE_TEXT(GetTrecSwText)
  GRID_FAKE_TEXT(GetPlayRecMethodText)
  GRID_FAKE_TEXT(GetFrameDisplayText)
  GRID_FAKE_TEXT(GetCafmText)
  GRID_FAKE_TEXT(GetEstViewText)
  GRID_FAKE_TEXT(GetVokaSettingText)
  GRID_FAKE_TEXT(GetDateTimeText)
  GRID_FAKE_TEXT(GetInfoDisplayText)
  GRID_FAKE_TEXT(GetRelTimeBaseText)
  GRID_FAKE_TEXT(GetRecSingleMultiText)
  GRID_FAKE_TEXT(GetLastEstModeText)
  GRID_FAKE_TEXT(GetPlaySingleMultiText)
  GRID_FAKE_TEXT(GetRecDepthText)
  GRID_FAKE_TEXT(GetPlayDepthRawText)
#undef GRID_FAKE_TEXT
#define GRID_FAKE_FLAG(name)                                                  \
  bool name() override {                                                      \
    auto it = numbers.find(#name);                                            \
    return it != numbers.end() ? it->second != 0 : CDevCtlDoc::name();        \
  }
  GRID_FAKE_FLAG(IsTrigSyncOn)
  GRID_FAKE_FLAG(HasTrigSync)
#undef GRID_FAKE_FLAG

  int32_t GetRecFrameCount() override { return static_cast<int32_t>(numbers["GetRecFrameCount"]); }
  int32_t GetTriggerValue() override { return static_cast<int32_t>(numbers["GetTriggerValue"]); }
  int GetRotation() override { return rotation; }
  int GetItemList(int item, std::vector<std::string>& list) override {
    auto it = lists.find(std::to_string(item));
    if (it == lists.end()) return 0;
    list.insert(list.end(), it->second.begin(), it->second.end());
    return 1;
  }
  int SetPlayRange(const FramePos& first, const FramePos& last) override {
    playRanges.emplace_back(first, last);
    return 1;
  }
  std::vector<std::pair<FramePos, FramePos>> playRanges;
};

}  // namespace pelmora::grid_test
