#pragma once
// What the discovery tests share: an event sink that records the events and can act from
// inside a handler, a scripted search in which addresses on 127.x answer, and a device table
// that owns its texts.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "findkelv/EchoService.h"
#include "findkelv/FindDeviceTable.h"
#include "findkelv/FindListDlg.h"
#include "platform/com/com.h"

namespace findkelv::testing {

using platform::com::DISPID;
using platform::com::HRESULT;

class Sink : public platform::com::Object<Sink, platform::com::IDispatch> {
 public:
  HRESULT GetIDsOfNames(std::span<const std::string_view>, std::span<DISPID>) override;
  HRESULT Invoke(DISPID id, platform::com::DispatchFlags flags, platform::com::DispParams& params,
                 platform::com::Variant* result, platform::com::ExcepInfo* excep, unsigned* argErr) override;
  // "found:<idx>" and "ended", in arrival order.
  std::vector<std::string> events;
  // Runs inside the handler of every event, after it was recorded.
  std::function<void(DISPID id, int32_t idx)> onEvent;

 protected:
  void* queryOther(const platform::com::IID& iid) override;
};

// Connects `sink` to the object's event interface; the cookie.
uint32_t Advise(platform::com::IUnknown* object, Sink& sink);

// A search in which an address (or, in an extended table, the address) starting with "127."
// answers; every probe is recorded.
class ScriptedDlg : public CFindListDlg {
 public:
  ScriptedDlg(CFindOwner& owner, int32_t kind, std::vector<int32_t>* probed = nullptr)
      : CFindListDlg(owner, kind), probed_(probed) {}
  void Search() override;
  int16_t CheckDevice(void* record, int32_t targetId) override;
  std::string GetFirstColumnCaption() const override { return "Host Name"; }
  // Runs inside Search before the first probe (the window exists then when there is one).
  std::function<void(ScriptedDlg&)> onSearch;

 private:
  std::vector<int32_t>* probed_;
};

// An echo service in which addresses answer when the hop limit reaches their distance (no hop
// limit reaches all); every request is recorded.
class ScriptedEcho : public CEchoService {
 public:
  std::map<std::string, int> hops;  // address -> router hops to it
  struct Request {
    std::string address;
    std::optional<uint8_t> hopLimit;
  };
  std::vector<Request> requests;
  int open = 0;
  bool refuseOpen = false;

  int Open(int& error) override;
  bool Echo(int handle, uint32_t address, std::optional<uint8_t> hopLimit, const std::string& payload,
            uint32_t timeoutMs) override;
  void Close(int handle) override;
};

// An owner of a find dialog that records the events and can act from a FoundDevice handler.
struct RecordingOwner : CFindOwner {
  std::vector<std::string> events;
  std::function<void(int32_t)> onFound;
  void Fire_EndedFind() override { events.push_back("ended"); }
  void Fire_FoundDevice(int32_t idx) override {
    events.push_back("found:" + std::to_string(idx));
    if (onFound) onFound(idx);
  }
};

// A device table with its own texts; Simple() and Extended() end with the null record.
class Table {
 public:
  explicit Table(std::vector<std::string> addresses);
  // Rows of device type, serial number and address.
  explicit Table(std::vector<std::vector<std::string>> rows);
  FindDevice* Simple() { return simple_.data(); }
  FindDeviceEx* Extended() { return extended_.data(); }
  int64_t SimpleAddress() { return static_cast<int64_t>(reinterpret_cast<intptr_t>(Simple())); }
  int64_t ExtendedAddress() { return static_cast<int64_t>(reinterpret_cast<intptr_t>(Extended())); }

 private:
  std::vector<std::vector<char>> texts_;
  std::vector<FindDevice> simple_;
  std::vector<FindDeviceEx> extended_;
  char* Keep(const std::string& text);
};

}  // namespace findkelv::testing
