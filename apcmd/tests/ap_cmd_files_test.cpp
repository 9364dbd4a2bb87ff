// The PC command file reader (every fault listed, JUMP ending the file, arguments normalised)
// and the recorder command file (labels, the JUMP target, CR LF lines, a failed write keeping
// the old file).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include "apcmd/core/ApCmdFiles.h"
#include "apcmd/core/PcCmdTable.h"
#include "apcmd/tests/ApcmdFixture.h"
#include "platform/window/MessageBox.h"

namespace qvapcmd {
namespace {

using testing::ProgramFolderTest;

class ApcmdPcFile : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    ASSERT_TRUE(table.LoadText(testing::kPcTable));
    ASSERT_TRUE(table.Rejected().empty());
  }
  bool Read(const std::string& text) { return pc.ReadText(text, table); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const CPcApCmdData& c : pc.commands) names.push_back(c.name);
    return names;
  }
  CQVPcCmdTbl table;
  CPcApCmd pc;
};

TEST_F(ApcmdPcFile, CommentsOnlyAndTokens) {
  EXPECT_FALSE(Read("; nothing\r\n// here\r\n\r\nab\r\n"));
  EXPECT_TRUE(pc.errors.empty());
  EXPECT_TRUE(pc.commands.empty());

  EXPECT_FALSE(Read("STOP  -1\r\n"));  // two blanks make an empty argument
  EXPECT_EQ(pc.errors, std::vector<std::string>{
                           "The number of the parameters is wrong.[ Correction of errors : 1 / 2 ] line(1):STOP  -1"});

  ASSERT_TRUE(Read("P_COMMENT \"a b c\"\r\nBLOCK 1F\nSTOP \t-1 \r\n"));
  EXPECT_EQ(pc.commands[0].args, std::vector<std::string>{"a b c"});  // quotes keep blanks
  EXPECT_EQ(pc.commands[1].args, std::vector<std::string>{"31"});    // HEX as decimal
  EXPECT_EQ(pc.commands[1].argText, "31");
  EXPECT_EQ(pc.commands[2].args, std::vector<std::string>{"-1"});    // a tab is trimmed, not split
  EXPECT_EQ(pc.commands[2].index, 2);
}

TEST_F(ApcmdPcFile, EveryFaultIsListedInFileOrder) {
  const std::string file =
      "; faults\r\n"
      "STOP -1\r\n"
      "FLY 1\r\n"
      "PLAYRATE\r\n"
      "CSEGINC loop\r\n"
      "P_COMMENT 123456789\r\n"
      "JUMP \"\"\r\n"
      "JUMP 5\r\n"
      "STOP -1\r\n";
  EXPECT_FALSE(Read(file));
  const std::vector<std::string> expected = {
      "unknown command line(3):FLY 1",
      "The number of the parameters is wrong.[ Correction of errors : 1 / 0 ] line(4):PLAYRATE",
      "the parameter is out of a range.:loop->NORMAL,LOOP line(5):CSEGINC loop",
      "The length of the character string is beyond a range.: len :[ 9 ] > limit len[ 8 ] line(6):P_COMMENT 123456789",
      "format error line(7):JUMP \"\"",
      "the parameter is out of a range. line(8):JUMP 5",
  };
  EXPECT_EQ(pc.errors, expected);
  // Commands whose arguments failed the check stay in the list; the others are dropped.
  EXPECT_EQ(Names(), (std::vector<std::string>{"STOP", "CSEGINC", "P_COMMENT", "STOP"}));
}

TEST_F(ApcmdPcFile, AValidJumpEndsTheFile) {
  // JUMP 2 as third command fails (only 0 and 1 precede it) and reading goes on; JUMP 0 ends it.
  EXPECT_FALSE(Read("STOP -1\r\nPLAYRATE 30\r\nJUMP 2\r\nJUMP 0\r\nFLY\r\n"));
  EXPECT_EQ(pc.errors, std::vector<std::string>{"the parameter is out of a range. line(3):JUMP 2"});
  EXPECT_EQ(Names(), (std::vector<std::string>{"STOP", "PLAYRATE", "JUMP"}));
  ASSERT_TRUE(Read("STOP -1\r\nPLAYRATE 30\r\nJUMP 0\r\nFLY\r\n"));
  EXPECT_EQ(pc.commands[2].argText, "0");
  EXPECT_FALSE(Read("JUMP 0\r\n"));  // a JUMP as first command never has a target
}

