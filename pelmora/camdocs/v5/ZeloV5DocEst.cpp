// External synchronisation (EST) of a QV camera: R_ESTMODE and P_ESTMODE hold three words,
// the mode (OFF, ON, EST1, EST2) and two polarities (POSI, NEGA). A QV-3 camera has no EST1: any
// mode other than OFF is written as EST2 there. The document remembers the last EST mode that
// was switched on so that leaving internal sync restores it.
#include <string>
#include <vector>

#include "pelmora/camdocs/v5/SettingIds.h"
#include "pelmora/camdocs/v5/SettingTextUtil.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

using namespace v5text;

namespace {

bool IsEstOnMode(const std::string& mode) {
  return mode == "ON" || mode == "EST1" || mode == "EST2";
}

bool IsPolarityWord(const std::string& text) { return text == "POSI" || text == "NEGA"; }

// The word of a three-word EST text (0 mode, 1 and 2 the polarities); "" when the text is not
// three words.
std::string EstWord(const std::string& text, int index) {
  const CESTParam param(text);
  return index == 0 ? param.mode : index == 1 ? param.polarity1 : param.polarity2;
}

}  // namespace

bool CZeloV5Doc::IsQv3Camera() const { return Contains(m_tableEntry.devType, "qv3"); }

// ---- the words ----

std::string CZeloV5Doc::GetEstModeText() {
  if (!IsCameraConnected()) return "---";
  return EstWord(GetParamText(v5set::kRecEstMode), 0);
}

std::string CZeloV5Doc::GetEstPolarity1Text() {
  if (!IsCameraConnected()) return "---";
  return EstWord(GetParamText(v5set::kRecEstMode), 1);
}

std::string CZeloV5Doc::GetEstPolarity2Text() {
  if (!IsCameraConnected()) return "---";
  return EstWord(GetParamText(v5set::kRecEstMode), 2);
}

std::string CZeloV5Doc::GetPlayEstModeText() {
  if (!IsCameraConnected()) return "---";
  return EstWord(GetParamText(v5set::kPlayEstMode), 0);
}

std::string CZeloV5Doc::GetPlayEstPolarity1Text() {
  if (!IsCameraConnected()) return "---";
  return EstWord(GetParamText(v5set::kPlayEstMode), 1);
}

std::string CZeloV5Doc::GetPlayEstPolarity2Text() {
  if (!IsCameraConnected()) return "---";
  return EstWord(GetParamText(v5set::kPlayEstMode), 2);
}

CESTParam CZeloV5Doc::GetESTParam() {
  if (!IsCameraConnected()) return CESTParam();
  CESTParam param(GetParamText(v5set::kRecEstMode));
  if (IsQv3Camera()) param.polarity1 = "---";
  return param;
}

bool CZeloV5Doc::IsEstOn() { return IsEstOnMode(GetEstModeText()); }

std::string CZeloV5Doc::GetEstKindText() {
  const std::string mode = GetEstModeText();
  if (mode == "EST1") return "EST1";
  if (mode == "EST2" || mode == "ON") return "EST2";
  return "---";
}

// ---- captions ----

std::string CZeloV5Doc::EstCaptionOf(const std::string& mode) {
  if (IsEstOnMode(mode))
    return LoadString(GetEstSyncText() == "CLK" ? v5set::kStringAestSync : v5set::kStringEstSync);
  if (mode == "OFF") return LoadString(v5set::kStringInternalSync);
  return "---";
}

std::string CZeloV5Doc::GetEstSyncCaption() { return EstCaptionOf(GetEstModeText()); }

std::string CZeloV5Doc::GetRecSyncCaption() { return GetEstSyncCaption(); }

std::string CZeloV5Doc::GetPlaySyncCaption() {
  if (GetPlayEstSyncText() == "CLK") return LoadString(v5set::kStringAestSync);
  const std::string mode = GetPlayEstModeText();
  if (IsEstOnMode(mode)) return LoadString(v5set::kStringEstSync);
  if (mode == "OFF") return LoadString(v5set::kStringInternalSync);
  return "---";
}

// ---- writes ----

// Succeeds without a write when the camera already holds the text.
int CZeloV5Doc::WriteEstText(const std::string& text) {
  if (GetParamText(v5set::kRecEstMode) == text) return 1;
  if (!IsCameraConnected()) return 0;
  return SetParamText(v5set::kRecEstMode, text);
}

