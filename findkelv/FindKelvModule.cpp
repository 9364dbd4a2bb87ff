// The discovery server library FindKelv.so: its one creatable class, the keys its registration
// writes (type library and interfaces, the class) and the four server entry points.

#include "findkelv/CFindKelvCtrl.h"
#include "platform/com/server_module.h"
#include "platform/dynlib/dynlib.h"

TORMAVEX_LIBRARY_VERSION("1.0.0.1")

namespace findkelv {
namespace {

using namespace platform::com;

// What a type-library registration writes: the library's entry and the two interfaces.
std::vector<RegistryEntry> TypeLibraryEntries() {
  const std::string libid = LIBID_FINDKELVLib.toString();
  auto interfaceEntry = [&](const IID& iid, const char* name) {
    return RegistryEntry{iid.toString(), KeyRemoval::ForceRemove, std::string(name), {},
                         {{"TypeLib", {}, libid, {{"Version", kTypeLibraryVersion}}, {}}}};
  };
  const std::string locale = std::string(kTypeLibraryLocale) + "\\linux64";
  return {
      {"TypeLib", KeyRemoval::NoRemove, {}, {},
       {{libid, KeyRemoval::ForceRemove, {}, {},
         {{kTypeLibraryVersion, {}, std::string("FindKelv 1.0 Type Library"), {},
           {{locale, {}, std::string("%MODULE%"), {}, {}}, {"FLAGS", {}, std::string("0"), {}, {}}}}}}}},
      {"Interface", KeyRemoval::NoRemove, {}, {},
       {interfaceEntry(IID_ICFindKelvCtrl, "ICFindKelvCtrl"),
        interfaceEntry(DIID__ICFindKelvCtrlEvents, "_ICFindKelvCtrlEvents")}},
  };
}

// The library's one creatable class as its registration and class factory know it: the class
// identity, its ProgIDs and the object that implements it.
struct CFindKelvCtrl {
  using Object = CCFindKelvCtrl;
  static ClassRegistration Registration() {
    return {CLSID_CFindKelvCtrl, kFindKelvProgId, kFindKelvIndependentProgId,
            kFindKelvDescription, "Apartment", LIBID_FINDKELVLib, std::nullopt, true};
  }
};

ServerModule& Module() {
  static ServerModule module = [] {
    ServerModule m;
    m.addEntries(platform::registry::Root::ClassesRoot, TypeLibraryEntries());
    m.addClass<CFindKelvCtrl::Object>(CFindKelvCtrl::Registration());
    return m;
  }();
  return module;
}

}  // namespace
}  // namespace findkelv

TVX_COM_SERVER_EXPORTS(findkelv::Module())
