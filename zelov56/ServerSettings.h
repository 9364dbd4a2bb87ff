#pragma once
// The settings a camera server writes for itself when it registers: the machine key of its
// settings with the paths the node cannot start without (its tt command tables, shipped beside
// the server library) and the root of its logs. A value already present is kept, so a
// registration run again, or at every start of a program that registers the server, never undoes
// what a user set.

#include <string>
#include <string_view>

#include "platform/com/hresult.h"
#include "platform/com/server_module.h"
#include "zelov56/ServerConfig.h"

namespace zelov56 {

// Creates `config.registryKey` under HKEY_LOCAL_MACHINE and writes the missing values among
// "TtCmdDb" and "TtPrmDb" (`serverFolder`/`tablesFolder`/ttcmd.csv and ttprm.csv) and
// "ActLogPath" (the per-user log folder). S_OK, or the HRESULT of the first store failure.
platform::com::HRESULT WriteDefaultSettings(const ServerConfig& config, const std::string& serverFolder,
                                            std::string_view tablesFolder);

// DllRegisterServer of a camera server: the module's keys, then its settings defaults, with the
// tables in `tablesFolder` below the folder of the library holding `module`.
platform::com::HRESULT RegisterZeloServer(platform::com::ServerModule& module, const ServerConfig& config,
                                          std::string_view tablesFolder);

}  // namespace zelov56

// The four exports of a camera server library.
#define TVX_ZELO_SERVER_EXPORTS(moduleExpr, configExpr, tablesFolder)                      \
  TVX_COM_EXPORT platform::com::HRESULT DllGetClassObject(                                  \
      const platform::com::CLSID& clsid, const platform::com::IID& iid, void** out) {       \
    return (moduleExpr).getClassObject(clsid, iid, out);                                    \
  }                                                                                         \
  TVX_COM_EXPORT platform::com::HRESULT DllCanUnloadNow() { return (moduleExpr).canUnloadNow(); } \
  TVX_COM_EXPORT platform::com::HRESULT DllRegisterServer() {                               \
    return zelov56::RegisterZeloServer((moduleExpr), (configExpr), (tablesFolder));         \
  }                                                                                         \
  TVX_COM_EXPORT platform::com::HRESULT DllUnregisterServer() {                             \
    return (moduleExpr).unregisterServer();                                                 \
  }
