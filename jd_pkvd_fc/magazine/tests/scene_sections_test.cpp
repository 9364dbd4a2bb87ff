// A scene of a data magazine read through the section objects of a recorded file of its kind.
#include <gtest/gtest.h>

#include "jd_pkvd_fc/magazine/DataMagazine.h"
#include "jd_pkvd_fc/magazine/SceneSections.h"
#include "jd_pkvd_fc/magazine/testing/MagazineFixture.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"

namespace jd_pkvd_fc {
namespace {

using testing::MagazineFile;

TEST(SceneSections, ViAndVir2ScenesGiveTheirKindsObjects) {
  for (const char* code : {"Vi  ", "vir2"}) {
    SCOPED_TRACE(code);
    const bool vir2 = std::string(code) == "vir2";
    testing::TempDir dir;
    testing::WriteFile(dir.File("scene.dm"), MagazineFile(code));
    DataMagazine medium(dir.File("scene.dm"));
    ASSERT_EQ(medium.Open(), 1);
    SceneSections scene;
    ASSERT_EQ(BuildSceneSections(medium, 0, scene), SceneSectionsResult::kBuilt);
    ASSERT_TRUE(scene.IsBuilt());
    EXPECT_EQ(scene.secondKind, vir2);
    EXPECT_EQ(scene.gen->GetDrpType(), vir2 ? "ZR2 " : "vi  ");
    EXPECT_EQ(scene.gen->GetLayoutVersion(), 0x3200u);
    EXPECT_EQ(scene.gen->GetRecordLength(), 2008u);
    EXPECT_EQ(scene.play->GetPlayRange(0), Range<long>(testing::kFirst, testing::kLast));
    EXPECT_EQ(scene.play->GetShutterCode(), vir2 ? -2 : -9);
    EXPECT_EQ(scene.play->GetRecordLength(), 1680u);
    EXPECT_EQ(dynamic_cast<Zr2Play*>(scene.play.get()) != nullptr, vir2);
    EXPECT_EQ(scene.fsz->GetFrameRate(), 250u);
    EXPECT_EQ(std::pair(scene.fsz->GetWidth(), scene.fsz->GetHeight()), std::pair(8, 3));
    EXPECT_EQ(scene.fsz->GetFrameLength(), testing::kFrameBytes);
    EXPECT_EQ(scene.fsz->GetDispHeight(), vir2 ? 384 : 4);
    EXPECT_EQ(std::pair(scene.fpn->GetTableWidth(), scene.fpn->GetTableHeight()),
              std::pair(testing::kNoiseW, testing::kNoiseH));
    EXPECT_EQ(scene.fpn->GetRecordLength(), 80u + testing::kNoiseW * testing::kNoiseH);
    EXPECT_EQ(scene.fpn->GetData()[0], 0xA0);
    // The medium's own copy of the scene stays in host order.
    EXPECT_EQ(medium.GetViScene(0)->m_nFirstFrame, testing::kFirst);
  }
}

TEST(SceneSections, RefusesScenesItCannotRead) {
  testing::TempDir dir;
  struct Case {
    const char* code;
    int index;
    SceneSectionsResult result;
  } cases[] = {
      {"Vi  ", 1, SceneSectionsResult::kNoScene},
      {"abcd", 0, SceneSectionsResult::kNoScene},
      {"ebra", 0, SceneSectionsResult::kNotSupported},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    testing::WriteFile(dir.File("scene.dm"), MagazineFile(c.code));
    DataMagazine medium(dir.File("scene.dm"));
    ASSERT_EQ(medium.Open(), 1);
    SceneSections scene;
    EXPECT_EQ(BuildSceneSections(medium, c.index, scene), c.result);
    EXPECT_FALSE(scene.IsBuilt());
  }
}

}  // namespace
}  // namespace jd_pkvd_fc
