// The controller object as a server, without a camera: its registration in the registry store,
// creation by ProgID (and the creation that fails without the controller's registry key), its
// interfaces, the connection point's cookie rules, and the members that an unconnected object
// refuses without firing anything.

#include <gtest/gtest.h>

#include <string>

#include "platform/dynlib/dynlib.h"
#include "platform/registry/registry.h"
#include "telgar/tests/TelgarTestEnv.h"
#include "voka_ctrl/tests/VokaifTestKit.h"

namespace voka_ctrl::testing {
namespace {

using namespace platform::com;
namespace reg = platform::registry;

std::string Text(const std::string& path, const std::string& name = "") {
  reg::Key k;
  std::string out;
  if (reg::openKey(reg::Root::ClassesRoot, path, reg::Access::Read, k) != reg::kSuccess) return "<missing>";
  if (k.getString(name, out) != reg::kSuccess) return "<no value>";
  return out;
}

TEST(VokaifServer, RegistersItsClassTypeLibraryAndApplication) {
  const VokaifEnv& env = VokaifEnv::Get();
  const std::string clsid = "CLSID\\{5168D2BC-9C6D-439C-A7DE-FFFECFD2F330}";
  EXPECT_EQ(Text(clsid), "Vokaif Class");
  EXPECT_EQ(Text(clsid + "\\InprocServer32"), env.serverPath);
  EXPECT_EQ(Text(clsid + "\\InprocServer32", "ThreadingModel"), "Apartment");
  EXPECT_EQ(Text(clsid + "\\ProgID"), "voka_ctrl.Vokaif.1");
  EXPECT_EQ(Text(clsid + "\\VersionIndependentProgID"), "voka_ctrl.Vokaif");
  EXPECT_EQ(Text(clsid + "\\TypeLib"), "{3FB5AF3D-F340-4CFD-93E5-716EE28863A7}");
  EXPECT_EQ(Text(clsid, "AppID"), "{985DC6AF-7B43-4AD6-920D-75E82623A7FC}");
  EXPECT_NE(Text(clsid + "\\Programmable"), "<missing>");
  EXPECT_EQ(Text("voka_ctrl.Vokaif\\CurVer"), "voka_ctrl.Vokaif.1");
  EXPECT_EQ(Text("voka_ctrl.Vokaif.1\\CLSID"), "{5168D2BC-9C6D-439C-A7DE-FFFECFD2F330}");
  EXPECT_EQ(Text("AppID\\{985DC6AF-7B43-4AD6-920D-75E82623A7FC}"), "voka_ctrl");
  EXPECT_EQ(Text("AppID\\voka_ctrl.so", "AppID"), "{985DC6AF-7B43-4AD6-920D-75E82623A7FC}");
  EXPECT_EQ(Text("TypeLib\\{3FB5AF3D-F340-4CFD-93E5-716EE28863A7}\\1.0\\409\\linux64"), env.serverPath);
  EXPECT_EQ(Text("Interface\\{F7CEB141-C89A-490C-9584-08E807D4289C}"), "IVokaif");
  EXPECT_EQ(Text("Interface\\{8633B99A-5D21-4884-8C7D-987C9279DECC}"), "_IVokaifEvents");
}

TEST(VokaifServer, AnswersItsInterfacesAndKeepsTheCookieRules) {
  ComPtr<IDispatch> object = CreateController();
  ASSERT_TRUE(object);

  void* p = nullptr;
  EXPECT_EQ(object->QueryInterface(IID_IVokaif, &p), S_OK);
  static_cast<IUnknown*>(p)->Release();
  EXPECT_EQ(object->QueryInterface(IID_IClassFactory, &p), E_NOINTERFACE);
  ComPtr<ISupportErrorInfo> errors;
  ASSERT_EQ(object->QueryInterface(ISupportErrorInfo::iid, errors.put()), S_OK);
  EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IVokaif), S_OK);
  EXPECT_EQ(errors->InterfaceSupportsErrorInfo(DIID__IVokaifEvents), S_FALSE);
  EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);

  ComPtr<IConnectionPointContainer> container;
  ASSERT_EQ(object->QueryInterface(IConnectionPointContainer::iid, container.put()), S_OK);
  std::vector<ComPtr<IConnectionPoint>> points;
  ASSERT_EQ(container->EnumConnectionPoints(&points), S_OK);
  EXPECT_EQ(points.size(), 1u);
  ComPtr<IConnectionPoint> point;
  EXPECT_EQ(container->FindConnectionPoint(IID_IVokaif, point.putTyped()), CONNECT_E_NOCONNECTION);
  ASSERT_EQ(container->FindConnectionPoint(DIID__IVokaifEvents, point.putTyped()), S_OK);

  // Cookies are the slot number plus one; freed slots are taken again.
  ComPtr<Sink> a = makeObject<Sink>("a"), b = makeObject<Sink>("b"), c = makeObject<Sink>("c");
  uint32_t cookieA = 0, cookieB = 0, cookieC = 0;
  ASSERT_EQ(point->Advise(a->asUnknown(), &cookieA), S_OK);
  ASSERT_EQ(point->Advise(b->asUnknown(), &cookieB), S_OK);
  EXPECT_EQ(cookieA, 1u);
  EXPECT_EQ(cookieB, 2u);
  EXPECT_EQ(point->Unadvise(cookieA), S_OK);
  EXPECT_EQ(point->Unadvise(cookieA), CONNECT_E_NOCONNECTION);
  EXPECT_EQ(point->Unadvise(0), CONNECT_E_NOCONNECTION);
  EXPECT_EQ(point->Unadvise(77), CONNECT_E_NOCONNECTION);
  ASSERT_EQ(point->Advise(c->asUnknown(), &cookieC), S_OK);
  EXPECT_EQ(cookieC, 1u);
  // A sink without the event interface is refused.
  ComPtr<IConnectionPointContainer> notASink(container);
  uint32_t cookie = 5;
  EXPECT_EQ(point->Advise(notASink.get(), &cookie), CONNECT_E_CANNOTCONNECT);
  EXPECT_EQ(cookie, 0u);

  // Members by name as the type library gives them.
  const std::pair<const char*, DISPID> names[] = {
      {"Connect", DISPID_Connect}, {"Disconnect", DISPID_Disconnect}, {"View", DISPID_View},
      {"Arm", DISPID_Arm},         {"Rec", DISPID_Rec},               {"LPlay", DISPID_LPlay},
      {"Stop", DISPID_Stop},       {"Save", DISPID_Save},             {"Get", DISPID_Get},
      {"Set", DISPID_Set},         {"LiveStart", DISPID_LiveStart},   {"LiveStop", DISPID_LiveStop},
      {"LogFilePath", DISPID_LogFilePath}, {"IpAddress", DISPID_IpAddress}, {"IsConnected", DISPID_IsConnected}};
  for (const auto& [name, id] : names) {
    std::string_view n[] = {name};
    DISPID got[1] = {};
    EXPECT_EQ(object->GetIDsOfNames(n, got), S_OK) << name;
    EXPECT_EQ(got[0], id) << name;
  }
  EXPECT_EQ(point->Unadvise(cookieB), S_OK);
  EXPECT_EQ(point->Unadvise(cookieC), S_OK);

  // The library may go only when no object of it is alive.
  auto library = platform::dynlib::Library::load(VokaifEnv::Get().serverPath);
  auto canUnload = library.function<DllCanUnloadNowFn>("DllCanUnloadNow");
  EXPECT_EQ(canUnload(), S_FALSE);
  point.reset();
  points.clear();
  notASink.reset();
  container.reset();
  errors.reset();
  object.reset();
  EXPECT_EQ(canUnload(), S_OK);
}

