#pragma once
// The contract between Pelmora (the host) and its add-ins: a shared library "<Name>.adm" in the
// host's add-ins folder that exports exactly one function, AddinMain. Everything else crosses
// the boundary through function tables:
//
//   AIHFT, a zero-filled array of n + 6 pointer-sized words (the handle is the address of
//   word 0):  word 0 = n, words 1..n = operations 1..n, word n+1 = n, word n+2 = tag,
//   word n+3 = kind, word n+4 = interface version 0x10000, word n+5 = 0.
//
// The host hands every add-in its table of core operations (tag CORE, kind 1, 11 operations,
// see HostOp) and each add-in hands back one table of its own (WFIO kind 109 for wave files,
// WACQ kind 107 for acquisition). Tables are created and freed only by the host's core
// operations 1 and 2; memory that crosses the boundary and outlives a call comes from the
// host's AIAllocMem and is freed by the receiver with AIFreeMem.
//
// Handshake, as the host calls it:
//   1. AddinMain(0x10000, &version, &bind, &hostInfo) -> non-zero to go on; the add-in writes
//      the lower of its own and the host's version and its bind step.
//   2. bind(version, &bindRecord{0x10000, coreTable, out info step}) -> non-zero only when both
//      versions are 0x10000; the add-in keeps the core table.
//   3. info(0x10000, &info{0x10000, 0...}) -> non-zero; fills the name and four procedures.
// Then, per bound add-in: AIExportHFTsProc(&table), AIImportReplaceAndRegisterProc(),
// AIInitProc(&kind); at exit AITermProc(). Every entry answers 1 (non-zero) for success and 0
// for refusal.
//
// All functions are plain C functions. Words are pointer-sized (std::uintptr_t) so that a word
// holds either a number or an address; integers are 32-bit unless a width is given.

#include <cstddef>
#include <cstdint>

