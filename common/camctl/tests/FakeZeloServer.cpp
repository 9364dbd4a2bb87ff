// The fake camera server library: one class per server generation, each a dispatch object
// whose members log their calls and answer from a script, and a connection point that fires
// whatever a test asks for.

#include <map>
#include <optional>
#include <mutex>
#include <vector>

#include "common/camctl/tests/FakeZelo.h"
#include "platform/com/connection_point.h"
#include "platform/com/object.h"
#include "platform/com/server_module.h"
#include "platform/dynlib/dynlib.h"

TORMAVEX_LIBRARY_VERSION("6.6.0.1")

namespace camctl_test {

using namespace platform::com;

namespace {

constexpr CLSID CLSID_FakeV6 = makeGuid("{6A0C5D10-7E21-4B9A-8C33-1F0E6D2B6601}");
constexpr CLSID CLSID_FakeV5 = makeGuid("{6A0C5D11-7E21-4B9A-8C33-1F0E6D2B6601}");
constexpr IID DIID_V6Events = makeGuid("{C2FFFC13-187A-4AA9-8EDA-69917AEE4619}");
constexpr IID DIID_V5Events = makeGuid("{B63CDD9D-2FB9-479B-9979-879640897B85}");
// The VOKA Eye controller's stand-in: calls are logged by dispatch id.
constexpr CLSID CLSID_FakeVokaif = makeGuid("{6A0C5D12-7E21-4B9A-8C33-1F0E6D2B6601}");
constexpr IID DIID_VokaEvents = makeGuid("{8633B99A-5D21-4884-8C7D-987C9279DECC}");

const char* NameOf(DISPID id) {
  static const std::map<DISPID, const char*> names = {
      {1, "Version"}, {2, "Connect"}, {3, "Disconnect"}, {4, "View"}, {5, "Arm"},
      {6, "Rec"}, {7, "Play"}, {8, "LPlay"}, {9, "Stop"}, {10, "Save"}, {11, "Get"},
      {12, "Set"}, {13, "Inquiry"}, {14, "InqAll"}, {15, "LiveStart"}, {16, "LiveStop"},
      {17, "ConnectionType"}, {18, "LogFilePath"}, {19, "CamHeadNo"}, {24, "FcSave"},
      {26, "FcType"}, {75, "AttMask"}, {81, "GetFrameDIB"}, {82, "GetCurentFrameSize"},
      {83, "GetMaxFrameSize"}, {85, "GetStraddlingFrameType"}, {86, "SetFrameSetting"},
      {87, "PkvdLiveStart"}, {88, "PkvdLiveStop"}, {89, "Pause"}};
  const auto it = names.find(id);
  return it == names.end() ? "?" : it->second;
}

std::string Text(const Variant& v) {
  const Variant d = v.dereferenced();
  if (d.baseType() == VT_BSTR) return d.bstr();
  if (d.isEmpty()) return "";
  Variant t;
  if (succeeded(changeType(t, d, VT_BSTR))) return t.bstr();
  return "<" + std::to_string(d.vt()) + ">";
}

class CFakeZelo;
std::mutex gLock;
std::vector<CFakeZelo*> gObjects;
// A failure the next object made takes over (member, result), if any.
std::optional<std::pair<DISPID, HRESULT>> gNextFailure;

class CFakeZelo : public Object<CFakeZelo, IDispatch, IConnectionPointContainer>,
                  public IFakeZelo {
 public:
  explicit CFakeZelo(bool v6, bool voka = false)
      : v6_(v6), voka_(voka), events_(*this, voka ? DIID_VokaEvents : v6 ? DIID_V6Events : DIID_V5Events) {
    std::lock_guard guard(gLock);
    gObjects.push_back(this);
    if (gNextFailure) {
      failures_[gNextFailure->first] = {gNextFailure->second, "failure of a new object"};
      gNextFailure.reset();
    }
  }
  ~CFakeZelo() override {
    std::lock_guard guard(gLock);
    std::erase(gObjects, this);
  }

  HRESULT GetIDsOfNames(std::span<const std::string_view>, std::span<DISPID> ids) override {
    for (DISPID& id : ids) id = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  }

  HRESULT Invoke(DISPID id, DispatchFlags flags, DispParams& params, Variant* result,
                 ExcepInfo* excep, unsigned*) override {
    std::lock_guard guard(lock_);
    if (id == 89 && !v6_ && !voka_) return DISP_E_MEMBERNOTFOUND;
    std::string call = voka_ ? "#" + std::to_string(id) : std::string(NameOf(id));
    if (flags & DISPATCH_PROPERTYPUT) {
      call += "=" + (params.args.empty() ? std::string() : Text(params.args.back()));
      if (!params.args.empty())
        puts_.push_back({id, static_cast<uint16_t>(params.args.back().vt()), Text(params.args.back())});
    } else if (flags & DISPATCH_METHOD) {
      call += "(";
      for (size_t i = 0; i < params.args.size(); ++i)
        call += (i ? "," : "") + Text(params.args[i]);
      call += ")";
    }
    calls_.push_back(call);
    if (const auto f = failures_.find(id); f != failures_.end()) {
      if (excep) {
        excep->description = f->second.second;
        excep->scode = E_FAIL;
      }
      return f->second.first;
    }
    // The controller's LiveStart ends before it returns, from the calling thread.
    if (voka_ && id == 11) Fire(12, {Variant(int32_t{5002}), Variant(int32_t{0}), Variant(int32_t{0})});
    if (!result) return S_OK;
    if (voka_) {
      const auto r = results_.find(id);
      if (r != results_.end()) *result = r->second;
      return S_OK;
    }
    if (id == 11 && !params.args.empty()) {
      Variant number;
      changeType(number, params.args[0], VT_I2);
      const auto t = texts_.find(number.i2());
      *result = Variant(t == texts_.end() ? std::string() : t->second);
      return S_OK;
    }
    if (const auto r = results_.find(id); r != results_.end()) {
      *result = r->second;
      return S_OK;
    }
    // Output arguments of the frame operations get fixed values.
    for (const Variant& a : params.args)
      if (int32_t* out = a.ref<int32_t>()) *out = 77;
    if (id == 1) *result = Variant(std::string("9.9.9.9"));
    else if ((id >= 4 && id <= 10) || id == 12 || id == 13 || id >= 81) *result = Variant(int32_t{0});
    return S_OK;
  }

  HRESULT EnumConnectionPoints(std::vector<ComPtr<IConnectionPoint>>* out) override {
    ConnectionPoint* points[] = {&events_};
    return enumConnectionPoints(points, out);
  }
  HRESULT FindConnectionPoint(const IID& iid, IConnectionPoint** out) override {
    ConnectionPoint* points[] = {&events_};
    return findConnectionPoint(points, iid, out);
  }

  std::vector<HRESULT> Fire(DISPID id, std::vector<Variant> args) override {
    std::vector<ConnectData> sinks;
    events_.EnumConnections(&sinks);
    std::vector<HRESULT> results;
    for (ConnectData& c : sinks) {
      ComPtr<IDispatch> d;
      if (failed(c.sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(d.put())))) continue;
      DispParams p{args};
      Variant r;
      ExcepInfo e;
      unsigned argErr = 0;
      results.push_back(d->Invoke(id, DISPATCH_METHOD, p, &r, &e, &argErr));
    }
    return results;
  }
  std::vector<std::string> Calls() override {
    std::lock_guard guard(lock_);
    return calls_;
  }
  void ClearCalls() override {
    std::lock_guard guard(lock_);
    calls_.clear();
    puts_.clear();
  }
  void SetResult(DISPID id, Variant value) override {
    std::lock_guard guard(lock_);
    results_[id] = std::move(value);
  }
  void SetFailure(DISPID id, HRESULT hr, const std::string& description) override {
    std::lock_guard guard(lock_);
    failures_[id] = {hr, description};
  }
  void SetParameterText(int16_t parameter, const std::string& text) override {
    std::lock_guard guard(lock_);
    texts_[parameter] = text;
  }
  size_t SinkCount() override {
    std::vector<ConnectData> sinks;
    events_.EnumConnections(&sinks);
    return sinks.size();
  }
  bool IsV6() const override { return v6_; }
  std::vector<Put> Puts() override {
    std::lock_guard guard(lock_);
    return puts_;
  }

