#include "pelmora/camdocs/camgrid/GridRowTexts.h"

#include <cstdio>
#include <cstdlib>

#include "common/camctl/KHubInfo.h"
#include "common/camctl/SyncStatusMask.h"
#include "pelmora/camdocs/camgrid/GridValueTexts.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora::gridrows {

namespace {

constexpr int kStringDegree = 852;
constexpr int kStringSync = 545;
constexpr int kStringNoSync = 546;
constexpr int kStringValid = 547;
constexpr int kStringInvalid = 548;
constexpr int kStringNone = 882;
constexpr int kStringConnected = 883;

std::string GridRowString(int id, const char* english) {
  std::string text = LoadString(id);
  return text.empty() ? std::string(english) : text;
}

}  // namespace

std::vector<std::string> IdentityTexts(CDevCtlDoc& doc) {
  return {doc.GetDeviceIdText(), CDevCtlDoc::GetModelDisplayName(doc.GetDeviceText()), doc.GetNicknameText()};
}

std::vector<std::string> IdentityAndState(CDevCtlDoc& doc) {
  std::vector<std::string> texts = IdentityTexts(doc);
  texts.push_back(doc.m_strState);
  return texts;
}

bool IsPlayDataMissing(CDevCtlDoc& doc) { return doc.IsMemoryEmpty() || doc.IsStateArm() || doc.IsStateRec(); }

bool ShowsTimes(CDevCtlDoc& doc) { return doc.GetFrameDisplayMode() != 0; }

std::string FrameText(int32_t frame) { return std::to_string(static_cast<long>(frame)); }

std::string PositionText(CDevCtlDoc& doc) {
  return ShowsTimes(doc) ? doc.GetPosTimeText() : FrameText(doc.GetCurrentPos().frame);
}

std::string RotationText(CDevCtlDoc& doc) {
  if (!doc.IsCameraConnected()) return kDash;
  int angle = doc.GetRotation();
  if ((doc.flipTopBottom != 0) != (doc.flipLeftRight != 0)) {
    if (angle == 90) angle = 270;
    else if (angle == 270) angle = 90;
  }
  return std::to_string(angle) + LoadString(kStringDegree);
}

std::string LiveDecimationText(CDevCtlDoc& doc) {
  // The live decimation is a JD document's own reading; every other camera answers "---".
  if (auto* jd = dynamic_cast<CZeloDoc*>(&doc)) return jd->GetLiveDecimationText();
  return doc.GetItemText(38);
}

std::string EstSelectText(CDevCtlDoc& doc) {
  if (auto* jd = dynamic_cast<CZeloDoc*>(&doc)) return jd->GetEstSelectText();
  return doc.GetLastEstModeText();
}

std::string DashWhenEmpty(const std::string& text) { return text.empty() ? std::string(kDash) : text; }

std::string LowLightText(CDevCtlDoc& doc) {
  if (!doc.IsCameraConnected()) return kDash;
  const std::string rate = doc.GetLowLightRateText();
  if (rate.empty()) return kDash;
  const int type = doc.GetDocType();
  if (type == 0 || type == 1 || type == 5) return doc.GetLowLightSwitchText() == "ON" ? rate : std::string("OFF");
  return rate;
}

AeTexts AutoExposureTexts(const std::string& aeText, const std::string& imageTriggerText, bool withCycle) {
  AeTexts out;
  const CAESettingParam ae(aeText);
  if (!ae.area.empty()) {
    out.aoi = ae.area;
    out.ae = AeDisplayText(ae);
    if (withCycle) out.cycle = FormatParamLong(ae);
  }
  const ImageTriggerParam trigger(imageTriggerText);
  if (!trigger.level.empty()) out.imageTrigger = FormatOnOffParamText(trigger);
  return out;
}

std::string RecPossibleText(CDevCtlDoc& doc) {
  if (!doc.IsCameraConnected()) return kDash;
  return ShowsTimes(doc) ? doc.GetRecPossibleText() : FrameText(doc.GetRecFrameCount());
}

std::string CustomTriggerText(CDevCtlDoc& doc) {
  if (!doc.IsCameraConnected()) return kDash;
  return ShowsTimes(doc) ? doc.GetCustomTriggerText() : FrameText(doc.GetTriggerValue());
}

