#pragma once
// The add-in's module state and handshake (the contract is addin/common's AddinContract.h) and
// its WACQ table. The library exports only AddinMain (Module.cpp), which forwards here.

#include <memory>
#include <string>

#include "addin/common/AddinContract.h"
#include "addin/common/AddinHandshake.h"
#include "addin/common/HostCore.h"
#include "addin/wave_acq/DevMgr.h"

namespace quillon {

inline constexpr const char* kAddinName = "VEY:DazaDizUV";
// The application object's name: the library's base name and its ini file's.
inline constexpr const char* kAppName = "Quillon";

// The add-in's application object: the handshake's part (its table is the WACQ table), the
// device managers and the library's folder, where its own ini file lies.
struct CQuillonApp : addin::HandshakeState {
  std::unique_ptr<DtDevMgr> defaultManager;
  AdDevMgr* current = nullptr;
  std::string folder;  // the library's folder
};
CQuillonApp& State();

// The library's folder, found through the loaded library's own path ("Quillon.adm"); empty when
// the code does not run from a library of that name. Tests of the static core set it.
std::string LocateModuleFolder();
void SetModuleFolderForTests(const std::string& folder);

int AddinMain(addin::AIWord hostVersion, addin::AIWord* outVersion, addin::AIBindFn* outBind,
              const addin::AIHostInfo* host);
int AIBindProc(addin::AIWord version, addin::AIBindRecord* record);
int AIGetInfoProc(addin::AIWord version, addin::AIAddinInfo* info);
int AIExportHFTsProc(addin::AIHFT* outTable);
int AIImportReplaceAndRegisterProc();
int AIInitProc(int* outKind);
int AITermProc();

// Builds the 28-entry WACQ table through the host's core operations; null on failure.
addin::AIHFT BuildAcqTable(const addin::HostCore& core);

// The add-in's own ini file (read path).
std::string AddinIniPath();

}  // namespace quillon
