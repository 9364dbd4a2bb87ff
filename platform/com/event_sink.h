#pragma once
// EventSink<Derived>: a client's receiver of one event interface, with its members in a
// DispatchTable (Derived provides `static const DispatchTable<Derived>& members()`):
//
//   class CZeloV6Events : public EventSink<CZeloV6Events> {
//    public:
//     CZeloV6Events() : EventSink(DIID__IZeloV6CtrlEvents) {}
//     static const DispatchTable<CZeloV6Events>& members();
//     HRESULT OnConnected(int32_t status);
//   };
//
// Events the table does not list are answered with DISP_E_MEMBERNOTFOUND, which the firing
// source ignores. A sink that checks its arguments by hand overrides Invoke instead.

#include "platform/com/dispatch_table.h"

namespace platform::com {

template <class Derived>
class EventSink : public DispatchObject<Derived, IDispatch> {
 protected:
  explicit EventSink(const IID& eventIid) : eventIid_(eventIid) {}
  void* queryOther(const IID& iid) override {
    return iid == eventIid_ ? static_cast<IDispatch*>(this) : nullptr;
  }

 private:
  const IID eventIid_;
};

}  // namespace platform::com
