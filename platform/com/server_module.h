#pragma once
// ServerModule: what a server library needs for its four exports. A server keeps one module
// object with static storage and lists its classes:
//
//   platform::com::ServerModule& module() {
//     static platform::com::ServerModule m = [] {
//       platform::com::ServerModule m;
//       m.addClass<CJdPkvdFc>({CLSID_JdPkvdFc, "JD_PKVD_FC.JD_PKVD_FC.1",
//                              "JD_PKVD_FC.JD_PKVD_FC", "JdPkvdFc Class", "Apartment",
//                              LIBID_JD_PKVD_FCLib});
//       return m;
//     }();
//     return m;
//   }
//   TVX_COM_SERVER_EXPORTS(module())
//
// The macro defines the exports with C linkage:
//   HRESULT DllGetClassObject(const CLSID&, const IID&, void**)
//   HRESULT DllCanUnloadNow()
//   HRESULT DllRegisterServer()
//   HRESULT DllUnregisterServer()

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/com/class_factory.h"
#include "platform/com/registrar.h"

namespace platform::com {

using DllGetClassObjectFn = HRESULT (*)(const CLSID&, const IID&, void**);
using DllCanUnloadNowFn = HRESULT (*)();
using DllRegisterServerFn = HRESULT (*)();
using DllUnregisterServerFn = HRESULT (*)();

class ServerModule {
 public:
  ServerModule() = default;
  ServerModule(ServerModule&& other) noexcept;

  // A creatable class served by ClassFactory<T>.
  template <class T>
  ServerModule& addClass(ClassRegistration registration) {
    return addClass(std::move(registration),
                    [] { return ComPtr<IClassFactory>(new ClassFactory<T>()); });
  }
  ServerModule& addClass(ClassRegistration registration,
                         std::function<ComPtr<IClassFactory>()> makeFactory);
  // Further keys written at registration (an AppID tree, for example), before the classes.
  ServerModule& addEntries(registry::Root root, std::vector<RegistryEntry> entries);

  // DllGetClassObject: the class object of `clsid` (made on first request and kept for the
  // library's lifetime), asked for `iid`. CLASS_E_CLASSNOTAVAILABLE for another class.
  HRESULT getClassObject(const CLSID& clsid, const IID& iid, void** out);
  // DllCanUnloadNow: S_OK when no object, no external class-object reference and no
  // LockServer lock of this library is alive; S_FALSE otherwise.
  HRESULT canUnloadNow() const;
  // DllRegisterServer: writes the extra entries, then every class's tree, with "%MODULE%" the
  // absolute path of this library; returns the first failure.
  HRESULT registerServer();
  // DllUnregisterServer: removes every class's tree, then the extra entries.
  HRESULT unregisterServer();

  // Absolute path of the library that holds this module object.
  std::string modulePath() const;

 private:
  struct Class {
    ClassRegistration registration;
    std::function<ComPtr<IClassFactory>()> makeFactory;
    ComPtr<IClassFactory> factory;
  };
  std::mutex lock_;
  std::vector<Class> classes_;
  std::vector<std::pair<registry::Root, std::vector<RegistryEntry>>> extra_;
};

}  // namespace platform::com

#define TVX_COM_EXPORT extern "C" __attribute__((visibility("default")))

#define TVX_COM_SERVER_EXPORTS(moduleExpr)                                                  \
  TVX_COM_EXPORT platform::com::HRESULT DllGetClassObject(                                  \
      const platform::com::CLSID& clsid, const platform::com::IID& iid, void** out) {       \
    return (moduleExpr).getClassObject(clsid, iid, out);                                    \
  }                                                                                         \
  TVX_COM_EXPORT platform::com::HRESULT DllCanUnloadNow() { return (moduleExpr).canUnloadNow(); } \
  TVX_COM_EXPORT platform::com::HRESULT DllRegisterServer() {                               \
    return (moduleExpr).registerServer();                                                   \
  }                                                                                         \
  TVX_COM_EXPORT platform::com::HRESULT DllUnregisterServer() {                             \
    return (moduleExpr).unregisterServer();                                                 \
  }
