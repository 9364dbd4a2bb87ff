// The node file (camera address file) as the node manager reads it, the reply-text unescaping
// and the control's string table.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ulvolib/Utility/StringTableText.h"
#include "zeloax3/TcpAdrsFStream.h"
#include "zeloax3/UnescapeText.h"
#include "zeloax3/ZeloAx3Strings.h"
#include "zeloax3/tests/TestRig.h"

namespace zeloax3 {
namespace {

using testing::TestEnv;

std::vector<CZeloConnectionNode> ReadAll(const std::string& text,
                                         std::vector<std::string>* notes = nullptr) {
  TcpAdrsFStream stream(std::make_unique<std::istringstream>(text));
  std::vector<CZeloConnectionNode> nodes;
  CZeloConnectionNode node;
  while (stream.ReadNode(node))
    if (!node.address.empty()) nodes.push_back(node);
  if (notes) *notes = stream.Notes();
  return nodes;
}

struct LineCase {
  const char* line;
  const char* name;
  const char* type;
  const char* third;
  const char* address;
  const char* fifth;
};

TEST(ZeloAx3NodeFile, FieldsOfOneLine) {
  const LineCase cases[] = {
      // Blanks around the commas, a comment behind the last field, a unit code keeps its CID.
      {" cam1 , jdu5 , 12 , 127.0.0.5 , 2 # second head", "cam1", "jdu5", "12", "127.0.0.5", "2"},
      {"cam1,jd3,12,127.0.0.5,2", "cam1", "jd3", "12", "127.0.0.5", ""},  // not a unit: no CID
      {"a\tb,jhq5,3,1 27.0 .0.1,\t1", "ab", "jhq5", "3", "127.0.0.1", "1"},
      {"seven,jdp5,1,127.0.0.4,3,x,y", "seven", "jdp5", "1", "127.0.0.4", "3"},
      {"short,jdt4", "short", "jdt4", "", "", ""},
      {"c#,jdu5,1,127.0.0.1,1", "c", "", "", "", ""},  // '#' ends the fields
      {"", "", "", "", "", ""},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line);
    CZeloConnectionNode node("old", "old", "old", "old", "old");
    node.reachable = false;
    TcpAdrsFStream::ParseLine(c.line, node);
    EXPECT_EQ(node.name, c.name);
    EXPECT_EQ(node.deviceType, c.type);
    EXPECT_EQ(node.third, c.third);
    EXPECT_EQ(node.address, c.address);
    EXPECT_EQ(node.fifth, c.fifth);
    EXPECT_FALSE(node.reachable);  // the reader leaves it alone
  }
}

TEST(ZeloAx3NodeFile, CommentsBlankLinesAndLinesWithoutAddressAreNoNodes) {
  const auto nodes = ReadAll(
      "# cameras\n"
      ";old,jdt4,1,127.0.0.9\n"
      "\n"
      "noaddr,jdt4,4,,\n"
      "one,jdt4,1,127.0.0.1\r\n"  // a CR LF line end
      "two,jdu5,2,127.0.0.2,1\n"
      "last,jdu5,2,127.0.0.2,2");  // no line feed after the last line
  ASSERT_EQ(nodes.size(), 3u);
  EXPECT_EQ(nodes[0].name, "one");
  EXPECT_EQ(nodes[0].address, "127.0.0.1");
  EXPECT_EQ(nodes[1].fifth, "1");
  EXPECT_EQ(nodes[2].name, "last");
  EXPECT_EQ(nodes[2].fifth, "2");
}

TEST(ZeloAx3NodeFile, AnOverlongLineIsCutAndTheLaterNodesStillCount) {
  // A line of 300 characters used to leave the stream failed: every later node was lost.
  const std::string longName(280, 'n');
  const std::string first =
      longName + ",jdt4,1,127.0.0.1";  // 297 characters: the address is cut off
  ASSERT_GT(first.size(), TcpAdrsFStream::kMaxLine);
  std::vector<std::string> notes;
  const auto nodes = ReadAll(first + "\nafter,jdt4,2,127.0.0.2\nthird,jdt4,3,127.0.0.3\n", &notes);
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(nodes[0].name, "after");
  EXPECT_EQ(nodes[1].name, "third");
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("line 1: 297 characters"), std::string::npos) << notes[0];

