#pragma once
// A V5 controller whose camera is a table of parameter texts: reads come from the table, a set
// stores its text and completes at once (or is refused with camera status 103 for the ids a
// test lists), mode commands and inquiries complete at once. Every set is recorded in order.
// Its parameter table and controller shell serve the other families' scripted cameras too.

#include <QObject>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/camctl/ZeloManage.h"
#include "common/camctl/ZeloV5Ctl.h"

namespace camdocs_test {

// The parameter table of a scripted camera over the manager of a controller family (V5, V6):
// reads come from the table (or fail for the ids a test lists), a set stores its text and
// completes at once (or is refused with camera status 103), and every set is recorded in order.
template <class Manage>
class ScriptedParameterTable : public Manage {
 public:
  std::map<int, std::string> values;
  std::set<int> unreadable;  // reads fail
  std::set<int> refused;     // sets complete with status 103
  std::vector<std::pair<int, std::string>> sets;
  bool connected = true;
  pelmora::CDraloCtl* ctl = nullptr;

  int IsConnected(int16_t node) override { return connected && node == 1 ? 1 : 0; }
  int GetParameter(int16_t, int16_t id, std::string& text) override {
    if (unreadable.count(id) != 0) return 0;
    const auto it = values.find(id);
    text = it == values.end() ? std::string() : it->second;
    return 1;
  }
  int SetParameter(int16_t node, int16_t id, const std::string& text) override {
    sets.emplace_back(id, text);
    const bool refuse = refused.count(id) != 0;
    if (!refuse) values[id] = text;
    ctl->Complete(node, id, refuse ? 103 : 0);
    // The camera's attention after a change (segments, sizes ...) ends the second wait.
    if (!refuse)
      if (const int kind = ctl->EventKindOf(node, id, text); kind != 0) ctl->OnAttentionInqEnd(node, kind);
    // The low-light switch's inquiry ends later, as the camera's does, once the writer waits.
    if (!refuse && id == kLowLightSwitchId && answersLowLightSwitch)
      QTimer::singleShot(0, &events_, [this, node] {
        ++lowLightAnswers;
        ctl->OnAttentionInqEnd(node, kLowLightAttention);
      });
    if (!refuse && afterSet) afterSet(id, text);
    return 1;
  }
  // What the camera does at once on a set it took (a live image of a new position, ...), while
  // the writer still waits for the set.
  std::function<void(int id, const std::string& text)> afterSet;
  bool answersLowLightSwitch = true;
  int lowLightAnswers = 0;

 private:
  static constexpr int16_t kLowLightSwitchId = 1097;  // G_LLSW
  static constexpr long kLowLightAttention = 13;
  QObject events_;  // its pending answers go with the camera
};

// A controller of a family (`Ctl`) that owns a scripted camera (`Manage`) as its manager.
template <class Ctl, class Manage>
class ScriptedCtl : public Ctl {
 public:
  ScriptedCtl() {
    auto manage = std::make_unique<Manage>();
    camera = manage.get();
    camera->ctl = this;
    this->m_manager = std::move(manage);
  }
  Manage* camera = nullptr;
};

class ScriptedV5Manage : public ScriptedParameterTable<pelmora::CZeloV5Manage> {
 public:
  std::vector<int> commands;
  std::string version = "1.0.5.8";
  bool refuseCommands = false;  // mode commands complete with status 103
  bool stuck = false;           // mode commands complete but the mode stays
  bool live = false;            // the live image runs (the node's status word)
  bool refuseLive = false;      // live starts complete with status 103
  int liveStarts = 0;
  std::function<void()> onLiveStart;  // the camera's first live image

  std::string GetVersion(std::string& text) override {
    text = version;
    return text;
  }
  int Inquiry(int16_t node, int16_t id, const std::string&) override {
    ctl->Complete(node, id, 0);
    return 1;
  }
  std::vector<std::pair<std::string, std::string>> fcSaves;  // folder, file name
  int FcSave(int16_t node, const std::string& folder, const std::string& name) override {
    fcSaves.emplace_back(folder, name);
    ctl->Complete(node, pelmora::kCodeFcSave, refuseCommands ? 103 : 0);
    return 1;
  }
  int LiveStart(int16_t node) override {
    if (refuseLive) {
      ctl->Complete(node, pelmora::kCodeLiveStart, 103);
      return 1;
    }
    live = true;
    ++liveStarts;
    ctl->Complete(node, pelmora::kCodeLiveStart, 0);
    if (onLiveStart) onLiveStart();
    return 1;
  }
  int LiveStop(int16_t node) override {
    live = false;
    ctl->Complete(node, pelmora::kCodeLiveStop, 0);
    return 1;
  }
  uint32_t GetNodeStatus(int16_t) override { return live ? 1 : 0; }
  int Command(int16_t node, int code) override {
    commands.push_back(code);
    static const char* const kModes[] = {nullptr, "VIEW", "ARM", "READY", "PLAY", "LOOP", "READY"};
    if (!refuseCommands && !stuck && code >= 1 && code <= 6) values[1502] = kModes[code];
    static const int kCompletion[] = {5001, 1502, 1502, 1502, 1502, 1502, 1502, 5006, 1557};
    if (code >= 0 && code < static_cast<int>(std::size(kCompletion)))
      ctl->Complete(node, kCompletion[code], refuseCommands ? 103 : 0);
    return 1;
  }
};

class ScriptedV5Ctl : public ScriptedCtl<pelmora::CZeloV5Ctl, ScriptedV5Manage> {};

}  // namespace camdocs_test
