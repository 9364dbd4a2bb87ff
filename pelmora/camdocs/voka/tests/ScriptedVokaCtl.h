#pragma once
// A VOKA Eye controller whose camera is a table of parameter texts: reads come from the table,
// a set stores its text and completes at once (or with status 3 for the ids a test refuses),
// commands complete at once. Every set and command is recorded in order. A hook may run
// inside a set's wait, as the camera's events do.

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
  bool Stop(int16_t n) override { return Command(n, "Stop", pelmora::kCodeMode); }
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
};

}  // namespace voka_test
