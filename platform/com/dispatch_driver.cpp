#include "platform/com/dispatch_driver.h"

#include "platform/com/activation.h"

namespace platform::com {

OleException::OleException(HRESULT hr) : ComException(hr, "automation call failed: " + hresultName(hr)) {}

DispatchException::DispatchException(ExcepInfo info)
    : ComException(DISP_E_EXCEPTION,
                   info.description.empty() ? "automation server error" : info.description),
      info_(std::move(info)) {}

HRESULT DispatchDriver::createDispatch(std::string_view progId) {
  dispatch_.reset();
  ComPtr<IDispatch> created;
  const HRESULT hr = createInstance(progId, created);
  if (succeeded(hr)) dispatch_ = std::move(created);
  return hr;
}

DISPID DispatchDriver::idOf(std::string_view name) const {
  if (!dispatch_) return DISPID_UNKNOWN;
  DISPID id = DISPID_UNKNOWN;
  const std::string_view names[] = {name};
  if (const HRESULT hr = dispatch_->GetIDsOfNames(names, std::span<DISPID>(&id, 1)); failed(hr))
    throw OleException(hr);
  return id;
}

Variant DispatchDriver::invoke(DISPID id, DispatchFlags flags, std::vector<Variant> args) const {
  if (!dispatch_) return {};
  DispParams params{std::move(args)};
  Variant result;
  ExcepInfo excep;
  const HRESULT hr = dispatch_->Invoke(id, flags, params, &result, &excep, nullptr);
  if (hr == DISP_E_EXCEPTION) throw DispatchException(std::move(excep));
  if (failed(hr)) throw OleException(hr);
  return result;
}

Variant DispatchDriver::invoke(std::string_view name, DispatchFlags flags,
                               std::vector<Variant> args) const {
  if (!dispatch_) return {};
  return invoke(idOf(name), flags, std::move(args));
}

}  // namespace platform::com
