// The dialogs behind the device's own configuration and the manager's multi-device one.
#include <QApplication>
#include <QMessageBox>

#include "addin/wave_acq/DevMgr.h"
#include "addin/wave_acq/ui/Dt98CfgDlg.h"
#include "addin/wave_acq/ui/LinearEquDlg.h"

namespace quillon {

namespace {

int RunForDevice(Dt98Dev& device, const std::string& settingsPath, SettingsRecord& settings, ChannelMap& channels,
                 PeriodSettings& period) {
  auto* ex = dynamic_cast<Dt98DevEx*>(&device);
  if (ex == nullptr || QApplication::instance() == nullptr) return 2;
  CDt98CfgDlg dialog(ex, settingsPath, QApplication::activeWindow());
  dialog.SetModel(device.Model());
  dialog.FillList();
  if (dialog.exec() != QDialog::Accepted) return 2;
  const SettingsRecord& w = dialog.Working();
  settings.SetU16(bh::kClock, w.U16(bh::kClock));
  settings.SetU32(bh::kFrequency, w.U32(bh::kFrequency));
  settings.SetU16(bh::kTriggerType, static_cast<std::uint16_t>(dialog.TriggerType()));
  settings.SetU16(bh::kTriggerEdge, w.U16(bh::kTriggerEdge));
  if (!dialog.Devices().empty()) channels = dialog.Devices().begin()->second.channels;
  settings.SetU32(bh::kChannels, static_cast<std::uint32_t>(channels.size()));
  period = dialog.Period();
  return 1;
}

bool ChooseModel(const std::vector<std::string>& names, std::string& chosen) {
  SelAdDevTypDlg dialog(chosen, names, QApplication::activeWindow());
  if (dialog.exec() != QDialog::Accepted) return false;
  chosen = dialog.Chosen();
  return true;
}

int RunForDevices(std::map<std::string, Dt98DevEx*>& devices, std::map<std::string, int>& use,
                  const std::string& settingsPath, const std::string& model) {
  if (QApplication::instance() == nullptr) return 2;
  CDt98CfgDlg dialog(devices, use, settingsPath, QApplication::activeWindow());
  dialog.SetModel(devices.empty() ? model : devices.begin()->second->Model());
  dialog.FillList();
  if (dialog.exec() != QDialog::Accepted) return 2;
  for (auto& [name, entry] : dialog.Devices()) {
    Dt98DevEx* d = entry.device;
    SettingsRecord& s = d->Settings();
    const SettingsRecord& w = dialog.Working();
    s.SetU16(bh::kClock, w.U16(bh::kClock));
    s.SetU32(bh::kFrequency, w.U32(bh::kFrequency));
    s.SetU16(bh::kTriggerType, static_cast<std::uint16_t>(dialog.TriggerType()));
    s.SetU16(bh::kTriggerEdge, w.U16(bh::kTriggerEdge));
    d->Channels() = entry.channels;
    s.SetU32(bh::kChannels, static_cast<std::uint32_t>(entry.channels.size()));
    d->Period() = dialog.Period();
    d->ApplySettings(s, d->Channels());
  }
  return 1;
}

}  // namespace

void InstallDialogs() {
  SetConfigDialogRunner(&RunForDevice);
  ConfigureDialogs dialogs;
  dialogs.chooseModel = &ChooseModel;
  dialogs.run = &RunForDevices;
  SetConfigureDialogs(dialogs);
}

}  // namespace quillon
