// Every row of the translation table against the V3 camera stand-in's command side, in
// process: the set and inquiry texts are written through the node's tt database (as the
// command channel fills its templates), answered by the stand-in, parsed, and converted back;
// the inquiry gives the value that was set.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>

#include "testpeers/v3cam/TtCamera.h"
#include "v3link/CtlRecords.h"
#include "v3link/PacketList.h"
#include "zeloax3/Commands/VeyTTCommand.h"
#include "zeloax3/IF2TT/AxTTConverter.h"
#include "zeloax3/tests/TestRig.h"
#include "zeloax3/ttcv3db/ttcv3db.h"

namespace zeloax3 {
namespace {

using namespace testing;

// A node's command side and the camera it talks to.
class Node {
 public:
  Node() : db(TestEnv::TtdbFolder() + "/ttcmd.csv", TestEnv::TtdbFolder() + "/ttprm.csv") {
    EXPECT_TRUE(camera.Load(TestEnv::TtdbFolder())) << camera.Error();
  }

  // The text of a command as the command channel writes it: each converted parameter goes to
  // the next definition usable in the form, then the database writes the line. Empty when the
  // database refuses the command in that form.
  std::string Write(const std::string& name, TtParamList& params, bool set) {
    const ttcv3dbRec* command = db.Find(name);
    if (command == nullptr) return {};
    int form;
    if (set)
      form = command->execution ? kFormExecution : command->setting ? kFormSetting : -1;
    else
      form = command->inquiry ? kFormInquiry : -1;
    if (form < 0) return {};
    for (std::size_t i = 0; i < params.size(); ++i) {
      auto it = command->params.lower_bound(static_cast<std::int32_t>(i));
      while (it != command->params.end() && !it->second->UsedFor(form)) ++it;
      if (it == command->params.end()) return {};
      ttParam& definition = *it->second->value;
      const std::string kind = params[i]->TypeName();
      if (kind == "TEXT" || kind == "SEL")
        definition.SetString(params[i]->GetValueText());
      else if (kind == "DEC")
        definition.SetInt64(static_cast<ttDecVal&>(*params[i]).value);
      else
        definition.SetULong(static_cast<ttHexVal&>(*params[i]).value);
    }
    std::ostringstream out;
    if (!db.WriteCommand(out, name, form, ttcv3db::kModelFilter, static_cast<std::uint32_t>(++sequence), 5))
      return {};
    return out.str();
  }

  // The camera's answer, parsed.
  ttCommandV3 Ask(const std::string& text, int refusal = v3cam::kTtAnswer) {
    // The answer's first token is its length: the bytes after the first blank.
    const std::string answer = camera.Answer(text, refusal);
    const std::size_t blank = answer.find(' ');
    EXPECT_EQ(std::to_string(answer.size() - blank - 1), answer.substr(0, blank)) << answer;
    return ttCommandV3(answer);
  }

  // Sets a value; the set reply's values (status 0 expected). False when the translation or
  // the database refuse it.
  bool Set(ZeloFuncParam& value, std::string* refusal = nullptr) {
    std::string name;
    TtParamList params;
    try {
      table.MakeSetCommand(value, catalogue, name, params);
    } catch (const ulvoException& e) {
      if (refusal) *refusal = e.message;
      return false;
    }
    return SetText(name, params);
  }

  bool SetText(const std::string& name, TtParamList& params) {
    const std::string text = Write(name, params, true);
    if (text.empty()) return false;
    const ttCommandV3 reply = Ask(text);
    ZeloParamList values;
    EXPECT_TRUE(table.ConvertSetReply(reply.name, reply.params, values)) << text;
    for (const ZeloFuncParam& v : values) EXPECT_EQ(v.status, 0) << text << " " << v.text.str();
    return true;
  }

  // Inquires an id; the values of the reply, stored into the catalogue as the command channel
  // does.
  ZeloParamList Inquire(std::int32_t id, std::int16_t index = 0) {
    ZeloFuncParam value = catalogue.Contains(id) ? catalogue.Find(id) : ZeloFuncParamN(id);
    value.index = index;
    std::string name;
    TtParamList params;
    EXPECT_TRUE(table.MakeInquiryCommand(value, catalogue, name, params)) << id;
    return InquireText(name, params);
  }

  ZeloParamList InquireText(const std::string& name, TtParamList& params) {
    ZeloParamList values;
    const std::string text = Write(name, params, false);
    if (text.empty()) return values;
    const ttCommandV3 reply = Ask(text);
    EXPECT_NE(reply.category, 'E') << text;
    table.ConvertInquiryReply(reply.name, reply.params, values);
    for (const ZeloFuncParam& v : values) catalogue.Update(v);
    return values;
  }