int CZeloV5Doc::SetEstModeText(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  const std::string asked = TrimBlanks(text);
  if (asked != "ON" && asked != "OFF" && asked != "EST1" && asked != "EST2") return 0;
  CESTParam param(GetParamText(v5set::kRecEstMode));
  param.mode = IsQv3Camera() && asked != "OFF" ? std::string("EST2") : asked;
  const std::string formatted = param.Format();
  if (formatted.empty()) return 0;
  if (WriteEstText(formatted) == 0) return 0;
  // The mode is remembered as the caller named it (a QV-3 keeps "EST1" although it is sent
  // "EST2"); blanks around it would make any mode read as "EST1".
  RememberEstMode(asked);
  return 1;
}

int CZeloV5Doc::SetEstSyncCaption(const std::string& caption) {
  std::string mode;
  if (caption == LoadString(v5set::kStringInternalSync)) {
    mode = "OFF";
  } else {
    mode = GetLastEstModeText();
    if (mode == "---") mode = "EST1";
  }
  return SetEstModeText(mode);
}

int CZeloV5Doc::SetESTSettings(const std::string& mode, const std::string& polarity1,
                               const std::string& polarity2) {
  if (!IsCameraConnected()) return 0;
  CESTParam param(GetParamText(v5set::kRecEstMode));
  const auto given = [](const std::string& word) { return !word.empty() && word != "---"; };
  if (given(mode)) param.mode = IsQv3Camera() && mode != "OFF" ? std::string("EST2") : mode;
  if (given(polarity1)) param.polarity1 = polarity1;
  if (given(polarity2)) param.polarity2 = polarity2;
  const std::string formatted = param.Format();
  if (formatted.empty() || WriteEstText(formatted) == 0) return 0;
  RememberEstMode(param.mode);
  return 1;
}

int CZeloV5Doc::SetEstParamText(const std::string& text) {
  const CESTParam param(text);
  return SetESTSettings(param.mode, param.polarity1, param.polarity2);
}

// Only the two polarity words are taken here; the mode stays.
int CZeloV5Doc::SetEstPolarityWord(int index, const std::string& text) {
  if (!IsCameraConnected()) return 0;
  const std::string word = TrimBlanks(text);
  if (!IsPolarityWord(word)) return 0;
  CESTParam param(GetParamText(v5set::kRecEstMode));
  (index == 1 ? param.polarity1 : param.polarity2) = word;
  const std::string formatted = param.Format();
  if (formatted.empty()) return 0;
  return WriteEstText(formatted);
}

int CZeloV5Doc::SetEstPolarity1Text(const std::string& text) { return SetEstPolarityWord(1, text); }
int CZeloV5Doc::SetEstPolarity2Text(const std::string& text) { return SetEstPolarityWord(2, text); }

// ---- the remembered mode ----

void CZeloV5Doc::RememberEstMode(const std::string& mode) {
  if (m_strLastEstMode.empty() || (mode != "OFF" && mode != "---")) m_strLastEstMode = mode;
  if (m_strLastEstMode != "EST1" && m_strLastEstMode != "EST2") m_strLastEstMode = "EST1";
}

void CZeloV5Doc::SaveEstMode() { RememberEstMode(GetEstModeText()); }

std::string CZeloV5Doc::GetLastEstModeText() { return m_strLastEstMode; }

// ---- choices ----

int CZeloV5Doc::GetEstSyncCaptionChoices(std::vector<std::string>& list) {
  if (!IsCameraConnected() || GetEstModeText().empty()) return 0;
  list.push_back(LoadString(v5set::kStringInternalSync));
  list.push_back(LoadString(v5set::kStringEstSync));
  if (Contains(m_tableEntry.devType, "qv8")) list.push_back(LoadString(v5set::kStringAestSync));
  return 1;
}

int CZeloV5Doc::GetEstSyncChoices(std::vector<std::string>& list) {
  list.push_back(LoadString(v5set::kStringEstSync));
  return 1;
}

int CZeloV5Doc::GetEstModeChoices(std::vector<std::string>& list) {
  if (!IsQv3Camera()) list.emplace_back("EST1");
  list.emplace_back("EST2");
  return 1;
}

}  // namespace pelmora
