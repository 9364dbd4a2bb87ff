#pragma once
// A VOKA Eye controller whose camera is a table of parameter texts: reads come from the table,
// a set stores its text and completes at once (or with status 3 for the ids a test refuses),
// commands complete at once (a Stop with the code a test chooses, or not at all). Every set and
// command is recorded in order, and every failure a wait tells. A hook may run inside a set's
// wait, as the camera's events do.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/camctl/CamCtlBase.h"

namespace voka_test {

class ScriptedVokaCtl : public pelmora::CCamCtlBase {
 public:
  std::map<int, std::string> values;
  std::set<int> refused;
  std::vector<std::pair<int, std::string>> sets;
  std::vector<std::string> commands;
  bool connected = true;
  bool refuseCommands = false;
  // What a Stop completes: the camera answers the Stop of a save with 5006 (and the refusal of
  // the save's step left behind it); a silent camera answers nothing.
  int stopCode = pelmora::kCodeMode;
  bool stopAnswered = true;
  std::vector<std::string> waitErrors;  // the failures the waits told
  std::function<void(int id, const std::string& text)> duringSet;

  bool SetParameter(int16_t node, int id, const std::string& value) override {
    sets.emplace_back(id, value);
    if (duringSet) duringSet(id, value);
    const bool refuse = refused.count(id) != 0;
    if (!refuse) values[id] = value;
    Complete(node, id, refuse ? 3 : 0);
    return true;
  }
  bool GetParameter(int16_t, int id, std::string& out) override {
    const auto it = values.find(id);
    out = it == values.end() ? std::string() : it->second;
    return true;
  }
  bool Command(int16_t node, const std::string& name, int code) {
    commands.push_back(name);
    Complete(node, code, refuseCommands ? 3 : 0);
    return true;
  }
  bool View(int16_t n) override { return Command(n, "View", pelmora::kCodeMode); }
  bool Arm(int16_t n) override { return Command(n, "Arm", pelmora::kCodeMode); }
  bool Rec(int16_t n) override { return Command(n, "Rec", pelmora::kCodeMode); }
  bool LoopPlay(int16_t n) override { return Command(n, "LPlay", pelmora::kCodeMode); }
  bool Stop(int16_t n) override {
    if (!stopAnswered) {
      commands.push_back("Stop");
      return true;
    }
    Command(n, "Stop", stopCode);
    // The save's next step, queued behind the Stop that ended the save, is refused in READY.
    if (stopCode == pelmora::kCodeReady) Complete(n, pelmora::kCodeMode, kModeRefused);
    return true;
  }
  static constexpr int32_t kModeRefused = 23;
  bool Save(int16_t n, const std::string& file) override { return Command(n, "Save " + file, pelmora::kCodeSave); }
  bool LiveStart(int16_t n) override { return Command(n, "LiveStart", pelmora::kCodeLiveStart); }
  bool LiveStop(int16_t n) override { return Command(n, "LiveStop", pelmora::kCodeLiveStop); }
  int BuildNodeTable(int16_t node) override {
    m_nodeTable[node] = 1;
    return 2;
  }
  bool PrepareCommand(int16_t node, int code, const std::string&, bool& followUp) override {
    followUp = false;
    const bool claimed = BeginCommand(code);
    if (claimed) CreateWaitEvents(node);
    return claimed;
  }
  bool WaitComplete(int16_t node, bool) override { return WaitEvents(node); }
  bool IsConnected(int16_t) override { return connected; }
  bool IsAnyConnected(int16_t n) override { return IsConnected(n); }
  bool ChecksStatuses() override { return true; }
  bool IsStatusOk(int32_t status) override { return status == 0; }
  bool ReportWaitError(int16_t, const std::string& text) override {
    waitErrors.push_back(text);
    return true;
  }
};

}  // namespace voka_test
