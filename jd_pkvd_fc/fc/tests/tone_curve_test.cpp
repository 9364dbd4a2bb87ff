// Processor tone curves: power model, knee-kind model, presets, in-place shift and scale, the
// control-point editor and the text dump.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "jd_pkvd_fc/fc/CGamma.h"
#include "jd_pkvd_fc/fc/GammaPresets.h"

namespace jd_pkvd_fc {
namespace {

std::vector<uint16_t> tableOf(const CGamma& curve) {
  const uint16_t* t = curve.GetTable();
  return t == nullptr ? std::vector<uint16_t>() : std::vector<uint16_t>(t, t + curve.GetTableLength());
}

int firstIndexOf(const CGamma& curve, uint16_t value) {
  for (int i = 0; i < curve.GetTableLength(); ++i)
    if (curve.GetTable()[i] == value) return i;
  return -1;
}

// A curve whose table a test can set directly.
class TableCurve : public CGamma {
 public:
  void SetTable(std::vector<uint16_t> t) { table_ = std::move(t); }
};

TEST(ProcessorCurve, F2JdPresetLinearGammaAndKnee) {
  F2JdGamma curve;
  ASSERT_TRUE(curve.SetGammaType(1));
  ASSERT_TRUE(curve.SetKneeType(1));
  ASSERT_EQ(curve.GetTableLength(), 2048);
  const uint16_t* t = curve.GetTable();
  for (int i = 0; i <= 16; ++i) EXPECT_EQ(t[i], 64) << i;
  EXPECT_EQ(t[511], 940);
  EXPECT_EQ(t[593], 1022);
  for (int i = 594; i < 2048; ++i) ASSERT_EQ(t[i], 1023) << i;
}

TEST(ProcessorCurve, PowerModelKeyPoints) {
  // Gamma 0.7: the foot ends at level 51 = 511 / 10, the gamma segment ends at 511.
  F2JdGamma curve;
  ASSERT_TRUE(curve.SetGammaType(3));
  ASSERT_TRUE(curve.SetKneeType(1));
  EXPECT_FLOAT_EQ(curve.GetGamma(), 0.7f);
  const struct { int level; int entry; } cases[] = {
      {0, 64}, {16, 64}, {30, 119}, {50, 197}, {51, 201}, {100, 317}, {300, 658}, {510, 939},
      {511, 940}};
  for (const auto& c : cases) EXPECT_EQ(curve.GetTable()[c.level], c.entry) << c.level;
}

TEST(ProcessorCurve, KneeSlopesOfThePresets) {
  F2JdGamma f2;
  f2.SetGammaType(1);
  ASSERT_TRUE(f2.SetKneeType(2));
  EXPECT_EQ(f2.GetTable()[1013], 1022);
  EXPECT_EQ(firstIndexOf(f2, 1023), 1014);

  // Vi knee type 3: 832 + 0.375 (i - 511) + 0.555 first reaches 1023 at level 1019.
  ViGamma vi;
  vi.SetGammaType(1);
  ASSERT_TRUE(vi.SetKneeType(3));
  EXPECT_EQ(vi.GetTable()[511], 832);
  EXPECT_EQ(vi.GetTable()[1018], 1022);
  EXPECT_EQ(firstIndexOf(vi, 1023), 1019);
}

TEST(ProcessorCurve, PresetExponents) {
  const struct { int type; float f2; float vi; } cases[] = {
      {2, 0.85f, 0.7f}, {3, 0.7f, 0.45f}, {1, 1.0f, 1.0f}, {7, 1.0f, 1.0f}, {-1, 0.6f, 0.6f}};
  for (const auto& c : cases) {
    F2JdGamma f2;
    ViGamma vi;
    f2.SetGammaValue(0.6f);
    vi.SetExponent(0.6f);
    f2.SetKneeType(1);
    vi.SetKneeType(1);
    EXPECT_TRUE(f2.SetGammaType(c.type));
    EXPECT_TRUE(vi.SetGammaType(c.type));
    EXPECT_FLOAT_EQ(f2.GetGamma(), c.f2) << c.type;
    EXPECT_FLOAT_EQ(vi.GetGamma(), c.vi) << c.type;
    EXPECT_EQ(f2.GetGammaKind(), c.type);
  }
}

TEST(ProcessorCurve, UserGammaZeroKeepsPreviousGammaAndStillBuilds) {
  F2JdGamma curve;
  curve.SetKneeType(1);
  curve.SetGammaType(3);
  const std::vector<uint16_t> before = tableOf(curve);
  curve.SetGammaValue(0.0f);
  EXPECT_TRUE(curve.SetGammaType(-1));
  EXPECT_FLOAT_EQ(curve.GetGamma(), 0.7f);
  EXPECT_EQ(tableOf(curve), before);
}

TEST(ProcessorCurve, KneeKindModelEnds) {
  for (int knee : {1, 2, 3, 5}) {
    for (int gamma : {1, 2, 3}) {
      F2JdGamma curve(knee);
      curve.SetKneeType(1);
      ASSERT_TRUE(curve.SetGammaType(gamma)) << knee << "/" << gamma;
      ASSERT_EQ(curve.GetTableLength(), 2048);
      const uint16_t* t = curve.GetTable();
      EXPECT_EQ(t[0], 49) << knee << "/" << gamma;
      EXPECT_EQ(t[345], 706) << knee << "/" << gamma;
      for (int i = 1007; i < 2048; ++i) ASSERT_EQ(t[i], 1031) << knee << "/" << gamma << " " << i;
    }
  }
}

TEST(ProcessorCurve, KneeKindGammaThreeFootMeetsGammaSegment) {
  // Level 9 is on the foot (about 31.0 on the 8-bit scale), level 10 on the gamma segment
  // (about 32.14): times 4.06 that is 126 and 131, with no jump between them.
  F2JdGamma curve(1);
  curve.SetKneeType(1);
  ASSERT_TRUE(curve.SetGammaType(3));
  EXPECT_EQ(curve.GetTable()[9], 126);
  EXPECT_EQ(curve.GetTable()[10], 131);
}

TEST(ProcessorCurve, CombinationWithoutCurveKeepsPreviousTable) {
  F2JdGamma curve(2);
  curve.SetKneeType(1);
  ASSERT_TRUE(curve.SetGammaType(2));
  const std::vector<uint16_t> before = tableOf(curve);
  curve.SetGammaValue(0.5f);
  EXPECT_FALSE(curve.SetGammaType(-1));  // knee kind set, gamma kind -1: no knee-kind curve
  EXPECT_EQ(tableOf(curve), before);

  F2JdGamma odd(4);  // knee kind 4 has no curve at all
  odd.SetKneeType(1);
  EXPECT_FALSE(odd.SetGammaType(1));
  EXPECT_EQ(odd.GetTable(), nullptr);
}

TEST(ProcessorCurve, InvalidLimitsFailAndKeepTable) {
  F2JdGamma unset;  // no gamma yet
  EXPECT_FALSE(unset.Build());
  EXPECT_EQ(unset.GetTableLength(), 0);

  F2JdGamma curve;
  curve.SetKneeType(1);
  curve.SetGammaType(1);
  const std::vector<uint16_t> before = tableOf(curve);
  EXPECT_FALSE(curve.SetGammaParams(0, 511, 940, 940, 1.0f));  // outMin >= outMax
  EXPECT_FALSE(curve.SetGammaParams(0, 511, 64, 940, 0.0f));   // gamma 0
  ASSERT_TRUE(curve.SetGammaParams(16, 600, 64, 940, 1.0f));
  curve.SetKneeParams(500, 1023, 1.0f);  // knee ends below the gamma segment
  EXPECT_FALSE(curve.Build());
  EXPECT_EQ(tableOf(curve), before);
}

TEST(ProcessorCurve, CheckFillsZeroKneeLimits) {
  TableCurve curve;
  ASSERT_TRUE(curve.SetGammaParams(0, 100, 0, 200, 1.0f));
  EXPECT_TRUE(curve.Check());
  EXPECT_EQ(curve.GetKneeInMax(), 100);
  EXPECT_EQ(curve.GetKneeOutMax(), 200);
  ASSERT_TRUE(curve.Build());
  EXPECT_EQ(curve.GetTableLength(), 101);
  EXPECT_EQ(curve.GetKneeInMin(), 100);
  EXPECT_EQ(curve.GetKneeOutMin(), 200);
}

TEST(TableAdjustment, ShiftAndScaleInPlace) {
  const std::vector<uint16_t> abcde = {10, 20, 30, 40, 50};
  const struct { const char* name; int op; int a; int b; std::vector<uint16_t> expected; } cases[] = {
      {"shift -3", 0, -3, 0, {10, 10, 10, 10, 20}},
      {"shift 2", 0, 2, 0, {30, 40, 50, 50, 50}},
      {"shift 0", 0, 0, 0, {10, 20, 30, 40, 50}},
      {"shift far", 0, 1000000, 0, {50, 50, 50, 50, 50}},
      {"scale 3/2", 1, 3, 2, {10, 20, 40, 50, 50}},
      {"scale 1/2", 1, 1, 2, {10, 10, 20, 20, 30}},
      {"scale -1/2", 1, -1, 2, {10, 10, 10, 10, 10}},
  };
  for (const auto& c : cases) {
    TableCurve curve;
    curve.SetTable(abcde);
    if (c.op == 0) {
      curve.ShiftTable(c.a);
    } else {
      EXPECT_TRUE(curve.ScaleTable(c.a, c.b)) << c.name;
    }
    EXPECT_EQ(tableOf(curve), c.expected) << c.name;
  }
  TableCurve curve;
  curve.SetTable(abcde);
  EXPECT_FALSE(curve.ScaleInput(1, 0));
  EXPECT_FALSE(curve.ScaleInput(1, -2));
  EXPECT_EQ(tableOf(curve), abcde);
}

// A 31-entry curve whose points at 0, 10, 20, 30 are 0, 10, 0, 10.
void makeZigzag(TableCurve& curve) {
  curve.SetGammaParams(0, 30, 0, 1000, 1.0f);
  std::vector<uint16_t> t(31, 5);
  t[0] = 0;
  t[10] = 10;
  t[20] = 0;
  t[30] = 10;
  curve.SetTable(t);
}

TEST(ControlPoints, ResetRefusesBadCounts) {
  TableCurve curve;
  makeZigzag(curve);
  EXPECT_EQ(curve.ResetPoints(1), -1);
  EXPECT_EQ(curve.SetControlPoints(31), -1);
  EXPECT_EQ(curve.GetPointCount(), -1);
  ASSERT_EQ(curve.ResetPoints(4), 4);
  EXPECT_EQ(curve.ResetPoints(0), -1);
  EXPECT_EQ(curve.GetPointCount(), 4);  // the refused reset kept the old points
  int x = 0;
  int y = 0;
  ASSERT_EQ(curve.InnerPointCount(), 2);
  ASSERT_TRUE(curve.GetPoint(0, x, y));
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 10);
  ASSERT_TRUE(curve.GetPoint(1, x, y));
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 0);
  EXPECT_FALSE(curve.GetPoint(2, x, y));
  EXPECT_EQ(curve.NearestPoint(18, 3), 2);
  EXPECT_EQ(curve.NearestPoint(5, 5), 0);  // a tie between points 0 and 1: the first wins
}

