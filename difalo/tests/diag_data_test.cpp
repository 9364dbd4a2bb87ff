// Result rows, their texts in both forms, the title lines and the diagnosis log file.

#include "difalo/core/DiagData.h"

#include <gtest/gtest.h>

#include "difalo/core/Texts.h"
#include "difalo/tests/DifaloTestEnv.h"

namespace difalo {
namespace {

using testing::DifaloTestEnv;
using testing::ReadFileText;

CDiagData Row(uint32_t ms, uint64_t transferred) {
  CDiagData row;
  row.number = 1;
  row.SetStartTime(ulvo::LocalTime{2026, 12, 17, 10, 0, 0});
  row.node = 1;
  row.cid = "3";
  row.cameraName = "CAM1";
  row.diagnosticSize = 100ull << 20;
  row.transferredSize = transferred;
  row.retriesBefore = 5;
  row.retriesAfter = 7;
  row.StartTiming(4000000000u);
  row.UpdateElapsed(4000000000u + ms);  // across the counter's wrap
  return row;
}

TEST(DiagData, RowTextsInBothForms) {
  SetLanguage(1033);
  const CDiagData row = Row(2500, 100ull << 20);
  EXPECT_EQ(row.elapsed, 2u);
  EXPECT_EQ(row.FormatResultRow(false),
            "   1 CAM1            100.0 MB  100.0 MB  00:00:02 40.0 MB/s      5     2     7");
  EXPECT_EQ(row.FormatResultRow(true),
            "2026/12/17 10:00:00,CAM1           ,3   ,100.0 MB ,100.0 MB ,00:00:02,40.0 MB/s ,    5,    2,    7");
  EXPECT_EQ(FormatResultHeader(false),
            "No. Camera Name     Diagnostic size transmission size Lapsed time MByte/Sec  FC-AL Retry count(Before Now "
            "After)");
  EXPECT_EQ(FormatResultHeader(true),
            "Diagnostic start time,Camera Name    ,CID ,Diagnostic size,transmission size,Lapsed time,MByte/Sec "
            ",FC-AL Retry count(Before Now After)");
  // A name longer than its column is written whole.
  CDiagData longName = row;
  longName.cameraName = "A-very-long-camera-name";
  EXPECT_EQ(longName.FormatResultRow(true).substr(20, 25), "A-very-long-camera-name,3");
}

TEST(DiagData, ElapsedSecondsAndRate) {
  struct Case {
    uint32_t ms;
    uint64_t bytes;
    uint32_t seconds;
    const char* rate;
  };
  for (const Case& c : {Case{999, 1 << 20, 0, "1.0 MB/s"}, Case{1999, 4 << 20, 1, "2.0 MB/s"},
                        Case{0, 1 << 20, 0, "0.0 MB/s"}, Case{3000, 0, 3, "0.0 MB/s"}}) {
    const CDiagData row = Row(c.ms, c.bytes);
    EXPECT_EQ(row.elapsed, c.seconds) << c.ms;
    EXPECT_EQ(FormatRateText(row.GetRate()), c.rate) << c.ms;
  }
  // A download under one second still shows its rate.
  EXPECT_GT(Row(400, 1 << 20).GetRate(), 0.0);
  // A counter reset during the download: no negative retries.
  CDiagData reset = Row(1000, 1);
  reset.retriesAfter = 0;
  EXPECT_EQ(reset.GetRetryDuring(), 0);

  EXPECT_EQ(FormatElapsedText(0), "00:00:00");
  EXPECT_EQ(FormatElapsedText(3725), "01:02:05");
  EXPECT_EQ(FormatElapsedText(360000), "100:00:00");
  EXPECT_EQ(FormatSizeText(1572864), "1.5 MB");
}

TEST(DiagData, LogFileAppendsWithCrLf) {
  SetLanguage(1033);
  const std::string path = DifaloTestEnv::Get().Folder("logs") + "/FCD20261217100000.log";
  {
    CCreateLogFile log;
    ASSERT_TRUE(log.Open(path, "2026/12/17 10:00:00"));
    EXPECT_TRUE(log.WriteLine(Row(2500, 100ull << 20).FormatResultRow(true)));
  }
  {
    CCreateLogFile log;
    ASSERT_TRUE(log.Open(path, "2026/12/17 11:00:00"));
  }
  const std::string header = std::string(CCreateLogFile::kHeaderLine) + "\r\n";
  EXPECT_EQ(ReadFileText(path),
            "2026/12/17 10:00:00\r\n" + header +
                "2026/12/17 10:00:00,CAM1           ,3   ,100.0 MB ,100.0 MB ,00:00:02,40.0 MB/s ,    5,    2,    "
                "7\r\n"
                "2026/12/17 11:00:00\r\n" +
                header);
  CCreateLogFile missing;
  EXPECT_FALSE(missing.Open(DifaloTestEnv::Get().Root() + "/no/such/folder/x.log", "t"));
  EXPECT_FALSE(missing.WriteLine("x"));
}

}  // namespace
}  // namespace difalo
