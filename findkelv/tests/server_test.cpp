// FindKelv.so as a server: registered into the test's registry store, created by ProgID, its
// identities and interfaces, and the properties and searches reached through dispatch.

#include <gtest/gtest.h>

#include <limits.h>
#include <stdlib.h>

#include <filesystem>

#include "findkelv/FindKelvIds.h"
#include "findkelv/tests/FindKelvTestKit.h"
#include "platform/registry/registry.h"

namespace findkelv::testing {
namespace {

using namespace platform::com;
namespace reg = platform::registry;

std::string ServerPath() {
  char resolved[PATH_MAX];
  return realpath(TVX_FINDKELV_SO, resolved) ? resolved : TVX_FINDKELV_SO;
}

// A registry store of the test's own, removed when the program ends.
struct TempRegistry {
  std::string folder;
  TempRegistry() {
    std::string pattern = (std::filesystem::temp_directory_path() / "findkelv-registry-XXXXXX").string();
    if (mkdtemp(pattern.data())) folder = pattern;
    EXPECT_FALSE(folder.empty());
    setenv("TORMAVEX_REGISTRY_DIR", folder.c_str(), 1);
  }
  ~TempRegistry() {
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
  }
};

ComPtr<IDispatch> Create() {
  static TempRegistry store;
  static const HRESULT registered = registerServerLibrary(ServerPath());
  EXPECT_EQ(registered, S_OK);
  ComPtr<IDispatch> object;
  EXPECT_EQ(createInstance(kFindKelvIndependentProgId, object), S_OK);
  return object;
}

std::string Text(const std::string& path, const std::string& name = "") {
  reg::Key k;
  std::string out;
  if (reg::openKey(reg::Root::ClassesRoot, path, reg::Access::Read, k) != reg::kSuccess) return "<missing>";
  if (k.getString(name, out) != reg::kSuccess) return "<no value>";
  return out;
}

HRESULT Call(IDispatch* object, DISPID id, std::vector<Variant> args, DispatchFlags flags, Variant* result = nullptr) {
  DispParams params{std::move(args)};
  Variant ignored;
  return object->Invoke(id, flags, params, result ? result : &ignored, nullptr, nullptr);
}

int32_t Get(IDispatch* object, DISPID id) {
  Variant value;
  EXPECT_EQ(Call(object, id, {}, DISPATCH_PROPERTYGET, &value), S_OK);
  return value.i4();
}

TEST(FindKelvServer, RegistersItsClassAndInterfaces) {
  ComPtr<IDispatch> object = Create();
  ASSERT_TRUE(object);
  const std::string clsid = "CLSID\\{B08B9C81-37C6-11D6-932D-00E0293B4BDA}";
  EXPECT_EQ(Text(clsid), "CFindKelvCtrl Class");
  EXPECT_EQ(Text(clsid + "\\InprocServer32"), ServerPath());
  EXPECT_EQ(Text(clsid + "\\InprocServer32", "ThreadingModel"), "Apartment");
  EXPECT_EQ(Text(clsid + "\\ProgID"), "FindKelv.CFindKelvCtrl.1");
  EXPECT_EQ(Text(clsid + "\\VersionIndependentProgID"), "FindKelv.CFindKelvCtrl");
  EXPECT_EQ(Text(clsid + "\\TypeLib"), "{B08B9C73-37C6-11D6-932D-00E0293B4BDA}");
  EXPECT_NE(Text(clsid + "\\Programmable"), "<missing>");
  EXPECT_EQ(Text("FindKelv.CFindKelvCtrl\\CurVer"), "FindKelv.CFindKelvCtrl.1");
  EXPECT_EQ(Text("Interface\\{B08B9C80-37C6-11D6-932D-00E0293B4BDA}"), "ICFindKelvCtrl");
  EXPECT_EQ(Text("Interface\\{B08B9C82-37C6-11D6-932D-00E0293B4BDA}"), "_ICFindKelvCtrlEvents");

  ComPtr<ISupportErrorInfo> errors;
  ASSERT_EQ(object->QueryInterface(ISupportErrorInfo::iid, errors.put()), S_OK);
  EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_ICFindKelvCtrl), S_OK);
  EXPECT_EQ(errors->InterfaceSupportsErrorInfo(DIID__ICFindKelvCtrlEvents), S_FALSE);
}

