// The CSV table: cells, quotes, line ends, multi-byte characters, and reading files.
#include "ulvolib/Utility/C2DVector.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <clocale>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows RowsOf(const ulvo::C2DVector& table) {
  Rows rows;
  for (size_t r = 0; r < table.Rows(); ++r) rows.push_back(table.Row(r));
  return rows;
}

TEST(C2DVector, CellsQuotesAndLines) {
  struct Case {
    const char* what;
    std::string text;
    Rows rows;
  } cases[] = {
      {"quoted separator, trailing separator adds no cell", "a,\"b,c\",\n", {{"a", "b,c"}}},
      {"leading separator", ",x\n", {{"", "x"}}},
      {"two separators in a row", "A,B,,,\n", {{"A", "B", "", ""}}},
      {"quoted empty cell", "\"\"\n", {{""}}},
      {"doubled quote stores nothing", "\"a\"\"b\"\n", {{"ab"}}},
      {"empty lines vanish", "\n\na\n\n", {{"a"}}},
      {"blanks stay, a carriage return ends the line with its line feed", " a ,b\r\n\"c\r\n",
       {{" a ", "b"}, {"c"}}},
      {"a lone carriage return stays", "a\rb,c\r\r\n", {{"a\rb", "c\r"}}},
      {"quote runs over a line end", "\"a\nb,c\n", {{"a"}, {"b", "c"}}},
      {"last line without line feed", "a,b\nc", {{"a", "b"}, {"c"}}},
      {"quoted empty cell at the end of the file", "a,\"\"", {{"a", ""}}},
      {"empty text", "", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RowsOf(ulvo::C2DVector::FromText(c.text, ',')), c.rows) << c.what;
}

TEST(C2DVector, MultiByteCharactersStayWhole) {
  // Under a UTF-8 locale the separator 0x81 inside the character U+3042 (E3 81 82) is a trail
  // byte, not a separator; in the plain C locale every byte stands alone.
  const std::string text = "\xE3\x81\x82\x81z\n";
  const std::string previous = std::setlocale(LC_CTYPE, nullptr);
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  EXPECT_EQ(RowsOf(ulvo::C2DVector::FromText(text, '\x81')), (Rows{{"\xE3\x81\x82", "z"}}));
  // A lead byte cut off by the end of the text keeps what follows it.
  EXPECT_EQ(RowsOf(ulvo::C2DVector::FromText("a,\xE3\x81", ',')), (Rows{{"a", "\xE3\x81"}}));
  std::setlocale(LC_CTYPE, "C");
  EXPECT_EQ(RowsOf(ulvo::C2DVector::FromText(text, '\x81')), (Rows{{"\xE3", "\x82", "z"}}));
  std::setlocale(LC_CTYPE, previous.c_str());
}

TEST(C2DVector, ReadsFilesAndKeepsRowsWhenAnOpenFails) {
  char folder[] = "/tmp/tvx-c2dvector-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string first = std::string(folder) + "/first.csv";
  const std::string second = std::string(folder) + "/second.csv";
  std::ofstream(first) << "1,one\n2,two\n";
  std::ofstream(second) << "3,three\n";

  ulvo::C2DVector table(first, ',');
  EXPECT_EQ(RowsOf(table), (Rows{{"1", "one"}, {"2", "two"}}));
  EXPECT_EQ(table.Load(folder + std::string("/missing.csv")), -1);
  EXPECT_EQ(table.Rows(), 2u);  // the open failed: the rows read before stay
  EXPECT_EQ(table.Load(second), 0);
  EXPECT_EQ(RowsOf(table), (Rows{{"3", "three"}}));
  EXPECT_EQ(table.Path(), second);
  EXPECT_EQ(table.Load(folder), -2);  // a folder opens but cannot be read
  EXPECT_EQ(table.Rows(), 0u);

  const std::string missing = std::string(folder) + "/missing.csv";
  try {
    ulvo::C2DVector none(missing, ',');
    ADD_FAILURE() << "read a missing file";
  } catch (const ulvo::C2DVector::FileException& e) {
    EXPECT_EQ(e.message, "FileException:" + missing + " Realize Error");
    EXPECT_EQ(e.path, missing);
    EXPECT_EQ(e.reason, " Realize Error");
  }
  unlink(first.c_str());
  unlink(second.c_str());
  rmdir(folder);
}

}  // namespace
