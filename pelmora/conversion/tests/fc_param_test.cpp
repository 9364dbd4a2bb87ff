// Conversion jobs and the job list: ranges as frames and as times with their unset markers,
// counting the frames to convert, spans from documents and scenes, range checks per block,
// applying a range, a type and a folder to the ticked jobs, and output names.

#include "pelmora/conversion/FcParam.h"
#include "pelmora/conversion/tests/test_files.h"

namespace pelmora {
namespace {

SBIITEM Block(int16_t number, int32_t start, int32_t end, int32_t dlStart, int32_t dlEnd) {
  SBIITEM r;
  r.blockNo = number;
  r.recStart = start;
  r.recEnd = end;
  r.dlStart = dlStart;
  r.dlEnd = dlEnd;
  r.dlStartSet = r.dlEndSet = 1;
  return r;
}

class FakeDoc : public FcSourceDocument {
 public:
  std::string GetPathName() const override { return path; }
  int GetFrameRate() const override { return rate; }
  SBILIST GetBlockList() const override { return list; }
  FramePos GetFirstPos() const override { return {0, first}; }
  FramePos GetLastPos() const override { return {0, last}; }
  FramePos GetRangeStartPos() const override { return {0, rangeStart}; }
  FramePos GetRangeEndPos() const override { return {0, rangeEnd}; }
  std::string GetTriggerText() const override { return "START"; }
  std::string GetSourceText1() const override { return "one"; }
  int32_t GetSourceValue() const override { return 9; }

