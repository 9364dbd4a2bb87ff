#pragma once
// Fixtures of the network tools' tests: a private registry store and three adapters in place of
// the machine's (eth0 tuned before, eth1 untouched, ib0 with an 8-byte hardware address and no
// Interfaces key).

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "netconfig/adapters/AdapterMap.h"
#include "platform/registry/registry.h"

namespace netconfig_test {

namespace reg = platform::registry;

inline const char kInterfaces[] = "SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\Interfaces\\";

inline std::vector<netconfig::AdapterRecord> ThreeAdapters() {
  return {
      {"eth0", "eth0 (e1000e)", {0x00, 0x1B, 0x21, 0x0A, 0x0B, 0x0C}, {"192.168.0.10", "192.168.0.11"},
       "255.255.255.0", "192.168.0.1", 1500},
      {"eth1", "eth1 (igb)", {0x00, 0x1B, 0x21, 0x0A, 0x0B, 0x0D}, {"10.0.0.5"}, "255.0.0.0", "", 1500},
      {"ib0", "ib0 (ib_ipoib)", {0x80, 0x00, 0x02, 0x08, 0xFE, 0x80, 0x00, 0x01}, {"172.16.0.2"},
       "255.255.0.0", "", 2044},
  };
}

class NetFixture {
 public:
  NetFixture() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tvx-net-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
    ::setenv("TORMAVEX_REGISTRY_DIR", (folder_ / "registry").c_str(), 1);
    adapters = ThreeAdapters();
    netconfig::SetAdapterSource([this]() -> std::optional<std::vector<netconfig::AdapterRecord>> {
      if (failList) return std::nullopt;
      return adapters;
    });
  }
  ~NetFixture() {
    netconfig::SetAdapterSource({});
    ::unsetenv("TORMAVEX_REGISTRY_DIR");
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // The tuning values found before: eth0 optimised (TcpAckFrequency 1, MTU 1496), eth1 with an
  // empty key, ib0 without a key.
  void TunedBefore() {
    SetNumber("eth0", "TcpAckFrequency", 1);
    SetNumber("eth0", "MTU", 1496);
    SetNumber("eth0", "TcpDelAckTicks", 2);
    reg::Key k;
    reg::createKey(reg::Root::LocalMachine, std::string(kInterfaces) + "eth1", k);
  }
  static void SetNumber(const std::string& name, const char* value, uint32_t number) {
    reg::Key k;
    reg::createKey(reg::Root::LocalMachine, std::string(kInterfaces) + name, k);
    k.setDword(value, number);
  }
  // The number or -1 when absent.
  static int64_t Number(const std::string& name, const char* value) {
    reg::Key k;
    uint32_t v = 0;
    if (reg::openKey(reg::Root::LocalMachine, std::string(kInterfaces) + name, reg::Access::Read, k) !=
            reg::kSuccess ||
        k.getDword(value, v) != reg::kSuccess)
      return -1;
    return static_cast<int32_t>(v);
  }
  const std::filesystem::path& folder() const { return folder_; }

  std::vector<netconfig::AdapterRecord> adapters;
  bool failList = false;

 private:
  std::filesystem::path folder_;
};

}  // namespace netconfig_test
