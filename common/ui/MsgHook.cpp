#include "common/ui/MsgHook.h"

#include <QWidget>

#include <algorithm>

namespace pelmora {

CMsgHook::~CMsgHook() {
  if (window_) CMsgHookMap::Instance().Remove(this);
}

bool CMsgHook::HookWindow(QWidget* window) {
  if (window_) CMsgHookMap::Instance().Remove(this);
  if (window) CMsgHookMap::Instance().Add(window, this);
  return true;
}

bool CMsgHook::WindowProc(QEvent*) { return false; }

bool CMsgHook::Default() { return current_ ? CMsgHook::WindowProc(current_) : false; }

bool CMsgHook::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_) return false;
  QEvent* const outer = current_;
  current_ = event;
  const bool taken = WindowProc(event);
  current_ = outer;
  return taken;
}

CMsgHookMap& CMsgHookMap::Instance() {
  static CMsgHookMap map;
  return map;
}

void CMsgHookMap::Add(QWidget* window, CMsgHook* hook) {
  if (!window || !hook) return;
  auto& chain = chains_[window];
  if (chain.empty()) {
    connect(window, &QObject::destroyed, this, &CMsgHookMap::OnWindowDestroyed, Qt::UniqueConnection);
  }
  // Qt runs the filter installed last first: the new hook heads the chain.
  window->installEventFilter(hook);
  chain.insert(chain.begin(), hook);
  hook->window_ = window;
}

void CMsgHookMap::Remove(CMsgHook* hook) {
  if (!hook || !hook->window_) return;
  QWidget* window = hook->window_;
  window->removeEventFilter(hook);
  hook->window_ = nullptr;
  auto it = chains_.find(window);
  if (it == chains_.end()) return;
  auto& chain = it->second;
  chain.erase(std::remove(chain.begin(), chain.end(), hook), chain.end());
  if (chain.empty()) {
    disconnect(window, &QObject::destroyed, this, &CMsgHookMap::OnWindowDestroyed);
    chains_.erase(it);
  }
}

void CMsgHookMap::RemoveAll(QWidget* window) {
  while (CMsgHook* hook = FirstHook(window)) Remove(hook);
}

std::vector<CMsgHook*> CMsgHookMap::HooksOf(const QWidget* window) const {
  auto it = chains_.find(window);
  return it == chains_.end() ? std::vector<CMsgHook*>{} : it->second;
}

CMsgHook* CMsgHookMap::FirstHook(const QWidget* window) const {
  auto it = chains_.find(window);
  return it == chains_.end() || it->second.empty() ? nullptr : it->second.front();
}

void CMsgHookMap::OnWindowDestroyed(QObject* window) {
  // The window is gone (its filters with it): only the hooks' records remain to clear.
  auto it = chains_.find(window);
  if (it == chains_.end()) return;
  for (CMsgHook* hook : it->second) hook->window_ = nullptr;
  chains_.erase(it);
}

}  // namespace pelmora
