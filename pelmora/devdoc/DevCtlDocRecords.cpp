// The offline REC_PARAM and PLAY_PARAM records: which camera a record belongs to, sending a
// record setting by setting, the offline texts, and the entries of recording-parameter files.

#include <cstdio>
#include <functional>

#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/settings/PlayRecParam.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace {
// REC_PARAM items.
enum RecItem {
  kRecNickname = 0, kRecIpAddress = 1, kRecCid = 2, kRecId = 3, kRecDevType = 4,
  kRecScene = 6, kRecEventFrame = 7, kRecLowLight = 8, kRecChroma = 9, kRecComment = 10,
  kRecEnhance = 11, kRecFrameRate = 12, kRecFrameSize = 13, kRecGain = 14, kRecGamma = 15,
  kRecKnee = 16, kRecShutter = 17, kRecShutterValue = 18, kRecTrigger = 19, kRecTriggerValue = 20,
  kRecWb = 21,
};
// PLAY_PARAM items.
enum PlayItem {
  kPlayChroma = 6, kPlayComment = 7, kPlayEnhance = 8, kPlayGain = 9, kPlayGamma = 10,
  kPlayKnee = 11, kPlayWb = 12, kPlayBeginTime = 13, kPlayEndTime = 14, kPlayTrgOffset = 16,
};
constexpr int kStringSettingParameters = 12;

bool ItemEquals(const CItemParamFile& record, int item, const std::string& value) {
  std::string text;
  return record.GetItem(item, text) && text == value;
}

// Runs every setter of the list whose item is present; 1 when all succeeded (or none ran),
// else 0.
template <typename Record, typename Step>
int SendItems(const Record& record, std::initializer_list<Step> steps) {
  int result = 1;
  for (const Step& step : steps) {
    std::string text;
    if (!record.GetItem(step.item, text) || !HoldsValue(text)) continue;
    if (step.send(text) == 0) result = 0;
  }
  return result;
}

struct SendStep {
  int item;
  std::function<int(const std::string&)> send;
};
}  // namespace

bool CDevCtlDoc::IsOwnRecParam(const CRecParam& record) {
  return ItemEquals(record, kRecNickname, GetNicknameText()) &&
         ItemEquals(record, kRecCid, GetCidText()) &&
         ItemEquals(record, kRecDevType, GetModelCodeText());
}

bool CDevCtlDoc::IsOwnPlayParam(const CPlayParam& record) {
  return ItemEquals(record, 0, GetNicknameText()) && ItemEquals(record, 2, GetCidText()) &&
         ItemEquals(record, 4, GetModelCodeText()) && !IsMemoryEmpty();
}

int CDevCtlDoc::SendRecParam(bool close) {
  // A record of another camera is not sent, and that is not a success.
  if (!IsOwnRecParam(m_recParam)) return -1;
  IDevDocMainFrame* frame = CurrentDevDocHosts().mainFrame;
  if (frame != nullptr)
    frame->ShowMessageWindow(FormatText(LoadString(kStringSettingParameters).c_str(),
                                        GetDisplayName().c_str()));
  const int result = SendItems<CRecParam, SendStep>(
      m_recParam,
      {{kRecEventFrame, [this](const std::string& t) { return SetEventRecording(t == "TRUE"); }},
       {kRecLowLight, [this](const std::string& t) { return SetLowLightText(t); }},
       {kRecChroma, [this](const std::string& t) { return SetChromaText(t); }},
       {kRecComment, [this](const std::string& t) { return SetRecMessageText(t); }},
       {kRecEnhance, [this](const std::string& t) { return SetEnhanceText(t); }},
       {kRecFrameSize, [this](const std::string& t) { return SetFrameSizeText(t); }},
       {kRecFrameRate, [this](const std::string& t) { return SetRecordRateText(t); }},
       {kRecGain, [this](const std::string& t) { return SetGainText(t); }},
       {kRecGamma, [this](const std::string& t) { return SetGammaText(t); }},
       {kRecKnee, [this](const std::string& t) { return SetKneeText(t); }},
       {kRecShutterValue, [this](const std::string& t) { return SetShutterText(t); }},
       {kRecShutter, [this](const std::string& t) { return SetShutterText(t); }},
       {kRecTrigger, [this](const std::string& t) { return SetTriggerPosText(t); }},
       {kRecWb, [this](const std::string& t) { return SetWhiteBalanceText(t); }}});
  if (close && frame != nullptr) frame->CloseMessageWindow();
  return result;
}

