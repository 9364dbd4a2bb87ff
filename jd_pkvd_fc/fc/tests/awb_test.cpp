// Automatic white balance: sampling pattern, runs and votes, steps and gain changes.

#include <gtest/gtest.h>

#include <vector>

#include "jd_pkvd_fc/fc/AWB.h"

using namespace jd_pkvd_fc;

namespace {

// Planes of w × h with luminance 128 everywhere and the colour differences given per sample.
struct Planes {
  int w, h;
  std::vector<int16_t> data;
  Planes(int w, int h) : w(w), h(h), data(size_t(3) * w * h, 0) {
    std::fill(data.begin(), data.begin() + size_t(w) * h, 128);
  }
  void Set(int x, int y, int16_t cr, int16_t cb, int16_t lum = 128) {
    data[size_t(y) * w + x] = lum;
    data[size_t(w) * h + size_t(y) * w + x] = cr;
    data[2 * size_t(w) * h + size_t(y) * w + x] = cb;
  }
};

// Set up as the converters do.
void ConverterSetUp(AWB& awb, const Planes& p) {
  awb.width = p.w;
  awb.height = p.h;
  awb.planes = p.data;
  awb.SetShift(0, 0);
  awb.SetLevelWindow(64, 230);
  awb.SetCentres(0, 0);
  awb.SetLimits(-32, -80, 52, 46);
  awb.SetArea(0, int16_t(p.w - 1), 0, int16_t(p.h - 1));
}

}  // namespace

TEST(AWB, SettingsAndDefaults) {
  AWB awb(128, 129, 130);
  EXPECT_EQ(awb.gainG, 129);
  EXPECT_EQ(awb.levelLow, 8);
  EXPECT_EQ(awb.diffLow, -40);
  awb.SetShift(0x0F, 0);
  EXPECT_EQ(awb.shiftA, 23);
  EXPECT_EQ(awb.shiftB, 8);
  awb.SetChannelShifts(0x13, 2);
  EXPECT_EQ(awb.shiftA, 11);
  awb.SetArea(0, 1023, 0, 1023);
  EXPECT_FLOAT_EQ(awb.norm, 13.0432f);
}

TEST(AWB, RunsOfThreeVote) {
  // One sampled row: samples at even columns of the left half (columns 0..15 of 32).
  Planes p(32, 1);
  AWB awb(128, 128, 128);
  ConverterSetUp(awb, p);
  const int s[8][2] = {{4, 0}, {4, 0}, {-4, 0}, {4, 0}, {4, 0}, {4, 0}, {4, 0}, {4, 0}};
  for (int i = 0; i < 8; ++i) p.Set(2 * i, 0, int16_t(s[i][0]), int16_t(s[i][1]));
  // A sample outside the luminance window between them breaks no run.
  p.Set(1, 0, 100, 100, 10);
  // Samples right of the half width are not taken.
  for (int x = 16; x < 32; ++x) p.Set(x, 0, -20, 0);
  awb.Reset();
  awb.Accumulate();
  // Sum and difference both positive from sample 3 on: runs of 1..5, votes at 3, 4, 5.
  EXPECT_EQ(awb.votesMG, 3);
  EXPECT_EQ(awb.votesRB, 3);
  EXPECT_EQ(awb.runSumUp, 5);
  // Only every fourth row is sampled; odd columns never.
  Planes q(8, 8);
  AWB other(128, 128, 128);
  ConverterSetUp(other, q);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (y % 4 != 0 || x % 2 != 0) q.Set(x, y, 30, 0);
  other.Sample();
  EXPECT_EQ(other.votesMG, 0);
  EXPECT_EQ(other.votesRB, 0);
}

TEST(AWB, StepMovesGainsAgainstTheLean) {
  AWB awb(128, 128, 128);
  awb.norm = 13.0f;
  awb.votesRB = -3000;  // e ≈ 230.8: step 0.3 towards red
  awb.votesMG = 0;
  awb.holdRB = awb.holdMG = 5;
  awb.Step();
  EXPECT_FLOAT_EQ(awb.stepRB, 0.3f);
  EXPECT_EQ(awb.activeRB, 1);
  EXPECT_FLOAT_EQ(awb.levelRB, 512.3f);
  EXPECT_EQ(awb.gainR, 129);  // trunc(1.8)
  EXPECT_EQ(awb.gainB, 126);  // trunc(-2.4)
  EXPECT_EQ(awb.gainG, 128);
  EXPECT_EQ(awb.activeMG, 0);
  EXPECT_EQ(awb.holdMG, 0);
  EXPECT_EQ(awb.holdRB, 5);
  // Exactly 60 is in balance.
  awb.norm = 10.0f;
  awb.votesRB = 0;
  awb.votesMG = 600;
  awb.levelMG = 3.0f;
  awb.Step();
  EXPECT_EQ(awb.stepMG, 0.0f);
  EXPECT_EQ(awb.levelMG, 512.0f);
  EXPECT_EQ(awb.activeMG, 0);
}

TEST(AWB, UniformMagentaFrameTakesTheLargestStep) {
  // 16 × 16: 8 samples per sampled row, rows 0, 4, 8, 12 → 32 samples, 30 votes.
  Planes p(32, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) p.Set(x, y, 20, 20);  // s = 40, d = 0
  AWB awb(300, 128, 300);
  ConverterSetUp(awb, p);
  awb.Reset();
  awb.Accumulate();
  EXPECT_EQ(awb.votesMG, 30);
  EXPECT_EQ(awb.votesRB, 0);
  awb.norm = 0.001f;  // makes 30 votes exceed 16000
  awb.Step();
  EXPECT_EQ(awb.gainR, 150);
  EXPECT_EQ(awb.gainB, 200);
  // A zero normaliser: any vote is the clearest verdict, no vote is balance.
  awb.norm = 0.0f;
  awb.votesMG = 0;
  awb.votesRB = 1;
  awb.Step();
  EXPECT_FLOAT_EQ(awb.stepRB, -50.0f);
  EXPECT_EQ(awb.activeMG, 0);
  // Planes smaller than the geometry are not read.
  AWB none(128, 128, 128);
  none.width = 32;
  none.height = 16;
  none.planes = std::span<const int16_t>(p.data).first(100);
  none.SetArea(0, 31, 0, 15);
  none.Accumulate();
  EXPECT_EQ(none.votesMG, 0);
}
