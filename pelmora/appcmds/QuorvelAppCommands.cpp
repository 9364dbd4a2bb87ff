// The application's commands and parameter files: the application's command table (installed in
// the document manager) and the program's parameter files do the work.

#include "pelmora/appcmds/ApplicationCommands.h"
#include "pelmora/appcmds/ParamFiles.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/QuorvelApp.h"

namespace pelmora {

namespace {

CApplicationCommands* AppCommandTable() {
  CDocManager* manager = CDocManager::Get();
  return manager ? dynamic_cast<CApplicationCommands*>(manager->ApplicationCommands()) : nullptr;
}

}  // namespace

void CQuorvelApp::OnAppAbout() {
  if (CApplicationCommands* c = AppCommandTable()) c->OnAppAbout();
}

void CQuorvelApp::OnOption() {
  if (CApplicationCommands* c = AppCommandTable()) c->OnOption();
}

void CQuorvelApp::OnReadConvParamFile() {
  if (CApplicationCommands* c = AppCommandTable()) c->OnReadConvParamFile();
}

void CQuorvelApp::OnApplyConvParamFile() {
  if (CApplicationCommands* c = AppCommandTable()) c->OnApplyConvParamFile();
}

void CQuorvelApp::OnOpenDataCartridge() {
  if (CApplicationCommands* c = AppCommandTable()) c->OnOpenDataCartridge();
}

void CQuorvelApp::OnCameraConnectSettings() {
  if (CApplicationCommands* c = AppCommandTable()) c->OnCameraConnectSettings();
}

void CQuorvelApp::OnWkNewFunctions() {
  if (CApplicationCommands* c = AppCommandTable()) c->OnWkNewFunctions();
}

void CQuorvelApp::OnConnectionType(int id) {
  if (CApplicationCommands* c = AppCommandTable()) c->OnConnectionType(id);
}

bool CQuorvelApp::SetAutoView(const std::string& text) {
  CApplicationCommands* c = AppCommandTable();
  return c && c->SetAutoView(text);
}

bool CQuorvelApp::HasBarCameraDocs1() const {
  CApplicationCommands* c = AppCommandTable();
  return c && c->HasBarCameraDocs1();
}

bool CQuorvelApp::HasBarCameraDocs2() const {
  CApplicationCommands* c = AppCommandTable();
  return c && c->HasBarCameraDocs2();
}

bool CQuorvelApp::SelectConvParamFile(std::string& path, bool apply) {
  return AppParamFiles().SelectConvParamFile(path, apply, MainFrame());
}

bool CQuorvelApp::LoadAutoConvParam(const std::string& path) { return AppParamFiles().LoadAutoConvParam(path); }

std::string CQuorvelApp::GetDefaultConvFileType() const { return AppParamFiles().GetDefaultConvFileType(); }

bool CQuorvelApp::SelectCameraParamFile() { return AppParamFiles().SelectCameraParamFile(MainFrame()); }

bool CQuorvelApp::LoadCameraParamFile(const std::string& path) {
  return AppParamFiles().LoadCameraParamFile(path, MainFrame());
}

bool CQuorvelApp::SelectRecParamFile() { return AppParamFiles().SelectRecParamFile(MainFrame()); }

bool CQuorvelApp::LoadRecParam(const std::string& path) { return AppParamFiles().LoadRecParam(path, MainFrame()); }

bool CQuorvelApp::SaveRecParam(const std::string& path) { return AppParamFiles().SaveRecParam(path, MainFrame()); }

}  // namespace pelmora
