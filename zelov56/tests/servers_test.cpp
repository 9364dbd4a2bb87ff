// Both servers built from this source, side by side: each registers into a temporary registry
// store and is created by its ProgID; each object answers for its own interfaces and members
// only and starts from the same state.

#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>

#include <map>
#include <string>
#include <vector>

#include "platform/com/activation.h"
#include "platform/com/connection_point.h"
#include "platform/com/dispatch_driver.h"
#include "platform/com/event_sink.h"
#include "platform/com/server_module.h"
#include "platform/gdi/Dib.h"
#include "platform/registry/registry.h"
#include "zelov56/IF2TT/BlockInfo.h"
#include "zelov56/TypeLibrary.h"
#include "zelov56/ZeloV5Ids.h"
#include "zelov56/ZeloV6Ctrl.h"
#include "zelov56/tests/ZeloTestEnv.h"

namespace zelov56 {
namespace {

using namespace platform::com;
namespace reg = platform::registry;

struct ServerCase {
  const char* name;
  const char* library;
  const char* progId;
  const char* clsid;
  const char* appId;
  const char* version;
  IID own;
  IID other;  // the other server's interface
  bool hasPause;
  const ZeloTypeLibrary& typeLibrary;
};

const ServerCase kServers[] = {
    {"V6", TVX_ZELOV6_SERVER, "ZeloV6.ZeloV6Ctrl", "{D9A13874-565B-47A4-989D-EC4C2D9BD185}",
     "{95FBC791-7989-43E8-AC2F-16CA05130A26}", "1.0.1.57", IID_IZeloV6Ctrl, IID_IZeloV5Ctrl, true,
     ZeloTypeLibrary::V6()},
    {"V5", TVX_ZELOV5_SERVER, "ZeloV5.ZeloV5Ctrl", "{8FBC7949-9D27-40EB-809E-D70E178220F1}",
     "{F5128E09-A77E-48EC-B5E5-F69C05EF71D8}", "1.0.5.39", IID_IZeloV5Ctrl, IID_IZeloV6Ctrl, false,
     ZeloTypeLibrary::V5()},
};

std::string RealPath(const char* path) {
  char resolved[PATH_MAX];
  return realpath(path, resolved) ? resolved : path;
}

std::string Text(const std::string& path, const std::string& name = "") {
  reg::Key k;
  std::string out;
  if (reg::openKey(reg::Root::ClassesRoot, path, reg::Access::Read, k) != reg::kSuccess) return "<missing>";
  if (k.getString(name, out) != reg::kSuccess) return "<no value>";
  return out;
}

HRESULT RawInvoke(IDispatch* d, DISPID id) {
  DispParams params;
  Variant result;
  ExcepInfo excep;
  unsigned argErr = 0;
  return d->Invoke(id, DISPATCH_METHOD, params, &result, &excep, &argErr);
}

class ZeloServers : public ::testing::TestWithParam<ServerCase> {};

TEST_P(ZeloServers, RegisterAndAreCreatedByTheirProgIds) {
  const ServerCase& s = GetParam();
  testing::ZeloTestEnv::Get();
  const std::string path = RealPath(s.library);
  ASSERT_EQ(registerServerLibrary(path), S_OK);
  const std::string clsid = std::string("CLSID\\") + s.clsid;
  EXPECT_EQ(Text(clsid + "\\InprocServer32"), path);
  EXPECT_EQ(Text(clsid + "\\InprocServer32", "ThreadingModel"), "<no value>");
  EXPECT_EQ(Text(clsid, "AppID"), s.appId);
  EXPECT_EQ(Text(std::string(s.progId) + "\\CurVer"), std::string(s.progId) + ".1");
  EXPECT_EQ(Text(std::string("AppID\\") + s.appId), std::string(s.name) == "V6" ? "ZeloV6" : "ZeloV5");
  // The type library and the interfaces that name it.
  const std::string typeLib = "TypeLib\\" + s.typeLibrary.libId.toString() + "\\1.0";
  EXPECT_EQ(Text(typeLib), std::string("ZeloV") + (std::string(s.name) == "V6" ? "6" : "5") + " 1.0 Type Library");
  EXPECT_EQ(Text(typeLib + "\\0\\linux"), path);
  EXPECT_EQ(Text("Interface\\" + s.own.toString()), s.typeLibrary.interfaceName);
  EXPECT_EQ(Text("Interface\\" + s.own.toString() + "\\TypeLib"), s.typeLibrary.libId.toString());
  EXPECT_EQ(Text("Interface\\" + s.typeLibrary.eventsIid.toString()), s.typeLibrary.eventsName);
  {
    DispatchDriver control;
    ASSERT_EQ(control.createDispatch(s.progId), S_OK);
    EXPECT_EQ(control.getProperty(DISPID_Version).bstr(), s.version);
    EXPECT_EQ(control.call(DISPID_View).i4(), -1);  // no connection yet
    EXPECT_EQ(control.getProperty(DISPID_ConnectionType).i2(), 0);
    EXPECT_EQ(control.getProperty(DISPID_CamHeadNo).i2(), 0);
    EXPECT_EQ(control.getProperty(DISPID_SaveMethod).i2(), 0);
    EXPECT_EQ(control.getProperty(DISPID_LogFilePath).bstr(), "");

    // The interface set: its own, never the other server's.
    struct Query {
      IID iid;
      HRESULT expected;
    };
    const std::vector<Query> queries = {{IID_IUnknown, S_OK},
                                        {IDispatch::iid, S_OK},
                                        {s.own, S_OK},
                                        {ISupportErrorInfo::iid, S_OK},
                                        {IConnectionPointContainer::iid, S_OK},
                                        {s.other, E_NOINTERFACE}};
    for (const Query& q : queries) {
      void* p = nullptr;
      EXPECT_EQ(control.dispatch()->QueryInterface(q.iid, &p), q.expected) << q.iid.toString();
      if (p) static_cast<IUnknown*>(p)->Release();
    }
    ComPtr<ISupportErrorInfo> errors;
    ASSERT_EQ(control.dispatch()->QueryInterface(ISupportErrorInfo::iid, reinterpret_cast<void**>(errors.put())), S_OK);
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(s.own), S_OK);
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(s.other), S_FALSE);

