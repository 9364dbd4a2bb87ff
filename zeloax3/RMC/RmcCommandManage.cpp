#include "zeloax3/RMC/RmcCommandManage.h"

namespace zeloax3 {

CApiReqReserve::CApiReqReserve(std::int32_t node, const ZeloFuncParam& value)
    : node(node), value(value) {
  this->value.funcId = CRmcCommandManage::KeyOf(value.funcId);
}

std::int32_t CRmcCommandManage::KeyOf(std::int32_t parameterId) {
  return parameterId == 5002 || parameterId == 5003 ? 1021 : parameterId;
}

void CRmcCommandManage::Reserve(std::int32_t node, const ZeloFuncParam& value) {
  emplace(KeyOf(value.funcId), CApiReqReserve(node, value));
}

const CApiReqReserve* CRmcCommandManage::Find(const ZeloFuncParam& value) const {
  const auto it = find(KeyOf(value.funcId));
  return it == end() ? nullptr : &it->second;
}

const CApiReqReserve* CRmcCommandManage::FindNode(std::int32_t node,
                                                  const ZeloFuncParam& value) const {
  const auto [first, last] = equal_range(KeyOf(value.funcId));
  for (auto it = first; it != last; ++it)
    if (it->second.node == node) return &it->second;
  return nullptr;
}

void CRmcCommandManage::EraseId(const ZeloFuncParam& value) { erase(KeyOf(value.funcId)); }

bool CRmcCommandManage::EraseNode(std::int32_t node, std::int32_t parameterId) {
  const auto [first, last] = equal_range(KeyOf(parameterId));
  for (auto it = first; it != last; ++it)
    if (it->second.node == node) {
      erase(it);
      return true;
    }
  return false;
}

}  // namespace zeloax3
