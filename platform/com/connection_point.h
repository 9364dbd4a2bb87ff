#pragma once
// Connection points: how an object fires events to the sinks its clients advise on it.
//
// The event interface of a source is a dispatch interface: a sink answers QueryInterface for the
// event interface id with an IDispatch-derived pointer, and each event is one Invoke of that
// pointer by the event's dispatch id.

#include <mutex>
#include <span>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/com/dispatch.h"

namespace platform::com {

inline constexpr IID IID_IConnectionPointContainer =
    makeGuid("{B196B284-BAB4-101A-B69C-00AA00341D07}");
inline constexpr IID IID_IConnectionPoint = makeGuid("{B196B286-BAB4-101A-B69C-00AA00341D07}");

class IConnectionPointContainer;

struct ConnectData {
  ComPtr<IUnknown> sink;
  uint32_t cookie = 0;
};

class IConnectionPoint : public IUnknown {
 public:
  static constexpr const IID& iid = IID_IConnectionPoint;
  virtual HRESULT GetConnectionInterface(IID* out) = 0;
  virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** out) = 0;
  virtual HRESULT Advise(IUnknown* sink, uint32_t* cookie) = 0;
  virtual HRESULT Unadvise(uint32_t cookie) = 0;
  // A snapshot of the advised sinks (each held) with their cookies.
  virtual HRESULT EnumConnections(std::vector<ConnectData>* out) = 0;

 protected:
  ~IConnectionPoint() = default;
};

class IConnectionPointContainer : public IUnknown {
 public:
  static constexpr const IID& iid = IID_IConnectionPointContainer;
  virtual HRESULT EnumConnectionPoints(std::vector<ComPtr<IConnectionPoint>>* out) = 0;
  // The point for event interface `iid`; CONNECT_E_NOCONNECTION and null when there is none.
  virtual HRESULT FindConnectionPoint(const IID& iid, IConnectionPoint** out) = 0;

 protected:
  ~IConnectionPointContainer() = default;
};

// One connection point, held as a member of the object that fires the events (the container);
// it shares the container's reference count.
//
// Sinks live in slots: the first Advise makes room for 4, a full list doubles its room, a new
// sink takes the first empty slot and its cookie is the slot's index + 1. Unadvise empties the
// slot (cookie 0, beyond the room or already empty: CONNECT_E_NOCONNECTION); emptied slots are
// reused and the room never shrinks. A sink without the event interface is refused with
// CONNECT_E_CANNOTCONNECT. The slot list is guarded, so events may be fired on one thread while
// sinks are advised on another; no lock is held while a sink runs.
class ConnectionPoint final : public IConnectionPoint {
 public:
  ConnectionPoint(IConnectionPointContainer& container, const IID& eventIid)
      : container_(container), eventIid_(eventIid) {}
  ConnectionPoint(const ConnectionPoint&) = delete;
  ConnectionPoint& operator=(const ConnectionPoint&) = delete;
  ~ConnectionPoint();

  HRESULT QueryInterface(const IID& iid, void** out) override;
  uint32_t AddRef() override { return container_.AddRef(); }
  uint32_t Release() override { return container_.Release(); }
  HRESULT GetConnectionInterface(IID* out) override;
  HRESULT GetConnectionPointContainer(IConnectionPointContainer** out) override;
  HRESULT Advise(IUnknown* sink, uint32_t* cookie) override;
  HRESULT Unadvise(uint32_t cookie) override;
  HRESULT EnumConnections(std::vector<ConnectData>* out) override;

  const IID& eventIid() const { return eventIid_; }

  // Fires event `id` with `args` (declaration order) to every advised sink in slot order,
  // synchronously: each sink gets its own copy of the arguments, a sink's failure does not stop
  // the others. Returns the number of sinks called.
  size_t fire(DISPID id, const std::vector<Variant>& args = {});

 private:
  IConnectionPointContainer& container_;
  const IID eventIid_;
  mutable std::mutex lock_;
  std::vector<ComPtr<IDispatch>> slots_;
};

// FindConnectionPoint over an object's points.
HRESULT findConnectionPoint(std::span<ConnectionPoint* const> points, const IID& iid,
                            IConnectionPoint** out);
HRESULT enumConnectionPoints(std::span<ConnectionPoint* const> points,
                             std::vector<ComPtr<IConnectionPoint>>* out);

// Client side: advises `sink` on the point of `source` for `eventIid`, or removes it.
HRESULT advise(IUnknown* source, const IID& eventIid, IUnknown* sink, uint32_t* cookie);
HRESULT unadvise(IUnknown* source, const IID& eventIid, uint32_t cookie);

}  // namespace platform::com