int CDevCtlDoc::SendPlayParam(bool close) {
  if (!IsOwnPlayParam(m_playParam)) return -1;
  IDevDocMainFrame* frame = CurrentDevDocHosts().mainFrame;
  if (frame != nullptr)
    frame->ShowMessageWindow(FormatText(LoadString(kStringSettingParameters).c_str(),
                                        GetDisplayName().c_str()));
  const int result = SendItems<CPlayParam, SendStep>(
      m_playParam,
      {{kPlayChroma, [this](const std::string& t) { return SetPlayChromaText(t); }},
       {kPlayComment, [this](const std::string& t) { return SetPlayRecMessageText(t); }},
       {kPlayEnhance, [this](const std::string& t) { return SetPlayEnhanceText(t); }},
       {kPlayGain, [this](const std::string& t) { return SetPlayGainText(t); }},
       {kPlayGamma, [this](const std::string& t) { return SetPlayGammaText(t); }},
       {kPlayKnee, [this](const std::string& t) { return SetPlayKneeText(t); }}});
  if (frame != nullptr) {
    const FramePos first = GetRangeStart(), last = GetRangeEnd();
    frame->ShowRangeTexts(std::to_string(first.frame), std::to_string(last.frame));
    if (close) frame->CloseMessageWindow();
  }
  return result;
}

int CDevCtlDoc::SetPlayParamBeginTime(double seconds) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3lf", seconds);
  m_playParam.SetItem(kPlayBeginTime, text);
  return 1;
}

int CDevCtlDoc::SetPlayParamEndTime(double seconds) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3lf", seconds);
  m_playParam.SetItem(kPlayEndTime, text);
  return 1;
}

int CDevCtlDoc::SetPlayParamTrgOffset(int32_t offset) {
  m_playParam.SetItem(kPlayTrgOffset, std::to_string(offset));
  return 1;
}

// ---- offline texts ----

bool CDevCtlDoc::GetOfflineRecText(int item, std::string& out) {
  if (IsCameraConnected()) return false;
  return m_recParam.GetItem(item, out);
}

bool CDevCtlDoc::GetOfflinePlayText(int item, std::string& out) {
  if (IsCameraConnected()) return false;
  return m_playParam.GetItem(item, out);
}

std::string CDevCtlDoc::OfflineRecTextOrDash(int item) {
  std::string text;
  return GetOfflineRecText(item, text) ? text : "---";
}

std::string CDevCtlDoc::OfflinePlayTextOrDash(int item) {
  std::string text;
  return GetOfflinePlayText(item, text) ? text : "---";
}

std::string CDevCtlDoc::GetDeviceIdText() { return OfflineRecTextOrDash(kRecId); }
std::string CDevCtlDoc::GetRecSceneText() { return OfflineRecTextOrDash(kRecScene); }
std::string CDevCtlDoc::GetRecGainText() { return OfflineRecTextOrDash(kRecGain); }
std::string CDevCtlDoc::GetRecChromaText() { return OfflineRecTextOrDash(kRecChroma); }
std::string CDevCtlDoc::GetRecWhiteBalanceText() { return OfflineRecTextOrDash(kRecWb); }
std::string CDevCtlDoc::GetRecKneeText() { return OfflineRecTextOrDash(kRecKnee); }
std::string CDevCtlDoc::GetRecEnhanceText() { return OfflineRecTextOrDash(kRecEnhance); }
std::string CDevCtlDoc::GetRecGammaText() { return OfflineRecTextOrDash(kRecGamma); }
std::string CDevCtlDoc::GetRecMessageText() { return OfflineRecTextOrDash(kRecComment); }
std::string CDevCtlDoc::GetRecCustomShutterText() { return OfflineRecTextOrDash(kRecShutterValue); }
std::string CDevCtlDoc::GetPlayWhiteBalanceText() { return OfflinePlayTextOrDash(kPlayWb); }
std::string CDevCtlDoc::GetPlayGammaText() { return OfflinePlayTextOrDash(kPlayGamma); }
std::string CDevCtlDoc::GetPlayEnhanceText() { return OfflinePlayTextOrDash(kPlayEnhance); }
std::string CDevCtlDoc::GetPlayKneeText() { return OfflinePlayTextOrDash(kPlayKnee); }
std::string CDevCtlDoc::GetPlayMessageText() { return OfflinePlayTextOrDash(kPlayComment); }
std::string CDevCtlDoc::GetPlayGainText() { return OfflinePlayTextOrDash(kPlayGain); }
std::string CDevCtlDoc::GetPlayChromaText() { return OfflinePlayTextOrDash(kPlayChroma); }

// ---- recording-parameter file entries ----

bool CDevCtlDoc::IsOwnRecFileEntry(const CZeloParam& entry) const {
  return entry.nickname == m_tableEntry.name && entry.cid == m_tableEntry.cid &&
         entry.ipAddress == m_tableEntry.ipAddress;
}

bool CDevCtlDoc::HasOwnRecFileEntry() const {
  IDevDocApp* app = CurrentDevDocHosts().app;
  if (app == nullptr) return false;
  for (const CZeloParam& e : app->RecFileEntries())
    if (IsOwnRecFileEntry(e)) return true;
  return false;
}

