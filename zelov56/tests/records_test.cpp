// Request, response and connection records: typed access, copies and their range check, the
// connection record's device text and defaults.

#include <gtest/gtest.h>

#include "zelov56/IF2TT/ZeloFParam.h"

namespace zelov56 {
namespace {

TEST(ZeloRecords, TypedAccessorsRefuseOtherTypes) {
  const ZeloFuncParamS nullText(1502, static_cast<const char*>(nullptr), -1);
  EXPECT_EQ(nullText.nType, ZFP_TEXT);
  EXPECT_EQ(nullText.GetText(), "");
  EXPECT_THROW(nullText.GetLong(), ZeloParamError);
  EXPECT_THROW(ZeloFuncParamN(5001, -1).GetText(), ZeloParamError);
  try {
    ZeloFuncParamN(5001, -1).GetQuad();
    FAIL();
  } catch (const ZeloParamError& e) {
    EXPECT_EQ(e.message, "ZeloParamError");
    EXPECT_EQ(e.code, 0);
  }

  ZeloFuncParamQ quad(1505, 0x89ABCDEF, 0x1, -1, 7);
  EXPECT_EQ(quad.GetQuad(), 0x189ABCDEFll);
  EXPECT_EQ(quad.nSeqNo, 7);
  ZeloFuncParamW shortValue(1802, -3, -1);
  EXPECT_EQ(shortValue.GetShort(), -3);
  EXPECT_THROW(shortValue.SetLong(1), ZeloParamError);

  const ZeloFuncParam empty;
  EXPECT_EQ(empty.nType, 0u);
  EXPECT_EQ(empty.nParamID, 0);
  EXPECT_EQ(empty.nStatus, -1);
  EXPECT_EQ(empty.nSeqNo, -1);
  EXPECT_EQ(empty.lValue, -1);
  EXPECT_EQ(empty.pData, nullptr);
}

TEST(ZeloRecords, CopiesCheckTheRange) {
  struct Case {
    int32_t begin, end;
    bool copies;
  } cases[] = {{5, 3, false}, {0, -1, true}, {3, 3, true}, {1, 9, true}};
  for (const Case& c : cases) {
    ZeloFuncParamL record(1, 2, 0);
    record.range = Range<int32_t>(c.begin, c.end);
    if (c.copies) {
      ZeloFuncParam copy(record);
      EXPECT_EQ(copy.range.m_end, c.end);
      EXPECT_EQ(copy.lValue, 2);
    } else {
      EXPECT_THROW(ZeloFuncParam copy(record), Range<int32_t>::illegal);
      ZeloFuncParam assigned;
      assigned = record;  // assignment does not check
      EXPECT_EQ(assigned.range.m_begin, 5);
    }
  }
  ZeloRespParam response(ZeloFuncParamS(1502, "VIEW", 10010), 5, 2);
  EXPECT_EQ(response.nKind, 5);
  EXPECT_EQ(response.nNode, 2);
  EXPECT_EQ(response.strValue, "VIEW");
}

TEST(ZeloRecords, ConnectRecordKeepsFourDeviceCharacters) {
  const ZeloConnectParam fromConnect("wk1x2", 3);
  EXPECT_EQ(fromConnect.strDevType, "wk1x");
  EXPECT_EQ(fromConnect.nCameraID, 3);
  EXPECT_EQ(fromConnect.nCmdPort, 0);
  EXPECT_EQ(fromConnect.nDataPort, 0);
  EXPECT_EQ(fromConnect.nLivePort, 0);
  EXPECT_TRUE(fromConnect.strHost.empty());
  EXPECT_EQ(fromConnect.HeadList, std::list<uint32_t>{1});
  EXPECT_EQ(fromConnect.strExtra, std::string(6, '\0'));
  EXPECT_EQ(ZeloConnectParam("wk1", 1).strDevType, "wk1");

  ZeloConnectParam fromSearch("jdt6", 9, 100, 101, 102, 1, {3, 0});
  fromSearch.strHost = "127.0.0.1";
  const ZeloConnectParam copy(fromSearch);
  EXPECT_EQ(copy.nLivePort, 102);
  EXPECT_EQ(copy.strHost, "127.0.0.1");
  EXPECT_EQ(copy.HeadList, (std::list<uint32_t>{3, 0}));
}

}  // namespace
}  // namespace zelov56