TEST(FindKelvServer, PropertiesKeepTheirDefaultsAndBounds) {
  ComPtr<IDispatch> object = Create();
  ASSERT_TRUE(object);
  EXPECT_EQ(Get(object.get(), DISPID_TimeOutValue), 300);
  EXPECT_EQ(Get(object.get(), DISPID_MaxRetry), 3);
  EXPECT_EQ(Get(object.get(), DISPID_ConnectionType), 0);
  for (auto [put, read] : std::vector<std::pair<int32_t, int32_t>>{{1000, 255}, {256, 255}, {255, 255}, {-4, -4}}) {
    ASSERT_EQ(Call(object.get(), DISPID_MaxRetry, {Variant(put)}, DISPATCH_PROPERTYPUT), S_OK);
    EXPECT_EQ(Get(object.get(), DISPID_MaxRetry), read) << put;
  }
  ASSERT_EQ(Call(object.get(), DISPID_TimeOutValue, {Variant(int32_t{-7})}, DISPATCH_PROPERTYPUT), S_OK);
  EXPECT_EQ(Get(object.get(), DISPID_TimeOutValue), -7);
}

TEST(FindKelvServer, AConnectionTypeOutsideTheSearchesRunsNothing) {
  ComPtr<IDispatch> object = Create();
  ASSERT_TRUE(object);
  ComPtr<Sink> sink = makeObject<Sink>();
  Advise(object.get(), *sink);
  ASSERT_EQ(Call(object.get(), DISPID_ConnectionType, {Variant(int32_t{7})}, DISPATCH_PROPERTYPUT), S_OK);
  Table table(std::vector<std::string>{"010.0.0.1"});
  EXPECT_EQ(Call(object.get(), DISPID_StartFind, {Variant::fromPointer(table.Simple())}, DISPATCH_METHOD), S_OK);
  EXPECT_EQ(Call(object.get(), DISPID_AbortFind, {}, DISPATCH_METHOD), S_OK);
  EXPECT_STREQ(table.Simple()[0].address, "010.0.0.1");
  EXPECT_EQ(table.Simple()[0].status, 12345);
  EXPECT_TRUE(sink->events.empty());
}

TEST(FindKelvServer, TheScsiAndIScsiSearchesRunAndEndOnce) {
  ComPtr<IDispatch> object = Create();
  ASSERT_TRUE(object);
  ComPtr<Sink> sink = makeObject<Sink>();
  Advise(object.get(), *sink);
  // No SCSI port and no iSCSI tool: the searches find nothing and say so.
  setenv("TORMAVEX_SYSFS_ROOT", "/nonexistent-sysfs", 1);
  setenv("TORMAVEX_ISCSIADM", "/nonexistent/iscsiadm", 1);
  ASSERT_EQ(Call(object.get(), DISPID_ConnectionType, {Variant(int32_t{1})}, DISPATCH_PROPERTYPUT), S_OK);
  Table scsi(std::vector<std::string>{"010.0.0.1"});
  EXPECT_EQ(Call(object.get(), DISPID_StartFind, {Variant::fromPointer(scsi.Simple())}, DISPATCH_METHOD), S_OK);
  EXPECT_STREQ(scsi.Simple()[0].address, "010.0.0.1");
  EXPECT_EQ(scsi.Simple()[0].status, 0);
  ASSERT_EQ(Call(object.get(), DISPID_ConnectionType, {Variant(int32_t{2})}, DISPATCH_PROPERTYPUT), S_OK);
  Table empty(std::vector<std::string>{});
  EXPECT_EQ(Call(object.get(), DISPID_StartFind, {Variant::fromPointer(empty.Simple())}, DISPATCH_METHOD), S_OK);
  EXPECT_EQ(Call(object.get(), DISPID_StartFindEx, {Variant::fromPointer(empty.Extended())}, DISPATCH_METHOD), S_OK);
  EXPECT_EQ(sink->events, (std::vector<std::string>{"ended", "ended", "ended"}));
  unsetenv("TORMAVEX_SYSFS_ROOT");
  unsetenv("TORMAVEX_ISCSIADM");
}

TEST(FindKelvServer, ANetworkSearchOverAnEmptyTableEndsOnce) {
  ComPtr<IDispatch> object = Create();
  ASSERT_TRUE(object);
  ComPtr<Sink> sink = makeObject<Sink>();
  Advise(object.get(), *sink);
  Table table(std::vector<std::string>{});
  EXPECT_EQ(Call(object.get(), DISPID_StartFind, {Variant::fromPointer(table.Simple())}, DISPATCH_METHOD), S_OK);
  EXPECT_EQ(Call(object.get(), DISPID_StartFindEx, {Variant::fromPointer(table.Extended())}, DISPATCH_METHOD), S_OK);
  EXPECT_EQ(sink->events, (std::vector<std::string>{"ended", "ended"}));
}

}  // namespace
}  // namespace findkelv::testing
