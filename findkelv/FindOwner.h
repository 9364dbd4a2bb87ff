#pragma once
// What a find dialog needs of the object that runs it: the two events, raised on the calling
// thread while the search runs.

#include <cstdint>

namespace findkelv {

class CFindOwner {
 public:
  virtual void Fire_EndedFind() = 0;
  virtual void Fire_FoundDevice(int32_t idx) = 0;

 protected:
  ~CFindOwner() = default;
};

}  // namespace findkelv
