#pragma once
// The node's parameter catalogue: the current value of every camera parameter of the node.
//
// It stands empty here: it holds no parameter yet, so every lookup answers that the value is
// not known. The catalogue with its parameter table, its lock and its update rules replaces it.

#include <cstdint>

#include "zeloax3/IF2TT/ZeloFParam.h"

namespace zeloax3 {

class CDrpParameter {
 public:
  virtual ~CDrpParameter() = default;
  // The value of a parameter into `value`; false when the catalogue does not hold it.
  bool Get(std::int32_t parameterId, ZeloFuncParam& value) const { return false; }

  // Classes of parameter ids (they read nothing of the catalogue):
  // the record set-up parameters (R_CFSZ, R_TSEL, R_TRG_VAL, R_ESTMODE, R_SEGCNT, R_MLTTRGMOD),
  static bool IsRecSetupParam(const ZeloFuncParam& value);
  // the recording and current parameters 2000 to 3999,
  static bool IsRecOrCurrentParam(const ZeloFuncParam& value);
  // the parameters of R_CFSZ,
  static bool IsCfszParam(const ZeloFuncParam& value);
  // the parameters of R_TSEL and R_TRG_VAL.
  static bool IsTriggerParam(const ZeloFuncParam& value);
};

}  // namespace zeloax3
