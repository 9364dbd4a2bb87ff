#pragma once
// A stand-in for the V3 camera control's dispatch interface: it records every call and answers
// from the test's script (the result of a method, the values of the typed reads, the
// registered node count); a hook run inside each call may fire the completion the test wants.

#include <functional>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "platform/com/dispatch.h"
#include "platform/com/object.h"
#include "platform/com/variant.h"

namespace difalo::testing {

namespace com = platform::com;

class ScriptedControl : public com::Object<ScriptedControl, com::IDispatch> {
 public:
  struct Call {
    com::DISPID id;
    std::vector<com::Variant> args;  // by value (references followed)
  };

  com::HRESULT GetIDsOfNames(std::span<const std::string_view>, std::span<com::DISPID>) override {
    return com::E_NOTIMPL;
  }
  com::HRESULT Invoke(com::DISPID id, com::DispatchFlags flags, com::DispParams& p, com::Variant* result,
                      com::ExcepInfo*, unsigned*) override {
    {
      std::lock_guard guard(lock);
      Call call{id, {}};
      for (const com::Variant& a : p.args) call.args.push_back(a.dereferenced());
      calls.push_back(std::move(call));
    }
    if (flags == com::DISPATCH_PROPERTYGET) {
      if (result != nullptr) *result = id == 26 ? com::Variant(regSize) : com::Variant(connected);
      return com::S_OK;
    }
    if (flags == com::DISPATCH_PROPERTYPUT) return com::S_OK;
    if (failWith != com::S_OK) return failWith;
    bool answer = answers.count(id) ? answers[id] : true;
    if (id == 154 && p.args.size() >= 4) {  // GetRange
      int32_t b = 0, e = 0;
      answer = answer && rangeOf && rangeOf(AsInt(p.args[0]), AsInt(p.args[1]), b, e);
      if (auto* v = p.args[2].ref<int32_t>()) *v = b;
      if (auto* v = p.args[3].ref<int32_t>()) *v = e;
    } else if (id >= 146 && id <= 152 && id % 2 == 0 && p.args.size() >= 3) {  // the typed reads
      const int32_t function = AsInt(p.args[1]);
      if (readOf) {
        int32_t value = 0;
        std::string text;
        const bool known = readOf(AsInt(p.args[0]), function, value, text);
        if (auto* v = p.args[2].ref<int32_t>()) *v = value;
        if (auto* v = p.args[2].ref<int16_t>()) *v = static_cast<int16_t>(value);
        if (auto* v = p.args[2].ref<bool>()) *v = value != 0;
        if (auto* v = p.args[2].ref<std::string>()) *v = text;
        if (onCall) onCall(id, p.args);
        if (result != nullptr) *result = com::Variant(answer && known);
        return com::S_OK;
      }
      if (auto* v = p.args[2].ref<int32_t>()) *v = longs.count(function) ? longs[function] : 0;
      if (auto* v = p.args[2].ref<int16_t>()) *v = static_cast<int16_t>(longs.count(function) ? longs[function] : 0);
      if (auto* v = p.args[2].ref<bool>()) *v = longs.count(function) && longs[function] != 0;
      if (auto* v = p.args[2].ref<std::string>()) *v = texts.count(function) ? texts[function] : std::string();
      answer = answer && (longs.count(function) || texts.count(function));
    }
    if (onCall) onCall(id, p.args);
    if (result != nullptr) *result = com::Variant(answer);
    return com::S_OK;
  }

  std::vector<Call> Calls() {
    std::lock_guard guard(lock);
    return calls;
  }
  static int32_t AsInt(const com::Variant& v) {
    com::Variant n;
    return com::succeeded(com::changeType(n, v.dereferenced(), com::VT_I4)) ? n.i4() : 0;
  }

  std::mutex lock;
  std::vector<Call> calls;
  int32_t regSize = 1;
  int32_t connected = 1;
  std::map<com::DISPID, bool> answers;     // result of a method (default true)
  std::map<int32_t, int32_t> longs;        // values of the typed reads by FuncID
  std::map<int32_t, std::string> texts;
  com::HRESULT failWith = com::S_OK;       // every method fails with this
  std::function<bool(int node, int32_t function, int32_t& begin, int32_t& end)> rangeOf;
  // Per-node reads in place of the tables (value and text of a FuncID; false: refused).
  std::function<bool(int node, int32_t function, int32_t& value, std::string& text)> readOf;
  std::function<void(com::DISPID, const std::vector<com::Variant>&)> onCall;
};

}  // namespace difalo::testing
