#include "platform/cfgchk/cfgchk.h"

#include <cstdlib>
#include <sstream>

#include "ulvolib/Utility/DebugOutput.h"

namespace platform::cfgchk {

namespace {

bool CfgchkFailureAsked(const char* check) {
  const char* names = std::getenv("TORMAVEX_CFGCHK_FAIL");
  if (names == nullptr) return false;
  std::stringstream in(names);
  for (std::string name; std::getline(in, name, ',');)
    if (name == check || name == "all") return true;
  return false;
}

int RunCfgchk(const char* check, int warning, const std::string& folder) {
  const bool fail = CfgchkFailureAsked(check);
  ulvo::DebugOutput("%s(warning %d%s%s): the network settings are not checked on this platform%s\n", check,
                    warning, folder.empty() ? "" : ", ", folder.c_str(), fail ? "; failing as asked" : "");
  return fail ? kSettingsUnsuitable : kSettingsAcceptable;
}

}  // namespace

int Chk_TcpDelAckTicks(void* /*owner*/, int warning) { return RunCfgchk("Chk_TcpDelAckTicks", warning, {}); }

int Chk_MaximumSGList(void* /*owner*/, int warning, int /*option*/, const std::string& programFolder) {
  return RunCfgchk("Chk_MaximumSGList", warning, programFolder);
}

int Chk_iSCSI(void* /*owner*/, int warning, int /*option*/, const std::string& programFolder) {
  return RunCfgchk("Chk_iSCSI", warning, programFolder);
}

}  // namespace platform::cfgchk
