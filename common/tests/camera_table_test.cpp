#include "common/CameraTable.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "common/CameraModels.h"
#include "common/tests/logs_test_util.h"
#include "ulvolib/Utility/StringTableText.h"

namespace {

using logs_test::ReadFile;
using logs_test::TempDir;
using logs_test::WriteFile;
using pelmora::CTormavexJdTbl;
using pelmora::CTormavexJdtblParam;

CTormavexJdtblParam Camera(const std::string& name, const std::string& code,
                           const std::string& ip, const std::string& cid, int camNo = -1) {
  return CTormavexJdtblParam(name, code, ip, cid, 1, 0, camNo, "");
}

TEST(CameraTable, CommentsAndRejectedLinesStayInPlace) {
  TempDir dir;
  const std::string path = dir / "TORMAVEX.tbl";
  WriteFile(path,
            "# cameras\r\n"
            "  front , 192.168.0.10 , jdr5 , 0012  \r\n"
            "\r\n"
            "side,,qv8 ,0003\r\n"
            "three,fields,only\r\n"
            "cam1,,jdr5,0012\r\n"          // JD series needs an address
            "x,10.0.0.1,zz9,1\r\n"         // no known series
            ",10.0.0.1,qv8,1\r\n"          // no name
            "vk,10.0.0.2,voka,7\r\n"
            "hd,,p1v1,5\r\n");
  CTormavexJdTbl table;
  ASSERT_TRUE(table.Load(path));
  ASSERT_EQ(table.entries.size(), 4u);
  EXPECT_EQ(table.entries[0].name, "front");
  EXPECT_EQ(table.entries[0].ipAddress, "192.168.0.10");
  EXPECT_EQ(table.entries[0].devType, "jdr5");
  EXPECT_EQ(table.entries[0].cid, "0012");
  EXPECT_EQ(table.entries[0].flag, 1);
  EXPECT_EQ(table.entries[0].camNo, -1);
  EXPECT_EQ(table.entries[1].devType, "qv8");
  EXPECT_EQ(table.entries[1].ipAddress, "");
  EXPECT_EQ(table.entries[2].devType, "voka");
  EXPECT_EQ(table.entries[3].devType, "p1v1");
  const std::map<int, std::string> held = {{1, "# cameras"},
                                           {4, "three,fields,only"},
                                           {5, "cam1,,jdr5,0012"},
                                           {6, "x,10.0.0.1,zz9,1"},
                                           {7, ",10.0.0.1,qv8,1"}};
  EXPECT_EQ(table.heldLines, held);

  ASSERT_TRUE(table.Save(path));
  EXPECT_EQ(ReadFile(path),
            "# cameras\n"
            "front,192.168.0.10,jdr5,0012\n"
            "side, ,qv8,0003\n"
            "three,fields,only\n"
            "cam1,,jdr5,0012\n"
            "x,10.0.0.1,zz9,1\n"
            ",10.0.0.1,qv8,1\n"
            "vk,10.0.0.2,voka,7\n"
            "hd, ,p1v1,5\n");
}

TEST(CameraTable, EntriesFillTheFreeLineNumbers) {
  TempDir dir;
  const std::string path = dir / "t.tbl";
  // Adding a camera to one comment and two cameras: it goes to line 4.
  WriteFile(path, "; list\na,1.1.1.1,qv8,1\nb,1.1.1.2,qv5,2\n");
  CTormavexJdTbl table;
  ASSERT_TRUE(table.Load(path));
  table.entries.push_back(Camera("c", "qv1 ", "", "3"));
  ASSERT_TRUE(table.Save(path));
  EXPECT_EQ(ReadFile(path), "; list\na,1.1.1.1,qv8,1\nb,1.1.1.2,qv5,2\nc, ,qv1 ,3\n");

  // Removing both cameras between two comments leaves their lines empty.
  WriteFile(path, "# one\na,1.1.1.1,qv8,1\nb,1.1.1.2,qv5,2\n/ four\n");
  ASSERT_TRUE(table.Load(path));
  table.entries.clear();
  ASSERT_TRUE(table.Save(path));
  EXPECT_EQ(ReadFile(path), "# one\n\n\n/ four\n");
}

TEST(CameraTable, ANumberedCameraReadsBack) {
  TempDir dir;
  const std::string path = dir / "t.tbl";
  CTormavexJdTbl table;
  table.entries.push_back(Camera("n", "qv8 ", "10.0.0.5", "0004", 3));
  ASSERT_TRUE(table.Save(path));
  EXPECT_EQ(ReadFile(path), "n,10.0.0.5,qv8 ,0004,3\n");
  ASSERT_TRUE(table.Load(path));
  ASSERT_EQ(table.entries.size(), 1u);
  EXPECT_EQ(table.entries[0].camNo, 3);
  EXPECT_EQ(table.entries[0].camNoText, "3");
  // A fifth field that is no camera number keeps the line out of the entries.
  WriteFile(path, "n,10.0.0.5,qv8,0004,9\n");
  ASSERT_TRUE(table.Load(path));
  EXPECT_TRUE(table.entries.empty());
  EXPECT_EQ(table.heldLines.at(1), "n,10.0.0.5,qv8,0004,9");
}

TEST(CameraTable, FilesThatCannotBeOpened) {
  TempDir dir;
  CTormavexJdTbl table;
  table.entries.push_back(Camera("a", "qv8", "", "1"));
  table.heldLines[1] = "# x";
  const std::string missing = dir / "missing.tbl";
  EXPECT_FALSE(table.Load(missing));
  EXPECT_TRUE(table.entries.empty());
  EXPECT_TRUE(table.heldLines.empty());
  EXPECT_EQ(table.LastErrorText(), "No Camera Registration.\n(" + missing + " was not found.)");
  // In the language the program chose for its user interface.
  for (const auto& [language, expected] :
       {std::pair{ulvo::kStringTableJapanese, "カメラが登録されていません。\n(" + missing + " が見つかりません。)"},
        std::pair{ulvo::kStringTableEnglish, "No Camera Registration.\n(" + missing + " was not found.)"}}) {
    ulvo::SetThreadLanguage(language);
    EXPECT_FALSE(table.Load(missing));
    EXPECT_EQ(table.LastErrorText(), expected) << language;
  }
  ulvo::SetThreadLanguage(0);
}

// A table that cannot be written tells why in the program's language: a folder that does not
// exist gives the file that could not be created and the system's reason; a device that takes
// no data (the disk full) gives the file left incomplete.
TEST(CameraTable, TablesThatCannotBeWrittenAreToldInTheProgramsLanguage) {
  TempDir dir;
  CTormavexJdTbl table;
  table.entries.push_back(Camera("a", "qv8", "", "1"));
  const std::string noFolder = dir / "no/such/folder/t.tbl";
  const std::string full = "/dev/full";
  const std::string reason = std::string(": ") + std::strerror(ENOENT) + "\n";
  struct Case {
    int language;
    std::string path, text;
  };
  for (const Case& c : {Case{ulvo::kStringTableEnglish, noFolder, "Can't open\n" + noFolder + reason},
                        Case{ulvo::kStringTableJapanese, noFolder, "ファイルを開けません。\n" + noFolder + reason},
                        Case{ulvo::kStringTableEnglish, full, "Can't write\n" + full + "\n"},
                        Case{ulvo::kStringTableJapanese, full, "ファイルに書き込めません。\n" + full + "\n"}}) {
    SCOPED_TRACE(c.text);
    ulvo::SetThreadLanguage(c.language);
    EXPECT_FALSE(table.Save(c.path));
    EXPECT_EQ(table.LastErrorText(), c.text);
  }
  ulvo::SetThreadLanguage(0);
  // A table written whole clears the last notice.
  EXPECT_TRUE(table.Save(dir / "t.tbl"));
  EXPECT_EQ(table.LastErrorText(), "");
}

TEST(CameraTable, LookupNamePrefersAHeadMatch) {
  CTormavexJdTbl table;
  table.entries = {Camera("first", "qv8", "", "0003"), Camera("second", "qv8 ", "", "0003 "),
                   Camera("head", "P1V1", "", "H7"), Camera("third", "qv8", "", "0003")};
  CTormavexJdtblParam cam = Camera("", "qv8", "", "0003");
  EXPECT_EQ(table.LookupName(cam), "third");  // the last code match wins
  cam.SetHeadKindFromText("P1V1");
  cam.id = "H7";
  EXPECT_EQ(table.LookupName(cam), "head");  // a head match ends the walk

  CTormavexJdTbl empty;
  EXPECT_EQ(empty.LookupName(Camera("", "qv8", "", "3")), "qv8 0003");
  EXPECT_EQ(empty.LookupName(Camera("", "jdr5", "", "12345")), "jdr512345");

  CTormavexJdTbl mine;
  mine.entries = {Camera("old", "qv8", "", "0003"), Camera("x", "qv5", "", "9")};
  mine.RenameAll(table);
  EXPECT_EQ(mine.entries[0].name, "third");
  EXPECT_EQ(mine.entries[1].name, "qv5 0009");
}

TEST(CameraTable, SeriesAndHeadTests) {
  struct Case {
    const char* code;
    bool jd, qv, wk, head, qv5;
  };
  const Case cases[] = {
      {"jdr5", true, false, false, false, false}, {"jhq5", true, false, false, false, false},
      {"JDR5", false, false, false, false, false}, {"QV8 ", false, true, false, false, false},
      {"qv5f", false, true, false, false, true},  {"Wk1 ", false, false, true, false, false},
      {"p1v1", false, false, false, true, false}, {"ys-hed", false, false, false, true, false},
      {"Q-HEDX", false, false, false, false, false}, {"q", false, false, false, false, false},
      {"", false, false, false, false, false},
  };
  for (const auto& c : cases) {
    const CTormavexJdtblParam e = Camera("n", c.code, "", "1");
    EXPECT_EQ(e.IsJdSeries(), c.jd) << c.code;
    EXPECT_EQ(e.IsQvSeries(), c.qv) << c.code;
    EXPECT_EQ(e.IsWkSeries(), c.wk) << c.code;
    EXPECT_EQ(e.IsHeadModel(), c.head) << c.code;
    EXPECT_EQ(e.IsQv5Model(), c.qv5) << c.code;
  }

  CTormavexJdtblParam qv = Camera("n", "qv8", "", "1");
  EXPECT_EQ(qv.headKind, 5);
  EXPECT_EQ(qv.GetHeadKindText(), "");
  qv.SetHeadKindFromText("B1S4");
  EXPECT_TRUE(qv.IsQvHeadB1S4());
  EXPECT_TRUE(qv.IsQvWithHead());
  EXPECT_EQ(qv.GetHeadKindText(), "B1S4");
  qv.SetHeadKindFromText("other");
  EXPECT_EQ(qv.headKind, 4);
  qv.SetHeadKind(1);
  EXPECT_TRUE(qv.IsBodyModel());
  EXPECT_FALSE(qv.IsQvWithHead());
  qv.SetHeadKind(9);
  EXPECT_EQ(qv.headKind, 5);
  EXPECT_EQ(Camera("n", "qv8", "", "1", 8).camNoText, "8");
  EXPECT_EQ(Camera("n", "qv8", "", "1", 9).camNoText, "");
}

TEST(CameraModels, CodesNamesAndDisplayTexts) {
  EXPECT_EQ(pelmora::ModelNameFromCode(" qv1 "), "QV-1");
  EXPECT_EQ(pelmora::ModelNameFromCode("jhq5"), "ZR-5G(QN3unit)");
  EXPECT_EQ(pelmora::ModelNameFromCode(" unknown "), "unknown");
  EXPECT_EQ(pelmora::CodeFromModelName("QV-1"), "qv1 ");
  EXPECT_EQ(pelmora::CodeFromModelName(" none "), "NONE");
  EXPECT_EQ(pelmora::CodeFromModelName("  Mystery 9 "), "Mystery 9");

  EXPECT_TRUE(pelmora::IsZr5UnitCode("jdq5"));
  EXPECT_FALSE(pelmora::IsZr5UnitCode("jdr5"));
  EXPECT_FALSE(pelmora::IsZr5UnitCode("jd"));
  EXPECT_TRUE(pelmora::IsZrCode("jdr5"));
  EXPECT_TRUE(pelmora::IsZrCode("jhp5"));
  EXPECT_FALSE(pelmora::IsZrCode("jd3"));
  EXPECT_FALSE(pelmora::IsZrCode(""));

  struct Case {
    const char* code;
    const char* text;
    const char* hyphen;
  };
  const Case cases[] = {
      {"jd3r", "jd T3R", "jd-T3R"},   {"jd3", "jd T3", "jd-T3"},
      {"jdu5", "jd ZR5(QSunit)", "jd-ZR5"}, {"jhq5", "jd ZR5G(QN3unit)", "jd-ZR5G"},
      {"voka", "VOKA Eye", "voka"},   {"vi", "vi", "vi"},
      {"qv1 ", "QV-1", "QV-1"},       {"qv8", "DA-8", "DA-8"},
      {"qv8x", "qv8x", "qv8x"},       {"qv3 ", "QV-3", "QV-3"},
      {"wk1 ", "WK-1", "WK-1"},       {"zz", "zz", "zz"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pelmora::GetCameraModelText(c.code), c.text) << c.code;
    EXPECT_EQ(pelmora::GetCameraModelTextHyphen(c.code), c.hyphen) << c.code;
  }

  int rows = 0;
  for (const auto* row = pelmora::CameraModelTable(); row->code[0]; ++row) ++rows;
  EXPECT_EQ(rows, 32);
}

}  // namespace
