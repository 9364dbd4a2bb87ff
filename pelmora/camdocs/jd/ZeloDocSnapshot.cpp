// The recording settings of a JD camera as a recording-parameter file (".rec", section
// REC_PARAM): saved from the camera, applied back to the camera the file names, and the entries
// of a per-camera parameter file applied to their camera.

#include <cstdlib>
#include <functional>
#include <string>

#include "common/camctl/ZeloCtl.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "platform/com/dispatch_driver.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace pelmora {

namespace {

// REC_PARAM items by index.
enum JdRecItem {
  kJdRecNickname = 0, kJdRecIpAddress = 1, kJdRecCid = 2, kJdRecId = 3, kJdRecDevType = 4,
  kJdRecDrpVersion = 5, kJdRecEventFrame = 7, kJdRecLowLight = 8, kJdRecChroma = 9,
  kJdRecComment = 10, kJdRecEnhance = 11, kJdRecFrameRate = 12, kJdRecFrameSize = 13,
  kJdRecGain = 14, kJdRecGamma = 15, kJdRecKnee = 16, kJdRecShutter = 17, kJdRecShutterValue = 18,
  kJdRecTrigger = 19, kJdRecTriggerValue = 20, kJdRecWb = 21, kJdRecCurSeg = 22,
  kJdRecEstMode = 23,
};
// Model features (the document's option flags).
constexpr uint32_t kJdFeatureSegments = 1;
constexpr uint32_t kJdFeatureEst = 2;

bool JdRecItemIs(const CRecParam& set, int item, const std::string& value) {
  std::string text;
  return set.GetItem(item, text) && text == value;
}

// A decimal text as a 32-bit value; false for anything else.
bool JdParseLong(const std::string& text, int32_t& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long long parsed = std::strtoll(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != '\0' || parsed < INT32_MIN || parsed > INT32_MAX) return false;
  value = static_cast<int32_t>(parsed);
  return true;
}

}  // namespace

CRecParam& CZeloDoc::AppRecParam() {
  static CRecParam set;
  return set;
}

std::string& CZeloDoc::AppRecParamFolder() {
  static std::string folder;
  return folder;
}

bool CZeloDoc::MatchesRecParam(const CRecParam& set) const {
  return JdRecItemIs(set, kJdRecNickname, m_tableEntry.name) &&
         JdRecItemIs(set, kJdRecDevType, m_tableEntry.devType) &&
         JdRecItemIs(set, kJdRecIpAddress, m_tableEntry.ipAddress) &&
         JdRecItemIs(set, kJdRecCid, m_tableEntry.cid);
}

bool CZeloDoc::SaveRecParam(const std::string& path) {
  if (path.empty()) return false;
  CRecParam& set = AppRecParam();
  set.SetItem(kJdRecNickname, m_tableEntry.name);
  set.SetItem(kJdRecIpAddress, m_tableEntry.ipAddress);
  set.SetItem(kJdRecCid, m_tableEntry.cid);
  set.SetItem(kJdRecId, GetDeviceIdText());
  set.SetItem(kJdRecDevType, m_tableEntry.devType);
  std::string version;
  if (m_pZeloCtl != nullptr && m_pZeloCtl->HasControl()) {
    try {
      m_pZeloCtl->SetSelect(Node());
      version = m_pZeloCtl->GetDrpVersion();
    } catch (const platform::com::ComException& error) {
      // The version is information only: the file is still written, without it.
      ulvo::DebugOutput("CZeloDoc::SaveRecParam: DrpVersion unreadable (%s)\n", error.what());
    }
  }
  set.SetItem(kJdRecDrpVersion, version);
  set.SetItem(kJdRecEventFrame, GetEventFrameEnable() ? "TRUE" : "FALSE");
  set.SetItem(kJdRecLowLight, GetLowLightRateText());
  set.SetItem(kJdRecChroma, GetRecChromaText());
  set.SetItem(kJdRecComment, GetRecMessageText());
  set.SetItem(kJdRecEnhance, GetRecEnhanceText());
  set.SetItem(kJdRecFrameRate, GetRecRateText());
  set.SetItem(kJdRecFrameSize, GetFrameSizeText());
  set.SetItem(kJdRecGain, GetRecGainText());
  set.SetItem(kJdRecGamma, GetRecGammaText());
  set.SetItem(kJdRecKnee, GetRecKneeText());
  set.SetItem(kJdRecShutter, GetRecShutterText());
  set.SetItem(kJdRecShutterValue, GetRecCustomShutterText());
  set.SetItem(kJdRecTrigger, GetRecTriggerSelectText());
  set.SetItem(kJdRecTriggerValue, std::to_string(GetTriggerValue()));
  set.SetItem(kJdRecWb, GetRecWhiteBalanceText());
  // Items the model has no setting for keep what the set held (the last file loaded).
  if ((m_nOptionFlags & kJdFeatureSegments) != 0)
    set.SetItem(kJdRecCurSeg, std::to_string(GetCurrentSegment()));
  if ((m_nOptionFlags & kJdFeatureEst) != 0) set.SetItem(kJdRecEstMode, GetEstModeText());
  return set.Save(path);
}

