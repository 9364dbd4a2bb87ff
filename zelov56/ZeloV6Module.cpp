// The V6 camera server library: its one creatable class, its registration (class and AppID
// entries) and the four server exports.

#include "platform/com/server_module.h"
#include "platform/dynlib/dynlib.h"
#include "zelov56/ZeloV6Ctrl.h"

TORMAVEX_LIBRARY_VERSION("1.0.1.57")

namespace zelov56 {

namespace {

using namespace platform::com;

std::vector<RegistryEntry> AppIdEntries() {
  const std::string appId = APPID_ZeloV6.toString();
  RegistryEntry appIdKey{"AppID", KeyRemoval::NoRemove, std::nullopt, {}, {}};
  appIdKey.subKeys.push_back(RegistryEntry{appId, KeyRemoval::Normal, std::string("ZeloV6"), {}, {}});
  appIdKey.subKeys.push_back(
      RegistryEntry{"ZeloV6.so", KeyRemoval::Normal, std::nullopt, {{"AppID", appId}}, {}});
  return {appIdKey};
}

ServerModule& Module() {
  static ServerModule module = [] {
    ServerModule m;
    m.addEntries(platform::registry::Root::ClassesRoot, AppIdEntries());
    m.addClass<CZeloV6Ctrl>({CLSID_ZeloV6Ctrl, kZeloV6ProgId, kZeloV6IndependentProgId,
                             "ZeloV6Ctrl Class", "", LIBID_ZeloV6Lib, APPID_ZeloV6, true});
    return m;
  }();
  return module;
}

}  // namespace

}  // namespace zelov56

TVX_COM_SERVER_EXPORTS(zelov56::Module())
