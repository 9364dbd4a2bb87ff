#include "platform/com/activation.h"

#include <filesystem>
#include <map>
#include <mutex>

#include "platform/com/error_info.h"
#include "platform/com/server_module.h"
#include "platform/dynlib/dynlib.h"
#include "platform/registry/registry.h"

namespace platform::com {

namespace reg = platform::registry;

namespace {

struct LoadedServer {
  dynlib::Library library;
  DllGetClassObjectFn getClassObject = nullptr;
  DllCanUnloadNowFn canUnloadNow = nullptr;
};

// Guards the table of loaded libraries and keeps a library from being unloaded while its
// DllGetClassObject runs. Recursive: a server's start-up code may create objects itself.
std::recursive_mutex g_lock;
std::map<std::string, LoadedServer>& servers() {
  static std::map<std::string, LoadedServer> s;
  return s;
}

HRESULT readDefault(std::string_view keyPath, std::string* out) {
  reg::Key key;
  if (reg::openKey(reg::Root::ClassesRoot, keyPath, reg::Access::Read, key) != reg::kSuccess)
    return REGDB_E_CLASSNOTREG;
  if (key.getString("", *out) != reg::kSuccess || out->empty()) return REGDB_E_CLASSNOTREG;
  return S_OK;
}

}  // namespace

HRESULT clsidFromProgId(std::string_view progIdOrClsid, CLSID* out) {
  if (!out) return E_POINTER;
  *out = CLSID{};
  if (!progIdOrClsid.empty() && progIdOrClsid.front() == '{') {
    const auto g = Guid::parse(progIdOrClsid);
    if (!g) return CO_E_CLASSSTRING;
    *out = *g;
    return S_OK;
  }
  // A ProgID names one key below the root: refuse anything that would walk elsewhere.
  if (progIdOrClsid.empty() || progIdOrClsid.find('\\') != std::string_view::npos)
    return CO_E_CLASSSTRING;
  std::string text;
  if (failed(readDefault(std::string(progIdOrClsid) + "\\CLSID", &text))) return CO_E_CLASSSTRING;
  const auto g = Guid::parse(text);
  if (!g) return CO_E_CLASSSTRING;
  *out = *g;
  return S_OK;
}

HRESULT progIdFromClsid(const CLSID& clsid, std::string* out) {
  if (!out) return E_POINTER;
  out->clear();
  return readDefault("CLSID\\" + clsid.toString() + "\\ProgID", out);
}

HRESULT serverPathOf(const CLSID& clsid, std::string* out) {
  if (!out) return E_POINTER;
  out->clear();
  return readDefault("CLSID\\" + clsid.toString() + "\\InprocServer32", out);
}

HRESULT getClassObject(const CLSID& clsid, const IID& iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  std::string path;
  if (const HRESULT hr = serverPathOf(clsid, &path); failed(hr)) return hr;
  std::lock_guard guard(g_lock);
  auto it = servers().find(path);
  if (it == servers().end()) {
    std::string why;
    dynlib::Library lib = dynlib::Library::tryLoad(path, &why);
    if (!lib.isLoaded()) return reportError(CO_E_DLLNOTFOUND, IID_IClassFactory, path, why);
    LoadedServer s;
    s.getClassObject = reinterpret_cast<DllGetClassObjectFn>(lib.symbol("DllGetClassObject"));
    s.canUnloadNow = reinterpret_cast<DllCanUnloadNowFn>(lib.symbol("DllCanUnloadNow"));
    if (!s.getClassObject)
      return reportError(CO_E_ERRORINDLL, IID_IClassFactory, path,
                         "missing export DllGetClassObject");
    s.library = std::move(lib);
    it = servers().emplace(path, std::move(s)).first;
  }
  return it->second.getClassObject(clsid, iid, out);
}

HRESULT createInstance(const CLSID& clsid, IUnknown* outer, const IID& iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  ComPtr<IClassFactory> factory;
  if (const HRESULT hr = getClassObject(clsid, IID_IClassFactory, factory.put()); failed(hr))
    return hr;
  return factory->CreateInstance(outer, iid, out);
}

namespace {
HRESULT runRegistration(const std::string& path, const char* entryName) {
  std::string why;
  dynlib::Library lib = dynlib::Library::tryLoad(path, &why);
  if (!lib.isLoaded()) return reportError(CO_E_DLLNOTFOUND, IID_IClassFactory, path, why);
  auto entry = reinterpret_cast<DllRegisterServerFn>(lib.symbol(entryName));
  if (!entry)
    return reportError(CO_E_ERRORINDLL, IID_IClassFactory, path,
                       std::string("missing export ") + entryName);
  return entry();
}
}  // namespace

HRESULT registerServerLibrary(const std::string& absolutePath) {
  return runRegistration(absolutePath, "DllRegisterServer");
}

HRESULT unregisterServerLibrary(const std::string& absolutePath) {
  return runRegistration(absolutePath, "DllUnregisterServer");
}

HRESULT ensureServerRegistered(std::string_view progIdOrClsid, const std::string& folder,
                               std::string_view libraryName) {
  CLSID clsid;
  std::string registered;
  std::error_code ec;
  if (succeeded(clsidFromProgId(progIdOrClsid, &clsid)) && succeeded(serverPathOf(clsid, &registered)) &&
      std::filesystem::is_regular_file(registered, ec))
    return S_FALSE;
  std::string library;
  try {
    library = dynlib::libraryPath(folder, libraryName);
  } catch (const dynlib::LoadError& e) {
    return reportError(CO_E_DLLNOTFOUND, IID_IClassFactory, std::string(libraryName), e.what());
  }
  if (!std::filesystem::is_regular_file(library, ec))
    return reportError(CO_E_DLLNOTFOUND, IID_IClassFactory, library, "no such file");
  return registerServerLibrary(library);
}

HRESULT ensureServerRegistered(std::string_view progIdOrClsid, std::string_view libraryName) {
  return ensureServerRegistered(progIdOrClsid, dynlib::programFolder(), libraryName);
}

void freeUnusedLibraries() {
  std::lock_guard guard(g_lock);
  for (auto it = servers().begin(); it != servers().end();) {
    if (it->second.canUnloadNow && it->second.canUnloadNow() == S_OK) {
      it = servers().erase(it);
    } else {
      ++it;
    }
  }
}

size_t loadedServerCount() {
  std::lock_guard guard(g_lock);
  return servers().size();
}

}  // namespace platform::com
