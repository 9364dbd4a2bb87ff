// The application's waveform graph template: the waveform add-in host keeps it.

#include "pelmora/shell/QuorvelApp.h"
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

}  // namespace pelmora
