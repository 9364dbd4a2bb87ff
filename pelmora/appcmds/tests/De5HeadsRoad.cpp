#include "pelmora/appcmds/tests/De5HeadsRoad.h"

#include <QPointer>
#include <QTimer>

#include <fstream>

#include "pelmora/appcmds/tests/SettingsShown.h"
#include "pelmora/appcmds/tests/ThreeCameraRoad.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/camsel/CameraSelect.h"
#include "pelmora/devdoc/DevCtlDoc.h"

namespace pelmora::road {
namespace {

constexpr int kOpenHeadsCommand = 32823;
constexpr auto kHeadsConnectLimit = std::chrono::seconds(90);
constexpr auto kDisconnectLimit = std::chrono::seconds(20);

fs::path CameraTable() { return ProgramRoot() / "prog" / "TORMAVEX.tbl"; }

}  // namespace

void De5Heads::Start() {
  v6cam::Options options = QvStandInOptions(kCid);
  options.headKinds = headKinds;
  qv = std::make_unique<v6cam::V6Camera>(options);
  qv->live.width = 320;
  qv->live.height = 240;
  ASSERT_TRUE(qv->Start()) << qv->Error();
  PointServerAt("SOFTWARE\\vey\\ZELO_V5", qv->SearchPort());
  PointServerAt("SOFTWARE\\vey\\ZELO_V6", silent_.Port());
  std::ofstream(CameraTable()) << "de5,127.0.0.1,qv5," << kCid << "\n";
}

void De5Heads::Open() {
  QPointer<QTimer> poll = AnswerCameraSelectionOnceItLists(2);
  ASSERT_TRUE(ClickMenuItemOnceEnabled(kOpenHeadsCommand));
  ASSERT_TRUE(WaitFor([&] {
    heads = CameraDocs();
    if (heads.size() != 2) return false;
    // Open once each head's window has read its settings (READY comes before).
    for (CDevCtlDoc* doc : heads)
      if (!doc->IsCameraConnected() || !doc->IsStateReady() || !ShowsItsSettings(*doc)) return false;
    return Frame().isEnabled();
  }, kHeadsConnectLimit)) << CameraDocs().size() << " camera windows" << [] {
    std::string shown;
    for (CDevCtlDoc* doc : CameraDocs()) shown += " " + SettingsShown(*doc);
    return shown;
  }();
  if (poll) poll->deleteLater();
}

void De5Heads::End() {
  fs::remove(CameraTable());
  if (auto* bar = dynamic_cast<CZeloBar*>(Frame().ZeloBar())) bar->DisconnectAll();
  WaitFor([] { return CameraDocs().empty(); }, kDisconnectLimit);
  QApplication::processEvents();
}

}  // namespace pelmora::road
