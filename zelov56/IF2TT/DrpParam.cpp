#include "zelov56/IF2TT/DrpParam.h"

#include <mutex>

namespace zelov56 {

namespace {
constexpr const char* kSource = "IF2TT/DrpParam";
}

CDrpParameter::CDrpParameter() {
  for (int32_t id : {1017, 1032, 1502}) AddEntry(ZeloFuncParamS(id, "", 0));
  AddEntry(ZeloFuncParamW(1802, 0, 0));
  AddEntry(ZeloFuncParamL(1801, 0, 0));
  AddEntry(ZeloFuncParamL(1803, 0, 0));
  AddEntry(ZeloFuncParamS(1804, "", 0));
  AddEntry(ZeloFuncParamS(1805, "", 0));
  for (auto& entry : m_catalogue) entry.second.nStatus = 0;
}

void CDrpParameter::AddEntry(const ZeloFuncParam& entry) { m_catalogue.emplace(entry.nParamID, entry); }

ZeloFuncParam CDrpParameter::Find(int32_t id) const {
  std::lock_guard guard(m_lock);
  auto it = m_catalogue.find(id);
  if (it == m_catalogue.end()) throw ZeloParamError(kSource, __LINE__);
  return it->second;
}

bool CDrpParameter::Contains(int32_t id) const {
  std::lock_guard guard(m_lock);
  return m_catalogue.count(id) != 0;
}

std::string CDrpParameter::Text(int32_t id) const {
  std::lock_guard guard(m_lock);
  auto it = m_catalogue.find(id);
  return it == m_catalogue.end() || !it->second.Has(ZFP_TEXT) ? std::string() : it->second.strValue;
}

bool CDrpParameter::Update(const ZeloFuncParam& param) {
  std::lock_guard guard(m_lock);
  auto it = m_catalogue.find(param.nParamID);
  if (it == m_catalogue.end()) return true;
  if (param.nStatus != 0 && param.nStatus != -3)
    it->second.nStatus = param.nStatus;
  else
    it->second = param;
  return true;
}

}  // namespace zelov56
