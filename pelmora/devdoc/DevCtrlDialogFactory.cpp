// The factory through which camera child frames open camera setting dialogs.

#include "pelmora/devdoc/DevCtrlDialogFactory.h"

namespace pelmora {

namespace {
IDevDialogFactory* g_devDialogFactory = nullptr;
}

IDevDialogFactory* CurrentDevDialogFactory() { return g_devDialogFactory; }

IDevDialogFactory* SetDevDialogFactory(IDevDialogFactory* factory) {
  IDevDialogFactory* before = g_devDialogFactory;
  g_devDialogFactory = factory;
  return before;
}

DevDialogResult RunDevDialog(const DevDialogRequest& request) {
  if (!g_devDialogFactory) return DevDialogResult{};
  return g_devDialogFactory->Run(request);
}

}  // namespace pelmora
