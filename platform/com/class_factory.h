#pragma once
// Class objects: the factory that a server hands out for each of its classes.

#include <atomic>
#include <exception>
#include <new>

#include "platform/com/error_info.h"
#include "platform/com/object.h"

namespace platform::com {

inline constexpr IID IID_IClassFactory = makeGuid("{00000001-0000-0000-C000-000000000046}");

class IClassFactory : public IUnknown {
 public:
  static constexpr const IID& iid = IID_IClassFactory;
  // Makes a new object and returns its interface `iid` in *out. Objects of this suite cannot be
  // aggregated: any outer object gives CLASS_E_NOAGGREGATION.
  virtual HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** out) = 0;
  // Keeps the server library loaded (true) or gives that lock back (false).
  virtual HRESULT LockServer(bool lock) = 0;

 protected:
  ~IClassFactory() = default;
};

namespace detail {
template <class T>
concept HasFinalConstruct = requires(T& t) {
  { t.finalConstruct() } -> std::same_as<HRESULT>;
};
}  // namespace detail

// The class object of T: creates T with its default constructor, runs T::finalConstruct() when
// T has one (a failure destroys the new object and is returned), then asks it for the
// requested interface. The factory itself does not hold its module while only the module's
// cache refers to it; each further reference does.
template <class T>
class ClassFactory final : public IClassFactory {
 public:
  HRESULT QueryInterface(const IID& iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
    AddRef();
    *out = static_cast<IClassFactory*>(this);
    return S_OK;
  }
  uint32_t AddRef() override {
    const uint32_t n = refs_.fetch_add(1) + 1;
    if (n == 2) detail::lockModule();
    return n;
  }
  uint32_t Release() override {
    const uint32_t n = refs_.fetch_sub(1) - 1;
    if (n == 1) detail::unlockModule();
    if (n == 0) delete this;
    return n;
  }

  HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    T* object = nullptr;
    try {
      object = new T();
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    } catch (const std::exception& e) {
      return reportError(E_FAIL, iid, "class factory", e.what());
    }
    object->AddRef();  // guard reference while the object finishes its construction
    HRESULT hr = S_OK;
    if constexpr (detail::HasFinalConstruct<T>) hr = object->finalConstruct();
    if (succeeded(hr)) hr = object->QueryInterface(iid, out);
    object->Release();  // destroys the object when construction or the query failed
    return hr;
  }

  HRESULT LockServer(bool lock) override {
    lock ? detail::lockModule() : detail::unlockModule();
    return S_OK;
  }

 private:
  std::atomic<uint32_t> refs_{0};
};

}  // namespace platform::com
