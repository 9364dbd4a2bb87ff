// The server library as a server: its registration tree, creation by ProgID, the class object
// and its lock counting, the event connection point and the state of a fresh object.
#include "jd_pkvd_fc/com/tests/ServerFixture.h"
#include "platform/dynlib/dynlib.h"
#include "platform/registry/registry.h"

namespace jd_pkvd_fc::server_test {
namespace {

namespace reg = platform::registry;
namespace dl = platform::dynlib;

std::string Text(const std::string& path, const std::string& name = "") {
  reg::Key k;
  std::string out;
  if (reg::openKey(reg::Root::ClassesRoot, path, reg::Access::Read, k) != reg::kSuccess)
    return "<missing>";
  if (k.getString(name, out) != reg::kSuccess) return "<no value>";
  return out;
}

class ServerModule : public ServerTest {};

TEST_F(ServerModule, RegistersTheClassTreeAndTheTypeLibrary) {
  const std::string clsid = "{8597B741-59AA-11D5-8125-00B0D02DDC96}";
  EXPECT_EQ(Text("JD_PKVD_FC.JD_PKVD_FC.1"), "JdPkvdFc Class");
  EXPECT_EQ(Text("JD_PKVD_FC.JD_PKVD_FC.1\\CLSID"), clsid);
  EXPECT_EQ(Text("JD_PKVD_FC.JD_PKVD_FC"), "JdPkvdFc Class");
  EXPECT_EQ(Text("JD_PKVD_FC.JD_PKVD_FC\\CLSID"), clsid);
  EXPECT_EQ(Text("JD_PKVD_FC.JD_PKVD_FC\\CurVer"), "JD_PKVD_FC.JD_PKVD_FC.1");
  const std::string key = "CLSID\\" + clsid;
  EXPECT_EQ(Text(key), "JdPkvdFc Class");
  EXPECT_EQ(Text(key + "\\ProgID"), "JD_PKVD_FC.JD_PKVD_FC.1");
  EXPECT_EQ(Text(key + "\\VersionIndependentProgID"), "JD_PKVD_FC.JD_PKVD_FC");
  EXPECT_EQ(Text(key + "\\Programmable"), "<no value>");
  EXPECT_EQ(Text(key + "\\InprocServer32"), ServerLibraryPath());
  EXPECT_EQ(Text(key + "\\InprocServer32", "ThreadingModel"), "Apartment");
  EXPECT_EQ(Text(key + "\\TypeLib"), "{8597B731-59AA-11D5-8125-00B0D02DDC96}");
  const std::string lib = "TypeLib\\{8597B731-59AA-11D5-8125-00B0D02DDC96}\\1.0";
  EXPECT_EQ(Text(lib), "JD_PKVD_FC 1.0 ﾀｲﾌﾟ ﾗｲﾌﾞﾗﾘ");
  EXPECT_EQ(Text(lib + "\\0\\linux64"), ServerLibraryPath());
  EXPECT_EQ(Text("Interface\\{8597B73E-59AA-11D5-8125-00B0D02DDC96}"), "IJdPkvdFc");
  EXPECT_EQ(Text("Interface\\{8597B742-59AA-11D5-8125-00B0D02DDC96}"), "_IJdPkvdFcEvents");
  // The main program's version check reads the library through the registered path.
  EXPECT_EQ(dl::readLibraryVersion(ServerLibraryPath()), "4.0.7.63");

  ASSERT_EQ(unregisterServerLibrary(ServerLibraryPath()), S_OK);
  EXPECT_EQ(Text(key), "<missing>");
  EXPECT_EQ(Text("JD_PKVD_FC.JD_PKVD_FC"), "<missing>");
  EXPECT_EQ(Text("TypeLib\\{8597B731-59AA-11D5-8125-00B0D02DDC96}"), "<missing>");
  ComPtr<IJdPkvdFc> none;
  EXPECT_EQ(createInstance(kJdPkvdFcVersionIndependentProgId, none), CO_E_CLASSSTRING);
  ASSERT_EQ(registerServerLibrary(ServerLibraryPath()), S_OK);
}

TEST_F(ServerModule, ClassObjectCountsObjectsAndLocksAndRefusesAggregation) {
  dl::Library lib = dl::Library::load(ServerLibraryPath());
  auto canUnload = lib.function<DllCanUnloadNowFn>("DllCanUnloadNow");
  auto classObject = lib.function<DllGetClassObjectFn>("DllGetClassObject");
  {
    ComPtr<IJdPkvdFc> a = Create();
    ComPtr<IDispatch> b;
    EXPECT_EQ(createInstance("{8597B741-59AA-11D5-8125-00B0D02DDC96}", b), S_OK);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(canUnload(), S_FALSE);
  }
  EXPECT_EQ(canUnload(), S_OK);

  ComPtr<IClassFactory> factory;
  ASSERT_EQ(classObject(CLSID_JdPkvdFc, IID_IClassFactory, factory.put()), S_OK);
  EXPECT_EQ(factory->LockServer(true), S_OK);
  ComPtr<IClassFactory> again;
  ASSERT_EQ(classObject(CLSID_JdPkvdFc, IID_IClassFactory, again.put()), S_OK);
  EXPECT_EQ(again.get(), factory.get());  // one class object for the library's life
  again.reset();
  factory.reset();
  EXPECT_EQ(canUnload(), S_FALSE);
  ASSERT_EQ(classObject(CLSID_JdPkvdFc, IID_IClassFactory, factory.put()), S_OK);
  EXPECT_EQ(factory->LockServer(false), S_OK);

  ComPtr<ConvertedSink> outer = makeObject<ConvertedSink>();
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(factory->CreateInstance(outer.get(), IID_IJdPkvdFc, &out), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IJdPkvdFc, nullptr), E_POINTER);
  factory.reset();
  EXPECT_EQ(canUnload(), S_OK);

