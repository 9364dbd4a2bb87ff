// Conversion-parameter files written by the class: the defaults and a range conversion.

#include <string>

#include "fuzz/common/FuzzFiles.h"
#include "fuzz/common/FuzzSeeds.h"
#include "pelmora/conversion/ConvParam.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  std::vector<Seed> seeds;
  for (const int range : {0, 1}) {
    pelmora::CConvCarsParam p;
    p.rangeFlag = range;
    const std::string name = range ? "range.fcv" : "defaults.fcv";
    const std::string path = fuzz::TempFolder() + "/seed-" + name;
    if (p.Write(path)) seeds.push_back({name, fuzz::FileBytes(path)});
  }
  return seeds;
}
