// A ZR-5 camera unit, driven as a user drives the program: one body on one address whose ports
// (camera heads) each open as a camera window of their own. The V3 stand-in plays the unit: its
// configuration record reports the heads, and it answers each head's commands after the head's
// selection.
#include <QTimer>

#include "common/CameraModels.h"
#include "pelmora/appcmds/tests/JdCameraRoad.h"
#include "pelmora/camdocs/camsel/CameraSelect.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"

namespace pelmora::road {
namespace {

constexpr int kUnitOpenCamera = 32823;
constexpr int kSelectionCameraColumn = 5;

class JdUnitRoad : public JdCameraRoad, public ::testing::WithParamInterface<const char*> {
 protected:
  JdUnitRoad() {
    options.deviceType = GetParam();
    options.headStatus = 0x23;  // target mode, heads 1 and 2
  }
  std::vector<CZeloDoc*> UnitDocs() const {
    std::vector<CZeloDoc*> docs;
    for (CDocument* doc : Manager().GetTemplate(kTmplZelo)->Documents())
      if (auto* jd = dynamic_cast<CZeloDoc*>(doc)) docs.push_back(jd);
    return docs;
  }
  std::string States() const {
    std::string all;
    for (CZeloDoc* doc : UnitDocs()) all += " [" + doc->GetDisplayName() + " " + doc->m_strState + "]";
    return all;
  }
};

// The registered unit is found with its two ports: File > Open Camera offers a row for each,
// both ticked and opened with OK; each port's window connects and is READY, and VIEW from one
// window takes both into VIEW.
TEST_P(JdUnitRoad, UnitIsRegisteredItsPortsOpenedAndTheyGoToView) {
  Register("zr1", ModelNameFromCode(options.deviceType), "1");
  std::vector<std::string> rows;
  bool chosen = false;
  QPointer<QTimer> poll = new QTimer();
  poll->setInterval(20);
  QObject::connect(poll, &QTimer::timeout, [&] {
    auto* select = dynamic_cast<CCameraSelect*>(QApplication::activeModalWidget());
    if (chosen || !select || !select->WasShown() || !select->List()->isEnabled()) return;
    chosen = true;
    CCamSelList* list = select->List();
    // Only the unit's rows are ticked (a camera of another program on this machine may be
    // found too): Clear All, then a click on each of them.
    EXPECT_TRUE(ClickButton(select, CCameraSelect::kClearAllId));
    for (int r = 0; r < list->GetItemCount(); ++r) {
      if (list->GetItemText(r, 0) != "zr1") continue;
      rows.push_back(list->GetItemText(r, 0) + "/" + list->GetItemText(r, kSelectionCameraColumn));
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(r, 2)).center());
      EXPECT_TRUE(list->GetCheck(r)) << r;
    }
    EXPECT_TRUE(ClickButton(select, 1));
  });
  poll->start();
  ASSERT_TRUE(ClickMenuItemOnceEnabled(kUnitOpenCamera));
  const bool opened = WaitFor([&] {
    const std::vector<CZeloDoc*> docs = UnitDocs();
    if (docs.size() != 2) return false;
    for (CZeloDoc* doc : docs)
      if (!doc->IsCameraConnected() || doc->m_bCameraAttached == 0 || !doc->IsStateReady()) return false;
    return Frame().isEnabled();
  }, kConnectionWait);
  if (poll) poll->deleteLater();
  EXPECT_EQ(rows, (std::vector<std::string>{"zr1/1", "zr1/2"}));
  ASSERT_TRUE(opened) << States() << BoxTexts(boxes);

  ASSERT_TRUE(ClickBarButton(kViewArmButton, "VIEW of the unit's cameras"));
  ASSERT_TRUE(WaitFor([&] {
    for (CZeloDoc* doc : UnitDocs())
      if (!doc->IsStateView()) return false;
    return true;
  }, kCameraWait)) << States() << BoxTexts(boxes);
  EXPECT_EQ(camera->Commands().Mode(), "VIEW");
  EXPECT_TRUE(boxes.calls().empty()) << BoxTexts(boxes);
}

// The unit models of both colours.
INSTANTIATE_TEST_SUITE_P(Units, JdUnitRoad, ::testing::Values("jdu5", "jdp5", "jhu5", "jhp5", "jdq5", "jhq5"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace pelmora::road
