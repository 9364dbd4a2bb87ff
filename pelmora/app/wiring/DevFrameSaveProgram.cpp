#include "pelmora/app/wiring/DevFrameSaveProgram.h"

#include <QObject>

#include "pelmora/appcmds/ParamFiles.h"
#include "pelmora/devdoc/ContDownloadParam.h"
#include "pelmora/devdoc/DevCtrlFrameRecSetting.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/mainframe/MainFrameDownloadLinks.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/DiskCheck.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/QuorvelApp.h"
#include "pelmora/shell/ShellServices.h"
#include "ulvolib/Utility/Handle.h"

namespace pelmora {

namespace {

std::unique_ptr<CProgramSaveApp>& SaveAppSlot() {
  static std::unique_ptr<CProgramSaveApp> app;
  return app;
}

void ClearSaveApp(const CProgramSaveApp* installed) {
  DevFrameSaveHosts& hosts = CurrentDevFrameSaveHosts();
  if (installed != nullptr && hosts.app == installed) hosts.app = nullptr;
  if (SaveAppSlot().get() == installed) SaveAppSlot().reset();
}

}  // namespace

AppOptions& CProgramSaveApp::Options() { return CQuorvelApp::Get()->options; }

bool CProgramSaveApp::IsDiskFullSignalled(const std::string& folder) {
  CDiskCheck* watcher = frame_.DiskCheck();
  ulvo::HANDLE full = watcher ? watcher->FindFolder(folder) : nullptr;
  return full != nullptr && ulvo::WaitForSingleObject(full, 0) == ulvo::WAIT_OBJECT_0;
}

bool CProgramSaveApp::AllowsOneMoreDocument() {
  const int limit = Options().maxOpenCount;
  return limit <= 0 || static_cast<int>(manager_.AllDocuments().size()) < limit;
}

CLuvexDoc* CProgramSaveApp::OpenSavedFile(const std::string& path, int) {
  return dynamic_cast<CLuvexDoc*>(manager_.OpenDocument(path));
}

std::string CProgramSaveApp::ChooseParamFileToSave(const std::string& startFolder) {
  return RunParamFileSaveDialog(startFolder, &frame_);
}

std::string CProgramSaveApp::ParamFileFolder() { return Options().option.workingFolders[kCameraParamFolder]; }

void CProgramSaveApp::SetParamFileFolder(const std::string& folder) {
  Options().option.workingFolders[kCameraParamFolder] = folder;
}

const CConvParam& CProgramSaveApp::ConversionParams() { return AppParamFiles().convParam; }

void CProgramSaveApp::SetAutoConvertJob(int index, std::unique_ptr<ContFCParams> job) {
  CMainFrameDownloadLinks* links = CMainFrameDownloadLinks::Of(frame_);
  if (links == nullptr) return;
  CDownloadConversion& conversion = links->Conversion();
  // The first job is the one-camera download's, the second the Auto Download dialog's.
  if (index == 0) {
    if (job) conversion.SetConversionSetA(*job);
    else conversion.ClearConversionSetA();
  } else {
    if (job) conversion.SetConversionSetB(*job);
    else conversion.ClearConversionSetB();
  }
}

void RegisterDevFrameSaveApp() {
  ShellServices& services = shellServices();
  services.WhenMainFrameCreated([](CMainFrame& frame) {
    CDocManager* manager = CDocManager::Get();
    if (manager == nullptr) return;
    ClearSaveApp(SaveAppSlot().get());
    SaveAppSlot() = std::make_unique<CProgramSaveApp>(frame, *manager);
    CProgramSaveApp* installed = SaveAppSlot().get();
    CurrentDevFrameSaveHosts().app = installed;
    QObject::connect(&frame, &CMainFrame::frameClosing, [installed] { ClearSaveApp(installed); });
    QObject::connect(&frame, &QObject::destroyed, [installed] { ClearSaveApp(installed); });
  });
}

}  // namespace pelmora
