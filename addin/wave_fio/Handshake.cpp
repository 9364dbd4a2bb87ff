#include "addin/wave_fio/Handshake.h"

#include <algorithm>

#include "addin/wave_fio/WioTable.h"

namespace fiowvwf {

using namespace addin;

int AddinMain(AIWord hostVersion, AIWord* outVersion, AIBindFn* outBind, const AIHostInfo* host) {
  if (outVersion == nullptr || outBind == nullptr) return 0;
  if (host != nullptr) State().hostInfo = *host;
  *outVersion = std::min(hostVersion, kInterfaceVersion);
  *outBind = &AIBindProc;
  return 1;
}

int AIBindProc(AIWord version, AIBindRecord* record) {
  if (record == nullptr || version != kInterfaceVersion || record->version != kInterfaceVersion) return 0;
  // Without every core operation the add-in could not build its table or hand out texts.
  if (!HostCore::IsUsable(record->hostTable)) return 0;
  State().core = HostCore(record->hostTable);
  State().agreedVersion = version;
  record->infoStep = &AIGetInfoProc;
  return 1;
}

int AIGetInfoProc(AIWord version, AIAddinInfo* info) {
  if (info == nullptr || version != kInterfaceVersion) return 0;
  info->name = kAddinName;
  info->exportHFTs = &AIExportHFTsProc;
  info->importReplaceAndRegister = &AIImportReplaceAndRegisterProc;
  info->init = &AIInitProc;
  info->term = &AITermProc;
  return 1;
}

int AIExportHFTsProc(AIHFT* outTable) {
  ModuleState& state = State();
  if (state.table != nullptr) return 1;  // built once; the host already holds it
  state.table = BuildWaveFileTable(state.core);
  if (state.table == nullptr) return 0;
  if (outTable != nullptr) *outTable = state.table;
  return 1;
}

int AIImportReplaceAndRegisterProc() { return 1; }

int AIInitProc(int* outKind) {
  if (outKind != nullptr) *outKind = kKindWaveFile;
  State().files = std::make_unique<OpenFileSet>();
  return 1;
}

int AITermProc() {
  ModuleState& state = State();
  if (state.table != nullptr) {
    state.core.FreeHft(state.table);
    state.table = nullptr;
  }
  // Files still open lose their pending properties; the host closes every handle it opens.
  state.files.reset();
  return 1;
}

}  // namespace fiowvwf
