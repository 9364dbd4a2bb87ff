// The camera documents registered with the bar: registration by generation, the lists in
// camera-list order, finders, list icons, removal when a document closes, and the queries over
// all registered documents.
#include <gtest/gtest.h>

#include "pelmora/cambar/DevDocBarAdapter.h"
#include "pelmora/cambar/tests/CamBarFakes.h"
#include "pelmora/devdoc/SceneParam.h"
#include "pelmora/shell/StringTable.h"

namespace cambar_test {
namespace {

using namespace pelmora;
using namespace pelmora::cambar;

TEST(ZeloBarRegistry, DocumentsRegisterByGenerationAndLookUpByNodeAndName) {
  BarFixture f;
  FakeBarDoc& wk = f.Add(kDocTypeWk, 1);
  FakeBarDoc& qv = f.Add(kDocTypeQv, 1);
  FakeBarDoc& jd = f.Add(kDocTypeJd, 2);
  FakeBarDoc& voka = f.Add(kDocTypeVoka, 1, "voka");
  FakeBarDoc recording(kDocTypeRecording, 5);
  EXPECT_EQ(f.bar->RegisterCameraDoc(&recording), -1);
  EXPECT_EQ(f.bar->RegisterCameraDoc(nullptr), -1);

  EXPECT_EQ(f.bar->FindWkDoc(1), &wk);  // a WK document is not taken for a QV one
  EXPECT_EQ(f.bar->FindQvDoc(1), &qv);
  EXPECT_EQ(f.bar->FindJdDoc(2), &jd);
  EXPECT_EQ(f.bar->FindVokaDoc(1), &voka);
  EXPECT_EQ(f.bar->FindQvDoc(2), nullptr);
  EXPECT_EQ(f.bar->FindDocByType(kGenWk, 1), &wk);
  EXPECT_EQ(f.bar->FindDocByType(kGenVoka, 1), nullptr);  // the VOKA Eye is not reachable this way
  EXPECT_EQ(f.bar->FindFrameByType(kGenVoka, 1), &f.FrameOf(voka));
  EXPECT_EQ(f.bar->FindDocByName("cam2"), &jd);
  EXPECT_EQ(f.bar->FindDocByName("cam1"), &qv);  // QV is searched before WK
  EXPECT_EQ(f.bar->FindDocByName("CAM2"), nullptr);

  // Each document is bound to the controller of its generation.
  using Bound = std::pair<CZeloCtl*, CCamCtlBase*>;
  EXPECT_EQ(Bound(jd.boundJd, jd.boundServer), Bound(&f.bar->ZeloCtl(), nullptr));
  EXPECT_EQ(Bound(qv.boundJd, qv.boundServer), Bound(nullptr, f.v5));
  EXPECT_EQ(Bound(wk.boundJd, wk.boundServer), Bound(nullptr, f.v6));
  EXPECT_EQ(Bound(voka.boundJd, voka.boundServer), Bound(nullptr, nullptr));  // no VOKA Eye controller here
}

TEST(ZeloBarRegistry, ListsFollowTheCameraListRows) {
  BarFixture f;
  FakeBarDoc& a = f.Add(kDocTypeJd, 1);
  FakeBarDoc& b = f.Add(kDocTypeWk, 1);
  FakeBarDoc& q1 = f.Add(kDocTypeQv, 1);
  FakeBarDoc& q2 = f.Add(kDocTypeQv, 2);
  f.frame.hasRows = true;
  f.frame.rows = {&b, &a, &q2};
  std::vector<CDevCtlDoc*> all, qv;
  f.bar->GetCameraDocs(all);
  EXPECT_EQ(all, (std::vector<CDevCtlDoc*>{&b, &a, &q2}));
  f.bar->GetQvDocs(qv);  // two registered, one shown
  EXPECT_EQ(qv, (std::vector<CDevCtlDoc*>{&q2}));
  q2.SetConnected(false);
  qv.clear();
  f.bar->GetConnectedQvDocs(qv);
  EXPECT_TRUE(qv.empty());

  // Without rows of its own the list gives the registered documents in node order.
  f.frame.hasRows = false;
  f.bar->GetCameraDocs(all);
  EXPECT_EQ(all, (std::vector<CDevCtlDoc*>{&q1, &q2, &b, &a}));
}

TEST(ZeloBarRegistry, ConnectedCamerasAreFoundByTypeCidAndHead) {
  BarFixture f;
  FakeBarDoc& qv = f.Add(kDocTypeQv, 1, "  qv8 \t");
  qv.m_tableEntry.cid = "C100";
  qv.m_tableEntry.camNo = 2;
  FakeBarDoc& wk = f.Add(kDocTypeWk, 1, "wk3");
  wk.m_tableEntry.cid = "W1";
  EXPECT_EQ(f.bar->FindConnectedQvDoc("qv8", "C100"), &qv);
  EXPECT_EQ(f.bar->FindConnectedQvDoc("QV8", "C100"), nullptr);
  EXPECT_EQ(f.bar->FindConnectedQvHeadDoc("qv8", "C100", "2"), &qv);
  EXPECT_EQ(f.bar->FindConnectedQvHeadDoc("qv8", "C100", "---"), nullptr);
  EXPECT_EQ(f.bar->FindConnectedHeadDoc("wk3", "W1", "---"), &wk);  // no head number
  EXPECT_EQ(f.bar->FindConnectedDoc("wk3", "W1"), &wk);
  wk.SetConnected(false);
  EXPECT_EQ(f.bar->FindConnectedDoc("wk3", "W1"), nullptr);
}

TEST(ZeloBarRegistry, ListIconStates) {
  BarFixture f;
  const std::string saved = LoadString(587);
  const std::string unsaved = LoadString(586);
  FakeBarDoc& qv = f.Add(kDocTypeQv, 1, "qv8");
  struct QvCase {
    int kind;
    bool connected;
    const char* lock;
    bool saved;
    int icon;
  };
  for (const QvCase& c : {QvCase{1, true, "BOTH", true, 19}, QvCase{1, false, "BOTH", true, 7},
                          QvCase{1, true, "ZIVE", false, 14}, QvCase{1, true, "other", true, 10},
                          QvCase{2, true, "PC", false, 23}, QvCase{3, true, "PC", true, 33},
                          QvCase{4, true, "", false, 38}, QvCase{4, false, "PC", false, 39},
                          QvCase{5, true, "PC", false, 99}}) {
    qv.m_tableEntry.headKind = c.kind;
    qv.SetConnected(c.connected);
    qv.lock = c.lock;
    qv.m_strSaveStatus = c.saved ? saved : unsaved;
    EXPECT_EQ(f.bar->ComputeListIconState(99, &qv), c.icon) << c.kind << c.lock << c.saved;
  }
  FakeBarDoc& wk = f.Add(kDocTypeWk, 1, "wk3");
  EXPECT_EQ(f.bar->ComputeListIconState(0, &wk), 3);
  wk.SetConnected(false);
  EXPECT_EQ(f.bar->ComputeListIconState(0, &wk), 7);
  FakeBarDoc& voka = f.Add(kDocTypeVoka, 1, "voka");
  EXPECT_EQ(f.bar->ComputeListIconState(0, &voka), 3);

  // A JD camera with heads on PORTNO 1 and 2: the second head takes the secondary icons.
  FakeBarDoc& head1 = f.Add(kDocTypeJd, 1, "jdt4");
  FakeBarDoc& head2 = f.Add(kDocTypeJd, 2, "jdt4");
  for (FakeBarDoc* h : {&head1, &head2}) {
    h->m_tableEntry.name = "unit";
    h->m_tableEntry.cid = "J1";
  }
  head1.m_tableEntry.camNo = 1, head1.m_tableEntry.camNoText = "1";
  head2.m_tableEntry.camNo = 2, head2.m_tableEntry.camNoText = "2";
  head1.m_strSaveStatus = head2.m_strSaveStatus = unsaved;
  for (auto [stored, primary, secondary] : {std::tuple{1, 1, 11}, std::tuple{5, 5, 12}, std::tuple{13, 1, 11},
                                            std::tuple{12, 5, 12}}) {
    EXPECT_EQ(f.bar->ComputeListIconState(stored, &head1), primary) << stored;
    EXPECT_EQ(f.bar->ComputeListIconState(stored, &head2), secondary) << stored;
  }
  head2.m_strSaveStatus = saved;
  EXPECT_EQ(f.bar->ComputeListIconState(1, &head2), 13);
}

TEST(ZeloBarRegistry, ClosingJdCamerasAskForResynchronisation) {
  struct Case {
    int cameras;
    bool closeAll;
    const char* role;
    bool resync;
  };
  for (const Case& c : {Case{2, false, "Slave", false}, Case{2, false, "Master", true},
                        Case{3, false, "Slave", true}, Case{3, true, "Slave", false},
                        Case{3, true, "Master", true}}) {
    BarFixture f;
    std::vector<FakeBarDoc*> jd;
    for (int n = 1; n <= c.cameras; ++n) jd.push_back(&f.Add(kDocTypeJd, static_cast<uint16_t>(n)));
    jd[0]->hubRole = c.role;
    f.bar->SetCloseAllRequested(c.closeAll);
    EXPECT_EQ(f.bar->UnregisterCameraDoc(jd[0]), c.cameras - 1);
    EXPECT_EQ(f.bar->ResyncAfterClose(), c.resync) << c.cameras << c.closeAll << c.role;
    EXPECT_EQ(f.bar->FindJdDoc(1), nullptr);
  }
  BarFixture f;
  FakeBarDoc other(kDocTypeRecording, 1);
  EXPECT_EQ(f.bar->UnregisterCameraDoc(&other), -1);
  EXPECT_EQ(f.bar->UnregisterCameraDoc(nullptr), -1);
}

TEST(ZeloBarRegistry, AClosingDocumentLeavesNoSceneHoldingIt) {
  BarFixture f;
  FakeBarDoc& qv = f.Add(kDocTypeQv, 1);
  FakeBarDoc& wk = f.Add(kDocTypeWk, 1);
  SceneParam scene;
  scene.document = &qv;
  SceneParam other;
  other.document = &wk;
  f.bar->SceneList() = {scene, other};
  f.bar->DownloadParam().AddScene(scene);
  f.bar->SavedDownloadParam().AddScene(scene);
  f.bar->SetPendingDoc(&qv);
  f.bar->UnregisterCameraDoc(&qv);
  EXPECT_EQ(f.bar->SceneList()[0].document, nullptr);
  EXPECT_EQ(f.bar->SceneList()[1].document, &wk);
  EXPECT_EQ(f.bar->DownloadParam().GetScene(0).document, nullptr);
  EXPECT_EQ(f.bar->SavedDownloadParam().GetScene(0).document, nullptr);
  EXPECT_EQ(f.bar->TakePendingDoc(), nullptr);
}

// A file opened from a download is kept as the one opened last (taken once, and only while it is
// open) and in its camera's download record. Once it closes it is kept nowhere, even when
// another document is open at the same address afterwards.
TEST(ZeloBarRegistry, AClosedDownloadedFileIsKeptNowhere) {
  BarFixture f;
  FakeBarDoc& qv = f.Add(kDocTypeQv, 1);
  FakeBarDoc file(kDocTypeRecording, 9);
  f.openDocs = {&file};
  f.bar->SetOpenedRecDoc(&file);
  EXPECT_EQ(f.bar->TakeOpenedRecDoc(), &file);
  EXPECT_EQ(f.bar->TakeOpenedRecDoc(), nullptr);  // taken once
  f.bar->SetOpenedRecDoc(&file);
  f.openDocs.clear();
  EXPECT_EQ(f.bar->TakeOpenedRecDoc(), nullptr);  // no longer open

  f.bar->SetOpenedRecDoc(&file);
  qv.m_tumbleVox.document = &file;
  f.bar->TumbleVoxParams().push_back(qv.m_tumbleVox);
  f.bar->ForgetOpenedDocument(&file);
  f.openDocs = {&file};  // a new document where the closed one was
  EXPECT_EQ(f.bar->TakeOpenedRecDoc(), nullptr);
  EXPECT_EQ(qv.m_tumbleVox.document, nullptr);
  EXPECT_EQ(f.bar->TumbleVoxParams()[0].document, nullptr);
}

TEST(ZeloBarRegistry, StateQueriesOverGenerations) {
  BarFixture f;
  EXPECT_FALSE(f.bar->AllDocsInState("VIEW", -1));  // nothing registered
  FakeBarDoc& a = f.Add(kDocTypeQv, 1);
  FakeBarDoc& b = f.Add(kDocTypeJd, 1);
  a.m_strState = "VIEW";
  b.SetConnected(false);
  EXPECT_FALSE(f.bar->AllDocsInState("VIEW", -1));  // no camera connected
  f.bar->SetConnectedCounts(0, 1, 0, 0);
  EXPECT_TRUE(f.bar->AllDocsInState("VIEW", -1));
  EXPECT_TRUE(f.bar->AllDocsInState("VIEW", kDocTypeQv));
  EXPECT_FALSE(f.bar->AllDocsInState("VIEW", kDocTypeWk));  // no WK document
  EXPECT_FALSE(f.bar->AllDocsInState("view", -1));
  EXPECT_TRUE(f.bar->AnyDocInState("VIEW"));
  EXPECT_FALSE(f.bar->AnyDocInState("READY"));
  EXPECT_TRUE(f.bar->AnyCameraReady());
  a.notReady = true;
  EXPECT_FALSE(f.bar->AnyCameraReady());
}

TEST(ZeloBarRegistry, ActivityBarrierAndStateDisplay) {
  BarFixture f;
  FakeBarDoc& a = f.Add(kDocTypeQv, 1);
  FakeBarDoc& b = f.Add(kDocTypeWk, 1);
  FakeBarDoc& c = f.Add(kDocTypeJd, 1);
  a.m_nModeSteps = 0x41;
  b.m_nModeSteps = 0x81;
  c.m_nModeSteps = 0x04;
  f.bar->ReleaseActivityBarrier();  // c is not there yet
  EXPECT_EQ(a.m_nModeSteps, 0x41);
  EXPECT_EQ(c.m_nModeSteps, 0x04);
  c.m_bStepWaiting = 1;  // c has passed
  f.bar->ReleaseActivityBarrier();
  for (FakeBarDoc* d : {&a, &b, &c}) {
    EXPECT_EQ(d->m_nModeSteps, 0x40 | (d == &c ? 0x00 : 0x01));
    EXPECT_EQ(d->m_bStepWaiting, 0);
  }

  a.m_nModeSteps = 0x40;
  b.m_nModeSteps = 0x80;
  b.SetConnected(false);
  c.m_nModeSteps = 0x40;
  EXPECT_EQ(f.bar->UpdateStateDisplay(), 0xC1);
  EXPECT_EQ(f.frame.stateCode, 0xC1);
}

// The Recording Status follows the cameras: a camera READY from the start of its connection
// (no mode change) counts as READY, whether a camera holds a recording is read when the state
// is shown, and cameras whose READY came before their recording's end pass the barrier
// together once each is back, the display then VALID where it stayed TRIGGERED.
TEST(ZeloBarRegistry, RecordingStatusFollowsTheCamerasStepByStep) {
  BarFixture f;
  // The documents reach the bar as in the program.
  pelmora::DevDocBarAdapter link(*f.bar);
  pelmora::DevDocHosts& hosts = pelmora::CurrentDevDocHosts();
  pelmora::IDevDocControlBar* const saved = hosts.controlBar;
  hosts.controlBar = &link;
  struct Restore {
    pelmora::IDevDocControlBar* saved;
    ~Restore() { pelmora::CurrentDevDocHosts().controlBar = saved; }
  } restore{saved};
  FakeBarDoc& qv = f.Add(kDocTypeQv, 1);
  FakeBarDoc& jd = f.Add(kDocTypeJd, 1);
  for (FakeBarDoc* d : {&qv, &jd}) {
    d->m_nModeSteps = 0x80;
    d->m_strState = "READY";
    d->SetMemoryEmpty(true);
  }
  f.bar->NoteReadyCameras();
  EXPECT_EQ(qv.m_nModeSteps & 0xFC, 0x40);
  EXPECT_EQ(jd.m_nModeSteps & 0xFC, 0x40);
  EXPECT_EQ(f.bar->UpdateStateDisplay() & 0xFE, 0x42);  // NO IMAGE
  qv.SetMemoryEmpty(false);
  jd.SetMemoryEmpty(false);
  EXPECT_EQ(f.bar->UpdateStateDisplay(), 0x40);  // VALID: read now, not when READY was noted
  // Both record; the QV camera's READY comes before its recording's end, the JD camera's after.
  for (FakeBarDoc* d : {&qv, &jd}) d->m_nModeSteps = 0x08;
  jd.m_strState = "REC";
  f.bar->NoteRecordingEnded(qv);
  EXPECT_EQ(qv.m_bStepWaiting, 1) << "READY already: waits for the others";
  f.bar->NoteRecordingEnded(jd);
  EXPECT_EQ(jd.m_bStepWaiting, 0);
  EXPECT_EQ(f.frame.stateCode, 0x04);  // TRIGGERED while a camera is not back
  jd.m_strState = "READY";
  jd.NoteModeStep(0x40);
  for (FakeBarDoc* d : {&qv, &jd}) {
    EXPECT_EQ(d->m_nModeSteps & 0xFC, 0x40) << d->m_nNode;
    EXPECT_EQ(d->m_bStepWaiting, 0);
  }
  EXPECT_EQ(f.frame.stateCode, 0x40);  // VALID
}

TEST(ZeloBarRegistry, UsableCamerasImageIntensifiersAndCameraUnits) {
  BarFixture f;
  EXPECT_FALSE(f.bar->AnyDocUsable());
  EXPECT_FALSE(f.bar->HasImageIntensifier());
  FakeBarDoc& jd = f.Add(kDocTypeJd, 1);
  jd.notReady = true;
  EXPECT_FALSE(f.bar->AnyDocUsable());
  jd.notReady = false;
  EXPECT_TRUE(f.bar->AnyDocUsable());
  EXPECT_FALSE(f.bar->HasImageIntensifier());
  f.options.enableIISensor = 1;  // every JD camera answers true
  EXPECT_TRUE(f.bar->HasImageIntensifier());
  f.options.enableIISensor = 0;
  jd.ii = true;
  EXPECT_TRUE(f.bar->HasImageIntensifier());

  // The heads of one QV camera (a head model) share device type and CID.
  FakeBarDoc& h1 = f.Add(kDocTypeQv, 1, "qv8");
  FakeBarDoc& h2 = f.Add(kDocTypeQv, 2, "qv8");
  FakeBarDoc& other = f.Add(kDocTypeQv, 3, "qv8");
  for (FakeBarDoc* d : {&h1, &h2}) d->m_tableEntry.cid = "Q7";
  other.m_tableEntry.cid = "Q8";
  for (FakeBarDoc* d : {&h1, &h2, &other}) d->m_tableEntry.headKind = 2;
  EXPECT_EQ(f.bar->GetSameModelDocs(&h1), (std::vector<CDevCtlDoc*>{&h1, &h2}));
  h1.m_tableEntry.headKind = 1;  // a body, not a head
  EXPECT_TRUE(f.bar->GetSameModelDocs(&h1).empty());
  std::vector<CDevCtlDoc*> qv8;
  f.bar->GetQv8Docs(qv8);
  EXPECT_EQ(qv8.size(), 3u);
}

TEST(ZeloBarRegistry, PendingOpenedAndSameCameraDocuments) {
  BarFixture f;
  FakeBarDoc& qv = f.Add(kDocTypeQv, 1);
  f.bar->SetPendingDoc(&qv);
  EXPECT_EQ(f.bar->TakePendingDoc(), &qv);
  EXPECT_EQ(f.bar->TakePendingDoc(), nullptr);  // taken once
  FakeBarDoc gone(kDocTypeQv, 7);
  f.bar->SetPendingDoc(&gone);
  EXPECT_EQ(f.bar->TakePendingDoc(), nullptr);

  EXPECT_FALSE(f.bar->IsWarningDispIdle());  // a connected QV camera
  qv.SetConnected(false);
  EXPECT_TRUE(f.bar->IsWarningDispIdle());

  FakeBarDoc& a = f.Add(kDocTypeJd, 1);
  FakeBarDoc& b = f.Add(kDocTypeJd, 2);
  EXPECT_EQ(f.bar->FindFrameStraddlingDoc({&a, &b}), &b);  // none supports it: the last
  a.straddling = true;
  EXPECT_EQ(f.bar->FindFrameStraddlingDoc({&a, &b}), &a);
  EXPECT_EQ(f.bar->FindFrameStraddlingDoc({}), nullptr);
  std::vector<CDevCtlDoc*> same;
  f.bar->GetSameCameraJdDocs(&a, same);
  EXPECT_TRUE(same.empty());  // without head numbers no camera unit
}

}  // namespace
}  // namespace cambar_test
