#pragma once
// A V6 controller whose camera is a table of parameter texts (the QV tests' scripted parameter
// table over the V6 manager): reads come from the table, a set stores its text and completes at
// once (or is refused with camera status 103 for the ids a test lists), inquiries are noted
// with their argument and complete at once (or fail for the ids a test lists). Every set is
// recorded in order.

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/camctl/ZeloManage.h"
#include "common/camctl/ZeloV6Ctl.h"
#include "pelmora/camdocs/v5/tests/ScriptedV5Ctl.h"

namespace wk1_test {

class ScriptedV6Manage : public camdocs_test::ScriptedParameterTable<pelmora::CZeloV6Manage> {
 public:
  std::set<int> failedInquiries;  // inquiries complete with status 103
  std::vector<std::pair<int, std::string>> inquiries;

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

class ScriptedV6Ctl : public camdocs_test::ScriptedCtl<pelmora::CZeloV6Ctl, ScriptedV6Manage> {};

}  // namespace wk1_test
