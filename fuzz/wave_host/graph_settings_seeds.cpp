// The graph template as the application's exit writes it: three channel records over two Y
// axes with the frame settings, one channel record without a Y axis, and lists of unequal
// length.

#include <string>

#include "fuzz/common/FuzzFiles.h"
#include "fuzz/common/FuzzSeeds.h"
#include "fuzz/common/FuzzTemp.h"
#include "pelmora/wave/GraphConfig.h"

namespace {

fuzz::Seed GraphSettingsSeed(const std::string& name, const pelmora::GraphConfig& config) {
  const std::string path = fuzz::TempFolder() + "/" + name;
  pelmora::SaveGraphSettings(path, config);
  return {name, fuzz::FileBytes(path)};
}

}  // namespace

std::vector<fuzz::Seed> fuzz::Seeds() {
  pelmora::GraphConfig full;
  full.Gsc().SetTitle("Drop test");
  full.Gsc().SetSubtitle("channel 1 to 3");
  full.Gsc().gridFlags = 3;
  full.Gsc().xGridSpacing = 0.5f;
  for (int i = 0; i < 3; ++i) {
    pelmora::GchcEntry e;
    e.blockIndex = static_cast<uint8_t>(i / 2);
    e.channelIndex = static_cast<uint8_t>(i);
    e.yAxisIndex = static_cast<uint8_t>(i % 2);
    e.shown = 1;
    e.colour = 0x00FF00u << i;
    full.AddChannelEntry(e);
  }
  for (const char* name : {"Voltage[V]", "Current[A]"}) {
    pelmora::SgcEntry axis;
    axis.SetName(name);
    axis.scaleType = 2;
    axis.minimum = -10.0;
    axis.maximum = 10.0;
    full.AddYAxisEntry(axis);
  }
  pelmora::GraphConfig channelOnly;
  channelOnly.AddChannelEntry(pelmora::GchcEntry{});
  return {GraphSettingsSeed("template.ini", full), GraphSettingsSeed("channel_only.ini", channelOnly),
          TextSeed("unequal.ini", "[GRD_GCHC]\nGCHC_IDXDEV=0,1\nGCHC_IDXCH_=0\nGCHC_IDXSGC=0,0\nGCHC_TYPLINE=1,1\n"
                                  "GCHC_COLLINE=255,65280\nGCHC_ONOFF=1,1\nGCHC_ONOFF_LE=0,0\n"
                                  "[GRD_SGC]\nSGC_TYPMINMAX=0\nSGC_YMIN=0\nSGC_YMAX=1\nSGC_NAMYAXIS=V\n")};
}