 private:
  const bool v6_;
  const bool voka_;
  std::mutex lock_;
  std::vector<std::string> calls_;
  std::vector<Put> puts_;
  std::map<DISPID, Variant> results_;
  std::map<DISPID, std::pair<HRESULT, std::string>> failures_;
  std::map<int16_t, std::string> texts_;
  ConnectionPoint events_;
};

class CFakeV6 : public CFakeZelo {
 public:
  CFakeV6() : CFakeZelo(true) {}
};
class CFakeV5 : public CFakeZelo {
 public:
  CFakeV5() : CFakeZelo(false) {}
};
class CFakeVokaif : public CFakeZelo {
 public:
  CFakeVokaif() : CFakeZelo(false, true) {}
};

ServerModule& module() {
  static ServerModule m = [] {
    ServerModule m;
    m.addClass<CFakeV6>({CLSID_FakeV6, "ZeloV6.ZeloV6Ctrl.1", "ZeloV6.ZeloV6Ctrl",
                         "Fake ZeloV6", "", std::nullopt, std::nullopt, true});
    m.addClass<CFakeV5>({CLSID_FakeV5, "ZeloV5.ZeloV5Ctrl.1", "ZeloV5.ZeloV5Ctrl",
                         "Fake ZeloV5", "", std::nullopt, std::nullopt, true});
    m.addClass<CFakeVokaif>({CLSID_FakeVokaif, "voka_ctrl.Vokaif.1", "voka_ctrl.Vokaif",
                             "Fake VOKA Eye controller", "", std::nullopt, std::nullopt, true});
    return m;
  }();
  return m;
}

}  // namespace
}  // namespace camctl_test

TVX_COM_SERVER_EXPORTS(camctl_test::module())

extern "C" __attribute__((visibility("default"))) int FakeZeloCount() {
  std::lock_guard guard(camctl_test::gLock);
  return static_cast<int>(camctl_test::gObjects.size());
}

extern "C" __attribute__((visibility("default"))) camctl_test::IFakeZelo* FakeZeloAt(int index) {
  std::lock_guard guard(camctl_test::gLock);
  if (index < 0 || static_cast<size_t>(index) >= camctl_test::gObjects.size()) return nullptr;
  return camctl_test::gObjects[static_cast<size_t>(index)];
}

extern "C" __attribute__((visibility("default"))) void FakeZeloFailInNext(platform::com::DISPID id,
                                                                   platform::com::HRESULT hr) {
  std::lock_guard guard(camctl_test::gLock);
  camctl_test::gNextFailure = std::make_pair(id, hr);
}
