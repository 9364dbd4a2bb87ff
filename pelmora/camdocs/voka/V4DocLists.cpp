// The VOKA Eye's selection lists, its context menu's greyed items and its property text.

#include "pelmora/camdocs/voka/V4Doc.h"
#include "pelmora/camdocs/voka/VokaTexts.h"
#include "pelmora/devdoc/docparams/CamPropety.h"

namespace pelmora {

namespace {

int V4Append(std::vector<std::string>& list, std::initializer_list<const char*> texts) {
  for (const char* text : texts) list.emplace_back(text);
  return 1;
}

}  // namespace

int CV4Doc::GetFrameSizeChoices(std::vector<std::string>& list) { return V4Append(list, {"360x412"}); }
int CV4Doc::GetPlayFrameSizeChoices(std::vector<std::string>& list) { return V4Append(list, {"360x412"}); }
int CV4Doc::GetKneeChoices(std::vector<std::string>& list) { return V4Append(list, {"ON"}); }
int CV4Doc::GetGainChoices(std::vector<std::string>& list) { return V4Append(list, {"0db", "+6db", "+12db"}); }
int CV4Doc::GetGammaChoices(std::vector<std::string>& list) { return V4Append(list, {"OFF", "LOW"}); }
int CV4Doc::GetEnhanceChoices(std::vector<std::string>& list) {
  return V4Append(list, {"OFF", "LOW", "NORMAL", "HIGH"});
}
int CV4Doc::GetTriggerSelectChoices(std::vector<std::string>& list) {
  return V4Append(list, {"START", "CENTER", "END", "CUSTOM"});
}
int CV4Doc::GetLowLightRateChoices(std::vector<std::string>& list) { return V4Append(list, {"15pps"}); }
int CV4Doc::GetServerModeChoices(std::vector<std::string>& list) { return V4Append(list, {"PLAY", "SETTING"}); }
int CV4Doc::GetSensorGainList(std::vector<std::string>& list) { return V4Append(list, {"0db", "6db", "12db"}); }
int CV4Doc::GetPlaySpeedList(std::vector<std::string>& list) {
  return V4Append(list, {"7", "6", "5", "4", "3", "2", "1", "0"});
}

int CV4Doc::GetRecChromaChoices(std::vector<std::string>& list) {
  list.push_back(GetRecChromaText());
  return 1;
}
int CV4Doc::GetPlayChromaChoices(std::vector<std::string>& list) {
  list.push_back(GetPlayChromaText());
  return 1;
}
int CV4Doc::GetSegmentChoices(std::vector<std::string>& list) {
  list.push_back(GetCurrentSegmentText());
  return 1;
}

int CV4Doc::GetRecWhiteBalanceChoices(std::vector<std::string>& list) {
  V4Append(list, {"3100K", "5000K", "9000K", "REG"});
  if (IsConnected() && IsStateView()) list.emplace_back("SET");
  return 1;
}

int CV4Doc::GetPlayWhiteBalanceChoices(std::vector<std::string>& list) {
  V4Append(list, {"3100K", "5000K", "9000K", "REG"});
  if (IsConnected() && IsStateReady()) list.emplace_back("SET");
  return 1;
}

int CV4Doc::GetLowLightChoices(std::vector<std::string>& list) {
  const size_t before = list.size();
  GetLowLightRateChoices(list);
  if (IsConnected() && GetLowLightRateText().empty()) list.resize(before);
  return 1;
}

int CV4Doc::GetShutterChoices(std::vector<std::string>& list) {
  if (!IsConnected()) return LoadShutterList(list) ? 1 : 0;
  if (m_pCtl == nullptr) return 1;
  const std::vector<std::string> entries = VokaSplitBlanks(ReadPlain(v4id::kShutterList));
  // The camera tells whether its first entry is offered.
  const bool firstOffered = ReadNumber(v4id::kFirstShutterOffered) != 0;
  for (size_t i = firstOffered ? 0 : 1; i < entries.size(); ++i) list.push_back(entries[i]);
  return entries.empty() ? 0 : 1;
}

int CV4Doc::GetRecRateChoices(std::vector<std::string>& list) {
  if (LoadFrameRateList(list)) return 1;
  if (m_pCtl == nullptr) return 0;
  const std::vector<std::string> entries = VokaSplitBlanks(ReadPlain(v4id::kFrameRateList));
  list.insert(list.end(), entries.begin(), entries.end());
  return entries.empty() ? 0 : 1;
}

int CV4Doc::GetPlayRecRateChoices(std::vector<std::string>& list) { return GetRecRateChoices(list); }

void CV4Doc::GetDisabledMenuItems(std::vector<int>& list) const {
  list.clear();
  if (IsConnected()) {
    const auto& locked = CurrentV4DocHosts().commandLocked;
    if (locked && locked()) {
      list = {2, 0, 3, 4, 5, 7};
      return;
    }
    if (IsStateReady() && !IsRecordingEmpty()) return;
    list.push_back(5);
    return;
  }
  list = {3, 4, 5};
}

std::string CV4Doc::GetPropertyText() {
  CCamPropetyV4 property(this);
  property.Update();
  return property.FormatText();
}

void CV4Doc::GetInformation(std::string& out) const { out = const_cast<CV4Doc*>(this)->GetPropertyText(); }

}  // namespace pelmora