TEST(ControlPoints, NaturalSplineThroughPoints) {
  // Natural spline through (0,0) (10,10) (20,0) (30,10): sigma = 0, -1/15, 1/15, 0, so
  // S(3) = 4.82, S(7) = 9.38 and S(15) = 5.0.
  TableCurve curve;
  makeZigzag(curve);
  ASSERT_EQ(curve.ResetPoints(4), 4);
  ASSERT_TRUE(curve.BuildFromSpline());
  const uint16_t* t = curve.GetTable();
  EXPECT_EQ(t[0], 0);
  EXPECT_EQ(t[3], 5);
  EXPECT_EQ(t[7], 9);
  EXPECT_EQ(t[10], 10);
  EXPECT_EQ(t[15], 5);
  EXPECT_EQ(t[20], 0);
  EXPECT_EQ(t[30], 10);
}

TEST(ControlPoints, EditingRedrawsAndKeepsOrder) {
  TableCurve curve;
  curve.SetGammaParams(0, 100, 0, 1000, 1.0f);
  std::vector<uint16_t> line(101);
  for (int i = 0; i <= 100; ++i) line[i] = static_cast<uint16_t>(2 * i);
  curve.SetTable(line);
  ASSERT_EQ(curve.ResetPoints(5), 5);  // 0, 25, 50, 75, 100 on the line
  ASSERT_TRUE(curve.BuildFromSpline());
  EXPECT_EQ(tableOf(curve), line);     // a spline through collinear points is the line

  ASSERT_TRUE(curve.MovePoint(1, 50, 300));
  EXPECT_EQ(curve.GetTable()[50], 300);
  EXPECT_EQ(curve.GetTable()[25], 50);
  EXPECT_FALSE(curve.MovePoint(3, 10, 10));  // inner points are 0 .. 2

  // A move keeps the input strictly between the neighbours.
  ASSERT_TRUE(curve.MovePoint(0, 90, 60));
  int x = 0;
  int y = 0;
  ASSERT_TRUE(curve.GetPoint(0, x, y));
  EXPECT_EQ(x, 49);

  ASSERT_TRUE(curve.InsertPoint(60, 250));
  EXPECT_EQ(curve.GetPointCount(), 6);
  ASSERT_TRUE(curve.GetPoint(2, x, y));
  EXPECT_EQ(x, 60);
  EXPECT_EQ(curve.GetTable()[60], 250);

  ASSERT_TRUE(curve.RemovePoint(2));
  EXPECT_EQ(curve.GetPointCount(), 5);
  EXPECT_FALSE(curve.RemovePoint(3));
  EXPECT_FALSE(curve.RemovePoint(-1));
}

