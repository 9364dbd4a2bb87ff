#include "voka_ctrl/tests/VokaifTestKit.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "telgar/TelgarSettings.h"
#include "telgar/tests/TelgarTestEnv.h"

namespace voka_ctrl::testing {

namespace fs = std::filesystem;
using namespace platform::com;
using telgar::testing::TelgarTestEnv;

// ---- the environment ----

VokaifEnv& VokaifEnv::Get() {
  static VokaifEnv env;
  return env;
}

void VokaifEnv::SetRegistry() {
  TelgarTestEnv::SetDword(kZeloKey, "MQTimer", kMQTimerMs);
  TelgarTestEnv::SetDword(kZeloKey, "RecendTimer", kRecendTimerMs);
  TelgarTestEnv::SetDword(kZeloKey, "VokaCmdDelay", 0);
  for (const char* name : {"EnableAxIfLog", "EnableErrLog", "EnableActLog", "EnableCmndLog"})
    TelgarTestEnv::SetDword(kZeloKey, name, 1);
  TelgarTestEnv::SetDword(telgar::kSettingsKey, "ResponseTimeout", kResponseTimeoutMs);
}

VokaifEnv::VokaifEnv() {
  TelgarTestEnv& env = TelgarTestEnv::Get();
  // The server in a folder of its own, with the telegram library and the command-name table
  // beside it, so that the settings files it writes stay in the test's folder.
  module = env.Folder("vokaif-module");
  logs = env.Folder("vokaif-logs");
  char resolved[PATH_MAX];
  const std::string built = realpath(TVX_VOKA_CTRL_SO, resolved) ? resolved : TVX_VOKA_CTRL_SO;
  serverPath = module + "/voka_ctrl.so";
  fs::copy_file(built, serverPath, fs::copy_options::overwrite_existing);
  fs::create_symlink(fs::path(built).parent_path() / "Telgar.so", module + "/Telgar.so");
  fs::copy_file(fs::path(built).parent_path() / "v4cmd.csv", module + "/v4cmd.csv");
  SetRegistry();
  EXPECT_EQ(registerServerLibrary(serverPath), S_OK);
}

ComPtr<IDispatch> CreateController() {
  VokaifEnv::Get();
  ComPtr<IDispatch> object;
  EXPECT_EQ(createInstance(kVokaifIndependentProgId, object), S_OK);
  return object;
}

// ---- the sink ----

HRESULT Sink::GetIDsOfNames(std::span<const std::string_view>, std::span<DISPID>) { return E_NOTIMPL; }

HRESULT Sink::Invoke(DISPID id, DispatchFlags, DispParams& params, Variant*, ExcepInfo*, unsigned*) {
  Event e{id, params.args, {}, std::this_thread::get_id(), std::chrono::steady_clock::now()};
  if (id == DISPID_LiveRedraw && params.args.size() == 2 && params.args[1].vt() == VT_I8) {
    if (const uint8_t* image = params.args[1].toPointer<const uint8_t>()) e.image.assign(image, image + kImageBytes);
  }
  if (order_) {
    std::lock_guard guard(order_->lock);
    order_->calls.push_back(name_ + ":" + std::to_string(id));
  }
  {
    std::lock_guard guard(lock_);
    events_.push_back(std::move(e));
  }
  changed_.notify_all();
  return failWith;
}

void* Sink::queryOther(const IID& iid) { return iid == DIID__IVokaifEvents ? static_cast<IDispatch*>(this) : nullptr; }

std::vector<Event> Sink::Events() {
  std::lock_guard guard(lock_);
  return events_;
}

size_t Sink::Count() {
  std::lock_guard guard(lock_);
  return events_.size();
}

void Sink::Clear() {
  std::lock_guard guard(lock_);
  events_.clear();
}

int Sink::Find(const std::function<bool(const Event&)>& match, size_t from) {
  std::lock_guard guard(lock_);
  for (size_t i = from; i < events_.size(); ++i)
    if (match(events_[i])) return static_cast<int>(i);
  return -1;
}

int Sink::WaitFor(const std::function<bool(const Event&)>& match, int timeoutMs, size_t from) {
  std::unique_lock guard(lock_);
  int found = -1;
  changed_.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] {
    for (size_t i = from; i < events_.size(); ++i)
      if (match(events_[i])) {
        found = static_cast<int>(i);
        return true;
      }
    return false;
  });
  return found;
}

