// Identifiers, result codes, variants and their coercions, objects, class objects, connection
// points and the registrar, inside one program.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <filesystem>

#include "platform/com/class_factory.h"
#include "platform/com/connection_point.h"
#include "platform/com/registrar.h"
#include "platform/com/variant.h"

using namespace platform::com;
namespace reg = platform::registry;

namespace {

// ---- identifiers and codes --------------------------------------------------------------------

TEST(Guid, ParsesAndPrintsTheRegistryForm) {
  constexpr Guid g = makeGuid("{8597b741-59aa-11d5-8125-00b0d02ddc96}");
  EXPECT_EQ(g.data1, 0x8597B741u);
  EXPECT_EQ(g.data2, 0x59AA);
  EXPECT_EQ(g.data3, 0x11D5);
  EXPECT_EQ(g.data4[0], 0x81);
  EXPECT_EQ(g.data4[7], 0x96);
  EXPECT_EQ(g.toString(), "{8597B741-59AA-11D5-8125-00B0D02DDC96}");
  EXPECT_EQ(Guid::parse(g.toString()), g);
  EXPECT_TRUE(GUID_NULL.isNull());
  EXPECT_FALSE(g.isNull());
  for (const char* bad : {"", "8597B741-59AA-11D5-8125-00B0D02DDC96",
                          "{8597B741-59AA-11D5-8125-00B0D02DDC9}", "{8597B741-59AA-11D5-8125-00B0D02DDC96",
                          "{8597B741+59AA-11D5-8125-00B0D02DDC96}", "{8597B741-59AA-11D5-8125-00B0D02DDC9G}",
                          "{8597B741-59AA-11D5-8125-00B0D02DDC96}x"}) {
    EXPECT_FALSE(Guid::parse(bad)) << bad;
  }
}

TEST(Hresult, KeepsTheSystemValuesAndNames) {
  EXPECT_EQ(static_cast<uint32_t>(CONNECT_E_NOCONNECTION), 0x80040200u);
  EXPECT_EQ(static_cast<uint32_t>(CONNECT_E_CANNOTCONNECT), 0x80040202u);
  EXPECT_EQ(static_cast<uint32_t>(DISP_E_BADPARAMCOUNT), 0x8002000Eu);
  EXPECT_EQ(static_cast<uint32_t>(REGDB_E_CLASSNOTREG), 0x80040154u);
  EXPECT_TRUE(failed(E_FAIL));
  EXPECT_TRUE(succeeded(S_FALSE));
  EXPECT_EQ(hresultName(DISP_E_TYPEMISMATCH), "DISP_E_TYPEMISMATCH");
  EXPECT_EQ(hresultName(makeHresult(0x8004406D)), "0x8004406D");
}

// ---- variants ---------------------------------------------------------------------------------

TEST(Variant, HoldsEveryKindByValueAndByReference) {
  EXPECT_EQ(Variant(int16_t{-3}).vt(), VT_I2);
  EXPECT_EQ(Variant(7).vt(), VT_I4);
  EXPECT_EQ(Variant(uint8_t{9}).vt(), VT_UI1);
  EXPECT_EQ(Variant(1.5f).vt(), VT_R4);
  EXPECT_EQ(Variant(2.5).vt(), VT_R8);
  EXPECT_EQ(Variant(true).vt(), VT_BOOL);
  EXPECT_EQ(Variant("x").vt(), VT_BSTR);
  EXPECT_EQ(Variant(Date{3.5}).vt(), VT_DATE);
  EXPECT_EQ(Variant(ErrorCode{E_FAIL}).vt(), VT_ERROR);
  EXPECT_EQ(Variant(int64_t{1} << 40).vt(), VT_I8);
  EXPECT_EQ(Variant(ByteArray{1, 2}).vt(), VT_ARRAY | VT_UI1);
  EXPECT_EQ(Variant(static_cast<IDispatch*>(nullptr)).vt(), VT_DISPATCH);
  EXPECT_EQ(Variant::null().vt(), VT_NULL);
  EXPECT_EQ(Variant(true).variantBool(), VARIANT_TRUE);

  int32_t target = 5;
  Variant r = Variant::byRef(&target);
  EXPECT_EQ(r.vt(), VT_BYREF | VT_I4);
  EXPECT_EQ(r.i4(), 5);  // reads follow the reference
  *r.ref<int32_t>() = 9;
  EXPECT_EQ(target, 9);
  EXPECT_EQ(r.ref<int16_t>(), nullptr);
  EXPECT_EQ(r.dereferenced(), Variant(9));
  EXPECT_THROW(r.bstr(), BadVariantAccess);

  Variant inner("text");
  Variant rv = Variant::byRef(&inner);
  EXPECT_EQ(rv.bstr(), "text");
  EXPECT_EQ(rv.dereferenced(), Variant("text"));

  ComPtr<IDispatch> slot;
  Variant objectRef = Variant::byRef(&slot);
  EXPECT_EQ(objectRef.vt(), VT_BYREF | VT_DISPATCH);
  EXPECT_EQ(objectRef.dispatch(), nullptr);
  EXPECT_EQ(objectRef.dereferenced().vt(), VT_DISPATCH);

  int buffer[4] = {};
  Variant address = Variant::fromPointer(buffer);
  EXPECT_EQ(address.vt(), VT_I8);
  EXPECT_EQ(address.toPointer<int>(), buffer);
}

TEST(Variant, CoercesBetweenTypes) {
  struct Case {
    Variant from;
    VARTYPE to;
    HRESULT hr;
    Variant expected;
  };
  const Case cases[] = {
      {Variant(70000), VT_I2, DISP_E_OVERFLOW, {}},
      {Variant(-5), VT_UI1, DISP_E_OVERFLOW, {}},
      {Variant(255), VT_UI1, S_OK, Variant(uint8_t{255})},
      {Variant(int16_t{-7}), VT_I4, S_OK, Variant(-7)},
      {Variant(2.5), VT_I4, S_OK, Variant(2)},  // halves go to the even neighbour
      {Variant(3.5), VT_I4, S_OK, Variant(4)},
      {Variant(-2.5f), VT_I2, S_OK, Variant(int16_t{-2})},
      {Variant(1e10), VT_I4, DISP_E_OVERFLOW, {}},
      {Variant(1e300), VT_R4, DISP_E_OVERFLOW, {}},
      {Variant(true), VT_I4, S_OK, Variant(-1)},
      {Variant(0.0), VT_BOOL, S_OK, Variant(false)},
      {Variant(12), VT_BOOL, S_OK, Variant(true)},
      {Variant(" 42 "), VT_I4, S_OK, Variant(42)},
      {Variant("-1.25"), VT_R8, S_OK, Variant(-1.25)},
      {Variant("true"), VT_BOOL, S_OK, Variant(true)},
      {Variant("12abc"), VT_I4, DISP_E_TYPEMISMATCH, {}},
      {Variant(""), VT_I4, DISP_E_TYPEMISMATCH, {}},
      {Variant("99999"), VT_I2, DISP_E_OVERFLOW, {}},
      {Variant(-17), VT_BSTR, S_OK, Variant("-17")},
      {Variant(0.1f), VT_BSTR, S_OK, Variant("0.1")},
      {Variant(false), VT_BSTR, S_OK, Variant("False")},
      {Variant(), VT_I4, S_OK, Variant(0)},
      {Variant(), VT_BSTR, S_OK, Variant("")},
      {Variant::null(), VT_I4, DISP_E_TYPEMISMATCH, {}},
      {Variant(ErrorCode{E_FAIL}), VT_I4, DISP_E_TYPEMISMATCH, {}},
      {Variant(ByteArray{1}), VT_I4, DISP_E_TYPEMISMATCH, {}},
      {Variant(2.5), VT_DATE, S_OK, Variant(Date{2.5})},
      {Variant(Date{2.5}), VT_R8, S_OK, Variant(2.5)},
      {Variant(static_cast<long long>(int64_t{1} << 40)), VT_I4, DISP_E_OVERFLOW, {}},
      {Variant(5), VT_I8, S_OK, Variant(5LL)},
      {Variant(7), VT_VARIANT, S_OK, Variant(7)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from vt " << c.from.vt() << " to " << c.to);
    Variant out(123);
    EXPECT_EQ(changeType(out, c.from, c.to), c.hr);
    if (succeeded(c.hr)) EXPECT_EQ(out, c.expected);
    else EXPECT_EQ(out, Variant(123));  // left unchanged
  }
  int16_t referenced = 300;
  Variant out;
  EXPECT_EQ(changeType(out, Variant::byRef(&referenced), VT_R8), S_OK);
  EXPECT_EQ(out, Variant(300.0));
  EXPECT_EQ(changeType(out, Variant(1), VT_BYREF | VT_I4), DISP_E_BADVARTYPE);
}

TEST(Variant, DatesCountDaysFromTheEndOf1899) {
  EXPECT_EQ(Date::fromParts(1899, 12, 30).value, 0.0);
  EXPECT_EQ(Date::fromParts(1900, 1, 1).value, 2.0);
  EXPECT_EQ(Date::fromParts(2026, 12, 16, 18, 0, 0).value, 46372.75);
  EXPECT_EQ(Date::fromParts(1899, 12, 29, 6, 0, 0).value, -1.25);
  const Date::Parts p = Date{46372.75}.toParts();
  EXPECT_EQ((std::array{p.year, p.month, p.day, p.hour, p.minute}),
            (std::array{2026, 12, 16, 18, 0}));
  const Date::Parts q = Date{-1.25}.toParts();
  EXPECT_EQ((std::array{q.year, q.month, q.day, q.hour}), (std::array{1899, 12, 29, 6}));
}

// ---- objects, class objects, connection points -------------------------------------------------

inline constexpr IID IID_IEventsA = makeGuid("{11111111-0000-0000-0000-000000000001}");
inline constexpr IID IID_ISource = makeGuid("{11111111-0000-0000-0000-000000000002}");

class ISource : public IDispatch {
 public:
  static constexpr const IID& iid = IID_ISource;
};

int g_alive = 0;

class Source : public Object<Source, ISource, IConnectionPointContainer> {
 public:
  Source() { ++g_alive; }
  ~Source() override { --g_alive; }
  HRESULT finalConstruct() { return failConstruct ? E_OUTOFMEMORY : S_OK; }
  HRESULT GetIDsOfNames(std::span<const std::string_view>, std::span<DISPID>) override {
    return E_NOTIMPL;
  }
  HRESULT Invoke(DISPID, DispatchFlags, DispParams&, Variant*, ExcepInfo*, unsigned*) override {
    return E_NOTIMPL;
  }
  HRESULT EnumConnectionPoints(std::vector<ComPtr<IConnectionPoint>>* out) override {
    ConnectionPoint* p[] = {&events};
    return enumConnectionPoints(p, out);
  }
  HRESULT FindConnectionPoint(const IID& iid, IConnectionPoint** out) override {
    ConnectionPoint* p[] = {&events};
    return findConnectionPoint(p, iid, out);
  }
  static inline bool failConstruct = false;
  ConnectionPoint events{*this, IID_IEventsA};
};

// A sink that records what it receives; it may refuse the event interface or fail its calls.
class Sink : public Object<Sink, IDispatch> {
 public:
  explicit Sink(bool hasEvents = true, HRESULT answer = S_OK)
      : hasEvents_(hasEvents), answer_(answer) {}
  HRESULT GetIDsOfNames(std::span<const std::string_view>, std::span<DISPID>) override {
    return E_NOTIMPL;
  }
  HRESULT Invoke(DISPID id, DispatchFlags, DispParams& p, Variant*, ExcepInfo*,
                 unsigned*) override {
    calls.push_back({id, p.args});
    p.args.clear();  // a sink may change its copy; the next sink must not see that
    return answer_;
  }
  std::vector<std::pair<DISPID, std::vector<Variant>>> calls;

 protected:
  void* queryOther(const IID& iid) override {
    return hasEvents_ && iid == IID_IEventsA ? static_cast<IDispatch*>(this) : nullptr;
  }

 private:
  bool hasEvents_;
  HRESULT answer_;
};

TEST(ComObject, AnswersItsInterfacesWithOneIdentity) {
  ComPtr<Source> s = makeObject<Source>();
  ComPtr<IUnknown> a, b;
  ASSERT_EQ(s->QueryInterface(IID_IUnknown, a.put()), S_OK);
  ComPtr<IConnectionPointContainer> cpc = s.as<IConnectionPointContainer>();
  ASSERT_TRUE(cpc);
  ASSERT_EQ(cpc->QueryInterface(IID_IUnknown, b.put()), S_OK);
  EXPECT_EQ(a.get(), b.get());
  EXPECT_TRUE(s.as<IDispatch>());  // through ISource
  void* none = reinterpret_cast<void*>(1);
  EXPECT_EQ(s->QueryInterface(IID_IEventsA, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(s->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
  EXPECT_EQ(g_alive, 1);
  s.reset(), a.reset(), b.reset(), cpc.reset();
  EXPECT_EQ(g_alive, 0);
}

TEST(ComObject, ClassObjectCreatesRefusesAggregationAndCleansUp) {
  ComPtr<IClassFactory> factory(new ClassFactory<Source>());
  ComPtr<ISource> made;
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_ISource, made.put()), S_OK);
  EXPECT_TRUE(made);
  EXPECT_EQ(g_alive, 1);
  made.reset();

  ComPtr<IUnknown> outer(makeObject<Sink>().get());
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(factory->CreateInstance(outer.get(), IID_IUnknown, &out), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(factory->CreateInstance(outer.get(), IID_ISource, &out), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_ISource, nullptr), E_POINTER);
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IEventsA, &out), E_NOINTERFACE);
  Source::failConstruct = true;
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_ISource, &out), E_OUTOFMEMORY);
  Source::failConstruct = false;
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(g_alive, 0);  // refused objects are destroyed
}

