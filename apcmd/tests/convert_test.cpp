// The conversion into the recorder command file: sub-command kinds, the tt records with their
// sequence numbers, the JUMP target, every fault listed with nothing written, a failed write
// keeping the old file, the log, and where the tt tables are found.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include "apcmd/core/CmdTemplates.h"
#include "apcmd/core/ConvertEngine.h"
#include "apcmd/tests/ApcmdFixture.h"
#include "common/ttdb/ttcv3db.h"
#include "platform/registry/registry.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/PathUtil.h"
#include "ulvolib/Utility/winregs.h"

namespace qvapcmd {
namespace {

using testing::fs::path;
using testing::ReadFile;
using testing::WriteFile;

// A tt record as the recorder file holds it: the length counting the zero byte, a blank, the
// text without the zero byte.
std::string Record(const std::string& text) { return std::to_string(text.size() + 1) + " " + text; }

class ApcmdConvert : public testing::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    WriteFile(folder / "ttcmd_v5.csv", testing::kTtCommands);
    WriteFile(folder / "ttprm_v5.csv", testing::kTtParams);
    ASSERT_TRUE(engine.table.LoadText(testing::kPcTable));
    ASSERT_TRUE(engine.LoadTtDatabase({}));
    pcPath = folder / "seq.APF";
    drpPath = folder / "SEQUENCE.DAT";
  }
  bool Convert(const std::string& pcText) {
    WriteFile(pcPath, pcText);
    engine.results.clear();
    return engine.Convert(pcPath.string(), drpPath.string());
  }
  CQVAPCmdDlg2 engine;
  path pcPath, drpPath;
};

TEST_F(ApcmdConvert, GoldenRecorderFile) {
  const std::string pcText =
      "; auto-pilot sequence of the test\r\n"
      "STOP -1 \r\n"
      "UPDATE_DRIVE \r\n"
      "PLAYRATE 30 \r\n"
      "CSEGINC LOOP \r\n"
      "BLOCK 0F \r\n"
      "SAVE M2 \r\n"
      "JUMP 4 \r\n";
  ASSERT_TRUE(Convert(pcText)) << ::testing::PrintToString(engine.results);
  const std::string expected =
      "MODE 000:STOP STOP -1\r\n"
      "TTCMD 001:UPDATE_DRIVE " + Record("'L' 'S' 0 5 \"L_UPDTDRV\" 30") + "\r\n" +
      "TTCMD 002:PLAYRATE " + Record("'G' 'S' 1 5 \"G_PLAYRATE\" 9 \"30\"") + "\r\n" +
      "TTCMD 003:CSEGINC " + Record("'L' 'S' 2 5 \"L_SEGCMOD_R\" 38 \"1\"") + "\r\n" +
      "SEGINC 003:CSEGINC \r\n" +
      "TTCMD 004:BLOCK " + Record("'R' 'S' 3 5 \"R_BLOCK\" 18 15") + "\r\n" +
      "TTCMD 005:SAVE " + Record("'L' 'S' 4 5 \"L_SAVEFILE\" 35 \"2\"") + "\r\n" +
      "WAITSAVE 005:SAVE PKVD M2\r\n" +
      "JUMP 006:JUMP 5\r\n";
  EXPECT_EQ(ReadFile(drpPath), expected);
  EXPECT_EQ(engine.results, std::vector<std::string>{"convert Success."});
  EXPECT_EQ(ReadFile(folder / "apcmd_error.log"), "convert Success.\r\n");

  const path out = testing::OutputFolder();
  WriteFile(out / "QVCMD.APF", pcText);
  WriteFile(out / "SEQUENCE.DAT", ReadFile(drpPath));
}

TEST_F(ApcmdConvert, FaultsOfTheFileAreAllListedAndNothingIsWritten) {
  WriteFile(drpPath, "old\r\n");
  EXPECT_FALSE(Convert("STOP -1\r\nFLY\r\nPLAYRATE\r\nCSEGINC STOP\r\nJUMP 9\r\n"));
  const std::vector<std::string> expected = {
      "An error was detected.",
      pcPath.string(),
      "Please confirm the following contents.",
      "unknown command line(2):FLY",
      "The number of the parameters is wrong.[ Correction of errors : 1 / 0 ] line(3):PLAYRATE",
      "the parameter is out of a range.:STOP->NORMAL,LOOP line(4):CSEGINC STOP",
      "the parameter is out of a range. line(5):JUMP 9",
      "convert Failed",
  };
  EXPECT_EQ(engine.results, expected);
  EXPECT_EQ(ReadFile(drpPath), "old\r\n");
  std::string log;
  for (const std::string& line : expected) log += line + "\r\n";
  EXPECT_EQ(ReadFile(folder / "apcmd_error.log"), log);
  WriteFile(testing::OutputFolder() / "apcmd_error.log", log);
}

