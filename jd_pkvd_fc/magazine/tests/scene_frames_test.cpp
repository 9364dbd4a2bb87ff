#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "jd_pkvd_fc/magazine/SceneObjects.h"

using namespace jd_pkvd_fc;

namespace {

// Blocks as the magazine reader leaves them: recording and mode numbers in host order,
// index blocks as stored (big-endian).
void host16(Block& b, size_t at, uint16_t v) { std::memcpy(&b[at], &v, 2); }
void host32(Block& b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); }
void big32(Block& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

Block Recording(int32_t first, int32_t last, uint16_t phase, uint16_t compressed = 0) {
  Block r(736, 0);
  host32(r, 188, static_cast<uint32_t>(first)), host32(r, 192, static_cast<uint32_t>(last));
  host16(r, 636, compressed), host16(r, 642, phase);
  return r;
}

Block Mode(uint16_t twoFields, int8_t lineOffset = 0) {
  Block m(1472, 0);
  host16(m, 22, twoFields);
  m[10] = static_cast<uint8_t>(lineOffset);
  return m;
}

// A V2s index block: positions in 4-byte units, the last one the end position.
Block V2sIndex(std::vector<uint32_t> positions, uint32_t tag = 0) {
  Block b(48 + 4 * positions.size(), 0);
  big32(b, 20, static_cast<uint32_t>(positions.size() - 1));
  big32(b, 24, positions.back());
  for (size_t i = 0; i + 1 < positions.size(); ++i) big32(b, 48 + 4 * i, positions[i] | (tag << 25));
  return b;
}

TEST(SceneFrames, FieldMapOfBothPeriods) {
  struct Case {
    uint16_t phase;
    int8_t lineOffset;
    int32_t frame, index;
    uint16_t code;
  } cases[] = {
      {2, 0, 0, 0, 2},     {2, 0, 1, 0, 4},     {2, 0, 2, 0, 258},  {2, 0, 3, 0, 260},
      {2, 0, 4, 1, 2},     {2, 0, -1, -1, 260}, {2, 0, -4, -1, 2},  {2, 0, -5, -2, 260},
      {4, 0, 0, 0, 4},     {4, 0, 2, 0, 260},   {4, 0, 3, 1, 2},    {4, 0, -1, 0, 2},
      {260, 0, 1, 0, 2},   {260, 0, -2, -1, 4}, {258, 0, 2, 0, 2},  {258, 0, -1, -1, 4},
      {1, 0, 0, 0, 1},     {1, 0, 1, 0, 257},   {1, 0, -1, -1, 257}, {257, 0, 3, 1, 1},
      {2, 1, 0, 0, 4},     {2, 1, 3, 1, 2},     {1, -1, 0, -1, 257},
      {7, 0, 3, 1, 0},  // no known period: stored like the late phases, no code
  };
  for (const auto& c : cases) {
    V2sObject scene;
    scene.SetRecording(Recording(0, 9, c.phase));
    scene.SetMode(Mode(1, c.lineOffset));  // uncompressed: the line offset at byte 10
    const auto place = scene.MapField(c.frame);
    EXPECT_EQ(place.index, c.index) << c.phase << " " << int{c.lineOffset} << " " << c.frame;
    EXPECT_EQ(place.code, c.code) << c.phase << " " << int{c.lineOffset} << " " << c.frame;
  }
}

// Frames 0..7 with two fields and phase 2: frames 4k and 4k+1 share stored field k of the
// first field (100 and 140 bytes), 4k+2 and 4k+3 that of the second (120 and 200 bytes);
// the first field's fields are stored first.
TEST(SceneFrames, V2sPositionsAgainstHandComputedOffsets) {
  V2sObject scene;
  scene.SetRecording(Recording(0, 7, 2));
  scene.SetMode(Mode(1));
  scene.SetIndexBlock(V2sIndex({0, 25, 60}, 5), 0);
  scene.SetIndexBlock(V2sIndex({0, 30, 80}, 9), 1);
  struct Case {
    int32_t frame;
    int64_t offset;
    uint32_t bytes;
    bool second;
  } cases[] = {
      {0, 0, 100, false}, {1, 0, 100, true},   {4, 100, 140, false}, {5, 100, 140, true},
      {2, 240, 120, false}, {3, 240, 120, true}, {6, 360, 200, false}, {7, 360, 200, true},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(scene.PositionFrame(c.frame)) << c.frame;
    EXPECT_EQ(scene.GetFrameOffset(c.frame), c.offset) << c.frame;
    EXPECT_EQ(scene.GetFrameBytes(), c.bytes) << c.frame;
    EXPECT_EQ(scene.IsSecondField(c.frame), c.second) << c.frame;
    EXPECT_EQ(scene.GetGroupNumber(), c.frame % 4 < 2 ? 5 : 9) << c.frame;
  }
  EXPECT_EQ(scene.GetFrameOffset(6), -1);  // only the frame last positioned

  // Outside the recording, or an index block that does not cover the walk.
  EXPECT_FALSE(scene.PositionFrame(8));
  EXPECT_EQ(scene.GetFrameBytes(), 0u);
  scene.SetIndexBlock(V2sIndex({0, 25}), 0);
  EXPECT_FALSE(scene.PositionFrame(7));
  EXPECT_EQ(scene.GetFrameOffset(7), 0);

  // One field per frame: every frame its own stored field, steps of one.
  V2sObject single;
  single.SetRecording(Recording(0, 3, 1));
  single.SetMode(Mode(0));
  single.SetIndexBlock(V2sIndex({0, 10, 30}), 0);  // frames 0 and 2 (phase 1)
  single.SetIndexBlock(V2sIndex({0, 5, 20}), 1);   // frames 1 and 3 (phase 257)
  ASSERT_TRUE(single.PositionFrame(2));
  EXPECT_EQ(single.GetFrameOffset(2), 40);
  EXPECT_EQ(single.GetFrameBytes(), 80u);
  ASSERT_TRUE(single.PositionFrame(3));
  EXPECT_EQ(single.GetFrameOffset(3), 120 + 20);
  EXPECT_EQ(single.GetFrameBytes(), 60u);
  EXPECT_FALSE(single.IsSecondField(3));  // a second field only with two fields a frame
}

TEST(SceneFrames, V3OffsetsSizesGroupsAndFields) {
  V3Object scene;
  scene.SetRecording(Recording(10, 20, 2));
  scene.SetMode(Mode(0));
  Block group(48, 0);
  host16(group, 18, 1);
  host16(group, 32, 0x0009);  // bits 0 and 3: groups 1 and 2
  scene.SetGroupBlock(group, 0);
  Block table(64 + 12, 0);
  big32(table, 64, 0), big32(table, 68, 100u | (3u << 26)), big32(table, 72, 250);
  scene.SetIndexTable(table);

  ASSERT_TRUE(scene.PositionFrame(11));
  EXPECT_EQ(scene.GetFrameOffset(11), 400);
  EXPECT_EQ(scene.GetFrameSize(11), 600u);
  EXPECT_EQ(scene.GetFrameBytes(), 600u);
  EXPECT_EQ(scene.GetGroupNumber(), 2);
  EXPECT_FALSE(scene.IsSecondField(11));
  // The last entry has no successor, frames before the first none at all.
  EXPECT_EQ(scene.GetFrameOffset(12), 1000);
  EXPECT_FALSE(scene.PositionFrame(12));
  EXPECT_EQ(scene.GetFrameOffset(9), -1);
  EXPECT_FALSE(scene.PositionFrame(9));
  EXPECT_EQ(scene.GetFrameOffset(13), -1);

  // Two fields: frames 2k and 2k+1 share entry k; odd frames are the second field.
  scene.SetMode(Mode(1));
  EXPECT_EQ(scene.GetFrameOffset(13), 400);
  EXPECT_EQ(scene.GetFrameOffset(12), 400);
  EXPECT_TRUE(scene.IsSecondField(13));
  EXPECT_FALSE(scene.IsSecondField(12));
}

}  // namespace