TEST(ConnectionPoint, HandsOutCookiesBySlotAndReusesFreedOnes) {
  ComPtr<Source> s = makeObject<Source>();
  ComPtr<IConnectionPoint> cp;
  ASSERT_EQ(s->FindConnectionPoint(IID_IEventsA, cp.putTyped()), S_OK);
  std::vector<ComPtr<Sink>> sinks;
  for (uint32_t expected = 1; expected <= 5; ++expected) {
    sinks.push_back(makeObject<Sink>());
    uint32_t cookie = 0;
    EXPECT_EQ(cp->Advise(sinks.back().get(), &cookie), S_OK);
    EXPECT_EQ(cookie, expected);  // the fifth grows the room from 4 to 8
  }
  EXPECT_EQ(cp->Unadvise(2), S_OK);
  uint32_t cookie = 0;
  EXPECT_EQ(cp->Advise(makeObject<Sink>().get(), &cookie), S_OK);
  EXPECT_EQ(cookie, 2u);
  EXPECT_EQ(cp->Unadvise(0), CONNECT_E_NOCONNECTION);
  EXPECT_EQ(cp->Unadvise(9), CONNECT_E_NOCONNECTION);
  EXPECT_EQ(cp->Unadvise(7), CONNECT_E_NOCONNECTION);  // within the room, never used
  EXPECT_EQ(cp->Unadvise(3), S_OK);
  EXPECT_EQ(cp->Unadvise(3), CONNECT_E_NOCONNECTION);
  std::vector<ConnectData> connections;
  ASSERT_EQ(cp->EnumConnections(&connections), S_OK);
  std::vector<uint32_t> cookies;
  for (const ConnectData& c : connections) cookies.push_back(c.cookie);
  EXPECT_EQ(cookies, (std::vector<uint32_t>{1, 2, 4, 5}));
}

