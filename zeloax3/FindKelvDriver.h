#pragma once
// The node manager's driver of the camera discovery component "FindKelv.CFindKelvCtrl": three
// property puts and the search over a table of addresses. A failed call throws the dispatch
// driver's exceptions (platform::com::DispatchException, OleException).

#include <cstdint>

#include "findkelv/FindDeviceTable.h"
#include "platform/com/dispatch_driver.h"

namespace zeloax3 {

inline constexpr const char* kFindKelvProgId = "FindKelv.CFindKelvCtrl";

class CFindKelvDriver : public platform::com::DispatchDriver {
 public:
  // Member dispatch ids of the discovery component.
  static constexpr platform::com::DISPID kTimeOutValue = 1;
  static constexpr platform::com::DISPID kMaxRetry = 2;
  static constexpr platform::com::DISPID kConnectionType = 3;
  static constexpr platform::com::DISPID kStartFind = 4;

  using DispatchDriver::DispatchDriver;

  void SetTimeOutValue(std::int32_t value) const;
  void SetMaxRetry(std::int32_t value) const;
  void SetConnectionType(std::int32_t value) const;
  // Runs the search over the discovery component's own table records (status 1: the camera
  // answered); the table's address travels as a pointer-sized value. The search may rewrite the
  // address texts in place, so they must be writable and belong to the caller.
  void StartFind(findkelv::FindDevice* table) const;
};

}  // namespace zeloax3
