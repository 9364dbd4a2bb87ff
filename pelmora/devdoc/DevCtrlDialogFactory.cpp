// The factory through which camera child frames open camera setting dialogs.

#include "pelmora/devdoc/DevCtrlDialogFactory.h"

#include <map>
#include <utility>

namespace pelmora {

namespace {
IDevDialogFactory* g_devDialogFactory = nullptr;

std::map<DevDialog, DevDialogRunner>& DevDialogRunners() {
  static std::map<DevDialog, DevDialogRunner> runners;
  return runners;
}
}  // namespace

IDevDialogFactory* CurrentDevDialogFactory() { return g_devDialogFactory; }

IDevDialogFactory* SetDevDialogFactory(IDevDialogFactory* factory) {
  IDevDialogFactory* before = g_devDialogFactory;
  g_devDialogFactory = factory;
  return before;
}

DevDialogResult RunDevDialog(const DevDialogRequest& request) {
  if (g_devDialogFactory) return g_devDialogFactory->Run(request);
  const auto it = DevDialogRunners().find(request.dialog);
  if (it == DevDialogRunners().end() || !it->second) return DevDialogResult{};
  return it->second(request);
}

void RegisterDevDialog(DevDialog dialog, DevDialogRunner runner) { DevDialogRunners()[dialog] = std::move(runner); }

DevDialogRunner FindDevDialogRunner(DevDialog dialog) {
  const auto it = DevDialogRunners().find(dialog);
  return it == DevDialogRunners().end() ? DevDialogRunner{} : it->second;
}

}  // namespace pelmora
