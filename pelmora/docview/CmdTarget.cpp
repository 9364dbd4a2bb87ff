#include "pelmora/docview/CmdTarget.h"

namespace pelmora {

bool CCmdTarget::OnCmdMsg(int id, CCmdUI* ui) {
  if (ui) {
    // Only a rule answers; whether some target has a handler is asked separately
    // (HasBoundHandler), so a document's handler does not hide its frame's rule.
    auto rule = rules_.find(id);
    if (rule == rules_.end()) return false;
    rule->second(*ui);
    return true;
  }
  auto it = handlers_.find(id);
  if (it == handlers_.end() || !it->second.IsBound()) return false;
  // A copy: the handler may change this target's tables.
  Handler handler = it->second.handler;
  handler(id);
  return true;
}

bool CCmdTarget::HasCommand(int id) const { return handlers_.count(id) != 0 || rules_.count(id) != 0; }

bool CCmdTarget::HasBoundHandler(int id) const {
  auto it = handlers_.find(id);
  return it != handlers_.end() && it->second.IsBound();
}

void CCmdTarget::OnCommand(int id, Handler handler) { handlers_[id] = Entry{std::move(handler), {}}; }

void CCmdTarget::OnCommand(int id, Handler handler, std::function<bool()> bound) {
  handlers_[id] = Entry{std::move(handler), std::move(bound)};
}

void CCmdTarget::OnCommandRange(int first, int last, Handler handler) {
  for (int id = first; id <= last; ++id) handlers_[id] = Entry{handler, {}};
}

void CCmdTarget::OnUpdateCommand(int id, UpdateHandler rule) { rules_[id] = std::move(rule); }

void CCmdTarget::OnUpdateCommandRange(int first, int last, UpdateHandler rule) {
  for (int id = first; id <= last; ++id) rules_[id] = rule;
}

CCmdTarget::Handler CCmdTarget::FindHandler(int id) const {
  auto it = handlers_.find(id);
  return it == handlers_.end() ? Handler() : it->second.handler;
}

CCmdTarget::UpdateHandler CCmdTarget::FindUpdateRule(int id) const {
  auto it = rules_.find(id);
  return it == rules_.end() ? UpdateHandler() : it->second;
}

}  // namespace pelmora
