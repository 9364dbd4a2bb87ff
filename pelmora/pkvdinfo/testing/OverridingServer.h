#pragma once
// A conversion-server object that answers chosen properties with values of the test's own and
// passes every other call to a real server object: for the property texts of settings that the
// generated recordings do not hold (image intensifier, camera heads, other device types).

#include <map>
#include <string>

#include "jd_pkvd_fc/com/IJdPkvdFc.h"
#include "platform/com/connection_point.h"
#include "platform/com/object.h"

namespace pelmora::testkit {

class OverridingServer
    : public platform::com::Object<OverridingServer, platform::com::IDispatch, platform::com::IConnectionPointContainer> {
 public:
  explicit OverridingServer(platform::com::ComPtr<platform::com::IDispatch> inner) : inner_(std::move(inner)) {}

  // Property reads of these members answer the value.
  std::map<platform::com::DISPID, platform::com::Variant> overrides;

  platform::com::HRESULT GetIDsOfNames(std::span<const std::string_view> names,
                                       std::span<platform::com::DISPID> ids) override {
    return inner_->GetIDsOfNames(names, ids);
  }
  platform::com::HRESULT Invoke(platform::com::DISPID id, platform::com::DispatchFlags flags,
                                platform::com::DispParams& params, platform::com::Variant* result,
                                platform::com::ExcepInfo* excep, unsigned* argErr) override {
    if ((flags & platform::com::DISPATCH_PROPERTYGET) != 0) {
      if (auto it = overrides.find(id); it != overrides.end()) {
        if (result) *result = it->second;
        return platform::com::S_OK;
      }
    }
    return inner_->Invoke(id, flags, params, result, excep, argErr);
  }
  platform::com::HRESULT EnumConnectionPoints(
      std::vector<platform::com::ComPtr<platform::com::IConnectionPoint>>* out) override {
    return Container()->EnumConnectionPoints(out);
  }
  platform::com::HRESULT FindConnectionPoint(const platform::com::IID& iid,
                                             platform::com::IConnectionPoint** out) override {
    return Container()->FindConnectionPoint(iid, out);
  }

 private:
  platform::com::ComPtr<platform::com::IConnectionPointContainer> Container() {
    platform::com::IConnectionPointContainer* c = nullptr;
    inner_->QueryInterface(platform::com::IConnectionPointContainer::iid, reinterpret_cast<void**>(&c));
    return platform::com::ComPtr<platform::com::IConnectionPointContainer>::adopt(c);
  }

  platform::com::ComPtr<platform::com::IDispatch> inner_;
};

}  // namespace pelmora::testkit
