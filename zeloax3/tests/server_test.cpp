// ZeloAx3.so as a container meets it: registered into a temporary registry store, created by
// ProgID through its registered path, and unregistered again.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/com/activation.h"
#include "platform/com/dispatch_driver.h"
#include "platform/dynlib/dynlib.h"
#include "platform/registry/registry.h"
#include "zeloax3/Control/ZeloAx3Ids.h"
#include "zeloax3/tests/ControlSupport.h"
#include "zeloax3/tests/TestRig.h"

namespace zeloax3 {
namespace {

using namespace platform::com;
namespace reg = platform::registry;

std::string ServerPath() {
  char resolved[PATH_MAX];
  return realpath(ZELOAX3_SERVER, resolved) ? resolved : ZELOAX3_SERVER;
}

std::string Text(const std::string& path, const std::string& name = "") {
  reg::Key k;
  std::string out;
  if (reg::openKey(reg::Root::ClassesRoot, path, reg::Access::Read, k) != reg::kSuccess)
    return "<missing>";
  if (k.getString(name, out) != reg::kSuccess) return "<no value>";
  return out;
}

TEST(ZeloAx3Server, ExportsRegistersCreatesAndUnregisters) {
  testing::TestEnv::Get();
  testing::App();
  {
    void* library = dlopen(ServerPath().c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const char* name :
         {"DllRegisterServer", "DllUnregisterServer", "DllGetClassObject", "DllCanUnloadNow"})
      EXPECT_NE(dlsym(library, name), nullptr) << name;
    dlclose(library);
  }
  EXPECT_EQ(platform::dynlib::readLibraryVersion(ServerPath()).value_or(""), "1.9.0.0");

  ASSERT_EQ(registerServerLibrary(ServerPath()), S_OK);
  const std::string control = "CLSID\\" + CLSID_ZeloAx3.toString();
  const std::string page = "CLSID\\" + CLSID_ZeloAx3PropPage.toString();
  EXPECT_EQ(Text(kControlProgId), "ZeloAx3 Control");
  EXPECT_EQ(Text(std::string(kControlProgId) + "\\CLSID"), CLSID_ZeloAx3.toString());
  EXPECT_EQ(Text(control), "ZeloAx3 Control");
  EXPECT_EQ(Text(control + "\\InprocServer32"), ServerPath());
  EXPECT_EQ(Text(control + "\\InprocServer32", "ThreadingModel"), "Apartment");
  EXPECT_EQ(Text(control + "\\Insertable"), "<no value>");
  EXPECT_EQ(Text(control + "\\MiscStatus\\1"), "131473");
  EXPECT_EQ(Text(control + "\\ToolboxBitmap32"), ServerPath() + ", 1");
  EXPECT_EQ(Text(control + "\\TypeLib"), LIBID_ZELOAX3Lib.toString());
  EXPECT_EQ(Text(control + "\\Version"), "1.0");
  EXPECT_EQ(Text("Interface\\" + IID_DZeloAx3.toString()), "_DZeloAx3");
  EXPECT_EQ(Text("Interface\\" + DIID_DZeloAx3Events.toString()), "_DZeloAx3Events");
  EXPECT_EQ(Text(std::string(kPropPageProgId) + "\\CLSID"), CLSID_ZeloAx3PropPage.toString());
  EXPECT_EQ(Text(page), "ZeloAx3 Property Page");

  {
    DispatchDriver ctrl;
    ASSERT_EQ(ctrl.createDispatch(kControlProgId), S_OK);
    EXPECT_EQ(ctrl.invoke("Version", DISPATCH_PROPERTYGET).bstr(), "1.9.0.0");
    EXPECT_EQ(ctrl.invoke("Select", DISPATCH_PROPERTYGET).i2(), -1);
    EXPECT_EQ(ctrl.idOf("Connect"), DISPID_Connect);
    EXPECT_FALSE(ctrl.invoke("View", DISPATCH_METHOD).boolVal());
    ComPtr<IUnknown> pageObject;
    EXPECT_EQ(createInstance(CLSID_ZeloAx3PropPage, nullptr, IID_IUnknown, pageObject.put()), S_OK);
  }

  ASSERT_EQ(unregisterServerLibrary(ServerPath()), S_OK);
  EXPECT_EQ(Text(kControlProgId), "<missing>");
  EXPECT_EQ(Text(control), "<missing>");
  EXPECT_EQ(Text(kPropPageProgId), "<missing>");
  EXPECT_EQ(Text(page), "<missing>");
  EXPECT_EQ(Text("TypeLib\\" + LIBID_ZELOAX3Lib.toString()), "<missing>");
  DispatchDriver gone;
  EXPECT_NE(gone.createDispatch(kControlProgId), S_OK);
  freeUnusedLibraries();
}

TEST(ZeloAx3Server, AStoreThatCannotBeWrittenFailsAtTheTypeLibraryAndRegistersNoClass) {
  testing::TestEnv::Get();
  const std::string store = std::getenv("TORMAVEX_REGISTRY_DIR");
  const std::string blocker = testing::TestEnv::Get().Folder("blocked") + "/file";
  std::ofstream(blocker) << "not a folder";
  setenv("TORMAVEX_REGISTRY_DIR", (blocker + "/registry").c_str(), 1);
  const HRESULT hr = registerServerLibrary(ServerPath());
  setenv("TORMAVEX_REGISTRY_DIR", store.c_str(), 1);
  freeUnusedLibraries();
  EXPECT_EQ(hr, SELFREG_E_TYPELIB);
  EXPECT_EQ(Text(kControlProgId), "<missing>");
}

TEST(ZeloAx3Server, RegistrationGivesAFreshStoreTheSettingsKeyAndKeepsTheUsersValues) {
  testing::TestEnv::Get();
  const std::string store = std::getenv("TORMAVEX_REGISTRY_DIR");
  setenv("TORMAVEX_REGISTRY_DIR", testing::TestEnv::Get().Folder("fresh-store").c_str(), 1);
  auto value = [](const char* name) {
    reg::Key k;
    std::string out;
    if (reg::openKey(reg::Root::LocalMachine, "SOFTWARE\\VEY\\ZELO_V3", reg::Access::Read, k) != reg::kSuccess)
      return std::string("<missing>");
    return k.getString(name, out) == reg::kSuccess ? out : std::string("<no value>");
  };
  const std::string folder = ServerPath().substr(0, ServerPath().rfind('/') + 1);
  EXPECT_EQ(registerServerLibrary(ServerPath()), S_OK);
  EXPECT_EQ(value("TtCmdDb"), folder + "ttdb/v3/ttcmd.csv");
  EXPECT_EQ(value("TtPrmDb"), folder + "ttdb/v3/ttprm.csv");
  EXPECT_NE(value("ActLogPath").find('/'), std::string::npos);
  // The camera address file lies in the user's configuration folder, which exists for the
  // program to write the file into.
  const std::string nodeFile = value("S/NFile");
  ASSERT_EQ(nodeFile.rfind('/'), nodeFile.size() - std::string("/TcpAdrs.txt").size()) << nodeFile;
  EXPECT_TRUE(std::filesystem::is_directory(nodeFile.substr(0, nodeFile.rfind('/'))));
  {
    reg::Key k;
    ASSERT_EQ(reg::createKey(reg::Root::LocalMachine, "SOFTWARE\\VEY\\ZELO_V3", k), reg::kSuccess);
    ASSERT_EQ(k.setString("TtPrmDb", "/opt/own/ttprm.csv"), reg::kSuccess);
  }
  EXPECT_EQ(registerServerLibrary(ServerPath()), S_OK);
  EXPECT_EQ(value("TtPrmDb"), "/opt/own/ttprm.csv");
  EXPECT_EQ(unregisterServerLibrary(ServerPath()), S_OK);
  setenv("TORMAVEX_REGISTRY_DIR", store.c_str(), 1);
  freeUnusedLibraries();
}

}  // namespace
}  // namespace zeloax3