  // Reads what the camera holds: the frame-size table first (a row count empties the rows,
  // which then follow one by one), then every other command.
  void InquireAll() {
    Inquire(1015);
    ReadFrameSizes();
    for (const CAxTTParamConverter& row : table)
      if (row.id != 2026 && row.id != 2999 && table.FindRow(row.id) == &row) Inquire(row.id);
  }

  // The row count (2026), then every row (2999); the count's values.
  ZeloParamList ReadFrameSizes() {
    ZeloParamList count = Inquire(2026);
    for (std::int16_t i = 0; i < static_cast<std::int16_t>(camera.FrameSizes().size()); ++i) Inquire(2999, i);
    return count;
  }

  v3cam::TtCamera camera;
  ttcv3db db;
  CAxTTConverter table;
  CDrpParameter catalogue;
  int sequence = 0;
};

// The value of a kind as a number or text, for comparison.
std::string Shown(const ZeloFuncParam& v) {
  switch (v.type) {
    case ZFP_BOOL: return std::to_string(v.boolValue != 0);
    case ZFP_SHORT: return std::to_string(v.shortValue);
    case ZFP_LONG: return std::to_string(v.longValue);
    case ZFP_QUAD: return std::to_string(v.quadValue);
    case ZFP_TEXT: return "\"" + v.text.str() + "\"";
    case ZFP_RANGE: return std::to_string(v.range.begin) + ".." + std::to_string(v.range.end);
    default: return "(none)";
  }
}

const ZeloFuncParam* Of(const ZeloParamList& values, std::int32_t id) {
  for (const ZeloFuncParam& v : values)
    if (v.funcId == id) return &v;
  return nullptr;
}

// A value to set: the catalogue's kind with a new value.
struct Setting {
  std::int64_t number = 0;
  std::string text;
  std::optional<std::string> expected;  // what the inquiry gives, when not the value set
  std::int32_t checkedId = 0;           // the id the inquiry is checked on, when another
};

TEST(CommandRoundTrip, EveryRowOfTheTableAgainstTheCameraStandIn) {
  Node node;
  node.InquireAll();
  ASSERT_EQ(node.catalogue.Find(2009).GetString().empty(), false);  // the frame-size table
  const std::map<std::int32_t, Setting> settings = {
      {1001, {2}}, {1002, {1}}, {1004, {1}}, {1005, {2}}, {1008, {0, "2025/05/06 07:08:09"}},
      {1009, {0, "dbg"}}, {1010, {(3 << 16) | 40000}}, {1011, {0, "aux", {}, 4002}},
      {1014, {0, "42"}}, {1017, {70}}, {1021, {1}}, {1023, {0, "master"}}, {1025, {4}},
      {1027, {0, "hub"}}, {1028, {5}}, {1029, {1}}, {1030, {(15 << 16) + 7}}, {1031, {1}},
      {1032, {1}}, {1035, {(40 << 16) | 20}}, {1037, {1}}, {1039, {1}}, {1040, {(3 << 16) + 2}},
      // The time is the camera's own: a set of 1041 sends "0" (the camera sets its clock).
      {1041, {0, "x", "\"2024/01/02 03:04:05\""}},
      {1043, {0, "mm"}}, {1046, {100}}, {1047, {30}}, {1060, {1}}, {1062, {0, "shutter"}},
      {1063, {12}}, {1064, {65537}}, {1065, {0, "1 2 3 4 5 6"}}, {1069, {30}}, {1070, {3}},
      {1073, {0, "12:00:00"}}, {1077, {2}}, {1082, {7}}, {1086, {1}}, {1087, {2}},
      {2002, {150}}, {2003, {0, "message"}}, {2005, {6}}, {2007, {(512 << 16) | 512}},
      {2008, {2000}}, {2010, {6}}, {2011, {2}}, {2012, {1}}, {2017, {3}}, {2019, {4000}},
      {2020, {2}}, {2021, {10}}, {2022, {3}}, {2027, {0, "5000"}}, {2028, {0, "256x128"}},
      {2030, {5}}, {2031, {7}}, {2032, {6}}, {2041, {1}}, {2047, {4}}, {2048, {1}},
      {2050, {1000}}, {2051, {5}}, {2052, {30}}, {2053, {5}}, {2054, {1}}, {2055, {0, "100 200"}},
      {2058, {3}}, {2059, {3}}, {2060, {1}}, {2061, {1}}, {2062, {9}}, {2063, {0, "A B C 5"}},
      {2064, {0, "timing"}}, {3002, {50}}, {3003, {0, "play"}}, {3004, {50}},
      // The selected segment (none: 0) takes the first place of P_CURFN after 3005's.
      {3005, {1, {}, "0"}},
      {3007, {4}}, {3011, {12}}, {3012, {4}}, {3013, {0}}, {3020, {0, "2024/05/06 07:08:09"}},
      {3022, {4}}, {3023, {2000}}, {3024, {4}}, {3026, {4}}, {3032, {1}}, {3037, {10}},
      {3040, {2}}, {3044, {1}}, {4010, {3}}, {4012, {2}}, {5001, {9}}, {5008, {5}},
  };
  // Ids that cannot be set: the frame-size parameters of R_CFSZ (the whole command is refused),
  // and values of a kind their converter does not take (a text for 1013, 64 bits for 1049).
  const std::map<std::int32_t, std::string> refused = {
      {1013, "ZeloParamError"}, {1049, "ZeloParamError"},
      {2013, "Ax2TT Converter not support command."}, {2014, "Ax2TT Converter not support command."},
      {2015, "Ax2TT Converter not support command."}, {2016, "Ax2TT Converter not support command."},
      {2018, "Ax2TT Converter not support command."}, {2029, "Ax2TT Converter not support command."},
  };
  int checked = 0;
  for (const CAxTTParamConverter& row : node.table) {
    SCOPED_TRACE(std::to_string(row.id) + " " + row.name);
    if (node.table.FindRow(row.id) != &row) {
      // A second row of an id: its own command, through its own converters.
      ZeloFuncParam value = node.catalogue.Find(row.id);
      if (row.id == 1005) value.SetShort(1);
      if (row.id == 3044) value.SetLong(1);
      TtParamList params;
      row.SetParams(value, params);
      ASSERT_TRUE(node.SetText(row.name, params));
      if (row.inquiryReply != &ReplyToNone) {
        TtParamList none;
        const ZeloParamList values = node.InquireText(row.name, none);
        const ZeloFuncParam* v = Of(values, row.id);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(Shown(*v), Shown(value));
      }
      ++checked;
      continue;
    }
    if (const auto r = refused.find(row.id); r != refused.end()) {
      ZeloFuncParam value = node.catalogue.Find(row.id);
      std::string message;
      EXPECT_FALSE(node.Set(value, &message));
      EXPECT_EQ(message, r->second);
      ++checked;
      continue;
    }
    const auto s = settings.find(row.id);
    std::string expected;
    std::int32_t checkedId = row.id;
    if (s != settings.end()) {
      ZeloFuncParam value = node.catalogue.Find(row.id);
      value.status = kStatusNew;
      switch (value.type) {
        case ZFP_BOOL: value.SetBool(static_cast<std::int32_t>(s->second.number)); break;
        case ZFP_SHORT: value.SetShort(static_cast<std::int32_t>(s->second.number)); break;
        case ZFP_LONG: value.SetLong(static_cast<std::int32_t>(s->second.number)); break;
        case ZFP_TEXT: value.SetString(s->second.text); break;
        case ZFP_RANGE: value.SetRange(static_cast<std::int32_t>(s->second.number), 50); break;
        default: break;
      }
      std::string refusal;
      ASSERT_TRUE(node.Set(value, &refusal)) << "set " << Shown(value) << ": " << refusal;
      expected = s->second.expected ? *s->second.expected : Shown(value);
      if (s->second.checkedId != 0) checkedId = s->second.checkedId;
    }
    if (node.table.FindRow(checkedId)->inquiryReply == &ReplyToNone) {
      EXPECT_EQ(Of(node.Inquire(checkedId), checkedId), nullptr);  // the other rows' values only
      ++checked;
      continue;
    }
    const ZeloParamList values = checkedId == 2026 ? node.ReadFrameSizes() : node.Inquire(checkedId);
    const ZeloFuncParam* v = Of(values, checkedId);
    ASSERT_NE(v, nullptr) << "no value from the inquiry";
    EXPECT_TRUE(v->status == 0 || v->status == -1) << v->status;
    if (!expected.empty()) {
      // The reply may come back as another kind (a short set, a long answered): compare values.
      std::string shown = Shown(*v);
      if (v->type != ZFP_TEXT && expected.front() != '"')
        EXPECT_EQ(std::stoll(shown), std::stoll(expected));
      else
        EXPECT_EQ(shown, expected);
    }
    ++checked;
  }
  EXPECT_EQ(checked, 180);
}

TEST(CommandRoundTrip, RefusalsErrorsAndNotifications) {
  Node node;
  // "@ERR" results: a set reply and an inquiry reply carry 100 plus the camera's code.
  TtParamList params;
  params.push_back(std::make_unique<ttSel>("VIEW"));
  const std::string set = node.Write("L_MODE", params, true);
  ZeloParamList values;
  const ttCommandV3 refusedSet = node.Ask(set, v3cam::kTtErrResult);
  node.table.ConvertSetReply(refusedSet.name, refusedSet.params, values);
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0].status, 103);
  values.clear();
  TtParamList none;
  const ttCommandV3 refusedInquiry = node.Ask(node.Write("R_GAIN", none, false), v3cam::kTtErrResult);
  ASSERT_TRUE(node.table.ConvertInquiryReply(refusedInquiry.name, refusedInquiry.params, values));
  EXPECT_EQ(values.at(0).funcId, 2010);
  EXPECT_EQ(values.at(0).status, 103);
  // Error replies: the failed command's rows, and an unknown command.
  const ttCommandV3 error = node.Ask(set, v3cam::kTtErrorReply);
  EXPECT_EQ(error.category, 'E');
  values.clear();
  ASSERT_TRUE(node.table.ConvertErrorReply(error.name, values));
  EXPECT_EQ(values.at(0).funcId, 1028);
  const ttCommandV3 unknown = node.Ask("28 'G' 'I' 1 5 \"G_NOTHING\" 1\n");
  EXPECT_EQ(unknown.category, 'E');
  EXPECT_EQ(unknown.name, "G_NOTHING");
  // A block the recording does not hold, and a frame-size row outside the table.
  const ttCommandV3 noRow = node.Ask("25 'R' 'I' 1 5 \"R_IFSZ\" 60 99\n");
  EXPECT_TRUE(CAxTTConverter::IsErrorReply(noRow.params));
  // A notification of the mode: the value with the mode-changed response id.
  const ttCommandV3 notice(node.camera.Notification("L_MODE"));
  values.clear();
  ASSERT_TRUE(node.table.ConvertNotification(notice.name, notice.params, values));
  EXPECT_EQ(values.at(0).funcId, 1028);
  EXPECT_EQ(values.at(0).GetLong(), 3);
  EXPECT_EQ(values.at(0).status, 10010);
}

