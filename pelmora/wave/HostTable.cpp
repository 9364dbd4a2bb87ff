#include "pelmora/wave/HostTable.h"

#include <cstdlib>
#include <limits>

#include "platform/window/MessageBox.h"

namespace pelmora {

using addin::AIHFT;
using addin::AIWord;
using addin::HftCount;

// Tables larger than this are refused: no add-in has more than a few dozen entries.
constexpr int kMaxTableEntries = 1 << 16;

extern "C" {

AIHFT HostFunctionTable_Create(int n) {
  if (n <= 0 || n > kMaxTableEntries) return nullptr;
  auto* table = static_cast<AIWord*>(std::calloc(static_cast<std::size_t>(n) + addin::kHftExtraWords, sizeof(AIWord)));
  if (table == nullptr) return nullptr;
  table[0] = static_cast<AIWord>(n);
  table[n + 1] = static_cast<AIWord>(n);
  table[n + 2] = addin::kTagCore;
  table[n + 3] = addin::kKindCore;
  table[n + 4] = addin::kInterfaceVersion;
  return table;
}

void AIFreeHFT(AIHFT table) { std::free(table); }

AIWord HostFunctionTable_SetEntry(AIHFT table, int i, AIWord procedure) {
  if (table == nullptr) return 0;
  const int n = HftCount(table);
  if (i < 1 || i > n) return static_cast<AIWord>(n);
  table[i] = procedure;
  return procedure;
}

AIWord HostFunctionTable_GetEntry(AIHFT table, int i) { return addin::HftEntry(table, i); }

int HostFunctionTable_Validate(AIHFT table) {
  const int n = HftCount(table);
  if (n <= 0) return 0;
  for (int i = 1; i <= n; ++i) {
    if (table[i] == 0) return 0;
  }
  return 1;
}

void HostFunctionTable_SetTag(AIHFT table, AIWord tag) {
  if (const int n = HftCount(table)) table[n + 2] = tag;
}

void HostFunctionTable_SetKind(AIHFT table, AIWord kind) {
  if (const int n = HftCount(table)) table[n + 3] = kind;
}

void HostFunctionTable_SetInterfaceVersion(AIHFT table, AIWord version) {
  if (const int n = HftCount(table)) table[n + 4] = version;
}

void* AIAllocMem(std::size_t bytes) { return std::calloc(bytes == 0 ? 1 : bytes, 1); }

void AIFreeMem(void* block) { std::free(block); }

int AIShowMessage(const char* text) {
  return platform::window::messageBox(text ? text : "", {}, platform::window::MB_OK);
}

}  // extern "C"

AIHFT HostFunctionTable_Build() {
  AIHFT table = HostFunctionTable_Create(addin::kHostOpCount);
  if (table == nullptr) return nullptr;
  const AIWord operations[addin::kHostOpCount] = {
      addin::ProcWord(&HostFunctionTable_Create),   addin::ProcWord(&AIFreeHFT),
      addin::ProcWord(&HostFunctionTable_SetEntry), addin::ProcWord(&HostFunctionTable_GetEntry),
      addin::ProcWord(&HostFunctionTable_Validate), addin::ProcWord(&HostFunctionTable_SetTag),
      addin::ProcWord(&HostFunctionTable_SetKind),  addin::ProcWord(&HostFunctionTable_SetInterfaceVersion),
      addin::ProcWord(&AIAllocMem),                 addin::ProcWord(&AIFreeMem),
      addin::ProcWord(&AIShowMessage)};
  for (int i = 1; i <= addin::kHostOpCount; ++i) HostFunctionTable_SetEntry(table, i, operations[i - 1]);
  return table;
}

}  // namespace pelmora
