// The node manager's driver of the discovery component, against a small discovery object that
// records what it is told and marks the addresses it "finds".

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/com/dispatch_table.h"
#include "zeloax3/FindKelvDriver.h"

namespace zeloax3 {
namespace {

using namespace platform::com;

class FakeFindKelv : public DispatchObject<FakeFindKelv, IDispatch> {
 public:
  static const DispatchTable<FakeFindKelv>& members() {
    static const auto table = DispatchTable<FakeFindKelv>()
                                  .propPut(1, "TimeOutValue", &FakeFindKelv::put_TimeOut)
                                  .propPut(2, "MaxRetry", &FakeFindKelv::put_MaxRetry)
                                  .propPut(3, "ConnectionType", &FakeFindKelv::put_Type)
                                  .method(4, "StartFind", &FakeFindKelv::StartFind);
    return table;
  }
  HRESULT put_TimeOut(int32_t v) { return Note("TimeOutValue", v); }
  HRESULT put_MaxRetry(int32_t v) { return Note("MaxRetry", v); }
  HRESULT put_Type(int32_t v) { return Note("ConnectionType", v); }
  // The table travels as a pointer-sized value; addresses on 127.0.0.x answer.
  HRESULT StartFind(int64_t address) {
    auto* entry = reinterpret_cast<findkelv::FindDevice*>(static_cast<intptr_t>(address));
    for (; entry->address; ++entry) {
      entry->status = std::strncmp(entry->address, "127.0.0.", 8) == 0 ? 1 : 0;
      ++searched;
    }
    return S_OK;
  }

  std::vector<std::string> calls;
  int searched = 0;

 private:
  HRESULT Note(const char* name, int32_t v) {
    calls.push_back(std::string(name) + "=" + std::to_string(v));
    return S_OK;
  }
};

TEST(FindKelvDriver, PutsTheSettingsAndMarksTheTable) {
  ComPtr<FakeFindKelv> fake(new FakeFindKelv());
  CFindKelvDriver driver(ComPtr<IDispatch>(static_cast<IDispatch*>(fake.get())));
  driver.SetConnectionType(0);
  driver.SetMaxRetry(3);
  driver.SetTimeOutValue(500);
  std::string addresses[] = {"127.0.0.1", "10.1.1.1", "127.0.0.2"};
  std::vector<findkelv::FindDevice> table;
  for (std::string& a : addresses) table.push_back({a.data(), 0});
  table.push_back({});  // the closing entry
  driver.StartFind(table.data());
  EXPECT_EQ(fake->calls,
            (std::vector<std::string>{"ConnectionType=0", "MaxRetry=3", "TimeOutValue=500"}));
  EXPECT_EQ(fake->searched, 3);
  EXPECT_EQ(table[0].status, 1);
  EXPECT_EQ(table[1].status, 0);
  EXPECT_EQ(table[2].status, 1);

  // A failing call raises; a driver without an object does nothing.
  ComPtr<FakeFindKelv> other(new FakeFindKelv());
  CFindKelvDriver wrong(ComPtr<IDispatch>(static_cast<IDispatch*>(other.get())));
  EXPECT_THROW(wrong.invoke(9, DISPATCH_METHOD), ComException);
  CFindKelvDriver none;
  EXPECT_NO_THROW(none.StartFind(table.data()));
}

}  // namespace
}  // namespace zeloax3
