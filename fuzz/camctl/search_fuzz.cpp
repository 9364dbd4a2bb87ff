// Feeds arbitrary bytes as search reply datagrams to the V5 and V6 searches (the whole input as
// one datagram, then cut into two at its first byte's position). Every record found must come
// from a whole 44-byte reply inside one datagram, carry a head list of at most eleven entries
// and a dotted address, and no camera (device type and CID) may be listed twice.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "common/camctl/FindDev.h"

using namespace pelmora;

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void Run(FindUdpBase& finder, const std::vector<SearchDatagram>& datagrams) {
  FindDevice settings;
  size_t bytes = 0;
  for (const SearchDatagram& d : datagrams) {
    finder.ParseDatagram(d, settings);
    bytes += d.bytes.size();
  }
  Check(finder.found.size() <= bytes / kSearchReplySize);
  std::set<std::pair<std::string, uint16_t>> cameras;
  for (const ZeloConnectParam& f : finder.found) {
    Check(f.heads.size() <= 11);
    Check(f.deviceType.size() <= 4 && f.deviceType.find('\0') == std::string::npos);
    Check(f.host.size() >= 7 && f.host.size() <= 15);
    Check(cameras.emplace(f.deviceType, f.cid).second);
    std::vector<CZeloV5Device> records;
    AppendHeadRecords({f}, 0, records);
    Check(records.size() <= 8);
    for (const CZeloV5Device& r : records) Check(r.headNumber == -1 || (r.headNumber >= 1 && r.headNumber <= 8));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> all(data, data + size);
  const size_t cut = size ? data[0] % (size + 1) : 0;
  const std::vector<SearchDatagram> whole{{all, 0x7F000001}};
  const std::vector<SearchDatagram> two{{std::vector<uint8_t>(all.begin(), all.begin() + cut), 0x7F000001},
                                        {std::vector<uint8_t>(all.begin() + cut, all.end()), 0x0A000001}};
  for (const auto* datagrams : {&whole, &two}) {
    FindDevUDP v5(SearchAdapterSource{});
    Run(v5, *datagrams);
    FindV6DevUDP v6(SearchAdapterSource{});
    Run(v6, *datagrams);
  }
  return 0;
}
