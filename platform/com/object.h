#pragma once
// Object<Derived, Interfaces...>: the reference counting and interface lookup of a component
// object, so that a class only implements its interfaces' members:
//
//   class CThing : public Object<CThing, IThing, ISupportErrorInfo> { ... };
//   ComPtr<CThing> thing = makeObject<CThing>();
//
// QueryInterface answers IUnknown, each listed interface and IDispatch when a listed interface
// derives from it; queryOther may add interfaces held by members (they share this object's
// count). The count is atomic, so references may be taken and dropped on any thread. Every
// living object counts as a lock on its module (the program or server library it belongs to),
// which DllCanUnloadNow reports.

#include <atomic>
#include <type_traits>
#include <utility>

#include "platform/com/com_ptr.h"
#include "platform/com/dispatch.h"

#define TVX_COM_LOCAL __attribute__((visibility("hidden")))

namespace platform::com {

namespace detail {
// Lock count of the module that this code is linked into (each server library has its own).
TVX_COM_LOCAL void lockModule();
TVX_COM_LOCAL void unlockModule();
TVX_COM_LOCAL long moduleLockCount();

template <class I, class Self>
void* matchInterface(Self* self, const IID& iid) {
  if (iid == I::iid) return static_cast<I*>(self);
  if constexpr (std::is_base_of_v<IDispatch, I> && !std::is_same_v<IDispatch, I>) {
    if (iid == IID_IDispatch) return static_cast<IDispatch*>(static_cast<I*>(self));
  }
  return nullptr;
}
}  // namespace detail

template <class Derived, class First, class... Rest>
class Object : public First, public Rest... {
 public:
  HRESULT QueryInterface(const IID& iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    void* p = nullptr;
    if (iid == IID_IUnknown) {
      p = static_cast<IUnknown*>(static_cast<First*>(this));
    } else {
      p = detail::matchInterface<First>(this, iid);
      ((p = p ? p : detail::matchInterface<Rest>(this, iid)), ...);
      if (!p) p = queryOther(iid);
    }
    if (!p) return E_NOINTERFACE;
    AddRef();
    *out = p;
    return S_OK;
  }
  uint32_t AddRef() override { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }
  uint32_t Release() override {
    const uint32_t n = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (n == 0) delete this;
    return n;
  }

  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // This object as IUnknown (no reference added); its identity for comparisons.
  IUnknown* asUnknown() { return static_cast<IUnknown*>(static_cast<First*>(this)); }

 protected:
  Object() { detail::lockModule(); }
  virtual ~Object() { detail::unlockModule(); }

  // Interfaces beyond the listed ones (for example a connection point member). The pointer
  // returned must share this object's reference count; return null for unknown ids.
  virtual void* queryOther(const IID&) { return nullptr; }

 private:
  std::atomic<uint32_t> refs_{0};
};

// Creates an object and returns the first reference to it. Throws what the constructor throws
// (std::bad_alloc included).
template <class T, class... Args>
ComPtr<T> makeObject(Args&&... args) {
  return ComPtr<T>(new T(std::forward<Args>(args)...));
}

}  // namespace platform::com
