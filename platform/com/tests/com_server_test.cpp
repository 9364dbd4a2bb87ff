// End to end: the test server library registered into a temporary registry store, created by
// ProgID through its registered path, called by dispatch id and by name with every argument
// kind and through its virtual table, firing events to two sinks, and the failures a caller
// sees when the library, the class or a member is missing.

#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>

#include <filesystem>

#include "platform/com/com.h"
#include "platform/com/activation.h"
#include "platform/com/connection_point.h"
#include "platform/com/dispatch_driver.h"
#include "platform/com/dispatch_table.h"
#include "platform/com/error_info.h"
#include "platform/com/server_module.h"
#include "platform/com/tests/test_server.h"
#include "platform/dynlib/dynlib.h"
#include "platform/registry/registry.h"
#include "ulvolib/Utility/ulvoException.h"

using namespace platform::com;
using namespace tvx_test;
namespace reg = platform::registry;
namespace dl = platform::dynlib;

namespace {

std::string serverPath() {
  char resolved[PATH_MAX];
  return realpath(TVX_COM_TEST_SERVER, resolved) ? resolved : TVX_COM_TEST_SERVER;
}

class ComServer : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    char tmpl[] = "/tmp/tvx-com-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    setenv("TORMAVEX_REGISTRY_DIR", dir_.c_str(), 1);
    ASSERT_EQ(registerServerLibrary(serverPath()), S_OK);
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(dir_); }

  static std::string text(const std::string& path, const std::string& name = "") {
    reg::Key k;
    std::string out;
    if (reg::openKey(reg::Root::ClassesRoot, path, reg::Access::Read, k) != reg::kSuccess)
      return "<missing>";
    if (k.getString(name, out) != reg::kSuccess) return "<no value>";
    return out;
  }
  static void writeClass(const std::string& clsid, const std::string& serverPath) {
    reg::Key k;
    ASSERT_EQ(reg::createKey(reg::Root::ClassesRoot, "CLSID\\" + clsid + "\\InprocServer32", k),
              reg::kSuccess);
    ASSERT_EQ(k.setString("", serverPath), reg::kSuccess);
  }

  static ComPtr<ITestCamera> create() {
    ComPtr<ITestCamera> camera;
    EXPECT_EQ(createInstance(kVersionIndependentProgId, camera), S_OK);
    return camera;
  }

  static inline std::string dir_;
};

// A client's event sink: records Changed(code, text) through its own member table.
class CameraEvents : public EventSink<CameraEvents> {
 public:
  CameraEvents() : EventSink(DIID_ITestCameraEvents) {}
  static const DispatchTable<CameraEvents>& members() {
    static const auto table =
        DispatchTable<CameraEvents>().method(DISPID_Changed, "Changed", &CameraEvents::Changed);
    return table;
  }
  HRESULT Changed(int32_t code, const std::string& text) {
    received.emplace_back(code, text);
    return S_OK;
  }
  std::vector<std::pair<int32_t, std::string>> received;
};

TEST_F(ComServer, RegistersItsClassWithTheLibrarysAbsolutePath) {
  const std::string clsid = CLSID_TestCamera.toString();
  EXPECT_EQ(text(kProgId), "TestCamera Class");
  EXPECT_EQ(text(std::string(kProgId) + "\\CLSID"), clsid);
  EXPECT_EQ(text(std::string(kVersionIndependentProgId) + "\\CLSID"), clsid);
  EXPECT_EQ(text(std::string(kVersionIndependentProgId) + "\\CurVer"), kProgId);
  const std::string key = "CLSID\\" + clsid;
  EXPECT_EQ(text(key), "TestCamera Class");
  EXPECT_EQ(text(key + "\\ProgID"), kProgId);
  EXPECT_EQ(text(key + "\\VersionIndependentProgID"), kVersionIndependentProgId);
  EXPECT_EQ(text(key + "\\InprocServer32"), serverPath());
  EXPECT_EQ(text(key + "\\InprocServer32", "ThreadingModel"), "Apartment");
  EXPECT_EQ(text(key + "\\TypeLib"), LIBID_TestCameraLib.toString());
  EXPECT_EQ(text(key + "\\Programmable"), "<no value>");

  std::string path, progId;
  EXPECT_EQ(serverPathOf(CLSID_TestCamera, &path), S_OK);
  EXPECT_EQ(path, serverPath());
  EXPECT_EQ(progIdFromClsid(CLSID_TestCamera, &progId), S_OK);
  EXPECT_EQ(progId, kProgId);
  // The component version check reads the server's built-in version through that path.
  EXPECT_EQ(dl::readLibraryVersion(path), "2.1.0.7");
}