namespace addin {

using AIWord = std::uintptr_t;
using AIHFT = AIWord*;  // address of word 0 of a function table

inline constexpr AIWord kInterfaceVersion = 0x10000;

// Table tags: four ASCII characters in memory order, read as a little-endian 32-bit word.
inline constexpr AIWord kTagCore = 0x45524F43;  // "CORE"
inline constexpr AIWord kTagWaveFile = 0x4F494657;  // "WFIO"
inline constexpr AIWord kTagAcquisition = 0x51434157;  // "WACQ"

// Table kinds.
inline constexpr int kKindCore = 1;
inline constexpr int kKindAcquisition = 107;
inline constexpr int kKindWaveFile = 109;

// Words of a table beyond its entries.
inline constexpr int kHftExtraWords = 6;

// ---- Table access (both sides) ------------------------------------------------------------

// n of a table; 0 for none or for a word that is no positive 32-bit count.
inline int HftCount(const AIWord* table) {
  if (table == nullptr) return 0;
  const AIWord n = table[0];
  return n > 0 && n <= 0x7FFFFFFF ? static_cast<int>(n) : 0;
}
// Entry i (1..n), or 0.
inline AIWord HftEntry(const AIWord* table, int i) {
  const int n = HftCount(table);
  return i >= 1 && i <= n ? table[i] : 0;
}
// The entry as a function of type Fn, or null.
template <class Fn>
Fn HftProc(const AIWord* table, int i) {
  return reinterpret_cast<Fn>(HftEntry(table, i));
}
// Tag, kind and version words; 0 for a table without entries.
inline AIWord HftTag(const AIWord* table) {
  const int n = HftCount(table);
  return n > 0 ? table[n + 2] : 0;
}
inline int HftKind(const AIWord* table) {
  const int n = HftCount(table);
  return n > 0 ? static_cast<int>(table[n + 3]) : 0;
}
inline AIWord HftVersion(const AIWord* table) {
  const int n = HftCount(table);
  return n > 0 ? table[n + 4] : 0;
}
template <class Fn>
AIWord ProcWord(Fn fn) {
  return reinterpret_cast<AIWord>(fn);
}

// ---- Host core table (tag CORE, kind 1) -------------------------------------------------

enum HostOp : int {
  kHostNewHft = 1,           // HostFunctionTable_Create(n) -> table
  kHostFreeHft = 2,          // AIFreeHFT(table)
  kHostSetHftProc = 3,       // HostFunctionTable_SetEntry(table, i, proc) -> proc, or n
  kHostGetHftProc = 4,       // HostFunctionTable_GetEntry(table, i) -> entry or 0
  kHostValidateHft = 5,      // HostFunctionTable_Validate(table) -> 1 or 0
  kHostSetHftTag = 6,        // HostFunctionTable_SetTag(table, tag)
  kHostSetHftKind = 7,       // HostFunctionTable_SetKind(table, kind)
  kHostSetHftVersion = 8,    // HostFunctionTable_SetInterfaceVersion(table, version)
  kHostAllocMem = 9,         // AIAllocMem(bytes) -> zero-filled block or null
  kHostFreeMem = 10,         // AIFreeMem(block)
  kHostShowMessage = 11,     // AIShowMessage(text) -> message box result (OK button)
  kHostOpCount = 11,
};

extern "C" {
using AINewHFTFn = AIHFT (*)(int n);
using AIFreeHFTFn = void (*)(AIHFT table);
using AISetHFTProcFn = AIWord (*)(AIHFT table, int i, AIWord proc);
using AIGetHFTProcFn = AIWord (*)(AIHFT table, int i);
using AIValidateHFTFn = int (*)(AIHFT table);
using AISetHFTWordFn = void (*)(AIHFT table, AIWord value);  // tag, kind, version
using AIAllocMemFn = void* (*)(std::size_t bytes);
using AIFreeMemFn = void (*)(void* block);
using AIShowMessageFn = int (*)(const char* text);
}

// ---- Handshake -----------------------------------------------------------------------------

// Host information pair handed to AddinMain.
struct AIHostInfo {
  void* mainWindow = nullptr;  // the host's main window
  void* instance = nullptr;    // the host program's module handle
};

extern "C" {
using AIExportHFTsFn = int (*)(AIHFT* outTable);
using AIImportReplaceAndRegisterFn = int (*)();
using AIInitFn = int (*)(int* outKind);
using AITermFn = int (*)();
}

// Add-in information record, six words; the host presets word 0 to 0x10000 and zeroes the rest.
struct AIAddinInfo {
  AIWord version = kInterfaceVersion;
  const char* name = nullptr;  // owned by the add-in, valid while it is loaded
  AIExportHFTsFn exportHFTs = nullptr;                          // AIExportHFTsProc
  AIImportReplaceAndRegisterFn importReplaceAndRegister = nullptr;  // AIImportReplaceAndRegisterProc
  AIInitFn init = nullptr;                                      // AIInitProc
  AITermFn term = nullptr;                                      // AITermProc
};
static_assert(sizeof(AIAddinInfo) == 6 * sizeof(AIWord));

extern "C" {
using AIGetInfoFn = int (*)(AIWord version, AIAddinInfo* info);
}

// Bind record, three words.
struct AIBindRecord {
  AIWord version = kInterfaceVersion;
  AIHFT hostTable = nullptr;
  AIGetInfoFn infoStep = nullptr;  // written by the add-in
};
static_assert(sizeof(AIBindRecord) == 3 * sizeof(AIWord));

extern "C" {
using AIBindFn = int (*)(AIWord version, AIBindRecord* record);
using AddinMainFn = int (*)(AIWord hostVersion, AIWord* outVersion, AIBindFn* outBind,
                            const AIHostInfo* host);
}

inline constexpr const char* kAddinMainExport = "AddinMain";
inline constexpr const char* kAddinFileExtension = ".adm";

}  // namespace addin
