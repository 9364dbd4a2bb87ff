#include "findkelv/tests/FindKelvTestKit.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include "findkelv/FindKelvIds.h"

namespace findkelv::testing {

using namespace platform::com;

HRESULT Sink::GetIDsOfNames(std::span<const std::string_view>, std::span<DISPID>) { return E_NOTIMPL; }

HRESULT Sink::Invoke(DISPID id, DispatchFlags, DispParams& params, Variant*, ExcepInfo*, unsigned*) {
  int32_t idx = -1;
  if (id == DISPID_FoundDevice) {
    EXPECT_EQ(params.args.size(), 1u);
    if (params.args.size() == 1) {
      EXPECT_EQ(params.args[0].vt(), VT_I4);
      idx = params.args[0].i4();
    }
    events.push_back("found:" + std::to_string(idx));
  } else if (id == DISPID_EndedFind) {
    EXPECT_TRUE(params.args.empty());
    events.push_back("ended");
  } else {
    events.push_back("unknown:" + std::to_string(id));
  }
  if (onEvent) onEvent(id, idx);
  return S_OK;
}

void* Sink::queryOther(const IID& iid) {
  return iid == DIID__ICFindKelvCtrlEvents ? static_cast<IDispatch*>(this) : nullptr;
}

uint32_t Advise(IUnknown* object, Sink& sink) {
  ComPtr<IConnectionPointContainer> container;
  EXPECT_EQ(object->QueryInterface(IConnectionPointContainer::iid, container.put()), S_OK);
  ComPtr<IConnectionPoint> point;
  EXPECT_EQ(container->FindConnectionPoint(DIID__ICFindKelvCtrlEvents, point.putTyped()), S_OK);
  uint32_t cookie = 0;
  EXPECT_EQ(point->Advise(sink.asUnknown(), &cookie), S_OK);
  return cookie;
}

void ScriptedDlg::Search() {
  if (onSearch) onSearch(*this);
  for (size_t i = 0; i < Entries().size(); ++i) {
    if (AbortRequested()) return;
    FindEntry& entry = Entries()[i];
    const int16_t status = CheckDevice(entry.record, static_cast<int32_t>(i));
    const bool found = TableFormOf() == kSimpleTable ? status == 1 : status == kStatusFound;
    entry.state = found ? 1 : 0;
    if (found) FireFoundDevice(static_cast<int32_t>(i));
  }
  Finish();
}

int16_t ScriptedDlg::CheckDevice(void* record, int32_t targetId) {
  if (probed_) probed_->push_back(targetId);
  if (TableFormOf() == kSimpleTable) {
    auto* r = static_cast<FindDevice*>(record);
    r->status = std::string(r->address).starts_with("127.") ? 1 : 0;
    return static_cast<int16_t>(r->status);
  }
  auto* r = static_cast<FindDeviceEx*>(record);
  const bool found = r->address && std::string(r->address).starts_with("127.");
  r->status = found ? kStatusFound : kStatusNoCamera;
  if (found) r->headCount = 1;
  return r->status;
}

int ScriptedEcho::Open(int& error) {
  if (refuseOpen) {
    error = 10055;
    return -1;
  }
  ++open;
  return 7;
}

bool ScriptedEcho::Echo(int handle, uint32_t address, std::optional<uint8_t> hopLimit, const std::string& payload,
                        uint32_t) {
  EXPECT_EQ(handle, 7);
  EXPECT_EQ(payload, "AA55");
  in_addr a{htonl(address)};
  const std::string text = inet_ntoa(a);
  requests.push_back({text, hopLimit});
  auto it = hops.find(text);
  return it != hops.end() && (!hopLimit || *hopLimit >= it->second);
}

void ScriptedEcho::Close(int handle) {
  EXPECT_EQ(handle, 7);
  --open;
}

Table::Table(std::vector<std::string> addresses) {
  texts_.reserve(addresses.size());
  for (const std::string& a : addresses) simple_.push_back(FindDevice{Keep(a), 12345});
  simple_.push_back(FindDevice{});
  extended_.push_back(FindDeviceEx{});
}

Table::Table(std::vector<std::vector<std::string>> rows) {
  texts_.reserve(rows.size() * 3);
  for (const auto& row : rows)
    extended_.push_back(FindDeviceEx{Keep(row.at(0)), Keep(row.at(1)), Keep(row.at(2)), 99, 99});
  extended_.push_back(FindDeviceEx{});
  simple_.push_back(FindDevice{});
}

char* Table::Keep(const std::string& text) {
  texts_.emplace_back(text.begin(), text.end());
  texts_.back().push_back('\0');
  return texts_.back().data();
}

}  // namespace findkelv::testing
