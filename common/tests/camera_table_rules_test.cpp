// The download diagnostician's rules of the camera table and its model table: its own file
// name, no camera-number field, JD cameras without an address kept as lines, other cameras
// loaded with their lines kept, and the long ZR codes.

#include <gtest/gtest.h>

#include "common/CameraModels.h"
#include "common/CameraTable.h"
#include "common/tests/logs_test_util.h"

namespace {

using logs_test::ReadFile;
using logs_test::TempDir;
using logs_test::WriteFile;
using pelmora::CameraModelSet;
using pelmora::CTormavexJdTbl;
using pelmora::CTormavexJdTblRules;
using pelmora::CTormavexJdtblParam;

TEST(CameraTableRules, DiagnosticianKeepsEveryLineItDoesNotList) {
  TempDir dir;
  const std::string path = dir / "TORMAVEXjd.tbl";
  WriteFile(path,
            "# cameras\n"
            "front,192.168.0.10,jdt4,12\n"
            "noaddr,,jdzr5,3\n"   // JD without an address: a line only
            "side,10.0.0.2,qv5 ,4\n"  // another series: loaded, line kept
            "unit,10.0.0.3,jdp5,5,1\n"  // five fields: a line only
            "back,10.0.0.4,jdzr3,6\n");
  CTormavexJdTbl table(CTormavexJdTblRules::Diagnostician());
  ASSERT_TRUE(table.Load(path));
  ASSERT_EQ(table.entries.size(), 3u);
  EXPECT_EQ(table.entries[0].name, "front");
  EXPECT_EQ(table.entries[1].name, "side");
  EXPECT_EQ(table.entries[2].name, "back");
  const std::map<int, std::string> held = {
      {1, "# cameras"}, {3, "noaddr,,jdzr5,3"}, {4, "side,10.0.0.2,qv5 ,4"}, {5, "unit,10.0.0.3,jdp5,5,1"}};
  EXPECT_EQ(table.heldLines, held);

  // The dialogs replace the entries by their JD list before writing: the kept lines stay in
  // place and the list fills the free lines.
  table.entries = {CTormavexJdtblParam("new", "jdt4", "10.0.0.9", "7", 1, 0, -1, ""),
                   table.entries[0]};
  ASSERT_TRUE(table.Save(path));
  EXPECT_EQ(ReadFile(path),
            "# cameras\n"
            "new,10.0.0.9,jdt4,7\n"
            "noaddr,,jdzr5,3\n"
            "side,10.0.0.2,qv5 ,4\n"
            "unit,10.0.0.3,jdp5,5,1\n"
            "front,192.168.0.10,jdt4,12\n");
}

TEST(CameraTableRules, DefaultFileAndMissingFile) {
  CTormavexJdTbl main;
  CTormavexJdTbl diag(CTormavexJdTblRules::Diagnostician());
  EXPECT_NE(main.DefaultPath().find("/TORMAVEX.tbl"), std::string::npos);
  EXPECT_NE(diag.DefaultPath().find("/TORMAVEXjd.tbl"), std::string::npos);
  TempDir dir;
  EXPECT_FALSE(diag.Load(dir / "none.tbl"));
  EXPECT_EQ(diag.LastErrorText(), "No Camera Registration.\n(" + (dir / "none.tbl") + " was not found.)");
}

TEST(CameraTableRules, DiagnosticianModelNames) {
  struct Row {
    const char* code;
    const char* name;
  };
  for (const Row& r : {Row{"jdzr3", "ZR-3"}, Row{"jdzr4", "ZR-4"}, Row{"jdzr5", "ZR-5"}, Row{"jdzr6", "ZR-6"},
                       Row{"jdt4", "T4"}, Row{"jdq5", "ZR-5(QN3unit)"}, Row{"qv5 ", "DE-5"}}) {
    EXPECT_EQ(pelmora::ModelNameFromCode(r.code, CameraModelSet::kDiagnostician), r.name) << r.code;
    EXPECT_EQ(pelmora::CodeFromModelName(r.name, CameraModelSet::kDiagnostician), r.code) << r.name;
  }
  // The main program's short ZR codes are unknown to the diagnostician and stay as they are,
  // so a table written by the main program keeps its codes.
  EXPECT_EQ(pelmora::ModelNameFromCode("jdr3", CameraModelSet::kDiagnostician), "jdr3");
  EXPECT_EQ(pelmora::CodeFromModelName("ZR-3"), "jdr3");
  EXPECT_EQ(pelmora::ModelNameFromCode("qv1f", CameraModelSet::kDiagnostician), "qv1f");
  EXPECT_EQ(pelmora::CodeFromModelName("QV-1F", CameraModelSet::kDiagnostician), "QV-1F");
  EXPECT_EQ(pelmora::ModelNameFromCode("jdzr3"), "jdzr3");
}

}  // namespace
