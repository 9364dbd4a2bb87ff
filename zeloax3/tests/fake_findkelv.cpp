// A stand-in for the camera discovery component, registered by the tests as
// "FindKelv.CFindKelvCtrl": it takes the three settings and, in StartFind, marks every address of
// the table: 1 for addresses in 127.0.0.0/24 ("answered"), -1 for any other. Like the real
// component it rewrites a dotted address with leading zeros into its short form in place. What it
// was given (the settings and the addresses in table order, as given) it leaves in the registry
// store, under HKEY_CURRENT_USER "Software\Tormavex\Tests\FakeFindKelv", value "Last".

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/com/dispatch_table.h"
#include "platform/com/server_module.h"
#include "platform/registry/registry.h"
#include "findkelv/FindDeviceTable.h"

namespace fake_findkelv {

using namespace platform::com;

inline constexpr CLSID CLSID_FakeFindKelv = makeGuid("{7A3E52C0-4D1B-4E8A-9C27-5B6F0E1D2A59}");

class CFakeFindKelv : public DispatchObject<CFakeFindKelv, IDispatch> {
 public:
  static const DispatchTable<CFakeFindKelv>& members() {
    static const auto table =
        DispatchTable<CFakeFindKelv>()
            .custom(1, "TimeOutValue", MemberKind::PropertyPut, {VT_I4}, VT_EMPTY,
                    [](CFakeFindKelv& self, std::vector<Variant>& args, Variant&) {
                      self.timeout_ = args.at(0).i4();
                      return S_OK;
                    })
            .custom(2, "MaxRetry", MemberKind::PropertyPut, {VT_I4}, VT_EMPTY,
                    [](CFakeFindKelv& self, std::vector<Variant>& args, Variant&) {
                      self.retry_ = args.at(0).i4();
                      return S_OK;
                    })
            .custom(3, "ConnectionType", MemberKind::PropertyPut, {VT_I4}, VT_EMPTY,
                    [](CFakeFindKelv& self, std::vector<Variant>& args, Variant&) {
                      self.type_ = args.at(0).i4();
                      return S_OK;
                    })
            .custom(4, "StartFind", MemberKind::Method, {VT_I8}, VT_EMPTY,
                    [](CFakeFindKelv& self, std::vector<Variant>& args, Variant&) {
                      return self.StartFind(args.at(0).toPointer<findkelv::FindDevice>());
                    });
    return table;
  }

 private:
  // "127.000.000.001" becomes "127.0.0.1": leading zeros of each part dropped.
  static std::string ShortForm(const std::string& text) {
    std::string out;
    size_t start = 0;
    while (start <= text.size()) {
      size_t end = text.find('.', start);
      if (end == std::string::npos) end = text.size();
      std::string part = text.substr(start, end - start);
      while (part.size() > 1 && part[0] == '0') part.erase(0, 1);
      out += (out.empty() ? "" : ".") + part;
      start = end + 1;
    }
    return out;
  }

  HRESULT StartFind(findkelv::FindDevice* table) {
    if (table == nullptr) return E_POINTER;
    std::string seen = std::to_string(timeout_) + "," + std::to_string(retry_) + "," + std::to_string(type_);
    for (findkelv::FindDevice* entry = table; entry->address != nullptr; ++entry) {
      const std::string address = entry->address;
      const std::string canonical = ShortForm(address);
      std::memcpy(entry->address, canonical.c_str(), canonical.size() + 1);  // never longer
      entry->status = -1;
      if (canonical.rfind("127.0.0.", 0) == 0) entry->status = 1;
      seen += ";" + address;
    }
    platform::registry::Key key;
    if (platform::registry::createKey(platform::registry::Root::CurrentUser,
                                      "Software\\Tormavex\\Tests\\FakeFindKelv", key) == 0)
      key.setString("Last", seen);
    return S_OK;
  }

  std::int32_t timeout_ = 0, retry_ = 0, type_ = -1;
};

ServerModule& module() {
  static ServerModule m = [] {
    ServerModule m;
    m.addClass<CFakeFindKelv>({CLSID_FakeFindKelv, "FindKelv.CFindKelvCtrl.1", "FindKelv.CFindKelvCtrl",
                               "Fake discovery", "Apartment", std::nullopt, std::nullopt, true});
    return m;
  }();
  return m;
}

}  // namespace fake_findkelv

TVX_COM_SERVER_EXPORTS(fake_findkelv::module())
