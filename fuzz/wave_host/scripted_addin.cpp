// An add-in for the add-in list target whose every answer comes from a script the target hands
// it before the host loads it (FuzzAddinScript): what AddinMain, the bind step and the
// information step answer and write back, which procedures it names, the table it exports
// (built through the host's core operations with any number of entries, tag, kind and version,
// or none), and what the import, init and term steps answer. A byte the script lacks reads 0.
// The module stays loaded between scripts (its coverage counters are the fuzzer's), so the host
// table it is given must outlive them.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "addin/common/AddinContract.h"
#include "addin/common/HostCore.h"

namespace {

using namespace addin;

std::vector<std::uint8_t> script;
std::size_t at = 0;
HostCore core;
AIHFT table = nullptr;

std::uint8_t Next() { return at < script.size() ? script[at++] : 0; }
AIWord Word() {
  AIWord w = 0;
  for (int i = 0; i < 4; ++i) w = w << 8 | Next();
  return w;
}

int Nothing() { return 0; }

int ExportHFTs(AIHFT* out) {
  const std::uint8_t how = Next();
  if (how % 4 == 0) return how & 4 ? 1 : 0;  // no table, answered as done or refused
  if (table == nullptr) {
    table = core.NewHft(Next() % 48);
    if (table != nullptr) {
      const int n = HftCount(table);
      for (int i = 1; i <= n; ++i)
        if (Next() % 8 != 0) core.SetHftProc(table, i, ProcWord(&Nothing));
      static constexpr AIWord kTags[] = {kTagWaveFile, kTagAcquisition, kTagCore};
      core.SetHftTag(table, how & 8 ? Word() : kTags[Next() % 3]);
      static constexpr int kKinds[] = {kKindWaveFile, kKindAcquisition, kKindCore, 0};
      core.SetHftKind(table, how & 16 ? Word() : static_cast<AIWord>(kKinds[Next() % 4]));
      core.SetHftVersion(table, how & 32 ? Word() : kInterfaceVersion);
    }
  }
  *out = table;
  return how & 64 ? 0 : 1;
}
int Import() { return Next() % 4 != 0; }
int Init(int* kind) {
  const std::uint8_t how = Next();
  static constexpr int kKinds[] = {kKindWaveFile, kKindAcquisition, 0, -1};
  *kind = how & 4 ? static_cast<int>(Word()) : kKinds[how % 4];
  return how & 8 ? 0 : 1;
}
int Term() {
  if (table != nullptr) core.FreeHft(table);
  table = nullptr;
  return Next() % 4 != 0;
}

const char* const kNames[] = {"Scripted add-in", "", "A name of some length for an add-in of a script"};

int GetInfo(AIWord version, AIAddinInfo* info) {
  const std::uint8_t how = Next();
  if (how & 1) return 0;
  info->name = how & 2 ? nullptr : kNames[(how >> 2) % 3];
  info->exportHFTs = how & 16 ? nullptr : &ExportHFTs;
  info->importReplaceAndRegister = how & 32 ? nullptr : &Import;
  info->init = how & 64 ? nullptr : &Init;
  info->term = how & 128 ? nullptr : &Term;
  (void)version;
  return 1;
}
int Bind(AIWord version, AIBindRecord* record) {
  const std::uint8_t how = Next();
  core = HostCore(record->hostTable);
  record->infoStep = how & 2 ? nullptr : &GetInfo;
  (void)version;
  return how & 1 ? 0 : 1;
}

}  // namespace

// The script of the next load (copied). A table the last load's host never ended (an add-in
// without a term step, or one dropped) is freed first, through the host table it came from.
extern "C" __attribute__((visibility("default"))) void FuzzAddinScript(const std::uint8_t* data, std::size_t size) {
  if (table != nullptr) core.FreeHft(table);
  table = nullptr;
  script.assign(data, data + size);
  at = 0;
}

extern "C" __attribute__((visibility("default"))) int AddinMain(AIWord hostVersion, AIWord* outVersion,
                                                               AIBindFn* outBind, const AIHostInfo*) {
  const std::uint8_t how = Next();
  static constexpr AIWord kVersions[] = {kInterfaceVersion, 0x8000, 0x20000};
  *outVersion = how & 4 ? Word() : (how & 8 ? hostVersion : kVersions[(how >> 4) % 3]);
  *outBind = how & 2 ? nullptr : &Bind;
  return how & 1 ? 0 : 1;
}
