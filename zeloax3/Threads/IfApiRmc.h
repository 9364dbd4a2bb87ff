#pragma once
// The request record between a node's API channel and the command channel: the API channel
// takes a free record of its ring, writes the node and the request's parameter value (the
// pending copy in the node's request list) into it and posts it to "RMC" as 1032 (control),
// 1033 (set) or 1035 (inquiry); the command channel gives the record back to the ring of the
// node's API channel when it has handled the request, also after a failure. The command
// channel takes a record of the same ring for a save inquiry-all of its own.

#include <cstdint>

#include "ulvolib/Utility/RingBuffer.h"
#include "zeloax3/IF2TT/ZeloFParam.h"

namespace zeloax3 {

struct CIfApiRmc {
  std::int32_t node = 0;
  ZeloFuncParam* value = nullptr;  // not owned
};

using CApiRmcRing = ulvo::CRingBuffer<CIfApiRmc>;

// What the command channel needs of an API channel: its ring of request records.
class CApiRequestSource {
 public:
  static constexpr std::size_t kRingSize = 64;
  virtual ~CApiRequestSource() = default;
  virtual CApiRmcRing& RequestRing() = 0;
};

}  // namespace zeloax3
