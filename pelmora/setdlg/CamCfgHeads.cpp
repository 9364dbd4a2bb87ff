#include "pelmora/setdlg/CamCfgHeads.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "common/CameraModels.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camparam/SameDataCheckStr.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevDocHosts.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora::camcfg {

namespace {

std::string CamCfgNumberText(int value) { return std::to_string(value); }

bool CamCfgIsHead(const CQV5CamParam& record) { return record.type != kHeadNone; }

// The ports of a merged head "5,6,7,8" (commas trimmed from both ends).
std::string CamCfgPortListText(const CQV5CamParam& record) {
  std::string text;
  for (int32_t port : record.ports) text += CamCfgNumberText(port) + ",";
  const size_t first = text.find_first_not_of(',');
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(',');
  return text.substr(first, last - first + 1);
}

}  // namespace

bool IsHeadCamera(CDevCtlDoc* doc) {
  return doc != nullptr && doc->HasCameraHeads() && !doc->m_tableEntry.IsJdSeries();
}

std::string CameraKeyType(CDevCtlDoc* doc) { return doc->m_tableEntry.devType; }
std::string CameraKeyCid(CDevCtlDoc* doc) { return doc->m_tableEntry.cid; }

bool IsConfigurationCurrent(const std::vector<CDevCtlDoc*>& docs) {
  bool current = true;
  CSameDataCheckStr cameras;
  for (CDevCtlDoc* doc : docs) {
    if (!IsHeadCamera(doc) || !cameras.Add(CameraKeyType(doc), CameraKeyCid(doc))) continue;
    const CCamInfoParam configured(doc->GetCamInfoText(false));
    const CPoInfoParam connected(doc->GetPoInfoText(false));
    const auto& now = connected.GetItems();
    // Every configured head connected at its port with its type. A camera that configures no
    // head and reports none (a detached camera reads both texts empty) has nothing to update.
    const bool allConnected = std::all_of(configured.GetItems().begin(), configured.GetItems().end(),
                                          [&](const CQV5CamParam& c) {
                                            return std::any_of(now.begin(), now.end(), [&](const CQV5CamParam& p) {
                                              return CamCfgIsHead(p) && p.port == c.port && p.type == c.type;
                                            });
                                          });
    if (!allConnected) {
      current = false;
      continue;
    }
    // Every head connecting now configured; the further ports of a multi-port head are the
    // same head and are checked once.
    CSameDataCheckStr heads;
    for (const CQV5CamParam& p : now) {
      if (!CamCfgIsHead(p) || !heads.Add(CamCfgNumberText(p.id), p.type)) continue;
      const auto& cfg = configured.GetItems();
      const bool known = std::any_of(cfg.begin(), cfg.end(), [&](const CQV5CamParam& c) {
        return c.port == p.port && c.type == p.type;
      });
      if (!known) {
        current = false;
        break;
      }
    }
  }
  return current;
}

bool IsOwnHeadConnected(CDevCtlDoc* doc) {
  if (!IsHeadCamera(doc)) return true;
  const int port = std::atoi(doc->GetHeadPortText().c_str());
  const CPoInfoParam connected(doc->GetPoInfoText(false));
  for (const CQV5CamParam& record : connected.GetItems())
    if (record.port == port) return CamCfgIsHead(record);
  return false;
}

int GetHeadConnectionState(const std::vector<CDevCtlDoc*>& docs) {
  bool someConnected = false, someMissing = false;
  for (CDevCtlDoc* doc : docs) {
    if (!IsHeadCamera(doc)) continue;
    (IsOwnHeadConnected(doc) ? someConnected : someMissing) = true;
  }
  if (!someConnected && !someMissing) return 0;
  if (!someMissing) return 1;
  return someConnected ? 3 : 2;
}

std::vector<CQV5CamParam> GroupConfigurationRecords(const CBaseInfoParam& heads) {
  std::vector<CQV5CamParam> groups;
  for (const CQV5CamParam& record : heads.GetItems()) {
    auto group = std::find_if(groups.begin(), groups.end(), [&](const CQV5CamParam& g) {
      return g.type == record.type && g.unit == record.unit;
    });
    if (group == groups.end()) {
      group = groups.insert(groups.end(), record);
      group->ports.clear();
    }
    group->ports.push_back(record.port);
  }
  return groups;
}

std::vector<std::vector<std::string>> BuildHeadRows(const CBaseInfoParam& heads,
                                                    const std::vector<CQV5CamParam>& grouped,
                                                    const std::vector<CTormavexJdtblParam>& table) {
  std::vector<std::vector<std::string>> rows;
  const bool automatic = heads.GetModeText() == kModeAuto;
  for (size_t i = 0; i < grouped.size(); ++i) {
    const CQV5CamParam& record = grouped[i];
    if (!CamCfgIsHead(record)) continue;
    std::string port;
    if (record.type == kHeadSingle)
      port = CamCfgNumberText(record.port);
    else if (record.type == kHeadFourPort || record.type == kHeadMultiPort)
      port = CamCfgPortListText(record);
    // A head ID given to two heads of one type is marked.
    for (size_t o = 0; o < grouped.size(); ++o) {
      if (o != i && CamCfgIsHead(grouped[o]) && grouped[o].id == record.id && grouped[o].type == record.type) {
        port += " *";
        break;
      }
    }
    const std::string type = automatic ? LoadString(kStringAuto) : ModelNameFromCode(record.type);
    if (record.unit == -1) {
      std::string head;
      const std::string id = CamCfgNumberText(record.id);
      for (const CTormavexJdtblParam& entry : table) {
        if (entry.devType == record.type && entry.cid == id) {
          head = entry.name;
          break;
        }
      }
      rows.push_back({heads.GetName(), port, head, id, type});
    } else {
      rows.push_back({heads.GetName(), port, type, CamCfgNumberText(record.unit)});
    }
  }
  return rows;
}

std::vector<CTormavexJdtblParam> LoadCameraTable(const std::string& path) {
  CTormavexJdTbl table;
  if (path.empty() || !table.Load(path)) return {};
  return table.entries;
}

std::string ProgramCameraTablePath() {
  const DevDocHosts& hosts = CurrentDevDocHosts();
  return hosts.app ? hosts.app->CameraTablePath() : std::string();
}

}  // namespace pelmora::camcfg
