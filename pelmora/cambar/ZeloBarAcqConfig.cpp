// The "A/D config" command (the acquisition add-in's configuration of every device it offers,
// the devices' settings files and "Wacq.ini") and the refresh of the input, output and
// synchronisation signals of the cameras once every connection pass has finished.
#include <filesystem>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/wave/WacqDeviceList.h"
#include "platform/dynlib/dynlib.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

using namespace cambar;

namespace {

constexpr int kStringNoInputDevice = 982;
constexpr int kStringSettingSignals = 266;

std::string ConfigProgramFolder(const ZeloBarHosts& hosts) {
  std::string folder = hosts.programFolder ? hosts.programFolder() : platform::dynlib::programFolder();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// The start-trigger text of the JD cameras for JD_SYNC_SIGNAL: OFF for 1, ON for 4.
const char* JdStartTriggerText(int jdSyncSignal) {
  return jdSyncSignal == 1 ? "OFF" : jdSyncSignal == 4 ? "ON" : "";
}

}  // namespace

int CZeloBar::ConfigureAcqDevices() {
  namespace pw = platform::window;
  const bool connected = IsCameraConnected();
  if (connected) CloseAcqDevices();
  // The configuration opens every device the add-ins offer into a list of its own; the bar's
  // devices stay as they are meanwhile.
  std::vector<AcqDeviceEntry> devices;
  std::swap(devices, m_acqDevices);
  OpenAllAcqDevices();
  std::vector<AcqDeviceEntry> config;
  std::swap(config, m_acqDevices);
  std::swap(devices, m_acqDevices);
  auto closeConfig = [&] {
    for (AcqDeviceEntry& entry : config) CloseAcqDevice(entry);
    config.clear();
  };

  if (config.empty()) {
    pw::messageBox(LoadString(kStringNoInputDevice), {}, pw::MB_OK | pw::MB_ICONWARNING, BoxOwner());
    closeConfig();
    return 0;
  }
  const std::shared_ptr<AIWAcq> addin = config.front().wrapper;
  std::vector<addin::AcqDeviceUse> records;
  std::map<addin::AcqDevice, std::string> names;
  for (const AcqDeviceEntry& entry : config) {
    records.push_back({entry.handle, entry.use});
    names.emplace(entry.handle, entry.name);
  }
  if (addin && addin->Configure(static_cast<int>(records.size()), records.data()) == 1) {
    const std::string program = ConfigProgramFolder(m_hosts);
    WacqDeviceMap chosen;  // by device type name; the first device of a name gives its use
    for (const addin::AcqDeviceUse& record : records) {
      const auto name = names.find(record.device);
      if (name == names.end()) continue;
      std::string settings;
      if (!program.empty() && GetDeviceSettingsPath(program, name->second, settings))
        addin->SaveDeviceSettings(record.device, settings);
      chosen.emplace(name->second, record.use);
    }
    if (!program.empty()) {
      // The list is written anew: sections of an earlier, longer list do not stay behind.
      const std::string addins = program + "addins/";
      const std::string list = AddinSettingsFilePath(addins, kWacqListFileName, true);
      std::error_code ec;
      if (!list.empty()) std::filesystem::remove(list, ec);
      if (WriteWacqDeviceList(addins, chosen) == 0) Log("CZeloBar::ConfigureAcqDevices: Wacq.ini could not be written");
    }
  }
  closeConfig();

  if (connected && OpenConfiguredAcqDevices() > 0) {
    std::vector<CDevCtlDoc*> docs;
    GetCameraDocs(docs);
    std::set<int> rows;
    for (CDevCtlDoc* doc : docs)
      if (doc->IsCameraConnected()) CollectWaveInputConflicts(doc, rows);
    if (!rows.empty()) {
      std::string text;
      FormatWaveInputWarning(rows, text);
      pw::messageBox(text, {}, pw::MB_OK, BoxOwner());
    }
  }
  return 0;
}

int CZeloBar::RefreshSignalSettings() {
  if (m_hosts.frame) m_hosts.frame->ShowStateMessage(LoadString(kStringSettingSignals));
  const ZeloBarOptions options = Opt();
  if (!options.connectParamSet || m_configChanged) return 1;
  const int est = options.qvSyncSignal;
  CIoParamEx assignment;
  const bool haveSignals = currentIoSignals && currentIoSignals(assignment);
  if (est == 1) assignment.estSelect = 0;
  else if (est == -1) assignment.estSelect = -1;
  const bool made = m_hosts.connectionMade ? m_hosts.connectionMade() : m_connectionComplete != 0;
  if (made) {
    // Without the application's assignment the cameras keep their signals.
    if (haveSignals) SetIoSignals(assignment);
    SetQv8ClockSource(est);
    SetSyncSources(options.qvSyncTime, est, options.qvSyncTimeEstView);
    SetFrameStraddling(options.qvWFrame, options.qvWFrmSel);
    if (haveSignals) {
      SetVokaSyncField(FormatPolarity(assignment.GetVokaTrig1()));
      SetVokaParam6202(assignment.GetVokaTrigDelay());
    }
  }
  const std::string trigger = JdStartTriggerText(options.jdSyncSignal);
  if (!trigger.empty()) {
    for (const auto& [node, entry] : m_jdCameras)
      if (entry.doc) entry.doc->SetEstModeText(trigger);
  }
  return 1;
}

}  // namespace pelmora
