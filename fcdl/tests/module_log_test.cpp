// The control's module-wide debug log: an invalid recording date-time is written to it once,
// in the shared log's line layout, before the parse throws.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "common/DebugLog.h"
#include "fcdl/RecordingTime.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"

namespace fcdl {
namespace {

using jd_pkvd_fc::testing::ReadFile;
using jd_pkvd_fc::testing::TempDir;

TEST(FcdlModuleLog, AnInvalidRecordingTimeIsLoggedOnceBeforeItThrows) {
  TempDir dir;
  pelmora::SdbgLog& log = pelmora::SdbgLog::Instance();
  ASSERT_TRUE(log.InitFromIni(dir.Path(), "usrmisc.log", "usrmisc.ini"));
  EXPECT_EQ(log.MaxSize(), 50000u);  // no usrmisc.ini: the default limits
  EXPECT_EQ(log.BackupCount(), 5);
  EXPECT_THROW(ParseRecordingTime("030229000000", "0", "1", 2, true), pelmora::AbsTime::Invalid_arg);
  EXPECT_NO_THROW(ParseRecordingTime("040229000000", "0", "1", 2, true));
  const std::vector<uint8_t> bytes = ReadFile(dir.File("usrmisc.log"));
  const std::string text(bytes.begin(), bytes.end());
  const std::regex line(R"(\d{2}/\d{2}/\d{2} \d{2}:\d{2}:\d{2} \S+ datetime\.cpp line:\d+, code:0x0003000\d\n)");
  EXPECT_TRUE(std::regex_match(text, line)) << text;
}

}  // namespace
}  // namespace fcdl