TEST(ConnectionPoint, RefusesSinksWithoutTheEventInterfaceAndOtherInterfaces) {
  ComPtr<Source> s = makeObject<Source>();
  ComPtr<IConnectionPoint> cp;
  EXPECT_EQ(s->FindConnectionPoint(IID_IDispatch, cp.putTyped()), CONNECT_E_NOCONNECTION);
  EXPECT_FALSE(cp);
  ASSERT_EQ(s->FindConnectionPoint(IID_IEventsA, cp.putTyped()), S_OK);
  uint32_t cookie = 77;
  EXPECT_EQ(cp->Advise(makeObject<Sink>(false).get(), &cookie), CONNECT_E_CANNOTCONNECT);
  EXPECT_EQ(cookie, 0u);
  EXPECT_EQ(cp->Advise(nullptr, &cookie), E_POINTER);
  IID iid;
  EXPECT_EQ(cp->GetConnectionInterface(&iid), S_OK);
  EXPECT_EQ(iid, IID_IEventsA);
  EXPECT_EQ(cp->GetConnectionInterface(nullptr), E_POINTER);
  ComPtr<IConnectionPointContainer> back;
  ASSERT_EQ(cp->GetConnectionPointContainer(back.putTyped()), S_OK);
  EXPECT_EQ(back.get(), static_cast<IConnectionPointContainer*>(s.get()));
}

