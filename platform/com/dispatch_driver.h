#pragma once
// DispatchDriver: the client side of late-bound calls. It holds one IDispatch reference and
// invokes members by dispatch id or by name; a failed call throws, so that the calling
// operation decides what to do with it:
//   DispatchException  the server reported an error (DISP_E_EXCEPTION with its description)
//   OleException       any other failing result (member missing, wrong arguments, ...)
// A driver without an object does nothing: every call returns an empty value at once.

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/com/dispatch.h"

namespace platform::com {

class ComException : public std::runtime_error {
 public:
  ComException(HRESULT hr, const std::string& what) : std::runtime_error(what), hr_(hr) {}
  HRESULT hr() const { return hr_; }

 private:
  HRESULT hr_;
};

class OleException : public ComException {
 public:
  explicit OleException(HRESULT hr);
};

class DispatchException : public ComException {
 public:
  explicit DispatchException(ExcepInfo info);
  const ExcepInfo& info() const { return info_; }
  const std::string& description() const { return info_.description; }
  const std::string& source() const { return info_.source; }

 private:
  ExcepInfo info_;
};

class DispatchDriver {
 public:
  DispatchDriver() = default;
  explicit DispatchDriver(ComPtr<IDispatch> dispatch) : dispatch_(std::move(dispatch)) {}

  // Creates an object by ProgID (or CLSID text) and keeps its IDispatch. Returns the failure
  // code and keeps no object when creation fails.
  HRESULT createDispatch(std::string_view progId);
  void attach(ComPtr<IDispatch> dispatch) { dispatch_ = std::move(dispatch); }
  void release() { dispatch_.reset(); }
  IDispatch* dispatch() const { return dispatch_.get(); }
  bool isAttached() const { return static_cast<bool>(dispatch_); }

  // Dispatch id of a member name; throws OleException (DISP_E_UNKNOWNNAME) when there is none.
  DISPID idOf(std::string_view name) const;

  // One call; `args` in declaration order (references as Variant::byRef).
  Variant invoke(DISPID id, DispatchFlags flags, std::vector<Variant> args = {}) const;
  Variant invoke(std::string_view name, DispatchFlags flags, std::vector<Variant> args = {}) const;

  Variant call(DISPID id, std::vector<Variant> args = {}) const {
    return invoke(id, DISPATCH_METHOD, std::move(args));
  }
  Variant getProperty(DISPID id) const { return invoke(id, DISPATCH_PROPERTYGET); }
  void setProperty(DISPID id, Variant value) const {
    invoke(id, DISPATCH_PROPERTYPUT, {std::move(value)});
  }

 private:
  ComPtr<IDispatch> dispatch_;
};

}  // namespace platform::com
