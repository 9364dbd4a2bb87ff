// A small add-in for the loader's tests, built several times with different FAKE_MODE values:
//   0 plays along, 1 AddinMain refuses, 2 the bind step refuses, 3 the information step leaves
//   AIImportReplaceAndRegisterProc empty, 4 AIInitProc fails, 5 exports no AddinMain, 6 speaks
//   an older interface version (0x8000), which its own bind step then refuses.
// Its table (FAKE_ENTRIES entries, tag FAKE_TAG, kind FAKE_KIND) is built through the host's
// core operations; entry 1 answers FAKE_NAME, so that a test tells the add-ins apart, and every
// other entry answers nothing (0, no handle, no text) through the type the host calls it by.

#include <cstdint>
#include <iterator>
#include <type_traits>

#include "addin/common/AcqTable.h"
#include "addin/common/AddinContract.h"
#include "addin/common/HostCore.h"
#include "addin/common/WaveFileTable.h"

#ifndef FAKE_MODE
#define FAKE_MODE 0
#endif

namespace {

using namespace addin;

HostCore core;
AIHFT table = nullptr;
int terms = 0;

const char* Name() { return FAKE_NAME; }

template <typename Fn>
struct Nothing;
template <typename R, typename... A>
struct Nothing<R (*)(A...)> {
  static R Call(A...) {
    if constexpr (!std::is_void_v<R>) return R{};
  }
};
template <typename Fn>
AIWord NothingOf() {
  return ProcWord(&Nothing<Fn>::Call);
}

// The entries after the first, in table order.
#if FAKE_KIND == 109  // wave-file table
const AIWord kRest[] = {
    NothingOf<WioGetTextFn>(),           NothingOf<WioOpenFn>(),
    NothingOf<WioCountFn>(),             NothingOf<WioSizeFn>(),
    NothingOf<WioReadFn>(),              NothingOf<WioCountFn>(),
    NothingOf<WioSizeFn>(),              NothingOf<WioReadFn>(),
    NothingOf<WioSizeFn>(),              NothingOf<WioReadFn>(),
    NothingOf<WioGetRangeSizeFn>(),      NothingOf<WioReadRangeFn>(),
    NothingOf<WioGetLongPropertyFn>(),   NothingOf<WioGetDoublePropertyFn>(),
    NothingOf<WioGetStringPropertyFn>(), NothingOf<WioSetLongPropertyFn>(),
    NothingOf<WioSetDoublePropertyFn>(), NothingOf<WioSetStringPropertyFn>(),
    NothingOf<WioCloseFn>(),             NothingOf<WioWriteRangeFn>(),
    NothingOf<WioWriteFn>(),
};
#else  // acquisition table (the camera fields 22 to 26 are never called)
const AIWord kRest[] = {
    NothingOf<AcqGetTextFn>(),        NothingOf<AcqIntFn>(),
    NothingOf<AcqIntFn>(),            NothingOf<AcqIntFn>(),
    NothingOf<AcqGetDeviceTypeNameFn>(), NothingOf<AcqSetSettingsPathFn>(),
    NothingOf<AcqConfigureFn>(),      NothingOf<AcqOpenDeviceFn>(),
    NothingOf<AcqDeviceFn>(),         NothingOf<AcqNotifyFn>(),
    NothingOf<AcqDeviceFn>(),         NothingOf<AcqDeviceFn>(),
    NothingOf<AcqDeviceFn>(),         NothingOf<AcqDevicePathFn>(),
    NothingOf<AcqDevicePathFn>(),     NothingOf<AcqDeviceFn>(),
    NothingOf<AcqDeviceFn>(),         NothingOf<AcqReadBlockFn>(),
    NothingOf<AcqDeviceFn>(),         NothingOf<AcqResetCameraTableFn>(),
    NothingOf<AcqIntFn>(),            NothingOf<AcqIntFn>(),
    NothingOf<AcqIntFn>(),            NothingOf<AcqIntFn>(),
    NothingOf<AcqIntFn>(),            NothingOf<AcqSetCameraEntryFn>(),
    NothingOf<AcqSetCameraEntryFn>(),
};
#endif
static_assert(std::size(kRest) + 1 == FAKE_ENTRIES);

int ExportHFTs(AIHFT* out) {
  if (table != nullptr) return 1;
  table = core.NewHft(FAKE_ENTRIES);
  if (table == nullptr) return 0;
  core.SetHftProc(table, 1, ProcWord(&Name));
  for (int i = 2; i <= FAKE_ENTRIES; ++i) core.SetHftProc(table, i, kRest[i - 2]);
  core.SetHftTag(table, FAKE_TAG);
  core.SetHftKind(table, FAKE_KIND);
  core.SetHftVersion(table, kInterfaceVersion);
  if (!core.ValidateHft(table)) return 0;
  *out = table;
  return 1;
}
int Import() { return 1; }
int Init(int* kind) {
  *kind = FAKE_KIND;
  return FAKE_MODE == 4 ? 0 : 1;
}
int Term() {
  ++terms;
  if (table != nullptr) core.FreeHft(table);
  table = nullptr;
  return 1;
}
int GetInfo(AIWord version, AIAddinInfo* info) {
  if (version != kInterfaceVersion) return 0;
  info->name = FAKE_NAME;
  info->exportHFTs = &ExportHFTs;
  info->importReplaceAndRegister = FAKE_MODE == 3 ? nullptr : &Import;
  info->init = &Init;
  info->term = &Term;
  return 1;
}
int Bind(AIWord version, AIBindRecord* record) {
  if (FAKE_MODE == 2 || version != kInterfaceVersion || record->version != kInterfaceVersion) return 0;
  core = HostCore(record->hostTable);
  record->infoStep = &GetInfo;
  return 1;
}

}  // namespace

#if FAKE_MODE != 5
extern "C" __attribute__((visibility("default"))) int AddinMain(AIWord hostVersion, AIWord* outVersion,
                                                               AIBindFn* outBind, const AIHostInfo*) {
  if (FAKE_MODE == 1) return 0;
  const AIWord own = FAKE_MODE == 6 ? 0x8000 : kInterfaceVersion;
  *outVersion = hostVersion < own ? hostVersion : own;
  *outBind = &Bind;
  return 1;
}
#endif

// How often AITermProc ran (read by the tests through dlsym).
extern "C" __attribute__((visibility("default"))) int FakeAddinTerms() { return terms; }
