// Feeds arbitrary bytes as one search reply datagram to the search of each server (the V6 "AD6R"
// and the V5 "ADRR" replies): every reply read from it must carry a device code of at most four
// characters without its zero padding, and its head list must not outgrow the slots.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "zelov56/FindDevUDP.h"
#include "zelov56/ServerConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const zelov56::ServerConfig* config : {&zelov56::ServerConfig::V6(), &zelov56::ServerConfig::V5()}) {
    zelov56::FindV6DevUDP search(config->searchRequest, config->searchReply, config->nicKey,
                                 [] { return std::vector<platform::net::AdapterInfo>{}; });
    zelov56::FindDevice device;
    search.ParseDatagram(std::vector<uint8_t>(data, data + size), 0x7F000001, device);
    for (const zelov56::ZeloConnectParam& r : search.results) {
      if (r.strDevType.size() > 4 || r.strDevType.find('\0') != std::string::npos ||
          r.HeadList.empty() || r.HeadList.size() > 11)
        std::abort();
    }
  }
  return 0;
}