TEST(VokaifServer, AnUnconnectedObjectRefusesItsCommandsAndFiresNothing) {
  ComPtr<IDispatch> object = CreateController();
  ASSERT_TRUE(object);
  ComPtr<Sink> sink = makeObject<Sink>();
  uint32_t cookie = 0;
  ASSERT_EQ(advise(object.get(), DIID__IVokaifEvents, sink->asUnknown(), &cookie), S_OK);

  const std::pair<DISPID, std::vector<Variant>> refused[] = {
      {DISPID_Disconnect, {}}, {DISPID_View, {}},      {DISPID_Arm, {}},
      {DISPID_Rec, {}},        {DISPID_LPlay, {}},     {DISPID_Stop, {}},
      {DISPID_Save, {Variant("/somewhere/x.pkv")}},          {DISPID_Set, {Variant(int16_t{3021}), Variant("SET")}},
      {DISPID_LiveStart, {}},  {DISPID_LiveStop, {}}};
  for (const auto& [id, args] : refused) EXPECT_EQ(Call(object.get(), id, args), S_FALSE) << "member " << id;
  Variant value;
  EXPECT_EQ(Call(object.get(), DISPID_Get, {Variant(int16_t{1502})}, &value), S_FALSE);
  EXPECT_TRUE(value.isEmpty());  // a failed Get leaves the result unset

  // The properties work at any time; IsConnected is 0 or 1 and reads as a Boolean.
  const Variant connected = GetProperty(object.get(), DISPID_IsConnected);
  EXPECT_EQ(connected.vt(), VT_I4);
  EXPECT_EQ(connected.i4(), 0);
  Variant asBool;
  ASSERT_EQ(changeType(asBool, connected, VT_BOOL), S_OK);
  EXPECT_FALSE(asBool.boolVal());
  EXPECT_EQ(PutProperty(object.get(), DISPID_LogFilePath, Variant("/somewhere/logs")), S_OK);
  EXPECT_EQ(GetProperty(object.get(), DISPID_LogFilePath).bstr(), "/somewhere/logs");
  EXPECT_EQ(PutProperty(object.get(), DISPID_IpAddress, Variant("127.0.0.77")), S_OK);
  EXPECT_EQ(GetProperty(object.get(), DISPID_IpAddress).bstr(), "127.0.0.77");

  // Nothing to wait for in an idle object: a look of a few tick periods that no event comes.
  std::this_thread::sleep_for(std::chrono::milliseconds(3 * kMQTimerMs));
  EXPECT_EQ(sink->Count(), 0u);
  EXPECT_EQ(unadvise(object.get(), DIID__IVokaifEvents, cookie), S_OK);
}

TEST(VokaifServer, CannotBeCreatedWithoutTheControllersRegistryKey) {
  VokaifEnv::Get();
  ASSERT_EQ(reg::deleteKeyTree(reg::Root::LocalMachine, kZeloKey), reg::kSuccess);
  ComPtr<IDispatch> object;
  EXPECT_EQ(createInstance(kVokaifIndependentProgId, object), E_FAIL);
  EXPECT_FALSE(object);
  const auto record = getErrorInfo();
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->source, "voka_ctrl.Vokaif.1");
  VokaifEnv::SetRegistry();
  EXPECT_TRUE(CreateController());
}

}  // namespace
}  // namespace voka_ctrl::testing
