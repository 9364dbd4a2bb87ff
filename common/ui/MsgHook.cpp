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

namespace {

// The event HookWndProc is handing to the hooks of a window on this thread.
thread_local QEvent* t_currentHookEvent = nullptr;

}  // namespace

bool CMsgHook::WindowProc(QEvent* event) {
  CMsgHook* next = CMsgHookMap::Instance().NextHook(this);
  return next ? next->WindowProc(event) : false;
}

bool CMsgHook::Default() { return t_currentHookEvent ? CMsgHook::WindowProc(t_currentHookEvent) : false; }

bool HookWndProc(QObject* window, QEvent* event) {
  QEvent* const outer = t_currentHookEvent;
  t_currentHookEvent = event;
  CMsgHook* first = CMsgHookMap::Instance().FirstHook(window);
  const bool taken = first ? first->WindowProc(event) : false;
  t_currentHookEvent = outer;
  return taken;
}

CMsgHookMap& CMsgHookMap::Instance() {
  static CMsgHookMap map;
  return map;
}

void CMsgHookMap::Add(QWidget* window, CMsgHook* hook) {
  if (!window || !hook) return;
  if (hook->window_) Remove(hook);
  auto& chain = chains_[window];
  if (chain.empty()) {
    connect(window, &QObject::destroyed, this, &CMsgHookMap::OnWindowDestroyed, Qt::UniqueConnection);
    window->installEventFilter(this);
  }
  // The new hook heads the chain.
  chain.insert(chain.begin(), hook);
  hook->window_ = window;
}

void CMsgHookMap::Remove(CMsgHook* hook) {
  if (!hook || !hook->window_) return;
  QWidget* window = hook->window_;
  hook->window_ = nullptr;
  auto it = chains_.find(window);
  if (it == chains_.end()) return;
  auto& chain = it->second;
  chain.erase(std::remove(chain.begin(), chain.end(), hook), chain.end());
  if (chain.empty()) {
    disconnect(window, &QObject::destroyed, this, &CMsgHookMap::OnWindowDestroyed);
    window->removeEventFilter(this);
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

CMsgHook* CMsgHookMap::FirstHook(const QObject* window) const {
  auto it = chains_.find(window);
  return it == chains_.end() || it->second.empty() ? nullptr : it->second.front();
}

CMsgHook* CMsgHookMap::NextHook(const CMsgHook* hook) const {
  if (!hook || !hook->window_) return nullptr;
  auto it = chains_.find(hook->window_);
  if (it == chains_.end()) return nullptr;
  const auto& chain = it->second;
  auto at = std::find(chain.begin(), chain.end(), hook);
  return at == chain.end() || ++at == chain.end() ? nullptr : *at;
}

bool CMsgHookMap::eventFilter(QObject* watched, QEvent* event) {
  return chains_.count(watched) != 0 && HookWndProc(watched, event);
}

void CMsgHookMap::OnWindowDestroyed(QObject* window) {
  // The window is gone (its filters with it): only the hooks' records remain to clear.
  auto it = chains_.find(window);
  if (it == chains_.end()) return;
  for (CMsgHook* hook : it->second) hook->window_ = nullptr;
  chains_.erase(it);
}

}  // namespace pelmora
