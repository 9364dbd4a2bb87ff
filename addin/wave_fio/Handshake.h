#pragma once
// The add-in's side of the handshake and its load steps (the contract is addin/common's
// AddinContract.h). The library exports only AddinMain (Module.cpp), which forwards here.

#include "addin/common/AddinContract.h"

namespace fiowvwf {

int AddinMain(addin::AIWord hostVersion, addin::AIWord* outVersion, addin::AIBindFn* outBind,
              const addin::AIHostInfo* host);
int AIBindProc(addin::AIWord version, addin::AIBindRecord* record);
int AIGetInfoProc(addin::AIWord version, addin::AIAddinInfo* info);
int AIExportHFTsProc(addin::AIHFT* outTable);
int AIImportReplaceAndRegisterProc();
int AIInitProc(int* outKind);
int AITermProc();

}  // namespace fiowvwf
