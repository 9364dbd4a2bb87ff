#include "pelmora/mainframe/AutoDownloadCommand.h"

#include <string>

#include "pelmora/devdoc/ContDownloadParam.h"

namespace pelmora {

bool RunAutoDownloadCommand(const AutoDownloadHosts& hosts) {
  const auto setOn = [&hosts](bool on) {
    if (hosts.setOn) hosts.setOn(on);
  };
  if (hosts.isOn && hosts.isOn()) {
    setOn(false);
    return false;
  }
  ContDownloadParam plan{std::string(), 0};
  bool accepted = hosts.buildPlan && hosts.buildPlan(plan);
  if (accepted) {
    if (hosts.showDialog && hosts.showDialog())
      accepted = hosts.runSettingsDialog && hosts.runSettingsDialog(plan);
    else
      accepted = hosts.checkPlan && hosts.checkPlan(plan);
  }
  if (!accepted) {
    setOn(false);
    return false;
  }
  if (hosts.arm) hosts.arm(plan);
  setOn(true);
  if (hosts.resetAutoDownloadText) hosts.resetAutoDownloadText();
  return true;
}

}  // namespace pelmora
