#include "platform/com/connection_point.h"

#include <new>

namespace platform::com {

ConnectionPoint::~ConnectionPoint() = default;

HRESULT ConnectionPoint::QueryInterface(const IID& iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (iid != IID_IUnknown && iid != IID_IConnectionPoint) return E_NOINTERFACE;
  AddRef();
  *out = static_cast<IConnectionPoint*>(this);
  return S_OK;
}

HRESULT ConnectionPoint::GetConnectionInterface(IID* out) {
  if (!out) return E_POINTER;
  *out = eventIid_;
  return S_OK;
}

HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** out) {
  if (!out) return E_POINTER;
  container_.AddRef();
  *out = &container_;
  return S_OK;
}

HRESULT ConnectionPoint::Advise(IUnknown* sink, uint32_t* cookie) {
  if (cookie) *cookie = 0;
  if (!sink || !cookie) return E_POINTER;
  ComPtr<IDispatch> events;
  if (const HRESULT hr = sink->QueryInterface(eventIid_, events.put()); failed(hr))
    return hr == E_NOINTERFACE ? CONNECT_E_CANNOTCONNECT : hr;
  std::lock_guard guard(lock_);
  try {
    if (slots_.empty()) slots_.resize(4);
    size_t slot = 0;
    while (slot < slots_.size() && slots_[slot]) ++slot;
    if (slot == slots_.size()) slots_.resize(slots_.size() * 2);
    slots_[slot] = std::move(events);
    *cookie = static_cast<uint32_t>(slot + 1);
  } catch (const std::bad_alloc&) {
    return CONNECT_E_ADVISELIMIT;  // the sink reference is dropped with `events`
  }
  return S_OK;
}

HRESULT ConnectionPoint::Unadvise(uint32_t cookie) {
  ComPtr<IDispatch> released;  // released after the lock is given back
  std::lock_guard guard(lock_);
  if (cookie == 0 || cookie > slots_.size() || !slots_[cookie - 1]) return CONNECT_E_NOCONNECTION;
  released = std::move(slots_[cookie - 1]);
  return S_OK;
}

HRESULT ConnectionPoint::EnumConnections(std::vector<ConnectData>* out) {
  if (!out) return E_POINTER;
  out->clear();
  std::lock_guard guard(lock_);
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i]) out->push_back({ComPtr<IUnknown>(slots_[i].get()), static_cast<uint32_t>(i + 1)});
  }
  return S_OK;
}

size_t ConnectionPoint::fire(DISPID id, const std::vector<Variant>& args) {
  size_t count = 0;
  {
    std::lock_guard guard(lock_);
    count = slots_.size();
  }
  size_t called = 0;
  for (size_t i = 0; i < count; ++i) {
    ComPtr<IDispatch> sink;
    {
      std::lock_guard guard(lock_);
      if (i < slots_.size()) sink = slots_[i];
    }
    if (!sink) continue;
    DispParams params{args};
    Variant result;
    sink->Invoke(id, DISPATCH_METHOD, params, &result, nullptr, nullptr);  // failures ignored
    ++called;
  }
  return called;
}

HRESULT findConnectionPoint(std::span<ConnectionPoint* const> points, const IID& iid,
                            IConnectionPoint** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  for (ConnectionPoint* p : points) {
    if (p->eventIid() == iid) {
      p->AddRef();
      *out = p;
      return S_OK;
    }
  }
  return CONNECT_E_NOCONNECTION;
}

HRESULT enumConnectionPoints(std::span<ConnectionPoint* const> points,
                             std::vector<ComPtr<IConnectionPoint>>* out) {
  if (!out) return E_POINTER;
  out->clear();
  for (ConnectionPoint* p : points) out->emplace_back(p);
  return S_OK;
}

HRESULT advise(IUnknown* source, const IID& eventIid, IUnknown* sink, uint32_t* cookie) {
  if (cookie) *cookie = 0;
  if (!source) return E_POINTER;
  ComPtr<IConnectionPointContainer> container;
  if (const HRESULT hr = source->QueryInterface(IID_IConnectionPointContainer, container.put());
      failed(hr))
    return hr;
  ComPtr<IConnectionPoint> point;
  if (const HRESULT hr = container->FindConnectionPoint(eventIid, point.putTyped()); failed(hr))
    return hr;
  return point->Advise(sink, cookie);
}

HRESULT unadvise(IUnknown* source, const IID& eventIid, uint32_t cookie) {
  if (!source) return E_POINTER;
  ComPtr<IConnectionPointContainer> container;
  if (const HRESULT hr = source->QueryInterface(IID_IConnectionPointContainer, container.put());
      failed(hr))
    return hr;
  ComPtr<IConnectionPoint> point;
  if (const HRESULT hr = container->FindConnectionPoint(eventIid, point.putTyped()); failed(hr))
    return hr;
  return point->Unadvise(cookie);
}

}  // namespace platform::com
