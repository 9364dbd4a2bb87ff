// The QV document's start of one download scene of the control bar on a scripted camera: the
// scene's times in each recorded block become the camera's save range, then the save of the
// scene's file starts; a scene that meets no recorded frame or whose range the camera refuses
// starts nothing, and a start that fails gives the live image back.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camdocs/v5/tests/ScriptedV5Ctl.h"
#include "pelmora/devdoc/SceneParam.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

using camdocs_test::ScriptedV5Ctl;
using SdSets = std::vector<std::pair<int, std::string>>;

// A document whose save start is noted (with the path it saves to) instead of sent.
class SdQvDoc : public CZeloV5Doc {
 public:
  std::vector<std::string> saves;
  int saveAnswer = 1;  // what the camera answers to the save
  int SaveStart() override {
    saves.push_back(GetSavePath());
    return saveAnswer;
  }
};

class SceneDownloadDoc : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(doc.OnNewDocument());
    doc.m_nNode = 1;
    doc.BindController(nullptr, &ctl);
    cam().values[1502] = "READY";
    cam().values[3501] = "0";
    cam().values[3502] = "1000";  // frames per second: frame n is n ms
    CurrentZeloV5DocHosts().runBusy = [this](const std::string& text, const std::function<int()>& job) {
      busyTexts.push_back(text);
      return job();
    };
    scene.SetSaveFolder("/data");
    scene.SetFileName("scene.pkv");
    cam().sets.clear();
  }
  void TearDown() override { CurrentZeloV5DocHosts() = ZeloV5DocHosts{}; }
  camdocs_test::ScriptedV5Manage& cam() { return *ctl.camera; }

  ScriptedV5Ctl ctl;
  SdQvDoc doc;
  SceneParam scene;
  std::vector<std::string> busyTexts;
  platform::window::MessageBoxScript boxes;
};

TEST_F(SceneDownloadDoc, TheScenesTimesInEveryBlockAreSavedIntoItsFile) {
  const struct {
    const char* what;
    int kind;
    const char* blocks;
    double start, end;
    SdSets sets;
  } rows[] = {
      {"three blocks, the third before the range", SBILIST::kSingle,
       "3/1 240115103000 000 000 0..99/2 240115103001 000 000 0..199/3 240115103002 000 000 0..49", 0.05, 0.150,
       {{3522, "1 50 99,2 50 150,3 0 -1"}}},
      {"burst: running frames over both blocks", SBILIST::kBurst,
       "2/0 240115103000 000 000 0..49/1 240115103001 000 000 50..99", 0.02, 1.02, {{3522, "0 20 49,1 50 70"}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    doc.SetBlockListFromText(row.kind, row.blocks);
    scene.saveRange = {row.start, row.end};
    cam().sets.clear();
    doc.saves.clear();
    EXPECT_NE(doc.StartSceneDownload(scene), 0);
    EXPECT_EQ(cam().sets, row.sets);
    EXPECT_EQ(doc.saves, std::vector<std::string>{"/data/scene.pkv"});
    EXPECT_EQ(doc.m_strDownloadFileName, "/data/scene.pkv");
  }
  ASSERT_EQ(busyTexts.size(), 4u);
  EXPECT_NE(busyTexts[0].find("The save range is set as"), std::string::npos);
  EXPECT_NE(busyTexts[1].find("Checking Image Correction Data ["), std::string::npos);
}

TEST_F(SceneDownloadDoc, ASceneThatCannotBeSavedStartsNothing) {
  doc.SetBlockListFromText(SBILIST::kSingle, "1/1 240115103000 000 000 0..99");

  // Times after the recording meet no frame: no range, no save.
  scene.saveRange = {1.0, 2.0};
  EXPECT_EQ(doc.StartSceneDownload(scene), 0);
  EXPECT_TRUE(cam().sets.empty());

  // A refused range turns the live image back on and saves nothing.
  scene.saveRange = {0.0, 0.05};
  cam().live = true;
  cam().values[1900] = "TRUE";
  cam().refused = {3522};
  EXPECT_EQ(doc.StartSceneDownload(scene), 0);
  EXPECT_TRUE(cam().live);
  cam().refused.clear();

  // So does a save that does not start after the range was set.
  doc.saveAnswer = 0;
  EXPECT_EQ(doc.StartSceneDownload(scene), 0);
  EXPECT_EQ(doc.saves, std::vector<std::string>{"/data/scene.pkv"});
  EXPECT_TRUE(cam().live);
  doc.saves.clear();
  doc.saveAnswer = 1;

  // A scene without a file, or a camera that is gone.
  SceneParam unnamed = scene;
  unnamed.fileName.clear();
  unnamed.filePath.clear();
  EXPECT_EQ(doc.StartSceneDownload(unnamed), 0);
  cam().connected = false;
  EXPECT_EQ(doc.StartSceneDownload(scene), 0);
  EXPECT_TRUE(doc.saves.empty());
}

}  // namespace
}  // namespace pelmora
