#include "zelov56/ServerSettings.h"

#include <filesystem>
#include <utility>

#include "platform/com/registrar.h"
#include "platform/registry/registry.h"
#include "ulvolib/Utility/UserFolders.h"

namespace zelov56 {

namespace reg = platform::registry;
using platform::com::HRESULT;

HRESULT WriteDefaultSettings(const ServerConfig& config, const std::string& serverFolder,
                             std::string_view tablesFolder) {
  reg::Key key;
  if (const reg::Status s = reg::createKey(reg::Root::LocalMachine, config.registryKey, key); s != reg::kSuccess)
    return platform::com::hresultFromStatus(s);
  // Without the library's own folder there is no table path to give: those values stay missing.
  const std::filesystem::path tables = std::filesystem::path(serverFolder) / tablesFolder;
  const auto table = [&](const char* file) {
    return serverFolder.empty() ? std::string() : (tables / file).string();
  };
  const std::pair<const char*, std::string> defaults[] = {
      {"TtCmdDb", table("ttcmd.csv")},
      {"TtPrmDb", table("ttprm.csv")},
      {"ActLogPath", ulvo::UserLogFolder()},
  };
  for (const auto& [name, text] : defaults) {
    reg::Value present;
    const reg::Status found = key.getValue(name, present);
    if (found == reg::kSuccess) continue;  // the user's (or an earlier registration's) value
    if (found != reg::kFileNotFound) return platform::com::hresultFromStatus(found);
    if (text.empty()) continue;  // nothing known to write
    if (const reg::Status s = key.setString(name, text); s != reg::kSuccess)
      return platform::com::hresultFromStatus(s);
  }
  return platform::com::S_OK;
}

HRESULT RegisterZeloServer(platform::com::ServerModule& module, const ServerConfig& config,
                           std::string_view tablesFolder) {
  const HRESULT hr = module.registerServer();
  if (platform::com::failed(hr)) return hr;
  const std::string path = module.modulePath();
  const size_t slash = path.rfind('/');
  return WriteDefaultSettings(config, slash == std::string::npos ? std::string() : path.substr(0, slash + 1),
                              tablesFolder);
}

}  // namespace zelov56
