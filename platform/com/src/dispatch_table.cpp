#include "platform/com/dispatch_table.h"

#include <strings.h>

namespace platform::com::detail {

namespace {

const MemberInfo* choose(const std::vector<const MemberInfo*>& candidates, DispatchFlags flags,
                         size_t& chosen) {
  auto find = [&](MemberKind kind) -> const MemberInfo* {
    for (size_t i = 0; i < candidates.size(); ++i) {
      if (candidates[i]->kind == kind) {
        chosen = i;
        return candidates[i];
      }
    }
    return nullptr;
  };
  if (flags & DISPATCH_PROPERTYPUT) return find(MemberKind::PropertyPut);
  const MemberInfo* m = nullptr;
  if (flags & DISPATCH_METHOD) m = find(MemberKind::Method);
  if (!m && (flags & DISPATCH_PROPERTYGET)) m = find(MemberKind::PropertyGet);
  return m;
}

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

HRESULT prepareCall(const std::vector<const MemberInfo*>& candidates, DispatchFlags flags,
                    const DispParams& params, std::vector<Variant>& converted, unsigned* argErr,
                    size_t& chosen) {
  const MemberInfo* member = choose(candidates, flags, chosen);
  if (!member) return DISP_E_MEMBERNOTFOUND;
  if (params.args.size() != member->params.size()) return DISP_E_BADPARAMCOUNT;
  converted.resize(params.args.size());
  for (size_t i = 0; i < params.args.size(); ++i) {
    const VARTYPE declared = member->params[i];
    const Variant& arg = params.args[i];
    HRESULT hr = S_OK;
    if (declared == VT_VARIANT) {
      converted[i] = arg;
    } else if (declared & VT_BYREF) {
      // A reference must point at a variable of exactly the declared type.
      if (arg.vt() == declared) converted[i] = arg;
      else hr = DISP_E_TYPEMISMATCH;
    } else {
      hr = changeType(converted[i], arg, declared);
    }
    if (failed(hr)) {
      if (argErr) *argErr = static_cast<unsigned>(i);
      return hr;
    }
  }
  return S_OK;
}

HRESULT finishCall(HRESULT hr, ExcepInfo* excep) {
  if (succeeded(hr)) return hr;
  std::optional<ErrorRecord> record = getErrorInfo();
  if (!record) return hr;
  if (excep) {
    excep->code = 0;
    excep->source = std::move(record->source);
    excep->description = std::move(record->description);
    excep->scode = hr;
  }
  return DISP_E_EXCEPTION;
}

HRESULT lookupNames(const std::vector<MemberInfo>& members,
                    std::span<const std::string_view> names, std::span<DISPID> ids) {
  if (names.empty() || ids.size() < names.size()) return E_INVALIDARG;
  for (DISPID& id : ids) id = DISPID_UNKNOWN;
  HRESULT hr = S_OK;
  for (const MemberInfo& m : members) {
    if (sameName(m.name, names[0])) {
      ids[0] = m.id;
      break;
    }
  }
  if (ids[0] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
  // Parameter names are not part of the member tables.
  if (names.size() > 1) hr = DISP_E_UNKNOWNNAME;
  return hr;
}

}  // namespace platform::com::detail
