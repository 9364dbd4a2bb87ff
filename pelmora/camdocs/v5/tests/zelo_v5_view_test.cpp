// What the QV camera view reads from the live information: the fields of a camera mounted at
// 270 degrees read upright, and the AE area text computed from a frame drawn on the image for
// the display rotations and flips, with the dialog's limits.
#include <gtest/gtest.h>

#include <string>

#include "pelmora/camdocs/v5/ZeloV5ViewLiveData.h"

namespace pelmora {
namespace {

TEST(ZeloV5ViewLiveData, CameraAt270IsReadUpright) {
  const std::string info = "0,1,2,00:01,640,480,10,20,65536,32768,100,50,x";
  const CLiveDataVRot upright(false, 240, 320, info);
  const CLiveDataVRot turned(true, 240, 320, info);
  const std::pair<int, const char*> rows[] = {
      {4, "480"}, {5, "640"},
      {6, "-20"},  // 480 - 20 - (240 x 65536 / 32768 + 0.5)
      {7, "10"},  {8, "32768"}, {9, "65536"}, {10, "190"}, {11, "100"}, {3, "00:01"}};
  for (const auto& [field, expected] : rows) {
    EXPECT_EQ(turned.GetField(field), expected) << field;
    EXPECT_EQ(upright.GetField(field), CLiveData{[&] { CLiveData d; d.text = info; return d; }()}.GetField(field));
  }
  // No scale yet: nothing to divide by.
  const CLiveDataVRot empty(true, 240, 320, "0,0,0,0,640,480,10,20,0,0,-1,-1");
  EXPECT_EQ(empty.GetField(6), "460");
}

TEST(ZeloV5ViewLiveData, AeAreaUndoesRotationAndFlips) {
  // Scale 2 on both axes; no centre mark, so the origin is the frame's middle (8, 6).
  const CLiveDataVRot live(false, 8, 6, "0,0,0,0,16,12,0,0,32768,32768,-1,-1");
  AeAreaLimits limits{-100, 100, -100, 100, 2, 100, 2, 100};
  struct Row {
    PixelRect frame;
    int rotation;
    bool flipLR;
    bool flipTB;
    const char* expected;
  };
  // A side at the dialog's smallest size (2) is sent as it is, a larger one scaled.
  const Row rows[] = {
      {{1, 1, 5, 4}, 0, false, false, "-4 -2 6 2"},
      {{1, 1, 5, 4}, 90, false, false, "-4 -6 2 6"},
      {{1, 1, 5, 4}, 270, false, false, "-4 -4 2 6"},
      {{1, 1, 5, 4}, 0, true, false, "-2 -2 6 2"},
      {{1, 0, 5, 3}, 0, false, false, "-4 0 6 2"},
      {{1, 0, 5, 3}, 0, false, true, "-4 -4 6 2"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(ComputeAeAreaText(r.frame, r.rotation, r.flipLR, r.flipTB, 8, 6, live, limits), r.expected)
        << r.rotation << " " << r.flipLR << r.flipTB;

  // The camera's centre mark gives the origin instead; the limits hold.
  const CLiveDataVRot marked(false, 8, 6, "0,0,0,0,16,12,0,0,32768,32768,5,4");
  limits.widthMax = 4;
  limits.xMax = -5;
  EXPECT_EQ(ComputeAeAreaText({1, 1, 5, 4}, 0, false, false, 8, 6, marked, limits), "-6 0 4 2");
  EXPECT_EQ(ComputeAeAreaText({1, 1, 5, 4}, 0, false, false, 8, 6, CLiveDataVRot(false, 8, 6, "0,0,0,0,16,12,0,0,0,0,-1,-1"), limits), "");
}

}  // namespace
}  // namespace pelmora