TEST_F(ApcmdPcFile, LabelsAndTheJumpTarget) {
  CPcApCmdData c;
  c.name = "STOP";
  EXPECT_EQ(c.MakeLabel(), "000:STOP");
  c.index = 7;
  c.name = "PLAY";
  EXPECT_EQ(c.MakeLabel(), "007:PLAY");
  c.index = 1234;
  EXPECT_EQ(c.MakeLabel(), "234:PLAY");

  CDrpApCmd drp;
  const int pcOf[] = {0, 1, 1, 2, 2, 3, 3, 4};
  for (int i = 0; i < 8; ++i) {
    CDrpApCmdData d;
    d.index = i;
    d.pcIndex = pcOf[i];
    d.word = i == 7 ? "JUMP" : "W";
    d.label = "L";
    d.paramText = i == 7 ? "3" : "";
    drp.commands.push_back(d);
  }
  drp.ResolveJump();
  EXPECT_EQ(drp.commands.back().paramText, "5");
  drp.commands.back().paramText = "9";  // no command of that PC index
  drp.ResolveJump();
  EXPECT_EQ(drp.commands.back().paramText, "9");
  EXPECT_EQ(drp.commands[0].FormatLine(), "W L \r\n");  // an empty parameter keeps the blank
}

TEST_F(ApcmdPcFile, WritingReplacesTheFileOnlyWhenComplete) {
  const testing::fs::path path = folder / "SEQUENCE.DAT";
  CDrpApCmd drp;
  EXPECT_FALSE(drp.Write(path.string()));  // nothing to write
  EXPECT_FALSE(testing::fs::exists(path));
  for (int i = 0; i < 3; ++i) {
    CDrpApCmdData d;
    d.pcIndex = i;
    d.word = "SLEEP";
    d.label = FormatText("%03d:SLEEP", i);
    d.paramText = std::string(40, '1');
    drp.commands.push_back(d);
  }
  testing::WriteFile(path, "old\r\n");
  // A file size limit below the new file's size makes the write fail part-way.
  platform::window::MessageBoxScript boxes;
  struct rlimit old {};
  ::getrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 64;
  ::setrlimit(RLIMIT_FSIZE, &small);
  const bool written = drp.Write(path.string());
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, SIG_DFL);
  EXPECT_FALSE(written);
  EXPECT_EQ(boxes.calls().size(), 1u);  // the system's message
  EXPECT_EQ(testing::ReadFile(path), "old\r\n");
  size_t files = 0;
  for ([[maybe_unused]] const auto& e : testing::fs::directory_iterator(folder)) ++files;
  EXPECT_EQ(files, 1u);  // no temporary file left

  ASSERT_TRUE(drp.Write(path.string()));
  const std::string text = testing::ReadFile(path);
  EXPECT_EQ(text.substr(0, 20), "SLEEP 000:SLEEP 1111");
  EXPECT_EQ(text.size(), 3 * (16 + 40 + 2));
  EXPECT_EQ(text.substr(text.size() - 3), "1\r\n");  // no empty line at the end
}

TEST_F(ApcmdPcFile, PcFileOfTheEditor) {
  const testing::fs::path path = folder / "QVCMD.APF";
  ASSERT_TRUE(WritePcCommandFile(path.string(), {{"PLAYRATE", "30"}, {"UPDATE_DRIVE"}}));
  EXPECT_EQ(testing::ReadFile(path), "PLAYRATE 30 \r\nUPDATE_DRIVE \r\n");
  ASSERT_TRUE(pc.Read(path.string(), table));
  EXPECT_EQ(pc.commands.size(), 2u);
  EXPECT_FALSE(pc.Read((folder / "missing.APF").string(), table));
  EXPECT_TRUE(pc.errors.empty());
}

}  // namespace
}  // namespace qvapcmd
