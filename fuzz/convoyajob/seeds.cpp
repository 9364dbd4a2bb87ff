// Batch job files written by the class, in each state.

#include <string>

#include "fuzz/common/FuzzFiles.h"
#include "fuzz/common/FuzzSeeds.h"
#include "pelmora/conversion/ConvoyaJob.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  std::vector<Seed> seeds;
  for (const int state : {0, 1, 2, -1}) {
    pelmora::CConvoyaData job;
    job.source = "/data/take 1.pkv", job.destination = "/data/out", job.fcvPath = "/data/take.fcv";
    job.baseName = "take1", job.state = state;
    const std::string name = "job" + std::to_string(state + 1) + ".ini";
    const std::string path = fuzz::TempFolder() + "/seed-" + name;
    if (job.Write(path)) seeds.push_back({name, fuzz::FileBytes(path)});
  }
  return seeds;
}
