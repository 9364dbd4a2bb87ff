// The frame and block time tables of the property text and the "File Information" section of a
// conversion, on generated JD recordings whose events, trigger frames and modes the server is
// made to answer.
#include <gtest/gtest.h>

#include <climits>

#include "jd_pkvd_fc/com/IJdPkvdFc.h"
#include "pelmora/pkvdfiles/tests/ServerSetup.h"
#include "pelmora/pkvdinfo/PkvdInfoFactory.h"
#include "pelmora/pkvdinfo/testing/FamilyRecordings.h"

namespace pelmora {
namespace {

namespace com = platform::com;
using testkit::OpenFamilyRecording;

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new testkit::ServerEnvironment);

#define ID(name) jd_pkvd_fc::DISPID_JdPkvdFc_##name

// The table rows of the recording section (after the "Field," line).
std::string TableOf(const std::string& text) {
  const size_t field = text.find("\nField,");
  if (field == std::string::npos) return {};
  const size_t start = text.find('\n', field + 1) + 1;
  return text.substr(start, text.find("\n\n", start) + 1 - start);
}

TEST(FrameTable, EventsBesideTheTriggerFrameGetNumberedRows) {
  auto r = OpenFamilyRecording(
      "jd", {{ID(EventFrameList), com::Variant(std::string("4 2 7"))},
             {ID(TriggerFrame), com::Variant(int32_t{2})},
             {ID(RecMethod), com::Variant(std::string("EVENT"))},
             {ID(PkvdStatus), com::Variant(int32_t{1})},
             {ID(EventInfo_ns), com::Variant(std::string("3/4 240305060708 017 000/2 240305060708 013 000/"
                                                         "7 240305060708 023 000"))}});
  const std::string text = MakeRecordingInfoText(*r->document);
  EXPECT_NE(text.find("Recording Mode: Event\nField,Frame No.,Absolute Time,Relative Time,Event Time\n"),
            std::string::npos)
      << text;
  // Frame 2 is the trigger frame: no event row of its own; the ordinals count the rows written.
  EXPECT_EQ(TableOf(text),
            "Top Frame,+0,24/03/05 06:07:08.009000,+00000.000000\n"
            "Bottom Frame,+9,24/03/05 06:07:08.027000,+00000.018000\n"
            "Trigger Frame,+2,24/03/05 06:07:08.013000,+00000.004000,24/03/05 06:07:08.009000\n"
            "T0 Frame,+0,24/03/05 06:07:08.009000,+00000.000000\n"
            "Event(1),+4,24/03/05 06:07:08.017000,+00000.008000,24/03/05 06:07:08.017000\n"
            "Event(2),+7,24/03/05 06:07:08.023000,+00000.014000,24/03/05 06:07:08.023000\n");
  EXPECT_NE(text.find("EventFrameList: 4 2 7\nEventTimeList: +0000.008000 +0000.004000 +0000.014000 \n"),
            std::string::npos);
  EXPECT_NE(text.find("TriggerFrameList: 2 \n"), std::string::npos);
}

TEST(FrameTable, EstWithoutTimeStampsKeepsEveryRowWithPlaceholders) {
  auto r = OpenFamilyRecording("jd", {{ID(EventFrameList), com::Variant(std::string("5"))},
                                      {ID(ESTMode), com::Variant(int16_t{1})},
                                      {ID(RecMethod), com::Variant(std::string("EVENT"))}});
  EXPECT_EQ(TableOf(MakeRecordingInfoText(*r->document)),
            "Top Frame,+0,--/--/-- --:--:--.------,---.------\n"
            "Bottom Frame,+9,--/--/-- --:--:--.------,---.------\n"
            "Trigger Frame,+0,--/--/-- --:--:--.------,---.------,--/--/-- --:--:--.------\n"
            "T0 Frame,+0,--/--/-- --:--:--.------,---.------\n"
            "Event(1),+5,--/--/-- --:--:--.------,---.------\n");
}

TEST(BlockTable, EstWithoutTimeStampsKeepsEveryBlockRow) {
  auto r = OpenFamilyRecording("jd-multi", {{ID(ESTMode), com::Variant(int16_t{2})}});
  const std::string row = ",--/--/-- --:--:--.------,---.------,--/--/-- --:--:--.------,--/--/-- --:--:--.------\n";
  EXPECT_EQ(TableOf(MakeRecordingInfoText(*r->document)),
            "Block(1),-5,---.------,+9,---.------" + row + "Block(2),+0,---.------,+19,---.------" + row +
                "Block(3),-10,---.------,+4,---.------" + row);
}

TEST(BlockTable, BurstListsGiveTheTriggerFrameTimeAndItsOffset) {
  auto r = OpenFamilyRecording("jd-multi", {{ID(TriggerSelect), com::Variant(int16_t{4})},
                                            {ID(RecMethod), com::Variant(std::string("BURST"))}});
  const std::string text = MakeRecordingInfoText(*r->document);
  EXPECT_NE(text.find("Recording Mode: Burst\nField,Top Frame,Top Time,Bottom Frame,Bottom Time,Burst Start Time,"
                      "Burst Interval,Top Absolute Time,Burst Relative Time\n"),
            std::string::npos)
      << text;
}

// The "File Information" section of conversions with hand-made lists.
class FileInformation : public ::testing::Test {
 protected:
  void SetUp() override {
    recording = OpenFamilyRecording("jd");
    info = CreateConversionInfo(*recording->document, SBILIST(), SBILIST(), "", "");
  }
  std::string Build(const SBILIST& dialog, uint32_t fourcc, bool withTable, int32_t awb) {
    std::string out;
    info->BuildFileInformation(out, dialog, SBILIST(), SBILIST(), "", "", ConvFnoAllBlock(), "bmp", fourcc, 100,
                               withTable, awb);
    return out;
  }
  std::unique_ptr<testkit::OpenRecording> recording;
  std::unique_ptr<CPkvdPropetyBase> info;
};

TEST_F(FileInformation, RangesTimeZerosAndCodecLines) {
  // No block: no range and no T0 lines, the block line still written.
  const std::string none = Build(SBILIST(), 0, true, INT32_MAX);
  EXPECT_EQ(none.find("Conversion Range"), std::string::npos);
  EXPECT_EQ(none.find("File T0"), std::string::npos);
  EXPECT_NE(none.find("ConversionBlockInfo :"), std::string::npos);
  EXPECT_NE(none.find("\nFCC HANDLER : \nQUALITY : 100\nAWB_FRMNO : \n"), std::string::npos) << none;

  SBILIST one(SBILIST::kSingle, "1/0 240305060708 009 000 0..1499", 1);
  const std::string single = Build(one, 0x47504A4D, true, 12);
  EXPECT_NE(single.find("Conversion Range : 0  -> 1499\n"), std::string::npos) << single;
  EXPECT_NE(single.find("File T0 :0\n"), std::string::npos);
  EXPECT_NE(single.find("FCC HANDLER : MJPG\n"), std::string::npos);
  EXPECT_NE(single.find("AWB_FRMNO : 12\n"), std::string::npos);

  SBILIST multi(SBILIST::kMultiTrigger, "2/0 240305060708 009 000 0..999/1 240305060709 009 000 0..999", 1);
  multi.blocks[0].dlStart = 10;
  multi.blocks[0].dlEnd = 20;
  multi.blocks[0].dlStartSet = multi.blocks[0].dlEndSet = 1;
  multi.blocks[1].dlStart = 0;
  multi.blocks[1].dlEnd = 500;
  multi.blocks[1].dlStartSet = 0;
  multi.blocks[1].dlEndSet = 1;
  const std::string two = Build(multi, 0, true, INT32_MIN);
  EXPECT_NE(two.find("Conversion Range : 10  -> 20\nConversion Range2 :   -> 500\n"), std::string::npos) << two;
  EXPECT_NE(two.find("File T0 :0\nFile T0 2 :0\n"), std::string::npos);

  // Without the table: neither T0 lines nor rows, but the mode and field lines.
  const std::string bare = Build(one, 0, false, 0);
  EXPECT_EQ(bare.find("File T0"), std::string::npos);
  EXPECT_EQ(bare.find("Top Frame,"), std::string::npos);
  EXPECT_NE(bare.find("Recording Mode: Normal\nField,Frame No.,Absolute Time,Relative Time\nVideo codec : \n"),
            std::string::npos)
      << bare;
}

}  // namespace
}  // namespace pelmora
