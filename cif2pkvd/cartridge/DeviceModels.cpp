#include "cif2pkvd/cartridge/DeviceModels.h"

#include <cstring>

namespace cif2pkvd {

namespace {

constexpr DeviceModel kModels[] = {
    {"Vi  ", "vi  ", "KQX ", "TORMAVEXvi      "}, {"vi  ", "vi  ", "KQX ", "TORMAVEXvi      "},
    {"V2  ", "v2s ", "KQX ", "TORMAVEXv2s     "}, {"v2s ", "v2s ", "KQX ", "TORMAVEXv2s     "},
    {"Sync", "sync", "KQX ", "TORMAVEXsync    "}, {"ebra", "Ky  ", "KQX ", "TORMAVEX Ky     "},
    {"vizr", "ZR2 ", "KQX ", "TORMAVEXvi/ZR-2 "}, {"v3  ", "v3  ", "KQX ", "TORMAVEXv3      "},
};

const DeviceModel* find(const char code[4]) {
  for (const DeviceModel& m : kModels)
    if (std::memcmp(m.typeCode, code, 4) == 0) return &m;
  return nullptr;
}

}  // namespace

const DeviceModel* DeviceModels(int* count) {
  if (count) *count = static_cast<int>(std::size(kModels));
  return kModels;
}

int LookupShortCode(const char code[4], std::string& out) {
  const DeviceModel* m = find(code);
  if (!m) return -1;
  out.assign(m->shortCode, 4);
  return 4;
}

int LookupThirdCode(const char code[4], std::string& out) {
  const DeviceModel* m = find(code);
  if (!m) return -1;
  out.assign(m->thirdCode, 4);
  return 4;
}

int LookupDisplayName(const char code[4], std::string& out) {
  const DeviceModel* m = find(code);
  if (!m) return -1;
  out.assign(m->displayName, 16);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return static_cast<int>(out.size());
}

}  // namespace cif2pkvd
