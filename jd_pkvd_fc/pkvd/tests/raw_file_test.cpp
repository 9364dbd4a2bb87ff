#include <gtest/gtest.h>

#include <cstring>

#include "jd_pkvd_fc/pkvd/ByteOrder.h"
#include "jd_pkvd_fc/pkvd/RawCameraFile.h"
#include "jd_pkvd_fc/pkvd/tests/RawFixture.h"
#include "jd_pkvd_fc/pkvd/tests/WkFixture.h"
#include "ulvolib/Utility/ulvoException.h"

namespace jd_pkvd_fc {
namespace {

using testing::NumberedFrames;
using testing::TempDir;
using testing::WriteFile;

using testing::RawFile;

TEST(RawCameraFile, OpensInEitherByteOrderAndReadsFramesByNumber) {
  TempDir dir;
  for (bool be : {true, false}) {
    SCOPED_TRACE(be);
    const std::string path = dir.File(be ? "be.raw" : "le.raw");
    WriteFile(path, RawFile(be, 100, 3, 32, 300));
    veyRowFile raw(path);
    EXPECT_TRUE(raw.IsBuilt());
    EXPECT_EQ(raw.GetWord12(), 0x11223344u);
    EXPECT_EQ(raw.GetGen()->GetDrpType(), "qv2 ");
    EXPECT_EQ(raw.GetPlay()->GetFirstFrame(0), 100);
    EXPECT_EQ(raw.GetPlay()->GetRecLastFrame(0), 102);
    EXPECT_EQ(raw.GetPlay()->GetMode(), 0);
    EXPECT_EQ(raw.GetFsz()->GetWidth(), 8);
    EXPECT_EQ(raw.GetFsz()->GetHeight(), 4);
    EXPECT_EQ(raw.GetFsz()->GetFrameLength(), 32u);
    EXPECT_EQ(raw.GetFpn()->GetFpnMode(), 0);
    for (uint32_t n : {100u, 102u, 101u}) {
      const uint8_t* p = raw.GetFrame(n);
      const std::vector<uint8_t> expected = NumberedFrames(1, 32, static_cast<int>(n - 100));
      EXPECT_EQ(std::vector<uint8_t>(p, p + 32), expected) << n;
    }
    // Frames outside the file's range are refused.
    for (uint32_t n : {99u, 103u, 0xFFFFFFFFu}) {
      try {
        raw.GetFrame(n);
        ADD_FAILURE() << n;
      } catch (const ulvo::ulvoException& e) {
        EXPECT_EQ(e.code, 3);
      }
    }
  }
}

TEST(RawCameraFile, HeaderErrors) {
  TempDir dir;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int code;
    const char* text;
  };
  std::vector<uint8_t> shortHeader = RawFile(true, 0, 0, 0);
  shortHeader.resize(255);
  std::vector<uint8_t> bigFrame = RawFile(true, 0, 0, 0);
  Store32(bigFrame.data() + 44, 0x80000000u, true);
  const Case cases[] = {
      {"short", shortHeader, 3, "RawFile read error "},
      {"case", RawFile(true, 0, 1, 8, 256, "veyRAWIm"), 6, "RawFile tag check error "},
      {"tag", RawFile(true, 0, 1, 8, 256, "XeyRAWIM"), 6, "RawFile tag check error "},
      {"frame size beyond the file", bigFrame, 3, "RawFile read error "},
  };
  for (const Case& c : cases) {
    const std::string path = dir.File(c.name);
    WriteFile(path, c.bytes);
    try {
      veyRowFile raw(path);
      ADD_FAILURE() << c.name;
    } catch (const ulvo::ulvoException& e) {
      EXPECT_EQ(e.code, c.code) << c.name;
      EXPECT_EQ(e.message, c.text) << c.name;
      EXPECT_STREQ(e.file, "BaseRawFile");
    }
  }
  try {
    veyRowFile raw(dir.File("missing"));
    ADD_FAILURE();
  } catch (const ulvo::ulvoException& e) {
    EXPECT_EQ(e.code, 1);
    EXPECT_EQ(e.message, "can't open " + dir.File("missing"));
  }
  // A header alone opens: no frames.
  WriteFile(dir.File("empty"), RawFile(true, 0, 0, 0));
  veyRowFile empty(dir.File("empty"));
  EXPECT_EQ(empty.GetPlay()->GetTotalFrames(), 0);
}

TEST(RawCameraFile, ShortFrameReadFails) {
  TempDir dir;
  std::vector<uint8_t> f = RawFile(false, 0, 2, 16);
  f.resize(f.size() - 4);
  WriteFile(dir.File("cut"), f);
  veyRowFile raw(dir.File("cut"));
  EXPECT_NO_THROW(raw.GetFrame(0));
  uint8_t buffer[16];
  EXPECT_EQ(raw.ReadFrame(1, buffer), 12u);
  EXPECT_THROW(raw.GetFrame(1), ulvo::ulvoException);
}

// What the section objects of a raw file answer: a recording of one block at 2000 frames per
// second without time, trigger or shutter, whose development settings start as a colour or
// monochrome recording.
TEST(RawCameraFile, SectionObjectsAnswerTheRawDefaults) {
  TempDir dir;
  for (uint8_t mode : {uint8_t{1}, uint8_t{0}}) {
    SCOPED_TRACE(int{mode});
    const std::string path = dir.File("frames.raw");
    WriteFile(path, RawFile(true, 1, 500, 32, 256, "veyRAWIM", mode));
    veyRowFile raw(path);
    const bool mono = mode == 1;
    const RawPlay& play = *raw.GetPlay();
    EXPECT_EQ(play.GetPlayRange(-1), Range<long>(1, 500));
    EXPECT_EQ(play.GetTotalFrames(), 500);
    EXPECT_EQ(play.GetNumBlocks(), 1);
    EXPECT_FALSE(play.IsMultiBlock());
    EXPECT_EQ(play.GetShutterNumerator(), -1);
    EXPECT_EQ(play.GetShutterDenominator(), 1);
    EXPECT_EQ(play.GetShutterCode(), -11);
    EXPECT_EQ(play.GetShutterTableIndex(), -9999);
    EXPECT_EQ(play.GetTriggerMode(), -1);
    EXPECT_EQ(play.GetEventInfo(), "0/");
    EXPECT_EQ(play.GetBlockTimeText(PlayTextContext{}, 0), "----/--/-- --:--:-- --- ---");
    EXPECT_EQ(play.GetBlockTimeCode(PlayTextContext{}, 0), "------------ --- ---");
    EXPECT_EQ(std::tuple(play.GetGain(), play.GetEnhance(), play.GetGamma(), play.GetKnee()),
              std::tuple(0, 0, 0, 1));
    EXPECT_EQ(play.GetChroma(), mono ? 0 : 100);
    EXPECT_EQ(play.GetFrameHeaderType(), mono ? 1 : 0);  // the sensor kind: monochrome

    const RawFsz& fsz = *raw.GetFsz();
    EXPECT_EQ(fsz.GetFrameRate(), 2000u);
    EXPECT_EQ(fsz.GetFrameRateMode(), 1);
    EXPECT_EQ(std::pair(fsz.GetDispWidth(), fsz.GetDispHeight()), std::pair(8, 4));
    EXPECT_EQ(fsz.GetShutterValueNumMax(), 0);
    EXPECT_EQ(fsz.ToDispHeight(7), 7);

    const RawGen& gen = *raw.GetGen();
    EXPECT_EQ(gen.GetDrpTypeText(), "qv2 ");
    EXPECT_EQ(gen.GetDrpIdText(), "-1");
    EXPECT_EQ(gen.GetDrpFirmwareSNText(), "-001");
  }
}

// The geometry comes from the file's header and stays: none of the five setters changes it.
// The frame-size and fixed-pattern objects carry no section header: version -1, length 0.
TEST(RawCameraFile, SectionsKeepTheFilesGeometryAndHaveNoVersion) {
  TempDir dir;
  const std::string path = dir.File("frames.raw");
  WriteFile(path, RawFile(true, 1, 5, 32, 256));
  veyRowFile raw(path);
  RawFsz& fsz = *raw.GetFsz();
  fsz.SetFrameLength(7);
  fsz.SetHorizontalWindow(0, 3);
  fsz.SetVerticalWindow(0, 1);
  fsz.SetDisplayWidth(99);
  fsz.SetDisplayHeight(99);
  EXPECT_EQ(fsz.GetFrameLength(), 32u);
  EXPECT_EQ(std::pair(fsz.GetWidth(), fsz.GetHeight()), std::pair(8, 4));
  EXPECT_EQ(std::pair(fsz.GetDispWidth(), fsz.GetDispHeight()), std::pair(8, 4));

  EXPECT_EQ(std::tuple(fsz.GetRecordLength(), fsz.GetRecordRevision()), std::tuple(0u, -1));
  const RawFpn& fpn = *raw.GetFpn();
  EXPECT_EQ(std::tuple(fpn.GetRecordLength(), fpn.GetRecordRevision()), std::tuple(0u, -1));
  // No pattern: the table starts at the empty data's start and there is no table to read.
  EXPECT_EQ(fpn.GetEntryOffset(0), 0);
  EXPECT_EQ(fpn.GetEntry(0), nullptr);
  EXPECT_TRUE(fpn.GetPlaneBytes(0).empty());
  EXPECT_EQ(raw.GetGen()->GetRecordRevision(), -1);
}

TEST(RawCameraFile, PatternTypeGivesTheCorrectionKind) {
  const std::pair<int16_t, int16_t> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {5, -1}, {6, 6}, {7, -1}};
  for (const auto& [type, kind] : cases) EXPECT_EQ(RawFpn(type).GetFpnMode(), kind) << type;
}

}  // namespace
}  // namespace jd_pkvd_fc
