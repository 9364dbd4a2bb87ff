// A download plan: one "-N" number for the whole download, duplicate names marked, folder
// and prefix placement, counts and the collective range.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "pelmora/devdoc/BlockFrameRanges.h"
#include "pelmora/devdoc/ContDownloadParam.h"
#include "pelmora/devdoc/testing/FakeCamDoc.h"
#include "pelmora/devdoc/tests/DevDocTestHosts.h"
#include "pelmora/appimages/CompositeEntry.h"

namespace pelmora {
namespace {

SceneParam Scene(const std::string& name, const std::string& folder, int type = 5) {
  SceneParam scene;
  scene.sceneName = name;
  scene.SetSaveFolder(folder);
  scene.convType.type = type;
  return scene;
}

TEST(DownloadPlan, OneNumberForTheWholeDownload) {
  testing::TempFolder folder;
  std::ofstream(folder.path() + "CamB-N004.avi") << "x";
  ContDownloadParam plan(folder.path(), 1);
  EXPECT_EQ(plan.NextSequenceNumber(5, "", true, true), -1);  // nothing checked
  plan.AddScene(Scene("CamA", folder.path()));
  plan.AddScene(Scene("CamB", folder.path(), 1));
  SceneParam off = Scene("CamC", folder.path());
  off.checked = 0;
  plan.AddScene(off);
  plan.AssignFileNames("", true);
  EXPECT_EQ(plan.GetScene(0).GetFileName(), "CamA-N005.pkv");
  EXPECT_EQ(plan.GetScene(1).GetFileName(), "CamB-N005.avi");
  EXPECT_EQ(plan.GetScene(2).GetFileName(), "");
}

TEST(DownloadPlan, DuplicateNamesMarked) {
  ContDownloadParam plan("out", 1);
  for (const char* name : {"P_CamA.pkv", "P_CamB.pkv", "P_CamA-N003.pkv", "P_CamA.avi"}) {
    SceneParam scene = Scene("x", "out");
    scene.SetFileName(name);
    plan.AddScene(scene);
  }
  EXPECT_EQ(plan.FindSceneByFileName("P_CamA-N009-A.pkv", -1), 0);
  EXPECT_EQ(plan.FindSceneByFileName("P_CamA.pkv", 0), 2);
  EXPECT_EQ(plan.FindSceneByFileName("p_cama.pkv", -1), -1);  // compared with case
  plan.ResolveDuplicateNames();
  EXPECT_EQ(plan.GetScene(0).GetFileName(), "P_CamA.pkv");
  EXPECT_EQ(plan.GetScene(1).GetFileName(), "P_CamB.pkv");
  EXPECT_EQ(plan.GetScene(2).GetFileName(), "P_(Dup)CamA-N003.pkv");
  EXPECT_EQ(plan.GetScene(2).GetFilePath(), "out/P_(Dup)CamA-N003.pkv");
  EXPECT_EQ(plan.GetScene(3).GetFileName(), "P_(Dup2)CamA.avi");

  // Three equal names end as three different ones.
  ContDownloadParam three("out", 1);
  for (int i = 0; i < 3; ++i) {
    SceneParam scene = Scene("x", "out");
    scene.SetFileName("CamA.pkv");
    three.AddScene(scene);
  }
  three.ResolveDuplicateNames();
  EXPECT_EQ(three.GetScene(0).GetFileName(), "CamA.pkv");
  EXPECT_EQ(three.GetScene(1).GetFileName(), "(Dup)CamA.pkv");
  EXPECT_EQ(three.GetScene(2).GetFileName(), "(Dup2)CamA.pkv");
}

// The heads of one camera: the same title and camera number. Names made for the whole plan
// (with or without a prefix given afterwards) are two files, an image sequence's in two folders.
TEST(DownloadPlan, TwoHeadsOfOneCameraGetTwoFiles) {
  testing::TempFolder folder;
  for (int type : {5, 2}) {
    SCOPED_TRACE(type);
    ContDownloadParam plan(folder.path(), 1);
    for (int head = 0; head < 2; ++head) {
      SceneParam scene = Scene("de5", folder.path(), type);
      scene.cameraNumber = 1;
      plan.AddScene(scene);
    }
    plan.AssignFileNames("VWF", true);
    const SceneParam &first = plan.GetScene(0), &second = plan.GetScene(1);
    EXPECT_NE(first.GetFileName(), second.GetFileName());
    EXPECT_NE(first.GetFilePath(), second.GetFilePath());
    if (type == 2) EXPECT_EQ(second.GetFilePath(), folder.path() + "VWF_(Dup)de5-C01/VWF_(Dup)de5-C01");
    plan.SetNamePrefix("Take");
    // A renamed image sequence moves to a folder of its new name.
    const std::string heads[] = {"Take_de5-C01", "Take_(Dup)de5-C01"};
    for (int head = 0; head < 2; ++head) {
      const std::string file = heads[head] + (type == 5 ? ".pkv" : "");
      EXPECT_EQ(plan.GetScene(head).GetFileName(), file);
      EXPECT_EQ(plan.GetScene(head).GetFilePath(), folder.path() + (type == 5 ? file : file + "/" + file));
    }
    SceneParam bare = plan.GetScene(1);
    bare.RemoveNamePrefix("Take");
    EXPECT_EQ(bare.GetFilePath(),
              folder.path() + (type == 5 ? "(Dup)de5-C01.pkv" : "(Dup)de5-C01/(Dup)de5-C01"));
  }
}

// Names without a number of their own (a loop cycle's stamp and the scene's base name) pass
// over the files already there and each other.
TEST(DownloadPlan, TargetsOnTheDiskAreLeftAlone) {
  testing::TempFolder folder;
  std::ofstream(folder.path() + "260101_de5.pkv") << "earlier cycle";
  std::ofstream(folder.path() + "260101_(Dup)de5.pkv") << "earlier cycle";
  ContDownloadParam plan(folder.path(), 1);
  for (const char* name : {"260101_de5.pkv", "260101_de5.pkv", "260101_wk.pkv"}) {
    SceneParam scene = Scene("x", folder.path());
    scene.SetFileName(name);
    plan.AddScene(scene);
  }
  plan.AvoidExistingTargets();
  std::set<std::string> paths;
  for (const SceneParam& scene : plan.scenes) {
    EXPECT_FALSE(std::filesystem::exists(scene.GetFilePath())) << scene.GetFilePath();
    EXPECT_EQ(scene.GetFileName().substr(0, 7), "260101_") << scene.GetFileName();
    paths.insert(scene.GetFilePath());
  }
  EXPECT_EQ(paths.size(), 3u);
  EXPECT_EQ(plan.GetScene(2).GetFileName(), "260101_wk.pkv");
}

TEST(DownloadPlan, SaveFolderWithNumberedPrefix) {
  testing::TempFolder folder;
  std::ofstream(folder.path() + "Take.pkv") << "x";
  ContDownloadParam plan("elsewhere", 1);
  SceneParam scene = Scene("CamA", "elsewhere");
  scene.SetFileName("CamA.pkv");
  plan.AddScene(scene);
  EXPECT_EQ(plan.SetSaveFolder(folder.path(), "Take", "pkv", true), "Take001");
  EXPECT_EQ(plan.GetScene(0).GetFileName(), "Take001_CamA.pkv");
  EXPECT_EQ(plan.GetScene(0).GetFilePath(), folder.path() + "Take001_CamA.pkv");
  EXPECT_FALSE(plan.folderName.empty());
  EXPECT_EQ(plan.SetSaveFolder(folder.path(), "", "pkv", true), "");
}

TEST(DownloadPlan, CountsAndStates) {
  ContDownloadParam plan("out", 1);
  EXPECT_FALSE(plan.UpdateCollectiveFromScenes());
  EXPECT_EQ(plan.CountCheckedScenesAndMark(), 0);
  EXPECT_EQ(plan.planActive, 0);
  SceneParam saving = Scene("A", "out/a");
  saving.status = kSceneSaving;
  SceneParam off = Scene("B", "out/b");
  off.checked = 0;
  plan.AddScene(off);
  plan.AddScene(saving);
  EXPECT_EQ(plan.CountCheckedScenesAndMark(), 1);
  EXPECT_EQ(plan.planActive, 1);
  EXPECT_FALSE(plan.HasNoSavingScene());
  EXPECT_EQ(plan.CountScenesWithStatus(kSceneUnsaved), 1);
  EXPECT_EQ(plan.GetFirstCheckedFolder(), "out/a");
  plan.ClearScenes();
  EXPECT_EQ(plan.planActive, 0);
  EXPECT_TRUE(plan.HasNoSavingScene());
}

TEST(DownloadPlan, CollectiveRange) {
  ContDownloadParam plan("out", 1);
  double start = 0, end = 0;
  EXPECT_FALSE(plan.GetCollectiveRange(start, end));
  SceneParam scene = Scene("A", "out");
  scene.AddRecordedRange({0.0, 10.0});
  SceneParam off = scene;
  off.checked = 0;
  plan.AddScene(scene);
  plan.AddScene(off);
  plan.SetCollectiveRange(2.0, 20.0, true);
  ASSERT_TRUE(plan.GetCollectiveRange(start, end));
  EXPECT_DOUBLE_EQ(start, 2.0);
  EXPECT_DOUBLE_EQ(plan.GetScene(0).saveRange.end, 10.0);
  EXPECT_EQ(plan.GetScene(0).endMark, 1);
  EXPECT_EQ(plan.GetScene(1).saveRangeSet, 0);  // unchecked scenes keep theirs
  plan.GetScene(0).AddSaveRange({1.0, 3.0});
  plan.GetScene(1).AddSaveRange({-1.0, 2.0});
  EXPECT_TRUE(plan.UpdateCollectiveFromScenes());
  EXPECT_DOUBLE_EQ(plan.collectiveStart, -1.0);
  EXPECT_DOUBLE_EQ(plan.collectiveEnd, 3.0);
}

TEST(DownloadPlan, UnionAndSceneRanges) {
  ContDownloadParam plan("out", 1);
  double start = 0, end = 0;
  EXPECT_FALSE(plan.GetUnionRange(true, start, end));
  SceneParam a, b;
  a.AddRecordedRange({-1.0, 4.0});
  b.AddRecordedRange({0.5, 6.0});
  a.AddSaveRange({2.0, 9.0});
  plan.AddScene(a);
  plan.AddScene(b);
  ASSERT_TRUE(plan.GetUnionRange(true, start, end));
  EXPECT_DOUBLE_EQ(start, -1.0);
  EXPECT_DOUBLE_EQ(end, 6.0);
  ASSERT_TRUE(plan.GetUnionRange(false, start, end));  // no frames yet: the unset values
  EXPECT_EQ(start, kOpenStartTime);
  EXPECT_EQ(end, kOpenEndTime);
  plan.GetScene(1).SetRecordedFrames(-20, 300);
  plan.GetScene(0).SetRecordedFrames(10, 500);
  ASSERT_TRUE(plan.GetUnionRange(false, start, end));
  EXPECT_DOUBLE_EQ(start, -20.0);
  EXPECT_DOUBLE_EQ(end, 500.0);

  TimeRange range;
  ASSERT_TRUE(plan.GetSceneRange(0, 0, true, range));
  EXPECT_DOUBLE_EQ(range.start, 2.0);
  EXPECT_DOUBLE_EQ(range.end, 4.0);
  EXPECT_FALSE(plan.GetSceneRange(0, 1, true, range));
  EXPECT_FALSE(plan.GetSceneRange(2, 0, true, range));
  plan.GetScene(0).SetSaveFrames(600, 700);
  EXPECT_FALSE(plan.GetSceneRange(0, 0, false, range));  // frames do not meet
}

class TypedCamDoc : public testing::FakeCamDoc {
 public:
  explicit TypedCamDoc(const std::string& devType) {
    CTormavexJdtblParam entry;
    entry.devType = devType;
    SetCameraEntry(CTormavexJdTblCmpst(entry));
  }
};

TEST(DownloadPlan, CameraOrder) {
  TypedCamDoc voka("voka"), jd("jd100"), qv("qv8"), qv5("qv5"), wk1("wk2"), wk2("wk2"), other("zz");
  struct Entry {
    CDevCtlDoc* doc;
    int cameraId;
    int checked;
  };
  const Entry entries[] = {
      {&voka, 20, 1}, {&qv, 2, 1}, {&jd, 10, 1}, {&qv5, 1, 1}, {&wk1, -1, 1},
      {&wk2, -1, 1},  {&other, 7, 1}, {&qv, 3, 0},  // unchecked
  };
  ContDownloadParam plan("out", 1);
  std::vector<int> order{99};
  plan.BuildCameraOrder(order);
  EXPECT_TRUE(order.empty());
  for (const Entry& e : entries) {
    SceneParam scene;
    scene.document = e.doc;
    scene.cameraId = e.cameraId;
    scene.checked = e.checked;
    plan.AddScene(scene);
  }
  plan.BuildCameraOrder(order);
  // JD first, VOKA Eye last; the second WK scene shares camera id -1 with the first.
  EXPECT_EQ(order, (std::vector<int>{2, 3, 1, 4, 0}));
  plan.GetScene(3).done = 1;
  plan.GetPendingCameraOrder(order);
  EXPECT_EQ(order, (std::vector<int>{2, 1, 4, 0}));
  plan.ClearDoneMarks();
  plan.GetPendingCameraOrder(order);
  EXPECT_EQ(order.size(), 5u);

  const int segment = qv.GetCurrentSegment();
  plan.GetScene(1).segment = segment + 1;
  plan.GetScene(7).segment = segment;
  EXPECT_EQ(plan.FindSceneOfDocumentSegment(&qv), &plan.GetScene(7));
  EXPECT_EQ(plan.FindSceneOfDocumentSegment(nullptr), nullptr);
}

}  // namespace
}  // namespace pelmora