std::vector<std::string> ConnectTexts(CDevCtlDoc& doc) {
  std::vector<std::string> texts = IdentityTexts(doc);
  texts.insert(texts.end(), {doc.GetIpAddressText(), doc.GetMacAddressText(), doc.GetCameraSerialText(),
                             doc.GetDeviceVersionText(), doc.GetMemorySizeText(), doc.GetMasterSlaveText(),
                             doc.GetMemorySegmentText(), LiveDecimationText(doc), RotationText(doc),
                             doc.GetFlipText()});
  return texts;
}

std::vector<std::string> RecSceneTexts(CDevCtlDoc& doc) {
  std::vector<std::string> texts = IdentityAndState(doc);
  texts.insert(texts.end(), {doc.GetCurrentSegmentText(), doc.GetRecSceneText(), doc.GetRecRateText(),
                             doc.GetFrameSizeText(),
                             doc.IsCameraConnected() ? doc.GetMultiBlockCountText() : std::string(kDash),
                             doc.GetRecMethodText(), doc.GetRecTriggerSelectText(), doc.GetRecShutterText(),
                             LowLightText(doc)});
  return texts;
}

std::vector<std::string> RecImageTexts(CDevCtlDoc& doc) {
  return {doc.GetRecGainText(),    doc.GetRecGammaText(), doc.GetRecWhiteBalanceText(),
          doc.GetRecEnhanceText(), DashWhenEmpty(doc.GetRecKneeText()),
          doc.GetRecChromaText(),  doc.GetRecMessageText(), RecPossibleText(doc), CustomTriggerText(doc)};
}

std::vector<std::string> PlaySceneTexts(CDevCtlDoc& doc) {
  std::vector<std::string> texts = IdentityAndState(doc);
  texts.insert(texts.end(), {PositionText(doc), doc.GetCurrentSegmentText(), doc.GetPlaySceneText(),
                             doc.GetPlayRecRateText(), doc.GetPlayFrameSizeText(), doc.GetBlockCountText(),
                             doc.GetPlayRecMethodText(), doc.GetPlayShutterText()});
  return texts;
}

std::vector<std::string> MissingPlay3Row(CDevCtlDoc& doc, int starsAfterSegment) {
  std::vector<std::string> texts = IdentityAndState(doc);
  texts.push_back(kMissing);
  texts.push_back(doc.GetCurrentSegmentText());
  texts.insert(texts.end(), static_cast<size_t>(starsAfterSegment), kMissing);
  return texts;
}

std::string IntensifierText(const std::string& text, const std::vector<std::string>& choices) {
  if (text != "CUSTOM") return text;
  for (size_t i = 0; i < choices.size(); ++i) {
    if (choices[i] != "CUSTOM") continue;
    return i == 0 ? std::string(kDash) : choices[i - 1];
  }
  return choices.empty() ? std::string(kDash) : choices.front();
}

std::vector<std::string> RecIIRow(CDevCtlDoc& doc) {
  std::vector<std::string> texts = IdentityAndState(doc);
  std::vector<std::string> gates, gains;
  doc.GetItemList(40, gates);
  doc.GetItemList(41, gains);
  texts.push_back(IntensifierText(doc.GetRecGateText(), gates));
  texts.push_back(IntensifierText(doc.GetRecIiGainText(), gains));
  texts.push_back(doc.GetRecSingleMultiText());
  return texts;
}

std::vector<std::string> Play1Row(CDevCtlDoc& doc, bool withMatrixAndLut) {
  std::vector<std::string> texts = IdentityAndState(doc);
  const size_t values = withMatrixAndLut ? 9 : 7;
  if (IsPlayDataMissing(doc)) {
    texts.insert(texts.end(), values, kMissing);
    return texts;
  }
  texts.push_back(PositionText(doc));
  texts.push_back(doc.GetPlayGainText());
  texts.push_back(doc.GetPlayGammaText());
  texts.push_back(doc.GetPlayWhiteBalanceText());
  texts.push_back(doc.GetPlayEnhanceText());
  texts.push_back(DashWhenEmpty(doc.GetPlayKneeText()));
  texts.push_back(doc.GetPlayChromaText());
  if (withMatrixAndLut) {
    texts.push_back(doc.GetPlayRgbMatrixEnableText());
    texts.push_back(doc.GetPlayLuminanceText());
  }
  return texts;
}

