#pragma once
// Pelmora's add-in host: the host table, the add-in list of the add-ins folder, the waveform
// graph template of the options file, and the lookups the program makes (tables by kind, the
// wave-file add-in of a path). RegisterWaveHost installs it in the shell's services.

#include <memory>
#include <string>
#include <vector>

#include "pelmora/shell/ShellServices.h"
#include "pelmora/wave/AddinFiles.h"
#include "pelmora/wave/GraphConfig.h"
#include "pelmora/wave/WaveDataSet.h"

namespace pelmora {

class CWaveAddinHost : public IAddinHost {
 public:
  // `log` receives the add-in lines (may be null); `host` is what AddinMain receives.
  explicit CWaveAddinHost(CPelmoraErrLog* log = nullptr, addin::AIHostInfo host = {});
  ~CWaveAddinHost() override;

  void BuildHostTable() override;
  bool StartAddins(const std::string& folder) override;
  bool AddinsLoaded() const override { return files_ != nullptr; }
  std::vector<void*> GetAddinTables(int kind) const override;
  void ReadGraphSettings(const std::string& optionsPath) override;
  void WriteGraphSettings(const std::string& optionsPath) override;
  void ExitAll() override;
  void DeleteHostTable() override;

  addin::AIHFT HostTable() const { return hostTable_; }
  const CAddinFiles* Files() const { return files_.get(); }
  // The wave-file add-in for a path (tables of kind 109 in list order), or null.
  std::unique_ptr<AIWio> FindWaveFileAddin(const std::string& path) const;
  WaveAddinFinder Finder() const;

  // The graph template: 0 when it has no channel or no Y-axis record.
  int GetGraphTemplate(GraphConfig& config) const;
  void SetGraphTemplate(const GraphConfig& config) { template_ = config; }
  // The application's waveform graph settings: copied out when both lists have entries.
  bool GetWaveGraphSettings(GraphConfig& config) const { return GetGraphTemplate(config) != 0; }
  void SetWaveGraphSettings(const GraphConfig& config) { SetGraphTemplate(config); }
  const GraphConfig& GraphTemplate() const { return template_; }

  void SetLog(CPelmoraErrLog* log) { log_ = log; }
  void SetHostInfo(addin::AIHostInfo host) { hostInfo_ = host; }

 private:
  CPelmoraErrLog* log_;
  addin::AIHostInfo hostInfo_;
  addin::AIHFT hostTable_ = nullptr;
  std::unique_ptr<CAddinFiles> files_;
  GraphConfig template_;
};

// What a new data set's configuration is built from: the application's template (the host's),
// its channel line colours and the default Y scale of WAVE_VIEW.
GraphDefaults ApplicationGraphDefaults();

// A data set read from a file reports a failed write-back to the application's error log and
// offers the save dialog of another file.
void JoinWaveDataSetToProgram(CWaveDataSet& data);

// The host installed by RegisterWaveHost, or null.
CWaveAddinHost* WaveAddinHost();
// Installs the host in shellServices().addinHost; the application's error log and main window
// are taken when the add-ins start.
void RegisterWaveHost();

}  // namespace pelmora
