#include "addin/wave_fio/Handshake.h"

#include "addin/wave_fio/WioTable.h"

namespace fiowvwf {

using namespace addin;

int AddinMain(AIWord hostVersion, AIWord* outVersion, AIBindFn* outBind, const AIHostInfo* host) {
  return AnswerAddinMain(State(), &AIBindProc, hostVersion, outVersion, outBind, host);
}

int AIBindProc(AIWord version, AIBindRecord* record) { return AnswerBind(State(), &AIGetInfoProc, version, record); }

int AIGetInfoProc(AIWord version, AIAddinInfo* info) {
  return AnswerGetInfo({.name = kAddinName,
                        .exportHFTs = &AIExportHFTsProc,
                        .importReplaceAndRegister = &AIImportReplaceAndRegisterProc,
                        .init = &AIInitProc,
                        .term = &AITermProc},
                       version, info);
}

int AIExportHFTsProc(AIHFT* outTable) { return ExportTableOnce(State(), &BuildWaveFileTable, outTable); }

int AIImportReplaceAndRegisterProc() { return 1; }

int AIInitProc(int* outKind) {
  if (outKind != nullptr) *outKind = kKindWaveFile;
  State().files = std::make_unique<OpenFileSet>();
  return 1;
}

int AITermProc() {
  ReleaseTable(State());
  // Files still open lose their pending properties; the host closes every handle it opens.
  State().files.reset();
  return 1;
}

}  // namespace fiowvwf
