// Field maps of kinds '2' and '3' and the setting texts of the scene objects.

#include <gtest/gtest.h>

#include <cstring>

#include "cif2pkvd/cartridge/DataMagazine.h"
#include "cif2pkvd/cartridge/testing/CartridgeFixture.h"

namespace cif2pkvd {
namespace {

TEST(SceneObjects, FieldMap) {
  struct Case {
    int pattern;
    int64_t n;
    int64_t storage;
    int code;
  } cases[] = {
      {1, 0, 0, 1},      {1, 1, 0, 257},    {1, 2, 1, 1},      {1, 3, 1, 257},
      {257, 0, 0, 257},  {257, 1, 0, 1},    {1, -1, -1, 257},  {1, -2, -1, 1},
      {2, 0, 0, 2},      {2, 1, 0, 4},      {2, 2, 0, 258},    {2, 3, 0, 260},
      {2, 4, 1, 2},      {2, 7, 1, 260},    {4, 0, 0, 4},      {4, 3, 1, 2},
      {260, 3, 1, 258},  {2, -1, -1, 260},  {4, -1, 0, 2},     {2, -2, -1, 258},
      {2, -3, -1, 4},    {7, 3, 1, 0},      {7, 1, 0, 0},
  };
  for (const Case& k : cases) {
    const FieldSlot slot = MapField(k.pattern, k.n);
    EXPECT_EQ(slot.storage, k.storage) << k.pattern << "/" << k.n;
    EXPECT_EQ(slot.code, k.code) << k.pattern << "/" << k.n;
  }
}

// A scene object of kind '2' with blocks whose fields are set in host order.
struct Blocks {
  Block recording = Block(736), image = Block(1472);
  void set16(Block& b, size_t at, int v) {
    const auto u = static_cast<uint16_t>(v);
    std::memcpy(b.data() + at, &u, 2);
  }
};

TEST(SceneObjects, SettingTextsOfKinds2And3) {
  struct Case {
    size_t recordingAt;  // 0: image block field instead
    size_t imageAt;
    int value;
    std::string (*text)(const V3Object&);
    const char* expected;
  } cases[] = {
      {634, 0, 250, [](const V3Object& s) { return s.GetShutterText(); }, "1/250  "},
      {634, 0, 0, [](const V3Object& s) { return s.GetShutterText(); }, "OPEN"},
      {616, 0, 3200, [](const V3Object& s) { return s.GetWhiteBalanceText(); }, "3100"},
      {616, 0, -1, [](const V3Object& s) { return s.GetWhiteBalanceText(); }, "HOLD"},
      {616, 0, 0, [](const V3Object& s) { return s.GetWhiteBalanceText(); }, "AUTO"},
      {616, 0, 4000, [](const V3Object& s) { return s.GetWhiteBalanceText(); }, ""},
      {722, 0, 2, [](const V3Object& s) { return s.GetGainText(); }, "HIGH"},
      {722, 0, 9, [](const V3Object& s) { return s.GetGainText(); }, "OFF"},
      {728, 0, 1, [](const V3Object& s) { return s.GetNormalModeText(); }, "NORM"},
      {716, 0, 1, [](const V3Object& s) { return s.GetTriggerPositionText(); }, "CENTER"},
      {716, 0, 4, [](const V3Object& s) { return s.GetTriggerPositionText(); }, "+CUST"},
      {0, 0, 3, [](const V3Object& s) { return s.GetSizeModeText(); }, "S "},
      {0, 0, 4, [](const V3Object& s) { return s.GetSizeModeText(); }, ""},
  };
  for (const Case& k : cases) {
    Blocks b;
    if (k.recordingAt) b.set16(b.recording, k.recordingAt, k.value);
    else b.set16(b.image, k.imageAt, k.value);
    V3Object s;
    s.SetRecordingBlock(b.recording);
    s.SetImageBlock(b.image);
    EXPECT_EQ(k.text(s), k.expected) << k.recordingAt << "=" << k.value;
  }
  // The frame rate: 500 with size mode 2 is "500S".
  for (auto [mode, expected] : {std::pair{2, "500S"}, {1, "500F"}, {3, "500?"}}) {
    Blocks b;
    b.set16(b.image, 2, 500);
    b.set16(b.image, 0, mode);
    V3Object s;
    s.SetImageBlock(b.image);
    EXPECT_EQ(s.GetFrameRateText(), expected);
  }
  Blocks b;
  b.set16(b.image, 2, 200);
  V2sObject v2;
  v2.SetImageBlock(b.image);
  EXPECT_EQ(v2.GetFrameRateText(), "  200");
}

TEST(SceneObjects, SettingTextsOfViKinds) {
  struct Case {
    int code;
    const char* expected;
  } cases[] = {{0, "NONE   "}, {3, "OPEN   "}, {7, "START  "}, {9, "1/500  "}, {10, "1/1000 "},
               {11, "ER=0B  "}, {-1, "ER=FFFF  "}};
  for (const Case& k : cases) {
    testing::ViSpec spec;
    spec.shutter = static_cast<uint16_t>(k.code);
    testing::TempFolder folder("cif2pkvd-obj");
    const auto image = testing::WriteCartridge(folder.path(), {{"vi  ", testing::ViScene(spec)}});
    DataMagazine dm(folder / "iver.dat", image);
    ASSERT_EQ(dm.Open(), 1);
    ASSERT_EQ(dm.LoadScene(0), 0);
    EXPECT_EQ(dm.GetScene(0)->GetShutterText(), k.expected) << k.code;
  }
  struct Trigger {
    uint16_t cameraValue, index;
    uint32_t recordValue;
    const char* expected;
  } triggers[] = {{131, 1, 0, "CENTER"}, {131, 4, 0, "CUSTOM"}, {100, 0, 7, "START "}, {100, 0, 9, "CUSTOM"}};
  for (const Trigger& t : triggers) {
    testing::ViSpec spec;
    spec.cameraTrigger = t.cameraValue;
    spec.triggerIndex = t.index;
    spec.recordValue = t.recordValue;
    testing::TempFolder folder("cif2pkvd-obj");
    testing::Bytes scene = testing::ViScene(spec);
    const size_t imageAt = 514 + 1960 + 1632 + 32 + 16 * 7;
    testing::Put32(scene, imageAt + 80, 5);
    testing::Put32(scene, imageAt + 84, 6);
    testing::Put32(scene, imageAt + 88, 7);
    const auto image = testing::WriteCartridge(folder.path(), {{"vi  ", scene}});
    DataMagazine dm(folder / "iver.dat", image);
    ASSERT_EQ(dm.Open(), 1);
    ASSERT_EQ(dm.LoadScene(0), 0);
    EXPECT_EQ(dm.GetScene(0)->GetTriggerPositionText(), t.expected) << t.cameraValue << "/" << t.recordValue;
  }
  testing::ViSpec zr;
  zr.zrShutter = 250;
  testing::TempFolder folder("cif2pkvd-obj");
  const auto image = testing::WriteCartridge(folder.path(), {{"vizr", testing::ViScene(zr)}});
  DataMagazine dm(folder / "iver.dat", image);
  ASSERT_EQ(dm.Open(), 1);
  ASSERT_EQ(dm.LoadScene(0), 0);
  EXPECT_EQ(dynamic_cast<Zr2Object&>(*dm.GetScene(0)).GetShutterValueText(), "1/250  ");
}

}  // namespace
}  // namespace cif2pkvd
