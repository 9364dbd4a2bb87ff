#include "addin/common/AddinHandshake.h"

#include <algorithm>

namespace addin {

int AnswerAddinMain(HandshakeState& state, AIBindFn bind, AIWord hostVersion, AIWord* outVersion, AIBindFn* outBind,
                    const AIHostInfo* host) {
  if (outVersion == nullptr || outBind == nullptr) return 0;
  if (host != nullptr) state.hostInfo = *host;
  *outVersion = std::min(hostVersion, kInterfaceVersion);
  *outBind = bind;
  return 1;
}

int AnswerBind(HandshakeState& state, AIGetInfoFn infoStep, AIWord version, AIBindRecord* record) {
  if (record == nullptr || version != kInterfaceVersion || record->version != kInterfaceVersion) return 0;
  if (!HostCore::IsUsable(record->hostTable)) return 0;
  state.core = HostCore(record->hostTable);
  state.agreedVersion = version;
  record->infoStep = infoStep;
  return 1;
}

int AnswerGetInfo(const AIAddinInfo& steps, AIWord version, AIAddinInfo* info) {
  if (info == nullptr || version != kInterfaceVersion) return 0;
  info->name = steps.name;
  info->exportHFTs = steps.exportHFTs;
  info->importReplaceAndRegister = steps.importReplaceAndRegister;
  info->init = steps.init;
  info->term = steps.term;
  return 1;
}

int ExportTableOnce(HandshakeState& state, AIHFT (*build)(const HostCore& core), AIHFT* outTable) {
  if (state.table != nullptr) return 1;
  state.table = build(state.core);
  if (state.table == nullptr) return 0;
  if (outTable != nullptr) *outTable = state.table;
  return 1;
}

void ReleaseTable(HandshakeState& state) {
  if (state.table == nullptr) return;
  state.core.FreeHft(state.table);
  state.table = nullptr;
}

}  // namespace addin
