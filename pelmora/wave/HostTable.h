#pragma once
// The host's side of the add-in tables: the eleven core operations that every add-in reaches
// through the host table (tag CORE, kind 1, entries in this order), and the host table itself.
// Tables are arrays of pointer-sized words (addin/common/AddinContract.h); only operation 1
// creates one and only operation 2 frees one.

#include <cstddef>

#include "addin/common/AddinContract.h"

namespace pelmora {

extern "C" {
// 1: a zero-filled table of n entries (n + 6 words), word 0 and word n+1 = n, tag CORE, kind 1,
// version 0x10000; null for n <= 0 or without memory.
addin::AIHFT HostFunctionTable_Create(int n);
// 2: frees a table of operation 1; null is ignored.
void AIFreeHFT(addin::AIHFT table);
// 3: table null: 0. i in 1..n: stores the procedure and returns it; otherwise returns n.
addin::AIWord HostFunctionTable_SetEntry(addin::AIHFT table, int i, addin::AIWord procedure);
// 4: entry i for i in 1..n, otherwise 0.
addin::AIWord HostFunctionTable_GetEntry(addin::AIHFT table, int i);
// 5: 1 when the table exists, n > 0 and entries 1..n are all set.
int HostFunctionTable_Validate(addin::AIHFT table);
// 6, 7, 8: words n+2, n+3, n+4 when the table exists and n > 0.
void HostFunctionTable_SetTag(addin::AIHFT table, addin::AIWord tag);
void HostFunctionTable_SetKind(addin::AIHFT table, addin::AIWord kind);
void HostFunctionTable_SetInterfaceVersion(addin::AIHFT table, addin::AIWord version);
// 9, 10: zero-filled memory that crosses the boundary, and its release.
void* AIAllocMem(std::size_t bytes);
void AIFreeMem(void* block);
// 11: a message box with the text and an OK button (platform/window); its result.
int AIShowMessage(const char* text);
}

// The host table with the eleven operations; null without memory. Freed with AIFreeHFT.
addin::AIHFT HostFunctionTable_Build();

// The operations under the names the add-ins give the entries of the host table.
inline addin::AIHFT AINewHFT(int n) { return HostFunctionTable_Create(n); }
inline addin::AIWord AISetHFTProc(addin::AIHFT table, int i, addin::AIWord procedure) {
  return HostFunctionTable_SetEntry(table, i, procedure);
}
inline addin::AIWord AIGetHFTProc(addin::AIHFT table, int i) { return HostFunctionTable_GetEntry(table, i); }
inline int AIValidateHFT(addin::AIHFT table) { return HostFunctionTable_Validate(table); }
inline void AISetHFTTag(addin::AIHFT table, addin::AIWord tag) { HostFunctionTable_SetTag(table, tag); }
inline void AISetHFTKind(addin::AIHFT table, addin::AIWord kind) { HostFunctionTable_SetKind(table, kind); }
inline void AISetHFTVersion(addin::AIHFT table, addin::AIWord version) {
  HostFunctionTable_SetInterfaceVersion(table, version);
}

}  // namespace pelmora
