#pragma once
// The messages of the controller's worker queue and the parameter slots a Set travels in.
//
// A slot is taken by the client's thread (Set) and given back by the worker once the message
// that carries it has been handled, failed or not. The 32 slots are made once; a Set allocates
// nothing but its text.

#include <cstdint>
#include <string>

#include "ulvolib/Utility/RingBuffer.h"

namespace voka_ctrl {

// One parameter write: the id and the value text of a Set.
struct CVokaParam {
  int id = 0;
  std::string text;
};

class CVokaParamBuffer : public ulvo::CRingBuffer<CVokaParam> {
 public:
  static constexpr size_t kSlots = 32;

  CVokaParamBuffer() { Allocate(kSlots); }
  ~CVokaParamBuffer() { Clear(); }
};

class CVokaMsg {
 public:
  CVokaMsg() = default;
  explicit CVokaMsg(int32_t id, CVokaParam* param = nullptr) : id(id), param(param) {}
  CVokaMsg(const CVokaMsg&) = default;
  CVokaMsg& operator=(const CVokaMsg&) = default;
  virtual ~CVokaMsg() = default;

  int32_t id = 0;
  int32_t argument = 0;          // 0 in every message the controller posts
  CVokaParam* param = nullptr;   // a slot of the worker's CVokaParamBuffer, or none
};

}  // namespace voka_ctrl