std::vector<std::string> Play2Row(CDevCtlDoc& doc, const std::string& triggerTime) {
  std::vector<std::string> texts = IdentityAndState(doc);
  if (IsPlayDataMissing(doc)) {
    texts.insert(texts.end(), 7, kMissing);
    return texts;
  }
  texts.push_back(doc.GetPlayTriggerSelectText());
  texts.push_back(triggerTime);
  if (ShowsTimes(doc)) {
    texts.push_back(doc.GetPlayStartText());
    texts.push_back(doc.GetPlayEndText());
    texts.push_back(doc.GetRecStartText());
    texts.push_back(doc.GetRecEndText());
  } else {
    texts.push_back(FrameText(doc.GetRangeStart().frame));
    texts.push_back(FrameText(doc.GetRangeEnd().frame));
    texts.push_back(FrameText(doc.GetFirstPos().frame));
    texts.push_back(FrameText(doc.GetLastPos().frame));
  }
  texts.push_back(doc.m_strSaveStatus);
  return texts;
}

std::vector<std::string> PlayIIRow(CDevCtlDoc& doc) {
  std::vector<std::string> texts = IdentityAndState(doc);
  texts.push_back(doc.GetPosTimeText());
  if (IsPlayDataMissing(doc)) {
    texts.insert(texts.end(), 3, kMissing);
    return texts;
  }
  const std::string gate = doc.GetPlayGateText();
  texts.push_back(gate == "CUSTOM" ? std::to_string(doc.GetPlayGateCustom()) + "ns" : gate);
  const std::string gain = doc.GetPlayIiGainText();
  texts.push_back(gain == "CUSTOM" ? std::to_string(doc.GetPlayIntensifierGainCustom()) : gain);
  texts.push_back(doc.GetPlaySingleMultiText());
  return texts;
}

std::vector<std::string> CompsRow(CDevCtlDoc& doc) {
  const CTormavexJdTblCmpst& entry = doc.m_tableEntry;
  std::vector<std::string> texts = IdentityTexts(doc);
  if (entry.devType.find("voka") != std::string::npos) {
    texts[1] = entry.devType;
    texts.insert(texts.end(), 14, kDash);
    return texts;
  }
  if (entry.IsQvSeries()) {
    texts.push_back(kDash);
    // Only "ON" is settled; every other IRIG text shows "---".
    texts.push_back(doc.GetIrigText() == "ON" ? GridRowString(kStringValid, "Valid") : std::string(kDash));
    texts.insert(texts.end(), 11, kDash);
    texts.push_back(doc.GetCameraSerialText());
    return texts;
  }
  if (!entry.IsJdSeries()) return {};
  const CSyncStatusMaskParam status(doc.GetSyncStatusText());
  const CSyncStatusMaskParam mask(doc.GetSyncMaskText());
  CKHubPathInfo path;
  path.Parse(doc.GetHubPathText(), doc.GetCidText(), entry.devType, doc.GetNicknameText(), doc.GetDisplayName());
  auto sync = [&](int flag) {
    if (!mask.flags[flag]) return std::string(" ");
    return status.flags[flag] ? GridRowString(kStringSync, "Sync") : GridRowString(kStringNoSync, "No Sync");
  };
  std::string syncText = sync(4);
  if (doc.IsSyncOn()) syncText = GridRowString(kStringSync, "Sync");
  texts.push_back(syncText);
  texts.push_back(!mask.flags[0] ? GridRowString(kStringNone, "None")
                                 : status.flags[0] ? GridRowString(kStringValid, "Valid")
                                                   : GridRowString(kStringInvalid, "Invalid"));
  texts.push_back(sync(1));
  const std::string connected = GridRowString(kStringConnected, "connected");
  texts.push_back(path.master.hubId);
  texts.push_back(path.master.portDigit);
  texts.push_back(path.master.portName);
  texts.push_back(path.master.state == "C" ? connected : std::string(" "));
  texts.push_back(sync(2));
  texts.push_back(path.slave.hubId);
  texts.push_back(path.slave.portDigit);
  texts.push_back(path.slave.portName);
  texts.push_back(path.slave.state == "C" ? connected : std::string(" "));
  texts.push_back(sync(3));
  texts.push_back(doc.GetCameraSerialText());
  return texts;
}

}  // namespace pelmora::gridrows
