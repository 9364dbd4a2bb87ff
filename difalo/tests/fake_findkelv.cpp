// A stand-in for the camera discovery server, registered by the tests as
// "FindKelv.CFindKelvCtrl". StartFindEx marks each record of the device table: a camera at an
// address in 127.0.0.0/8 answers (status 0) with two units for the unit cameras (jdp5, jdq5,
// jdu5) and one for the others; any other address does not (status 5). StartFind, the V3
// control's search by address, marks the same addresses as answering.

#include <cstdint>
#include <string>

#include "findkelv/FindDeviceTable.h"
#include "platform/com/dispatch_table.h"
#include "platform/com/server_module.h"
#include "platform/registry/registry.h"

namespace difalo_fake_findkelv {

using namespace platform::com;

inline constexpr CLSID CLSID_DifaloFakeFindKelv = makeGuid("{4C2B7E10-6A3D-4F58-9E21-D7B3C0A9F164}");

class CDifaloFakeFindKelv : public DispatchObject<CDifaloFakeFindKelv, IDispatch> {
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
  // The control's own search before it connects: (address, state) records, state 1 for an
  // address that answers.
  struct AddressRecord {
    const char* address;
    int32_t state;
  };
  HRESULT StartFind(int64_t table) {
    auto* record = reinterpret_cast<AddressRecord*>(static_cast<intptr_t>(table));
    if (record == nullptr) return E_POINTER;
    for (; record->address != nullptr; ++record) record->state = std::string(record->address).rfind("127.", 0) == 0 ? 1 : -1;
    return S_OK;
  }
  HRESULT StartFindEx(int64_t table) {
    auto* record = reinterpret_cast<findkelv::FindDeviceEx*>(static_cast<intptr_t>(table));
    if (record == nullptr) return E_POINTER;
    // The settings of the search, for the test to read back.
    platform::registry::Key key;
    if (platform::registry::createKey(platform::registry::Root::CurrentUser,
                                      "Software\\Tormavex\\Tests\\DifaloFakeFindKelv", key) == 0)
      key.setString("Last", std::to_string(timeout_) + "," + std::to_string(retry_) + "," + std::to_string(type_));
    for (; record->deviceType != nullptr; ++record) {
      const std::string type = record->deviceType;
      const std::string address = record->address != nullptr ? record->address : "";
      record->status = findkelv::kStatusUndecided;
      if (address.rfind("127.", 0) == 0) {
        record->status = findkelv::kStatusFound;
        record->headCount = type == "jdp5" || type == "jdq5" || type == "jdu5" ? 2 : 1;
      } else {
        record->status = findkelv::kStatusNoCamera;
      }
    }
    return S_OK;
  }

  static const DispatchTable<CDifaloFakeFindKelv>& members() {
    using C = CDifaloFakeFindKelv;
    static const auto table = DispatchTable<C>()
                                  .property(1, "TimeOutValue", &C::get_TimeOutValue, &C::put_TimeOutValue)
                                  .property(2, "MaxRetry", &C::get_MaxRetry, &C::put_MaxRetry)
                                  .property(3, "ConnectionType", &C::get_ConnectionType, &C::put_ConnectionType)
                                  .method(4, "StartFind", &C::StartFind)
                                  .method(6, "StartFindEx", &C::StartFindEx);
    return table;
  }

 private:
  int32_t timeout_ = 1000, retry_ = 1, type_ = -1;
};

ServerModule& module() {
  static ServerModule m = [] {
    ServerModule m;
    m.addClass<CDifaloFakeFindKelv>({CLSID_DifaloFakeFindKelv, "FindKelv.CFindKelvCtrl.1", "FindKelv.CFindKelvCtrl",
                                     "Fake discovery", "Apartment", std::nullopt, std::nullopt, true});
    return m;
  }();
  return m;
}

}  // namespace difalo_fake_findkelv

TVX_COM_SERVER_EXPORTS(difalo_fake_findkelv::module())
