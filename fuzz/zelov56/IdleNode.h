#pragma once
// A camera node of the V6/V5 server that is never started, for harnesses that call its channels
// and threads themselves. The server's settings live in a registry store and a state folder
// inside the harness's temporary folder; the node's events go nowhere.

#include <cstdlib>
#include <string>

#include "fuzz/common/FuzzTemp.h"
#include "platform/registry/registry.h"
#include "zelov56/ServerConfig.h"
#include "zelov56/Threads/ZeloThManage.h"
#include "zelov56/tests/NullTarget.h"

namespace fuzz::zelonode {

inline void Check(bool condition) {
  if (!condition) std::abort();
}

// Makes the node (of class `Node`, a CZeloTcpThreadManager) for `config` with a camera of
// `deviceType` on node 1. The server's key names the command tables in `tablesFolder`; without
// one it names tables that do not exist, and the node answers every command as unsupported.
template <class Node = zelov56::CZeloTcpThreadManager>
Node* MakeIdleNode(const zelov56::ServerConfig& config, const char* deviceType, const std::string& tablesFolder = {}) {
  static zelov56::testing::NullTarget target;
  const std::string root = fuzz::TempFolder();
  ::setenv("TORMAVEX_REGISTRY_DIR", (root + "/registry").c_str(), 1);
  ::setenv("XDG_STATE_HOME", root.c_str(), 1);
  namespace reg = platform::registry;
  reg::Key key;
  Check(reg::createKey(reg::Root::LocalMachine, config.registryKey, key) == reg::kSuccess);
  const bool noTables = tablesFolder.empty();
  key.setString("TtCmdDb", noTables ? root + "/none.csv" : tablesFolder + "/ttcmd.csv");
  key.setString("TtPrmDb", noTables ? root + "/none.csv" : tablesFolder + "/ttprm.csv");
  key.setString("ActLogPath", root);
  return new Node(config, &target, deviceType, 1, "");
}

}  // namespace fuzz::zelonode
