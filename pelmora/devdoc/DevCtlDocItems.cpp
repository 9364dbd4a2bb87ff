// Setting items: a camera setting addressed by item number for its text, its write, its list
// of allowed values and its label; offline writes into the REC_PARAM record.

#include <algorithm>
#include <cstdlib>

#include "pelmora/devdoc/DefTypeList.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace {
constexpr int kStringWhiteBalanceBusy = 293;
constexpr int kStringAestSync = 1935;
constexpr int kStringDegree = 852;

bool InList(const std::vector<std::string>& list, const std::string& text) {
  const std::string wanted = TrimBlanks(text);
  return std::any_of(list.begin(), list.end(),
                     [&](const std::string& entry) { return TrimBlanks(entry) == wanted; });
}
}  // namespace

std::string CDevCtlDoc::GetItemLabel(int item) {
  int id = 0;
  switch (item) {
    case 0: id = 39; break;
    case 1: id = 51; break;
    case 2: case 3: id = 52; break;
    case 4: case 5: id = 53; break;
    case 6: case 7: id = 55; break;
    case 8: case 17: id = 58; break;
    case 9: case 18: id = 549; break;
    case 10: case 19: id = 56; break;
    case 11: case 20: id = 57; break;
    case 12: case 21: id = 60; break;
    case 13: case 23: id = 82; break;
    case 14: case 22: id = 59; break;
    case 15: case 16: id = 54; break;
    case 24: id = 572; break;
    case 29: case 30: id = 573; break;
    case 106: case 107: id = 326; break;
    default: return {};
  }
  return LoadString(id);
}

std::string CDevCtlDoc::GetItemText(int item) {
  switch (item) {
    case 0: return GetDeviceIdText();
    case 1: return GetRecSceneText();
    case 2: return GetRecRateText();
    case 3: return GetPlayRecRateText();
    case 4: return GetFrameSizeText();
    case 5: return GetPlayFrameSizeText();
    case 6: return GetRecShutterText();
    case 7: return GetPlayShutterText();
    case 8: return GetRecWhiteBalanceText();
    case 9: return GetRecKneeText();
    case 10: return GetRecGainText();
    case 11: return GetRecGammaText();
    case 12: return GetRecChromaText();
    case 13: return GetRecMessageText();
    case 14: return GetRecEnhanceText();
    case 15: return GetRecTriggerSelectText();
    case 16: return GetPlayTriggerSelectText();
    case 17: return GetPlayWhiteBalanceText();
    case 18: return GetPlayKneeText();
    case 19: return GetPlayGainText();
    case 20: return GetPlayGammaText();
    case 21: return GetPlayChromaText();
    case 22: return GetPlayEnhanceText();
    case 23: return GetPlayMessageText();
    case 24: return GetLowLightRateText();
    case 25: {
      IDevDocApp* app = CurrentDevDocHosts().app;
      return app != nullptr ? app->LowLightJdText() : std::string("100pps");
    }
    case 26: return GetPlayRangeStartTimeText();
    case 27: return GetPlayRangeEndTimeText();
    case 28: return GetCurrentTimeText();
    case 29: return GetCurrentSegmentText();
    case 30: return GetMemoryPartitionText();
    case 31: return IsLiveCapable() ? "ON" : "OFF";
    case 33: return GetMultiBlockCountText();
    case 34: return GetRecMethodText();
    case 35: return GetRecSyncCaption();
    case 36: return GetPlayEstModeText();
    case 37: return m_strSaveStatus;
    case 38: return GetUnsupportedText();
    case 39: return IsVideoOutput() ? "ON" : "OFF";
    case 40: return GetRecTimeValueText();
    case 41: return GetRecAutoExpText();
    case 42: return GetRecSingleMultiText();
    case 45: return GetPlayTimeValueText();
    case 46: return GetPlayAutoExpText();
    case 47: return GetPlaySingleMultiText();
    case 56: {
      const bool oneFlip = (flipTopBottom != 0) != (flipLeftRight != 0);
      int angle = GetRotation();
      if (oneFlip) angle = angle == 90 ? 270 : angle == 270 ? 90 : angle;
      return std::to_string(angle) + LoadString(kStringDegree);
    }
    case 57: return GetFlipText();
    case 59: return GetDepthText();
    case 60: return GetPlayDepthText();
    case 61: return GetDynamicRangeText();
    case 62: return GetPlayDynamicRangeText();
    case 63: case 64: case 65: case 66: case 67: case 68: {
      const bool rec = item % 2 == 1;
      const CAESettingParam ae(rec ? GetRecAutoExposureText() : GetPlayAutoExposureText());
      if (item <= 64) return ae.on ? ae.level : "OFF";
      if (item <= 66) return ae.area;
      return std::to_string(ae.value);
    }
    case 69: return GetPlayRecMethodText();
    case 70: return GetRecMethodText();
    case 71: return GetTrigIfTypeText();
    case 74: return GetExposurePolarityCaption();
    case 75: return GetAutoViewText();
    case 76: return GetVideoOutText();
    case 77: return GetPlayExposureModeText();
    case 78: return GetRecExposureModeCaption();
    case 79: return GetPadLockText();
    case 80: return GetPcLockText();
    case 81: return GetSyncSourceCaption();
    case 82: return GetServerModeText();
    case 83: return GetBlackBalanceStateText();
    case 84: return GetRecBlackBalanceText();
    case 85: return GetPlayBlackBalanceText();
    case 86: return GetRecSyncCaption();
    case 88: return GetTimeSourceCaption();
    case 89: return GetVideoMagText();
    case 92: return GetPlayExposurePhaseText();
    case 93: return GetExposurePhaseText();
    case 98: return GetTimeStampEnableText();
    case 102: return GetDateTimeText();
    case 104: return GetRgbMatrixEnableText();
    case 105: return GetPlayRgbMatrixEnableText();
    case 106: return GetPlayLutSelectText();
    case 107: return GetLutSelectText();
    case 110: return GetInfoDisplayText();
    case 117: return GetFrameTimeDisplayText();
    case 119: return GetCafmText();
    case 121: return GetFrameDisplayText();
    case 122: return GetCharDisplayText();
    case 126: return GetRelTimeBaseText();
    case 127: return GetEstViewText();
    case 128: case 129: {
      const ImageTriggerParam trigger(item == 128 ? GetImageTriggerText() : GetPlayImageTriggerText());
      return trigger.mode == "ON" ? trigger.level : "OFF";
    }
    case 130: return GetWFrameText();
    case 132: return GetWFrameTimeText();
    case 134: return GetWFrameSelText();
    case 135: return GetPlayWFrameSelText();
    case 138: return GetRotationText();
    case 144: return CopyRecSensorGainText();
    default: return {};
  }
}