TEST(ConnectionPoint, FiresToEverySinkEvenAfterOneFails) {
  ComPtr<Source> s = makeObject<Source>();
  EXPECT_EQ(s->events.fire(1, {Variant(5)}), 0u);  // nobody listening
  ComPtr<Sink> failing = makeObject<Sink>(true, E_FAIL);
  ComPtr<Sink> second = makeObject<Sink>();
  uint32_t c1 = 0, c2 = 0;
  ASSERT_EQ(advise(s->asUnknown(), IID_IEventsA, failing.get(), &c1), S_OK);
  ASSERT_EQ(advise(s->asUnknown(), IID_IEventsA, second.get(), &c2), S_OK);
  EXPECT_EQ(s->events.fire(3, {Variant(5), Variant("five")}), 2u);
  ASSERT_EQ(second->calls.size(), 1u);
  EXPECT_EQ(second->calls[0].first, 3);
  EXPECT_EQ(second->calls[0].second, (std::vector<Variant>{Variant(5), Variant("five")}));
  EXPECT_EQ(failing->calls.size(), 1u);
  EXPECT_EQ(unadvise(s->asUnknown(), IID_IEventsA, c1), S_OK);
  EXPECT_EQ(unadvise(s->asUnknown(), IID_IEventsA, c1), CONNECT_E_NOCONNECTION);
  EXPECT_EQ(s->events.fire(4), 1u);
  // The source releases its sinks when it goes.
  s.reset();
  EXPECT_EQ(second->AddRef(), 2u);
  second->Release();
}