bool Sink::WaitForCount(const std::function<bool(const Event&)>& match, size_t count, int timeoutMs, size_t from) {
  std::unique_lock guard(lock_);
  return changed_.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] {
    size_t n = 0;
    for (size_t i = from; i < events_.size(); ++i) n += match(events_[i]) ? 1 : 0;
    return n >= count;
  });
}

// ---- matchers ----

std::function<bool(const Event&)> IsEvent(DISPID id) {
  return [id](const Event& e) { return e.id == id; };
}

std::function<bool(const Event&)> IsMode(const std::string& mode) {
  return [mode](const Event& e) { return e.id == DISPID_ModeChanged && e.args.size() == 1 && e.args[0].bstr() == mode; };
}

std::function<bool(const Event&)> IsCommandEnd(int32_t id, int32_t status) {
  return [=](const Event& e) {
    return e.id == DISPID_CommandEnd && e.args.size() == 3 && e.args[0].i4() == id && e.args[1].i4() == status &&
           e.args[2].i4() == 0;
  };
}

std::function<bool(const Event&)> IsConnected(int32_t result) {
  return [=](const Event& e) { return e.id == DISPID_Connected && e.args.size() == 1 && e.args[0].i4() == result; };
}

std::function<bool(const Event&)> IsParameterChanged(int16_t id, const std::string& text) {
  return [=](const Event& e) {
    return e.id == DISPID_ParameterChanged && e.args.size() == 2 && e.args[0].i2() == id && e.args[1].bstr() == text;
  };
}

std::function<bool(const Event&)> IsDrpError(int32_t type, int32_t error) {
  return [=](const Event& e) {
    return e.id == DISPID_DrpError && e.args.size() == 2 && e.args[0].i4() == type && e.args[1].i4() == error;
  };
}

void ExpectEventTypes(const std::vector<Event>& events) {
  static const std::map<DISPID, std::vector<VARTYPE>> kTypes = {
      {DISPID_Connected, {VT_I4}},
      {DISPID_Disconnected, {VT_I4}},
      {DISPID_ModeChanged, {VT_BSTR}},
      {DISPID_LiveRedraw, {VT_BSTR, VT_I8}},  // the image's address is pointer-sized
      {DISPID_RecEnded, {}},
      {DISPID_RecStarted, {}},
      {DISPID_SaveStarted, {VT_BSTR}},
      {DISPID_Saving, {VT_BSTR}},
      {DISPID_SaveEnd, {}},
      {DISPID_ParameterChanged, {VT_I2, VT_BSTR}},
      {DISPID_DrpError, {VT_I4, VT_I4}},
      {DISPID_CommandEnd, {VT_I4, VT_I4, VT_I4}},
      {DISPID_FrameChanged, {VT_I4, VT_BSTR}},
  };
  for (const Event& e : events) {
    const auto it = kTypes.find(e.id);
    ASSERT_NE(it, kTypes.end()) << "event " << e.id;
    std::vector<VARTYPE> got;
    for (const Variant& v : e.args) got.push_back(v.vt());
    EXPECT_EQ(got, it->second) << "event " << e.id;
  }
}

// ---- calls ----

HRESULT Call(IDispatch* object, DISPID id, std::vector<Variant> args, Variant* result, DispatchFlags flags) {
  DispParams params{std::move(args)};
  Variant ignored;
  return object->Invoke(id, flags, params, result ? result : &ignored, nullptr, nullptr);
}

Variant GetProperty(IDispatch* object, DISPID id) {
  Variant value;
  EXPECT_EQ(Call(object, id, {}, &value, DISPATCH_PROPERTYGET), S_OK) << "property " << id;
  return value;
}

HRESULT PutProperty(IDispatch* object, DISPID id, Variant value) {
  return Call(object, id, {std::move(value)}, nullptr, DISPATCH_PROPERTYPUT);
}

// ---- files ----

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void LeaveSample(const std::string& path, const std::string& name) {
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    fs::create_directories(out);
    fs::copy_file(path, fs::path(out) / name, fs::copy_options::overwrite_existing);
  }
}

}  // namespace voka_ctrl::testing