int CDevCtlDoc::GetItemList(int item, std::vector<std::string>& list) {
  int result = 0;
  switch (item) {
    case 2: result = GetRecRateChoices(list); break;
    case 3: result = GetPlayRecRateChoices(list); break;
    case 4: result = GetFrameSizeChoices(list); break;
    case 5: result = GetPlayFrameSizeChoices(list); break;
    case 6: result = GetShutterChoices(list); break;
    case 8: result = GetRecWhiteBalanceChoices(list); break;
    case 9: case 18: result = GetKneeChoices(list); break;
    case 10: case 19: result = GetGainChoices(list); break;
    case 11: case 20: result = GetGammaChoices(list); break;
    case 12: case 21: result = GetPlayChromaChoices(list); break;
    case 14: case 22: result = GetEnhanceChoices(list); break;
    case 15: result = GetTriggerSelectChoices(list); break;
    case 17: result = GetPlayWhiteBalanceChoices(list); break;
    case 24: result = FillLowLightRateChoices(list); break;
    case 25: result = GetLowLightRateChoices(list); break;
    case 29: result = GetSegmentChoices(list); break;
    case 30: result = GetMemoryPartitionChoices(list); break;
    case 31: return GetOnOffList(list);
    case 32: return GetMultiBlockChoices(list);
    case 34: return GetRecModeChoices(list);
    case 35: case 36: case 86: return GetEstSyncCaptionChoices(list);
    case 38: return GetRatioChoices(list);
    case 39: return GetExtraChoices(list);
    case 40: return GetTimeChoices(list);
    case 41: return GetPercentChoices(list);
    case 42: return GetSingleMultiChoices(list);
    case 56: return GetRotationAngleChoices(list);
    case 57: return GetFlipChoices(list);
    case 59: case 60: return GetBitDepthChoices(list);
    case 61: case 62: return GetDynamicRangeChoices(list);
    case 63: return GetAutoExposureLevelChoices(list);
    case 65: return GetAutoExposureAreaChoices(list);
    case 71: return GetTriggerInputChoices(list);
    case 74: return GetExposurePolarityChoices(list);
    case 75: return GetAutoViewChoices(list);
    case 76: return GetVideoOutChoices(list);
    case 77: case 78: return GetExposureModeChoices(list);
    case 79: return GetLockChoices(list);
    case 80: return GetOffOnlyChoices(list);
    case 81: return GetSyncSourceChoices(list);
    case 82: return GetServerModeChoices(list);
    case 83: return GetBlackBalanceStateChoices(list);
    case 84: case 85: return GetOnOffChoicesOnFirst(list);
    case 88: return GetTimeSourceChoices(list);
    case 89: return GetMagnificationChoices(list);
    case 98: return GetTimeStampEnableChoices(list);
    case 102: return GetTimeBaseChoices(list);
    case 104: return GetRgbMatrixEnableChoices(list);
    case 105: return GetPlayRgbMatrixEnableChoices(list);
    case 106: return GetPlayLutSelectChoices(list);
    case 107: return GetLutSelectChoices(list);
    case 110: return GetInfoDisplayChoices(list);
    case 117: return GetTriggerKindChoices(list);
    case 119: return GetInfoColourChoices(list);
    case 121: return GetFrameDisplayChoices(list);
    case 122: return GetCharacterDisplayChoices(list);
    case 126: return GetRelTimeBaseChoices(list);
    case 127: return GetEstViewChoices(list);
    case 128: return GetImageTriggerChoices(list);
    case 130: return GetWFrameChoices(list);
    case 132: return GetWFrameTimeChoices(list);
    case 134: case 135: return GetWFrameSelChoices(list);
    case 138: return GetRotationChoices(list);
    case 144: return GetGainDbChoices(list);
    default: return 0;
  }
  (void)result;
  return 1;  // items 2 to 30 answer 1 after their list operation
}