TEST_F(ComServer, UnregisteringRemovesTheClassButKeepsSharedKeys) {
  ASSERT_EQ(unregisterServerLibrary(serverPath()), S_OK);
  EXPECT_EQ(text(kProgId), "<missing>");
  EXPECT_EQ(text(kVersionIndependentProgId), "<missing>");
  EXPECT_EQ(text("CLSID\\" + CLSID_TestCamera.toString()), "<missing>");
  reg::Key k;
  EXPECT_EQ(reg::openKey(reg::Root::ClassesRoot, "CLSID", reg::Access::Read, k), reg::kSuccess);
  ComPtr<ITestCamera> camera;
  EXPECT_EQ(createInstance(kProgId, camera), CO_E_CLASSSTRING);
  EXPECT_EQ(createInstance(CLSID_TestCamera.toString(), camera), REGDB_E_CLASSNOTREG);
  ASSERT_EQ(registerServerLibrary(serverPath()), S_OK);
  EXPECT_EQ(createInstance(kProgId, camera), S_OK);
}

TEST_F(ComServer, RegistersAServerFromItsFolderOnlyWhenItsRegistrationIsMissingOrGone) {
  const std::string folder = dl::folderOf(serverPath());
  const std::string clsid = CLSID_TestCamera.toString();
  std::string path;
  // Registered with a library that exists: nothing is done, by ProgID or by CLSID text.
  EXPECT_EQ(ensureServerRegistered(kProgId, dir_, "ComTestServer.so"), S_FALSE);
  EXPECT_EQ(ensureServerRegistered(clsid, dir_, "ComTestServer.so"), S_FALSE);

  // Not registered: registered from the folder, not from anywhere else.
  ASSERT_EQ(unregisterServerLibrary(serverPath()), S_OK);
  EXPECT_EQ(ensureServerRegistered(kProgId, dir_, "ComTestServer.so"), CO_E_DLLNOTFOUND);
  EXPECT_EQ(ensureServerRegistered(kProgId, "relative/folder", "ComTestServer.so"), CO_E_DLLNOTFOUND);
  EXPECT_EQ(ensureServerRegistered(kProgId, folder, "../ComTestServer.so"), CO_E_DLLNOTFOUND);
  EXPECT_EQ(serverPathOf(CLSID_TestCamera, &path), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(ensureServerRegistered(kProgId, folder, "ComTestServer.so"), S_OK);
  ASSERT_EQ(serverPathOf(CLSID_TestCamera, &path), S_OK);
  EXPECT_EQ(path, serverPath());

  // Registered, but the library it names is gone: registered again from the folder.
  writeClass(clsid, dir_ + "/Gone.so");
  EXPECT_EQ(ensureServerRegistered(clsid, folder, "ComTestServer.so"), S_OK);
  ASSERT_EQ(serverPathOf(CLSID_TestCamera, &path), S_OK);
  EXPECT_EQ(path, serverPath());
  EXPECT_TRUE(create());
}

TEST_F(ComServer, CreatesByProgIdAndClsidAndTracksLiveObjects) {
  dl::Library lib = dl::Library::load(serverPath());
  auto canUnload = lib.function<DllCanUnloadNowFn>("DllCanUnloadNow");
  auto classObject = lib.function<DllGetClassObjectFn>("DllGetClassObject");
  {
    ComPtr<ITestCamera> a = create();
    ComPtr<IDispatch> b;
    EXPECT_EQ(createInstance(CLSID_TestCamera.toString(), b), S_OK);
    ComPtr<IDispatch> c;
    EXPECT_EQ(createInstance(kProgId, c), S_OK);
    ASSERT_TRUE(a && b && c);
    EXPECT_NE(static_cast<IDispatch*>(a.get()), b.get());  // one object per creation
    EXPECT_EQ(canUnload(), S_FALSE);
  }
  EXPECT_EQ(canUnload(), S_OK);

  ComPtr<IClassFactory> factory;
  ASSERT_EQ(classObject(CLSID_TestCamera, IID_IClassFactory, factory.put()), S_OK);
  EXPECT_EQ(canUnload(), S_FALSE);  // a class object held outside keeps the library
  EXPECT_EQ(factory->LockServer(true), S_OK);
  factory.reset();
  EXPECT_EQ(canUnload(), S_FALSE);
  ASSERT_EQ(classObject(CLSID_TestCamera, IID_IClassFactory, factory.put()), S_OK);
  EXPECT_EQ(factory->LockServer(false), S_OK);
  factory.reset();
  EXPECT_EQ(canUnload(), S_OK);

  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(classObject(LIBID_TestCameraLib, IID_IClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(out, nullptr);

  EXPECT_GE(loadedServerCount(), 1u);
  freeUnusedLibraries();
  EXPECT_EQ(loadedServerCount(), 0u);
  EXPECT_TRUE(create());  // loads again on demand
}

TEST_F(ComServer, RefusesAggregation) {
  ComPtr<CameraEvents> outer = makeObject<CameraEvents>();
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(createInstance(CLSID_TestCamera, outer.get(), IID_IUnknown, &out),
            CLASS_E_NOAGGREGATION);
  EXPECT_EQ(createInstance(CLSID_TestCamera, outer.get(), IID_ITestCamera, &out),
            CLASS_E_NOAGGREGATION);
  EXPECT_EQ(out, nullptr);
}

TEST_F(ComServer, CallsByIdWithEveryValueKind) {
  ComPtr<ITestCamera> camera = create();
  DispatchDriver d(camera);
  ComPtr<IUnknown> unk = camera.as<IUnknown>();
  const Variant r = d.call(DISPID_Describe,
                           {Variant(int16_t{-3}), Variant(70000), Variant(uint8_t{200}), Variant(1.5f),
                            Variant(-0.25), Variant(true), Variant("héllo"), Variant(Date{2.5}),
                            Variant(static_cast<IDispatch*>(camera.get())), Variant(unk),
                            Variant(ErrorCode{E_FAIL})});
  EXPECT_EQ(r.bstr(), "-3|70000|200|1.5|-0.25|1|héllo|2.5|disp|unk|80004005");

  // Arguments of other numeric types and texts are coerced to the declared types.
  const Variant coerced = d.call(DISPID_Describe,
                                 {Variant(7), Variant("12"), Variant(3.5), Variant(2), Variant(1),
                                  Variant(0), Variant(42), Variant(1.0), Variant(unk), Variant(unk),
                                  Variant(ErrorCode{S_OK})});
  EXPECT_EQ(coerced.bstr(), "7|12|4|2|1|0|42|1|disp|unk|0");
}

TEST_F(ComServer, CallsByIdWithReferencesArraysAndAddresses) {
  DispatchDriver d(create());
  int16_t i2 = 0;
  int32_t i4 = 0;
  uint8_t ui1 = 0;
  float r4 = 0;
  double r8 = 0;
  bool b = false;
  std::string text;
  Date date;
  Variant any;
  d.call(DISPID_FillOut, {Variant::byRef(&i2), Variant::byRef(&i4), Variant::byRef(&ui1),
                          Variant::byRef(&r4), Variant::byRef(&r8), Variant::byRef(&b),
                          Variant::byRef(&text), Variant::byRef(&date), Variant::byRef(&any)});
  EXPECT_EQ(i2, -2);
  EXPECT_EQ(i4, 70000);
  EXPECT_EQ(ui1, 200);
  EXPECT_EQ(r4, 1.5f);
  EXPECT_EQ(r8, -2.25);
  EXPECT_TRUE(b);
  EXPECT_EQ(text, "filled");
  EXPECT_EQ(date, Date::fromParts(2026, 12, 16));
  EXPECT_EQ(any, Variant("any"));

  EXPECT_EQ(d.call(DISPID_Sum, {Variant(ByteArray{1, 2, 250})}).i4(), 253);

  // A 64-bit frame number arrives whole; the caller's buffer is written through its address.
  std::vector<uint8_t> buffer(16, 0);
  int32_t length = -1;
  const Variant status = d.call(
      DISPID_GetFrame, {Variant(static_cast<long long>(0x100000007LL)), Variant::byRef(buffer.data()),
                        Variant(16), Variant::byRef(&length)});
  EXPECT_EQ(status.i4(), 1);
  EXPECT_EQ(length, 16);
  EXPECT_EQ(buffer, std::vector<uint8_t>(16, 7));
  // A null buffer only measures.
  uint8_t* none = nullptr;
  d.call(DISPID_GetFrame, {Variant(5LL), Variant::byRef(none), Variant(16), Variant::byRef(&length)});
  EXPECT_EQ(length, 0);
}

TEST_F(ComServer, PropertiesAndCallsByName) {
  DispatchDriver d(create());
  EXPECT_EQ(d.getProperty(DISPID_Name).bstr(), "camera");
  d.setProperty(DISPID_Name, Variant("JD-1"));
  EXPECT_EQ(d.invoke("name", DISPATCH_PROPERTYGET).bstr(), "JD-1");
  EXPECT_EQ(d.idOf("DESCRIBE"), DISPID_Describe);
  EXPECT_EQ(d.idOf("AboutBox"), DISPID_ABOUTBOX);
  EXPECT_NO_THROW(d.call(DISPID_ABOUTBOX));
  EXPECT_EQ(d.invoke("Sum", DISPATCH_METHOD, {Variant(ByteArray{4, 5})}).i4(), 9);
  // A caller that does not know whether a member is a method or a property may ask for both.
  EXPECT_EQ(d.invoke(DISPID_Count, DISPATCH_METHOD | DISPATCH_PROPERTYGET).i4(), 0);
  try {
    d.idOf("NoSuchMember");
    FAIL();
  } catch (const OleException& e) {
    EXPECT_EQ(e.hr(), DISP_E_UNKNOWNNAME);
  }
}

TEST_F(ComServer, RefusesBadCallsWithTheirDispatchCodes) {
  ComPtr<ITestCamera> camera = create();
  struct Case {
    const char* what;
    DISPID id;
    DispatchFlags flags;
    std::vector<Variant> args;
    HRESULT hr;
    int argErr;
  };
  int16_t shortTarget = 0;
  const Case cases[] = {
      {"unknown id", 99, DISPATCH_METHOD, {}, DISP_E_MEMBERNOTFOUND, -1},
      {"put on a read-only property", DISPID_Count, DISPATCH_PROPERTYPUT, {Variant(1)},
       DISP_E_MEMBERNOTFOUND, -1},
      {"a property called as a method", DISPID_Count, DISPATCH_METHOD, {}, DISP_E_MEMBERNOTFOUND, -1},
      {"too few arguments", DISPID_Sum, DISPATCH_METHOD, {}, DISP_E_BADPARAMCOUNT, -1},
      {"too many arguments", DISPID_Fail, DISPATCH_METHOD, {Variant("a"), Variant("b")},
       DISP_E_BADPARAMCOUNT, -1},
      {"text that is no number", DISPID_GetFrame, DISPATCH_METHOD,
       {Variant(1LL), Variant::byRef(static_cast<uint8_t*>(nullptr)), Variant("many"),
        Variant::byRef(&shortTarget)},
       DISP_E_TYPEMISMATCH, 2},
      {"reference of another type", DISPID_GetFrame, DISPATCH_METHOD,
       {Variant(1LL), Variant::byRef(static_cast<uint8_t*>(nullptr)), Variant(4),
        Variant::byRef(&shortTarget)},
       DISP_E_TYPEMISMATCH, 3},
      {"value where a reference is declared", DISPID_GetFrame, DISPATCH_METHOD,
       {Variant(1LL), Variant(uint8_t{0}), Variant(4), Variant(0)}, DISP_E_TYPEMISMATCH, 1},
      {"value too large", DISPID_Describe, DISPATCH_METHOD,
       {Variant(70000), Variant(1), Variant(1), Variant(1), Variant(1), Variant(true), Variant(""),
        Variant(Date{}), Variant(static_cast<IDispatch*>(nullptr)),
        Variant(static_cast<IUnknown*>(nullptr)), Variant(ErrorCode{})},
       DISP_E_OVERFLOW, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DispParams params{c.args};
    Variant result;
    unsigned argErr = 12345;
    EXPECT_EQ(camera->Invoke(c.id, c.flags, params, &result, nullptr, &argErr), c.hr);
    EXPECT_EQ(static_cast<int>(argErr), c.argErr < 0 ? 12345 : c.argErr);
    EXPECT_TRUE(result.isEmpty());
  }
  DispatchDriver d(camera);
  try {
    d.call(DISPID_Sum);
    FAIL();
  } catch (const OleException& e) {
    EXPECT_EQ(e.hr(), DISP_E_BADPARAMCOUNT);
  }
}

TEST_F(ComServer, ReportsServerErrorsWithTheirDescription) {
  ComPtr<ITestCamera> camera = create();
  DispatchDriver d(camera);
  try {
    d.call(DISPID_Fail, {Variant("not opened.")});
    FAIL();
  } catch (const DispatchException& e) {
    EXPECT_EQ(e.description(), "not opened.");
    EXPECT_EQ(e.source(), kProgId);
    EXPECT_EQ(e.info().scode, E_FAIL);
  }
  // Through the virtual table the caller reads the record the server left on this thread.
  EXPECT_EQ(camera->Fail("A frame cannot be read."), E_FAIL);
  const auto record = getErrorInfo();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->description, "A frame cannot be read.");
  EXPECT_EQ(record->iid, IID_ITestCamera);
  EXPECT_FALSE(getErrorInfo());  // taken
  ComPtr<ISupportErrorInfo> support = camera.as<ISupportErrorInfo>();
  ASSERT_TRUE(support);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_ITestCamera), S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(DIID_ITestCameraEvents), S_FALSE);
}

// No standard exception of a member crosses the dispatch boundary: it becomes the call's
// failure result. The suite's own exception records reach the caller with their code and text.
TEST_F(ComServer, StandardExceptionsOfAMemberBecomeItsFailureResult) {
  ComPtr<ITestCamera> camera = create();
  struct Case {
    DISPID id;
    HRESULT hr;
  };
  for (const Case& c : {Case{DISPID_ThrowStandard, E_FAIL}, Case{DISPID_ThrowBadAlloc, E_OUTOFMEMORY}}) {
    DispParams none;
    Variant result;
    ExcepInfo excep;
    unsigned argErr = 0;
    EXPECT_EQ(camera->Invoke(c.id, DISPATCH_METHOD, none, &result, &excep, &argErr), c.hr) << c.id;
  }
  DispatchDriver d(camera);
  try {
    d.call(DISPID_ThrowBadAlloc);
    FAIL();
  } catch (const ComException& e) {
    EXPECT_EQ(e.hr(), E_OUTOFMEMORY);
  }
  try {
    d.call(DISPID_Throw);
    FAIL();
  } catch (const ulvo::ulvoException& e) {
    EXPECT_EQ(e.code, 215);
    EXPECT_EQ(e.message, "not initialized");
  }
}

TEST_F(ComServer, FiresEventsToEveryAdvisedSink) {
  ComPtr<ITestCamera> camera = create();
  ComPtr<CameraEvents> first = makeObject<CameraEvents>();
  ComPtr<CameraEvents> second = makeObject<CameraEvents>();
  uint32_t c1 = 0, c2 = 0;
  ASSERT_EQ(advise(camera.get(), DIID_ITestCameraEvents, first.get(), &c1), S_OK);
  ASSERT_EQ(advise(camera.get(), DIID_ITestCameraEvents, second.get(), &c2), S_OK);
  EXPECT_EQ((std::vector{c1, c2}), (std::vector<uint32_t>{1, 2}));

  DispatchDriver d(camera);
  EXPECT_EQ(d.call(DISPID_Fire, {Variant(3), Variant("REC")}).i4(), 2);
  const std::vector<std::pair<int32_t, std::string>> expected{{3, "REC"}};
  EXPECT_EQ(first->received, expected);
  EXPECT_EQ(second->received, expected);

  EXPECT_EQ(unadvise(camera.get(), DIID_ITestCameraEvents, c1), S_OK);
  int32_t reached = 0;
  EXPECT_EQ(camera->Fire(4, "ARM", &reached), S_OK);
  EXPECT_EQ(reached, 1);
  EXPECT_EQ(first->received.size(), 1u);
  EXPECT_EQ(second->received.back(), std::make_pair(4, std::string("ARM")));

  // A sink that lacks the event interface, and an interface the object does not fire.
  ComPtr<IConnectionPointContainer> cpc = camera.as<IConnectionPointContainer>();
  ComPtr<IConnectionPoint> cp;
  EXPECT_EQ(cpc->FindConnectionPoint(IID_IDispatch, cp.putTyped()), CONNECT_E_NOCONNECTION);
  uint32_t cookie = 5;
  EXPECT_EQ(advise(camera.get(), DIID_ITestCameraEvents, camera.get(), &cookie),
            CONNECT_E_CANNOTCONNECT);
  EXPECT_EQ(cookie, 0u);
}

TEST_F(ComServer, FailsCleanlyWhenTheClassOrItsLibraryIsMissing) {
  ComPtr<IDispatch> object;
  // Not registered at all: the caller shows "Can't create JD_PKVD_FC!!" or the like.
  EXPECT_EQ(createInstance("JD_PKVD_FC.JD_PKVD_FC", object), CO_E_CLASSSTRING);
  EXPECT_EQ(createInstance("..\\CLSID", object), CO_E_CLASSSTRING);
  EXPECT_EQ(createInstance("{01234567-89AB-CDEF-0123-456789ABCDEF}", object), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(createInstance("{not a clsid}", object), CO_E_CLASSSTRING);
  EXPECT_FALSE(object);
  DispatchDriver driver;
  EXPECT_EQ(driver.createDispatch("JD_PKVD_FC.JD_PKVD_FC"), CO_E_CLASSSTRING);
  EXPECT_FALSE(driver.isAttached());
  EXPECT_TRUE(driver.call(DISPID_Describe).isEmpty());  // no object: no call, no throw

  clearErrorInfo();
  const std::string missing = dir_ + "/Gone.so";
  writeClass("{01234567-89AB-CDEF-0123-456789ABCD01}", missing);
  EXPECT_EQ(createInstance("{01234567-89AB-CDEF-0123-456789ABCD01}", object), CO_E_DLLNOTFOUND);
  const auto why = getErrorInfo();
  ASSERT_TRUE(why);
  EXPECT_EQ(why->source, missing);
  EXPECT_FALSE(why->description.empty());

  // A registered path that is not absolute is never searched for.
  writeClass("{01234567-89AB-CDEF-0123-456789ABCD02}", "ComTestServer.so");
  EXPECT_EQ(createInstance("{01234567-89AB-CDEF-0123-456789ABCD02}", object), CO_E_DLLNOTFOUND);

  writeClass("{01234567-89AB-CDEF-0123-456789ABCD03}", TVX_COM_TEST_PLAIN_LIBRARY);
  EXPECT_EQ(createInstance("{01234567-89AB-CDEF-0123-456789ABCD03}", object), CO_E_ERRORINDLL);

  // Registered under the test server's library, but not a class it serves.
  writeClass("{01234567-89AB-CDEF-0123-456789ABCD04}", serverPath());
  EXPECT_EQ(createInstance("{01234567-89AB-CDEF-0123-456789ABCD04}", object),
            CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_FALSE(object);
  EXPECT_EQ(registerServerLibrary(missing), CO_E_DLLNOTFOUND);
  EXPECT_EQ(registerServerLibrary(TVX_COM_TEST_PLAIN_LIBRARY), CO_E_ERRORINDLL);
}

}  // namespace
