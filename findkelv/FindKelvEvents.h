#pragma once
// The event side of the discovery object: _ICFindKelvCtrlEvents raised to every connected sink
// in connection order, on the calling thread. A failing sink does not keep the others from the
// event; the sinks' results are not looked at. `T` is the object that holds the connection
// point (its EventConnections()).

#include <cstdint>
#include <exception>
#include <vector>

#include "findkelv/FindKelvIds.h"
#include "findkelv/FindOwner.h"
#include "platform/com/connection_point.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace findkelv {

template <class T>
class CProxy_ICFindKelvCtrlEvents : public CFindOwner {
 public:
  void Fire_EndedFind() override { Fire(DISPID_EndedFind); }
  void Fire_FoundDevice(int32_t idx) override { Fire(DISPID_FoundDevice, {platform::com::Variant(idx)}); }

 protected:
  ~CProxy_ICFindKelvCtrlEvents() = default;

 private:
  void Fire(platform::com::DISPID id, std::vector<platform::com::Variant> args = {}) {
    using namespace platform::com;
    std::vector<ConnectData> sinks;
    if (failed(static_cast<T*>(this)->EventConnections().EnumConnections(&sinks))) return;
    for (const ConnectData& connection : sinks) {
      ComPtr<IDispatch> sink;
      if (failed(connection.sink->QueryInterface(DIID__ICFindKelvCtrlEvents, sink.put()))) continue;
      DispParams params{args};
      Variant result;
      try {
        sink->Invoke(id, DISPATCH_METHOD, params, &result, nullptr, nullptr);
      } catch (const std::exception& e) {
        ulvo::DebugOutput("CCFindKelvCtrl: event %d: sink %u failed: %s\n", id, connection.cookie, e.what());
      } catch (...) {
        ulvo::DebugOutput("CCFindKelvCtrl: event %d: sink %u failed\n", id, connection.cookie);
      }
    }
  }
};

}  // namespace findkelv
