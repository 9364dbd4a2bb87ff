#include "pelmora/appcmds/tests/ThreeCameraRoad.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <fstream>

#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/camsel/CameraSelect.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "qvutility/core/VokaWhiteBalance.h"

namespace pelmora::road {

namespace {

constexpr int kOpenCameraItem = 32823, kRecordViewArmItem = 1042, kRecordTriggerItem = 1044;
constexpr uint16_t kQvCid = 5, kWkCid = 7;
// The VOKA Eye connection waits for the controller of an earlier connection to go first.
constexpr auto kConnectLimit = std::chrono::seconds(150);
constexpr auto kRecordStepLimit = std::chrono::seconds(30);

}  // namespace

::testing::AssertionResult ClickInFront(int id, const std::string& awaited) { return ClickCommand(id, awaited); }

void ActivateWindowOf(CDevCtlDoc* doc) {
  for (QMdiSubWindow* window : Frame().MdiArea()->subWindowList())
    if (Manager().DocumentOf(window) == doc) Frame().MdiArea()->setActiveSubWindow(window);
}

std::vector<CDevCtlDoc*> CameraDocs() {
  std::vector<CDevCtlDoc*> docs;
  for (int t = kTmplV4; t <= kTmplZelo; ++t)
    for (CDocument* d : Manager().GetTemplate(t)->Documents())
      if (auto* doc = dynamic_cast<CDevCtlDoc*>(d)) docs.push_back(doc);
  return docs;
}

CDevCtlDoc* CameraDocOf(std::initializer_list<int> templates) {
  for (int t : templates)
    for (CDocument* d : Manager().GetTemplate(t)->Documents())
      if (auto* doc = dynamic_cast<CDevCtlDoc*>(d)) return doc;
  return nullptr;
}

void StartVokaStandIn(vokacam::VokaCamera& voka, uint8_t macLast, const fs::path& folder, std::string& gainFile) {
  std::string error;
  voka.model().SetMac({0x00, 0x1B, 0x2C, 0x3D, 0x4E, macLast});
  ASSERT_TRUE(voka.Start(&error)) << error;
  // The initial setting the QV Utility gives a new VOKA Eye camera (its white-balance presets
  // beside the controller), so that opening it asks nothing, whatever ran before.
  qvutility::CVokaWBSetting setting((folder / "QVUtility.ini").string());
  const qvutility::CVokaWBSetting::Outcome done = setting.Run(voka.Address());
  ASSERT_TRUE(done.done);
  gainFile = done.file;
}

ThreeCameraRoad::ThreeCameraRoad(std::string name, uint8_t macLast, std::vector<uint8_t> qvHeads)
    : name_(std::move(name)), macLast_(macLast), qvHeads_(std::move(qvHeads)) {}

ThreeCameraRoad::~ThreeCameraRoad() = default;

void ThreeCameraRoad::SetUp() {
  folder = FreshFolder(name_);
  v6cam::Options qvOptions = QvStandInOptions(kQvCid);
  qvOptions.headKinds = qvHeads_;
  qv = std::make_unique<v6cam::V6Camera>(qvOptions);
  wk = std::make_unique<v6cam::V6Camera>(WkStandInOptions(kWkCid));
  for (v6cam::V6Camera* camera : {qv.get(), wk.get()}) {
    camera->live.width = 320;
    camera->live.height = 240;
    ASSERT_TRUE(camera->Start()) << camera->Error();
  }
  PointServerAt("SOFTWARE\\vey\\ZELO_V5", qv->SearchPort());
  PointServerAt("SOFTWARE\\vey\\ZELO_V6", wk->SearchPort());
  ASSERT_NO_FATAL_FAILURE(StartVokaStandIn(voka, macLast_, folder, gainFile)) << BoxTexts();
  boxes.clear();
  // The registered cameras: the QV and the VOKA Eye camera (a WK camera is known from its
  // search).
  std::ofstream(ProgramRoot() / "prog" / "TORMAVEX.tbl")
      << "qv1,127.0.0.1,qv5,5\nvoka1," << voka.Address() << ",voka,1\n";
}

void ThreeCameraRoad::TearDown() {
  fs::remove(ProgramRoot() / "prog" / "TORMAVEX.tbl");
  if (!gainFile.empty()) fs::remove(gainFile);
  Manager().OnCloseAll();
  if (auto* bar = dynamic_cast<CZeloBar*>(Frame().ZeloBar())) bar->DisconnectAll();
  WaitFor([] { return CameraDocs().empty(); }, std::chrono::seconds(20));
  EXPECT_TRUE(WaitFor([] { return Frame().isEnabled(); }, std::chrono::seconds(20)));
  QApplication::processEvents();
}

size_t ThreeCameraRoad::QvHeadCount() const {
  // An empty slot is no head: the layout 2,0,0,0,4 has two.
  const auto heads = static_cast<size_t>(std::count_if(qvHeads_.begin(), qvHeads_.end(), [](uint8_t kind) { return kind != 0; }));
  return std::max<size_t>(1, heads);
}

QPointer<QTimer> ThreeCameraRoad::ChooseAllCameras() {
  listed = 0;
  const size_t heads = QvHeadCount();
  const int rows = static_cast<int>(2 + heads);
  QPointer<QTimer> poll = AnswerCameraSelectionOnceItLists(rows, &listed);
  EXPECT_TRUE(ClickMenuItemOnceEnabled(kOpenCameraItem));
  return poll;
}

void ThreeCameraRoad::OpenAllCameras() {
  const size_t heads = QvHeadCount();
  QPointer<QTimer> poll = ChooseAllCameras();
  ASSERT_TRUE(WaitFor([&] {
    qvHeadDocs.clear();
    for (int t : {kTmplZeloV5, kTmplQV5, kTmplQV8, kTmplQV2})
      for (CDocument* d : Manager().GetTemplate(t)->Documents())
        if (auto* doc = dynamic_cast<CDevCtlDoc*>(d)) qvHeadDocs.push_back(doc);
    qvDoc = qvHeadDocs.empty() ? nullptr : qvHeadDocs.front();
    wkDoc = CameraDocOf({kTmplWK1});
    vokaDoc = CameraDocOf({kTmplV4});
    if (qvHeadDocs.size() != heads) return false;
    std::vector<CDevCtlDoc*> all = qvHeadDocs;
    all.push_back(wkDoc);
    all.push_back(vokaDoc);
    for (CDevCtlDoc* doc : all)
      if (!doc || !doc->IsCameraConnected() || !doc->IsStateReady()) return false;
    return ConnectionComplete() && Frame().isEnabled();
  }, kConnectLimit)) << "listed " << listed << (ConnectionComplete() ? "" : ", the connection not complete") << States()
                     << BoxTexts();
  if (poll) poll->deleteLater();
}

void ThreeCameraRoad::RecordAllFrom(CDevCtlDoc* front) {
  auto* bar = dynamic_cast<CZeloBar*>(Frame().ZeloBar());
  ASSERT_NE(bar, nullptr);
  ActivateWindowOf(front);
  ASSERT_TRUE(WaitFor([&] { return Frame().GetActiveDoc() == front && Frame().isEnabled(); }, kRecordStepLimit));
  ASSERT_TRUE(ClickInFront(kRecordViewArmItem, "VIEW of the open cameras")) << States();
  ASSERT_TRUE(WaitFor([&] { return bar->AllDocsInState("VIEW", -1) && Frame().isEnabled(); }, kRecordStepLimit))
      << States();
  ASSERT_TRUE(ClickInFront(kRecordViewArmItem, "ARM once every camera is in VIEW")) << States();
  ASSERT_TRUE(WaitFor([&] { return bar->AllDocsInState("ARM", -1); }, kRecordStepLimit)) << States();
  ASSERT_TRUE(ClickInFront(kRecordTriggerItem, "the trigger once every camera is in ARM")) << States();
  ASSERT_TRUE(WaitFor([&] {
    for (CDevCtlDoc* doc : CameraDocs())
      if (!doc->IsStateReady() || doc->IsMemoryEmpty()) return false;
    return Frame().isEnabled();
  }, kRecordStepLimit)) << States();
}

std::string CameraStates() {
  std::string all;
  for (CDevCtlDoc* d : CameraDocs()) all += " [" + d->GetDisplayName() + " " + d->m_strState + "]";
  return all;
}

std::string ThreeCameraRoad::States() const { return CameraStates(); }

std::string ThreeCameraRoad::BoxTexts() const { return road::BoxTexts(boxes); }

}  // namespace pelmora::road
