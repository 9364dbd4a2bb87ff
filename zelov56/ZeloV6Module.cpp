// The V6 camera server library: its one creatable class, its registration (class and AppID
// entries, and the defaults of its settings key) and the four server exports.

#include "platform/dynlib/dynlib.h"
#include "zelov56/FcDL/FcDlConverter.h"
#include "zelov56/ServerSettings.h"
#include "zelov56/ZeloServerModule.h"
#include "zelov56/ZeloV6Ctrl.h"

TORMAVEX_LIBRARY_VERSION("1.0.1.57")

namespace zelov56 {

namespace {

// The library's module object: its class objects, registration and lock count.
using CZeloV6Module = platform::com::ServerModule;

CZeloV6Module& Module() {
  // FcSave converts WK recordings with the WK-1 converters.
  static const bool converters = (SetImcConverterFactory(FcDlConverterFactory(ServerConfig::V6())), true);
  (void)converters;
  static CZeloV6Module module = MakeZeloServerModule<CZeloV6Ctrl>(
      ServerConfig::V6(), {ZeloTypeLibrary::V6(), APPID_ZeloV6, "ZeloV6Ctrl Class"});
  return module;
}

}  // namespace

}  // namespace zelov56

TVX_ZELO_SERVER_EXPORTS(zelov56::Module(), zelov56::ServerConfig::V6(), "ttdb")
