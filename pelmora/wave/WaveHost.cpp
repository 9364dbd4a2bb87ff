#include "pelmora/wave/WaveHost.h"

#include "pelmora/wave/HostTable.h"

namespace pelmora {

CWaveAddinHost::CWaveAddinHost(CPelmoraErrLog* log, addin::AIHostInfo host) : log_(log), hostInfo_(host) {}

CWaveAddinHost::~CWaveAddinHost() {
  ExitAll();
  DeleteHostTable();
}

void CWaveAddinHost::BuildHostTable() {
  if (hostTable_ == nullptr) hostTable_ = HostFunctionTable_Build();
}

bool CWaveAddinHost::StartAddins(const std::string& folder) {
  ExitAll();
  // Add-ins load by absolute path only.
  if (folder.empty() || folder.front() != '/') return false;
  files_ = std::make_unique<CAddinFiles>(folder, log_, hostInfo_);
  return LoadAddinFiles(files_, hostTable_) == 1;
}

std::vector<void*> CWaveAddinHost::GetAddinTables(int kind) const {
  std::vector<void*> tables;
  if (files_) {
    for (addin::AIHFT t : files_->TablesOfKind(kind)) tables.push_back(t);
  }
  return tables;
}

void CWaveAddinHost::ReadGraphSettings(const std::string& optionsPath) {
  if (!optionsPath.empty()) LoadGraphSettings(optionsPath, template_);
}

void CWaveAddinHost::WriteGraphSettings(const std::string& optionsPath) {
  if (!optionsPath.empty()) SaveGraphSettings(optionsPath, template_);
}

void CWaveAddinHost::ExitAll() {
  if (files_) files_->UnloadAll();
  files_.reset();
}

void CWaveAddinHost::DeleteHostTable() {
  AIFreeHFT(hostTable_);
  hostTable_ = nullptr;
}

std::unique_ptr<AIWio> CWaveAddinHost::FindWaveFileAddin(const std::string& path) const {
  return files_ ? FindWaveFileAddinIn(files_->TablesOfKind(addin::kKindWaveFile), path) : nullptr;
}

WaveAddinFinder CWaveAddinHost::Finder() const {
  return [this](const std::string& path) { return FindWaveFileAddin(path); };
}

int CWaveAddinHost::GetGraphTemplate(GraphConfig& config) const {
  if (!template_.IsValidTemplate()) return 0;
  config = template_;
  return 1;
}

}  // namespace pelmora
