// The command channel's pieces on their own: the V3 packet and block, the command lines,
// the held-parameter rule, folding, and the channel's answers to requests, with the channel's
// operations called on the test's thread and the messages read from the peers' queues.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <thread>

#include "v3link/PacketList.h"
#include "v3link/V3Packet.h"
#include "zeloax3/IF2TT/AxTTConverter.h"
#include "zeloax3/RMC/MakeTTCommand.h"
#include "zeloax3/RMC/Rmc.h"
#include "zeloax3/tests/TestRig.h"

namespace zeloax3 {
namespace {

using namespace testing;

TEST(V3Packet, HeadAndOnePacketBlock) {
  const std::string text = "0123456789abcdefghi";  // 19 characters
  const v3link::CDatapPacketV3 packet(text.c_str());
  std::string written;
  packet.Write(written);
  EXPECT_EQ(written, "001f000c3   " + text);

  v3link::CPacketList list(1024, 16);
  const v3link::CDatapPacketV3 abc("abc");
  ASSERT_TRUE(list.Append(abc));
  char block[64];
  std::size_t size = 0;
  ASSERT_TRUE(list.Serialize(block, sizeof block, size));
  EXPECT_EQ(std::string(block, size), "010006000f000c3   abc");
}

// The line sources of a node: its catalogue, the control's table, the tt tables, a sequence.
struct Lines {
  Lines() : db(TestEnv::TtdbFolder() + "/ttcmd.csv", TestEnv::TtdbFolder() + "/ttprm.csv") {}
  TtCommandSources Sources() { return {&catalogue, &table, &db, &sequence}; }
  CDrpParameter catalogue;
  CAxTTConverter table;
  ttcv3db db;
  CCommandSequence sequence;
};

TEST(CommandLines, SetExecuteAndInquiryLines) {
  Lines lines;
  struct Case {
    const char* what;
    ZeloFuncParam value;
    int form;
    const char* line;
    std::int32_t sequenceAfter;
  };
  const Case cases[] = {
      {"set", ZeloFuncParamS(1008, std::string("12:34:56"), kStatusNew, -1), kTtSetForm,
       "35 'G' 'S' 1 5 \"G_DTIME\" 5 \"12:34:56\"\n", 1},
      {"execute", ZeloFuncParamN(1074, kStatusNew, -1), kTtSetForm,
       "27 'L' 'X' 0 5 \"L_TIMEEND\" 50\n", 0},
      {"inquiry", ZeloFuncParamN(1008, kStatusNew, -1), kTtInquiryForm,
       "24 'G' 'I' 2 5 \"G_DTIME\" 5\n", 2},
      {"inquiry with sequence 0", ZeloFuncParamN(1008, kStatusNew, 0), kTtInquiryForm,
       "24 'G' 'I' 0 5 \"G_DTIME\" 5\n", 0},
  };
  for (const Case& c : cases) {
    ZeloFuncParam value = c.value;
    std::string text;
    MakeTTCommand(lines.Sources(), text, c.form, value);
    EXPECT_EQ(text, c.line) << c.what;
    EXPECT_EQ(value.sequence, c.sequenceAfter) << c.what;
  }
}

TEST(CommandLines, RefusalsLeaveTheTextAndTheTemplatesAlone) {
  Lines lines;
  std::string text = "kept";
  // An execute-only command has no inquiry form.
  ZeloFuncParamN execute(1074, kStatusNew, -1);
  try {
    MakeTTCommand(lines.Sources(), text, kTtInquiryForm, execute);
    FAIL() << "no inquiry form";
  } catch (const RmcCmdNSException& e) {
    EXPECT_EQ(e.code, 402);
    EXPECT_EQ(e.message, " command L_TIMEEND not support function");
  }
  EXPECT_EQ(text, "kept");
  // A parameter id without a row: the table's refusal as 402.
  ZeloFuncParamN unknown(9999, kStatusNew, -1);
  EXPECT_THROW(MakeTTCommand(lines.Sources(), text, kTtSetForm, unknown), RmcCmdNSException);
  EXPECT_EQ(text, "kept");
  // A line never changes the database's templates: the next line of the same command is the
  // same whatever the one before carried.
  ZeloFuncParamS first(1008, std::string("01:02:03"), kStatusNew, 0);
  ZeloFuncParamS second(1008, std::string("04:05:06"), kStatusNew, 0);
  std::string a, b;
  MakeTTCommand(lines.Sources(), a, kTtSetForm, first);
  std::ostringstream fromTemplates;
  ASSERT_TRUE(lines.db.WriteCommand(fromTemplates, "G_DTIME", kFormSetting, "4000", 0, 5));
  MakeTTCommand(lines.Sources(), b, kTtSetForm, second);
  EXPECT_NE(a, b);
  EXPECT_EQ(fromTemplates.str().find("01:02:03"), std::string::npos);
}

TEST(CommandChannelRules, HeldIdsAliasesMasksNodeTextsAndStatusTexts) {
  const std::pair<std::int32_t, bool> held[] = {{1999, true},  {2000, false}, {2007, true},
                                                {2008, true},  {2020, true},  {2021, true},
                                                {2027, true},  {2028, true},  {2500, false},
                                                {3999, false}, {4000, true},  {5002, true}};
  for (const auto& [id, expected] : held) EXPECT_EQ(CRmc::IsHeld(id), expected) << id;

  EXPECT_EQ(CRmc::GetAlias(5002), 1021);
  EXPECT_EQ(CRmc::GetAlias(5003), 1021);
  EXPECT_EQ(CRmc::GetAlias(1079), 4012);
  EXPECT_EQ(CRmc::GetAlias(1028), 1028);

  struct Mask {
    std::uint8_t mask;
    std::int32_t node;
    bool inside;
  };
  const Mask masks[] = {{0, 0, true}, {0, 1, false}, {1, 0, true},  {6, 0, false},
                        {6, 1, false}, {6, 2, true}, {6, 3, true},  {6, 4, false}};
  for (const Mask& m : masks) EXPECT_EQ(CRmc::InsideMask(m.mask, m.node), m.inside) << int(m.mask) << "/" << m.node;

  struct Text {
    const char* text;
    const char* name;
    bool isNew;
  };
  const Text texts[] = {{"", "L_MODE", true},
                        {"L_MODE2 ", "L_MODE", true},  // its first occurrence reads L_MODE2
                        {"L_MODE ", "L_MODE", false},
                        {"G_DTIME L_MODE ", "L_MODE", false},
                        {"L_MODE", "L_MODE", false}};
  for (const Text& t : texts) EXPECT_EQ(CRmc::IsNewInNodeText(t.text, t.name), t.isNew) << t.text;

  EXPECT_EQ(RmcStatusText(14), RmcStatusText(6));
  EXPECT_EQ(RmcStatusText(18), "unknown status ");
  EXPECT_EQ(RmcStatusText(7), "command timeout occured ");
}

// A command channel over a node whose channels do not run: what it posts stays in the peers'
// queues.
class ChannelFixture : public ::testing::Test {
 protected:
  ChannelFixture()
      : record("n", "jdt4", "1", "127.0.0.1"),
        host(TestEnv::Get().Folder("logs")),
        node(&host, 1, record, nullptr),
        rmc(&node) {
    rmc.BindChannels();
    rmc.CreateBuffers();
    rmc.RegisterNode(0);
  }

