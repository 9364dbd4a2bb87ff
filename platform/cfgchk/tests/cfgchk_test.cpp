#include "platform/cfgchk/cfgchk.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace platform::cfgchk;

TEST(Cfgchk, ChecksPassUnlessNamedToFail) {
  ::unsetenv("TORMAVEX_CFGCHK_FAIL");
  EXPECT_EQ(Chk_TcpDelAckTicks(nullptr, 1), kSettingsAcceptable);
  EXPECT_EQ(Chk_MaximumSGList(nullptr, 1, 1, "/opt/tvx"), kSettingsAcceptable);
  EXPECT_EQ(Chk_iSCSI(nullptr, 0, 1, "/opt/tvx"), kSettingsAcceptable);

  ::setenv("TORMAVEX_CFGCHK_FAIL", "Chk_iSCSI,Chk_TcpDelAckTicks", 1);
  EXPECT_EQ(Chk_TcpDelAckTicks(nullptr, 1), kSettingsUnsuitable);
  EXPECT_EQ(Chk_MaximumSGList(nullptr, 1, 1, "/opt/tvx"), kSettingsAcceptable);
  EXPECT_EQ(Chk_iSCSI(nullptr, 1, 1, "/opt/tvx"), kSettingsUnsuitable);
  ::setenv("TORMAVEX_CFGCHK_FAIL", "all", 1);
  EXPECT_EQ(Chk_MaximumSGList(nullptr, 1, 1, "/opt/tvx"), kSettingsUnsuitable);
  ::unsetenv("TORMAVEX_CFGCHK_FAIL");
}

}  // namespace