int CZeloDoc::LoadRecParam(const std::string& path) {
  CRecParam& set = AppRecParam();
  if (!path.empty() && !set.Load(path)) return 0;
  // A file of another camera is not sent to this one, and that is not a success.
  if (!MatchesRecParam(set)) return -1;
  struct Step {
    int item;
    std::function<int(const std::string&)> send;
  };
  const Step steps[] = {
      {kJdRecEventFrame, [this](const std::string& t) { return SetEventFrame(t == "TRUE"); }},
      {kJdRecLowLight, [this](const std::string& t) { return SetLowLightText(t); }},
      {kJdRecChroma, [this](const std::string& t) { return SetChromaText(t); }},
      {kJdRecComment, [this](const std::string& t) { return SetRecMessageText(t); }},
      {kJdRecEnhance, [this](const std::string& t) { return SetEnhanceText(t); }},
      {kJdRecFrameRate, [this](const std::string& t) { return SetRecordRateText(t); }},
      {kJdRecFrameSize, [this](const std::string& t) { return SetFrameSizeText(t); }},
      {kJdRecGain, [this](const std::string& t) { return SetGainText(t); }},
      {kJdRecGamma, [this](const std::string& t) { return SetGammaText(t); }},
      {kJdRecKnee, [this](const std::string& t) { return SetKneeText(t); }},
      // The custom value first, so that a "CUSTOM" selection takes it.
      {kJdRecShutterValue, [this](const std::string& t) { return SetShutterText(t); }},
      {kJdRecShutter, [this](const std::string& t) { return SetShutterText(t); }},
      {kJdRecTrigger, [this](const std::string& t) { return SetTriggerPosText(t); }},
      {kJdRecTriggerValue,
       [this](const std::string& t) {
         int32_t value = 0;
         return JdParseLong(t, value) ? SetTriggerValue(value) : 0;
       }},
      {kJdRecWb, [this](const std::string& t) { return SetWhiteBalanceText(t); }},
      {kJdRecCurSeg,
       [this](const std::string& t) {
         return (m_nOptionFlags & kJdFeatureSegments) != 0 ? SelectSegmentText(t, false) : 1;
       }},
      {kJdRecEstMode,
       [this](const std::string& t) {
         return (m_nOptionFlags & kJdFeatureEst) != 0 ? SetEstModeText(t) : 1;
       }},
  };
  // Every setting is tried on its own; one the camera did not take (or a camera gone meanwhile)
  // makes the whole a failure, and the record names it.
  set.unsetKeys.clear();
  for (const Step& step : steps) {
    std::string text;
    // What the file does not hold leaves the camera's setting as it is.
    if (!set.GetItem(step.item, text) || !HoldsValue(text)) continue;
    if (step.send(text) == 0) set.unsetKeys.push_back(set.KeyName(step.item));
  }
  return set.unsetKeys.empty() ? 1 : -2;
}

bool CZeloDoc::TakesRecFileSegment() const { return (m_nOptionFlags & kJdFeatureSegments) != 0; }
bool CZeloDoc::TakesRecFileEstMode() const { return (m_nOptionFlags & kJdFeatureEst) != 0; }

int CZeloDoc::SelectSegmentText(const std::string& text, bool withProgress) {
  int32_t segment = 0;
  if (!JdParseLong(text, segment)) return 0;
  if (IDevDocControlBar* bar = CurrentDevDocHosts().controlBar)
    return bar->SelectDocSegment(*this, segment, withProgress);
  return SelectSegment(segment);
}

}  // namespace pelmora
