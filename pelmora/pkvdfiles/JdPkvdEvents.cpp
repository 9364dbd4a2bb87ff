#include "pelmora/pkvdfiles/JdPkvdEvents.h"

#include <strings.h>

#include "jd_pkvd_fc/com/IJdPkvdFc.h"
#include "pelmora/pkvdfiles/PkvdFcClient.h"

namespace pelmora {

namespace com = platform::com;

void* CjdPKVDEvents::queryOther(const com::IID& iid) {
  return iid == jd_pkvd_fc::DIID__IJdPkvdFcEvents ? static_cast<com::IDispatch*>(this) : nullptr;
}

com::HRESULT CjdPKVDEvents::GetIDsOfNames(std::span<const std::string_view> names, std::span<com::DISPID> ids) {
  if (names.empty() || ids.size() < names.size()) return com::E_INVALIDARG;
  com::HRESULT hr = com::S_OK;
  for (size_t i = 0; i < names.size(); ++i) {
    // The event interface has one member, without named parameters beyond its argument.
    const std::string name(names[i]);
    if (i == 0 && strcasecmp(name.c_str(), "Converted") == 0) {
      ids[i] = jd_pkvd_fc::DISPID_Converted;
    } else if (i == 1 && strcasecmp(name.c_str(), "bmpif") == 0) {
      ids[i] = 0;
    } else {
      ids[i] = com::DISPID_UNKNOWN;
      hr = com::DISP_E_UNKNOWNNAME;
    }
  }
  return hr;
}

com::HRESULT CjdPKVDEvents::Invoke(com::DISPID id, com::DispatchFlags, com::DispParams& params,
                                   com::Variant*, com::ExcepInfo*, unsigned* argErr) {
  if (id != jd_pkvd_fc::DISPID_Converted) return com::DISP_E_MEMBERNOTFOUND;
  if (params.args.size() != 1) return com::DISP_E_BADPARAMCOUNT;
  // The handle is pointer-sized.
  com::Variant handle;
  if (com::failed(com::changeType(handle, params.args[0], com::VT_I8))) {
    if (argErr) *argErr = 0;
    return com::DISP_E_TYPEMISMATCH;
  }
  if (owner_) owner_->OnConverted(handle.i8(), this);
  return com::S_OK;
}

}  // namespace pelmora
