#pragma once
// One node's list of an inquiry-all or set-all pass: the parameter values the pass start
// appended, in order, each with its state in the status word: -1 to be sent, -2 inquiry sent
// (or folded into another item's command), -3 set sent, 0 answered, 4 not sendable, 7 no answer
// in time, another code or a response id (above 10000) filed from a reply. The list is complete
// when no item is -1, -2 or -3.

#include <cstdint>
#include <vector>

#include "zeloax3/IF2TT/ZeloFParam.h"

namespace zeloax3 {

class CTtInqAllManage : public std::vector<ZeloFuncParam> {
 public:
  static bool IsPending(std::int32_t status) {
    return status == kStatusNew || status == kStatusInquiry || status == kStatusSet;
  }

  bool IsComplete() const;
  // The first item of the id is sent and unanswered (-2 or -3); false when there is none.
  bool IsOutstanding(std::int32_t parameterId) const;
  // Some item has status 7.
  bool HasTimedOut() const;
  // Items -1, -2 or -3 with a time stamp other than 0 that lies before now - timeout (32-bit
  // unsigned arithmetic) get status 7 and are appended to `overdue`. True when none was marked.
  bool MarkOverdue(std::uint32_t timeoutMs, std::vector<ZeloFuncParam>& overdue,
                   std::uint32_t now);
};

}  // namespace zeloax3