  std::string path = "/data/rec.pkv";
  int rate = 1000;
  SBILIST list;
  int32_t first = 0, last = 999, rangeStart = 100, rangeEnd = 899;
};

FcJobSettings Settings(const std::string& folder) {
  FcJobSettings s;
  s.outputFolder = folder;
  s.conversion.defConvType = 1;
  return s;
}

TEST(FcParam, RangeMarkersAndCounting) {
  FakeDoc doc;
  FCParam job(&doc, 1, Settings("/out"));
  EXPECT_EQ(job.sourceName, "rec");
  EXPECT_EQ(job.frameRate, 1000);
  EXPECT_EQ(job.firstFrame, 0);
  EXPECT_EQ(job.rangeBeginFrame, 100);
  EXPECT_NEAR(job.rangeEndTime, 0.899, 1e-9);
  EXPECT_EQ(job.triggerText, "START");
  EXPECT_EQ(job.type.type, 1);

  job.SetRangeBeginFrame(kRangeFromFirst);
  EXPECT_EQ(job.rangeBeginTime, -1073.741824);
  job.SetRangeEndTime(1073.7418235, 0);
  EXPECT_EQ(job.rangeEndFrame, kRangeToLast);
  job.SetRangeBeginTime(0.25, 1);
  EXPECT_EQ(job.rangeBeginFrame, 250);
  EXPECT_EQ(job.beginStatus, 1);
  EXPECT_EQ(job.TimeToFrame(-0.0015, 1000), -2);  // half away from zero
  EXPECT_EQ(job.TimeToFrame(1.0, 0), 0);

  job.SetRangeBeginFrame(100);
  job.SetRangeEndFrame(899);
  for (const auto& [conv, frames] : {std::pair{0, 800}, {2000, 800}, {500, 400}}) {
    job.type.convFrameRate = conv;
    EXPECT_EQ(job.CountFramesToConvert(), frames) << conv;
  }
  job.type.type = 5;  // a recorded file keeps every frame
  EXPECT_EQ(job.CountFramesToConvert(), 800);
}

TEST(FcParam, SpansFromBlocksAndScenes) {
  FakeDoc doc;
  doc.list.kind = SBILIST::kMultiTrigger;
  doc.list.Append(Block(0, -50, 49, -10, 20));
  doc.list.Append(Block(1, -20, 79, 0, 60));
  FCParam job(&doc, 1, Settings("/out"));
  EXPECT_EQ(job.firstFrame, -50);
  EXPECT_EQ(job.lastFrame, 79);
  EXPECT_EQ(job.rangeBeginFrame, -10);
  EXPECT_EQ(job.rangeEndFrame, 60);
  EXPECT_TRUE(job.RangeInsideBlocks());  // only burst lists are checked
  job.requestedBegin = -0.005;
  job.requestedEnd = 0.01;
  EXPECT_EQ(job.CountFramesToConvert(), 16 + 16);  // -5..10 in each block

  FcSceneSource scene;
  scene.document = &doc;
  scene.filePath = "/data/scene.pkv";
  scene.frameRate = 100;
  scene.beginFrame = 5;
  scene.endFrame = 50;
  scene.beginTime = 0.05;
  FCParam fromScene;
  fromScene.InitFromScene(scene, Settings("/out/"));
  EXPECT_EQ(fromScene.sourceName, "scene");
  EXPECT_EQ(fromScene.firstTime, -1073.741824);  // no blocks: the span is unknown
  EXPECT_EQ(fromScene.rangeBeginFrame, 5);
  EXPECT_EQ(fromScene.rangeEndTime, 1073.7418235);
  EXPECT_EQ(fromScene.rangeEndFrame, kRangeToLast);
  EXPECT_EQ(fromScene.saveName, "scene.avi");
  EXPECT_EQ(fromScene.folderName, "out");
  EXPECT_EQ(fromScene.sourceText1, "one");
  EXPECT_EQ(fromScene.sourceValue, 9);

  scene.blockList = doc.list;
  FCParam withBlocks;
  withBlocks.InitFromScene(scene, Settings("/out"));
  EXPECT_EQ(withBlocks.firstFrame, 5);
  EXPECT_EQ(withBlocks.rangeEndFrame, 50);
}

TEST(FcParam, RangeChecksPerBlock) {
  FakeDoc doc;
  doc.rate = 100;
  doc.list.kind = SBILIST::kMultiTrigger;
  doc.list.Append(Block(0, -50, 49, -50, 49));
  doc.list.Append(Block(1, -20, 79, -20, 79));
  FCParam job(&doc, 1, Settings("/out"));
  SceneRangeSts result;
  EXPECT_TRUE(job.CheckRange(-0.1, 0.2, false, result));  // inside both blocks
  EXPECT_TRUE(result.blocks.empty());
  EXPECT_FALSE(job.CheckRange(-0.3, 0.2, false, result));  // begins before block 1
  ASSERT_EQ(result.blocks.size(), 2u);
  EXPECT_EQ(result.blocks[1].blockNo, 1);
  EXPECT_EQ(result.blocks[1].begin.status, 1);
  EXPECT_NEAR(result.blocks[1].begin.position, -0.2, 1e-9);
  EXPECT_EQ(result.blocks[0].begin.status, 0);

  result.blocks.clear();
  EXPECT_FALSE(job.CheckRange(2.0, 3.0, false, result));  // outside both
  EXPECT_EQ(result.blocks[0].begin.status, 2);
  EXPECT_EQ(result.blocks[0].end.status, 2);

  FCParam noDoc = job;
  noDoc.sourceDocument = nullptr;
  EXPECT_TRUE(noDoc.CheckRange(2.0, 3.0, false, result));
}

TEST(FcParam, BurstRangesSnapOntoTheJobsBlocks) {
  FakeDoc doc;
  doc.list.kind = SBILIST::kBurst;
  doc.list.Append(Block(0, 0, 149, 0, 149));
  doc.list.Append(Block(1, 150, 299, 150, 299));
  FCParam job(&doc, 1, Settings("/out"));
  job.blockList.blocks[0] = Block(0, 0, 99, 0, 99);  // the job keeps less of each block
  job.blockList.blocks[1] = Block(1, 200, 299, 200, 299);
  double b = 120, e = 160;
  EXPECT_FALSE(job.SnapRangeToBlocks(b, e, false, 0));
  EXPECT_EQ(b, 200);  // to the begin of the next block
  EXPECT_EQ(e, 299);  // to the end of its block
  b = 120;
  e = 130;  // both in a gap of one block: the whole span
  EXPECT_FALSE(job.SnapRangeToBlocks(b, e, false, 0));
  EXPECT_EQ(b, job.firstFrame);
  EXPECT_EQ(e, job.lastFrame);
  b = 10;
  e = 250;
  EXPECT_TRUE(job.SnapRangeToBlocks(b, e, false, 0));
  EXPECT_EQ(b, 10);
  job.rangeBeginFrame = 120;
  EXPECT_FALSE(job.RangeInsideBlocks());
}

TEST(ContFCParams, ApplyingToTheTickedJobs) {
  ContFCParams list;
  list.ApplyRange(0.1, 0.2);
  list.ApplyType(FCTypeParam{});
  list.ApplyFolder("/elsewhere");
  EXPECT_EQ(list.rangeApplied, 1);
  EXPECT_EQ(list.typeApplied, 1);
  EXPECT_EQ(list.folderApplied, 1);
  double b = 0, e = 0;
  EXPECT_TRUE(list.GetAppliedRange(b, e));
  EXPECT_EQ(b, 0.1);
  std::vector<SceneRangeSts> failures;
  EXPECT_TRUE(list.CheckRanges(0, 1, failures));

  FakeDoc doc;  // frames 0..999 at 1000 per second
  list.jobs.emplace_back(&doc, 1, Settings("/out"));
  list.jobs.emplace_back(&doc, 1, Settings("/out"));
  list.jobs[1].ticked = 0;
  // Frames: clipped to the span.
  list.ApplyRange(-100, 500);
  EXPECT_EQ(list.jobs[0].rangeBeginFrame, 0);
  EXPECT_EQ(list.jobs[0].beginStatus, 1);
  EXPECT_EQ(list.jobs[0].rangeEndFrame, 500);
  EXPECT_EQ(list.jobs[0].endStatus, 0);
  EXPECT_EQ(list.jobs[0].rangeApplied, 1);
  EXPECT_EQ(list.jobs[1].rangeBeginFrame, 100);  // not ticked: untouched
  // Wholly outside the span: both statuses 2 and the span as range.
  list.ApplyRange(2000, 3000);
  EXPECT_EQ(list.jobs[0].beginStatus, 2);
  EXPECT_EQ(list.jobs[0].endStatus, 2);
  EXPECT_EQ(list.jobs[0].rangeBeginFrame, 0);
  EXPECT_EQ(list.jobs[0].rangeEndFrame, 999);
  // Unset ends stay unset.
  list.ApplyRange(kRangeFromFirst, kRangeToLast);
  EXPECT_EQ(list.jobs[0].rangeBeginTime, -1073.741824);
  EXPECT_EQ(list.jobs[0].rangeEndFrame, kRangeToLast);
  // Times.
  list.rangesAsTimes = true;
  list.ApplyRange(0.25, 5.0);
  EXPECT_EQ(list.jobs[0].rangeBeginFrame, 250);
  EXPECT_EQ(list.jobs[0].endStatus, 1);
  EXPECT_EQ(list.jobs[0].requestedEnd, 5.0);
  double first = 0, last = 0;
  list.GetTickedSpan(first, last);
  EXPECT_EQ(first, 0.0);
  EXPECT_NEAR(last, 0.999, 1e-9);
}

class JobNames : public test::TempFolder {};

TEST_F(JobNames, OutputNamesFollowTypeAndFolder) {
  FakeDoc doc;
  FCParam job(&doc, 1, Settings(Folder()));
  job.SetOutputFolder(Folder());
  job.MakeOutputName();
  EXPECT_EQ(job.saveName, "rec.avi");
  WriteFile(Path("rec.avi"), "");
  job.MakeOutputName();
  EXPECT_EQ(job.saveName, "rec-N001.avi");
  EXPECT_EQ(job.GetOutputPath(), Path("rec-N001.avi"));

  ContFCParams list;
  list.jobs.push_back(job);
  FCTypeParam bmp;
  bmp.type = 3;
  list.ApplyType(bmp);  // the extension changes: a sequence folder name
  EXPECT_EQ(list.jobs[0].saveName, "rec-N001");
  EXPECT_EQ(list.jobs[0].GetFrameFileName(12), Path("rec-N001") + "/rec-N001_00000012.bmp");
  std::filesystem::create_directories(Path("rec-N001"));
  list.ApplyFolder(Folder() + "/");  // the folder text changes: the name is made again
  EXPECT_EQ(list.jobs[0].saveName, "rec");
  std::string folderName;
  EXPECT_TRUE(list.GetAppliedFolderName(folderName));
  EXPECT_EQ(folderName, std::filesystem::path(Folder()).filename().string());
  list.rangeApplied = 1;
  list.ClearList();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.typeApplied, 0);
  EXPECT_EQ(list.rangeApplied, 1);
}

TEST(FcParam, StateTexts) {
  FCParam job;
  job.state = kJobFinished;
  EXPECT_EQ(job.GetStateText(), "Convert finished");
  job.state = kJobInvalidRange;
  EXPECT_EQ(job.GetStateText(), "Since the conversion range is invalid, it is not conversion.");
  job.state = 9;
  EXPECT_EQ(job.GetStateText(), "");
}

}  // namespace
}  // namespace pelmora
