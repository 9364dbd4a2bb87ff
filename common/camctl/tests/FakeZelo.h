#pragma once
// A fake camera server (CamCtlFakeServer.so) for what the camera stand-in cannot be made to do:
// scripted immediate results and failures, events with any arguments (wrong types, unknown
// dispatch ids, event 23 on the V5 interface). It registers under the servers' ProgIDs
// ("ZeloV6.ZeloV6Ctrl", "ZeloV5.ZeloV5Ctrl") with classes of its own; a test registers it (or
// the real server) before the manager creates its nodes.
//
// Every call is logged as one text: "Name(arg,arg)" for methods, "Name=value" for property puts.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/dispatch.h"

namespace camctl_test {

class IFakeZelo {
 public:
  // Fires event `id` with `args` (declaration order) to every advised sink; the HRESULTs of
  // the sinks' Invoke, in advise order.
  virtual std::vector<platform::com::HRESULT> Fire(platform::com::DISPID id,
                                                   std::vector<platform::com::Variant> args) = 0;
  virtual std::vector<std::string> Calls() = 0;
  virtual void ClearCalls() = 0;
  // What member `id` returns from now on (methods and property gets).
  virtual void SetResult(platform::com::DISPID id, platform::com::Variant value) = 0;
  // Member `id` fails from now on with `hr` (DISP_E_EXCEPTION carries `description`).
  virtual void SetFailure(platform::com::DISPID id, platform::com::HRESULT hr,
                          const std::string& description) = 0;
  // What Get(parameter) returns.
  virtual void SetParameterText(int16_t parameter, const std::string& text) = 0;
  virtual size_t SinkCount() = 0;
  virtual bool IsV6() const = 0;
  // Every property put since the last ClearCalls: dispid, the value's variant type and text.
  struct Put {
    platform::com::DISPID id;
    uint16_t vt;
    std::string text;
  };
  virtual std::vector<Put> Puts() = 0;

 protected:
  ~IFakeZelo() = default;
};

// Exported by the library (C linkage): the live fake objects in creation order.
using FakeZeloCountFn = int (*)();
using FakeZeloAtFn = IFakeZelo* (*)(int index);
// The next fake object made fails member `id` with `hr` from its start.
using FakeZeloFailInNextFn = void (*)(platform::com::DISPID id, platform::com::HRESULT hr);

}  // namespace camctl_test