TEST(ConnectionPoint, FiringOnOneThreadWhileAnotherAdvisesStaysSound) {
  // Servers fire on their event threads while the client advises and unadvises on its own.
  ComPtr<Source> s = makeObject<Source>();
  std::atomic<bool> stop{false};
  std::atomic<size_t> delivered{0};
  std::thread firing([&] {
    for (int i = 0; i < 20000 && !stop; ++i) delivered += s->events.fire(1, {Variant(i)});
  });
  for (int i = 0; i < 2000; ++i) {
    ComPtr<Sink> sink = makeObject<Sink>();
    uint32_t cookie = 0;
    ASSERT_EQ(advise(s->asUnknown(), IID_IEventsA, sink.get(), &cookie), S_OK);
    ASSERT_EQ(unadvise(s->asUnknown(), IID_IEventsA, cookie), S_OK);
  }
  stop = true;
  firing.join();
  std::vector<ConnectData> left;
  ASSERT_EQ(s->events.EnumConnections(&left), S_OK);
  EXPECT_TRUE(left.empty());
}

// ---- registrar --------------------------------------------------------------------------------

class Registrar : public testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tvx-com-reg-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    setenv("TORMAVEX_REGISTRY_DIR", dir_.c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  static bool exists(const std::string& path) {
    reg::Key k;
    return reg::openKey(reg::Root::ClassesRoot, path, reg::Access::Read, k) == reg::kSuccess;
  }
  static std::string text(const std::string& path, const std::string& name = "") {
    reg::Key k;
    std::string out;
    if (reg::openKey(reg::Root::ClassesRoot, path, reg::Access::Read, k) == reg::kSuccess)
      k.getString(name, out);
    return out;
  }
  std::string dir_;
};

