// The tt command and parameter databases: file checks and their messages, cells and flags,
// parameter templates, and the command text the writer makes.
#include "zeloax3/ttcv3db/ttcv3db.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "zeloax3/tests/TestRig.h"

namespace zeloax3 {
namespace {

ulvo::C2DVector Table(const std::string& text) { return ulvo::C2DVector::FromText(text, ','); }

// The message a load fails with, or "".
std::string LoadError(const std::string& commands, const std::string& parameters) {
  try {
    ttcv3db db(Table(commands), Table(parameters));
  } catch (const ulvoException& e) {
    return e.message;
  }
  return "";
}

std::string Written(const ttcv3db& db, const std::string& key, int form, std::uint32_t first = 17,
                    const std::string& filter = "4000") {
  std::ostringstream out;
  if (!db.WriteCommand(out, key, form, filter, first, 5)) return "(refused)";
  return out.str();
}

// A command row: number, key, category, code, filter, forms S X N I, and a last cell.
std::string Command(const std::string& key, const std::string& forms, const std::string& filter = "4000") {
  auto f = [&](char c) { return forms.find(c) != std::string::npos ? "v" : ""; };
  return "1," + key + ",L,12," + filter + "," + f('S') + "," + f('X') + "," + f('N') + "," + f('I') +
         ",note\n";
}

// A parameter row of forms S X N I at a position, of a kind with limits or a list.
std::string Param(const std::string& key, const std::string& forms, int position,
                  const std::string& kind, const std::string& lower = "", const std::string& upper = "",
                  const std::string& list = "") {
  auto f = [&](char c) { return forms.find(c) != std::string::npos ? "v" : ""; };
  return "1," + key + "," + f('S') + "," + f('X') + "," + f('N') + "," + f('I') + ",4000," +
         std::to_string(position) + ",," + kind + "," + lower + "," + upper + "," + list + ",,,end\n";
}

TEST(TtDatabase, WritesTheCommandText) {
  ttcv3db db(Table(Command("KEY", "SI") + Command("ONLY_X", "X")),
             Table(Param("KEY", "S", 2, "TEXT") + Param("KEY", "SI", 1, "VAL", "-10", "10") +
                   Param("KEY", "S", 1, "VAL", "0", "1") +  // position taken: dropped
                   Param("KEY", "I", 3, "VAL", " 0x0", " 0xff")));
  ttcv3dbRec& key = *db.Find("KEY");
  ASSERT_EQ(key.params.size(), 3u);
  key.params.at(1)->value->SetLong(-7);
  key.params.at(2)->value->SetString("a b");
  key.params.at(3)->value->SetULong(0x1f);
  const std::string set = "'L' 'S' 17 5 \"KEY\" 12 -7 \"a b\"\n";
  EXPECT_EQ(Written(db, "KEY", kFormSetting), std::to_string(set.size()) + " " + set);
  const std::string inquiry = "'L' 'I' 4294967295 5 \"KEY\" 12 -7 $1f\n";
  EXPECT_EQ(Written(db, "KEY", kFormInquiry, static_cast<std::uint32_t>(-1)),
            std::to_string(inquiry.size()) + " " + inquiry);
  EXPECT_EQ(Written(db, "ONLY_X", kFormExecution), "25 'L' 'X' 17 5 \"ONLY_X\" 12\n");

  // Refusals: unknown key, a form the command lacks, forms outside 0 to 5, another filter.
  EXPECT_EQ(Written(db, "NONE", kFormSetting), "(refused)");
  EXPECT_EQ(Written(db, "KEY", kFormExecution), "(refused)");
  EXPECT_EQ(Written(db, "KEY", kFormNotification), "(refused)");
  EXPECT_EQ(Written(db, "KEY", 6), "(refused)");
  EXPECT_EQ(Written(db, "KEY", -1), "(refused)");
  EXPECT_EQ(Written(db, "KEY", kFormSetting, 17, "3000"), "(refused)");

  // A text beyond 4096 bytes: the writer grows.
  const std::string longText(5000, 'x');
  key.params.at(2)->value->SetString(longText);
  const std::string longSet = "'L' 'S' 17 5 \"KEY\" 12 -7 \"" + longText + "\"\n";
  EXPECT_EQ(Written(db, "KEY", kFormSetting), std::to_string(longSet.size()) + " " + longSet);
}

TEST(TtDatabase, WritesFromCopiesOfTheTemplates) {
  ttcv3db db(Table(Command("KEY", "SI") + Command("OTHER", "S")),
             Table(Param("KEY", "S", 1, "VAL", "-10", "10") + Param("KEY", "SI", 2, "SEL", "", "", "ON\tOFF") +
                   Param("OTHER", "S", 5, "TEXT")));
  const ttcv3dbRec& key = *db.Find("KEY");
  ttParamSet values = ttcv3db::CopyParams(key);
  ASSERT_EQ(values.size(), 2u);
  values.at(1)->SetLong(-7);
  values.at(2)->SetString("OFF");
  EXPECT_THROW(values.at(1)->SetLong(11), ttParamOutofrange);  // the copy keeps the limits
  EXPECT_THROW(values.at(2)->SetString("MID"), ttParamOutofrange);  // and the list

  auto written = [&](const std::string& name, int form, const ttParamSet& set) {
    std::ostringstream out;
    return db.WriteCommand(out, name, form, "4000", 17, 5, set) ? out.str() : "(refused)";
  };
  EXPECT_EQ(written("KEY", kFormSetting, values), "31 'L' 'S' 17 5 \"KEY\" 12 -7 \"OFF\"\n");
  EXPECT_EQ(written("KEY", kFormInquiry, values), "28 'L' 'I' 17 5 \"KEY\" 12 \"OFF\"\n");
  // The templates are untouched, and copies of another command's parameters are refused.
  EXPECT_EQ(Written(db, "KEY", kFormSetting), "27 'L' 'S' 17 5 \"KEY\" 12 0 \"\"\n");
  EXPECT_EQ(written("OTHER", kFormSetting, values), "(refused)");
  EXPECT_EQ(written("KEY", kFormExecution, values), "(refused)");
}

TEST(TtDatabase, CellsFlagsAndFilters) {
  // Flags: a lower-case v anywhere. Filters: the command's cell must hold the writer's filter.
  const std::string commands = "1,A,G,1,\"3000,4000\",v,,,,n\n"
                               "2,B,G,2,,v,,,,n\n"
                               "3,C,G,3,4000, v ,,,,n\n"
                               "4,D,G,4,4000,x v,,,,n\n"
                               "5,E,G,5,4000,vv,,,,n\n"
                               "6,F,G,6,4000,V,,,,n\n";
  ttcv3db db(Table(commands), Table(""));
  EXPECT_NE(Written(db, "A", kFormSetting), "(refused)");
  EXPECT_EQ(Written(db, "B", kFormSetting), "(refused)");  // an empty filter is never offered
  for (const char* key : {"C", "D", "E"}) EXPECT_TRUE(db.Find(key)->setting) << key;
  EXPECT_FALSE(db.Find("F")->setting);

  // Templates: selection lists, hexadecimal limits read behind their first character (so a
  // cell starting with 0x reads 0).
  ttcv3db kinds(Table(Command("K", "S")),
                Table(Param("K", "S", 0, "SEL", "", "", "ON\tOFF") +
                      Param("K", "S", 1, "VAL", "0x1F", "0xff") +
                      Param("K", "S", 2, "VAL", " 0x1F", " 0xff")));
  const auto& params = kinds.Find("K")->params;
  EXPECT_EQ(dynamic_cast<ttSel&>(*params.at(0)->value).selections, (std::vector<std::string>{"ON", "OFF"}));
  EXPECT_EQ(dynamic_cast<ttHexVal&>(*params.at(1)->value).lower, 0u);
  EXPECT_EQ(dynamic_cast<ttHexVal&>(*params.at(1)->value).upper, 0u);
  EXPECT_EQ(dynamic_cast<ttHexVal&>(*params.at(2)->value).lower, 31u);
}

TEST(TtDatabase, LoadFailures) {
  const std::string commands = Command("L_MODE", "SI");
  struct Case {
    const char* what;
    std::string commands, parameters, message;
  } cases[] = {
      {"duplicate key", commands + Command("G_X", "S") + Command("L_MODE", "I"), "",
       "duplicate key_name L_MODE ttcv3db record illegal "},
      {"unknown command", commands, Param("L_NONE", "S", 0, "TEXT"),
       "cannot found L_NONEinto ttcmd.csv ttcv3db record illegal "},
      {"kind in lower case", commands, Param("L_MODE", "S", 0, "val", "0", "9"),
       "illegal parameter typeL_MODE ttcv3db record illegal "},
      {"limits in the wrong order", commands, Param("L_MODE", "S", 0, "VAL", "5", "4"),
       "tt param illegal range L_MODE ttcv3db record illegal "},
      {"short command row", commands + "2,G_SHORT,G,2,4000,v,,,\n", "",
       "row 1 of ttcmd.csv has 8 cells of 9 ttcv3db record illegal "},
      {"short parameter row", commands, "1,L_MODE,v,,,,4000,0,,TEXT,,,,\n",
       "row 0 of ttprm.csv has 13 cells of 15 ttcv3db record illegal "},
  };
  for (const Case& c : cases) EXPECT_EQ(LoadError(c.commands, c.parameters), c.message) << c.what;

  try {
    ttcv3db db("/nonexistent/ttcmd.csv", "/nonexistent/ttprm.csv");
    ADD_FAILURE() << "loaded a missing file";
  } catch (const ulvoException& e) {
    EXPECT_EQ(typeid(e), typeid(ulvoException));  // the load passes a plain record on
    EXPECT_EQ(e.message, "FileException:/nonexistent/ttcmd.csv Realize Error");
  }
}

TEST(TtDatabase, TheInstalledTablesLoad) {
  const std::string folder = testing::TestEnv::TtdbFolder();
  ttcv3db db(folder + "/ttcmd.csv", folder + "/ttprm.csv");
  const ttcv3dbRec* mode = db.Find("L_MODE");
  ASSERT_NE(mode, nullptr);
  EXPECT_TRUE(mode->setting && mode->inquiry && mode->notification);
  for (const auto& [key, command] : db.Commands()) {
    EXPECT_EQ(command->filter, ttcv3db::kModelFilter) << key;
    EXPECT_EQ(command->category, key[0]) << key;
  }
}

}  // namespace
}  // namespace zeloax3
