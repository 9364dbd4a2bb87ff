// Feeds arbitrary bytes as a graph item record. A record that is taken writes back as the same
// bytes (its head's ten reserved bytes as zeros); one that is refused leaves the configuration.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "pelmora/wave/GraphConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pelmora::GraphConfig config;
  config.Gsc().SetTitle("before");
  const pelmora::GraphConfig before = config;
  if (!config.FromItemRecord(data, size)) {
    if (!(config == before)) std::abort();
    return 0;
  }
  const std::size_t bytes = config.ItemRecordSize();
  if (bytes > size) std::abort();
  std::vector<uint8_t> out(bytes);
  config.ToItemRecord(out.data());
  if (std::memcmp(out.data(), data, 6) != 0 || std::memcmp(out.data() + 16, data + 16, bytes - 16) != 0) std::abort();
  for (std::size_t i = 6; i < 16; ++i) {
    if (out[i] != 0) std::abort();
  }
  config.SortChannelEntries();
  (void)config.GetTitle();
  return 0;
}