int CDevCtlDoc::GetExtraItemList(int item, std::vector<std::string>& list) {
  if (item != 30) return 0;
  GetMemoryPartitionCountChoices(list);
  return 1;
}

int CDevCtlDoc::SetItemText(int item, const std::string& text) {
  IDevDocMainFrame* frame = CurrentDevDocHosts().mainFrame;
  switch (item) {
    case 0: return SetDeviceId(text);
    case 1: return SetScene(text);
    case 2: return SetRecordRateText(text);
    case 4: return SetFrameSizeText(text);
    case 6: return SetShutterText(text);
    case 8: case 17: {
      const bool calibrating = text == "SET" && frame != nullptr;
      if (calibrating) frame->ShowMessageWindow(LoadString(kStringWhiteBalanceBusy));
      const int result = item == 8 ? SetWhiteBalanceText(text) : SetPlayWhiteBalanceText(text);
      if (calibrating) frame->CloseMessageWindow();
      return result;
    }
    case 9: return SetKneeText(text);
    case 10: return SetGainText(text);
    case 11: return SetGammaText(text);
    case 12: return SetChromaText(text);
    case 13: return SetRecMessageText(text);
    case 14: return SetEnhanceText(text);
    case 15: return SetTriggerPosText(text);
    case 18: return SetPlayKneeText(text);
    case 19: return SetPlayGainText(text);
    case 20: return SetPlayGammaText(text);
    case 21: return SetPlayChromaText(text);
    case 22: return SetPlayEnhanceText(text);
    case 23: return SetPlayRecMessageText(text);
    case 24: case 25: return SetLowLightText(text);
    case 29: return SelectSegmentText(text, true);  // the change runs at once, with progress
    case 30: return SelectMemoryPartitionText(text);
    case 31: return SetEventRecording(text == "ON");
    case 33: return SetMultiBlockCountText(text);
    case 34: return SetRecMethod(text);
    case 37: m_strSaveStatus = text; return 1;
    case 38: return CountPlayBlocks(text);
    case 39: return SetVideoOutput(text == "ON");
    case 40: return SetRecListText(text);
    case 41: return SetRecShortValueText(text);
    case 42: return SetRecSingleMulti(text);
    case 43: return SetRecLongValue(std::atoi(text.c_str()));
    case 44: return SetRecDres(static_cast<int16_t>(std::atoi(text.c_str())));
    case 55: SetTableIndex(std::atoi(text.c_str())); return 1;
    case 56: {
      const int angle = std::atoi(text.c_str());
      const bool tb = flipTopBottom != 0, lr = flipLeftRight != 0;
      int result = SetRecRotation(angle, tb, lr);
      if (IsStateReady()) {
        const int play = SetPlayRotation(angle, tb, lr);
        if (result != 0) result = play;  // a refused recording side stays refused
      }
      // The camera's angle is kept as the base's rotation; the image shows it mirrored.
      const int shown = tb != lr ? (angle == 90 ? 270 : angle == 270 ? 90 : angle) : angle;
      if (SetRotationValue(shown)) rotationAngle = static_cast<int16_t>(angle);
      return result;
    }
    case 57: {
      const bool oneFlipBefore = (flipTopBottom != 0) != (flipLeftRight != 0);
      const int result = SetFlipText(text);
      if (result) {
        const int angle = rotationAngle;
        SetRecRotation(angle, flipTopBottom != 0, flipLeftRight != 0);
        if (IsStateReady()) SetPlayRotation(angle, flipTopBottom != 0, flipLeftRight != 0);
        const bool oneFlipAfter = (flipTopBottom != 0) != (flipLeftRight != 0);
        if (oneFlipBefore != oneFlipAfter) {
          const int shown = GetRotation();
          if (shown == 90 || shown == 270) SetRotationValue(shown == 90 ? 270 : 90);
        }
      }
      return result;
    }
    case 59: return SetDepth(text);
    case 61: return SetDynamicRange(text);
    case 63: case 65: case 67: {
      CAESettingParam ae(GetRecAutoExposureText());
      if (item == 63) {
        // The item shows "OFF" while auto exposure is off and the level while it is on, and its
        // choices are "OFF" and the levels: "OFF" switches it off (the level stays for the next
        // time), a level switches it on at that level. A camera without auto exposure (no
        // area) is left as it is.
        if (!ae.area.empty()) {
          if (text == "OFF") {
            ae.on = 0;
          } else {
            ae.on = 1;
            ae.level = text;
          }
        }
      } else if (item == 65) ae.SetAreaText(text);
      else ae.value = std::atoi(text.c_str());
      return SetAutoExposureText(ae);
    }
    case 71: return SetTrigIfType(text);
    case 74: return SetExposurePolarityCaption(text);
    case 75: return SetAutoViewText(text);
    case 76: return SetVideoOutText(text);
    case 78: return SetExposureModeCaption(text);
    case 79: return SetPadLock(text);
    case 80: return SetPcLock(text);
    case 81: return SetSyncSourceCaption(text);
    case 82: return SetServerModeText(text);
    case 83: return StartBlackBalance(text);
    case 84: return SetRecBlackBalance(text);
    case 85: return SetPlayBlackBalance(text);
    case 86: {
      const int result = SetEstSyncCaption(text);
      // The high-accuracy sync runs on the camera's clock source ("CLK"), as the caption is
      // read back; every other sync on the line.
      if (SupportsEstLineSelection()) SetEstSync(text == LoadString(kStringAestSync) ? "CLK" : "LINE");
      return result;
    }
    case 88: return SetTimeSourceCaption(text);
    case 89: return SetVideoMag(text);
    case 93: return SetExposurePhase(text);
    case 95: return SetTrigFilter(text);
    case 98: return SetTimeStampEnable(text);
    case 100: return SetEstFilter(text);
    case 101: return SetLowLightSwitch(text);
    case 102: return SetDateTime(text);
    case 104: return SetRgbMatrixEnable(text);
    case 105: return SetPlayRgbMatrixEnable(text);
    case 106: return SetPlayLutSelect(text);
    case 107: return SetLutSelect(text);
    case 110: return SetInfoDisplay(text);
    case 117: return SetFrameTimeDisplay(text);
    case 119: return SetCafm(text);
    case 121: return SetFrameDisplay(text);
    case 122: return SetCharDisplay(text);
    case 123: return SetEstParamText(text);
    case 124: return SetDioText(text);
    case 125: {
      if (SupportsTrigIfEx()) return SetTrigIfExText(text);
      CTrigIFParam setting(text);
      if (setting.input == "ANY" || setting.input == "BOTH") setting.input.clear();
      return SetTrigIf(setting);
    }
    case 126: return SetRelTimeBase(text);
    case 127: return SetEstView(text);
    case 128: {
      ImageTriggerParam trigger(GetImageTriggerText());
      if (!trigger.level.empty()) {
        if (text == "OFF") {
          trigger.mode = "OFF";
        } else {
          trigger.mode = "ON";
          trigger.level = text;
        }
      }
      return SetImageTrigger(trigger.Format());
    }
    case 130: return SetWFrame(text);
    case 132: return SetWFrameTime(text);
    case 134: return SetWFrameSel(text);
    case 135: return SetPlayWFrameSel(text);
    case 138: return SetRotation(text);
    case 144: return ApplyRecSensorGainText(text);
    default: return 0;
  }
}

