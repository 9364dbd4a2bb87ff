// The V5 camera server library (QV cameras): its one creatable class, its registration (class,
// type library and AppID entries, and the defaults of its settings key) and the four server
// exports.

#include "platform/dynlib/dynlib.h"
#include "zelov56/FcDL/QvFcDlConverter.h"
#include "zelov56/ServerSettings.h"
#include "zelov56/ZeloServerModule.h"
#include "zelov56/ZeloV6Ctrl.h"

TORMAVEX_LIBRARY_VERSION("1.0.5.39")

namespace zelov56 {

namespace {

// The library's module object: its class objects, registration and lock count.
using CZeloV5Module = platform::com::ServerModule;

CZeloV5Module& Module() {
  // FcSave converts QV recordings with the converter of the camera's model and head.
  static const bool converters = (SetImcConverterFactory(QvFcDlConverterFactory(ServerConfig::V5())), true);
  (void)converters;
  static CZeloV5Module module = MakeZeloServerModule<CZeloV5Ctrl>(
      ServerConfig::V5(), {ZeloTypeLibrary::V5(), APPID_ZeloV5, "ZeloV5Ctrl Class"});
  return module;
}

}  // namespace

}  // namespace zelov56

TVX_ZELO_SERVER_EXPORTS(zelov56::Module(), zelov56::ServerConfig::V5(), "ttdb/v5")