TEST_F(Registrar, FollowsTheRemovalMarks) {
  const std::vector<RegistryEntry> script = {
      {"Plain", KeyRemoval::Normal, "plain %MODULE% end", {{"Where", "%MODULE%"}},
       {{"Child", {}, "c", {}, {}}}},
      {"Kept", KeyRemoval::NoRemove, {}, {}, {{"Mine", {}, "m", {}, {}}}},
      {"Forced", KeyRemoval::ForceRemove, "f", {}, {}},
  };
  reg::Key k;
  ASSERT_EQ(reg::createKey(reg::Root::ClassesRoot, "Forced\\Stale", k), reg::kSuccess);
  ASSERT_EQ(registerEntries(reg::Root::ClassesRoot, script, "/opt/tvx/X.so"), S_OK);
  EXPECT_EQ(text("Plain"), "plain /opt/tvx/X.so end");
  EXPECT_EQ(text("Plain", "Where"), "/opt/tvx/X.so");
  EXPECT_EQ(text("Plain\\Child"), "c");
  EXPECT_FALSE(exists("Forced\\Stale"));  // replaced whole
  EXPECT_EQ(text("Forced"), "f");

  ASSERT_EQ(reg::createKey(reg::Root::ClassesRoot, "Kept\\Foreign", k), reg::kSuccess);
  ASSERT_EQ(unregisterEntries(reg::Root::ClassesRoot, script), S_OK);
  EXPECT_FALSE(exists("Plain"));
  EXPECT_FALSE(exists("Forced"));
  EXPECT_TRUE(exists("Kept"));
  EXPECT_FALSE(exists("Kept\\Mine"));
  EXPECT_TRUE(exists("Kept\\Foreign"));
  EXPECT_EQ(unregisterEntries(reg::Root::ClassesRoot, script), S_OK);  // nothing left: no failure
}

TEST_F(Registrar, KeepsAPlainKeyThatHoldsForeignKeys) {
  const std::vector<RegistryEntry> script = {{"Shared", {}, "s", {}, {{"Mine", {}, "m", {}, {}}}}};
  ASSERT_EQ(registerEntries(reg::Root::ClassesRoot, script, "/x.so"), S_OK);
  reg::Key k;
  ASSERT_EQ(reg::createKey(reg::Root::ClassesRoot, "Shared\\Other", k), reg::kSuccess);
  ASSERT_EQ(unregisterEntries(reg::Root::ClassesRoot, script), S_OK);
  EXPECT_TRUE(exists("Shared\\Other"));
  EXPECT_FALSE(exists("Shared\\Mine"));
}

}  // namespace
