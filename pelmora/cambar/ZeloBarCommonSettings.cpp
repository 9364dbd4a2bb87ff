// Settings kept in the cameras that the options show as one value: read from every camera
// (each camera once) and reduced to a common value or a "differs" mark, written back, and the
// value choices of all cameras merged for the parameter lists.

#include <algorithm>
#include <cstdlib>

#include "pelmora/camparam/SameDataCheckStr.h"
#include "pelmora/cambar/BarTextFormat.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

using namespace cambar;

namespace {

constexpr int kCommonParamWarningDisp = 1087;  // G_WARNING_DISP
constexpr int kCommonParamJdFrameTime = 1086;  // G_FRAMETIME of the JD cameras
constexpr size_t kMaxWarningFlags = 16;
constexpr long kWarningFlagBits = 0x1F;  // bits 0 to 4, the warnings shown in the options
constexpr int kUnset = -2;
constexpr int kMixed = -1;

// The merge of a camera's value into a common value: unset takes it, a different value mixes.
void MergeCommon(int& common, int value) {
  if (value == kUnset) return;
  if (common == kUnset) common = value;
  else if (common != value) common = kMixed;
}

void OrderChoices(int kind, std::vector<std::string>& list) {
  switch (kind) {
    case 2: std::stable_sort(list.begin(), list.end(), CZeloBar::LessRateText); break;
    case 3:
      std::stable_sort(list.begin(), list.end(), [](const std::string& a, const std::string& b) {
        return std::atol(a.c_str()) < std::atol(b.c_str());
      });
      break;
    case 4: std::stable_sort(list.begin(), list.end(), CZeloBar::LessSizeText); break;
    case 6: case 7: std::stable_sort(list.begin(), list.end(), CZeloBar::LessShutterText); break;
    case 24: case 25: {
      std::vector<std::string> ordered;
      bool custom = false, off = false;
      for (const std::string& entry : list) {
        if (entry == "CUSTOM") custom = true;
        else if (entry == "OFF") off = true;
        else ordered.push_back(entry);
      }
      if (off) ordered.insert(ordered.begin(), "OFF");
      if (custom) ordered.push_back("CUSTOM");
      list = std::move(ordered);
      break;
    }
    case 30: std::stable_sort(list.begin(), list.end(), CZeloBar::LessAfterX); break;
    default: break;
  }
}

}  // namespace

int CZeloBar::CollectChoices(int kind, std::vector<std::string>& out) {
  std::vector<CDevCtlDoc*> docs;
  GetCameraDocs(docs);
  if (docs.empty()) return 0;
  auto* active = dynamic_cast<CDevCtlDoc*>(GetActiveDocument());
  const int wantedHead = active && active->m_tableEntry.IsQvSeries() && active->m_tableEntry.headKind == 2 ? 2 : 4;
  std::vector<std::string> merged;
  for (CDevCtlDoc* doc : docs) {
    if (!doc->IsCameraConnected()) continue;
    if (kind == 4 && doc->m_tableEntry.IsQvSeries() && IsMultiHeadDoc(doc) &&
        HasHeadPair(docs, doc->m_tableEntry.cid) == 1 && doc->m_tableEntry.headKind != wantedHead)
      continue;
    std::vector<std::string> list;
    doc->GetItemList(kind, list);
    merged.insert(merged.end(), list.begin(), list.end());
  }
  out.clear();
  for (const std::string& entry : merged)
    if (std::find(out.begin(), out.end(), entry) == out.end()) out.push_back(entry);
  OrderChoices(kind, out);
  return kind == 2 || kind == 4 ? 1 : (out.empty() ? 0 : 1);
}

int CZeloBar::GetExpModeOf(const CameraMap& map, std::vector<std::string>& choices) {
  int common = kUnset;
  CSameDataCheckStr cameras;
  for (const auto& [node, entry] : map) {
    CDevCtlDoc* doc = entry.doc;
    if (doc == nullptr || !doc->IsCameraConnected()) continue;
    if (!cameras.Add(doc->m_tableEntry.devType, doc->m_tableEntry.cid)) continue;
    const std::string mode = doc->GetRecExposureModeText();
    int code = kUnset, text = 0;
    if (mode == "LEGACY1") code = 1, text = 892;
    else if (mode == "LEGACY2") code = 2, text = 893;
    else if (mode == "STANDARD") code = 3, text = 899;
    if (code == kUnset) continue;
    MergeCommon(common, code);
    const std::string choice = LoadString(text);
    if (std::find(choices.begin(), choices.end(), choice) == choices.end()) choices.push_back(choice);
  }
  return common;
}

int CZeloBar::SetWarningFlagsOf(const CameraMap& map, const std::vector<int>& flags) {
  if (flags.empty() || flags.size() > kMaxWarningFlags) return 0;
  CSameDataCheckStr cameras;
  for (const auto& [node, entry] : map) {
    CDevCtlDoc* doc = entry.doc;
    if (doc == nullptr || !doc->IsCameraConnected() || !(doc->IsStateReady() || doc->IsStateView())) continue;
    if (!cameras.Add(doc->m_tableEntry.devType, doc->m_tableEntry.cid)) continue;
    const long current = std::atol(doc->GetParamText(kCommonParamWarningDisp).c_str());
    long bits = current;
    for (size_t i = 0; i < flags.size(); ++i) {
      if (flags[i] == 0) bits &= ~(1L << i);
      else if (flags[i] == 1) bits |= 1L << i;
    }
    // Only the five warnings of the options are ours; the bits above them are the camera's.
    bits = (current & ~kWarningFlagBits) | (bits & kWarningFlagBits);
    if (bits != current) WriteDocParam(doc, kCommonParamWarningDisp, "G_WARNING_DISP", std::to_string(bits));
  }
  return 1;
}

int CZeloBar::GetFrameTimeKind() {
  std::string common;
  int result = kMixed;
  for (const CameraMap* map : {&m_qvCameras, &m_wkCameras}) {
    CSameDataCheckStr units;
    for (const auto& [node, entry] : *map) {
      CDevCtlDoc* doc = entry.doc;
      if (doc == nullptr || !doc->IsCameraConnected()) continue;
      const std::string text = doc->GetFrameTimeText(false);
      if (text.empty() || text == "---") continue;
      if (common.empty()) common = text;
      if (text != common) return kMixed;
      if (!units.Add(UnitKey(doc), std::string())) continue;
      if (doc->GetFrameTimeText(true) != common && doc->SetFrameTime(common) == 0)
        AddWarnings({FormatBarText("[%s] G_FRAMETIME %s was refused", {doc->GetDisplayName(), common})});
    }
    if (common == "EXPOSURE") result = 1;
    else if (common == "TRIGGER") result = 0;
    else if (!common.empty()) return kMixed;
  }
  for (const auto& [node, entry] : m_jdCameras) {
    CDevCtlDoc* doc = entry.doc;
    if (doc == nullptr || !doc->IsCameraConnected()) continue;
    const int16_t value = doc->GetParamShort(kCommonParamJdFrameTime);
    if (value < 0) continue;
    if (result == kMixed && common.empty()) result = value;
    else if (result != value) return kMixed;
  }
  return result;
}

}  // namespace pelmora