  // A request as the API channel hands it over.
  CIfApiRmc* Take(const ZeloFuncParam& value, std::int32_t status) {
    ZeloFuncParam request = value;
    request.status = status;
    request.timeStamp = GetTickCount();
    records.push_back(std::make_unique<CIfApiRmc>());
    records.back()->node = 0;
    records.back()->value = node.ReserveRequest(request);
    return records.back().get();
  }
  CMsgObject Message(std::int32_t id, CIfApiRmc* record) { return CMsgObject("API", id, 0, record); }

  // Messages waiting in a channel's queue (taken out).
  std::vector<CMsgObject> Drain(const std::string& channel) {
    std::vector<CMsgObject> out;
    CMsgObject message;
    auto* queue = node.GetChannelQueue(channel);
    while (queue->Count() != 0 && queue->Pop(message)) out.push_back(message);
    return out;
  }
  static int Count(const std::vector<CMsgObject>& messages, std::int32_t id) {
    int n = 0;
    for (const CMsgObject& m : messages) n += m.id == id;
    return n;
  }

  CZeloConnectionNode record;
  TestHost host;
  CZeloScsiThreadManager node;
  CRmc rmc;
  std::vector<std::unique_ptr<CIfApiRmc>> records;
};

TEST_F(ChannelFixture, SetsFollowTheHeldRuleAndBusyRefusals) {
  // G_DTIME (1008) is held: one reservation answers every node; a second set of the same node
  // while it waits is refused busy and not sent.
  ZeloFuncParamS time(1008, std::string("01:02:03"), kStatusNew, -1);
  CMsgObject first = Message(1033, Take(time, kStatusSet));
  rmc.SendSetCommand(&first);
  EXPECT_EQ(Count(Drain("DATAP"), 1050), 1);
  EXPECT_NE(rmc.Reservations().FindNode(0, time), nullptr);
  CMsgObject again = Message(1033, Take(time, kStatusSet));
  rmc.SendSetCommand(&again);
  EXPECT_EQ(Count(Drain("DATAP"), 1050), 0);
  const std::vector<CMsgObject> api = Drain("API");
  ASSERT_EQ(Count(api, 1037), 1);
  EXPECT_EQ(static_cast<ZeloFuncParam*>(api.back().data)->status, kStatusBusy);
  EXPECT_EQ(rmc.CommandsOutstanding(), 1);

  // An unheld id (a frame-size row 2999 is not in the table's set form; 2026 is) is never
  // reserved and always sent; an execute line is answered at once and not counted.
  ZeloFuncParamN execute(1074, kStatusNew, -1);
  CMsgObject exec = Message(1033, Take(execute, kStatusSet));
  rmc.SendSetCommand(&exec);
  EXPECT_EQ(Count(Drain("DATAP"), 1050), 1);
  const std::vector<CMsgObject> answered = Drain("API");
  ASSERT_EQ(Count(answered, 1037), 1);
  EXPECT_EQ(static_cast<ZeloFuncParam*>(answered.back().data)->status, 0);
  EXPECT_EQ(rmc.CommandsOutstanding(), 1);
  EXPECT_EQ(Count(Drain("RMC"), 1037), 1);  // the Set state's own completion

  // A busy refusal answers under the alias: 5002 as 1021.
  ZeloFuncParamL live(5002, 1, kStatusNew, -1);
  CMsgObject refused = Message(1033, Take(live, kStatusSet));
  rmc.RejectSetBusy(&refused);
  const std::vector<CMsgObject> busy = Drain("API");
  ASSERT_EQ(busy.size(), 1u);
  EXPECT_EQ(static_cast<ZeloFuncParam*>(busy.back().data)->funcId, 1021);
  EXPECT_EQ(static_cast<ZeloFuncParam*>(busy.back().data)->status, kStatusBusy);
}

TEST_F(ChannelFixture, BurstSetsAndInquiriesGoOncePerBlock) {
  // With the burst trigger (3024 = 4) a play-range set and a segment inquiry go once per block
  // (3040), in the set form, with the block as index; nothing is reserved or answered to the
  // API, and each line counts as outstanding.
  node.catalogue.Update(ZeloFuncParamW(3024, 4, 0, -1));
  struct Case {
    std::int32_t message, id, selfId;
    std::int16_t blocks;
  };
  const Case cases[] = {{1033, 3037, 1037, 3}, {1035, 3039, 1039, 3}, {1033, 3037, 1037, 0}};
  std::int32_t outstanding = 0;
  for (const Case& c : cases) {
    node.catalogue.Update(ZeloFuncParamW(3040, c.blocks, 0, -1));
    const ZeloFuncParam value = c.id == 3037 ? ZeloFuncParam(ZeloFuncParamRange(c.id, 10, 20, kStatusNew, -1))
                                             : ZeloFuncParam(ZeloFuncParamN(c.id, kStatusNew, -1));
    CMsgObject m = Message(c.message, Take(value, c.message == 1033 ? kStatusSet : kStatusInquiry));
    if (c.message == 1033) rmc.SendSetCommand(&m);
    if (c.message == 1035) rmc.SendInqCommand(&m);
    const std::vector<CMsgObject> lines = Drain("DATAP");
    ASSERT_EQ(Count(lines, 1050), c.blocks) << c.id;
    for (std::int16_t k = 0; k < c.blocks; ++k) {
      const std::string& text = static_cast<CIfRmcDatap*>(lines[k].data)->text;
      EXPECT_NE(text.find(" 'S' "), std::string::npos) << text;
      if (c.id == 3037) EXPECT_NE(text.find(" " + std::to_string(k) + " 10 20\n"), std::string::npos) << text;
    }
    outstanding += c.blocks;
    EXPECT_EQ(rmc.CommandsOutstanding(), outstanding) << c.id;
    EXPECT_EQ(Drain("API").size(), 0u) << c.id;
    EXPECT_EQ(Count(Drain("RMC"), c.selfId), 1) << c.id;
    EXPECT_EQ(rmc.Reservations().Find(value), nullptr) << c.id;
  }
}

TEST_F(ChannelFixture, SegmentChangeNoticesAreHeldUnlessTheModeCameJustBefore) {
  // During the passes a segment-change notice is kept for another play inquiry-all, except
  // right after a mode notice (whose own inquiry-all picks the change up).
  using Handler = void (CRmc::*)(CMsgObject*);
  auto notice = [&](Handler handler, const std::string& line) {
    CIfRmcDatap* item = rmc.ReceiveRing().Acquire();
    ASSERT_NE(item, nullptr);
    item->node = 0;
    item->text = std::to_string(line.size()) + " " + line;
    CMsgObject m("DATAP", 1043, 0, item);
    (rmc.*handler)(&m);
  };
  const std::string mode = "'L' 'N' 0 5 \"L_MODE\" 24 \"READY\"\n";
  const std::string change = "'L' 'N' 0 5 \"L_SEGCHG\" 30\n";
  struct Case {
    const char* what;
    Handler handler;
    bool afterMode;
    bool held;
  };
  const Case cases[] = {
      {"inquiry-all", &CRmc::OnInqAllReply, false, true},
      {"inquiry-all after the mode", &CRmc::OnInqAllReply, true, false},
      {"play inquiry-all", &CRmc::OnPlayAllReply, false, true},
      {"play inquiry-all after the mode", &CRmc::OnPlayAllReply, true, false},
      {"set-all", &CRmc::OnSetAllReply, false, true},
      {"set-all after the mode", &CRmc::OnSetAllReply, true, false},
  };
  for (const Case& c : cases) {
    // Any other notice first, or the mode (the set-all defers a mode notice: it comes earlier).
    notice(&CRmc::OnPlayAllReply, c.afterMode ? mode : change);
    const std::size_t before = rmc.HeldNotices().size();
    notice(c.handler, change);
    EXPECT_EQ(rmc.HeldNotices().size(), before + (c.held ? 1 : 0)) << c.what;
  }
  EXPECT_EQ(rmc.ReceiveRing().InUse(), 0u);
}

TEST_F(ChannelFixture, ASetAnswerLeavesTheValueAndOnlyTheCameraReportsTheMode) {
  // The answer to a set or a mode command carries the camera's result text ("OK"), which is
  // not the parameter's value: the catalogue keeps what it held (for the mode, the waiting
  // mode 2 that the API channel put there) until the camera reports the mode, here by
  // answering an inquiry of it.
  auto reply = [&](const std::string& line) {
    CIfRmcDatap* item = rmc.ReceiveRing().Acquire();
    ASSERT_NE(item, nullptr);
    item->node = 0;
    item->text = std::to_string(line.size()) + " " + line;
    CMsgObject m("DATAP", 1043, 0, item);
    rmc.OnCommandReply(&m);
  };
  CDrpParameter& catalogue = node.catalogue;
  catalogue.Update(ZeloFuncParamL(1028, 2, 0, -1));
  catalogue.Update(ZeloFuncParamS(1008, std::string("01:02:03"), 0, -1));
  struct Case {
    const char* line;
    std::int32_t modeAfter;
  };
  const Case cases[] = {
      {"'L' 'S' 7 5 \"L_MODE\" 24 0 \"OK\"\n", 2},
      {"'L' 'X' 8 5 \"L_MODE\" 24 0 \"OK\"\n", 2},
      {"'G' 'S' 9 5 \"G_DTIME\" 5 0 \"OK\"\n", 2},
      {"'L' 'I' 10 5 \"L_MODE\" 24 \"VIEW\"\n", 5},
      {"'L' 'S' 11 5 \"L_MODE\" 24 0 \"OK\"\n", 5},
  };
  for (const Case& c : cases) {
    reply(c.line);
    const ZeloFuncParam mode = catalogue.Find(1028);
    ASSERT_EQ(mode.type, ZFP_LONG) << c.line;
    EXPECT_EQ(mode.longValue, c.modeAfter) << c.line;
    const ZeloFuncParam time = catalogue.Find(1008);
    ASSERT_EQ(time.type, ZFP_TEXT) << c.line;
    EXPECT_EQ(time.text.str(), "01:02:03") << c.line;
  }
  EXPECT_EQ(rmc.ReceiveRing().InUse(), 0u);
}

TEST_F(ChannelFixture, ANoticeForAHeadWithoutAnApiQueueIsDropped) {
  // A camera head that never connected (no API queue for node 3) announces a frame-size count:
  // the notice is dropped, nothing is raised and the receive item goes back.
  CIfRmcDatap* item = rmc.ReceiveRing().Acquire();
  ASSERT_NE(item, nullptr);
  item->node = 3;
  const std::string line = "'R' 'N' 0 5 \"R_NFSZ\" 30 5\n";
  item->text = std::to_string(line.size()) + " " + line;
  CMsgObject m("DATAP", 1043, 0, item);
  EXPECT_NO_THROW(rmc.OnCommandReply(&m));
  EXPECT_EQ(rmc.ReceiveRing().InUse(), 0u);
  EXPECT_EQ(Count(Drain("API"), 1040), 0);

  // An answer for such a node is reported missing its queue; the item still goes back.
  item = rmc.ReceiveRing().Acquire();
  ASSERT_NE(item, nullptr);
  item->node = 3;
  const std::string answer = "'R' 'I' 4 5 \"R_NFSZ\" 30 5\n";
  item->text = std::to_string(answer.size()) + " " + answer;
  CMsgObject a("DATAP", 1043, 0, item);
  EXPECT_THROW(rmc.OnCommandReply(&a), RmcMsgQNotFind);
  EXPECT_EQ(rmc.ReceiveRing().InUse(), 0u);

  // So does the answer during a pass: reported missing its queue, the item goes back all the
  // same (a camera that kept answering for such a head would otherwise empty the ring).
  using Handler = void (CRmc::*)(CMsgObject*);
  for (const Handler handler : {&CRmc::OnInqAllReply, &CRmc::OnPlayAllReply, &CRmc::OnSetAllReply}) {
    item = rmc.ReceiveRing().Acquire();
    ASSERT_NE(item, nullptr);
    item->node = 3;
    item->text = std::to_string(answer.size()) + " " + answer;
    CMsgObject p("DATAP", 1043, 0, item);
    EXPECT_THROW((rmc.*handler)(&p), RmcMsgQNotFind);
    EXPECT_EQ(rmc.ReceiveRing().InUse(), 0u);
  }
}

TEST_F(ChannelFixture, UnsendableRequestsAndAMissingNodeQueue) {
  struct Case {
    std::int32_t message, status, apiId, selfId;
  };
  // An id the table has no row for: not supported (4); the control request answers the API
  // as a set (1037) and itself as a control (1036).
  const Case cases[] = {{1033, 4, 1037, 1037}, {1035, 4, 1039, 1039}, {1032, 4, 1037, 1036}};
  for (const Case& c : cases) {
    ZeloFuncParamN unknown(9999, kStatusNew, -1);
    CMsgObject m = Message(c.message, Take(unknown, c.message == 1035 ? kStatusInquiry
                                                    : c.message == 1033 ? kStatusSet
                                                                        : kStatusControl));
    if (c.message == 1033) rmc.SendSetCommand(&m);
    if (c.message == 1035) rmc.SendInqCommand(&m);
    if (c.message == 1032) rmc.SendCtrlCommand(&m);
    const std::vector<CMsgObject> api = Drain("API");
    ASSERT_EQ(Count(api, c.apiId), 1) << c.message;
    EXPECT_EQ(static_cast<ZeloFuncParam*>(api.back().data)->status, c.status) << c.message;
    EXPECT_EQ(Count(Drain("RMC"), c.selfId), 1) << c.message;
    EXPECT_EQ(Count(Drain("DATAP"), 1050), 0) << c.message;
  }
  EXPECT_EQ(rmc.SendRing().InUse(), 0u);  // every slot taken for a failed line came back

  try {
    rmc.PostToNodeApi(3, 1002, nullptr, true);
    FAIL() << "node 3 never connected";
  } catch (const RmcMsgQNotFind& e) {
    EXPECT_EQ(e.code, 407);
    EXPECT_EQ(e.message, "Camera port = 3 API MessageQue Not Find.");
  }
  EXPECT_NO_THROW(rmc.PostToNodeApi(3, 1040, nullptr, false));
}

// A set whose value the command cannot carry (a debug command with a quote, an apostrophe or a
// line end) fails once its line has been given a sequence number: the answer still names the
// waiting request, so its caller hears the refusal at once instead of at its time-out.
TEST_F(ChannelFixture, ARefusedValueIsAnsweredUnderTheWaitingRequest) {
  for (const std::string text : {"echo \"x\"", "it's", "a\nb"}) {
    ZeloFuncParamS debug(1009, text, kStatusNew, -1);
    CIfApiRmc* record = Take(debug, kStatusSet);
    const std::int32_t waiting = record->value->sequence;
    CMsgObject m = Message(1033, record);
    rmc.SendSetCommand(&m);
    EXPECT_EQ(Count(Drain("DATAP"), 1050), 0) << text;
    const std::vector<CMsgObject> api = Drain("API");
    ASSERT_EQ(Count(api, 1037), 1) << text;
    const auto* answer = static_cast<ZeloFuncParam*>(api.back().data);
    EXPECT_EQ(answer->status, 4) << text;
    EXPECT_EQ(answer->sequence, waiting) << text;
    EXPECT_NE(node.FindRequest(answer->funcId, answer->sequence), nullptr) << text;
    Drain("RMC");
  }
  EXPECT_EQ(rmc.SendRing().InUse(), 0u);
}

TEST_F(ChannelFixture, QueueingMaximumAndFolding) {
  // Two items that share a command fold into one line; the rest waits for free slots.
  EXPECT_EQ(rmc.QueueingMax(), 64);
  std::vector<std::int32_t> ids;
  EXPECT_TRUE(node.catalogue.PrepareFullInq(ids));
  ASSERT_GT(ids.size(), 50u);
  for (std::int32_t left : {1001, 1020, 4010, 7000}) EXPECT_EQ(std::count(ids.begin(), ids.end(), left), 0) << left;
}

TEST_F(ChannelFixture, PlayAndSegmentMarkingsInquireTheirOwnIds) {
  std::vector<std::int32_t> ids;
  EXPECT_TRUE(node.catalogue.PreparePlayInq(ids));
  ASSERT_FALSE(ids.empty());
  EXPECT_EQ(ids.front(), 2029);  // the frame-size choice goes first
  for (std::size_t i = 1; i < ids.size(); ++i) {
    EXPECT_TRUE(ids[i] >= 3001 && ids[i] <= 3099) << ids[i];
    EXPECT_TRUE(ids[i] != 3016 && ids[i] != 3045 && ids[i] != 3065) << ids[i];
  }
  EXPECT_TRUE(node.catalogue.PrepareSegmentCountInq(ids));
  EXPECT_EQ(ids, std::vector<std::int32_t>{3040});
}

TEST_F(ChannelFixture, TheNodeIdentityComesFromTheConnectionRecord) {
  ZeloConnectParam& record = node.connectRequest;
  record.linkAddress = {10, 0, 0, 192};  // reversed: the address reads 192.0.0.10
  record.linkUla = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
  record.linkWord = 7;
  record.secondUla = {0x01, 0x02, 0x03, 0xa4, 0xb5, 0xc6};
  record.number1 = 513;
  rmc.SetNodeIdentity(0);
  const std::pair<std::int32_t, const char*> texts[] = {{1052, "192.0.0.10"},
                                                         {1053, "00:1a:2b:3c:4d:5e"},
                                                         {1055, "21:00:01:02:03:a4:b5:c6"},
                                                         {1061, "20:00:01:02:03:a4:b5:c6"}};
  for (const auto& [id, text] : texts) EXPECT_EQ(node.catalogue.Find(id).text.str(), text) << id;
  EXPECT_EQ(node.catalogue.Find(1054).GetLong(), 7);
  EXPECT_EQ(node.catalogue.Find(1078).GetShort(), 513);
}

// The channel of these tests reads a short command time-out and no queueing maximum (a pass
// goes out at once) when it is made.
constexpr const char* kRmcKey = "SOFTWARE\\VEY\\ZELO_V3\\RMC";
constexpr std::uint32_t kShortTimeoutMs = 60;
struct ShortTimeoutSettings {
  ShortTimeoutSettings() {
    TestEnv::Get();
    TestEnv::SetDword(kRmcKey, "Timeout", kShortTimeoutMs);
    TestEnv::SetDword(kRmcKey, "QueueingMax", 0);
  }
  ~ShortTimeoutSettings() {
    TestEnv::DeleteValue(kRmcKey, "Timeout");
    TestEnv::DeleteValue(kRmcKey, "QueueingMax");
  }
};
class PassFixture : private ShortTimeoutSettings, public ChannelFixture {};

TEST_F(PassFixture, APassEndsForANodeWhoseLinesAreLostOrNeverAnswered) {
  // A second inquiry-all: items whose command another item already sends are folded into that
  // line and wait for its reply.
  ASSERT_EQ(rmc.Timeout(), kShortTimeoutMs);
  CMsgObject again("API", 1056, 0, IntData(0));
  rmc.StartInqAll2(&again);
  rmc.SendInqAllBatches();
  const std::vector<CMsgObject> lines = Drain("DATAP");
  const CTtInqAllManage& list = rmc.InqAllList(0);
  ASSERT_GT(lines.size(), 1u);
  ASSERT_GT(list.size(), lines.size());
  EXPECT_EQ(rmc.CommandsOutstanding(), lines.size());
  EXPECT_EQ(rmc.NodePhase(0), CRmc::kPhaseSent);
  Drain("RMC");

  // One line comes back undelivered and the camera answers none of the others: after the
  // time-out every item has ended, folded ones included, the lost lines no longer count
  // against the queueing maximum, and the node's part of the pass is over.
  CMsgObject undelivered("DATAP", kMsgNotDelivered, 0, lines[0].data);
  rmc.OnNotDelivered(&undelivered);
  // The time-out is what is checked here: its time has to pass.
  std::this_thread::sleep_for(std::chrono::milliseconds(kShortTimeoutMs + 20));
  rmc.CheckInqAllTimeout();
  EXPECT_TRUE(list.IsComplete());
  EXPECT_EQ(rmc.CommandsOutstanding(), 0);
  EXPECT_EQ(Count(Drain("RMC"), 14), 1);
  for (const CMsgObject& line : lines)
    if (line.data != lines[0].data) rmc.SendRing().Release(static_cast<CIfRmcDatap*>(line.data));

  // A save inquiry-all whose only line comes back undelivered: the next check ends the node's
  // part without waiting for a time-out (no reply will come).
  records.push_back(std::make_unique<CIfApiRmc>());
  records.back()->node = 0;
  CMsgObject save("RMC", 19, 0, records.back().get());
  rmc.StartSaveInqAll(&save);
  rmc.SendSaveInqAll(&save);
  const std::vector<CMsgObject> total = Drain("DATAP");
  ASSERT_EQ(total.size(), 1u);
  Drain("RMC");
  CMsgObject lost("DATAP", kMsgNotDelivered, 0, total[0].data);
  rmc.OnNotDelivered(&lost);
  rmc.CheckInqAllTimeout();
  EXPECT_EQ(Count(Drain("RMC"), 14), 1);
}

TEST_F(ChannelFixture, AModeInquirySentBeforeAPassGetsItsOwnAnswer) {
  // The control starts a pass while the API's mode inquiry still waits. The camera's answer to
  // that inquiry goes back to it (with its line number) and frees the mode: a mode command sent
  // next goes out at once instead of waiting behind the old reservation. A pass that asks for
  // the mode itself (the second inquiry-all; the play pass reads the play settings only) has
  // its item take the answer to its own line, not the earlier one.
  using Handler = void (CRmc::*)(CMsgObject*);
  auto reply = [&](Handler handler, const std::string& line) {
    CIfRmcDatap* item = rmc.ReceiveRing().Acquire();
    ASSERT_NE(item, nullptr);
    item->node = 0;
    item->text = std::to_string(line.size()) + " " + line;
    CMsgObject m("DATAP", 1043, 0, item);
    (rmc.*handler)(&m);
  };
  auto sequenceOf = [](const CMsgObject& line) {
    return ttCommandV3(static_cast<CIfRmcDatap*>(line.data)->text).sequence;
  };
  auto releaseLines = [&] {
    for (const CMsgObject& line : Drain("DATAP"))
      rmc.SendRing().Release(static_cast<CIfRmcDatap*>(line.data));
  };
  auto modeAnswer = [](std::int32_t sequence, const char* mode) {
    return "'L' 'I' " + std::to_string(sequence) + " 5 \"L_MODE\" 24 \"" + mode + "\"\n";
  };
  struct Case {
    const char* what;
    std::function<void()> start;
    Handler handler;
    bool passAsksMode;
  };
  const Case cases[] = {
      {"play inquiry-all",
       [&] {
         CMsgObject play("RMC", 18, 0, IntData(1));
         rmc.StartPlayInqAll(&play);
       },
       &CRmc::OnPlayAllReply, false},
      {"second inquiry-all",
       [&] {
         CMsgObject again("API", 1056, 0, IntData(0));
         rmc.StartInqAll2(&again);
       },
       &CRmc::OnInqAllReply, true},
  };
  for (const Case& c : cases) {
    CMsgObject ready("RMC", 14, 0, IntData(0));
    rmc.FinishSaveInqAll(&ready);
    ASSERT_EQ(rmc.NodePhase(0), CRmc::kPhaseReady) << c.what;
    Drain("API");
    Drain("RMC");

    const ZeloFuncParamL mode(1028, 0, kStatusNew, -1);
    CMsgObject inquiry = Message(1035, Take(mode, kStatusInquiry));
    rmc.SendInqCommand(&inquiry);
    std::vector<CMsgObject> sent = Drain("DATAP");
    ASSERT_EQ(sent.size(), 1u) << c.what;
    const std::int32_t asked = sequenceOf(sent[0]);
    rmc.SendRing().Release(static_cast<CIfRmcDatap*>(sent[0].data));
    ASSERT_NE(rmc.Reservations().FindNode(0, mode), nullptr) << c.what;

    c.start();
    rmc.SendInqAllBatches();
    releaseLines();
    const CTtInqAllManage& list = rmc.InqAllList(0);
    const auto passMode = std::find_if(list.begin(), list.end(),
                                       [](const ZeloFuncParam& v) { return v.funcId == 1028; });
    ASSERT_EQ(passMode != list.end(), c.passAsksMode) << c.what;
    Drain("API");

    reply(c.handler, modeAnswer(asked, "READY"));
    std::vector<CMsgObject> api = Drain("API");
    ASSERT_EQ(Count(api, 1039), 1) << c.what;
    const auto* answer = static_cast<ZeloFuncParam*>(api.back().data);
    EXPECT_EQ(answer->funcId, 1028) << c.what;
    EXPECT_EQ(answer->sequence, asked) << c.what;
    EXPECT_EQ(rmc.Reservations().FindNode(0, mode), nullptr) << c.what;
    if (c.passAsksMode) {
      EXPECT_EQ(passMode->status, kStatusInquiry) << c.what;  // still waits for its own line
      ASSERT_GT(passMode->sequence, asked) << c.what;
      reply(c.handler, modeAnswer(passMode->sequence, "VIEW"));
      EXPECT_EQ(passMode->status, 0) << c.what;
      EXPECT_EQ(Count(Drain("API"), 1039), 0) << c.what;
    }

    // The next mode command is not held behind a reservation nobody answers.
    CMsgObject command = Message(1032, Take(ZeloFuncParamL(1028, 5, kStatusNew, -1), kStatusControl));
    rmc.SendCtrlCommand(&command);
    sent = Drain("DATAP");
    ASSERT_EQ(Count(sent, 1050), 1) << c.what;
    const std::int32_t commanded = sequenceOf(sent[0]);
    rmc.SendRing().Release(static_cast<CIfRmcDatap*>(sent[0].data));
    ASSERT_NE(rmc.Reservations().FindNode(0, mode), nullptr) << c.what;
    reply(&CRmc::OnCommandReply, "'L' 'S' " + std::to_string(commanded) + " 5 \"L_MODE\" 24 0 \"OK\"\n");
    EXPECT_EQ(rmc.Reservations().FindNode(0, mode), nullptr) << c.what;
  }
  EXPECT_EQ(rmc.ReceiveRing().InUse(), 0u);
}

TEST_F(PassFixture, OnlyAFullMarkingEmptiesTheFrameSizesItsPassReadsAgain) {
  CDrpParameter& catalogue = node.catalogue;
  auto fill = [&] {
    catalogue.Update(ZeloFuncParamL(2026, 2, 0, -1));
    catalogue.Update(ZeloFuncParamS(2999, "0 1000 1000 1280x1024 1280 1024 0 0", 0, -1));
    catalogue.Update(ZeloFuncParamS(2999, "1 1000 1000 512x512 512 512 0 0", 0, -1));
    catalogue.Update(ZeloFuncParamW(2029, 0, 0, -1));
  };
  auto rows = [&] { return catalogue.WithFszTable([](FszTable& t) { return t.RowCount(); }); };
  auto inquires = [&](std::int32_t id) {
    const CTtInqAllManage& list = rmc.InqAllList(0);
    return std::any_of(list.begin(), list.end(), [&](const ZeloFuncParam& v) { return v.funcId == id; });
  };
  // Sends the node's batch and ends its part unanswered; the lines go back to the ring.
  auto finish = [&] {
    rmc.SendInqAllBatches();
    for (const CMsgObject& line : Drain("DATAP"))
      rmc.SendRing().Release(static_cast<CIfRmcDatap*>(line.data));
    CMsgObject done("RMC", 14, 0, IntData(0));
    rmc.FinishNodeInqAll(&done);
  };

  fill();
  ASSERT_EQ(rows(), 2u);
  CMsgObject again("API", 1056, 0, IntData(0));
  rmc.StartInqAll2(&again);
  EXPECT_EQ(rows(), 0u);
  EXPECT_TRUE(inquires(2026));  // the pass asks for the row count, which brings the rows
  finish();
  rmc.FinishInqAll2();
  ASSERT_EQ(rmc.NodePhase(0), CRmc::kPhaseReady);

  const std::pair<std::int32_t, std::size_t> playKinds[] = {{1, 2}, {2, 2}, {0, 0}};
  for (const auto& [kind, left] : playKinds) {
    fill();
    CMsgObject play("RMC", 18, 0, IntData(kind));
    rmc.StartPlayInqAll(&play);
    EXPECT_EQ(rmc.NodePhase(0), CRmc::kPhaseInqPending) << kind;
    EXPECT_EQ(rows(), left) << kind;
    finish();
    rmc.FinishPlayInqAll();
    ASSERT_EQ(rmc.NodePhase(0), CRmc::kPhaseReady) << kind;
  }
  Drain("RMC");
  Drain("API");
}

// A channel that lets one command wait for its reply at a time.
struct OneCommandAtATime {
  OneCommandAtATime() {
    TestEnv::Get();
    TestEnv::SetDword(kRmcKey, "QueueingMax", 1);
  }
  ~OneCommandAtATime() { TestEnv::DeleteValue(kRmcKey, "QueueingMax"); }
};
class SingleSlotFixture : private OneCommandAtATime, public ChannelFixture {};

TEST_F(SingleSlotFixture, AnExecuteLineWaitsUnderTheQueueingMaximumUntilTheCameraAnswersIt) {
  // Control requests whose commands the camera takes in the execute form (L_TIMEEND,
  // L_IIRESET): the line counts as outstanding like any other, so the next command finds the
  // maximum reached and is refused busy; the camera's reply takes the count down and the next
  // one goes out.
  ASSERT_EQ(rmc.QueueingMax(), 1);
  auto control = [&](std::int32_t id) {
    CMsgObject m = Message(1032, Take(ZeloFuncParamN(id, kStatusNew, -1), kStatusControl));
    rmc.SendCtrlCommand(&m);
  };
  auto releaseLines = [&] {
    std::vector<std::string> texts;
    for (const CMsgObject& line : Drain("DATAP")) {
      texts.push_back(static_cast<CIfRmcDatap*>(line.data)->text);
      rmc.SendRing().Release(static_cast<CIfRmcDatap*>(line.data));
    }
    return texts;
  };
  control(1074);
  const std::vector<std::string> first = releaseLines();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_NE(first[0].find(" 'X' 0 5 \"L_TIMEEND\""), std::string::npos) << first[0];
  EXPECT_EQ(rmc.CommandsOutstanding(), 1);
  Drain("RMC");

  control(1083);
  EXPECT_TRUE(releaseLines().empty());
  const std::vector<CMsgObject> refused = Drain("API");
  ASSERT_EQ(Count(refused, 1037), 1);
  EXPECT_EQ(static_cast<ZeloFuncParam*>(refused.back().data)->status, kStatusBusy);
  EXPECT_EQ(Count(Drain("RMC"), 1036), 1);

  const std::string answer = "'L' 'X' 0 5 \"L_TIMEEND\" 50 0 \"OK\"\n";
  CIfRmcDatap* item = rmc.ReceiveRing().Acquire();
  ASSERT_NE(item, nullptr);
  item->node = 0;
  item->text = std::to_string(answer.size()) + " " + answer;
  CMsgObject reply("DATAP", 1043, 0, item);
  rmc.OnCommandReply(&reply);
  EXPECT_EQ(rmc.CommandsOutstanding(), 0);
  Drain("RMC");
  Drain("API");

  control(1083);
  const std::vector<std::string> next = releaseLines();
  ASSERT_EQ(next.size(), 1u);
  EXPECT_NE(next[0].find("\"L_IIRESET\""), std::string::npos) << next[0];
  EXPECT_EQ(rmc.CommandsOutstanding(), 1);
}

}  // namespace
}  // namespace zeloax3
