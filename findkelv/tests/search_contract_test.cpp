// The discovery object's search contract, with a scripted search in place of the network,
// SCSI and iSCSI dialogs: events raised inside the call and in table order, the values the
// dialog is given, calls from inside an event handler, and AbortFind.

#include <gtest/gtest.h>

#include "findkelv/CFindKelvCtrl.h"
#include "findkelv/tests/FindKelvTestKit.h"

namespace findkelv::testing {
namespace {

using namespace platform::com;

struct Fixture {
  ComPtr<CCFindKelvCtrl> object = makeObject<CCFindKelvCtrl>();
  ComPtr<Sink> sink = makeObject<Sink>();
  std::vector<int32_t> probed;
  int32_t seenRetries = -100, seenTimeOut = -100, seenKind = -100;
  Fixture() {
    object->SetDialogFactory([this](int32_t type, CFindOwner& owner) -> std::unique_ptr<CFindListDlg> {
      auto dlg = std::make_unique<ScriptedDlg>(owner, type, &probed);
      dlg->onSearch = [this](ScriptedDlg& d) {
        seenRetries = d.retries;
        seenTimeOut = d.timeOut;
        seenKind = d.ConnectionKind();
      };
      return dlg;
    });
    Advise(object->asUnknown(), *sink);
  }
};

TEST(FindKelvSearch, RaisesFoundDeviceInTableOrderThenEndedFindInsideTheCall) {
  Fixture f;
  Table table(std::vector<std::string>{"127.0.0.1", "10.0.0.9", "127.000.000.002"});
  ASSERT_EQ(f.object->StartFind(table.SimpleAddress()), S_OK);
  EXPECT_EQ(f.sink->events, (std::vector<std::string>{"found:0", "found:2", "ended"}));
  EXPECT_EQ(table.Simple()[0].status, 1);
  EXPECT_EQ(table.Simple()[1].status, 0);
  EXPECT_STREQ(table.Simple()[2].address, "127.0.0.2");
  EXPECT_FALSE(f.object->Searching());

  // The extended table: status 0 and a head count for the found entry, 5 for the other.
  f.sink->events.clear();
  Table ex(std::vector<std::vector<std::string>>{{"JD3A", "1", "10.1.1.1"}, {"JD3A", "2", "127.0.0.3"}});
  ASSERT_EQ(f.object->StartFindEx(ex.ExtendedAddress()), S_OK);
  EXPECT_EQ(f.sink->events, (std::vector<std::string>{"found:1", "ended"}));
  EXPECT_EQ(ex.Extended()[0].status, kStatusNoCamera);
  EXPECT_EQ(ex.Extended()[1].status, kStatusFound);
  EXPECT_EQ(ex.Extended()[1].headCount, 1);
}

TEST(FindKelvSearch, EmptyOrNullTableEndsOnceAndOtherTypesRunNothing) {
  Fixture f;
  Table empty(std::vector<std::string>{});
  ASSERT_EQ(f.object->StartFind(empty.SimpleAddress()), S_OK);
  ASSERT_EQ(f.object->StartFindEx(0), S_OK);
  EXPECT_EQ(f.sink->events, (std::vector<std::string>{"ended", "ended"}));
  EXPECT_TRUE(f.probed.empty());

  f.sink->events.clear();
  for (int32_t type : {7, -1, 3}) {
    f.object->put_ConnectionType(type);
    Table table(std::vector<std::string>{"127.0.0.1"});
    EXPECT_EQ(f.object->StartFind(table.SimpleAddress()), S_OK);
    EXPECT_EQ(table.Simple()[0].status, 12345) << type;
  }
  EXPECT_TRUE(f.sink->events.empty());
}

TEST(FindKelvSearch, GivesTheDialogItsKindAndBoundsNegativeValues) {
  Fixture f;
  Table table(std::vector<std::string>{});
  f.object->put_ConnectionType(kConnectionIScsi);
  f.object->put_MaxRetry(1000);
  f.object->put_TimeOutValue(250);
  f.object->StartFind(table.SimpleAddress());
  EXPECT_EQ(f.seenKind, kConnectionIScsi);
  EXPECT_EQ(f.seenRetries, 255);
  EXPECT_EQ(f.seenTimeOut, 250);

  f.object->put_MaxRetry(-4);
  f.object->put_TimeOutValue(-300);
  f.object->StartFind(table.SimpleAddress());
  EXPECT_EQ(f.seenRetries, 0);
  EXPECT_EQ(f.seenTimeOut, 0);
  int32_t value = 0;
  f.object->get_MaxRetry(&value);
  EXPECT_EQ(value, -4);  // the stored value itself stays as given
}

TEST(FindKelvSearch, StartFindFromAHandlerReturnsAtOnceWithoutDisturbingTheSearch) {
  Fixture f;
  Table inner(std::vector<std::string>{"127.0.0.9"});
  int nested = 0;
  f.sink->onEvent = [&](DISPID id, int32_t) {
    if (id != DISPID_FoundDevice) return;
    ++nested;
    EXPECT_EQ(f.object->StartFind(inner.SimpleAddress()), S_OK);
    EXPECT_EQ(f.object->StartFindEx(inner.SimpleAddress()), S_OK);
  };
  Table table(std::vector<std::string>{"127.0.0.1", "127.0.0.2"});
  ASSERT_EQ(f.object->StartFind(table.SimpleAddress()), S_OK);
  EXPECT_EQ(nested, 2);
  EXPECT_EQ(f.sink->events, (std::vector<std::string>{"found:0", "found:1", "ended"}));
  EXPECT_STREQ(inner.Simple()[0].address, "127.0.0.9");
  EXPECT_EQ(inner.Simple()[0].status, 12345);
  EXPECT_EQ(f.probed, (std::vector<int32_t>{0, 1}));
}

TEST(FindKelvSearch, AbortFindFromAHandlerStopsWithoutEndedFind) {
  Fixture f;
  f.sink->onEvent = [&](DISPID id, int32_t idx) {
    if (id == DISPID_FoundDevice && idx == 1) {
      EXPECT_EQ(f.object->AbortFind(), S_OK);
    }
  };
  Table table(std::vector<std::string>{"127.0.0.1", "127.0.0.2", "127.0.0.3", "10.0.0.1"});
  ASSERT_EQ(f.object->StartFind(table.SimpleAddress()), S_OK);
  EXPECT_EQ(f.sink->events, (std::vector<std::string>{"found:0", "found:1"}));
  EXPECT_EQ(table.Simple()[2].status, -1);
  EXPECT_EQ(table.Simple()[3].status, -1);
  EXPECT_FALSE(f.object->Searching());
  // Without a search, AbortFind does nothing and the next search runs whole.
  EXPECT_EQ(f.object->AbortFind(), S_OK);
  f.sink->onEvent = nullptr;
  f.sink->events.clear();
  ASSERT_EQ(f.object->StartFind(table.SimpleAddress()), S_OK);
  EXPECT_EQ(f.sink->events.back(), "ended");
}

TEST(FindKelvSearch, AFailingSinkDoesNotKeepTheOthersFromTheEvent) {
  Fixture f;
  ComPtr<Sink> second = makeObject<Sink>();
  f.sink->onEvent = [](DISPID, int32_t) { throw std::runtime_error("sink fails"); };
  Advise(f.object->asUnknown(), *second);
  Table table(std::vector<std::string>{"127.0.0.1"});
  ASSERT_EQ(f.object->StartFind(table.SimpleAddress()), S_OK);
  EXPECT_EQ(second->events, (std::vector<std::string>{"found:0", "ended"}));
}

}  // namespace
}  // namespace findkelv::testing
