#pragma once
// The registration of a camera server library, the same for both servers: its AppID tree (the
// AppID named after the server and the library's own key pointing to it), its type library and
// its one creatable control class.

#include <string>
#include <vector>

#include "platform/com/server_module.h"
#include "zelov56/ServerConfig.h"
#include "zelov56/TypeLibrary.h"

namespace zelov56 {

struct ZeloServerIdentity {
  const ZeloTypeLibrary& typeLibrary;
  platform::com::Guid appId;
  std::string classDescription;  // "ZeloV6Ctrl Class"
};

template <class Control>
platform::com::ServerModule MakeZeloServerModule(const ServerConfig& config,
                                                 const ZeloServerIdentity& identity) {
  using namespace platform::com;
  const std::string appId = identity.appId.toString();
  RegistryEntry appIdKey{"AppID", KeyRemoval::NoRemove, std::nullopt, {}, {}};
  appIdKey.subKeys.push_back(RegistryEntry{appId, KeyRemoval::Normal, config.serverName, {}, {}});
  appIdKey.subKeys.push_back(RegistryEntry{config.serverName + ".so", KeyRemoval::Normal, std::nullopt,
                                           {{"AppID", appId}}, {}});
  ServerModule m;
  m.addEntries(platform::registry::Root::ClassesRoot, {appIdKey});
  m.addEntries(platform::registry::Root::ClassesRoot, identity.typeLibrary.RegistryEntries());
  m.addClass<Control>({config.classId, config.progId, config.independentProgId,
                       identity.classDescription, "", identity.typeLibrary.libId, identity.appId, true});
  return m;
}

}  // namespace zelov56
