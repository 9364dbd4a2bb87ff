#pragma once
// The command channel's bookkeeping of requests that wait for a camera reply: a multimap from
// parameter id to reservation (the node whose API channel waits and a copy of its request),
// several per id in insertion order. Requests of the live switches 5002 and 5003 are kept, and
// looked up, under 1021: the camera answers them as 1021.

#include <cstdint>
#include <map>

#include "zeloax3/IF2TT/ZeloFParam.h"

namespace zeloax3 {

class CApiReqReserve {
 public:
  CApiReqReserve(std::int32_t node, const ZeloFuncParam& value);

  std::int32_t node;
  ZeloFuncParam value;  // funcId 5002 and 5003 stored as 1021
};

class CRmcCommandManage : public std::multimap<std::int32_t, CApiReqReserve> {
 public:
  // The id a request is kept under.
  static std::int32_t KeyOf(std::int32_t parameterId);

  void Reserve(std::int32_t node, const ZeloFuncParam& value);
  // The first reservation under the value's id, of any node; null when none.
  const CApiReqReserve* Find(const ZeloFuncParam& value) const;
  // The first reservation under the value's id of the node; null when none.
  const CApiReqReserve* FindNode(std::int32_t node, const ZeloFuncParam& value) const;
  // Removes every reservation under the value's id.
  void EraseId(const ZeloFuncParam& value);
  // Removes the first reservation under the id of the node; false when there is none.
  bool EraseNode(std::int32_t node, std::int32_t parameterId);
};

}  // namespace zeloax3
