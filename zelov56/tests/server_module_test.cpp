// The server library: registration into a temporary registry store, creation by ProgID through
// the registered path, its class object and unload rules, and removal of its entries.

#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>

#include <filesystem>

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

std::string ServerPath(const char* library = TVX_ZELOV6_SERVER) {
  char resolved[PATH_MAX];
  return realpath(library, resolved) ? resolved : library;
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

std::string MachineText(const std::string& key, const std::string& name) {
  reg::Key k;
  std::string out;
  if (reg::openKey(reg::Root::LocalMachine, key, reg::Access::Read, k) != reg::kSuccess) return "<missing>";
  if (k.getString(name, out) != reg::kSuccess) return "<no value>";
  return out;
}

// Registration on a machine without the servers' settings: the key gets the command tables
// shipped beside the library and the per-user log folder, while a value already there stays.
TEST(ZeloServerModule, RegistrationWritesMissingSettingsAndKeepsTheUsers) {
  testing::ZeloTestEnv::Get();
  struct Case {
    const char* library;
    std::string key;
    std::string tables;  // below the library's folder
    bool userTable;      // the key already holds the user's command table
  };
  const Case cases[] = {
      {TVX_ZELOV6_SERVER, "SOFTWARE\\VEY\\ZELO_V6", "ttdb", false},
      {TVX_ZELOV5_SERVER, "SOFTWARE\\VEY\\ZELO_V5", "ttdb/v5", true},
  };
  // The other tests of this program need the environment's settings back.
  struct Restore {
    ~Restore() {
      for (const auto& [key, folder] : {std::pair{"SOFTWARE\\VEY\\ZELO_V6", testing::ZeloTestEnv::TtdbFolder()},
                                        std::pair{"SOFTWARE\\VEY\\ZELO_V5", testing::ZeloTestEnv::V5TtdbFolder()}}) {
        testing::ZeloTestEnv::SetText(key, "TtCmdDb", folder + "/ttcmd.csv");
        testing::ZeloTestEnv::SetText(key, "TtPrmDb", folder + "/ttprm.csv");
        testing::ZeloTestEnv::SetText(key, "ActLogPath", testing::ZeloTestEnv::Get().Folder("logs"));
      }
    }
  } restore;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_EQ(reg::deleteKeyTree(reg::Root::LocalMachine, c.key), reg::kSuccess);
    ASSERT_EQ(MachineText(c.key, "TtCmdDb"), "<missing>");
    if (c.userTable) testing::ZeloTestEnv::SetText(c.key, "TtCmdDb", "/srv/tables/my-ttcmd.csv");

    const std::string server = ServerPath(c.library);
    ASSERT_EQ(registerServerLibrary(server), S_OK);
    const std::filesystem::path tables = std::filesystem::path(server).parent_path() / c.tables;
    if (c.userTable) {
      EXPECT_EQ(MachineText(c.key, "TtCmdDb"), "/srv/tables/my-ttcmd.csv");
    } else {
      EXPECT_EQ(MachineText(c.key, "TtCmdDb"), (tables / "ttcmd.csv").string());
    }
    EXPECT_EQ(MachineText(c.key, "TtPrmDb"), (tables / "ttprm.csv").string());
    EXPECT_TRUE(std::filesystem::is_regular_file(MachineText(c.key, "TtPrmDb")));
    EXPECT_EQ(MachineText(c.key, "ActLogPath"), testing::ZeloTestEnv::Get().Folder("state") + "/tormavex/log/");

    // Registering again keeps what is there; unregistering leaves the settings alone.
    testing::ZeloTestEnv::SetText(c.key, "ActLogPath", "/var/log/cameras/");
    ASSERT_EQ(registerServerLibrary(server), S_OK);
    EXPECT_EQ(MachineText(c.key, "ActLogPath"), "/var/log/cameras/");
    ASSERT_EQ(unregisterServerLibrary(server), S_OK);
    EXPECT_EQ(MachineText(c.key, "TtPrmDb"), (tables / "ttprm.csv").string());
  }
}

}  // namespace
}  // namespace zelov56
