#pragma once
// One message between threads, passed and queued by value. Neither the message nor the queue
// owns what `sender` and `data` point at; poster and receiver agree on that per message id.

#include <cstdint>

namespace ulvo {

class CMsgObject {
 public:
  CMsgObject() = default;
  CMsgObject(const char* sender, std::int32_t id, std::int32_t argument = 0, void* data = nullptr)
      : sender(sender), id(id), argument(argument), data(data) {}
  CMsgObject(const CMsgObject&) = default;
  CMsgObject& operator=(const CMsgObject&) = default;
  virtual ~CMsgObject() = default;

  const char* sender = nullptr;  // poster's name, for traces only; may be null
  std::int32_t id = 0;           // message or event number
  std::int32_t argument = 0;     // free
  void* data = nullptr;          // free
};

}  // namespace ulvo
