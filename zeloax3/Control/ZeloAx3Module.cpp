// The server library ZeloAx3.so: the class objects of the control and its property page, their
// registration with the type library's keys, and the four server exports.

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/com/control_registration.h"
#include "platform/com/server_module.h"
#include "platform/dynlib/dynlib.h"
#include "ulvolib/Utility/UserFolders.h"
#include "zeloax3/Control/ZeloAx3Ctrl.h"
#include "zeloax3/Control/ZeloAx3PropPage.h"
#include "zeloax3/ZeloAx3Strings.h"

TORMAVEX_LIBRARY_VERSION("1.9.0.0")

namespace zeloax3 {
namespace {

namespace reg = platform::registry;

ClassRegistration ControlClass() {
  return {CLSID_ZeloAx3, kControlProgId,   {},           LoadZeloAx3String(IDS_ZELOAX3),
          "Apartment",   LIBID_ZELOAX3Lib, std::nullopt, false};
}

ClassRegistration PageClass() {
  return {CLSID_ZeloAx3PropPage, kPropPageProgId, {},           LoadZeloAx3String(IDS_ZELOAX3_PPG),
          "Apartment",           std::nullopt,    std::nullopt, false};
}

// The library's application object: made when the library is first used, it builds the
// module (the class objects of the control and its page). The sockets of this platform need no
// start, so InitInstance fails only when the module cannot be built.
class CZeloAx3App {
 public:
  CZeloAx3App() { InitInstance(); }
  ~CZeloAx3App() { ExitInstance(); }
  bool InitInstance() {
    m_module.addClass<CZeloAx3Ctrl>(ControlClass());
    m_module.addClass<CZeloAx3PropPage>(PageClass());
    return true;
  }
  // Nothing is left to end beyond the module itself.
  int ExitInstance() { return 0; }
  ServerModule& Module() { return m_module; }

 private:
  ServerModule m_module;
};

ServerModule& module() {
  static CZeloAx3App app;
  return app.Module();
}

// The type library: its folder and help string, and the two interfaces it describes.
std::vector<RegistryEntry> TypeLibEntries() {
  return controlTypeLibEntries(LIBID_ZELOAX3Lib, "ZeloAx3 ActiveX Control module",
                               {{IID_DZeloAx3, "_DZeloAx3"}, {DIID_DZeloAx3Events, "_DZeloAx3Events"}});
}

// The control's class keys: insertable, its status bits, toolbox bitmap 1 and type library
// version 1.0.
std::vector<RegistryEntry> ControlEntries() {
  std::vector<RegistryEntry> entries = classEntries(ControlClass());
  addControlKeys(entries.back().subKeys.front(), kMiscStatus, true);
  return entries;
}

bool UpdateClassRegistry(const std::vector<RegistryEntry>& entries, bool registering) {
  if (!registering) return !failed(unregisterEntries(reg::Root::ClassesRoot, entries));
  const std::string path = module().modulePath();
  return !path.empty() && !failed(registerEntries(reg::Root::ClassesRoot, entries, path));
}

// The camera address file the main program writes and the control reads (S/NFile): in the
// user's configuration folder of the suite ($XDG_CONFIG_HOME/tormavex/, else
// ~/.config/tormavex/, where the registry store lives too), which is made so that the file can
// be written there; empty when there is no such folder.
std::string DefaultNodeFile() {
  std::string folder;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config == '/')
    folder = std::string(config) + "/tormavex";
  else if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/')
    folder = std::string(home) + "/.config/tormavex";
  if (folder.empty() || !ulvo::MakeFolderTree(folder)) return {};
  return folder + "/TcpAdrs.txt";
}

// The control's settings key gets the tt tables shipped beside the library (ttdb/v3), the
// per-user log folder and the camera address file where it has none of them yet; values
// already there are kept.
HRESULT WriteDefaultSettings(const std::string& libraryPath) {
  reg::Key key;
  if (reg::createKey(reg::Root::LocalMachine, "SOFTWARE\\VEY\\ZELO_V3", key) != reg::kSuccess)
    return SELFREG_E_CLASS;
  const std::string folder = libraryPath.substr(0, libraryPath.rfind('/') + 1);
  const std::pair<const char*, std::string> defaults[] = {
      {"TtCmdDb", folder + "ttdb/v3/ttcmd.csv"},
      {"TtPrmDb", folder + "ttdb/v3/ttprm.csv"},
      {"ActLogPath", ulvo::UserLogFolder()},
      {"S/NFile", DefaultNodeFile()},
  };
  for (const auto& [name, text] : defaults) {
    reg::Value present;
    const reg::Status found = key.getValue(name, present);
    if (found == reg::kSuccess || text.empty()) continue;
    if (found != reg::kFileNotFound || key.setString(name, text) != reg::kSuccess) return SELFREG_E_CLASS;
  }
  return S_OK;
}

HRESULT RegisterServer() {
  const std::string path = module().modulePath();
  if (path.empty() || path.front() != '/') return SELFREG_E_TYPELIB;
  if (failed(registerEntries(reg::Root::ClassesRoot, TypeLibEntries(), path)))
    return SELFREG_E_TYPELIB;
  if (!CZeloAx3Ctrl::CZeloAx3CtrlFactory::UpdateRegistry(true) ||
      !CZeloAx3PropPage::CZeloAx3PropPageFactory::UpdateRegistry(true))
    return SELFREG_E_CLASS;
  return WriteDefaultSettings(path);
}

HRESULT UnregisterServer() {
  if (failed(unregisterEntries(reg::Root::ClassesRoot, TypeLibEntries()))) return SELFREG_E_TYPELIB;
  if (!CZeloAx3Ctrl::CZeloAx3CtrlFactory::UpdateRegistry(false) ||
      !CZeloAx3PropPage::CZeloAx3PropPageFactory::UpdateRegistry(false))
    return SELFREG_E_CLASS;
  return S_OK;
}

}  // namespace

bool CZeloAx3Ctrl::CZeloAx3CtrlFactory::UpdateRegistry(bool registering) {
  return UpdateClassRegistry(ControlEntries(), registering);
}

bool CZeloAx3PropPage::CZeloAx3PropPageFactory::UpdateRegistry(bool registering) {
  return UpdateClassRegistry(classEntries(PageClass()), registering);
}

}  // namespace zeloax3

TVX_COM_EXPORT platform::com::HRESULT DllGetClassObject(const platform::com::CLSID& clsid,
                                                        const platform::com::IID& iid, void** out) {
  return zeloax3::module().getClassObject(clsid, iid, out);
}
TVX_COM_EXPORT platform::com::HRESULT DllCanUnloadNow() { return zeloax3::module().canUnloadNow(); }
TVX_COM_EXPORT platform::com::HRESULT DllRegisterServer() { return zeloax3::RegisterServer(); }
TVX_COM_EXPORT platform::com::HRESULT DllUnregisterServer() { return zeloax3::UnregisterServer(); }
