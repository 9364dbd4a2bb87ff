// The server library: registration into a temporary registry store, creation by ProgID through
// the registered path, its class object and unload rules, and removal of its entries.

#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>

#include "platform/com/activation.h"
#include "platform/com/dispatch_driver.h"
#include "platform/com/server_module.h"
#include "platform/dynlib/dynlib.h"
#include "platform/registry/registry.h"
#include "zelov56/ZeloV6Ctrl.h"
#include "zelov56/tests/ZeloTestEnv.h"

namespace zelov56 {
namespace {

using namespace platform::com;
namespace reg = platform::registry;

std::string ServerPath() {
  char resolved[PATH_MAX];
  return realpath(TVX_ZELOV6_SERVER, resolved) ? resolved : TVX_ZELOV6_SERVER;
}

bool KeyExists(const std::string& path) {
  reg::Key k;
  return reg::openKey(reg::Root::ClassesRoot, path, reg::Access::Read, k) == reg::kSuccess;
}

std::string Text(const std::string& path, const std::string& name = "") {
  reg::Key k;
  std::string out;
  if (reg::openKey(reg::Root::ClassesRoot, path, reg::Access::Read, k) != reg::kSuccess) return "<missing>";
  if (k.getString(name, out) != reg::kSuccess) return "<no value>";
  return out;
}

TEST(ZeloServerModule, RegistersCreatesByProgIdAndUnregisters) {
  testing::ZeloTestEnv::Get();
  ASSERT_EQ(registerServerLibrary(ServerPath()), S_OK);
  const std::string clsid = "CLSID\\{D9A13874-565B-47A4-989D-EC4C2D9BD185}";
  EXPECT_EQ(Text(clsid + "\\InprocServer32"), ServerPath());
  EXPECT_EQ(Text(clsid + "\\InprocServer32", "ThreadingModel"), "<no value>");
  EXPECT_EQ(Text(clsid, "AppID"), "{95FBC791-7989-43E8-AC2F-16CA05130A26}");
  EXPECT_EQ(Text("ZeloV6.ZeloV6Ctrl\\CurVer"), "ZeloV6.ZeloV6Ctrl.1");
  EXPECT_EQ(Text("AppID\\{95FBC791-7989-43E8-AC2F-16CA05130A26}"), "ZeloV6");
  EXPECT_TRUE(KeyExists(clsid + "\\Programmable"));

  {
    DispatchDriver control;
    ASSERT_EQ(control.createDispatch("ZeloV6.ZeloV6Ctrl"), S_OK);
    EXPECT_EQ(control.getProperty(DISPID_Version).bstr(), "1.0.1.57");
    // A request method without a node answers -1 through dispatch too.
    EXPECT_EQ(control.call(DISPID_View).i4(), -1);
    EXPECT_EQ(control.idOf("GetFrameDIB"), DISPID_GetFrameDIB);
    ComPtr<ISupportErrorInfo> errors;
    ASSERT_EQ(control.dispatch()->QueryInterface(ISupportErrorInfo::iid, reinterpret_cast<void**>(errors.put())), S_OK);
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IZeloV6Ctrl), S_OK);
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(DIID__IZeloV6CtrlEvents), S_FALSE);
  }

  // Another class id is not served by this library.
  auto library = platform::dynlib::Library::load(ServerPath());
  auto getClass = library.function<DllGetClassObjectFn>("DllGetClassObject");
  void* factory = nullptr;
  EXPECT_EQ(getClass(makeGuid("{00000000-1111-2222-3333-444444444444}"), IClassFactory::iid, &factory),
            CLASS_E_CLASSNOTAVAILABLE);

  ASSERT_EQ(unregisterServerLibrary(ServerPath()), S_OK);
  EXPECT_FALSE(KeyExists(clsid));
  EXPECT_FALSE(KeyExists("ZeloV6.ZeloV6Ctrl"));
  EXPECT_FALSE(KeyExists("ZeloV6.ZeloV6Ctrl.1"));
  EXPECT_FALSE(KeyExists("AppID\\{95FBC791-7989-43E8-AC2F-16CA05130A26}"));
  EXPECT_TRUE(KeyExists("CLSID"));
  EXPECT_TRUE(KeyExists("AppID"));
}

}  // namespace
}  // namespace zelov56
