// The server library Sliveron.so: its class objects and its registration.

#include <string>
#include <vector>

#include "platform/com/server_module.h"
#include "platform/dynlib/dynlib.h"
#include "sliveron/src/SliveronCtrl.h"
#include "sliveron/src/SliveronPropPage.h"

TORMAVEX_LIBRARY_VERSION("1.4.4.1")

namespace sliveron {
namespace {

namespace reg = platform::registry;

// The standard dispatch proxy, named by the interfaces' keys.
constexpr const char* kDispatchProxy = "{00020420-0000-0000-C000-000000000046}";

ClassRegistration ControlClass() {
  return {CLSID_Sliveron, kControlProgId, {}, "Sliveron Control", "Apartment", LIBID_SLIVERONLib,
          std::nullopt, false};
}

ClassRegistration PageClass() {
  return {CLSID_SliveronPropPage, kPropPageProgId, {}, "Sliveron Property Page", "Apartment",
          std::nullopt, std::nullopt, false};
}

ServerModule& module() {
  static ServerModule m = [] {
    ServerModule m;
    m.addClass<CSliveronCtrl>(ControlClass());
    m.addClass<CSliveronPropPage>(PageClass());
    return m;
  }();
  return m;
}

RegistryEntry InterfaceEntry(const IID& iid, const char* name) {
  RegistryEntry e{iid.toString(), KeyRemoval::ForceRemove, std::string(name), {}, {}};
  e.subKeys.push_back({"ProxyStubClsid32", {}, std::string(kDispatchProxy), {}, {}});
  e.subKeys.push_back({"TypeLib", {}, LIBID_SLIVERONLib.toString(), {{"Version", "1.0"}}, {}});
  return e;
}

// The type library: its folder and help string, and the two interfaces it describes.
std::vector<RegistryEntry> TypeLibEntries() {
  RegistryEntry version{"1.0", {}, std::string("Sliveron ActiveX Control module"), {}, {}};
  version.subKeys.push_back({"0\\linux", {}, std::string("%MODULE%"), {}, {}});
  version.subKeys.push_back({"FLAGS", {}, std::string("2"), {}, {}});
  version.subKeys.push_back({"HELPDIR", {}, std::string(), {}, {}});
  RegistryEntry lib{LIBID_SLIVERONLib.toString(), KeyRemoval::ForceRemove, {}, {}, {}};
  lib.subKeys.push_back(std::move(version));
  RegistryEntry interfaces{"Interface", KeyRemoval::NoRemove, {}, {}, {}};
  interfaces.subKeys.push_back(InterfaceEntry(IID_DSliveron, "_DSliveron"));
  interfaces.subKeys.push_back(InterfaceEntry(DIID_DSliveronEvents, "_DSliveronEvents"));
  return {{"TypeLib", KeyRemoval::NoRemove, {}, {}, {std::move(lib)}}, std::move(interfaces)};
}

// Both classes; the control also names its control keys: status 0x20191 (recompose on resize,
// can't link inside, inside-out, activate when visible, set client site first), toolbox
// bitmap 1 and type library version 1.0.
std::vector<RegistryEntry> ClassEntries() {
  std::vector<RegistryEntry> entries = classEntries(ControlClass());
  RegistryEntry& clsidKey = entries.back();
  RegistryEntry& control = clsidKey.subKeys.front();
  control.subKeys.push_back({"Control", {}, {}, {}, {}});
  control.subKeys.push_back(
      {"MiscStatus", {}, std::string("0"), {}, {{"1", {}, std::string("131473"), {}, {}}}});
  control.subKeys.push_back({"ToolboxBitmap32", {}, std::string("%MODULE%, 1"), {}, {}});
  control.subKeys.push_back({"Version", {}, std::string("1.0"), {}, {}});
  for (RegistryEntry& e : classEntries(PageClass())) entries.push_back(std::move(e));
  return entries;
}

HRESULT RegisterServer() {
  const std::string path = module().modulePath();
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
  return sliveron::module().getClassObject(clsid, iid, out);
}
TVX_COM_EXPORT platform::com::HRESULT DllCanUnloadNow() { return sliveron::module().canUnloadNow(); }
TVX_COM_EXPORT platform::com::HRESULT DllRegisterServer() { return sliveron::RegisterServer(); }
TVX_COM_EXPORT platform::com::HRESULT DllUnregisterServer() { return sliveron::UnregisterServer(); }
