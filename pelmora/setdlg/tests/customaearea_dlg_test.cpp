// The custom auto-exposure area window: ranges from the camera's largest frame size, centring,
// the checks with their messages, the Apply state by camera state, and OK and Cancel putting
// the view magnification (and on Cancel the area) back.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>

#include "common/ui/DialogControls.h"
#include "pelmora/setdlg/CustomAEAreaSetDlg.h"
#include "pelmora/setdlg/tests/QvParameterSetTestDoc.h"
#include "platform/window/MessageBox.h"

namespace setdlg_test {
namespace {

using namespace pelmora;
namespace pw = platform::window;
using Aea = CCustomAEAreaSetDlg;

struct AeaFixture {
  AeaFixture() {
    doc.v = {{"Area", "10 20 300 200"}, {"Zoom", "x1"}, {"Size", "1024x1024"}};
    doc.lists = {{"Size", {"1280x1024", "1024x1024"}}};
    doc.SetState("VIEW");
  }
  void Open() { dialog.EnsureInitialised(); }
  std::string Text(int id) { return ControlText(&dialog, id); }
  QvTestDoc doc;
  Aea dialog{&doc, nullptr};
};

TEST(CustomAEAreaSetDlg, RangesCentringAndChecks) {
  AeaFixture f;
  f.Open();
  EXPECT_EQ(f.doc.V("Zoom"), "FIT1") << "the whole image while the window is open";
  EXPECT_EQ(f.dialog.m_xRange, (std::pair<int32_t, int32_t>{-640, 639}));
  EXPECT_EQ(f.dialog.m_yRange, (std::pair<int32_t, int32_t>{-512, 511}));
  EXPECT_EQ(f.Text(Aea::kIdWidth), "300");
  EXPECT_FALSE(IsControlEnabled(&f.dialog, Aea::kIdApply));
  SetControlText(&f.dialog, Aea::kIdX, "11");
  EXPECT_TRUE(IsControlEnabled(&f.dialog, Aea::kIdApply)) << "a changed text differs from the camera's";
  f.dialog.OnCentre();
  EXPECT_EQ(f.doc.V("Area"), "-256 -256 512 512");
  EXPECT_EQ(f.Text(Aea::kIdX), "-256");
  EXPECT_FALSE(IsControlEnabled(&f.dialog, Aea::kIdApply)) << "the centred area is the camera's";
  // A camera text of fewer than four fields leaves the edits.
  f.doc.v["Area"] = "1 2";
  f.dialog.ShowArea();
  EXPECT_EQ(f.Text(Aea::kIdHeight), "512");

  struct Row {
    const char *x, *y, *w, *h;
    const char* message;  // empty: accepted
  };
  const Row rows[] = {{"", "0", "10", "10", "Please input the integer. "},
                      {"640", "0", "10", "10", "invalid value range. ( X :-640 TO 639 , Y:-512 TO 511 )"},
                      {"0", "0", "1281", "10", "invalid value range. ( Width :1 TO 1280 , Height:1 TO 1024 )"},
                      {"-640", "511", "1280", "1", ""}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.message);
    SetControlText(&f.dialog, Aea::kIdX, row.x);
    SetControlText(&f.dialog, Aea::kIdY, row.y);
    SetControlText(&f.dialog, Aea::kIdWidth, row.w);
    SetControlText(&f.dialog, Aea::kIdHeight, row.h);
    f.dialog.UpdateApplyButton();
    pw::MessageBoxScript boxes;
    f.doc.sets.clear();
    f.dialog.Apply();
    if (*row.message) {
      ASSERT_EQ(boxes.calls().size(), 1u);
      EXPECT_EQ(boxes.calls()[0].text, row.message);
      EXPECT_TRUE(f.doc.sets.empty());
    } else {
      EXPECT_TRUE(boxes.calls().empty());
      EXPECT_EQ(f.doc.sets, (std::vector<std::string>{"Area=-640 511 1280 1"}));
      EXPECT_FALSE(IsControlEnabled(&f.dialog, Aea::kIdApply)) << "the camera holds the typed area";
    }
  }
  const QString dir = qEnvironmentVariable("TORMAVEX_TEST_OUTPUT");
  if (!dir.isEmpty()) {
    QDir().mkpath(dir);
    f.dialog.grab().save(dir + QStringLiteral("/custom-ae-area.png"));
  }
}

TEST(CustomAEAreaSetDlg, ApplyStateOkCancelAndEscape) {
  AeaFixture f;
  f.Open();
  SetControlText(&f.dialog, Aea::kIdX, "11");
  f.dialog.UpdateApplyButton();
  EXPECT_TRUE(IsControlEnabled(&f.dialog, Aea::kIdApply));
  f.doc.SetState("REC");
  f.dialog.EnableControls(false);
  EXPECT_FALSE(IsControlEnabled(&f.dialog, Aea::kIdApply)) << "never while the camera records";
  EXPECT_FALSE(IsControlEnabled(&f.dialog, kIdOk));
  f.doc.SetState("VIEW");
  f.dialog.EnableControls(true);
  f.dialog.show();
  f.dialog.OnCancel();
  EXPECT_EQ(f.doc.V("Area"), "10 20 300 200");
  EXPECT_EQ(f.doc.V("Zoom"), "x1") << "the magnification comes back";
  EXPECT_TRUE(f.dialog.IsClosed());
  f.dialog.Reinitialize();
  SetControlText(&f.dialog, Aea::kIdX, "12");
  f.dialog.OnOK();
  EXPECT_EQ(f.doc.V("Area"), "12 20 300 200");
  EXPECT_EQ(f.doc.V("Zoom"), "x1");
  f.dialog.Reinitialize();
  f.dialog.show();
  f.dialog.OnCancel();  // the buttons end it; Escape arrives as a key and is swallowed
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  f.dialog.show();
  QCoreApplication::sendEvent(&f.dialog, &escape);
  EXPECT_TRUE(f.dialog.isVisible()) << "Escape does not close the window";
}

}  // namespace
}  // namespace setdlg_test
