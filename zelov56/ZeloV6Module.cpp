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

// The library's application object, made when the library is first used: FcSave converts WK
// recordings with the WK-1 converters, and the module holds the one class with its AppID and
// type library keys.
class CZeloV6App {
 public:
  CZeloV6App()
      : m_module(MakeZeloServerModule<CZeloV6Ctrl>(
            ServerConfig::V6(), {ZeloTypeLibrary::V6(), APPID_ZeloV6, "ZeloV6Ctrl Class"})) {
    SetImcConverterFactory(FcDlConverterFactory(ServerConfig::V6()));
  }
  CZeloV6Module& Module() { return m_module; }

 private:
  CZeloV6Module m_module;
};

CZeloV6Module& Module() {
  static CZeloV6App app;
  return app.Module();
}

}  // namespace

}  // namespace zelov56

TVX_ZELO_SERVER_EXPORTS(zelov56::Module(), zelov56::ServerConfig::V6(), "ttdb")
