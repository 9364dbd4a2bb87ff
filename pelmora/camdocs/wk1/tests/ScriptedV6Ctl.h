#pragma once
// A V6 controller whose camera is a table of parameter texts: reads come from the table, a set
// stores its text and completes at once (or is refused with camera status 103 for the ids a
// test lists), inquiries are noted with their argument and complete at once (or fail for the
// ids a test lists). Every set is recorded in order.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/camctl/ZeloManage.h"
#include "common/camctl/ZeloV6Ctl.h"

namespace wk1_test {

class ScriptedV6Manage : public pelmora::CZeloV6Manage {
 public:
  std::map<int, std::string> values;
  std::set<int> refused;          // sets complete with status 103
  std::set<int> failedInquiries;  // inquiries complete with status 103
  std::vector<std::pair<int, std::string>> sets;
  std::vector<std::pair<int, std::string>> inquiries;
  bool connected = true;
  pelmora::CDraloCtl* ctl = nullptr;

  int IsConnected(int16_t node) override { return connected && node == 1 ? 1 : 0; }
  int GetParameter(int16_t, int16_t id, std::string& text) override {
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
    return 1;
  }
  int Inquiry(int16_t node, int16_t id, const std::string& text) override {
    inquiries.emplace_back(id, text);
    ctl->Complete(node, id, failedInquiries.count(id) != 0 ? 103 : 0);
    return 1;
  }
  // The ids of the sets in order.
  std::vector<int> SetIds() const {
    std::vector<int> ids;
    for (const auto& s : sets) ids.push_back(s.first);
    return ids;
  }
};

class ScriptedV6Ctl : public pelmora::CZeloV6Ctl {
 public:
  ScriptedV6Ctl() {
    auto manage = std::make_unique<ScriptedV6Manage>();
    camera = manage.get();
    camera->ctl = this;
    m_manager = std::move(manage);
  }
  ScriptedV6Manage* camera = nullptr;
};

}  // namespace wk1_test
