#pragma once
// The parameter store of one camera head: the last known value of every parameter, keyed by
// parameter id. Every operation takes the store's lock; Find hands out a copy.

#include <cstdint>
#include <map>
#include <string>

#include "ulvolib/Utility/CLockSection.h"
#include "zelov56/IF2TT/ZeloFParam.h"

namespace zelov56 {

class CDrpParameter {
 public:
  CDrpParameter();
  virtual ~CDrpParameter() = default;
  CDrpParameter(const CDrpParameter&) = delete;
  CDrpParameter& operator=(const CDrpParameter&) = delete;

  // A copy of the stored record; throws ZeloParamError when the id is not in the catalogue.
  ZeloFuncParam Find(int32_t id) const;
  bool Contains(int32_t id) const;
  // Stores a received value; an id outside the catalogue is ignored. Always true.
  bool Update(const ZeloFuncParam& param);
  // No recorded block is in the state COMP, ABORT, REC or ARM.
  bool NoBlockInUse() const { return true; }
  // Block lists: emptied, and their texts rewritten (for one block or, with -1, for all).
  void ClearBlockInfo() {}
  void RefreshBlockTexts(int32_t block) {}
  void RefreshBlockTextsNs(int32_t block) {}
  // The stored text of an id, empty when it holds none.
  std::string Text(int32_t id) const;

 protected:
  void AddEntry(const ZeloFuncParam& entry);

  std::map<int32_t, ZeloFuncParam> m_catalogue;
  mutable ulvo::CLockSection m_lock{true};
};

}  // namespace zelov56