  EXPECT_EQ(classObject(IID_IJdPkvdFc, IID_IClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
}

TEST_F(ServerModule, AnswersItsInterfacesAndOneConnectionPoint) {
  ComPtr<IJdPkvdFc> server = Create();
  ASSERT_TRUE(server);
  ComPtr<ISupportErrorInfo> info = server.as<ISupportErrorInfo>();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->InterfaceSupportsErrorInfo(IID_IJdPkvdFc), S_OK);
  EXPECT_EQ(info->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);

  ComPtr<IConnectionPointContainer> container = server.as<IConnectionPointContainer>();
  ASSERT_TRUE(container);
  IConnectionPoint* point = reinterpret_cast<IConnectionPoint*>(1);
  EXPECT_EQ(container->FindConnectionPoint(IID_IDispatch, &point), CONNECT_E_NOCONNECTION);
  EXPECT_EQ(point, nullptr);
  std::vector<ComPtr<IConnectionPoint>> points;
  ASSERT_EQ(container->EnumConnectionPoints(&points), S_OK);
  ASSERT_EQ(points.size(), 1u);
  IID iid;
  EXPECT_EQ(points[0]->GetConnectionInterface(&iid), S_OK);
  EXPECT_EQ(iid, DIID__IJdPkvdFcEvents);

  // Event sinks take cookies from 1.
  uint32_t cookie = 99;
  ComPtr<ConvertedSink> sink = makeObject<ConvertedSink>();
  EXPECT_EQ(advise(server.get(), DIID__IJdPkvdFcEvents, sink.get(), &cookie), S_OK);
  EXPECT_EQ(cookie, 1u);
  EXPECT_EQ(unadvise(server.get(), DIID__IJdPkvdFcEvents, cookie), S_OK);
  EXPECT_EQ(unadvise(server.get(), DIID__IJdPkvdFcEvents, cookie), CONNECT_E_NOCONNECTION);
}

TEST_F(ServerModule, FreshObjectServesTheSettingsAndRefusesEverythingElse) {
  DispatchDriver d(Create());
  EXPECT_NO_THROW(d.call(DISPID_JdPkvdFc_Close));
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_FileType).i2(), 0);
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_ConversionClass).i2(), 1);
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_EnableCRCCheck).i4(), 1);
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_FrameTime).i2(), 0);
  d.setProperty(DISPID_JdPkvdFc_EnableCRCCheck, Variant(int32_t{7}));
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_EnableCRCCheck).i4(), 1);
  d.setProperty(DISPID_JdPkvdFc_FrameTime, Variant(int16_t{-3}));
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_FrameTime).i2(), -3);

  // The conversion class is 0..8 taken as unsigned 16 bits; a refused value keeps the old one.
  d.setProperty(DISPID_JdPkvdFc_ConversionClass, Variant(int16_t{6}));
  for (int16_t bad : {int16_t{9}, int16_t{-1}}) {
    std::string text;
    EXPECT_EQ(ErrorCodeOf([&] { d.setProperty(DISPID_JdPkvdFc_ConversionClass, Variant(bad)); }, &text), 214);
    EXPECT_EQ(text, "Invalid Conversion class set.");
  }
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_ConversionClass).i2(), 6);

  for (DISPID id : {DISPID_JdPkvdFc_PKVDVersion, DISPID_JdPkvdFc_FCVersion, DISPID_JdPkvdFc_DrpType,
                    DISPID_JdPkvdFc_RecordedTime, DISPID_JdPkvdFc_FramePixcels}) {
    SCOPED_TRACE(id);
    std::string text;
    EXPECT_EQ(ErrorCodeOf([&] { d.getProperty(id); }, &text), 215);
    EXPECT_EQ(text, "not initialized");
  }
  // The raw copies answer through their status.
  int32_t copied = -5, status = 0;
  uint8_t* none = nullptr;
  status = d.call(DISPID_JdPkvdFc_GetPkvHeadder,
                  {Variant::byRef(none), Variant(int32_t{16}), Variant::byRef(&copied)}).i4();
  EXPECT_EQ(status, -2);
  EXPECT_EQ(copied, 0);
}

}  // namespace
}  // namespace jd_pkvd_fc::server_test
