// The bar's download ranges and memory segments around a multi-camera download: the options'
// download range clipped to a recording, the segments remembered once per camera, and the stop
// of the plan's cameras.
#include <gtest/gtest.h>

#include <algorithm>

#include "pelmora/cambar/tests/CamBarFakes.h"
#include "platform/window/MessageBox.h"

namespace cambar_test {
namespace {

using pelmora::SceneParam;
using pelmora::SBILIST;
namespace cb = pelmora::cambar;

class SegDoc : public FakeBarDoc {
 public:
  SegDoc(int type, uint16_t node, const std::string& devType, const std::string& cid, int segment)
      : FakeBarDoc(type, node, devType), current(segment) {
    m_tableEntry.cid = cid;
  }
  int GetCurrentSegment() override { return current; }
  int ChangeSegment(int segment) override {
    asked.push_back(segment);
    return FakeBarDoc::ChangeSegment(segment);
  }
  int current;
  std::vector<int> asked;
};

TEST(CambarSegments, OptionRangeClippedToTheRecording) {
  struct Case {
    double begin, end;
    int invalidBegin, invalidEnd;
    double start, finish;
  };
  // Recorded from -2 s to 3 s.
  const Case cases[] = {
      {1.0, 5.0, 0, 0, 1.0, 3.0},    // the end outside: the recorded end stays
      {-5.0, 2.0, 0, 0, -2.0, 2.0},  // the begin outside: the recorded start
      {1.0, 2.0, 1, 0, -2.0, 2.0},   // the begin ignored
      {1.0, 2.0, 0, 1, 1.0, 3.0},    // the end ignored
      {1.0, 0.5, 0, 0, 1.0, 3.0},    // an end before the start is not taken
  };
  for (const Case& c : cases) {
    pelmora::ZeloBarOptions options;
    options.downloadRangeBegin = c.begin;
    options.downloadRangeEnd = c.end;
    options.invalidDloadRangeBeg = c.invalidBegin;
    options.invalidDloadRangeEnd = c.invalidEnd;
    double start = 0, end = 0;
    pelmora::CZeloBar::ClipToOptionRange(options, -2.0, 3.0, start, end);
    EXPECT_DOUBLE_EQ(start, c.start) << c.begin << ".." << c.end;
    EXPECT_DOUBLE_EQ(end, c.finish) << c.begin << ".." << c.end;
  }
}

// A scene kept between recordings (the Auto Download dialog's list) is filled again from each
// new recording: its frames are the new recording's, not the union with the last one's.
TEST(CambarSegments, ASceneFilledAgainTakesTheNewRecordingsFrames) {
  for (int optionRange : {0, 1}) {
    SCOPED_TRACE(optionRange);
    BarFixture f;
    f.options.pkvdDownloadRange = optionRange;  // both ends ignored: the whole recording
    SceneParam scene;
    f.bar->FillSceneRanges(SBILIST(SBILIST::kBurst, "1/0 240115103000 000 000 0..999", 1), 100, scene, true);
    EXPECT_EQ(scene.recordedFrames.start, 0);
    EXPECT_EQ(scene.recordedFrames.end, 999);
    f.bar->FillSceneRanges(SBILIST(SBILIST::kBurst, "1/0 240115103100 000 000 100..199", 1), 100, scene, true);
    EXPECT_EQ(scene.recordedFrames.start, 100);
    EXPECT_EQ(scene.recordedFrames.end, 199);
    EXPECT_EQ(scene.saveFrames.start, 100);
    EXPECT_EQ(scene.saveFrames.end, 199);
    EXPECT_EQ(scene.saveRanges.size(), 1u);
  }
}

struct SegPlan {
  explicit SegPlan(BarFixture& f) : bar(*f.bar) {}
  SegDoc& Doc(int type, uint16_t node, const std::string& devType, const std::string& cid, int segment) {
    docs.push_back(std::make_unique<SegDoc>(type, node, devType, cid, segment));
    return *docs.back();
  }
  void Scene(SegDoc& doc, int segment, bool checked = true) {
    SceneParam scene;
    scene.document = &doc;
    scene.segment = segment;
    scene.checked = checked ? 1 : 0;
    bar.DownloadParam().scenes.push_back(scene);
  }
  pelmora::CZeloBar& bar;
  std::vector<std::unique_ptr<SegDoc>> docs;
};

TEST(CambarSegments, CurrentSegmentsAreRememberedOncePerCamera) {
  BarFixture f;
  SegPlan plan(f);
  SegDoc& qv = plan.Doc(cb::kDocTypeQv, 3, "qv51", "11", 2);
  SegDoc& wk = plan.Doc(cb::kDocTypeWk, 4, "wk11", "12", 3);
  SegDoc& jd = plan.Doc(cb::kDocTypeJd, 5, "jd01", "13", 1);
  SegDoc& voka = plan.Doc(cb::kDocTypeVoka, 6, "voka", "14", 1);
  SegDoc& unchecked = plan.Doc(cb::kDocTypeQv, 7, "qv51", "15", 4);
  plan.Scene(qv, 1);
  plan.Scene(qv, 2);  // the same camera again: stored once, with the segment it shows now
  plan.Scene(wk, 1);
  plan.Scene(jd, 1);
  plan.Scene(voka, 1);
  plan.Scene(unchecked, 4, false);
  f.bar->SaveCurrentSegments();
  EXPECT_EQ(f.bar->SavedSegments(cb::kDocTypeQv), (std::map<uint16_t, int>{{3, 2}}));
  EXPECT_EQ(f.bar->SavedSegments(cb::kDocTypeWk), (std::map<uint16_t, int>{{4, 3}}));
  EXPECT_EQ(f.bar->SavedSegments(cb::kDocTypeJd), (std::map<uint16_t, int>{{5, 1}}));

  // A single-camera download keeps no segments.
  f.bar->SetSingleSceneDownload(true);
  plan.Scene(unchecked, 4);
  f.bar->SaveCurrentSegments();
  EXPECT_EQ(f.bar->SavedSegments(cb::kDocTypeQv).size(), 1u);
}

// The segment a camera shows is stored as it is, 0 or below included, and asked for again when
// the download ends; a camera whose table entry names no series has no saved segment.
TEST(CambarSegments, SegmentsComeBackAsTheCamerasShowedThem) {
  BarFixture f;
  f.options.chgSegDelayMs = 0;
  f.options.chgSegRetry = 1;
  SegPlan plan(f);
  SegDoc& zero = plan.Doc(cb::kDocTypeQv, 3, "qv51", "11", 0);
  SegDoc& below = plan.Doc(cb::kDocTypeWk, 4, "wk11", "12", -1);
  SegDoc& noSeries = plan.Doc(cb::kDocTypeQv, 5, "", "13", 2);
  for (SegDoc* doc : {&zero, &below, &noSeries}) {
    plan.Scene(*doc, 1);
    doc->segmentAnswer = 1;
  }
  f.bar->SaveCurrentSegments();
  EXPECT_EQ(f.bar->SavedSegments(cb::kDocTypeQv), (std::map<uint16_t, int>{{3, 0}}));
  EXPECT_EQ(f.bar->SavedSegments(cb::kDocTypeWk), (std::map<uint16_t, int>{{4, -1}}));
  EXPECT_TRUE(f.bar->SavedSegments(cb::kDocTypeJd).empty());
  for (SegDoc* doc : {&zero, &below, &noSeries}) doc->current = 3;  // the download moved them
  f.bar->RestoreSegments();
  EXPECT_EQ(zero.asked, std::vector<int>{0});
  EXPECT_EQ(below.asked, std::vector<int>{-1});
  EXPECT_TRUE(noSeries.asked.empty());
}

// At the end of a multi-camera download the camera list keeps a segment's row only for a
// segment the plan held, of the same camera (node and kind); with an empty plan no row stays.
TEST(CambarSegments, RestoredSegmentsLeaveOnlyThePlansSegmentRows) {
  struct CameraList : pelmora::IDevDocCameraList {
    void RemoveSubRows(pelmora::CDevCtlDoc&) override {}
    int CountSubRows(const pelmora::CDevCtlDoc&) const override { return 0; }
    std::vector<std::pair<pelmora::CDevCtlDoc*, int>> SegmentRows() const override { return rows; }
    bool RemoveDocumentRow(pelmora::CDevCtlDoc& doc, int segment) override {
      rows.erase(std::find(rows.begin(), rows.end(), std::pair<pelmora::CDevCtlDoc*, int>{&doc, segment}));
      return true;
    }
    bool AddSubRow(pelmora::CDevCtlDoc&, int, std::unique_ptr<pelmora::CamListRowItem>) override { return false; }
    std::unique_ptr<pelmora::CamListRowItem> CopyDocumentItem(const pelmora::CDevCtlDoc&) override { return nullptr; }
    void RenewDocumentItem(pelmora::CDevCtlDoc&) override {}
    void UpdateDocumentState(pelmora::CDevCtlDoc&) override {}
    std::vector<std::pair<pelmora::CDevCtlDoc*, int>> rows;
  } list;
  for (bool emptyPlan : {false, true}) {
    SCOPED_TRACE(emptyPlan);
    BarFixture f;
    f.options.chgSegDelayMs = 0;
    SegPlan plan(f);
    SegDoc& jd = plan.Doc(cb::kDocTypeJd, 5, "jdt4", "1", 1);
    SegDoc& qv = plan.Doc(cb::kDocTypeQv, 5, "qv51", "2", 1);  // the same node, another kind
    if (!emptyPlan) {
      plan.Scene(jd, 1);
      plan.Scene(jd, 2);
    }
    list.rows = {{&jd, 2}, {&jd, 3}, {&qv, 2}};
    pelmora::CurrentDevDocHosts().cameraList = &list;
    f.bar->RestoreSegments();
    pelmora::CurrentDevDocHosts().cameraList = nullptr;
    using Rows = std::vector<std::pair<pelmora::CDevCtlDoc*, int>>;
    const Rows kept = emptyPlan ? Rows{} : Rows{{&jd, 2}};
    EXPECT_EQ(list.rows, kept);
  }
}

TEST(CambarSegments, ChangeSegmentRetriesAndAsksNothingWhenAlreadyThere) {
  BarFixture f;
  f.options.chgSegDelayMs = 0;
  SegPlan plan(f);
  SegDoc& doc = plan.Doc(cb::kDocTypeQv, 1, "qv51", "1", 2);
  EXPECT_EQ(f.bar->ChangeSegment(2, &doc, 0), 1);
  EXPECT_EQ(doc.segmentAsks, 0);
  f.options.chgSegRetry = 3;
  EXPECT_EQ(f.bar->ChangeSegment(1, &doc, 0), 0);
  EXPECT_EQ(doc.segmentAsks, 3);
  f.options.chgSegRetry = 0;  // no attempt at all
  EXPECT_EQ(f.bar->ChangeSegment(1, &doc, 1), 0);
  EXPECT_EQ(doc.segmentAsks, 3);
  f.options.chgSegRetry = 2;
  doc.segmentAnswer = 1;
  EXPECT_EQ(f.bar->ChangeSegment(1, &doc, 1), 1);  // through the busy window
  EXPECT_EQ(doc.segmentAsks, 4);
}

TEST(CambarSegments, PlanCamerasAreStoppedOnceEach) {
  for (bool all : {true, false}) {
    BarFixture f;
    SegPlan plan(f);
    SegDoc& a = plan.Doc(cb::kDocTypeQv, 1, "qv51", "1", 1);
    SegDoc& b = plan.Doc(cb::kDocTypeWk, 2, "wk11", "2", 1);
    plan.Scene(a, 1);
    plan.Scene(a, 2);
    plan.Scene(b, 1);
    f.bar->StopPlanCameras(all);
    EXPECT_EQ(std::count(a.calls.begin(), a.calls.end(), "StopAndWait"), 1);
    EXPECT_EQ(std::count(b.calls.begin(), b.calls.end(), "StopAndWait"), all ? 1 : 0);
  }
}

// A camera of several segments whose changes are counted.
class SegScanDoc : public SegDoc {
 public:
  SegScanDoc(uint16_t node, const std::string& cid, int count) : SegDoc(cb::kDocTypeQv, node, "qv51", cid, 2), count(count) {
    segmentAnswer = 1;
    m_strState = "READY";
  }
  int GetSegmentCount() override { return count; }
  int ChangeSegment(int segment) override {
    visited.push_back(segment);
    if (segment == failAt) return 0;
    current = segment;
    return 1;
  }
  int count, failAt = 0;
  std::vector<int> visited;
};

TEST(CambarSegments, AScanVisitsEverySegmentAndGoesBack) {
  BarFixture f;
  f.options.chgSegDelayMs = 0;
  platform::window::MessageBoxScript boxes;
  SegScanDoc doc(1, "1", 3);
  EXPECT_EQ(f.bar->SegmentScan(&doc), 1);
  EXPECT_EQ(doc.visited, (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(doc.current, 2);

  SegScanDoc single(2, "2", 1);
  single.current = 1;
  EXPECT_EQ(f.bar->SegmentScan(&single), 1);
  EXPECT_TRUE(single.visited.empty());

  doc.visited.clear();
  doc.m_strState = "VIEW";
  EXPECT_EQ(f.bar->SegmentScan(&doc), 0);
  EXPECT_TRUE(doc.visited.empty());
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_NE(boxes.calls()[0].text.find("READY mode"), std::string::npos);
}

TEST(CambarSegments, AScanOfAllCamerasScansEachCameraOnce) {
  BarFixture f;
  f.options.chgSegDelayMs = 0;
  f.options.chgSegRetry = 1;
  std::vector<std::unique_ptr<SegScanDoc>> docs;
  for (auto [node, cid] : {std::pair<uint16_t, const char*>{1, "1"}, {2, "1"}, {3, "2"}}) {
    docs.push_back(std::make_unique<SegScanDoc>(node, cid, 2));
    docs.back()->SetConnected(true);
    f.bar->RegisterCameraDoc(docs.back().get());
  }
  docs[2]->failAt = 1;  // the other camera's segment 1 cannot be selected: its scan stops there
  EXPECT_FALSE(f.bar->IsSegmentScanOfAllRunning());
  EXPECT_EQ(f.bar->SegmentScanAll(nullptr), 1) << "every camera ended on the segment it started on";
  EXPECT_EQ(docs[0]->visited, (std::vector<int>{1, 2}));
  EXPECT_TRUE(docs[1]->visited.empty()) << "the same camera as the first";
  EXPECT_EQ(docs[2]->visited, std::vector<int>{1});
  EXPECT_EQ(docs[2]->current, 2);
  for (auto& doc : docs) f.bar->UnregisterCameraDoc(doc.get());
}

}  // namespace
}  // namespace cambar_test