  // The first kMaxLine characters are the line: a line that fits there keeps its node.
  const std::string fits = "cut,jdt4,1,127.0.0.7," + std::string(300, 'x');
  const auto kept = ReadAll(fits + "\nnext,jdt4,2,127.0.0.8");
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].address, "127.0.0.7");
  EXPECT_EQ(kept[1].name, "next");

  // Exactly kMaxLine characters is no overlong line.
  std::string exact = "x,jdt4,1,127.0.0.1,";
  exact.append(TcpAdrsFStream::kMaxLine - exact.size(), 'y');
  ReadAll(exact + "\nz,jdt4,1,127.0.0.2\n", &notes);
  EXPECT_TRUE(notes.empty());
}

TEST(ZeloAx3NodeFile, OpensTheFileNamedByTheRegistryForReadingOnly) {
  TestEnv::Get();
  const std::string key = TcpAdrsFStream::kKey;
  const std::string path = TestEnv::Get().Folder("nodefile") + "/nodes.txt";
  std::ofstream(path) << "cam,jdt4,1,127.0.0.1\n";
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);  // read-only is enough

  TestEnv::SetText(key, TcpAdrsFStream::kValue, path);
  {
    TcpAdrsFStream stream;
    CZeloConnectionNode node;
    ASSERT_TRUE(stream.ReadNode(node));
    EXPECT_EQ(node.address, "127.0.0.1");
    EXPECT_FALSE(stream.ReadNode(node));
    EXPECT_TRUE(stream.eof());
  }

  // The error names what is missing: the file, or the value that names it.
  struct Case {
    const char* value;  // null: no value
    std::string reason;
  } cases[] = {
      {".missing", "the file " + path + ".missing (S/NFile of SOFTWARE\\VEY\\ZELO_V3) cannot be opened"},
      {nullptr, "the value S/NFile of SOFTWARE\\VEY\\ZELO_V3 is missing"},
      {"", "the value S/NFile of SOFTWARE\\VEY\\ZELO_V3 is missing"},
  };
  for (const Case& c : cases) {
    if (c.value == nullptr)
      TestEnv::DeleteValue(key, TcpAdrsFStream::kValue);
    else
      TestEnv::SetText(key, TcpAdrsFStream::kValue, *c.value ? path + c.value : std::string());
    try {
      TcpAdrsFStream stream;
      ADD_FAILURE() << "opened without " << c.reason;
    } catch (const TcpAdrsFileError& e) {
      EXPECT_EQ(e.code, 0);
      EXPECT_EQ(e.message, "TcpAdrsFStream");
      EXPECT_EQ(e.reason, c.reason);
    }
  }
  TestEnv::DeleteValue(key, TcpAdrsFStream::kValue);
}

TEST(ZeloAx3UnescapeText, Escapes) {
  EXPECT_EQ(UnescapeText("a\\nb\\tc\\\\d\\qe"), "a\nb\tc\\dqe");
  EXPECT_EQ(UnescapeText("end\\"), "end");
  EXPECT_EQ(UnescapeText(""), "");
}

TEST(ZeloAx3Strings, EnglishAndJapanese) {
  EXPECT_EQ(LoadZeloAx3String(IDS_ZELOAX3, ulvo::kStringTableEnglish), "ZeloAx3 Control");
  EXPECT_EQ(LoadZeloAx3String(IDS_ZELOAX3_PPG_CAPTION, ulvo::kStringTableJapanese), "General");
  EXPECT_EQ(LoadZeloAx3String(IDS_CAMERA_NOT_REGISTERED, ulvo::kStringTableEnglish),
            "TORMAVEX to be connected is not registered.");
  EXPECT_EQ(LoadZeloAx3String(IDS_DEVICE_NOT_REGISTERED, ulvo::kStringTableJapanese),
            "接続するデバイスタイプが登録されていません.");
  EXPECT_EQ(LoadZeloAx3String(IDS_UNCOMPRESSED, ulvo::kStringTableJapanese), "全フレーム(未圧縮)");
  EXPECT_EQ(LoadZeloAx3String(7, ulvo::kStringTableEnglish), "");
}

}  // namespace
}  // namespace zeloax3
