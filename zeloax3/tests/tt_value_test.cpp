// tt parameter values: limits, setters by kind, text forms both ways, selection lists, and the
// texts from outside that could leave their quotes.
#include "zeloax3/Commands/ttParameter.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace zeloax3 {
namespace {

std::string Written(const ttParam& p) {
  std::ostringstream out;
  p.WriteText(out);
  return out.str();
}

// The message of the exception `f` throws, or "" when it throws none.
std::string Thrown(const std::function<void()>& f) {
  try {
    f();
  } catch (const ulvoException& e) {
    return e.message;
  }
  return "";
}

const std::string kFormat = "tt param illegal format ";
const std::string kRange = "tt param illegal range ";
const std::string kOut = "tt param out of range ";

TEST(TtValues, LimitsAndSettersByKind) {
  ttDecVal dec;
  dec.SetRange(-5, 5);
  EXPECT_EQ(Thrown([&] { dec.SetLong(-5); }), "");
  EXPECT_EQ(dec.value, -5);
  EXPECT_EQ(Thrown([&] { dec.SetLong(6); }), kOut);
  EXPECT_EQ(dec.value, -5);
  EXPECT_EQ(Thrown([&] { dec.SetULong(1); }), kFormat);
  EXPECT_EQ(Thrown([&] { dec.SetString("1"); }), kFormat);
  EXPECT_EQ(Thrown([&] { dec.SetRange(3, 2); }), kRange);
  EXPECT_EQ(dec.lower, -5);
  dec.SetRange(0, -1);  // taken as it is, and then refuses every value
  EXPECT_EQ(Thrown([&] { dec.SetValue(0); }), kOut);

  ttHexVal hex;
  hex.SetRange(0, 0);
  EXPECT_EQ(Thrown([&] { hex.SetValue(1); }), kOut);
  EXPECT_EQ(Thrown([&] { hex.SetRange(5, 4); }), kRange);
  EXPECT_EQ(Thrown([&] { hex.SetRange(0, 4); }), "");
  EXPECT_EQ(Thrown([&] { hex.SetULong(4); }), "");
  EXPECT_EQ(Thrown([&] { hex.SetLong(4); }), kFormat);
  EXPECT_EQ(Thrown([&] { hex.SetInt64(4); }), kFormat);

  ttStr text;
  EXPECT_EQ(Thrown([&] { text.SetInt64(1); }), kFormat);
  EXPECT_EQ(Thrown([] { ttDecVal().GetValueText(); }), kFormat);

  ttSel sel;
  sel.SetSelection("ON\tOFF\t");
  EXPECT_EQ(sel.selections, (std::vector<std::string>{"ON", "OFF", ""}));
  EXPECT_EQ(Thrown([&] { sel.SetString("OFF"); }), "");
  EXPECT_EQ(Thrown([&] { sel.SetString("ON"); }), "");
  EXPECT_EQ(Thrown([&] { sel.SetString("MID"); }), kOut);
  EXPECT_EQ(sel.value, "ON");
  EXPECT_STREQ(sel.TypeName(), "SEL");
}

TEST(TtValues, TextFormsBothWays) {
  ttDecVal dec("-0042");
  EXPECT_EQ(dec.value, -42);
  EXPECT_EQ(Written(dec), " -42");
  dec.SetFromText("+");  // a lone sign leaves the value
  EXPECT_EQ(dec.value, -42);
  dec.SetFromText("--5");  // the sign taken off, the rest may carry one more
  EXPECT_EQ(dec.value, 5);
  dec.SetFromText("99999999999999999999");
  EXPECT_EQ(dec.value, INT64_MAX);
  dec.SetFromText("--9223372036854775808");
  EXPECT_EQ(dec.value, INT64_MAX);
  EXPECT_EQ(ttDecVal("-").value, 0);
  EXPECT_TRUE(dec.IsValidText("-"));
  EXPECT_FALSE(dec.IsValidText(""));
  EXPECT_FALSE(dec.IsValidText("1a"));

  ttHexVal hex("$1aF");
  EXPECT_EQ(hex.value, 431u);
  EXPECT_EQ(Written(hex), " $1af");
  EXPECT_EQ(ttHexVal("$").value, 0u);
  EXPECT_FALSE(hex.IsValidText("$12G"));
  EXPECT_EQ(Written(ttHexVal()), " $0");
  EXPECT_EQ(ttHexVal::ParseHex("0x1F"), 0u);  // the first character is skipped
  EXPECT_EQ(ttHexVal::ParseHex(" 0x1F"), 31u);
  EXPECT_EQ(ttHexVal::ParseHex("$100000000"), 0u);  // beyond 32 bits

  ttStr text;
  text.SetFromText("\"ABC\"");
  EXPECT_EQ(text.value, "ABC");
  text.SetFromText("\"AB");  // no closing quote
  EXPECT_EQ(text.value, "ABC");
  text.SetFromText("\"a\\\"b");  // an escaped quote ends the test; the backslash stays
  EXPECT_EQ(text.value, "a\\\"");
  EXPECT_FALSE(text.IsValidText("\"a\\b\""));
  EXPECT_EQ(Written(ttStr()), " \"\"");

  std::ostringstream dump;
  ttDecVal(std::string("7")).Dump(dump);
  EXPECT_EQ(dump.str(), "    Type\t= DEC\n    Value\t= 7\n");
}

TEST(TtValues, SelectionListTexts) {
  struct Case {
    std::string list;
    std::vector<std::string> entries;
  } cases[] = {
      {"ON\tOFF", {"ON", "OFF"}},
      {"ON\t\tOFF", {"ON", "OFF"}},       // consecutive tabs separate once
      {" O N \tOFF", {"ON", "OFF"}},      // blanks dropped everywhere
      {"   ", {""}},                      // only blanks: one empty entry
      {"A\tB\nC", {"A", "B"}},            // reading stops at a line feed
      {"\t\x01X", {"X"}},                 // control characters outside an entry are skipped
      {"", {}},
  };
  for (const Case& c : cases) {
    ttSel sel;
    sel.SetSelection(c.list);
    EXPECT_EQ(sel.selections, c.entries) << c.list;
  }
}

TEST(TtValues, TextsFromOutsideCannotLeaveTheirQuotes) {
  // A container's text (a comment, a file name) is written between quotes without escaping:
  // a quote, a line end or a closing backslash would add parameters or a second command.
  ttStr text;
  ttSel sel;
  sel.SetSelection("a\"b\tok");
  for (const std::string bad : {"a\" 5 \"", "a' 5 '", "line\n12 'L' 'S'", "cr\r", "folder\\"}) {
    EXPECT_EQ(Thrown([&] { text.SetString(bad); }), kFormat) << bad;
    EXPECT_EQ(Thrown([&] { sel.SetString(bad); }), kFormat) << bad;
  }
  EXPECT_EQ(Thrown([&] { sel.SetString("a\"b"); }), kFormat);  // even when the list holds it
  text.SetString("C:\\data\\file.pkv");
  EXPECT_EQ(Written(text), " \"C:\\data\\file.pkv\"");
  // Texts parsed from a reply are taken as they came.
  EXPECT_EQ(ttStr("a\"b\n").value, "a\"b\n");
}

}  // namespace
}  // namespace zeloax3
