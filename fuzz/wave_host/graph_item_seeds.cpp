// Item records of a configuration with channel and Y-axis records, and of an empty one.

#include "fuzz/common/FuzzSeeds.h"
#include "pelmora/wave/GraphConfig.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  auto record = [](const pelmora::GraphConfig& config) {
    std::vector<uint8_t> bytes(config.ItemRecordSize());
    config.ToItemRecord(bytes.data());
    return bytes;
  };
  pelmora::GraphConfig full;
  full.Gsc().SetTitle("Drop test");
  full.Gsc().gridFlags = 3;
  for (int i = 0; i < 3; ++i) {
    pelmora::GchcEntry e;
    e.channelIndex = static_cast<uint8_t>(i);
    e.colour = 0x00FF00u;
    full.AddChannelEntry(e);
  }
  pelmora::SgcEntry axis;
  axis.SetName("Voltage[V]");
  axis.maximum = 10.0;
  full.AddYAxisEntry(axis);
  return {{"three-channels.item", record(full)}, {"empty.item", record(pelmora::GraphConfig{})}};
}