int CDevCtlDoc::ApplyRecFileEntry(const std::string& path) {
  m_recFileUnsetKeys.clear();
  IDevDocApp* app = CurrentDevDocHosts().app;
  if (app == nullptr) return 1;
  // A file that cannot be read applies nothing (the list still holds an older file's entries).
  if (!path.empty() && !app->LoadRecFile(path)) return 0;
  for (const CZeloParam& e : app->RecFileEntries()) {
    if (!IsOwnRecFileEntry(e)) continue;
    // Only what the file holds is set: a key it lacks, an empty value or the "---" of a setting
    // the camera that saved it lacks leaves the camera's own setting as it is. A setting the
    // camera refuses is named.
    const auto take = [&](const char* key, const std::string& text, const std::function<int()>& set) {
      if (!e.HoldsValue(key, text)) return;
      if (set() == 0) m_recFileUnsetKeys.push_back(key);
    };
    take("ID", e.id, [&] { return SetDeviceId(e.id); });
    take("FRAME_RATE_STR", e.frameRateText, [&] { return SetRecordRateText(e.frameRateText); });
    take("FRAME_SIZE_STR", e.frameSizeText, [&] { return SetFrameSizeText(e.frameSizeText); });
    take("ENHANCE", e.enhance, [&] { return SetEnhanceText(e.enhance); });
    take("GAMMA", e.gamma, [&] { return SetGammaText(e.gamma); });
    take("GAIN", e.gain, [&] { return SetGainText(e.gain); });
    take("WB", e.wb, [&] { return SetWhiteBalanceText(e.wb); });
    take("CHROMA", e.chroma, [&] { return SetChromaText(e.chroma); });
    take("KNEE", e.knee, [&] { return SetKneeText(e.knee); });
    take("COMMENT", e.comment, [&] { return SetRecMessageText(e.comment); });
    take("SHUTTER_VAL", e.shutterValue, [&] { return SetRecFileShutterValue(e.shutterValue); });
    take("SHUTTER", e.shutter, [&] { return SetShutterText(e.shutter); });
    take("TRIGGER", e.trigger, [&] { return SetTriggerPosText(e.trigger); });
    take("TRIGGER_VAL", std::to_string(e.triggerValue), [&] { return SetTriggerValue(e.triggerValue); });
    // The method of a file of the older layout is its event-frame switch.
    take(e.Holds("REC_METHOD") ? "REC_METHOD" : "EVTFRM_ENB", e.recMethod,
         [&] { return SetRecMethodAndBlocks(e.recMethod, e.recBlockCount); });
    if (!GetLowLightRateText().empty()) take("LOWLIGHT", e.lowLight, [&] { return SetLowLightText(e.lowLight); });
    if (TakesRecFileSegment()) take("CURSEG", e.curSeg, [&] { return SelectSegmentText(e.curSeg, false); });
    if (TakesRecFileEstMode()) take("ESTMODE", e.estMode, [&] { return SetEstModeText(e.estMode); });
    if (!TakesRecFileLut()) continue;
    take("LUT_SEL", e.lutSel, [&] { return SetLutSelect(e.lutSel); });
    if (e.Holds("LUT_CUSTOM_MIN") && e.Holds("LUT_CUSTOM_MAX") && e.Holds("LUT_CUSTOM_GAMMA") &&
        e.lutCustomMin != -1 && e.lutCustomMax != -1 && e.lutCustomGamma != -1) {
      CCustomLutParam lut(1);
      lut.value1 = e.lutCustomMin;
      lut.value2 = e.lutCustomMax;
      lut.value3 = e.lutCustomGamma;
      if (SetCustomLut(lut) == 0) m_recFileUnsetKeys.push_back("LUT_CUSTOM");
    }
  }
  return m_recFileUnsetKeys.empty() ? 1 : kPartlySetRecFile;
}

void CDevCtlDoc::FillCameraRecord(CZeloParam& entry) {
  entry.nickname = m_tableEntry.name;
  entry.ipAddress = m_tableEntry.ipAddress;
  entry.devType = m_tableEntry.devType;
  entry.cid = m_tableEntry.cid;
  entry.drpVersion = GetDeviceVersionText();
  entry.id = GetDeviceIdText();
  entry.frameRateText = GetRecRateText();
  entry.frameSizeText = GetFrameSizeText();
  entry.enhance = GetRecEnhanceText();
  entry.gamma = GetRecGammaText();
  entry.gain = GetRecGainText();
  entry.wb = GetRecWhiteBalanceText();
  entry.chroma = GetRecChromaText();
  entry.knee = GetRecKneeText();
  entry.comment = GetRecMessageText();
  entry.shutter = GetRecShutterText();
  entry.shutterValue = GetRecCustomShutterText();
  entry.trigger = GetRecTriggerSelectText();
  entry.triggerValue = GetTriggerValue();
  entry.lowLight = GetLowLightRecordText();
  entry.recMethod = GetRecMethodText();
  entry.recBlockCount = GetMultiBlockCountText();
}

}  // namespace pelmora
