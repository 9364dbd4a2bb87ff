#pragma once
// The threads of a camera node, in the order the thread manager creates them, with the error
// each one reports when it cannot be made.

#include <functional>
#include <memory>
#include <vector>

#include "zelov56/Threads/VeyTTThread.h"

namespace zelov56 {

class CZeloThreadManager;

struct NodeThreadSpec {
  const char* name;
  int failureCode;
  const char* failureText;
  std::function<std::unique_ptr<CVeyTTThread>(CZeloThreadManager&)> make;
};

const std::vector<NodeThreadSpec>& NodeThreadSpecs();

}  // namespace zelov56
