#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/PKVDFormat.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"

namespace jd_pkvd_fc {
namespace {

using testing::RecordBuilder;

std::vector<uint8_t> GnRecord() {
  RecordBuilder r(GnFsz::kRecordSize);
  r.CommonHeader("FSZP", 400, "FSZ ", 2);
  r.BE32(48, 2000).BE16(52, 640).BE16(54, 480).BE16(60, 641).BE16(62, 481);
  r.BE32(96, 384000).BE32(100, 5432).U8(107, 3).BE16(390, 0xFFFE);
  return r.Build();
}

std::vector<uint8_t> CfszdtRecord() {
  RecordBuilder r(CfszdtFsz::kRecordSize);
  r.BE32(4, 125000).BE16(8, 1280).BE16(10, 1024).BE16(16, 1281).BE16(18, 1025);
  r.BE32(52, 1638400).BE32(56, 777).BE16(60, 12).BE32(64, 0x00012345);
  return r.Build();
}

std::vector<uint8_t> V4Record() {
  RecordBuilder r(v4Fsz::kRecordSize);
  r.BE32(448, 60).BE16(452, 320).BE16(454, 240).BE16(460, 321).BE16(462, 241);
  r.BE32(496, 96000).BE32(500, 900).BE16(504, 10);
  return r.Build();
}

std::unique_ptr<BaseFsz> Make(const std::string& family, bool swap = false) {
  if (family == "JD") return std::make_unique<JdFsz>(GnRecord(), 0x10002);
  if (family == "F2") return std::make_unique<F2Fsz>(GnRecord(), 0x20000);
  if (family == "QV") return std::make_unique<QvFsz>(CfszdtRecord(), swap);
  if (family == "WK") return std::make_unique<WkFsz>(CfszdtRecord(), swap);
  return std::make_unique<v4Fsz>(V4Record(), 0x40000);
}

#define F(name) #name, [](const BaseFsz& f) { return static_cast<int64_t>(f.name()); }

TEST(BaseFszFamilies, Getters) {
  const struct {
    const char* family;
    const char* getter;
    std::function<int64_t(const BaseFsz&)> get;
    int64_t expected;
  } cases[] = {
      {"JD", F(GetTag), 0x505A5346}, {"JD", F(GetRecordLength), 400},
      {"JD", F(GetRecordRevision), 2}, {"JD", F(GetFrameLength), 384000},
      {"JD", F(GetRecNumFrames), 5432}, {"JD", F(GetFrameRate), 2000},
      {"JD", F(GetFrameRateOfRecord), 2000}, {"JD", F(GetFrameRateMode), 3},
      {"JD", F(GetWidth), 640}, {"JD", F(GetHeight), 480}, {"JD", F(GetDispWidth), 641},
      {"JD", F(GetDispHeight), 481}, {"JD", F(GetShutterValueNumMax), -2},
      {"JD", F(GetPixelBitLength), 0}, {"JD", F(GetLineCount), 480},
      {"JD", F(GetLayoutVersion), 0x10002},
      {"F2", F(GetFrameLength), 384000}, {"F2", F(GetWidth), 640}, {"F2", F(GetLayoutVersion), 0x20000},
      {"QV", F(GetRecordLength), 0}, {"QV", F(GetRecordRevision), 0},
      {"QV", F(GetFrameLength), 1638400}, {"QV", F(GetRecNumFrames), 777},
      {"QV", F(GetFrameRate), 125000}, {"QV", F(GetFrameRateOfRecord), 125000},
      {"QV", F(GetFrameRateMode), 0}, {"QV", F(GetWidth), 1280}, {"QV", F(GetHeight), 1024},
      {"QV", F(GetDispWidth), 1281}, {"QV", F(GetDispHeight), 1025},
      {"QV", F(GetShutterValueNumMax), 0x12345}, {"QV", F(GetPixelBitLength), 12},
      {"QV", F(GetLayoutVersion), 0xFFFFFFFF},
      {"WK", F(GetRecordLength), 0}, {"WK", F(GetDispWidth), 1281}, {"WK", F(GetPixelBitLength), 12},
      {"v4", F(GetRecordLength), 0}, {"v4", F(GetFrameLength), 96000},
      {"v4", F(GetRecNumFrames), 900}, {"v4", F(GetFrameRate), 60}, {"v4", F(GetWidth), 320},
      {"v4", F(GetHeight), 240}, {"v4", F(GetDispWidth), 321}, {"v4", F(GetDispHeight), 241},
      {"v4", F(GetShutterValueNumMax), 0}, {"v4", F(GetPixelBitLength), 10},
      {"v4", F(GetFrameRateMode), 0}, {"v4", F(GetLayoutVersion), 0x40000},
  };
  for (const auto& c : cases) {
    const auto f = Make(c.family);
    EXPECT_EQ(c.get(*f), c.expected) << c.family << " " << c.getter;
  }
}

// The depth byte of a v4 play record is followed by the white-balance code; a record with the
// depth as a 16-bit word reads the same.
TEST(BaseFszFamilies, V4DepthIsTheByteBeforeTheWhiteBalanceCode) {
  const struct {
    uint8_t at504, at505;
    int32_t depth;
  } cases[] = {{10, 1, 10}, {10, 4, 10}, {0, 10, 10}, {0, 0, 0}};
  for (const auto& c : cases) {
    RecordBuilder r(v4Fsz::kRecordSize);
    r.U8(504, c.at504).U8(505, c.at505);
    EXPECT_EQ(v4Fsz(r.Build(), 0x40000).GetPixelBitLength(), c.depth) << int{c.at504} << " " << int{c.at505};
  }
}

TEST(BaseFszFamilies, CuttingARangeSetsSizeDisplayAndFrameLength) {
  for (const char* family : {"JD", "F2", "QV", "WK", "v4"}) {
    const auto f = Make(family);
    f->SetWidthRange(0, 639);
    f->SetHeightRange(0, 479);
    EXPECT_EQ(f->GetWidth(), 640) << family;
    EXPECT_EQ(f->GetHeight(), 480) << family;
    EXPECT_EQ(f->GetDispWidth(), 640) << family;
    EXPECT_EQ(f->GetDispHeight(), 480) << family;
    EXPECT_EQ(f->GetFrameLength(), 384000u) << family;
    f->SetWidthRange(100, 419);
    EXPECT_EQ(f->GetFrameLength(), 320u * 480 * 10 / 8) << family;
  }
  // The setters store big-endian into the record.
  JdFsz jd(GnRecord(), 0);
  jd.SetHeightRange(10, 209);
  EXPECT_EQ(jd.GetRecord().Bytes()[54], 0);
  EXPECT_EQ(jd.GetRecord().Bytes()[55], 200);
}

TEST(BaseFszFamilies, CroppedRecordings) {
  JdFsz f(GnRecord(), 0);
  EXPECT_EQ(f.ToDispHeight(-7), -7);  // uncropped: unchanged
  f.SetCropFlag(true);
  f.SetLineCount(240);
  EXPECT_EQ(f.GetDispHeight(), 384);
  EXPECT_EQ(f.FromDispHeight(384), 240);
  EXPECT_EQ(f.ToDispHeight(-7), -11);
  EXPECT_EQ(f.FromDispHeight(3), 2);  // 1.875 rounded
  f.SetHeightRange(0, 99);
  EXPECT_EQ(f.GetRecord().U16(62), 160);  // display height of 100 lines stored
}

TEST(BaseFszFamilies, SwapAndDisplayEqualsFrame) {
  const auto qv = Make("QV", true);
  EXPECT_EQ(qv->GetWidth(), 1024);
  EXPECT_EQ(qv->GetHeight(), 1280);
  EXPECT_EQ(qv->GetDispWidth(), 1025);
  EXPECT_EQ(qv->GetDispHeight(), 1281);
  EXPECT_EQ(qv->GetLineCount(), 1280);

  WkFsz wk(CfszdtRecord(), false);
  wk.SetDispEqualsFrame(true);
  EXPECT_EQ(wk.GetDispWidth(), 1280);
  EXPECT_EQ(wk.GetDispHeight(), 1024);
  wk.SetDispEqualsFrame(false);
  EXPECT_EQ(wk.GetDispWidth(), 1281);
  EXPECT_EQ(wk.GetLeft(), 0);  // the whole frame is stored
}

TEST(BaseFszFamilies, ViMediaRecords) {
  // A scene's record behind its common header (section length 848, version 1).
  RecordBuilder framed(ViFsz::kRecordSize);
  framed.CommonHeader("FSZP", 848, "FSZ ");
  const ViFsz scene(framed.Get());
  EXPECT_EQ(std::tuple(scene.GetRecordLength(), scene.GetRecordRevision()), std::tuple(848u, 1));

  RecordBuilder r(ViFsz::kRecordSize);
  r.BE16(54, 500).BE16(116, 10).BE16(118, 20).BE16(120, 90).BE16(122, 420);
  ViFsz vi(r.Get());
  EXPECT_EQ(vi.GetLayoutVersion(), kLayoutVi);
  EXPECT_EQ(vi.GetWidth(), 320);
  EXPECT_EQ(vi.GetHeight(), 400);
  EXPECT_EQ(vi.GetLeft(), 40);
  EXPECT_EQ(vi.GetTop(), 80);
  EXPECT_EQ(vi.GetFrameLength(), 128000u);
  EXPECT_EQ(vi.GetFrameRate(), 500u);
  EXPECT_EQ(vi.GetRecNumFrames(), 0u);
  EXPECT_EQ(vi.GetDispWidth(), 320);
  EXPECT_EQ(vi.GetDispHeight(), 798);
  EXPECT_EQ(vi.ToDispHeight(0), 0);
  EXPECT_EQ(vi.FromDispHeight(798), 400);
  EXPECT_EQ(vi.FromDispHeight(1), 0);
  vi.SetWidthRange(40, 359);
  EXPECT_EQ(vi.GetWidth(), 320 - 4);
  // Without a common header in front the version and length read as stored there: zero.
  EXPECT_EQ(std::tuple(vi.GetRecordLength(), vi.GetRecordRevision()), std::tuple(0u, 0));

  // The window words take the values shifted right by two with their sign, and the stored
  // rows of d displayed rows are (d >> 1) + 1, or 0 when d >> 1 is 0: both floor below zero.
  vi.SetWidthRange(-1, -5);
  vi.SetHeightRange(-4, -9);
  EXPECT_EQ(std::vector<int16_t>({vi.GetRecord().S16(116), vi.GetRecord().S16(120), vi.GetRecord().S16(118),
                                  vi.GetRecord().S16(122)}),
            std::vector<int16_t>({-1, -2, -1, -3}));
  const std::pair<int32_t, int32_t> stored[] = {{-4, -1}, {-3, -1}, {-2, 0}, {-1, 0}, {0, 0},
                                                {1, 0},   {2, 2},   {3, 2},  {798, 400}};
  for (auto [d, rows] : stored) EXPECT_EQ(vi.GetStoredRows(d), rows) << d;

  Zr2Fsz zr2(r.Get());
  EXPECT_TRUE(zr2.GetCropFlag());
  EXPECT_EQ(zr2.GetLineCount(), 240);
  EXPECT_EQ(zr2.GetImageOffset(), 160u * 320);
  EXPECT_EQ(zr2.GetDispHeight(), 384);
}

}  // namespace
}  // namespace jd_pkvd_fc
