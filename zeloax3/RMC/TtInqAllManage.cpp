#include "zeloax3/RMC/TtInqAllManage.h"

namespace zeloax3 {

bool CTtInqAllManage::IsComplete() const {
  for (const ZeloFuncParam& item : *this)
    if (IsPending(item.status)) return false;
  return true;
}

bool CTtInqAllManage::IsOutstanding(std::int32_t parameterId) const {
  for (const ZeloFuncParam& item : *this)
    if (item.funcId == parameterId)
      return item.status == kStatusSet || item.status == kStatusInquiry;
  return false;
}

bool CTtInqAllManage::HasTimedOut() const {
  for (const ZeloFuncParam& item : *this)
    if (item.status == 7) return true;
  return false;
}

bool CTtInqAllManage::MarkOverdue(std::uint32_t timeoutMs, std::vector<ZeloFuncParam>& overdue,
                                  std::uint32_t now) {
  bool none = true;
  for (ZeloFuncParam& item : *this) {
    if (!IsPending(item.status) || item.timeStamp == 0) continue;
    // Elapsed time, not the raw tick: a tick count that wrapped stays in order.
    if (static_cast<std::uint32_t>(now - item.timeStamp) <= timeoutMs) continue;
    item.status = 7;
    overdue.push_back(item);
    none = false;
  }
  return none;
}

}  // namespace zeloax3