TEST(ControlPoints, ProcessorBuildKeepsInnerPoints) {
  F2JdGamma curve;
  curve.SetKneeType(1);
  ASSERT_TRUE(curve.SetGammaType(1));
  EXPECT_EQ(curve.GetPointCount(), 2);  // every build starts the editor with two points
  ASSERT_TRUE(curve.InsertPoint(200, 700));
  ASSERT_TRUE(curve.InsertPoint(400, 800));
  EXPECT_EQ(curve.GetTable()[200], 700);
  ASSERT_TRUE(curve.SetGammaType(3));  // rebuilt from the new gamma, then reshaped
  EXPECT_EQ(curve.GetPointCount(), 4);
  EXPECT_EQ(curve.GetTable()[200], 700);
  EXPECT_EQ(curve.GetTable()[400], 800);
}

TEST(ControlPoints, FitGammaAndKneeApproachTheTarget) {
  F2JdGamma curve;
  curve.SetKneeType(1);
  ASSERT_TRUE(curve.SetGammaType(1));
  int x = 200;
  int y = curve.GetTable()[200] + 80;
  const int target = y;
  ASSERT_TRUE(curve.FitGamma(x, y));
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, curve.GetTable()[200]);
  EXPECT_LT(curve.GetGamma(), 1.0f);
  EXPECT_LE(std::abs(y - target), 4);

  int kx = 600;
  int ky = curve.GetTable()[600] - 40;
  const int kneeTarget = ky;
  ASSERT_TRUE(curve.FitKnee(kx, ky));
  EXPECT_LT(curve.GetKneeSlope(), 1.0f);
  EXPECT_LE(std::abs(ky - kneeTarget), 2);

  int bad = 5000;
  int by = 0;
  EXPECT_FALSE(curve.FitGamma(bad, by));
}

TEST(ToneText, WritesLimitsAndTable) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tone_text_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  F2JdGamma curve;
  curve.SetKneeType(2);
  curve.SetGammaType(1);
  const std::string path = (dir / "curve.txt").string();
  ASSERT_TRUE(curve.WriteText(path));
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 6u + 2048u);
  EXPECT_EQ(lines[0], "Gamma Coefficient");
  EXPECT_EQ(lines[1], "  InMin=16  InMax=511  OutMin=64  OutMax=940  Coefficient=1.000");
  EXPECT_EQ(lines[2], "Knee Coefficient");
  EXPECT_EQ(lines[3], "  InMin=511  InMax=2047  OutMin=940  OutMax=1023  Coefficient=0.164");
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[5], "In,Out");
  EXPECT_EQ(lines[6 + 511], "511,940");
  EXPECT_FALSE(curve.WriteText((dir / "missing" / "curve.txt").string()));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace jd_pkvd_fc
