// The server library Sliveron.so: its class objects and its registration.

#include <string>
#include <vector>

#include "platform/com/control_registration.h"
#include "platform/com/server_module.h"
#include "platform/dynlib/dynlib.h"
#include "sliveron/src/SliveronCtrl.h"
#include "sliveron/src/SliveronPropPage.h"

TORMAVEX_LIBRARY_VERSION("1.4.4.1")

namespace sliveron {
namespace {

namespace reg = platform::registry;

ClassRegistration ControlClass() {
  return {CLSID_Sliveron, kControlProgId, {}, "Sliveron Control", "Apartment", LIBID_SLIVERONLib,
          std::nullopt, false};
}

ClassRegistration PageClass() {
  return {CLSID_SliveronPropPage, kPropPageProgId, {}, "Sliveron Property Page", "Apartment",
          std::nullopt, std::nullopt, false};
}

// The library's application object: the server module with the control and its property
// page, made when the library is first asked for one.
class CSliveronApp {
 public:
  static ServerModule& Module() {
    static ServerModule m = [] {
      ServerModule m;
      m.addClass<CSliveronCtrl>(ControlClass());
      m.addClass<CSliveronPropPage>(PageClass());
      return m;
    }();
    return m;
  }
};

// The type library: its folder and help string, and the two interfaces it describes.
std::vector<RegistryEntry> TypeLibEntries() {
  return controlTypeLibEntries(LIBID_SLIVERONLib, "Sliveron ActiveX Control module",
                               {{IID_DSliveron, "_DSliveron"}, {DIID_DSliveronEvents, "_DSliveronEvents"}});
}

// Both classes; the control also names its control keys: status 0x20191 (recompose on resize,
// can't link inside, inside-out, activate when visible, set client site first), toolbox
// bitmap 1 and type library version 1.0.
std::vector<RegistryEntry> ClassEntries() {
  std::vector<RegistryEntry> entries = classEntries(ControlClass());
  addControlKeys(entries.back().subKeys.front(), 0x20191, false);
  for (RegistryEntry& e : classEntries(PageClass())) entries.push_back(std::move(e));
  return entries;
}

HRESULT RegisterServer() {
  const std::string path = CSliveronApp::Module().modulePath();
  if (path.empty() || path.front() != '/') return SELFREG_E_TYPELIB;
  if (failed(registerEntries(reg::Root::ClassesRoot, TypeLibEntries(), path)))
    return SELFREG_E_TYPELIB;
  if (failed(registerEntries(reg::Root::ClassesRoot, ClassEntries(), path))) return SELFREG_E_CLASS;
  return S_OK;
}

HRESULT UnregisterServer() {
  if (failed(unregisterEntries(reg::Root::ClassesRoot, TypeLibEntries()))) return SELFREG_E_TYPELIB;
  if (failed(unregisterEntries(reg::Root::ClassesRoot, ClassEntries()))) return SELFREG_E_CLASS;
  return S_OK;
}

}  // namespace
}  // namespace sliveron

TVX_COM_EXPORT platform::com::HRESULT DllGetClassObject(const platform::com::CLSID& clsid,
                                                        const platform::com::IID& iid, void** out) {
  return sliveron::CSliveronApp::Module().getClassObject(clsid, iid, out);
}
TVX_COM_EXPORT platform::com::HRESULT DllCanUnloadNow() { return sliveron::CSliveronApp::Module().canUnloadNow(); }
TVX_COM_EXPORT platform::com::HRESULT DllRegisterServer() { return sliveron::RegisterServer(); }
TVX_COM_EXPORT platform::com::HRESULT DllUnregisterServer() { return sliveron::UnregisterServer(); }
