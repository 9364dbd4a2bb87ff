#pragma once
// The inquiry list of the command channel: one record per inquiry with its status (-1 queued,
// -2 inquiry in flight, -3 set in flight, 0 answered, 4/7/10/11 failed), and the node's last
// attention.

#include <cstdint>
#include <functional>
#include <list>
#include <vector>

#include "zelov56/IF2TT/BlockInfo.h"
#include "zelov56/IF2TT/ZeloFParam.h"

namespace zelov56 {

struct RmcRules;

class CTtCmdAllManage : public std::list<ZeloFuncParam> {
 public:
  using NextNumber = std::function<int32_t()>;

  virtual ~CTtCmdAllManage() = default;

  bool AllAnswered() const;
  bool AnyTimedOut() const;
  bool AnyFailed() const;
  // 0, 22 (a time-out) or 4 (a failure) of a finished run.
  int32_t RunResult() const { return AnyTimedOut() ? 22 : AnyFailed() ? 4 : 0; }
  bool GetAnswer(int32_t id, ZeloFuncParam& out) const;
  void AddUnique(const ZeloFuncParam& value);
  void AddInquiry(int32_t id, const NextNumber& next, int32_t arg = -1);
  void AddInquiryAlways(int32_t id, const NextNumber& next, int32_t arg = -1);
  // Open entries with a time stamp more than `timeoutMs` back get status 7.
  bool CheckTimeouts(uint32_t timeoutMs, std::vector<ZeloFuncParam>& expired);
  bool Collect(int32_t id, std::vector<ZeloFuncParam>& out) const;
  // Takes an answer into the list with its follow-up inquiries by the family's rules; false when
  // no item took it (the remote-control rules, CompleteListItem).
  bool Complete(const ZeloFuncParam& value, const NextNumber& next, const RmcRules& rules);
  // The V5 build's names of the same operations.
  void Add(const ZeloFuncParam& value) { AddUnique(value); }
  bool IsAllAnswered() const { return AllAnswered(); }
  bool HasTimeout() const { return AnyTimedOut(); }
  bool HasFailure() const { return AnyFailed(); }
  bool FindAnswered(int32_t id, ZeloFuncParam& out) const { return GetAnswer(id, out); }
  bool CollectAnswered(int32_t id, std::vector<ZeloFuncParam>& out) const { return Collect(id, out); }
  bool CheckTimeout(uint32_t timeoutMs, std::vector<ZeloFuncParam>& expired) { return CheckTimeouts(timeoutMs, expired); }

  CAttention attention;

 private:
  static ZeloFuncParam Inquiry(int32_t id, const NextNumber& next, int32_t arg);
};

}  // namespace zelov56
