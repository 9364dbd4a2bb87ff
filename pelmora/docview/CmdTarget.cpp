#include "pelmora/docview/CmdTarget.h"

namespace pelmora {

bool CCmdTarget::OnCmdMsg(int id, CCmdUI* ui) {
  if (ui) {
    if (auto rule = rules_.find(id); rule != rules_.end()) {
      rule->second(*ui);
      return true;
    }
    return handlers_.count(id) != 0;
  }
  auto it = handlers_.find(id);
  if (it == handlers_.end()) return false;
  // A copy: the handler may change this target's tables.
  Handler handler = it->second;
  handler(id);
  return true;
}

bool CCmdTarget::HasCommand(int id) const { return handlers_.count(id) != 0 || rules_.count(id) != 0; }

void CCmdTarget::OnCommand(int id, Handler handler) { handlers_[id] = std::move(handler); }

void CCmdTarget::OnCommandRange(int first, int last, Handler handler) {
  for (int id = first; id <= last; ++id) handlers_[id] = handler;
}

void CCmdTarget::OnUpdateCommand(int id, UpdateHandler rule) { rules_[id] = std::move(rule); }

void CCmdTarget::OnUpdateCommandRange(int first, int last, UpdateHandler rule) {
  for (int id = first; id <= last; ++id) rules_[id] = rule;
}

}  // namespace pelmora
