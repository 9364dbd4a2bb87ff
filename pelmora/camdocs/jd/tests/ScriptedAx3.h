#pragma once
// A V3 control object whose camera is a table of parameter values: Get* answer from the table
// (false for the ids a test makes unreadable), Set* store the value and complete the wait at
// once (status 103 for the ids a test refuses), mode commands set the mode parameter and
// complete, and every set is recorded as "id=value" in order. With `silent` nothing completes.
// A JdFixture binds a CZeloDoc of node 1 to a controller driving it.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/camctl/ZeloCtl.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "platform/com/dispatch.h"
#include "platform/com/object.h"

namespace jd_test {

namespace com = platform::com;
namespace axid = pelmora::zeloax3_dispid;

class ScriptedAx3 : public com::Object<ScriptedAx3, com::IDispatch> {
 public:
  std::map<int, int64_t> numbers;
  std::map<int, std::string> texts;
  std::map<int, std::pair<int32_t, int32_t>> ranges;
  std::set<int> unreadable;
  // Ids the control keeps as 16-bit values: a read of another width fails, as the control's does.
  std::set<int> shortOnly;
  std::set<int> refused;
  std::vector<std::string> sets;
  std::vector<std::string> commands;
  bool silent = false;
  pelmora::CZeloCtl* ctl = nullptr;

  com::HRESULT GetIDsOfNames(std::span<const std::string_view>, std::span<com::DISPID> ids) override {
    for (com::DISPID& id : ids) id = com::DISPID_UNKNOWN;
    return com::DISP_E_UNKNOWNNAME;
  }

  com::HRESULT Invoke(com::DISPID id, com::DispatchFlags, com::DispParams& p, com::Variant* result,
                      com::ExcepInfo*, unsigned*) override {
    auto arg = [&](size_t i) {
      com::Variant v;
      return i < p.args.size() && com::succeeded(com::changeType(v, p.args[i].dereferenced(), com::VT_I4))
                 ? v.i4()
                 : 0;
    };
    auto text = [&](size_t i) {
      com::Variant v;
      return i < p.args.size() && com::succeeded(com::changeType(v, p.args[i].dereferenced(), com::VT_BSTR))
                 ? v.bstr()
                 : std::string();
    };
    const auto node = static_cast<int16_t>(arg(0));
    const int param = arg(1);
    bool answer = true;
    switch (id) {
      case axid::ConnectionSize:
      case axid::ConnectionRegSize:
        if (result) *result = com::Variant(int32_t{1});
        return com::S_OK;
      case axid::GetLong:
        answer = Readable(param) && shortOnly.count(param) == 0;
        *p.args[2].ref<int32_t>() = static_cast<int32_t>(numbers[param]);
        break;
      case axid::GetShort:
        answer = Readable(param);
        *p.args[2].ref<int16_t>() = static_cast<int16_t>(numbers[param]);
        break;
      case axid::GetBoolean:
        answer = Readable(param);
        *p.args[2].ref<bool>() = numbers[param] != 0;
        break;
      case axid::GetString:
        answer = Readable(param);
        *p.args[2].ref<std::string>() = texts[param];
        break;
      case axid::GetRange:
        answer = Readable(param);
        *p.args[2].ref<int32_t>() = ranges[param].first;
        *p.args[3].ref<int32_t>() = ranges[param].second;
        break;
      case axid::SetLong:
      case axid::SetShort:
        Store(node, param, std::to_string(arg(2)), [&] { numbers[param] = arg(2); });
        break;
      case axid::SetBoolean:
        Store(node, param, arg(2) != 0 ? "1" : "0", [&] { numbers[param] = arg(2) != 0; });
        break;
      case axid::SetString:
        Store(node, param, text(2), [&] { texts[param] = text(2); });
        break;
      case axid::SetRange:
        Store(node, param, text(2) + " " + text(3), [&] { ranges[param] = {arg(2), arg(3)}; });
        break;
      case axid::Stop2: Mode(node, "Stop2", 3); break;
      case axid::View2: Mode(node, "View2", 5); break;
      case axid::Arm2: Mode(node, "Arm2", 6); break;
      case axid::Rec2: Mode(node, "Rec2", 3); break;
      case axid::Play2: Mode(node, "Play2", 4); break;
      case axid::LPlay2: Mode(node, "LPlay2", 18); break;
      case axid::Select: return com::S_OK;
      case axid::Inquiry:
        commands.push_back("Inquiry(" + std::to_string(arg(0)) + ")");
        if (!silent) ctl->Complete(1, arg(0), 0);
        break;
      default: break;
    }
    if (result) *result = com::Variant(answer);
    return com::S_OK;
  }

 private:
  bool Readable(int id) const { return unreadable.count(id) == 0; }
  template <typename F>
  void Store(int16_t node, int id, const std::string& value, F store) {
    sets.push_back(std::to_string(id) + "=" + value);
    const bool refuse = refused.count(id) != 0;
    if (!refuse) store();
    if (!silent) ctl->Complete(node, id, refuse ? 103 : 0);
  }
  void Mode(int16_t node, const char* name, int mode) {
    commands.emplace_back(name);
    numbers[1028] = mode;
    if (!silent) ctl->Complete(node, pelmora::kZeloAx3ModeCode, 0);
  }
};

class JdFixture : public ::testing::Test {
 protected:
  JdFixture() {
    camera = com::makeObject<ScriptedAx3>();
    ctl = std::make_unique<pelmora::CZeloCtl>();
    ctl->AttachControl(com::ComPtr<com::IDispatch>(static_cast<com::IDispatch*>(camera.get())));
    camera->ctl = ctl.get();
    ctl->OnNodeState(1, 0);
    doc.m_nNode = 1;
    doc.BindController(ctl.get(), nullptr);
    pelmora::CurrentZeloDocOptions() = pelmora::ZeloDocOptions{};
  }
  ~JdFixture() override {
    doc.BindController(nullptr, nullptr);
    ctl.reset();
  }
  void Disconnect() { ctl->OnNodeState(1, 3); }

  com::ComPtr<ScriptedAx3> camera;
  std::unique_ptr<pelmora::CZeloCtl> ctl;
  pelmora::CZeloDoc doc;
};

}  // namespace jd_test
