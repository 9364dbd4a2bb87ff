// The controller's server library voka_ctrl.so: its one creatable class, the keys its
// registration writes (application id, type library and interfaces, the class) and the four
// server entry points.

#include "platform/com/server_module.h"
#include "platform/dynlib/dynlib.h"
#include "voka_ctrl/Vokaif.h"

TORMAVEX_LIBRARY_VERSION("1.0.0.1")

namespace voka_ctrl {
namespace {

using namespace platform::com;

std::vector<RegistryEntry> AppIdEntries() {
  const std::string appId = APPID_voka_ctrl.toString();
  RegistryEntry appIdKey{"AppID", KeyRemoval::NoRemove, std::nullopt, {}, {}};
  appIdKey.subKeys.push_back(RegistryEntry{appId, KeyRemoval::Normal, std::string(kProjectName), {}, {}});
  appIdKey.subKeys.push_back(RegistryEntry{"voka_ctrl.so", KeyRemoval::Normal, std::nullopt, {{"AppID", appId}}, {}});
  return {appIdKey};
}

// What a type-library registration writes: the library's entry and the two interfaces.
std::vector<RegistryEntry> TypeLibraryEntries() {
  const std::string libid = LIBID_voka_ctrlLib.toString();
  auto interfaceEntry = [&](const IID& iid, const char* name) {
    return RegistryEntry{iid.toString(), KeyRemoval::ForceRemove, std::string(name), {},
                         {{"TypeLib", {}, libid, {{"Version", kTypeLibraryVersion}}, {}}}};
  };
  const std::string locale = std::string(kTypeLibraryLocale) + "\\linux64";
  return {
      {"TypeLib", KeyRemoval::NoRemove, {}, {},
       {{libid, KeyRemoval::ForceRemove, {}, {},
         {{kTypeLibraryVersion, {}, std::string("voka_ctrl 1.0 Type Library"), {},
           {{locale, {}, std::string("%MODULE%"), {}, {}}, {"FLAGS", {}, std::string("0"), {}, {}}}}}}}},
      {"Interface", KeyRemoval::NoRemove, {}, {},
       {interfaceEntry(IID_IVokaif, "IVokaif"), interfaceEntry(DIID__IVokaifEvents, "_IVokaifEvents")}},
  };
}

ServerModule& Module() {
  static ServerModule module = [] {
    ServerModule m;
    m.addEntries(platform::registry::Root::ClassesRoot, AppIdEntries());
    m.addEntries(platform::registry::Root::ClassesRoot, TypeLibraryEntries());
    m.addClass<CVokaif>({CLSID_Vokaif, kVokaifProgId, kVokaifIndependentProgId, kVokaifDescription, "Apartment",
                         LIBID_voka_ctrlLib, APPID_voka_ctrl, true});
    return m;
  }();
  return module;
}

}  // namespace
}  // namespace voka_ctrl

TVX_COM_SERVER_EXPORTS(voka_ctrl::Module())
