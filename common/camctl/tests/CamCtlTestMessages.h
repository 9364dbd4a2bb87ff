#pragma once
// The default event messages of the managers, for the tests' recorders.

#include <cstdint>
#include <set>

#include "common/camctl/ZeloManage.h"

namespace camctl_test {

// Default message of event index `i` (0..12 from 11025, 23 next, then 13..22, then 24 on).
inline uint32_t DefaultMessage(int i) {
  if (i <= 12) return pelmora::kFirstEventMessage + i;
  if (i == 23) return pelmora::kFirstEventMessage + 13;
  if (i <= 22) return pelmora::kFirstEventMessage + 1 + i;
  return pelmora::kFirstEventMessage + i;
}

// The messages that carry a text object, and the one that carries an image copy.
inline std::set<uint32_t> TextMessages() {
  std::set<uint32_t> s;
  for (int i : {6, 7, 11, 12, 16, 25, 26, 29}) s.insert(DefaultMessage(i));
  return s;
}
inline std::set<uint32_t> ImageMessages() { return {DefaultMessage(28)}; }

}  // namespace camctl_test
