#pragma once
// The main frame's Auto Download command (32825): switches the automatic download of the
// multi-camera control bar off when it is on; otherwise plans a download of the connected
// cameras, lets the user settle it in the "Auto Download" settings dialog (with DL_DISPTYPE) or
// lets the bar check it, and arms the bar's automatic download with the plan's scenes.

#include <functional>

namespace pelmora {

class ContDownloadParam;

struct AutoDownloadHosts {
  // The automatic-download switch of the bar and of the application.
  std::function<bool()> isOn;
  std::function<void(bool on)> setOn;
  // The plan of the connected cameras; false when there is nothing to plan.
  std::function<bool(ContDownloadParam& plan)> buildPlan;
  // DL_DISPTYPE: the settings dialog is shown.
  std::function<bool()> showDialog;
  // The modal "Auto Download" settings dialog on the plan; true on OK.
  std::function<bool(ContDownloadParam& plan)> runSettingsDialog;
  // The bar's check of the plan without a dialog; true when it accepts it.
  std::function<bool(ContDownloadParam& plan)> checkPlan;
  // Arms the bar's automatic download with the plan's scenes.
  std::function<void(const ContDownloadParam& plan)> arm;
  // The application's automatic-download text back to "OFF".
  std::function<void()> resetAutoDownloadText;
};

// Runs the command; the automatic download's state afterwards.
bool RunAutoDownloadCommand(const AutoDownloadHosts& hosts);

}  // namespace pelmora
