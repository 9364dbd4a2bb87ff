#include "pelmora/docview/UiThread.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/window/Messages.h"
#include "platform/window/WindowTarget.h"

namespace pelmora {

namespace {

namespace pw = platform::window;

constexpr pw::UINT kRunWork = pw::WM_APP + 0x3F01;
constexpr pw::UINT kRunPosted = pw::WM_APP + 0x3F02;

struct PostedWork {
  std::weak_ptr<void> token;
  std::function<void()> work;
};

std::mutex g_mutex;
std::unique_ptr<pw::WindowTarget> g_target;
std::atomic<bool> g_installed{false};
std::thread::id g_uiThread;
// Work posted and not yet run. A message still queued when the caller goes is never delivered,
// so the caller owns what it carries and frees it then.
std::unordered_map<PostedWork*, std::unique_ptr<PostedWork>> g_uiPosted;

std::unique_ptr<PostedWork> UiCallerTakePosted(PostedWork* key) {
  std::lock_guard lock(g_mutex);
  const auto it = g_uiPosted.find(key);
  if (it == g_uiPosted.end()) return nullptr;
  std::unique_ptr<PostedWork> posted = std::move(it->second);
  g_uiPosted.erase(it);
  return posted;
}

}  // namespace

void InstallUiCaller() {
  std::lock_guard lock(g_mutex);
  if (g_target) return;
  g_target = std::make_unique<pw::WindowTarget>([](pw::UINT message, pw::WPARAM, pw::LPARAM lParam) {
    if (message == kRunWork && lParam) (*reinterpret_cast<const std::function<void()>*>(lParam))();
    if (message == kRunPosted && lParam) {
      const std::unique_ptr<PostedWork> posted = UiCallerTakePosted(reinterpret_cast<PostedWork*>(lParam));
      if (posted && !posted->token.expired()) posted->work();
    }
    return pw::LRESULT{0};
  });
  g_uiThread = std::this_thread::get_id();
  g_installed.store(true);
}

void RemoveUiCaller() {
  std::unordered_map<PostedWork*, std::unique_ptr<PostedWork>> dropped;
  {
    std::lock_guard lock(g_mutex);
    g_installed.store(false);
    g_target.reset();
    dropped.swap(g_uiPosted);
  }
  // Freed outside the lock: the work's captures may post again.
}

bool IsUiThread() { return !g_installed.load() || std::this_thread::get_id() == g_uiThread; }

void SendToUi(const std::function<void()>& work) {
  if (!work) return;
  if (IsUiThread()) {
    work();
    return;
  }
  pw::TargetRef target;
  {
    std::lock_guard lock(g_mutex);
    if (g_target) target = g_target->ref();
  }
  if (!target) return;
  target.send(kRunWork, 0, reinterpret_cast<pw::LPARAM>(&work));
}

void PostToUi(std::weak_ptr<void> token, std::function<void()> work) {
  if (!work) return;
  pw::TargetRef target;
  {
    std::lock_guard lock(g_mutex);
    if (g_target) target = g_target->ref();
  }
  if (!target) {
    if (!token.expired()) work();
    return;
  }
  auto posted = std::make_unique<PostedWork>(PostedWork{std::move(token), std::move(work)});
  PostedWork* key = posted.get();
  {
    std::lock_guard lock(g_mutex);
    g_uiPosted.emplace(key, std::move(posted));
  }
  if (!target.post(kRunPosted, 0, reinterpret_cast<pw::LPARAM>(key))) (void)UiCallerTakePosted(key);
}

}  // namespace pelmora
