#include "pelmora/wkdlg/Wk1NewFuncDocument.h"

#include "common/BlockList.h"
#include "pelmora/appcmds/ApplicationCommands.h"
#include "pelmora/camdocs/wk1/Wk1Doc.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/MainFrameAccess.h"
#include "pelmora/shell/ShellServices.h"
#include "pelmora/wkdlg/WkCustomDlgs.h"

namespace pelmora {

namespace {
constexpr int kWk1FrameSizeList = 4003;  // R_IFSZ
}

std::string Wk1NewFuncDocument::GetIfszText() {
  return doc_.IsCameraConnected() ? doc_.GetParamText(kWk1FrameSizeList) : std::string();
}
void* Wk1NewFuncDocument::GetCameraController() { return &doc_; }
int Wk1NewFuncDocument::GetCameraNumber() { return doc_.m_nNode; }
bool Wk1NewFuncDocument::IsRecordingMemoryEmpty() { return !doc_.IsCameraConnected() || doc_.IsMemoryEmpty(); }
std::vector<std::string> Wk1NewFuncDocument::GetRecMethodList() {
  // The document's list ends with "DUAL", which the dialog adds itself.
  std::vector<std::string> list;
  doc_.CQV8Doc::GetRecModeChoices(list);
  return list;
}
std::vector<std::string> Wk1NewFuncDocument::GetDresList() {
  std::vector<std::string> list;
  doc_.CQV8Doc::GetDynamicRangeChoices(list);
  return list;
}
int Wk1NewFuncDocument::GetRecBlockCount() { return doc_.GetRecordBlockCount(); }
long Wk1NewFuncDocument::GetBlockListCount() {
  SBILIST list;
  doc_.GetBlockList(list);
  return list.GetCount();
}
bool Wk1NewFuncDocument::ReadParam(int id, std::string& text) {
  if (!doc_.IsCameraConnected()) return false;
  // Asked from the camera; a parameter the server cannot ask for gives the text it holds.
  doc_.InquireParam(id);
  text = doc_.GetParamText(id);
  return true;
}
bool Wk1NewFuncDocument::InquireParam(int id, const std::string& argument, std::string& text) {
  if (!doc_.IsCameraConnected() || doc_.InquireParam(id, argument) == 0) return false;
  text = doc_.GetParamText(id);
  return true;
}
int Wk1NewFuncDocument::WriteParam(int id, const std::string& text) {
  if (!doc_.IsCameraConnected()) return 0;
  // Compared with the camera's current text, not an older one held.
  doc_.InquireParam(id);
  if (doc_.GetParamText(id) == text) return 1;
  return doc_.SetParamText(id, text);
}
int Wk1NewFuncDocument::SendParam(int id, const std::string& text) {
  return doc_.IsCameraConnected() ? doc_.SetParamText(id, text) : 0;
}
bool Wk1NewFuncDocument::ReadEthConfig(EthConfig& config) { return doc_.GetNetworkSettings(config); }
int Wk1NewFuncDocument::WriteEthConfig(const EthConfig& config) { return doc_.SetNetworkSettings(config); }

void BindWkNewFuncCommand(CApplicationCommands& commands) {
  commands.offersWkFunctions = [](CLuvexDoc* doc) {
    const auto* camera = dynamic_cast<const CZeloV5Doc*>(doc);
    return camera != nullptr && camera->HasWkFunctions();
  };
  commands.runWkFunctions = [](CLuvexDoc* doc) {
    auto* wk = dynamic_cast<CWK1Doc*>(doc);
    if (!wk) return;
    Wk1NewFuncDocument camera(*wk);
    RunWkNewFuncDialog(camera, GetMainFrame());
  };
}

void RegisterWkNewFuncDialog() {
  InstallWkCustomDialogs();
  ShellServices& services = shellServices();
  services.WhenMainFrameCreated([](CMainFrame& frame) {
    CDocManager* manager = CDocManager::Get();
    if (auto* commands = manager ? dynamic_cast<CApplicationCommands*>(manager->ApplicationCommands()) : nullptr)
      BindWkNewFuncCommand(*commands);
  });
}

}  // namespace pelmora