    // Members: 84 exists in neither; Pause (89) only in the V6 interface.
    EXPECT_EQ(RawInvoke(control.dispatch(), 84), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(RawInvoke(control.dispatch(), DISPID_Pause), s.hasPause ? S_OK : DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(control.idOf("GetFrameDIB"), DISPID_GetFrameDIB);
  }
  ASSERT_EQ(unregisterServerLibrary(path), S_OK);
  EXPECT_EQ(Text(clsid), "<missing>");
  EXPECT_EQ(Text(s.progId), "<missing>");
  EXPECT_EQ(Text(typeLib), "<missing>");
  EXPECT_EQ(Text("Interface\\" + s.own.toString()), "<missing>");
}

// Help texts of the V5 type library: members and events by their kind, the Japanese word first
// for the members 24 to 72 and 75 and the events 19 to 22.
TEST(ZeloServerRules, TheV5TypeLibrarysHelpTexts) {
  const ZeloTypeLibrary& v5 = ZeloTypeLibrary::V5();
  EXPECT_EQ(v5.help, "ZeloV5 1.0 Type Library");
  EXPECT_EQ(v5.InterfaceHelp(), "IZeloV5Ctrl Interface");
  EXPECT_EQ(v5.EventsHelp(), "_IZeloV5CtrlEvents Interface");
  std::map<DISPID, std::string> help;
  for (const auto& m : CZeloV5Ctrl::members().members())
    help[m.id] = v5.MemberHelp(m.id, m.name, m.kind != MemberKind::Method);
  EXPECT_EQ(help[DISPID_Version], "property Version");
  EXPECT_EQ(help[DISPID_Connect], "methods Connect");
  EXPECT_EQ(help[DISPID_FcSave], "\xE3\x83\xA1\xE3\x82\xBD\xE3\x83\x83\xE3\x83\x89 FcSave");
  EXPECT_EQ(help[DISPID_GetLiveSize], "methods GetLiveSize");
  EXPECT_EQ(help[DISPID_AttMask], "\xE3\x83\x97\xE3\x83\xAD\xE3\x83\x91\xE3\x83\x86\xE3\x82\xA3 AttMask");
  EXPECT_EQ(help.size(), 87u);  // 1 to 88 without 84
  EXPECT_EQ(help.count(89), 0u);
  EXPECT_EQ(v5.EventHelp(1), "methods Connected");
  EXPECT_EQ(v5.EventHelp(19), "\xE3\x83\xA1\xE3\x82\xBD\xE3\x83\x83\xE3\x83\x89 FcStart");
  EXPECT_EQ(v5.EventHelp(23), "");  // no AuxTunnel event
}

INSTANTIATE_TEST_SUITE_P(BothServers, ZeloServers, ::testing::ValuesIn(kServers),
                         [](const auto& info) { return std::string(info.param.name); });

// The records Set and Inquiry hand to the node, by server. Each row: the server's control, the
// call, the id it leaves pending and what that record carries.
template <class Control>
void ExpectRequestRecords(bool v6) {
  testing::ZeloTestEnv::Get();
  ComPtr<Control> c = makeObject<Control>();
  ASSERT_EQ(c->finalConstruct(), S_OK);
  ASSERT_EQ(c->Connect(v6 ? "wk3 " : "qv5 ", 1), S_OK);
  CZeloTcpThreadManager* node = c->ThreadManager();
  ASSERT_NE(node, nullptr);
  struct Row {
    const char* what;
    bool inquiry;
    int16_t id;
    const char* text;
    const char* carriedV6;
    const char* carriedV5;
    int16_t numberV6, numberV5;
  };
  const Row rows[] = {
      // A return to READY goes out as a stop record without the caller's text.
      {"Set 5006 returns to READY", false, 5006, "x", "", "", -1, -1},
      {"Set 5007: READY in V6, a set carrying the text in V5", false, 5007, "x", "", "x", -1, -1},
      {"Inquiry 3070 carries the text", true, 3070, "abc", "abc", "abc", -1, -1},
      {"Inquiry 1123 carries the text in V6 only", true, 1123, "abc", "abc", "", -1, -1},
      {"Inquiry 3015 carries the number", true, 3015, "12", "", "", 12, 12},
      {"Inquiry 1616 carries the number in V6 only", true, 1616, "7", "", "", 7, 0},
      {"Inquiry 2000 carries nothing", true, 2000, "abc", "", "", -1, -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    int32_t seq = 0;
    ASSERT_EQ(r.inquiry ? c->Inquiry(r.id, r.text, &seq) : c->Set(r.id, r.text, &seq), S_OK);
    EXPECT_GE(seq, 1);
    ZeloFuncParam* record = node->FindRequestById(r.id);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->strValue, v6 ? r.carriedV6 : r.carriedV5);
    const int16_t number = v6 ? r.numberV6 : r.numberV5;
    if (number >= 0) EXPECT_EQ(record->nArg, number);
  }
}

TEST(ZeloServerRules, SetAndInquiryRecordsFollowTheServersIdLists) {
  ExpectRequestRecords<CZeloV6Ctrl>(true);
  ExpectRequestRecords<CZeloV5Ctrl>(false);
}

TEST(ZeloServerRules, RecordedBlockStatesFollowTheServer) {
  struct Row {
    const char* state;
    bool v6, v5;
  } rows[] = {{"COMP", true, true},   {"ABORT", true, true}, {"REC", true, true},
              {"ARM", true, true},    {"APOFF", false, true}, {"RPOFF", false, true},
              {"READY", false, false}, {"", false, false}};
  for (const Row& r : rows) {
    BlockInfo b;
    b.state = r.state;
    EXPECT_EQ(b.InUse(ServerConfig::V6().extraRecordedStates), r.v6) << r.state;
    EXPECT_EQ(b.InUse(ServerConfig::V5().extraRecordedStates), r.v5) << r.state;
  }
}

// PkvdLiveStart's gate by device type and firmware, by server: -2 when refused; past the gate
// the frame access itself answers (the node has no camera here, so never 0).
template <class Control>
void ExpectLiveGate(const ServerConfig& config) {
  testing::ZeloTestEnv::Get();
  testing::ZeloTestEnv::SetDword(config.rmcKey, "Timeout", 300);  // an unanswered start ends soon
  ComPtr<Control> c = makeObject<Control>();
  ASSERT_EQ(c->finalConstruct(), S_OK);
  ASSERT_EQ(c->Connect("none", 1), S_OK);
  CDrpParameter* store = c->ThreadManager()->GetNode(0);
  ASSERT_NE(store, nullptr);
  const bool v6 = &config == &ServerConfig::V6();
  struct Row {
    const char* device;
    const char* version;
    bool allowedV6, allowedV5;
  } rows[] = {{"qv8 ", "1.40", false, false}, {"qv8 ", "1.41", false, true},
              {"qv1f", "2.00", false, true},  {"qv5 ", "9.99", false, false},
              {"qv8 ", "", false, false},     {"wk3 ", "1.03", true, false},
              {"wk3 ", "1.02", false, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.device) + " " + r.version);
    store->Update(ZeloFuncParamS(1017, r.device, 0));
    store->Update(ZeloFuncParamS(1032, r.version, 0));  // as a camera answer stores them
    int32_t sts = 0;
    c->PkvdLiveStart(&sts);
    if (v6 ? r.allowedV6 : r.allowedV5)
      EXPECT_NE(sts, -2);
    else
      EXPECT_EQ(sts, -2);
  }
  testing::ZeloTestEnv::DeleteValue(config.rmcKey, "Timeout");
}

TEST(ZeloServerRules, PkvdLiveStartGateFollowsTheServersModelsAndFirmware) {
  ExpectLiveGate<CZeloV6Ctrl>(ServerConfig::V6());
  ExpectLiveGate<CZeloV5Ctrl>(ServerConfig::V5());
}

// A sink of a few events that writes them, with its own name, into a shared list.
class NamedSink : public EventSink<NamedSink> {
 public:
  NamedSink(const IID& events, std::string name, std::vector<std::string>& out)
      : EventSink(events), name_(std::move(name)), out_(out) {}
  static const DispatchTable<NamedSink>& members() {
    using C = NamedSink;
    static const auto table = DispatchTable<C>()
                                  .method(DISPID_EvConnected, "Connected", &C::Connected)
                                  .method(DISPID_EvModeChanged, "ModeChanged", &C::ModeChanged)
                                  .method(DISPID_EvParameterChanged, "ParameterChanged", &C::ParameterChanged)
                                  .method(DISPID_EvFrameChanged, "FrameChanged", &C::FrameChanged)
                                  .method(DISPID_EvAuxTunnel, "AuxTunnel", &C::AuxTunnel);
    return table;
  }
  HRESULT Connected(int32_t s) { return Add("Connected(" + std::to_string(s) + ")"); }
  HRESULT ModeChanged(const std::string& t) { return Add("ModeChanged(" + t + ")"); }
  HRESULT ParameterChanged(int16_t id, const std::string& t) {
    return Add("ParameterChanged(" + std::to_string(id) + "," + t + ")");
  }
  HRESULT FrameChanged(int16_t block, int32_t frame, const std::string& t) {
    return Add("FrameChanged(" + std::to_string(block) + "," + std::to_string(frame) + "," + t + ")");
  }
  HRESULT AuxTunnel(const std::string& t) { return Add("AuxTunnel(" + t + ")"); }

