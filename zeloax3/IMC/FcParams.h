#pragma once
// The node's format-conversion parameters (output folder, name, conversion settings).
//
// It stands empty here; the conversion parameter set with its fields and defaults replaces it.

namespace zeloax3 {

class CFcParams {
 public:
  virtual ~CFcParams() = default;
};

}  // namespace zeloax3
