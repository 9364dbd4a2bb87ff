// The property text of VWF files: how it is read and written, typed gets and sets through the
// WFIO entries, and where a close puts the text (behind the data of a file that had none, an
// older file's header upgraded).

#include <gtest/gtest.h>

#include "addin/wave_fio/Handshake.h"
#include "addin/wave_fio/Properties.h"
#include "addin/wave_fio/WioTable.h"
#include "addin/wave_fio/tests/VwfFixture.h"

namespace fiowvwf::test {
namespace {

TEST(PropertyText, ReadsAsWrittenAndSkipsWhatItCannotKeep) {
  const PropertyList list = ParsePropertyText(
      "no section yet\r\n"
      "[B]\r\n"
      "NOTE=s:a:b\r\n"       // everything after the first colon
      "N=l:12\r\n"
      "N=l:13\r\n"           // a key met twice keeps its first value
      "=s:no key\r\n"
      "no equals sign\r\n"
      "\r\n"
      "[EMPTY]\r\n"          // dropped: no entries
      "[A]\r\n"
      "X=d:0.500000\n"       // a bare LF ends a line too
      "NOCOLON=s\r\n"
      "[A]\r\n"
      "Y=s:second A\r\n");
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].name, "B");
  EXPECT_EQ(list[0].entries.at("NOTE"), (PropertyValue{'s', "a:b"}));
  EXPECT_EQ(list[0].entries.at("N").text, "12");
  EXPECT_EQ(list[0].entries.size(), 2u);
  EXPECT_EQ(list[1].name, "A");
  EXPECT_EQ(list[1].entries.at("NOCOLON"), (PropertyValue{'s', "NOCOLON=s"}));  // the whole line
  // Written sorted by name, the sections of one name in their order, keys in order.
  EXPECT_EQ(FormatPropertyText(list),
            "[A]\r\nNOCOLON=s:NOCOLON=s\r\nX=d:0.500000\r\n[A]\r\nY=s:second A\r\n"
            "[B]\r\nN=l:12\r\nNOTE=s:a:b\r\n");
  EXPECT_EQ(FormatPropertyText({}), "");
  EXPECT_EQ(GetDoubleProperty(list, "A", "X", -1.0), 0.5);
  EXPECT_EQ(GetLongProperty(list, "A", "X", -1), -1) << "the type differs";
  EXPECT_EQ(GetTextProperty(list, "A", "Y"), nullptr) << "the first section of a name answers";
}

TEST(PropertyText, TypedValues) {
  struct {
    const char* text;
    int value;
  } longs[] = {{"12", 12}, {"  -7x", -7}, {"+3", 3}, {"abc", 0}, {"", 0}, {"99999999999", 2147483647},
               {"-99999999999", -2147483647 - 1}};
  for (const auto& c : longs) EXPECT_EQ(ParseLongValue(c.text), c.value) << c.text;
  EXPECT_EQ(FormatDoubleValue(0.5), "0.500000");
  EXPECT_EQ(FormatLongValue(-42), "-42");
}

TEST(PropertyText, SetsFindOrAddTheSectionAndKeepTheType) {
  PropertyList list;
  EXPECT_EQ(SetProperty(list, "B", "K", 'l', "1"), SetOutcome::kSet);
  EXPECT_EQ(SetProperty(list, "A", "K", 's', "x"), SetOutcome::kSet);
  EXPECT_EQ(SetProperty(list, "B", "K", 's', "text"), SetOutcome::kTypeMismatch);
  EXPECT_EQ(SetProperty(list, "B", "K", 'l', "2"), SetOutcome::kSet);
  EXPECT_EQ(FormatPropertyText(list), "[A]\r\nK=s:x\r\n[B]\r\nK=l:2\r\n");
  // What would not read back as set.
  for (const char* key : {"", "a=b", "a:b", "a\nb"}) {
    EXPECT_EQ(SetProperty(list, "C", key, 's', "v"), SetOutcome::kRefused) << key;
  }
  EXPECT_EQ(SetProperty(list, "C", "K", 's', "two\r\nlines"), SetOutcome::kRefused);
  EXPECT_EQ(SetProperty(list, "C\n", "K", 's', "v"), SetOutcome::kRefused);
  // An entry line "[K=s:v]" would read back as a section line.
  EXPECT_EQ(SetProperty(list, "C", "[K", 's', "v]"), SetOutcome::kRefused);
  EXPECT_EQ(list.size(), 2u);
}