 private:
  HRESULT Add(const std::string& text) {
    out_.push_back(name_ + ":" + text);
    return S_OK;
  }
  std::string name_;
  std::vector<std::string>& out_;
};

// Events reach every advised sink in advise order; the V5 server has no AuxTunnel event.
template <class Control>
std::vector<std::string> FireEvents(const ServerConfig& config) {
  testing::ZeloTestEnv::Get();
  ComPtr<Control> c = makeObject<Control>();
  EXPECT_EQ(c->finalConstruct(), S_OK);
  std::vector<std::string> out;
  ComPtr<NamedSink> a = makeObject<NamedSink>(config.eventsIid, "A", out);
  ComPtr<NamedSink> b = makeObject<NamedSink>(config.eventsIid, "B", out);
  uint32_t cookies[2] = {};
  EXPECT_EQ(advise(c->asUnknown(), config.eventsIid, a->asUnknown(), &cookies[0]), S_OK);
  EXPECT_EQ(advise(c->asUnknown(), config.eventsIid, b->asUnknown(), &cookies[1]), S_OK);
  c->OnConnected(0);
  c->OnAuxTunnel(4, "tunnel");
  c->OnParameterChanged(1502, "VIEW");
  c->OnParameterChanged(1802, "5");
  c->OnFrameChanged(2, 77);
  unadvise(c->asUnknown(), config.eventsIid, cookies[0]);
  unadvise(c->asUnknown(), config.eventsIid, cookies[1]);
  return out;
}

TEST(ZeloServerRules, EventsReachEverySinkInAdviseOrder) {
  const std::vector<std::string> shared = {
      "A:Connected(0)",          "B:Connected(0)",          "A:ModeChanged(VIEW)",
      "B:ModeChanged(VIEW)",     "A:ParameterChanged(1802,5)", "B:ParameterChanged(1802,5)",
      "A:FrameChanged(2,77,0 0)", "B:FrameChanged(2,77,0 0)"};
  std::vector<std::string> v6 = shared;
  v6.insert(v6.begin() + 2, {"A:AuxTunnel(tunnel)", "B:AuxTunnel(tunnel)"});
  EXPECT_EQ(FireEvents<CZeloV6Ctrl>(ServerConfig::V6()), v6);
  EXPECT_EQ(FireEvents<CZeloV5Ctrl>(ServerConfig::V5()), shared);
}

// The live image buffer holds the server's largest live image; a larger one is not kept (the
// one before stays), whatever the header claims.
template <class Control>
void ExpectLiveBuffer(const ServerConfig& config) {
  testing::ZeloTestEnv::Get();
  ComPtr<Control> c = makeObject<Control>();
  ASSERT_EQ(c->finalConstruct(), S_OK);
  ASSERT_EQ(c->Connect("none", 1), S_OK);
  struct Row {
    const char* what;
    int32_t width, height;
    bool kept;
  } rows[] = {{"768 x 576 fits both", 768, 576, true},
              {"one row more than 768 x 576", 768, 577, config.liveImageBytes > 1327144},
              {"2560 x 1920", 2560, 1920, config.liveImageBytes >= 14745640},
              {"one row more than 2560 x 1920", 2560, 1921, false}};
  int32_t expected = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const size_t pixels = size_t(r.width) * r.height * 3;
    std::vector<uint8_t> dib(40 + pixels, 0x11);
    platform::gdi::BITMAPINFOHEADER h{};
    h.biWidth = r.width;
    h.biHeight = r.height;
    h.biBitCount = 24;
    h.biSizeImage = static_cast<uint32_t>(pixels);
    platform::gdi::encodeInfoHeader(h, dib.data());
    c->OnLiveRedraw("1,0", dib.data());
    if (r.kept) expected = static_cast<int32_t>(40 + pixels);
    int32_t size = -1;
    EXPECT_EQ(c->GetLiveSize(&size), S_OK);
    EXPECT_EQ(size, expected);
  }
}

TEST(ZeloServerRules, LiveImagesLargerThanTheServersBufferAreNotKept) {
  ExpectLiveBuffer<CZeloV6Ctrl>(ServerConfig::V6());
  ExpectLiveBuffer<CZeloV5Ctrl>(ServerConfig::V5());
}

}  // namespace
}  // namespace zelov56
