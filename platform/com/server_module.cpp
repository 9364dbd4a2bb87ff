#include "platform/com/server_module.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

namespace platform::com {

ServerModule::ServerModule(ServerModule&& other) noexcept
    : classes_(std::move(other.classes_)), extra_(std::move(other.extra_)) {}

ServerModule& ServerModule::addClass(ClassRegistration registration,
                                     std::function<ComPtr<IClassFactory>()> makeFactory) {
  std::lock_guard guard(lock_);
  classes_.push_back({std::move(registration), std::move(makeFactory), nullptr});
  return *this;
}

ServerModule& ServerModule::addEntries(registry::Root root, std::vector<RegistryEntry> entries) {
  std::lock_guard guard(lock_);
  extra_.emplace_back(root, std::move(entries));
  return *this;
}

HRESULT ServerModule::getClassObject(const CLSID& clsid, const IID& iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  std::lock_guard guard(lock_);
  for (Class& c : classes_) {
    if (c.registration.clsid != clsid) continue;
    if (!c.factory) {
      try {
        c.factory = c.makeFactory();
      } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
      }
      if (!c.factory) return E_OUTOFMEMORY;
    }
    return c.factory->QueryInterface(iid, out);
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT ServerModule::canUnloadNow() const {
  return detail::moduleLockCount() == 0 ? S_OK : S_FALSE;
}

std::string ServerModule::modulePath() const {
  Dl_info info{};
  if (dladdr(static_cast<const void*>(this), &info) == 0 || !info.dli_fname) return {};
  char resolved[PATH_MAX];
  if (!realpath(info.dli_fname, resolved)) return info.dli_fname;
  return resolved;
}

HRESULT ServerModule::registerServer() {
  const std::string path = modulePath();
  if (path.empty() || path.front() != '/') return E_UNEXPECTED;
  std::lock_guard guard(lock_);
  for (const auto& [root, entries] : extra_) {
    if (const HRESULT hr = registerEntries(root, entries, path); failed(hr)) return hr;
  }
  for (const Class& c : classes_) {
    const HRESULT hr =
        registerEntries(registry::Root::ClassesRoot, classEntries(c.registration), path);
    if (failed(hr)) return hr;
  }
  return S_OK;
}

HRESULT ServerModule::unregisterServer() {
  std::lock_guard guard(lock_);
  HRESULT first = S_OK;
  for (const Class& c : classes_) {
    const HRESULT hr = unregisterEntries(registry::Root::ClassesRoot, classEntries(c.registration));
    if (failed(hr) && succeeded(first)) first = hr;
  }
  for (const auto& [root, entries] : extra_) {
    const HRESULT hr = unregisterEntries(root, entries);
    if (failed(hr) && succeeded(first)) first = hr;
  }
  return first;
}

}  // namespace platform::com
