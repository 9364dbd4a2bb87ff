#include "zeloax3/FindKelvDriver.h"

namespace zeloax3 {

using platform::com::Variant;

void CFindKelvDriver::SetTimeOutValue(std::int32_t value) const {
  setProperty(kTimeOutValue, Variant(value));
}

void CFindKelvDriver::SetMaxRetry(std::int32_t value) const {
  setProperty(kMaxRetry, Variant(value));
}

void CFindKelvDriver::SetConnectionType(std::int32_t value) const {
  setProperty(kConnectionType, Variant(value));
}

void CFindKelvDriver::StartFind(findkelv::FindDevice* table) const {
  call(kStartFind, {Variant::fromPointer(table)});
}

}  // namespace zeloax3
