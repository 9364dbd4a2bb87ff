#include "ulvolib/Utility/TableTextFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ulvo {
namespace {

TEST(FormatTableText, FormatsAsPrintfWouldAndNeverReadsPastItsArguments) {
  using Args = std::vector<TableTextArg>;
  struct Row {
    const char* format;
    Args args;
    std::string expected;
  } rows[] = {
      {"Camera%d %-6s|Type: %s", Args{int64_t{3}, std::string("A"), std::string("jd")},
       "Camera3 A     |Type: jd"},
      {"%ld x %ld, 100%%", Args{int64_t{1024}, int64_t{-768}}, "1024 x -768, 100%"},
      {"[%5d][%-5d][%05d][%05d]", Args{int64_t{42}, int64_t{42}, int64_t{42}, int64_t{-42}},
       "[   42][42   ][00042][-0042]"},
      {"%-4s%04s", Args{std::string("ab"), std::string("7")}, "ab  0007"},
      {"%2s", Args{std::string("longer")}, "longer"},
      // A wrong kind or a missing argument prints nothing but keeps its width.
      {"<%d><%s>", Args{std::string("text"), int64_t{5}}, "<><>"},
      {"%s and %3d", Args{std::string("one")}, "one and    "},
      // Widths stop at 256; a format ending inside a conversion ends the text.
      {"%99999d", Args{int64_t{1}}, std::string(255, ' ') + "1"},
      {"tail %", Args{}, "tail "},
      {"tail %-0l", Args{int64_t{1}}, "tail "},
  };
  for (const Row& row : rows) EXPECT_EQ(FormatTableText(row.format, row.args), row.expected) << row.format;
}

}  // namespace
}  // namespace ulvo
