// VWF files of the layouts FiowVwf meets: two blocks with items and a property text, channel
// records stored out of order, a block without samples, and an older file without text.

#include "addin/wave_fio/tests/VwfFixture.h"
#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  using namespace fiowvwf::test;
  const Bytes a = MakeBlock({0, 2, 1000, -5, 20, "DT9836", {}});
  const Bytes b = MakeBlock({1, 4, 500, 0, 6, "DT9832A", {3, 1, 2, 0}});
  const Bytes empty = MakeBlock({2, 1, 100, 0, 0, "dev", {}});
  Bytes old = MakeFile({a}, {}, "", 1, 9);
  Put32(old, 12, 0);
  return {
      {"two-blocks.vwf", MakeFile({a, b}, {MakeItem(2, 1, 1), MakeItem(0, 0, 2)},
                                  "[USER_INFO]\r\nCOMMENT=s:text\r\n[X]\r\nN=l:5\r\nD=d:0.5\r\n")},
      {"empty-block.vwf", MakeFile({empty, a}, {}, "")},
      {"version-1.9.vwf", old},
  };
}
