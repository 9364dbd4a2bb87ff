#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "jd_pkvd_fc/pkvd/GenSections.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"

namespace jd_pkvd_fc {
namespace {

using testing::RecordBuilder;

// Records with a distinct value at every offset a getter reads.
std::vector<uint8_t> JdRecord() {
  RecordBuilder r(JdGen::kRecordSize);
  r.CommonHeader("GENP", 576, "GEN ", 0x0203);
  r.BE32(64, 0x00040A00).Chars(80, "jdt5").BE16(84, 7).BE16(86, 0xFFF6).BE16(90, 5);
  r.Bytes(130, std::vector<uint8_t>{0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0xAF});
  r.U8(281, 0xDF).U8(286, 3).BE32(292, 0x80000001).BE32(336, 0x00000184);
  return r.Build();
}

std::vector<uint8_t> F2Record() {
  RecordBuilder r(F2Gen::kRecordSize);
  r.CommonHeader("GENP", 640, "GEN ");
  r.BE32(64, 0x00020100).Chars(80, "qva0").BE16(84, 21).BE16(86, 22).BE16(90, 6);
  r.U8(281, 0x35).BE32(292, 4096).BE16(302, 0xFF9C).BE32(336, 0x0000000C).BE16(578, 12);
  return r.Build();
}

std::vector<uint8_t> QvRecord() {
  RecordBuilder r(QvGen::kRecordSize);
  r.CommonHeader("GENP", 512, "GEN ");
  r.BE32(64, 0x00030500).Chars(80, "qv8f").BE16(84, 31).BE16(86, 32).U8(92, 33).U8(98, 7);
  r.Bytes(134, std::vector<uint8_t>{1, 2, 3, 4, 5, 6}).U8(248, 2).BE32(256, 0x12345678);
  r.BE16(266, 300).BE16(328, 0xBEEF).BE16(330, 0x0102).U8(337, 41).U8(339, 42);
  r.U8(344, 43).U8(346, 44).U8(347, 45);
  const uint16_t rev[6] = {0x0123, 0x0045, 0x0FFF, 0x0010, 0x0001, 0xA5A5};
  for (int i = 0; i < 6; ++i) r.BE16(368 + 2 * i, rev[i]);
  return r.Build();
}

std::vector<uint8_t> WkRecord() {
  RecordBuilder r(WkGen::kRecordSize);
  r.CommonHeader("GENP", 768, "GEN ");
  r.BE32(64, 0x00060100).Chars(80, "wk1 ").BE16(84, 51).BE16(86, 52).U8(92, 53).U8(98, 6);
  r.Bytes(134, std::vector<uint8_t>{0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0xF0}).U8(248, 1);
  r.BE32(256, 0xFFFFFFF0).BE16(266, 0xFFFF).BE16(328, 54).BE16(330, 55).U8(346, 3);
  r.U8(465, 61).U8(467, 62).U8(472, 63).U8(474, 64).U8(475, 65);
  // QV offsets hold other values, so a WK answer from a QV offset shows.
  r.U8(337, 1).U8(339, 1).U8(344, 1).U8(347, 1);
  for (int i = 0; i < 8; ++i) r.BE16(496 + 2 * i, static_cast<uint16_t>(0x0010 * (i + 1) + i));
  return r.Build();
}

std::vector<uint8_t> V4Record() {
  RecordBuilder r(v4Gen::kRecordSize);
  r.CommonHeader("GENP", 256, "GEN ");
  r.BE32(64, 0x00010200).Chars(68, "abcdef").U8(72, 71).U8(74, 9);
  r.Bytes(86, std::vector<uint8_t>{0x10, 0x20, 0x30, 0x40, 0x50, 0x60}).BE16(106, 72);
  // Bytes where other families keep values, which v4 must not answer from.
  r.Chars(80, "zzzz").BE16(84, 99);
  return r.Build();
}

std::unique_ptr<BaseGen> Make(const std::string& family) {
  if (family == "JD") return std::make_unique<JdGen>(JdRecord(), 0x10002);
  if (family == "F2") return std::make_unique<F2Gen>(F2Record(), 0x20000);
  if (family == "QV") return std::make_unique<QvGen>(QvRecord(), 0x30000);
  if (family == "WK") return std::make_unique<WkGen>(WkRecord(), 0x50000);
  return std::make_unique<v4Gen>(V4Record(), 0x40000);
}

struct NumberCase {
  const char* family;
  const char* getter;
  std::function<int64_t(const BaseGen&)> get;
  int64_t expected;
};

#define G(name) #name, [](const BaseGen& g) { return static_cast<int64_t>(g.name()); }

TEST(BaseGenFamilies, NumberGetters) {
  const NumberCase cases[] = {
      // JD
      {"JD", G(GetTag), 0x504E4547}, {"JD", G(GetRecordLength), 576},
      {"JD", G(GetRecordRevision), 0x0203}, {"JD", G(GetDrpId), -10},
      {"JD", G(GetDrpFirmwareSN), 7}, {"JD", G(GetDrpVersion), 0x00040A00},
      {"JD", G(GetMemorySize), 0x80000001}, {"JD", G(IsESTEnabled), 1},
      {"JD", G(GetTimeFlags), 0x50}, {"JD", G(HasExtendedInfo), 0},
      {"JD", G(GetFunctionFlag8), 1}, {"JD", G(IsAEEnabled), 1}, {"JD", G(GetModeCode), 5},
      {"JD", G(GetSyncMode), 255}, {"JD", G(GetVideoOutType), 255}, {"JD", G(GetExpPolar), 255},
      {"JD", G(GetIRIGSync), 255}, {"JD", G(GetFTimeMode), 0}, {"JD", G(GetBBValid), 255},
      {"JD", G(GetTriggerFilter), 0}, {"JD", G(GetESTFilter), 0}, {"JD", G(GetDualRecMode), 3},
      // F2
      {"F2", G(GetRecordLength), 640}, {"F2", G(GetDrpId), 22}, {"F2", G(GetDrpFirmwareSN), 21},
      {"F2", G(GetDrpVersion), 0x00020100}, {"F2", G(GetMemorySize), 4096},
      {"F2", G(IsESTEnabled), 1}, {"F2", G(GetTimeFlags), 0x30}, {"F2", G(HasExtendedInfo), 1},
      {"F2", G(GetFunctionFlag8), 0}, {"F2", G(IsAEEnabled), 0}, {"F2", G(GetModeCode), 6},
      {"F2", G(GetFTimeMode), 255}, {"F2", G(GetSyncMode), 255}, {"F2", G(GetDualRecMode), 255},
      // QV
      {"QV", G(GetDrpId), 32}, {"QV", G(GetDrpFirmwareSN), 31}, {"QV", G(GetDrpVersion), 0x00030500},
      {"QV", G(GetMemorySize), 0x12345678}, {"QV", G(IsESTEnabled), 0}, {"QV", G(GetTimeFlags), 0},
      {"QV", G(GetModeCode), 7}, {"QV", G(GetSyncMode), 44}, {"QV", G(GetVideoOutType), 33},
      {"QV", G(GetExpPolar), 42}, {"QV", G(GetIRIGSync), 45}, {"QV", G(GetFTimeMode), 41},
      {"QV", G(GetBBValid), 43}, {"QV", G(GetTriggerFilter), 0xBEEF}, {"QV", G(GetESTFilter), 0x0102},
      {"QV", G(GetDualRecMode), 2},
      // WK
      {"WK", G(GetRecordLength), 768}, {"WK", G(GetDrpId), 52}, {"WK", G(GetDrpFirmwareSN), 51},
      {"WK", G(GetDrpVersion), 0x00060100}, {"WK", G(GetMemorySize), 0xFFFFFFF0},
      {"WK", G(GetModeCode), 6}, {"WK", G(GetSyncMode), 64}, {"WK", G(GetVideoOutType), 53},
      {"WK", G(GetExpPolar), 62}, {"WK", G(GetIRIGSync), 65}, {"WK", G(GetFTimeMode), 61},
      {"WK", G(GetBBValid), 63}, {"WK", G(GetTriggerFilter), 54}, {"WK", G(GetESTFilter), 55},
      {"WK", G(GetDualRecMode), 1},
      // v4
      {"v4", G(GetRecordLength), 256}, {"v4", G(GetDrpId), 72}, {"v4", G(GetDrpFirmwareSN), -1},
      {"v4", G(GetDrpVersion), 0x00010200}, {"v4", G(GetMemorySize), -1},
      {"v4", G(GetModeCode), 9}, {"v4", G(GetVideoOutType), 71}, {"v4", G(GetSyncMode), 255},
      {"v4", G(GetTriggerFilter), 0}, {"v4", G(GetDualRecMode), 255},
  };
  for (const NumberCase& c : cases) {
    const auto gen = Make(c.family);
    EXPECT_EQ(c.get(*gen), c.expected) << c.family << " " << c.getter;
  }
}

TEST(BaseGenFamilies, TextGetters) {
  const struct {
    const char* family;
    std::string type, id, sn, mac, rev;
  } cases[] = {
      {"JD", "jdt5", "-10", "0007", "00-1B-2C-3D-4E-AF", ""},
      {"F2", "qva0", "22", "0021", "", ""},
      {"QV", "qv8f", "32", "0031", "01-02-03-04-05-06", "03:12-05:4-0f:ff-00:1-01:0-05:5a"},
      {"WK", "wk1 ", "52", "0051", "A0-B0-C0-D0-E0-F0",
       "00:1-01:2-02:3-03:4-04:5-05:6-06:7-07:8"},
      {"v4", "abcd", "72", "-001", "10-20-30-40-50-60", ""},
  };
  for (const auto& c : cases) {
    const auto g = Make(c.family);
    EXPECT_EQ(g->GetDrpType(), c.type) << c.family;
    EXPECT_EQ(g->GetDrpTypeText(), c.type) << c.family;
    EXPECT_EQ(g->GetDrpIdText(), c.id) << c.family;
    EXPECT_EQ(g->GetDrpFirmwareSNText(), c.sn) << c.family;
    EXPECT_EQ(g->GetDrpMACAddress(), c.mac) << c.family;
    EXPECT_EQ(g->GetHardwareREV(), c.rev) << c.family;
  }
}

TEST(BaseGenFamilies, FieldsOutsideTheSlots) {
  const F2Gen f2(F2Record(), 0x20000);
  EXPECT_EQ(f2.GetFpnOffset(), -100);
  EXPECT_EQ(f2.GetSegmentMode(), 12);
  EXPECT_EQ(QvGen(QvRecord(), 0x30000).GetFpnOffset(), 300);
  const WkGen wk(WkRecord(), 0x50000);
  EXPECT_EQ(wk.GetFpnOffset(), -1);
  EXPECT_EQ(wk.GetTimeDigits(), 3);
  EXPECT_EQ(wk.GetLayoutVersion(), 0x50000u);
  // The record is kept byte for byte.
  const JdGen jd(JdRecord(), 0x10002);
  EXPECT_TRUE(std::equal(jd.GetRecord().Bytes().begin(), jd.GetRecord().Bytes().end(),
                         JdRecord().begin()));
}

TEST(BaseGenFamilies, ModeCodeRangesAndFlags) {
  const struct {
    const char* family;
    size_t offset;
    bool word;
    int value;
    int expected;
  } cases[] = {{"JD", 90, true, 0, 0},   {"JD", 90, true, 6, 6},   {"JD", 90, true, 7, -1},
               {"JD", 90, true, -1, -1}, {"F2", 90, true, 7, -1},  {"QV", 98, false, 0, 0},
               {"QV", 98, false, 5, -1}, {"QV", 98, false, 7, 7},  {"WK", 98, false, 1, -1},
               {"v4", 74, false, 200, 200}};
  for (const auto& c : cases) {
    std::vector<uint8_t> bytes = c.family == std::string("JD")   ? JdRecord()
                                 : c.family == std::string("F2") ? F2Record()
                                 : c.family == std::string("QV") ? QvRecord()
                                 : c.family == std::string("WK") ? WkRecord()
                                                                 : V4Record();
    if (c.word) {
      bytes[c.offset] = static_cast<uint8_t>(c.value >> 8);
      bytes[c.offset + 1] = static_cast<uint8_t>(c.value);
    } else {
      bytes[c.offset] = static_cast<uint8_t>(c.value);
    }
    std::unique_ptr<BaseGen> g;
    if (c.family == std::string("JD")) g = std::make_unique<JdGen>(bytes, 0);
    else if (c.family == std::string("F2")) g = std::make_unique<F2Gen>(bytes, 0);
    else if (c.family == std::string("QV")) g = std::make_unique<QvGen>(bytes, 0);
    else if (c.family == std::string("WK")) g = std::make_unique<WkGen>(bytes, 0);
    else g = std::make_unique<v4Gen>(bytes, 0);
    EXPECT_EQ(g->GetModeCode(), c.expected) << c.family << " value " << c.value;
  }

  // Only "qva0" has the extended information among F2 devices.
  std::vector<uint8_t> other = F2Record();
  other[83] = '1';
  EXPECT_FALSE(F2Gen(other, 0).HasExtendedInfo());
  // Frame-time mode of JD is bit 3 of the function word.
  std::vector<uint8_t> jd = JdRecord();
  jd[339] = 0x08;
  EXPECT_EQ(JdGen(jd, 0).GetFTimeMode(), 1);
}

TEST(BaseGenFamilies, DeviceTypeTests) {
  auto typed = [](const char* type) {
    std::vector<uint8_t> r = JdRecord();
    std::copy(type, type + 4, r.begin() + 80);
    return JdGen(r, 0);
  };
  EXPECT_TRUE(BaseGen::IsJdp5Device(typed("jdp5")));
  EXPECT_TRUE(BaseGen::IsJdp5Device(typed("jhp5")));
  EXPECT_FALSE(BaseGen::IsJdp5Device(typed("jdp4")));
  EXPECT_TRUE(BaseGen::IsQv5Device(typed("qv5 ")));
  EXPECT_TRUE(BaseGen::IsQv5Device(typed("qv5f")));
  EXPECT_FALSE(BaseGen::IsQv5Device(typed("qv8 ")));
  EXPECT_TRUE(BaseGen::IsQv8Device(typed("qv8f")));
  EXPECT_TRUE(BaseGen::IsJdt4Device(typed("jdt4")));
  EXPECT_TRUE(BaseGen::IsJdt5Device(typed("jdt5")));
  EXPECT_FALSE(BaseGen::IsJdt5Device(typed("jdt4")));
}

TEST(BaseGenFamilies, ShortSectionIsNotReadPastItsEnd) {
  // A section of 90 bytes: fields beyond it answer as zero bytes.
  const std::vector<uint8_t> full = JdRecord();
  const JdGen g(std::span<const uint8_t>(full.data(), 90), 0);
  EXPECT_EQ(g.GetDrpId(), -10);
  EXPECT_EQ(g.GetMemorySize(), 0);
  EXPECT_FALSE(g.IsESTEnabled());
  EXPECT_EQ(g.GetRecord().Size(), JdGen::kRecordSize);
  const v4Gen empty(std::span<const uint8_t>{}, 0);
  EXPECT_EQ(empty.GetDrpType(), "");
}

}  // namespace
}  // namespace jd_pkvd_fc
