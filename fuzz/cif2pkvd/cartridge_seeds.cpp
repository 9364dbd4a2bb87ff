// Cartridges of one scene of every kind, and one of several, from the test fixture.

#include "cif2pkvd/cartridge/testing/CartridgeFixture.h"
#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  using namespace cif2pkvd::testing;
  std::vector<Seed> seeds;
  seeds.push_back({"vi.dat", ImageFile({{"vi  ", ViScene({})}})});
  seeds.push_back({"vizr.dat", ImageFile({{"vizr", ViScene({})}})});
  seeds.push_back({"ebra.dat", ImageFile({{"ebra", ViScene({})}})});
  seeds.push_back({"v2s.dat", ImageFile({{"v2s ", V2sScene({})}})});
  seeds.push_back({"v3.dat", ImageFile({{"v3  ", V2sScene({.kind = '3', .compressed = 1, .fieldPairs = 1})}})});
  seeds.push_back({"mixed.dat", ImageFile({{"v2s ", V2sScene({})}, {"Sync", {}}, {"vi  ", ViScene({})}})});
  seeds.push_back({"empty.dat", ImageFile({})});
  return seeds;
}
