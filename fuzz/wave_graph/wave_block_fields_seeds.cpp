// Wave blocks of the graphs' tests: three channels with an equation, one channel at 100 kHz
// starting before 0, and a block cut short of its declared samples.
#include "fuzz/common/FuzzSeeds.h"
#include "pelmora/wave/tests/graph_fixture.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  using namespace pelmora::graph_test;
  GraphBlockSpec three;
  three.channels = 3;
  three.samples = 40;
  three.equationOnChannel1 = true;
  GraphBlockSpec one;
  one.channels = 1;
  one.rate = 100000;
  one.first = -10;
  one.samples = 20;
  auto cut = MakeGraphBlock(three);
  cut.resize(cut.size() - 100);
  return {{"three-channels.blk", MakeGraphBlock(three)}, {"one-channel.blk", MakeGraphBlock(one)}, {"cut.blk", cut}};
}