int CDevCtlDoc::SetItemTextOffline(int item, const std::string& text) {
  // Stores `text` into REC_PARAM item `recItem` when it is one of the list's entries; an empty
  // list empties the record item.
  auto checked = [&](int recItem, auto listOf) {
    std::vector<std::string> list;
    (this->*listOf)(list);
    if (list.empty()) {
      m_recParam.SetItem(recItem, "");
      return 0;
    }
    if (!InList(list, text)) return 0;
    m_recParam.SetItem(recItem, TrimBlanks(text));
    return 1;
  };
  auto inList = [&](auto listOf) {
    std::vector<std::string> list;
    (this->*listOf)(list);
    return InList(list, text);
  };
  switch (item) {
    case 0: m_recParam.SetItem(3, text); return 1;
    case 1: m_recParam.SetItem(6, text); return 1;
    case 2: return checked(12, &CDevCtlDoc::GetRecRateChoices);
    case 4: return checked(13, &CDevCtlDoc::GetFrameSizeChoices);
    case 6: return checked(17, &CDevCtlDoc::GetShutterChoices);
    case 8: return checked(21, &CDevCtlDoc::GetRecWhiteBalanceChoices);
    case 9: return checked(16, &CDevCtlDoc::GetKneeChoices);
    case 10: return checked(14, &CDevCtlDoc::GetGainChoices);
    case 11: return checked(15, &CDevCtlDoc::GetGammaChoices);
    case 12: return checked(9, &CDevCtlDoc::GetRecChromaChoices);
    case 13: m_recParam.SetItem(10, text); return 1;
    case 14: return checked(11, &CDevCtlDoc::GetEnhanceChoices);
    case 15: {
      const int result = checked(19, &CDevCtlDoc::GetTriggerSelectChoices);
      m_recParam.SetItem(20, std::to_string(GetTriggerValue()));
      return result;
    }
    case 17:
      return inList(&CDevCtlDoc::GetPlayWhiteBalanceChoices) ? SetPlayWhiteBalanceText(text) : 0;
    case 22: return inList(&CDevCtlDoc::GetEnhanceChoices) ? SetPlayEnhanceText(text) : 0;
    case 23: return SetPlayRecMessageText(text);
    case 24: return inList(&CDevCtlDoc::FillLowLightRateChoices) ? SetLowLightText(text) : 0;
    case 63:  // a level must be one of the levels, an area one of the areas
      return inList(&CDevCtlDoc::GetAutoExposureLevelChoices) ? SetItemText(item, text) : 0;
    case 65:
      return inList(&CDevCtlDoc::GetAutoExposureAreaChoices) ? SetItemText(item, text) : 0;
    case 67: return 1;
    case 128:
      return inList(&CDevCtlDoc::GetImageTriggerChoices) ? SetItemText(128, text) : 0;
    default: return 0;
  }
}

