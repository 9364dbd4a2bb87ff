// The server library CifToJdPkvd.so: its class object and its registration.

#include "cif2pkvd/server/CifToJdPkvd.h"
#include "platform/com/server_module.h"

namespace cif2pkvd {
namespace {

platform::com::ServerModule& module() {
  static platform::com::ServerModule m = [] {
    platform::com::ServerModule m;
    m.addClass<CCifToJdPkvd>({CLSID_CifToJdPkvd, kCifToJdPkvdProgId, kCifToJdPkvdVersionIndependentProgId,
                              "CifToJdPkvd Class", "Apartment", LIBID_CIFTOJDPKVDLib, std::nullopt, true});
    return m;
  }();
  return m;
}

}  // namespace
}  // namespace cif2pkvd

TVX_COM_SERVER_EXPORTS(cif2pkvd::module())
