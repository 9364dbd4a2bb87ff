// NOTE and CSTS payloads: byte-exact writing, parsing, derived members, and refusals.
#include "movie/CstNote.h"

#include <gtest/gtest.h>

#include "platform/vfw/riff.h"
#include "platform/window/MessageBox.h"

using namespace movie::CstNote;
using platform::vfw::GetLE32;

namespace {

TEST(Note, DefaultPayloadIs556Bytes) {
  Note note;
  EXPECT_TRUE(note.Records().empty());
  EXPECT_EQ(note.GetCodeText(), "0");
  EXPECT_EQ(note.GetNumber(), -1);
  EXPECT_EQ(note.GetYearText(), "1998");
  note.ResetDefault();
  const Bytes p = note.Serialize();
  ASSERT_EQ(p.size(), 556u);
  EXPECT_EQ(p[0] | p[1] << 8, 1107);
  EXPECT_EQ(GetLE32(p.data() + 8), 42u);
  EXPECT_EQ(GetLE32(p.data() + 20), 9u);
  EXPECT_EQ(note.Records()[5].value, "\r\n#1 ;#2 ;#3 ;#4 ;#5 ;#6 ;#7 ;#8 ;#9 ;#10 ;");
  EXPECT_EQ(note.Records()[7].value, "1998.01.01.00:00");
  EXPECT_EQ(note.Records()[8].value, "1");
  EXPECT_EQ(note.Payload(), p);
  // A note with fewer than nine records is reset to nine before it is written.
  Note empty;
  EXPECT_EQ(empty.Serialize().size(), 556u);
  EXPECT_EQ(empty.Records().size(), 9u);
}

TEST(Note, RoundTripKeepsEveryMember) {
  Note note;
  note.ResetDefault();
  note.Records()[1].first = "Operator";
  note.SetValueText(1, "A. Tanaka");
  note.Records()[2].second = "Combo:a, b,c";
  note.SetNumber(12);
  note.SetCodeNumber(7);
  note.SetTitle("Run A");
  note.SetItem(1, "speed");
  note.SetItem(10, "end");
  note.SetYear(2003);
  note.SetMonth(7);
  note.SetDay(15);
  note.SetHour(13);
  note.SetMinute(45);
  note.SetFlag(false);
  const Bytes p = note.Serialize();
  Note back;
  ASSERT_TRUE(back.Parse(p.data(), p.size()));
  EXPECT_EQ(back.GetCodeText(), "7");
  EXPECT_EQ(back.GetNumber(), 12);
  EXPECT_EQ(back.GetChoices(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(back.GetTitle(), "Run A");
  EXPECT_EQ(back.GetItems()[0], "speed");
  EXPECT_EQ(back.GetItems()[9], "end");
  EXPECT_EQ(back.GetItems()[4], "");
  EXPECT_EQ(back.GetYear(), 2003);
  EXPECT_EQ(back.GetMonth(), 7);
  EXPECT_EQ(back.GetDay(), 15);
  EXPECT_EQ(back.GetHour(), 13);
  EXPECT_EQ(back.GetMinute(), 45);
  EXPECT_FALSE(back.GetFlag());
  EXPECT_EQ(back.GetFlagText(), "0");
  EXPECT_EQ(back.Records()[1].value, "A. Tanaka");
  back.SetCodeNumber(7);
  EXPECT_EQ(back.Serialize(), p);  // byte for byte
}

TEST(Note, DerivedMembersFollowTheRules) {
  Note note;
  note.ResetDefault();
  note.Records()[7].value = "1985.13.40.25:61";
  note.Records()[5].value = "Run A\r\n#1 speed; #2 angle; #10 end;";
  note.Records()[1].value = std::string(25, 'x');
  note.Records()[0].value = "B17";
  // Write the records as they are (Serialize would refresh the values).
  Bytes p;
  AppendLongEntry(p, kTagNoteMagic, 42);
  AppendLongEntry(p, kTagNoteCount, 9);
  for (int32_t i = 0; i < 9; ++i) {
    AppendTextEntry(p, kTagFirstText, "");
    AppendTextEntry(p, kTagSecondText, "");
    AppendTextEntry(p, kTagValue, note.Records()[i].value);
    AppendLongEntry(p, kTagRecordMark, 128);
    AppendLongEntry(p, kTagRecordIndex, i);
  }
  AppendLongEntry(p, kTagNoteEnd, 9);
  Note back;
  ASSERT_TRUE(back.Parse(p.data(), p.size()));
  EXPECT_EQ(back.GetYear(), 1998);
  EXPECT_EQ(back.GetMonth(), 1);
  EXPECT_EQ(back.GetDay(), 1);
  EXPECT_EQ(back.GetHour(), 0);
  EXPECT_EQ(back.GetMinute(), 0);
  EXPECT_EQ(back.GetTitle(), "Run A");
  EXPECT_EQ(back.GetItems()[0], "speed");
  EXPECT_EQ(back.GetItems()[1], "angle");
  EXPECT_EQ(back.GetItems()[9], "end");
  EXPECT_EQ(back.Records()[1].value.size(), 18u);
  EXPECT_EQ(back.GetCodeText(), "B");
  EXPECT_TRUE(back.GetFlag());  // an empty flag value is true
}

TEST(Note, SettersClamp) {
  Note note;
  note.SetDay(0);
  note.SetHour(24);
  note.SetMinute(60);
  note.SetYear(12000);
  note.SetMonth(13);
  EXPECT_EQ(note.GetDay(), 1);
  EXPECT_EQ(note.GetHour(), 0);
  EXPECT_EQ(note.GetMinute(), 0);
  EXPECT_EQ(note.GetYear(), 1990);
  EXPECT_EQ(note.GetMonth(), 1);
  EXPECT_EQ(note.GetMonthText(), "01");
}

TEST(Note, MalformedPayloadsAreRefused) {
  platform::window::MessageBoxScript boxes;
  Note good;
  good.ResetDefault();
  const Bytes p = good.Serialize();
  auto refused = [](const Bytes& bytes) {
    Note n;
    n.SetNumber(5);
    const bool ok = n.Parse(bytes.data(), bytes.size());
    EXPECT_EQ(n.Records().size(), 9u);
    for (const Record& r : n.Records()) EXPECT_TRUE(r.value.empty());
    return !ok;
  };
  EXPECT_TRUE(refused(Bytes(p.begin(), p.begin() + 20)));  // 20 bytes
  Bytes wrongTag = p;
  wrongTag[0] = 0x54;  // 1108
  EXPECT_TRUE(refused(wrongTag));
  EXPECT_TRUE(refused(Bytes(p.begin(), p.end() - 12)));  // no end entry
  EXPECT_TRUE(refused(Bytes(p.begin(), p.end() - 15)));  // cut inside an entry
  Bytes huge = p;
  huge[20] = 0x40;
  huge[21] = 0x42;
  huge[22] = 0x0F;  // a million records
  EXPECT_TRUE(refused(huge));
  Bytes bigCount = p;
  bigCount[24 + 4] = 0xFF;  // the first text's count runs past the payload
  bigCount[24 + 7] = 0x7F;
  EXPECT_TRUE(refused(bigCount));
  EXPECT_TRUE(boxes.calls().empty());
  Bytes unknownTag = p;
  unknownTag[24] = 0x01;  // tag 1025 (0x0401)
  unknownTag[25] = 0x04;
  EXPECT_TRUE(refused(unknownTag));
  Bytes unknownType = p;
  unknownType[26] = 13;
  EXPECT_TRUE(refused(unknownType));
  ASSERT_EQ(boxes.calls().size(), 2u);
  EXPECT_EQ(boxes.calls()[0].text, "unknown tag type into NOTE.");
}

Bytes CstRecord(int32_t value) {
  Bytes r(kCstHeadSize, 0);
  r[12] = 7;
  AppendLongEntry(r, 1009, value);
  uint8_t end[4] = {};
  AppendEntry(r, kTagCstEnd, 4, 1, end);
  return r;
}

TEST(Cst, SplitsRecordsAndReadsEntries) {
  Bytes p = CstRecord(5);
  const Bytes second = CstRecord(6);
  p.insert(p.end(), second.begin(), second.end());
  Cst cst(p.data(), p.size(), 2);
  ASSERT_EQ(cst.RecordCount(), 2u);
  EXPECT_EQ(cst.RecordBytes(0).size(), 62u + 12 + 12);
  auto r = cst.GetRecord(1);
  uint32_t v = 0;
  ASSERT_TRUE(r.GetLong(v));
  EXPECT_EQ(v, 6u);
  ASSERT_TRUE(r.SetLong(60));
  r.GetLong(v);
  EXPECT_EQ(v, 60u);
  EXPECT_EQ(r.HeadLong(12), 7u);
  EXPECT_NE(r.FindEntry(kTagCstEnd), nullptr);
  EXPECT_EQ(r.FindEntry(1002), nullptr);
  EXPECT_EQ(r.GetText(), "");
  // More records asked for than there are, and a payload cut inside a record.
  EXPECT_EQ(Cst(p.data(), p.size(), 10).RecordCount(), 2u);
  EXPECT_EQ(Cst(p.data(), p.size() - 3, 2).RecordCount(), 1u);
  platform::window::MessageBoxScript boxes;
  Bytes bad = p;
  bad[62 + 2] = 0;  // type 0
  EXPECT_EQ(Cst(bad.data(), bad.size(), 2).RecordCount(), 0u);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "unknown tag type into CST.");
  Cst named("status", 1, 2, 3, 4);
  EXPECT_EQ(named.Name(), "status");
  EXPECT_EQ(named.Values()[3], 4);
}

}  // namespace
