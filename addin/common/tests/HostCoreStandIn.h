#pragma once
// A CORE table standing in for the host's in add-in tests: tables made and freed on the heap
// (with a count of freed tables), procedures set and read by entry number, memory from calloc,
// and messages that are only answered.

#include <cstddef>
#include <cstdlib>

#include "addin/common/AddinContract.h"

namespace addin::test::core {

inline AIHFT NewHft(int n) {
  auto* t = static_cast<AIWord*>(std::calloc(static_cast<std::size_t>(n) + 6, sizeof(AIWord)));
  t[0] = t[n + 1] = static_cast<AIWord>(n);
  t[n + 2] = kTagCore;
  t[n + 3] = kKindCore;
  t[n + 4] = kInterfaceVersion;
  return t;
}
inline int freedTables = 0;
inline void FreeHft(AIHFT t) {
  if (t) ++freedTables;
  std::free(t);
}
inline AIWord SetProc(AIHFT t, int i, AIWord p) {
  const int n = HftCount(t);
  if (i < 1 || i > n) return static_cast<AIWord>(n);
  return t[i] = p;
}
inline AIWord GetProc(AIHFT t, int i) { return HftEntry(t, i); }
inline int Validate(AIHFT t) {
  const int n = HftCount(t);
  for (int i = 1; i <= n; ++i) {
    if (t[i] == 0) return 0;
  }
  return n > 0;
}
inline void SetTag(AIHFT t, AIWord v) {
  if (int n = HftCount(t)) t[n + 2] = v;
}
inline void SetKind(AIHFT t, AIWord v) {
  if (int n = HftCount(t)) t[n + 3] = v;
}
inline void SetVersion(AIHFT t, AIWord v) {
  if (int n = HftCount(t)) t[n + 4] = v;
}
inline void* Alloc(std::size_t n) { return std::calloc(n, 1); }
inline void Free(void* p) { std::free(p); }
inline int Show(const char*) { return 1; }

// The table, made once, with every one of the core operations in entry order.
inline AIHFT Table() {
  static AIHFT table = [] {
    AIHFT t = NewHft(kHostOpCount);
    const AIWord ops[kHostOpCount] = {ProcWord(&NewHft), ProcWord(&FreeHft),  ProcWord(&SetProc),    ProcWord(&GetProc),
                                      ProcWord(&Validate), ProcWord(&SetTag), ProcWord(&SetKind),    ProcWord(&SetVersion),
                                      ProcWord(&Alloc),  ProcWord(&Free),     ProcWord(&Show)};
    for (int i = 0; i < kHostOpCount; ++i) t[i + 1] = ops[i];
    return t;
  }();
  return table;
}

}  // namespace addin::test::core