// A number argument that is not wholly a number of its kind ("abc", "7x") is refused naming its
// line, as every other fault of the file is; the old recorder file stays and no success is told.
// Whole numbers with a sign or the hexadecimal prefix pass.
TEST_F(ApcmdConvert, ArgumentsThatAreNoNumbersAreRefusedNamingTheLine) {
  struct Case {
    const char* line;
    const char* argument;
  } refused[] = {{"PLAYRATE abc", "abc"}, {"STOP 7x", "7x"}, {"PLAYRATE 3.5", "3.5"}, {"PLAYRATE -", "-"},
                 {"BLOCK 1G", "1G"},     {"JUMP 0x1", "0x1"}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.line);
    WriteFile(drpPath, "old\r\n");
    EXPECT_FALSE(Convert(std::string("STOP -1\r\n") + c.line + "\r\n"));
    const std::vector<std::string> expected = {
        "An error was detected.",
        pcPath.string(),
        "Please confirm the following contents.",
        "the parameter is not a number.:" + std::string(c.argument) + " line(2):" + c.line,
        "convert Failed",
    };
    EXPECT_EQ(engine.results, expected);
    EXPECT_EQ(ReadFile(drpPath), "old\r\n");
  }
  EXPECT_TRUE(Convert("PLAYRATE -30\r\nPLAYRATE +30\r\nBLOCK 0x0F\r\n")) << ::testing::PrintToString(engine.results);
  EXPECT_EQ(engine.results, std::vector<std::string>{"convert Success."});
}

TEST_F(ApcmdConvert, ExpansionFaultsAreListedAndDoNotUseASequenceNumber) {
  // Two tt commands before and after a failed one get the numbers 0 and 1.
  EXPECT_FALSE(Convert("PLAYRATE 1\r\nINQ\r\nNOSUCH\r\nTWO 1 2\r\nODD\r\nBLOCK FF\r\nSTOP 3\r\n"));
  const std::vector<std::string> expected = {
      "Line(2): An undefined command[G_ONLYINQ] is described.",
      "Line(3): An undefined command[L_NOSUCH] is described.",
      "Line(4): The number of the parameters is wrong.[ Correction of errors : 1 / 2 ]",
      "ASSERT Failed.",
      "Line(6): [R_BLOCK] : the parameter is out of a range.:255->0 - 15",
      "convert Failed",
  };
  EXPECT_EQ(engine.results, expected);
  EXPECT_FALSE(testing::fs::exists(drpPath));

  std::string text;
  ASSERT_TRUE(engine.ConvertTtArgs("G_PLAYRATE", {"7"}, 1, text));
  EXPECT_EQ(text, Record("'G' 'S' 1 5 \"G_PLAYRATE\" 9 \"7\""));
  EXPECT_FALSE(engine.ConvertTtArgs("L_SEGCMOD_R", {"2"}, 2, text));
  EXPECT_EQ(text, "[L_SEGCMOD_R] : the parameter is out of a range.:2->0,1");
}

TEST_F(ApcmdConvert, AFailedWriteKeepsTheOldFile) {
  WriteFile(drpPath, "old\r\n");
  platform::window::MessageBoxScript boxes;
  struct rlimit old {};
  ::getrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 24;
  ::setrlimit(RLIMIT_FSIZE, &small);
  WriteFile(pcPath, "PLAYRATE 30\r\n");
  engine.results.clear();
  const bool converted = engine.Convert(pcPath.string(), drpPath.string());
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, SIG_DFL);
  EXPECT_FALSE(converted);
  EXPECT_EQ(engine.results, (std::vector<std::string>{"Save Failed Auto pilot command file(DRP).", "convert Failed"}));
  EXPECT_EQ(ReadFile(drpPath), "old\r\n");
}

