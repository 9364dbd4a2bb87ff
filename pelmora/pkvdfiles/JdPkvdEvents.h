#pragma once
// CjdPKVDEvents: the event sink of one conversion-server object. The server calls it with
// Converted(bmpif) when a frame has been developed into its bitmap; the sink hands the bitmap
// handle and itself to the client that advised it, so that the client knows which file the
// frame came from. The handle is the server's and is valid during the call only.
//
// The sink is reference counted: its connection on the server object holds it, and unadvising
// the connection destroys it.

#include <string_view>

#include "platform/com/object.h"

namespace pelmora {

class CPkvdFcClient;

class CjdPKVDEvents final : public platform::com::Object<CjdPKVDEvents, platform::com::IDispatch> {
 public:
  CjdPKVDEvents() = default;

  // The client that receives the events; null until the advise has succeeded (events before
  // that are accepted and dropped).
  void SetOwner(CPkvdFcClient* owner) { owner_ = owner; }
  CPkvdFcClient* GetOwner() const { return owner_; }

  platform::com::HRESULT GetIDsOfNames(std::span<const std::string_view> names,
                                       std::span<platform::com::DISPID> ids) override;
  // Converted (dispatch id 1) with exactly one argument that converts to an integer; other ids
  // give DISP_E_MEMBERNOTFOUND, another argument count DISP_E_BADPARAMCOUNT, an argument that
  // is no number DISP_E_TYPEMISMATCH.
  platform::com::HRESULT Invoke(platform::com::DISPID id, platform::com::DispatchFlags flags,
                                platform::com::DispParams& params, platform::com::Variant* result,
                                platform::com::ExcepInfo* excep, unsigned* argErr) override;

 protected:
  // The event interface _IJdPkvdFcEvents.
  void* queryOther(const platform::com::IID& iid) override;

 private:
  CPkvdFcClient* owner_ = nullptr;
};

}  // namespace pelmora
