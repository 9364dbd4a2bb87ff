// JD recordings of every device group and recording mode in both byte orders, with two
// piece-size choices each.

#include <string>

#include "fuzz/common/FuzzSeeds.h"
#include "jd_pkvd_fc/testing/JdRecordingBuilder.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  using namespace jd_pkvd_fc::testing;
  std::vector<Seed> seeds;
  int n = 0;
  for (JdDeviceGroup group : {JdDeviceGroup::T3, JdDeviceGroup::T4, JdDeviceGroup::Pen})
    for (JdRecordingMode mode : {JdRecordingMode::Normal, JdRecordingMode::Burst,
                                 JdRecordingMode::MultiTrigger})
      for (bool little : {false, true}) {
        JdFixtureOptions o = OptionsForGroup(group);
        o.width = 32, o.height = 8, o.sensorWidth = 32, o.sensorHeight = 8;
        o.frames.assign(1, std::vector<uint16_t>(32 * 8, 100));
        o.mode = mode;
        o.blocks = EvenBlocks(mode == JdRecordingMode::Normal ? 1 : 3, 4, mode == JdRecordingMode::Burst);
        o.exposures = {{1, 2000, 0, 3}};
        o.littleEndian = little;
        std::vector<uint8_t> file = JdRecordingBuilder(o).Bytes();
        std::vector<uint8_t> bytes = {uint8_t(n), uint8_t(n * 37)};
        bytes.insert(bytes.end(), file.begin(), file.end());
        seeds.push_back({"jd" + std::to_string(n++), bytes});
      }
  return seeds;
}
