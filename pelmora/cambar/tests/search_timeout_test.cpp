// The QV camera search's time-out: a tick of the bar's search timer ends the search of every V5
// node still searching, and the manager then reports the end of the search to the bar.
#include <gtest/gtest.h>

#include "common/camctl/CamDevice.h"
#include "common/camctl/ZeloManage.h"
#include "common/camctl/tests/CamCtlTestEnv.h"
#include "pelmora/cambar/tests/CamBarFakes.h"

namespace cambar_test {
namespace {

using namespace pelmora;
using namespace pelmora::cambar;
using camctl_test::CamCtlTestEnv;

TEST(ZeloBarSearch, SearchTimerEndsTheQvSearchStillRunning) {
  CamCtlTestEnv::UseFakeServers();  // servers that connect nowhere: the node keeps searching
  BarFixture f;
  std::vector<Posted> seen;
  f.bar->observer = [&](UINT m, WPARAM w, LPARAM l) { seen.push_back({m, w, l}); };
  auto* manager = dynamic_cast<CZeloV5Manage*>(f.v5->Manager());
  ASSERT_NE(manager, nullptr);
  manager->StartSearchConnection({CZeloV5Device("qv5 ", 3, "127.0.0.1", 0xFFFF, 0, 0, 1, -1)});
  ASSERT_EQ(manager->NodeCount(), 1u);
  ASSERT_TRUE(manager->IsSearchConnecting());
  EXPECT_TRUE(f.bar->StartQvSearchTimer());  // its tick comes after 10 s; the test ticks it below
  auto searchEnds = [&] {
    return std::count_if(seen.begin(), seen.end(), [](const Posted& p) { return p.message == App(0x416); });
  };
  PumpFor(30);
  EXPECT_EQ(searchEnds(), 0);

  // Another timer of the bar leaves the search alone.
  f.bar->OnMessage(platform::window::WM_TIMER, kTimerLivePoll, 0);
  EXPECT_TRUE(manager->IsSearchConnecting());

  f.bar->OnMessage(platform::window::WM_TIMER, kTimerV5Search, 0);
  EXPECT_FALSE(manager->IsSearchConnecting());
  ASSERT_TRUE(PumpUntil([&] { return searchEnds() == 1; }));
}

}  // namespace
}  // namespace cambar_test
