// Head configuration checks of the multi-head cameras after connecting: repeated head IDs,
// head groups on an unsupported port layout, the camera configuration dialog that rewrites the
// saved connection list and reconnects, and the chip selections reset before the main window
// changes its display split.
#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "common/camctl/CamInfoParams.h"
#include "pelmora/cambar/BarTextFormat.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camparam/SameDataCheckStr.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

using namespace cambar;
namespace pw = platform::window;

namespace {

constexpr int kStringPortNo = 332;
constexpr int kStringDuplicateHeadId = 4109;
constexpr int kStringHeadPortLayout = 4130;
constexpr const char* kFourPortHead = "B1S4";
// A four-port head sits wholly on ports 1 to 4 or wholly on ports 5 to 8.
constexpr int kHeadPortsPerSide = 4;
constexpr int kLastLowPort = 4;

bool IsHeadCheckDoc(CDevCtlDoc* doc) {
  return doc != nullptr && doc->IsCameraConnected() && CZeloBar::IsMultiHeadDoc(doc);
}

void ShowHeadReport(int stringId, const std::vector<std::string>& lines, void* owner) {
  if (lines.empty()) return;
  std::string text = LoadString(stringId);
  for (const std::string& line : lines) text += "\n" + line;
  pw::messageBox(text, {}, pw::MB_OK | pw::MB_ICONERROR, owner);
}

}  // namespace

void CZeloBar::CheckDuplicateHeadIds(const std::vector<CDevCtlDoc*>& docs) {
  CSameDataCheckStr cameras;
  std::vector<std::string> lines;
  for (CDevCtlDoc* doc : docs) {
    if (!IsHeadCheckDoc(doc) || !cameras.Add(doc->m_tableEntry.devType, doc->m_tableEntry.cid)) continue;
    CPoInfoParam heads(doc->GetPoInfoText(false));
    heads.SetName(doc->GetNicknameText());
    std::vector<CQV5CamParam> repeated;
    heads.FindDuplicateIds(repeated);
    for (const CQV5CamParam& head : repeated) {
      const std::string kind = headKindText ? headKindText(head.type) : head.type;
      lines.push_back(FormatBarText("%s %d ( %s\t%s%d )", {kind, int64_t{head.id}, heads.GetName(),
                                                           LoadString(kStringPortNo), int64_t{head.port}}));
    }
  }
  ShowHeadReport(kStringDuplicateHeadId, lines, BoxOwner());
}

void CZeloBar::CheckHeadPorts(const std::vector<CDevCtlDoc*>& docs) {
  CSameDataCheckStr cameras;
  std::vector<std::string> lines;
  for (CDevCtlDoc* doc : docs) {
    if (!IsHeadCheckDoc(doc) || !cameras.Add(doc->m_tableEntry.devType, doc->m_tableEntry.cid)) continue;
    const CPoInfoParam heads(doc->GetPoInfoText(false));
    std::vector<std::pair<int32_t, std::vector<int32_t>>> groups;  // head ID, ports; first seen first
    for (const CQV5CamParam& item : heads.GetItems()) {
      if (item.type != kFourPortHead) continue;
      auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == item.id; });
      if (group == groups.end()) group = groups.insert(groups.end(), {item.id, {}});
      group->second.push_back(item.port);
    }
    const std::string nickname = doc->GetNicknameText();
    for (const auto& [id, ports] : groups) {
      const auto low = std::count_if(ports.begin(), ports.end(), [](int32_t p) { return p >= 1 && p <= kLastLowPort; });
      const auto other = static_cast<std::ptrdiff_t>(ports.size()) - low;
      const bool lowOk = low == 0 || low == kHeadPortsPerSide;
      const bool otherOk = other == 0 || other == kHeadPortsPerSide;
      if (lowOk && otherOk) continue;
      std::string list;
      for (int32_t port : ports) list += FormatBarText("%d ,", {int64_t{port}});
      if (!list.empty()) list.pop_back();  // the last comma; the blank before it stays
      const std::string kind = headKindText ? headKindText(kFourPortHead) : kFourPortHead;
      lines.push_back(FormatBarText("%s %4d ( %s %s %s )",
                                    {kind, int64_t{id}, nickname, LoadString(kStringPortNo), list}));
    }
  }
  ShowHeadReport(kStringHeadPortLayout, lines, BoxOwner());
}