// ---- memory partitions ----

int CDevCtlDoc::ParseCountAfterX(const std::string& text) { return pelmora::ParseCountAfterX(text); }

std::string CDevCtlDoc::FindMemoryPartitionText(int count) {
  if (count <= 0) return {};
  std::vector<std::string> list;
  GetMemoryPartitionChoices(list);
  for (const std::string& entry : list)
    if (ParseCountAfterX(entry) == count) return entry;
  return {};
}

int CDevCtlDoc::FindRateMultiplierIndex(int n) {
  std::vector<std::string> list;
  GetMemoryPartitionCountChoices(list);
  const auto it = std::find(list.begin(), list.end(), "x" + std::to_string(n));
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

int CDevCtlDoc::SelectMemoryPartitionText(const std::string& text) {
  const size_t x = text.rfind('x');
  if (x == std::string::npos || x == 0) return 0;
  const std::string head = text.substr(0, x);
  std::vector<std::string> list;
  GetMemoryPartitionChoices(list);
  const auto it = std::find_if(list.begin(), list.end(), [&](const std::string& entry) {
    return entry.find(head) != std::string::npos;
  });
  if (it == list.end()) return 0;
  ClearItemList();
  const int result = SetSegmentCount(ParseCountAfterX(text));
  if (IDevDocCameraList* rows = CurrentDevDocHosts().cameraList) rows->UpdateDocumentState(*this);
  return result;
}

int CDevCtlDoc::CanChangeItem(int item, std::string& message) {
  IDevDocControlBar* bar = CurrentDevDocHosts().controlBar;
  return bar == nullptr ? 1 : bar->CanChangeItem(*this, item, message);
}

int CDevCtlDoc::GetParamErrorText(int column, std::string& error) {
  IDevDocControlBar* bar = CurrentDevDocHosts().controlBar;
  if (bar == nullptr) {
    error.clear();
    return 1;
  }
  return bar->CheckParamResult(*this, column, error);
}

}  // namespace pelmora
