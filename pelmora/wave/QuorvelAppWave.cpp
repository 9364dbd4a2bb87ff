// The application's waveform graph template and the main frame's waveform-file add-ins: the
// waveform add-in host keeps them.

#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/QuorvelApp.h"
#include "pelmora/wave/AddinWrappers.h"
#include "pelmora/wave/GraphConfig.h"
#include "pelmora/wave/WaveHost.h"

namespace pelmora {

int CQuorvelApp::GetGraphTemplate(GraphConfig& config) const {
  const CWaveAddinHost* host = WaveAddinHost();
  return host ? host->GetGraphTemplate(config) : 0;
}

void CQuorvelApp::SetGraphTemplate(const GraphConfig& config) {
  if (CWaveAddinHost* host = WaveAddinHost()) host->SetGraphTemplate(config);
}

std::unique_ptr<AIWio> CMainFrame::FindWaveFileAddin(const std::string& path) const {
  const CWaveAddinHost* host = WaveAddinHost();
  return host ? host->FindWaveFileAddin(path) : nullptr;
}

std::unique_ptr<AIWio> CMainFrame::FindWaveAddin(const std::string& path) const { return FindWaveFileAddin(path); }

}  // namespace pelmora
