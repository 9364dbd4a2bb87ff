// A parameter-bar setting sent to several cameras: which cameras receive it, and the question
// asked when the cameras do not all hold the bar's current value.

#include <algorithm>

#include "pelmora/camparam/SameDataCheckStr.h"
#include "pelmora/cambar/BarTextFormat.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

using namespace cambar;
namespace pw = platform::window;

namespace {

constexpr int kStringApplyQuestion = 571;
constexpr int kStringTarget = 650;
constexpr int kStringNickName = 1;
constexpr int kStringHoldsMark = 661;
constexpr int kStringWarningTitle = 565;
constexpr int kStringAllCamera = 649;
constexpr int kStringCancel = 671;
constexpr int kApplyMinNameWidth = 20;
constexpr int kApplyNameMargin = 8;

// The string of a setting kind's name; 0 for a kind without one.
int SettingNameString(int kind) {
  switch (kind) {
    case 0: return 39;
    case 1: return 51;
    case 2: case 3: return 52;
    case 4: case 5: return 53;
    case 6: case 7: return 55;
    case 8: case 17: return 58;
    case 9: case 18: return 549;
    case 10: case 19: return 56;
    case 11: case 20: return 57;
    case 12: case 21: return 60;
    case 13: case 23: return 82;
    case 14: case 22: return 59;
    case 15: case 16: return 54;
    case 24: return 572;
    case 29: case 30: return 573;
    case 106: case 107: return 326;
    default: return 0;
  }
}

bool IsMultiHeadQvApplyDoc(CDevCtlDoc* doc) {
  return doc != nullptr && doc->m_tableEntry.IsQvSeries() && CZeloBar::IsMultiHeadDoc(doc);
}

}  // namespace

void CZeloBar::FilterCamerasForSetting(std::vector<CDevCtlDoc*>& docs, int flag) {
  const std::vector<CDevCtlDoc*> all = docs;
  CSameDataCheckStr seen;
  std::erase_if(docs, [&](CDevCtlDoc* doc) {
    if (!IsMultiHeadQvApplyDoc(doc)) return false;
    bool head4 = false, head2 = false;
    for (CDevCtlDoc* other : all) {
      if (!IsMultiHeadQvApplyDoc(other) || !other->IsCameraConnected() || other->m_tableEntry.cid != doc->m_tableEntry.cid)
        continue;
      head4 = head4 || other->m_tableEntry.headKind == 4;
      head2 = head2 || other->m_tableEntry.headKind == 2;
    }
    if (head4 && head2) {
      const int kind = doc->m_tableEntry.headKind;
      const bool candidate = (flag == 1 && kind == 4) || (flag == 0 && kind == 2);
      if (!candidate) return true;
    }
    return !seen.Add(doc->m_tableEntry.devType, doc->m_tableEntry.cid);
  });
}

int CZeloBar::AskApplyToCameras(int kind, CDevCtlDoc* source, std::vector<CDevCtlDoc*>& targets,
                                const std::string& value) {
  std::vector<CDevCtlDoc*> all;
  GetCameraDocs(all);
  if (all.size() < 2 || source == nullptr) {
    targets = all;
    return 0;
  }
  const std::string current = source->GetItemText(kind);
  const int nameString = SettingNameString(kind);
  const std::string name = nameString != 0 ? LoadString(nameString) : std::to_string(kind);
  int flag = 1;
  if (source->m_tableEntry.IsQv5Model()) flag = source->m_tableEntry.headKind == 2 ? 0 : 1;

  std::vector<CDevCtlDoc*> reduced = all;
  if (kind == 2 || kind == 4) FilterCamerasForSetting(reduced, flag);
  else if (kind == 6 || kind == 24 || kind == 25) KeepOneStandardHead(reduced);
  else if (kind == 29) KeepOneHead(reduced);

  std::vector<CDevCtlDoc*> holders;
  size_t connected = 0;
  for (CDevCtlDoc* doc : reduced) {
    if (!doc->IsCameraConnected()) continue;
    ++connected;
    if (doc->GetItemText(kind) == current) holders.push_back(doc);
  }
  if (holders.size() == connected) {
    targets = reduced;
    return 0;
  }

  std::string text = FormatBarText(LoadString(kStringApplyQuestion),
                                   {name, current, name, current, value, name, value, name, current, value, name});
  size_t longest = 0;
  for (CDevCtlDoc* doc : all) longest = std::max(longest, doc->GetNicknameText().size());
  const int width = std::max(kApplyMinNameWidth, static_cast<int>(longest) + kApplyNameMargin);
  const std::string line = "%-8s\t%-" + std::to_string(width) + "s  %s\n";
  text += "\n" + FormatBarText(line, {LoadString(kStringTarget), LoadString(kStringNickName), name});
  for (CDevCtlDoc* doc : all) {
    const std::string docValue = doc->GetItemText(kind);
    const std::string mark = "   " + (docValue == current ? LoadString(kStringHoldsMark) : std::string());
    text += FormatBarText(line, {mark, doc->GetNicknameText(), docValue});
  }

  int answer = 0;
  if (m_hosts.choiceMessage) {
    answer = m_hosts.choiceMessage(LoadString(kStringWarningTitle), text,
                                   {LoadString(kStringAllCamera), "OK", LoadString(kStringCancel)});
  } else {
    const int box = pw::messageBox(text, LoadString(kStringWarningTitle), pw::MB_YESNOCANCEL | pw::MB_ICONWARNING, BoxOwner());
    answer = box == pw::IDYES ? 1 : box == pw::IDNO ? 2 : 0;
  }
  if (answer == 1) {
    targets = reduced;
    return 0;
  }
  if (answer == 2) {
    targets = holders;
    return 1;
  }
  targets.clear();
  return 2;
}

bool CZeloBar::ApplySettingToCameras(int kind, const std::string& value, CDevCtlDoc* source) {
  std::vector<CDevCtlDoc*> all;
  GetCameraDocs(all);
  if (all.empty() || source == nullptr) return false;
  std::vector<CDevCtlDoc*> targets;
  if (AskApplyToCameras(kind, source, targets, value) == 2) return false;
  std::vector<CDevCtlDoc*> lowLight;
  for (CDevCtlDoc* doc : targets) {
    if (!doc->IsCameraConnected()) continue;
    // Marked as set by the bar: a low-light switch goes out without its own wait, the wait
    // below takes every camera's at once.
    doc->m_bBatchSetting = 1;
    const int result = doc->SetItemText(kind, value);
    doc->m_bBatchSetting = 0;
    if (result == 0)
      AddWarnings({FormatBarText("[%s] %s %s was refused", {doc->GetDisplayName(), std::to_string(kind), value})});
    UpdateDocLists(doc);
    if ((kind == 24 || kind == 25) && result != 0) lowLight.push_back(doc);
  }
  for (CDevCtlDoc* doc : lowLight) {
    const std::string sw = value == "OFF" ? "OFF" : "ON";
    doc->m_bBatchSetting = 1;
    const int switched = doc->SetLowLightSwitch(sw);
    doc->m_bBatchSetting = 0;
    if (switched == 0)
      AddWarnings({FormatBarText("[%s] G_LLSW %s was refused", {doc->GetDisplayName(), sw})});
    UpdateDocLists(doc);
  }
  WaitServerEvents();
  return true;
}

}  // namespace pelmora