TEST(CommandRoundTrip, BlocksOfTheRecording) {
  Node node;
  node.Inquire(3047);
  node.Inquire(3040);
  for (std::int16_t block = 0; block < 2; ++block) {
    // The block's record (3039, 3038) through the inquiry of 3032, then its time (3056).
    const ZeloFuncParamW which(3032, block, -1, -1);
    std::string name;
    TtParamList params;
    ASSERT_TRUE(node.table.MakeInquiryCommand(which, node.catalogue, name, params));
    node.InquireText(name, params);
    node.Inquire(3056, block);
  }
  EXPECT_TRUE(node.catalogue.IsCompleteInqBlockInfo());
  EXPECT_EQ(node.catalogue.GetRecordedList(),
            "2/0 2024/01/02 03:04:05 000 0..99/1 2024/01/02 03:05:06 000 200..299");
  EXPECT_EQ(node.catalogue.GetTimeList(), "2/0 2024/01/02 03:04:05 000/1 2024/01/02 03:05:06 000");
  EXPECT_EQ(node.catalogue.Find(3038).GetRange(), RangeL(0, 299));
}

TEST(CommandRoundTrip, TheCommandPairAnswersOverTheTransport) {
  // A small command token: three frame-size answers do not fit one list; the third waits for
  // the next list, which the packet channel sends even when it holds nothing.
  NodeRig rig([](v3cam::Options& o) {
    o.ttdbFolder = TestEnv::TtdbFolder();
    o.maxTokenSize[0] = 256;
  });
  ASSERT_TRUE(rig.Start());
  ASSERT_TRUE(rig.Connect());
  Recorder::Entry ready;
  ASSERT_TRUE(rig.datap.WaitFor(1002, 1s, &ready));
  const auto* pair = static_cast<const v3link::CCtlTkp*>(ready.data);
  Node node;
  v3link::CPacketList list(pair->MaxTokenSize(), pair->NumPackets());
  std::vector<std::string> texts;
  for (int i = 0; i < 3; ++i) {
    TtParamList none;
    texts.push_back(node.Write("R_CFSZ", none, false));
    ASSERT_TRUE(list.Append(v3link::CDatapPacketV3(texts.back().c_str())));
  }
  auto exchange = [&](int count) {
    rig.Post("SIO", "DATAP", 1042, &list);
    EXPECT_TRUE(rig.datap.WaitFor(1043, 5s, nullptr, count));
    std::vector<std::string> replies;
    v3link::CDatapPacketV3 packet;
    for (std::uint32_t i = 0; list.ReadPacket(i, packet); ++i)
      replies.emplace_back(packet.text, packet.textLength);
    return replies;
  };
  std::vector<std::string> replies = exchange(1);
  ASSERT_EQ(replies.size(), 2u);
  for (const std::string& reply : replies) {
    const ttCommandV3 parsed(reply);
    EXPECT_EQ(parsed.name, "R_CFSZ");
    EXPECT_EQ(parsed.params.size(), 14u);
  }
  list.Clear();
  replies = exchange(2);
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(ttCommandV3(replies[0]).sequence, 3);
  ASSERT_TRUE(rig.Disconnect());
}

}  // namespace
}  // namespace zeloax3