class PropertyFile : public ::testing::Test {
 protected:
  void SetUp() override {
    addin::AIBindRecord bind{addin::kInterfaceVersion, core::Table(), nullptr};
    ASSERT_EQ(AIBindProc(addin::kInterfaceVersion, &bind), 1);
    int kind = 0;
    ASSERT_EQ(AIInitProc(&kind), 1);
  }
  void TearDown() override { AITermProc(); }
  TempFolder dir_;
};

TEST_F(PropertyFile, ACloseAppendsTheTextBehindTheDataAndUpgradesAnOlderHeader) {
  struct Case {
    const char* what;
    std::uint16_t minor;
    bool withOffset;
  } cases[] = {{"a version 1.9 file", 9, false}, {"a 1.11 file without text", 11, false},
               {"a 1.11 file with an empty text", 11, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes data = MakeFile({MakeBlock({0, 1, 100, 0, 5, "dev", {}})}, {MakeItem(1, 0, 9)}, "", 1, c.minor);
    Bytes file = data;
    if (!c.withOffset) Put32(file, 12, 0);
    const std::string path = dir_ / "props.vwf";
    WriteFile(path, file);
    addin::WioHandle h = WioOpen(path.c_str());
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(WioGetStringProperty(h, "USER_INFO", "COMMENT"), nullptr);
    ASSERT_EQ(WioSetStringProperty(h, "USER_INFO", "COMMENT", "a comment"), 1);
    ASSERT_EQ(WioClose(h), 1);
    Bytes expected = data;
    Put16(expected, 4, c.minor < 10 ? 10 : c.minor);
    const std::string text = "[USER_INFO]\r\nCOMMENT=s:a comment\r\n";
    expected.insert(expected.end(), text.begin(), text.end());
    EXPECT_TRUE(ReadFile(path) == expected);
  }
}

TEST_F(PropertyFile, EditsRoundTripThroughCloseAndOpen) {
  const std::string path = dir_ / "edits.vwf";
  WriteFile(path, MakeFile({MakeBlock({0, 1, 100, 0, 5, "dev", {}})}, {}, "[OLD]\r\nKEEP=s:me\r\nGONE=l:1\r\n"));
  addin::WioHandle h = WioOpen(path.c_str());
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(WioSetLongProperty(h, "B", "RATE", 2000), 1);
  EXPECT_EQ(WioSetDoubleProperty(h, "B", "GAIN", 0.5), 1);
  EXPECT_EQ(WioSetStringProperty(h, "A", "NOTE", "x:y"), 1);
  EXPECT_EQ(WioSetStringProperty(h, "OLD", "GONE", "text"), 0) << "holds a long";
  EXPECT_EQ(WioSetStringProperty(h, "OLD", "KEEP", nullptr), 0);
  EXPECT_EQ(WioGetLongProperty(h, "B", "GAIN", -1), -1);
  EXPECT_EQ(WioClose(h), 1);
  EXPECT_EQ(Tail(ReadFile(path), 32 + 96 + 160 + 40),
            "[A]\r\nNOTE=s:x:y\r\n[B]\r\nGAIN=d:0.500000\r\nRATE=l:2000\r\n[OLD]\r\nGONE=l:1\r\nKEEP=s:me\r\n");
  h = WioOpen(path.c_str());
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(WioGetLongProperty(h, "B", "RATE", 0), 2000);
  EXPECT_EQ(WioGetDoubleProperty(h, "B", "GAIN", 0.0), 0.5);
  char* note = WioGetStringProperty(h, "A", "NOTE");
  ASSERT_NE(note, nullptr);
  EXPECT_STREQ(note, "x:y");
  core::Free(note);
  // A shorter text replaces the old one in place: nothing of it stays behind.
  ASSERT_EQ(WioSetStringProperty(h, "A", "NOTE", ""), 1);
  EXPECT_EQ(WioClose(h), 1);
  EXPECT_EQ(Tail(ReadFile(path), 32 + 96 + 160 + 40),
            "[A]\r\nNOTE=s:\r\n[B]\r\nGAIN=d:0.500000\r\nRATE=l:2000\r\n[OLD]\r\nGONE=l:1\r\nKEEP=s:me\r\n");
}

}  // namespace
}  // namespace fiowvwf::test
