// CZeloChildFrame: the recording-parameter file commands. 32901 saves the camera's recording
// settings into a ".rec" file; 32900 loads one and, with the camera connected and in READY or
// VIEW, sends its settings to the camera the file names.

#include <string>

#include "common/ui/FileDlg2.h"
#include "pelmora/camdocs/jd/ZeloChildFrame.h"
#include "pelmora/camdocs/jd/ZeloChildFramePanelsHosts.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "pelmora/devdoc/DevCtrlFrameRecSetting.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace pw = platform::window;

namespace {

constexpr const char* kZsFilter = "Recording Parameter File (*.rec)|*.rec||";
constexpr const char* kZsPreset = "*.rec";
constexpr const char* kZsExtension = "rec";
constexpr int kZsStringSettingParameters = 12;
constexpr int kZsStringOtherCamera = 5897;
constexpr int kZsStringWriteFailed = 5898;

std::string ZsFolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string ZsRunDialog(bool save, const std::string& preset, const std::string& folder, QWidget* parent) {
  const unsigned flags = save ? kOfnOverwritePrompt : 0u;
  CFileDlg2 dialog(!save, kZsExtension, preset, flags, kZsFilter, parent);
  dialog.initialDir = folder;
  return dialog.DoModal() == pw::IDOK ? dialog.GetPathName() : std::string();
}

std::string ZsItem(const CRecParam& set, int item) {
  std::string text;
  set.GetItem(item, text);
  return text;
}

}  // namespace

ZeloPanelHosts& CurrentZeloPanelHosts() {
  static ZeloPanelHosts hosts;
  return hosts;
}

void CZeloChildFrame::OnSaveRecParamFile() {
  CZeloDoc* doc = GetZeloDoc();
  if (doc == nullptr) return;
  BeginWait();
  const ZeloPanelHosts& hosts = CurrentZeloPanelHosts();
  std::string& folder = CZeloDoc::AppRecParamFolder();
  const std::string path = hosts.chooseSaveFile ? hosts.chooseSaveFile(kZsPreset, folder)
                                                : ZsRunDialog(true, kZsPreset, folder, this);
  if (!path.empty()) {
    if (doc->SaveRecParam(path)) {
      folder = ZsFolderOf(path);
    } else {
      pw::messageBox(FormatText(LoadString(kZsStringWriteFailed).c_str(), path.c_str()), {},
                     pw::MB_OK | pw::MB_ICONERROR, this);
    }
  }
  EndWait();
}

void CZeloChildFrame::OnLoadRecParamFile() {
  CZeloDoc* doc = GetZeloDoc();
  if (doc == nullptr) return;
  BeginWait();
  const ZeloPanelHosts& hosts = CurrentZeloPanelHosts();
  CRecParam& set = CZeloDoc::AppRecParam();
  std::string& folder = CZeloDoc::AppRecParamFolder();
  const std::string preset = set.fileName.empty() ? std::string(kZsPreset) : set.fileName;
  const std::string path = hosts.chooseLoadFile ? hosts.chooseLoadFile(preset, folder)
                                                : ZsRunDialog(false, preset, folder, this);
  IDevFrameMain* main = CurrentDevFrameHosts().main;
  if (path.empty()) {
    EndWait();
    return;
  }
  if (!set.Load(path)) {
    EndWait();
    // Nothing was set: the user learns why.
    pw::messageBox(RecordFileUnreadText(doc->GetDisplayName(), set.lastError), {}, pw::MB_OK | pw::MB_ICONWARNING,
                   this);
    return;
  }
  folder = ZsFolderOf(path);
  if (!doc->IsCameraConnected() || !(doc->IsStateReady() || doc->IsStateView())) {
    EndWait();
    if (main) main->ShowStatusText(RecordSettingsNotReadyText(doc->GetDisplayName()));
    return;
  }
  if (main)
    main->ShowMessageWindow(
        FormatText(LoadString(kZsStringSettingParameters).c_str(), doc->GetDisplayName().c_str()));
  const int sent = doc->LoadRecParam(std::string());
  RefreshCameraControls();
  if (IZeloFrameMain* zeloMain = CurrentZeloFrameHosts().main) zeloMain->UpdateCounterDisplay();
  EndWait();
  if (main) main->CloseMessageWindow();
  if (sent == -1) {
    // The file belongs to another camera: nothing was sent, and the user learns which camera
    // it names.
    pw::messageBox(FormatText(LoadString(kZsStringOtherCamera).c_str(), ZsItem(set, 0).c_str(),
                              ZsItem(set, 4).c_str(), ZsItem(set, 1).c_str(), ZsItem(set, 2).c_str(),
                              doc->GetDisplayName().c_str()),
                   {}, pw::MB_OK | pw::MB_ICONWARNING, this);
  } else if (sent != 1) {
    // Some settings went to the camera, not all: the user learns which were not set.
    pw::messageBox(RecordSettingsNotAllSetText(doc->GetDisplayName(), path, set.unsetKeys), {},
                   pw::MB_OK | pw::MB_ICONWARNING, this);
  } else if (main) {
    main->ShowStatusText(RecordSettingsSetText(doc->GetDisplayName(), path));
  }
}

}  // namespace pelmora
