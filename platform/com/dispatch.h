#pragma once
// IDispatch: late-bound calls on an object by dispatch id (an integer naming a member) and the
// lookup of dispatch ids by member name. Servers implement it with DispatchTable
// (dispatch_table.h); clients call through DispatchDriver (dispatch_driver.h).

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/unknown.h"
#include "platform/com/variant.h"

namespace platform::com {

using DISPID = int32_t;
inline constexpr DISPID DISPID_UNKNOWN = -1;
inline constexpr DISPID DISPID_VALUE = 0;
inline constexpr DISPID DISPID_ABOUTBOX = -552;

// What an Invoke asks for. A method call may be combined with a property get (a caller that
// does not know which of the two a member is).
using DispatchFlags = uint16_t;
inline constexpr DispatchFlags DISPATCH_METHOD = 1;
inline constexpr DispatchFlags DISPATCH_PROPERTYGET = 2;
inline constexpr DispatchFlags DISPATCH_PROPERTYPUT = 4;

// The arguments of one call, in declaration order (the first parameter first). For a property
// put the new value is the last argument.
struct DispParams {
  std::vector<Variant> args;
};

// What a server tells about a failure it reports as DISP_E_EXCEPTION.
struct ExcepInfo {
  uint16_t code = 0;
  std::string source;       // who raised it, usually the ProgID of the class
  std::string description;  // the message the user may see
  HRESULT scode = S_OK;     // the failure code behind it
};

inline constexpr IID IID_IDispatch = makeGuid("{00020400-0000-0000-C000-000000000046}");

class IDispatch : public IUnknown {
 public:
  static constexpr const IID& iid = IID_IDispatch;

  // Fills `ids` (same size as `names`) with the dispatch id of the member names[0]; further
  // names are parameter names. Names compare case-insensitively. An unknown name gives
  // DISP_E_UNKNOWNNAME and DISPID_UNKNOWN in its slot.
  virtual HRESULT GetIDsOfNames(std::span<const std::string_view> names,
                                std::span<DISPID> ids) = 0;

  // Calls the member `id`. `result` (may be null) receives the method's result or the property
  // value. When the member fails with a described error, DISP_E_EXCEPTION is returned and
  // `excep` (may be null) receives the description. DISP_E_TYPEMISMATCH and DISP_E_OVERFLOW
  // store the index of the offending argument (declaration order) in `argErr` (may be null).
  // Exceptions thrown by the member itself pass through to the caller unchanged.
  virtual HRESULT Invoke(DISPID id, DispatchFlags flags, DispParams& params, Variant* result,
                         ExcepInfo* excep, unsigned* argErr) = 0;

 protected:
  ~IDispatch() = default;
};

}  // namespace platform::com