int CZeloBar::RunCameraConfiguration(const std::vector<CDevCtlDoc*>& docs, bool always) {
  CheckDuplicateHeadIds(docs);
  CheckHeadPorts(docs);
  std::unique_ptr<ICameraConfigRun> dialog;
  try {
    if (createCameraConfig) dialog = createCameraConfig(docs);
  } catch (const std::exception& e) {
    Log(std::string("CZeloBar::RunCameraConfiguration: the camera configuration dialog failed: ") + e.what());
  }
  if (!dialog) return always ? 2 : 5;
  if (!always && dialog->NothingToChange()) return 5;
  if (dialog->DoModal() != 1) return 2;

  std::set<std::string> changed;  // nicknames of the cameras given a new configuration
  const int choice = dialog->Choice();
  const std::map<std::string, std::string> table =
      choice == 2 ? dialog->NewConfigurations() : std::map<std::string, std::string>();
  CSameDataCheckStr cameras;
  for (CDevCtlDoc* doc : docs) {
    if (doc == nullptr || !cameras.Add(doc->m_tableEntry.devType, doc->m_tableEntry.cid)) continue;
    const std::string nickname = doc->GetNicknameText();
    if (choice == 1) {
      doc->ApplyCameraConfig();
      changed.insert(nickname);
    } else if (choice == 2) {
      const auto found = table.find(nickname);
      if (found == table.end()) continue;
      doc->SetCameraConfigEx(found->second);
      changed.insert(nickname);
    }
  }

  m_searchAfterConfig = 1;
  m_configChanged = 1;
  m_savedConnectList.clear();
  m_savedConnectChanged.clear();
  std::vector<CDevCtlDoc*> all;
  GetCameraDocs(all);
  CSameDataCheckStr listed;
  for (CDevCtlDoc* doc : all) {
    if (!listed.Add(doc->m_tableEntry.devType, doc->m_tableEntry.cid)) continue;
    auto* ops = dynamic_cast<IBarCameraDoc*>(doc);
    AutoConnectItems items;
    items[0] = doc->GetNicknameText();
    items[1] = doc->m_tableEntry.ipAddress;
    items[2] = doc->m_tableEntry.cid;
    items[3] = doc->m_tableEntry.devType;
    items[4] = doc->m_tableEntry.camNoText;
    items[5] = ops ? ops->GetConnectTimeText(false) : std::string();
    items[6] = ops ? ops->GetConnectTimeText(true) : std::string();
    items[7] = doc->m_tableEntry.GetHeadKindText();
    m_savedConnectChanged.push_back(changed.count(items[0]) != 0 ? 1 : 0);
    m_savedConnectList.push_back(std::move(items));
  }
  if (m_window) m_window->post(kMsgCloseAllCameras, 0, 0);
  return 1;
}

int CZeloBar::CheckCameraConfiguration() {
  if (m_hosts.frame) m_hosts.frame->BeginWaitCursor();
  std::vector<CDevCtlDoc*> docs;
  GetQvDocs(docs);
  const int result = RunCameraConfiguration(docs, false);
  if (m_hosts.frame) m_hosts.frame->EndWaitCursor();
  return result;
}

void CZeloBar::ResetChipSelections(const std::vector<CDevCtlDoc*>& docs) {
  m_chipSelDocs.clear();
  m_chipSelSaved.clear();
  CSameDataCheckStr cameras;
  for (CDevCtlDoc* doc : docs) {
    if (doc == nullptr || doc->GetDocType() != kDocTypeQv || !IsHeadCheckDoc(doc)) continue;
    if (!cameras.Add(doc->m_tableEntry.devType, doc->m_tableEntry.cid)) continue;
    const CChpSelParam selection = doc->GetChipSelection();
    if (selection.mode == 1) continue;
    KeepChipSelection(doc, selection);
    CChpSelParam own;
    own.mode = 1;
    try {
      own.SetChips({doc->m_tableEntry.camNo});
    } catch (const std::out_of_range&) {
      Log("CZeloBar::ResetChipSelections: " + doc->GetDisplayName() + " has no head number 1 to 8");
      continue;
    }
    if (!doc->SetChipSelectionParam(own))
      Log("CZeloBar::ResetChipSelections: " + doc->GetDisplayName() + " refused its own head's selection");
  }
}

}  // namespace pelmora
