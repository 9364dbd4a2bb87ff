#include <dlfcn.h>

#include "addin/wave_acq/AddinIni.h"
#include "addin/wave_acq/Quillon.h"
#include "addin/wave_acq/Trace.h"
#include "ulvolib/Utility/IniFile.h"

namespace quillon {

using namespace addin;

namespace {
std::string& TestFolder() {
  static std::string folder;
  return folder;
}
}  // namespace

CQuillonApp& State() {
  static CQuillonApp s;
  return s;
}

std::string LocateModuleFolder() {
  if (!TestFolder().empty()) return TestFolder();
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&AIInitProc), &info) == 0 || info.dli_fname == nullptr) return {};
  const std::string path = info.dli_fname;
  const std::size_t slash = path.rfind('/');
  const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  if (file != std::string(kAppName) + kAddinFileExtension || slash == std::string::npos) return {};
  return path.substr(0, slash);
}

void SetModuleFolderForTests(const std::string& folder) { TestFolder() = folder; }

std::string AddinIniPath() { return AddinIniReadPath(State().folder, kAppName); }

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

int AIExportHFTsProc(AIHFT* outTable) { return ExportTableOnce(State(), &BuildAcqTable, outTable); }

int AIImportReplaceAndRegisterProc() { return 1; }

int AIInitProc(int* outKind) {
  if (outKind != nullptr) *outKind = kKindAcquisition;
  CQuillonApp& s = State();
  const std::string folder = LocateModuleFolder();
  // Without its own library the add-in finds neither its ini file nor its folder.
  if (folder.empty()) return 0;
  s.folder = folder;
  SetTraceLog(ulvo::RIniFile(AddinIniPath()).GetInt("DEBUG", "TRACE_LOG", 0) != 0);
  if (s.current == s.defaultManager.get()) s.current = nullptr;
  s.defaultManager = std::make_unique<DtDevMgr>(folder, kAppName);
  return 1;
}

int AITermProc() {
  CQuillonApp& s = State();
  ReleaseTable(s);
  s.current = nullptr;
  s.defaultManager.reset();
  return 1;
}

}  // namespace quillon
