// The WK new-function dialog's handlers and combo operations, and the drawn rectangle of the
// rectangle shape.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "pelmora/shapes/SquareFrame.h"
#include "pelmora/wkdlg/WkNewFuncDlg.h"

namespace pelmora {
namespace {

template <class W = QWidget>
W* Ctl(QWidget* root, int id) {
  return root->findChild<W*>(QStringLiteral("id%1").arg(id));
}

class FakeWk1 : public WkCameraDocument {
 public:
  std::string GetIfszText() override { return connected ? "0 500 1024 1024 0 0 1 1,1 1000 512 512 0 0 1 1" : ""; }
  void* GetCameraController() override { return this; }
  int GetCameraNumber() override { return 3; }
  bool connected = true;
};

// The custom dialogs as a runner that edits the copy and answers `result`.
struct CustomDialogs {
  CustomDialogs() {
    CWkNewFuncDlg::ImgTrgDialog() = [this](CItCustomParam& copy, bool viewOnly, QWidget*) {
      viewOnlyCalls.push_back(viewOnly);
      copy.type = "RATE";
      copy.over = 7;
      return result;
    };
    CWkNewFuncDlg::DresDialog() = [this](CCustomDresParam& copy, bool viewOnly, QWidget*) {
      viewOnlyCalls.push_back(viewOnly);
      copy.slopeCount = 2;
      copy.slopes = {{1, 2}, {3, 4}};
      return result;
    };
  }
  ~CustomDialogs() {
    CWkNewFuncDlg::ImgTrgDialog() = nullptr;
    CWkNewFuncDlg::DresDialog() = nullptr;
  }
  int result = 1;
  std::vector<bool> viewOnlyCalls;
};

TEST(WkNewFunc, CustomButtons) {
  CustomDialogs dialogs;
  CWkNewFuncDlg dialog(nullptr);
  // Recording: OK takes the edited copy, Cancel keeps the parameter.
  dialogs.result = 2;
  Ctl<QPushButton>(&dialog, 2166)->click();
  EXPECT_EQ(dialog.recImgTrg.type, "");
  dialogs.result = 1;
  Ctl<QPushButton>(&dialog, 2166)->click();
  EXPECT_EQ(dialog.recImgTrg.type, "RATE");
  EXPECT_EQ(dialog.recImgTrg.over, 7);
  Ctl<QPushButton>(&dialog, 2168)->click();
  EXPECT_EQ(dialog.recDres.slopeCount, 2);
  // Playback: shown only, never read back.
  Ctl<QPushButton>(&dialog, 2186)->click();
  Ctl<QPushButton>(&dialog, 2188)->click();
  EXPECT_EQ(dialog.playImgTrg, CItCustomParam());
  EXPECT_EQ(dialog.playDres, CCustomDresParam());
  EXPECT_EQ(dialogs.viewOnlyCalls, (std::vector<bool>{false, false, false, true, true}));
}

TEST(WkNewFunc, PlaybackWindowingShowsTheCameraRates) {
  FakeWk1 camera;
  CWkNewFuncDlg dialog(&camera);
  dialog.playWindowing.frameRate = 500;
  dialog.playWindowing.windows = {{0, 0, 1024, 512}};
  for (bool connected : {true, false}) {
    camera.connected = connected;
    bool readOnly = false;
    int rates = -1;
    QTimer::singleShot(50, [&] {
      auto* shown = qobject_cast<CPWindowingDlg*>(QApplication::activeModalWidget());
      ASSERT_NE(shown, nullptr);
      readOnly = true;
      rates = static_cast<int>(shown->Rates().size());
      shown->reject();
    });
    Ctl<QPushButton>(&dialog, 2182)->click();
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(rates > 0, connected);
  }
  EXPECT_EQ(dialog.playWindowing.windows.size(), 1u);
}

TEST(WkNewFunc, SegmentDivisionAndTriggerCount) {
  CWkNewFuncDlg dialog(nullptr);
  Ctl<QRadioButton>(&dialog, 2180)->click();
  EXPECT_TRUE(Ctl(&dialog, 2197)->isEnabled());
  EXPECT_FALSE(Ctl(&dialog, 2198)->isEnabled());
  EXPECT_FALSE(Ctl(&dialog, 2199)->isEnabled());
  Ctl<QRadioButton>(&dialog, 2196)->click();
  EXPECT_FALSE(Ctl(&dialog, 2197)->isEnabled());
  EXPECT_TRUE(Ctl(&dialog, 2198)->isEnabled());
  EXPECT_TRUE(Ctl(&dialog, 2199)->isEnabled());

  dialog.FillCombo(2157, {"NORMAL", "BURST(L)", "DUAL", "MULTI(A)", "MULTI(C)", "MULTIS(A)", "MULTIS(L)", "multis(l)"});
  auto* mode = Ctl<QComboBox>(&dialog, 2157);
  const std::pair<const char*, bool> cases[] = {{"MULTIS(L)", true}, {"NORMAL", false}, {"MULTI(A)", true},
                                                {"BURST(L)", false}, {"MULTI(C)", true}, {"DUAL", false},
                                                {"MULTIS(A)", true}, {"multis(l)", false}};
  for (auto [text, on] : cases) {
    mode->setCurrentIndex(mode->findText(text));
    dialog.UpdateTriggerCountEnable();
    EXPECT_EQ(Ctl(&dialog, 2158)->isEnabled(), on) << text;
  }
  mode->setCurrentIndex(-1);
  dialog.UpdateTriggerCountEnable();
  EXPECT_FALSE(Ctl(&dialog, 2158)->isEnabled());
}

TEST(WkNewFunc, PlaybackControlsOnly) {
  CWkNewFuncDlg dialog(nullptr);
  dialog.EnablePlaybackControls(false);
  for (int id : {2176, 2179, 2204, 2182, 2186, 2188, 2190, 2191, 2192, 2193, 2154})
    EXPECT_FALSE(Ctl(&dialog, id)->isEnabled()) << id;
  for (int id : {2157, 2158, 2166, 2168, 2180, 2196, 2197, 2198, 2199}) EXPECT_TRUE(Ctl(&dialog, id)->isEnabled()) << id;
  dialog.EnablePlaybackControls(true);
  EXPECT_TRUE(Ctl(&dialog, 2154)->isEnabled());
}

TEST(WkNewFunc, ComboOperations) {
  CWkNewFuncDlg dialog(nullptr);
  auto* box = Ctl<QComboBox>(&dialog, 2158);  // a drop-down with an edit field
  dialog.FillCombo(2158, {});
  EXPECT_EQ(box->count(), 0);
  dialog.SelectComboText(2158, "3");  // empty box: the control's text
  EXPECT_EQ(box->currentText().toStdString(), "3");
  dialog.FillCombo(2158, {"1.0", "1.5", "2.0"});
  std::string text = "unchanged";
  box->setCurrentIndex(-1);
  EXPECT_FALSE(dialog.GetComboSelText(2158, text));
  EXPECT_EQ(text, "unchanged");
  dialog.SelectComboText(2158, "1.5");
  EXPECT_EQ(box->currentIndex(), 1);
  EXPECT_TRUE(dialog.GetComboSelText(2158, text));
  EXPECT_EQ(text, "1.5");
  dialog.SelectComboText(2158, "1.50");
  EXPECT_EQ(box->currentIndex(), -1);
  EXPECT_EQ(box->currentText().toStdString(), "1.50");
  dialog.FillCombo(2158, {"1.0", "1.5", "2.0"});
  EXPECT_EQ(box->count(), 6);  // filling twice lists every text twice
}

TEST(SquareFrameDrawnRect, StoresWithoutTouchingTheShape) {
  SquareFrame shape;
  shape.SetRect(ShapeRect{5, 6, 50, 60});
  EXPECT_EQ(shape.viewRect, (ShapeRect{INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN}));
  shape.SetDrawnRect(ShapeRect{10, 20, 110, 70});
  EXPECT_EQ(shape.viewRect, (ShapeRect{10, 20, 110, 70}));
  EXPECT_EQ(shape.GetRect(), (ShapeRect{5, 6, 50, 60}));
}

}  // namespace
}  // namespace pelmora
