// Synchronisation-hub topology: the hub connection texts of the cameras, the port matching of
// the hub and interface records, and the per-node answers of the topology.

#include <gtest/gtest.h>

#include "common/camctl/KHubInfo.h"

namespace pelmora {
namespace {

TEST(KHubTopology, SplitToken) {
  struct Row {
    const char* text;
    char separator;
    const char* token;
    const char* rest;
  } rows[] = {{"M.0001", '.', "M", "0001"}, {"F.", '.', "F", ""},   {".C", '.', ".C", ""},
              {"C", '/', "C", ""},          {"", '/', "", ""},      {"a/b/c", '/', "a", "b/c"}};
  for (const Row& r : rows) {
    std::string text = r.text;
    EXPECT_EQ(SplitToken(text, r.separator), r.token) << r.text;
    EXPECT_EQ(text, r.rest) << r.text;
  }
}

TEST(KHubTopology, PathTexts) {
  CKHubPathInfo both;
  EXPECT_TRUE(both.Parse("M.0001/F.C/F.D;S.0002/F.D/F.C", "key", "jd9", "table", "name"));
  EXPECT_EQ(both.master.hubId, "0001");
  EXPECT_EQ(both.master.portName, "F");
  EXPECT_EQ(both.master.portIndex, 0);
  EXPECT_EQ(both.master.portDigit, "0");
  EXPECT_TRUE(both.master.IsConnected());
  EXPECT_EQ(both.slave.hubId, "0002");
  EXPECT_EQ(both.slave.portIndex, 1);
  EXPECT_EQ(both.slave.portDigit, "1");
  EXPECT_TRUE(both.slave.IsConnected());
  EXPECT_FALSE(both.masterInterface.IsConnected());  // no port named "-"
  EXPECT_TRUE(both.masterInterface.parsed);
  EXPECT_EQ(both.masterInterface.state, "D");
  EXPECT_EQ(both.key, "key");
  EXPECT_EQ(both.name, "name");

  CKHubPathInfo dash;
  dash.Parse("M.12/-.D/-.C", "", "", "", "");
  EXPECT_EQ(dash.master.hubId, "000C");
  EXPECT_EQ(dash.master.portIndex, 1);
  EXPECT_EQ(dash.master.portName, "-");
  EXPECT_TRUE(dash.master.IsConnected());
  EXPECT_EQ(dash.masterInterface.portIndex, 1);
  EXPECT_TRUE(dash.masterInterface.IsConnected());
  EXPECT_FALSE(dash.slave.parsed);  // a text without ";" and role "M" fills the master only

  CKHubPathInfo slaveOnly;
  slaveOnly.Parse("S.0003/A.C", "", "", "", "");
  EXPECT_FALSE(slaveOnly.master.parsed);
  EXPECT_EQ(slaveOnly.slave.hubId, "0003");
  EXPECT_EQ(slaveOnly.slave.portName, "A");

  CKHubInfo none;
  none.Parse("0004/A.D/B.D");
  EXPECT_TRUE(none.parsed);
  EXPECT_EQ(none.state, "D");
  EXPECT_EQ(none.portIndex, -1);
  EXPECT_FALSE(none.IsConnected());
  EXPECT_EQ(none.portDigit, "");

  // Ports 10 and 11 are named by letters.
  std::string ports = "1";
  for (int i = 0; i < 10; ++i) ports += "/P.D";
  CKHubInfo tenth;
  tenth.Parse(ports + "/P.C");
  EXPECT_EQ(tenth.portDigit, "A");
  CKHubInfo eleventh;
  eleventh.Parse(ports + "/P.D/P.C");
  EXPECT_EQ(eleventh.portDigit, "B");
}

TEST(KHubTopology, NodeAnswersAndSorting) {
  CKHubConnectInfo info;
  EXPECT_EQ(info.Sort(), 0);
  EXPECT_EQ(info.IsMasterConnected(1), -1);
  EXPECT_EQ(info.IsSlaveConnected(1), -1);
  EXPECT_EQ(info.GetMasterHubId(1), "");

  info.Add(1, "M.0001/F.D/F.C;S.0002/F.C", "cam1", "jd9", "t", "n");
  info.Add(2, "M.0005/F.C;S.0002/F.D", "cam2", "jd9", "t", "n");
  info.Add(1, "M.0009/F.D", "other", "jd9", "t", "n");  // the first key of node 1 stays
  EXPECT_EQ(info.IsMasterConnected(1), 1);
  EXPECT_EQ(info.IsSlaveConnected(1), 1);
  EXPECT_EQ(info.GetMasterHubId(1), "0001");
  EXPECT_EQ(info.IsMasterConnected(2), 1);
  EXPECT_EQ(info.IsSlaveConnected(2), 0);
  EXPECT_EQ(info.GetMasterHubId(2), "0005");

  ASSERT_EQ(info.Sort(), 1);
  ASSERT_EQ(info.SortedPaths().size(), 3u);
  EXPECT_EQ(info.SortedPaths().front().key, "other");  // no digits sort first
  EXPECT_EQ(info.SortedPaths().back().key, "cam1");     // "1" + "0" after "0"

  CKHubConnectInfo copy = info;
  info.Clear();
  EXPECT_EQ(info.IsMasterConnected(1), 0);  // the key stays, no path has it
  EXPECT_EQ(info.GetMasterHubId(1), "");
  EXPECT_EQ(copy.IsMasterConnected(2), 1);
  EXPECT_EQ(copy.Paths().size(), 3u);
}

}  // namespace
}  // namespace pelmora