TEST_F(ApcmdConvert, WhereTheTtTablesAreFound) {
  namespace reg = platform::registry;
  const path store = folder / "registry";
  const char* before = std::getenv("TORMAVEX_REGISTRY_DIR");
  const std::string previous = before ? before : "";
  ::setenv("TORMAVEX_REGISTRY_DIR", store.c_str(), 1);
  platform::window::MessageBoxScript boxes;
  const path elsewhere = folder / "elsewhere";
  testing::fs::create_directories(elsewhere);
  testing::fs::rename(folder / "ttcmd_v5.csv", elsewhere / "cmd.csv");

  EXPECT_FALSE(engine.LoadTtDatabase({}));
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "TT command definition file is not found.\n" + (folder / "ttcmd_v5.csv").string());

  reg::Key key;
  ASSERT_EQ(reg::createKey(reg::Root::LocalMachine, "SOFTWARE\\vey\\ZELO_V5", key), 0);
  ulvo::CRWReg("SOFTWARE\\vey\\ZELO_V5").WriteString("TtCmdDb", (elsewhere / "cmd.csv").string());
  EXPECT_TRUE(engine.LoadTtDatabase({}));
  EXPECT_EQ(engine.cmdPath, (elsewhere / "cmd.csv").string());

  boxes.clear();
  EXPECT_FALSE(engine.LoadTtDatabase(elsewhere.string() + "/"));  // a folder given: no registry
  EXPECT_EQ(boxes.calls()[0].text, "TT command definition file is not found.\n" + (elsewhere / "ttcmd_v5.csv").string());
  testing::fs::copy(elsewhere / "cmd.csv", elsewhere / "ttcmd_v5.csv");
  boxes.clear();
  EXPECT_FALSE(engine.LoadTtDatabase(elsewhere.string() + "/"));
  EXPECT_EQ(boxes.calls()[0].text, "TT parameter definition file is not found.\n" + (elsewhere / "ttprm_v5.csv").string());
  WriteFile(elsewhere / "ttprm_v5.csv", "1,L_NONE,v,,,,,0,,TEXT,,,,,\n");
  boxes.clear();
  EXPECT_FALSE(engine.LoadTtDatabase(elsewhere.string() + "/"));
  EXPECT_NE(boxes.calls()[0].text.find("cannot found L_NONE into ttcmd.csv"), std::string::npos);
  if (previous.empty())
    ::unsetenv("TORMAVEX_REGISTRY_DIR");
  else
    ::setenv("TORMAVEX_REGISTRY_DIR", previous.c_str(), 1);
}

class ApcmdShippedTables : public testing::ProgramFolderTest {};

TEST_F(ApcmdShippedTables, EveryTemplateConverts) {
  // The PC command table and the V5 tables as the build puts them beside the program.
  const std::string bin = ulvo::GetModuleFolder() + "../bin/";
  CQVAPCmdDlg2 engine;
  ASSERT_TRUE(engine.table.Load(bin + "qvpccmd.csv"));
  EXPECT_TRUE(engine.table.Rejected().empty()) << ::testing::PrintToString(engine.table.Rejected());
  ASSERT_TRUE(engine.LoadTtDatabase(bin));
  std::string pcText;
  for (const std::string& line : CommandTemplates()) {
    ASSERT_NE(engine.table.Find(line.substr(0, line.find(' '))), nullptr) << line;
    if (line.rfind("JUMP ", 0) != 0) pcText += line + " \r\n";  // a JUMP ends the file: last
  }
  pcText += "P_COMMENT \"comment text\"\r\nR_COMMENT x\r\nOSD_STYLE 1\r\nJUMP 0\r\n";
  WriteFile(folder / "all.APF", pcText);
  EXPECT_TRUE(engine.Convert((folder / "all.APF").string(), (folder / "SEQUENCE.DAT").string()))
      << ::testing::PrintToString(engine.results);
  const std::string drp = ReadFile(folder / "SEQUENCE.DAT");
  EXPECT_NE(drp.find("TTCMD 019:CAMSEL_CMD "), std::string::npos) << drp;
  EXPECT_EQ(drp.substr(drp.size() - 17), "JUMP 023:JUMP 0\r\n");
}

}  // namespace
}  // namespace qvapcmd
