#include "zeloax3/IF2TT/DrpParam.h"

#include <algorithm>
#include <initializer_list>

namespace zeloax3 {

namespace {

bool OneOf(std::int32_t id, std::initializer_list<std::int32_t> ids) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

bool CDrpParameter::IsRecSetupParam(const ZeloFuncParam& value) {
  return OneOf(value.parameterId, {2007, 2008, 2020, 2021, 2027, 2028, 2041, 2047, 2048});
}

bool CDrpParameter::IsRecOrCurrentParam(const ZeloFuncParam& value) {
  return value.parameterId >= 2000 && value.parameterId <= 3999;
}

bool CDrpParameter::IsCfszParam(const ZeloFuncParam& value) {
  return OneOf(value.parameterId, {2007, 2008, 2027, 2028});
}

bool CDrpParameter::IsTriggerParam(const ZeloFuncParam& value) {
  return OneOf(value.parameterId, {2020, 2021});
}

}  // namespace zeloax3
