// A discovery server stand-in for the camera selection's tests, registered by them as
// "FindKelv.CFindKelvCtrl". StartFindEx marks the device table by address: 127.0.0.1 answers
// with the record's type and CID (two heads for a JD unit, one otherwise), 127.0.0.2 answers as
// another camera, any other address stays silent. Like the server, it first rewrites a dotted
// address with leading zeros ("127.000.000.001") into its canonical form in place. The settings
// of the last search are written to the registry store for the test to read back.

#include <cstdint>
#include <cstring>
#include <string>

#include "findkelv/FindDeviceTable.h"
#include "platform/com/dispatch_table.h"
#include "platform/com/server_module.h"
#include "platform/registry/registry.h"

namespace camsel_fake_findkelv {

using namespace platform::com;

// Drops the leading zeros of each dotted part; the text never grows.
void CamSelFakeCanonicalAddress(char* text) {
  std::string out;
  bool leading = true;
  for (const char* p = text; *p; ++p) {
    if (*p == '.') {
      if (leading) out += '0';
      out += '.';
      leading = true;
    } else if (leading && *p == '0') {
      continue;
    } else {
      out += *p;
      leading = false;
    }
  }
  if (leading) out += '0';
  std::memcpy(text, out.c_str(), out.size() + 1);
}

inline constexpr CLSID CLSID_CamSelFakeFindKelv = makeGuid("{8E0F4C21-5B7A-4D93-A1C6-2F9B7E3D5A10}");

class CCamSelFakeFindKelv : public DispatchObject<CCamSelFakeFindKelv, IDispatch> {
 public:
  HRESULT get_TimeOutValue(int32_t* v) {
    *v = timeout_;
    return S_OK;
  }
  HRESULT put_TimeOutValue(int32_t v) {
    timeout_ = v;
    return S_OK;
  }
  HRESULT get_MaxRetry(int32_t* v) {
    *v = retry_;
    return S_OK;
  }
  HRESULT put_MaxRetry(int32_t v) {
    retry_ = v;
    return S_OK;
  }
  HRESULT get_ConnectionType(int32_t* v) {
    *v = type_;
    return S_OK;
  }
  HRESULT put_ConnectionType(int32_t v) {
    type_ = v;
    return S_OK;
  }
  HRESULT StartFindEx(int64_t table) {
    auto* record = reinterpret_cast<findkelv::FindDeviceEx*>(static_cast<intptr_t>(table));
    if (record == nullptr) return E_POINTER;
    std::string seen;
    for (; record->deviceType != nullptr; ++record) {
      if (record->address != nullptr) CamSelFakeCanonicalAddress(record->address);
      const std::string type = record->deviceType;
      const std::string address = record->address != nullptr ? record->address : "";
      seen += std::to_string(record->status) + ";";
      if (address == "127.0.0.1") {
        record->status = findkelv::kStatusFound;
        record->headCount = type.size() == 4 && type[3] == '5' && (type[2] == 'u' || type[2] == 'p') ? 2 : 1;
      } else if (address == "127.0.0.2") {
        record->status = findkelv::kStatusOtherCamera;
      } else {
        record->status = findkelv::kStatusNoCamera;
      }
    }
    platform::registry::Key key;
    if (platform::registry::createKey(platform::registry::Root::CurrentUser,
                                      "Software\\Tormavex\\Tests\\CamSelFakeFindKelv", key) == 0)
      key.setString("Last", std::to_string(timeout_) + "," + std::to_string(retry_) + "," + std::to_string(type_) +
                                "," + seen);
    return S_OK;
  }

  static const DispatchTable<CCamSelFakeFindKelv>& members() {
    using C = CCamSelFakeFindKelv;
    static const auto table = DispatchTable<C>()
                                  .property(1, "TimeOutValue", &C::get_TimeOutValue, &C::put_TimeOutValue)
                                  .property(2, "MaxRetry", &C::get_MaxRetry, &C::put_MaxRetry)
                                  .property(3, "ConnectionType", &C::get_ConnectionType, &C::put_ConnectionType)
                                  .method(6, "StartFindEx", &C::StartFindEx);
    return table;
  }

 private:
  int32_t timeout_ = 300, retry_ = 3, type_ = -1;
};

ServerModule& module() {
  static ServerModule m = [] {
    ServerModule m;
    m.addClass<CCamSelFakeFindKelv>({CLSID_CamSelFakeFindKelv, "FindKelv.CFindKelvCtrl.1", "FindKelv.CFindKelvCtrl",
                                     "Fake discovery", "Apartment", std::nullopt, std::nullopt, true});
    return m;
  }();
  return m;
}

}  // namespace camsel_fake_findkelv

TVX_COM_SERVER_EXPORTS(camsel_fake_findkelv::module())
