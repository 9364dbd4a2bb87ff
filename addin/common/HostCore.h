#pragma once
// The add-in side of the host's CORE table: typed calls of its operations by entry number. A
// missing table or entry answers the neutral value (null, 0) without a call.

#include <cstddef>

#include "addin/common/AddinContract.h"

namespace addin {

class HostCore {
 public:
  HostCore() = default;
  explicit HostCore(AIHFT table) : table_(table) {}

  AIHFT table() const { return table_; }
  // A CORE table that has every one of the eleven operations.
  static bool IsUsable(const AIWord* table) {
    if (HftCount(table) < kHostOpCount || HftTag(table) != kTagCore) return false;
    for (int i = 1; i <= kHostOpCount; ++i) {
      if (HftEntry(table, i) == 0) return false;
    }
    return true;
  }

  AIHFT NewHft(int n) const {
    auto fn = HftProc<AINewHFTFn>(table_, kHostNewHft);
    return fn ? fn(n) : nullptr;
  }
  void FreeHft(AIHFT t) const {
    if (auto fn = HftProc<AIFreeHFTFn>(table_, kHostFreeHft)) fn(t);
  }
  AIWord SetHftProc(AIHFT t, int i, AIWord proc) const {
    auto fn = HftProc<AISetHFTProcFn>(table_, kHostSetHftProc);
    return fn ? fn(t, i, proc) : 0;
  }
  int ValidateHft(AIHFT t) const {
    auto fn = HftProc<AIValidateHFTFn>(table_, kHostValidateHft);
    return fn ? fn(t) : 0;
  }
  void SetHftTag(AIHFT t, AIWord tag) const { SetWord(kHostSetHftTag, t, tag); }
  void SetHftKind(AIHFT t, int kind) const { SetWord(kHostSetHftKind, t, static_cast<AIWord>(kind)); }
  void SetHftVersion(AIHFT t, AIWord version) const { SetWord(kHostSetHftVersion, t, version); }
  void* AllocMem(std::size_t bytes) const {
    auto fn = HftProc<AIAllocMemFn>(table_, kHostAllocMem);
    return fn ? fn(bytes) : nullptr;
  }
  void FreeMem(void* block) const {
    if (auto fn = HftProc<AIFreeMemFn>(table_, kHostFreeMem)) fn(block);
  }
  int ShowMessage(const char* text) const {
    auto fn = HftProc<AIShowMessageFn>(table_, kHostShowMessage);
    return fn ? fn(text) : 0;
  }

 private:
  void SetWord(int op, AIHFT t, AIWord value) const {
    if (auto fn = HftProc<AISetHFTWordFn>(table_, op)) fn(t, value);
  }
  AIHFT table_ = nullptr;
};

}  // namespace addin
