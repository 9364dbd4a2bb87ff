// The custom LUT table (golden tables of both depths and directions, the middle level, refused
// values), and the custom LUT dialog on a scripted camera: opening values, clamping, inversion,
// what is sent when, the 800 ms pause after arrow clicks on a test clock, the right-button
// shift of the middle handle, and a camera that refuses.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "common/ui/DialogControls.h"
#include "common/ui/UiHooks.h"
#include "pelmora/devdoc/DevCtrlDialogFactory.h"
#include "pelmora/devdoc/testing/FakeCamDoc.h"
#include "pelmora/setdlg/CustomLut.h"
#include "pelmora/setdlg/CustomLutDlg2.h"
#include "pelmora/setdlg/CustomLutFactory.h"
#include "pelmora/setdlg/CustomLutGraph.h"

namespace setdlg_test {
namespace {

using pelmora::CCustomLutDlg2;
using pelmora::CCustomLutParam;

// A camera that records the custom LUT texts it is given, per table, and can refuse them.
class CustomLutTestCamera : public pelmora::testing::FakeCamDoc {
 public:
  int SetPlayCustomLut(const CCustomLutParam& lut) override {
    recordSide.push_back(lut.Format());
    return refuse ? 0 : 1;
  }
  int SetCustomLut(const CCustomLutParam& lut) override {
    liveSide.push_back(lut.Format());
    return refuse ? 0 : 1;
  }
  std::vector<std::string> recordSide, liveSide;
  bool refuse = false;
};

// The arrows' pause timers on a clock the test moves.
class CustomLutTestClock : public CCustomLutDlg2::SpinTimers {
 public:
  explicit CustomLutTestClock(CCustomLutDlg2*& dialog) : dialog_(dialog) {}
  void Start(int id, int ms) override { due_[id] = now_ + ms; }
  void Stop(int id) override { due_.erase(id); }
  bool IsActive(int id) const override { return due_.count(id) != 0; }
  void Advance(int ms) {
    now_ += ms;
    for (auto it = due_.begin(); it != due_.end();) {
      const int id = it->first;
      if (it->second > now_) {
        ++it;
        continue;
      }
      it = due_.erase(it);
      dialog_->OnSpinTimer(id);
    }
  }

 private:
  CCustomLutDlg2*& dialog_;
  std::map<int, int> due_;
  int now_ = 0;
};

std::string CustomLutEdit(const CCustomLutDlg2& d, int id) { return pelmora::ControlText(&d, id); }

void CustomLutType(CCustomLutDlg2& d, int id, const std::string& text) { pelmora::SetControlText(&d, id, text); }

TEST(CustomLutTable, GoldenTables) {
  struct Case {
    int white, black, gamma;
    bool is12;
    int low, high, middle, sum;
    std::vector<std::pair<int, int>> entries;  // (level, output)
  };
  const Case cases[] = {
      // Straight rising ramp: 512 to 515 give 128, the last wins.
      {1023, 0, 100, false, 0, 1023, 515, 130560, {{0, 0}, {256, 64}, {511, 127}, {515, 128}, {768, 191}, {1023, 255}}},
      // Its falling mirror.
      {0, 1023, 100, false, 0, 1023, 511, 130560, {{0, 255}, {256, 191}, {511, 128}, {768, 64}, {1023, 0}}},
      {4095, 0, 100, true, 0, 4095, 2063, 522240, {{0, 0}, {2047, 127}, {2063, 128}, {3000, 187}, {4095, 255}}},
      // 12-bit falling with gamma 2.20: 255 up to the white level, 0 from the black level on.
      {100, 4000, 220, true, 100, 4000, 2945, 709366, {{0, 255}, {100, 255}, {2945, 128}, {3000, 122}, {4000, 0}, {4095, 0}}},
      // 10-bit rising between 100 and 900 with gamma 0.45.
      {900, 100, 45, false, 100, 900, 274, 172178, {{99, 0}, {100, 0}, {274, 128}, {500, 187}, {900, 255}, {1000, 255}}},
      // One level apart, no output of 128: the middle is the black level.
      {501, 500, 100, false, 500, 501, 500, 133365, {{500, 0}, {501, 255}}},
      // No 128 and further apart: interpolated between the outputs 85 and 170.
      {3, 0, 100, false, 0, 3, 1, 260610, {{1, 85}, {2, 170}, {3, 255}}},
      // Gamma 0.01 leaps to almost 255 at once; gamma 10.00 stays at 0 until close to the top.
      {1023, 0, 1, false, 0, 1023, 0, 258311, {{1, 238}, {256, 251}}},
      {1023, 0, 1000, false, 0, 1023, 955, 23823, {{511, 0}, {768, 15}, {955, 128}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.white << " " << c.black << " " << c.gamma << (c.is12 ? " 12-bit" : ""));
    pelmora::CustomLut lut;
    ASSERT_TRUE(lut.Init(c.white, c.black, c.gamma, c.is12));
    ASSERT_EQ(lut.Table().size(), c.is12 ? 4096u : 1024u);
    EXPECT_EQ(lut.LowIndex(), c.low);
    EXPECT_EQ(lut.HighIndex(), c.high);
    EXPECT_EQ(lut.MiddleIndex(), c.middle);
    EXPECT_EQ(std::accumulate(lut.Table().begin(), lut.Table().end(), 0), c.sum);
    for (const auto& [level, output] : c.entries) EXPECT_EQ(lut.Table()[static_cast<size_t>(level)], output) << level;
  }
}

TEST(CustomLutTable, RefusedValuesKeepTheTable) {
  pelmora::CustomLut lut;
  EXPECT_TRUE(lut.Table().empty());
  ASSERT_TRUE(lut.Init(1023, 0, 100, false));
  const std::vector<int16_t> before(lut.Table().begin(), lut.Table().end());
  struct Bad {
    int white, black, gamma;
    bool is12;
  };
  for (const Bad& b : {Bad{500, 500, 100, false}, Bad{1024, 0, 100, false}, Bad{0, -1, 100, true}, Bad{4095, 0, 0, true},
                       Bad{1023, 0, 1001, false}}) {
    EXPECT_FALSE(lut.Init(b.white, b.black, b.gamma, b.is12)) << b.white << " " << b.black << " " << b.gamma;
    EXPECT_FALSE(lut.IsValid());
    EXPECT_EQ(std::vector<int16_t>(lut.Table().begin(), lut.Table().end()), before);
    EXPECT_EQ(lut.MiddleIndex(), 515);
  }
}

TEST(CustomLutGraph, TwelveBitLabelsAndGammaDragSteps) {
  pelmora::GammaGraph graph;
  graph.Setup({0, 0, 300, 230}, {30, 235, 290, 245}, 0, 4095);
  ASSERT_EQ(graph.m_axes.size(), 4u);
  std::vector<int> labels;
  for (const pelmora::TickVal& t : graph.m_axes[0].m_labels) labels.push_back(t.m_value);
  EXPECT_EQ(labels, (std::vector<int>{0, 2048, 4095}));
  // The gamma handle changes by 0.10 per 2 pixels; a 1-pixel move waits for the next one.
  graph.m_lastPt = {100, 50};
  EXPECT_EQ(graph.DragDelta({101, 50}, pelmora::GammaGraph::kMiddle), 0);
  EXPECT_EQ(graph.DragDelta({102, 50}, pelmora::GammaGraph::kMiddle), 10);
  EXPECT_EQ(graph.m_lastPt.x, 102);
}

class CustomLutDialog : public ::testing::Test {
 protected:
  // Opens the dialog for the recording's table with the setting text and the depth.
  CCustomLutDlg2& Open(const std::string& setting, int depth, int mode = CCustomLutDlg2::kModeRecord) {
    dialog = std::make_unique<CCustomLutDlg2>(CCustomLutParam(std::string_view(setting)), depth, &camera, mode);
    raw = dialog.get();
    auto owned = std::make_unique<CustomLutTestClock>(raw);
    clock = owned.get();
    dialog->SetSpinTimers(std::move(owned));
    dialog->EnsureInitialised();
    return *dialog;
  }

  CustomLutTestCamera camera;
  std::unique_ptr<CCustomLutDlg2> dialog;
  CCustomLutDlg2* raw = nullptr;
  CustomLutTestClock* clock = nullptr;
};

TEST_F(CustomLutDialog, OpeningValues) {
  struct Case {
    const char* setting;  // black white gamma, 12-bit units
    int depth;
    int upper, lower, gamma;
    bool inverted;
  };
  const Case cases[] = {
      {"0 4092 100", 10, 1023, 0, 100, false},
      {"0 4092 100", 12, 4092, 0, 100, false},
      {"4000 400 150", 10, 1000, 100, 150, true},  // white below black: falling
      {"800 800 100", 12, 4095, 0, 100, false},   // equal levels: the default ramp
      {"0 1023 0", 10, 1023, 0, 100, false},      // gamma 0
      {"0 4095 1001", 16, 1023, 0, 100, false},   // any depth but 12 is 10 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    CCustomLutDlg2& d = Open(c.setting, c.depth);
    EXPECT_EQ(d.upper, c.upper);
    EXPECT_EQ(d.lower, c.lower);
    EXPECT_EQ(d.gamma, c.gamma);
    EXPECT_EQ(d.inverted, c.inverted);
    EXPECT_EQ(CustomLutEdit(d, CCustomLutDlg2::kIdUpperEdit), std::to_string(c.upper));
    EXPECT_EQ(CustomLutEdit(d, CCustomLutDlg2::kIdLowerEdit), std::to_string(c.lower));
    EXPECT_EQ(pelmora::Control<QCheckBox>(&d, CCustomLutDlg2::kIdInverted)->isChecked(), c.inverted);
    EXPECT_TRUE(d.lut.IsValid());
  }
  EXPECT_TRUE(camera.recordSide.empty());
}

TEST_F(CustomLutDialog, EditsAreClampedAndSentInTwelveBitUnits) {
  // A 10-bit camera: levels go out times 4, to the recording's table.
  CCustomLutDlg2& d = Open("0 4092 100", 10);
  CustomLutType(d, CCustomLutDlg2::kIdLowerEdit, "10");
  d.OnLowerCommitted();
  EXPECT_EQ(camera.recordSide, (std::vector<std::string>{"40 4092 100"}));
  // An upper level at or below the lower one becomes lower + 1; leaving an unchanged edit sends
  // nothing.
  CustomLutType(d, CCustomLutDlg2::kIdUpperEdit, "5");
  d.OnUpperCommitted();
  EXPECT_EQ(CustomLutEdit(d, CCustomLutDlg2::kIdUpperEdit), "11");
  d.OnUpperCommitted();
  EXPECT_EQ(camera.recordSide.back(), "40 44 100");
  EXPECT_EQ(camera.recordSide.size(), 2u);

  // The live table of a 12-bit camera: 5000 shows 4095.
  CCustomLutDlg2& live = Open("0 2000 100", 12, CCustomLutDlg2::kModeLive);
  CustomLutType(live, CCustomLutDlg2::kIdUpperEdit, "5000");
  live.OnUpperCommitted();
  EXPECT_EQ(CustomLutEdit(live, CCustomLutDlg2::kIdUpperEdit), "4095");
  EXPECT_EQ(camera.liveSide, (std::vector<std::string>{"0 4095 100"}));

  // Gamma texts: two points or letters count as 0.01, more than 10 as 10.00.
  const std::pair<const char*, const char*> gammas[] = {{"1..2", "0.01"}, {"a1", "0.01"}, {"25", "10.00"}, {"2.5", "2.50"}};
  for (const auto& [typed, shown] : gammas) {
    CustomLutType(live, CCustomLutDlg2::kIdGammaEdit, typed);
    live.OnGammaCommitted();
    EXPECT_EQ(CustomLutEdit(live, CCustomLutDlg2::kIdGammaEdit), shown) << typed;
  }
  EXPECT_EQ(camera.liveSide.back(), "0 4095 250");
  // Typing stops at four characters, but the dialog shows a gamma of five.
  for (int id : {CCustomLutDlg2::kIdUpperEdit, CCustomLutDlg2::kIdGammaEdit}) {
    const QValidator* typed = pelmora::Control<QLineEdit>(&live, id)->validator();
    ASSERT_NE(typed, nullptr);
    QString four = QStringLiteral("1000"), five = QStringLiteral("10000");
    int pos = 0;
    EXPECT_EQ(typed->validate(four, pos), QValidator::Acceptable) << id;
    EXPECT_EQ(typed->validate(five, pos), QValidator::Invalid) << id;
  }
}

TEST_F(CustomLutDialog, InversionAndCancel) {
  // A falling setting opens inverted; Cancel gives the camera the setting as it was.
  CCustomLutDlg2& d = Open("4000 400 150", 10);
  ASSERT_TRUE(d.inverted);
  CustomLutType(d, CCustomLutDlg2::kIdLowerEdit, "200");
  d.OnLowerCommitted();
  EXPECT_EQ(camera.recordSide.back(), "4000 800 150");  // the lower level is the white one
  d.OnInvertedClicked(false);
  EXPECT_EQ(camera.recordSide.back(), "800 4000 150");
  EXPECT_EQ(d.lut.WhiteLevel(), 1000);
  d.OnCancel();
  EXPECT_EQ(camera.recordSide.back(), "4000 400 150");
  EXPECT_EQ(d.result(), pelmora::kIdCancel);
}

TEST_F(CustomLutDialog, ArrowBurstIsSentOnce800msAfterTheLastClick) {
  CCustomLutDlg2& d = Open("0 4092 100", 10);
  for (int click = 0; click < 4; ++click) {
    d.OnSpin(CCustomLutDlg2::kIdGammaSpin, 1);
    clock->Advance(100);
  }
  EXPECT_EQ(CustomLutEdit(d, CCustomLutDlg2::kIdGammaEdit), "1.04");
  // 800 ms after the last click, not before.
  clock->Advance(699);
  EXPECT_TRUE(camera.recordSide.empty());
  EXPECT_TRUE(d.IsSpinTimerActive(CCustomLutDlg2::kIdGammaSpin));
  clock->Advance(1);
  EXPECT_EQ(camera.recordSide, (std::vector<std::string>{"0 4092 104"}));
  clock->Advance(5000);
  EXPECT_EQ(camera.recordSide.size(), 1u);

  // Another arrow's click restarts the pause under its own timer: still one send. The shift
  // stops where the upper level reaches the top.
  d.OnSpin(CCustomLutDlg2::kIdUpperSpin, -3);
  clock->Advance(400);
  d.OnSpin(CCustomLutDlg2::kIdShiftSpin, 10);
  EXPECT_FALSE(d.IsSpinTimerActive(CCustomLutDlg2::kIdUpperSpin));
  EXPECT_EQ(d.upper, 1023);
  EXPECT_EQ(d.lower, 3);
  clock->Advance(799);
  EXPECT_EQ(camera.recordSide.size(), 1u);
  clock->Advance(1);
  EXPECT_EQ(camera.recordSide, (std::vector<std::string>{"0 4092 104", "12 4092 104"}));

  // OK sends a burst still waiting for its pause, and nothing otherwise.
  d.OnSpin(CCustomLutDlg2::kIdLowerSpin, 5);
  d.OnOK();
  EXPECT_EQ(d.result(), pelmora::kIdOk);
  EXPECT_EQ(camera.recordSide.back(), "32 4092 104");
  EXPECT_EQ(camera.recordSide.size(), 3u);
}

TEST_F(CustomLutDialog, OkRefusesInvalidFields) {
  CCustomLutDlg2& d = Open("0 4095 100", 12);
  d.show();
  const std::pair<int, const char*> bad[] = {
      {CCustomLutDlg2::kIdUpperEdit, "5000"}, {CCustomLutDlg2::kIdLowerEdit, "4095"}, {CCustomLutDlg2::kIdGammaEdit, "1.2.3"}};
  for (const auto& [id, text] : bad) {
    CustomLutType(d, id, text);
    d.OnOK();
    EXPECT_EQ(d.result(), 0) << text;
    EXPECT_EQ(d.focusWidget(), pelmora::ControlWidget(&d, id)) << text;
    EXPECT_TRUE(pelmora::Control<QLineEdit>(&d, id)->hasSelectedText());
    // Put the field back.
    CustomLutType(d, id, id == CCustomLutDlg2::kIdGammaEdit ? "1.00" : id == CCustomLutDlg2::kIdUpperEdit ? "4095" : "0");
  }
  d.OnOK();
  EXPECT_EQ(d.result(), pelmora::kIdOk);
}

TEST_F(CustomLutDialog, EnterCommitsTheEditAndEscapeKeepsTheDialogOpen) {
  CCustomLutDlg2& d = Open("0 4092 100", 12);
  d.show();
  auto key = [](QWidget* target, int k) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
  };
  const struct {
    int id;
    const char* typed;
    const char* shown;
    const char* sent;
  } cases[] = {
      {CCustomLutDlg2::kIdUpperEdit, "5000", "4095", "0 4095 100"},
      {CCustomLutDlg2::kIdGammaEdit, "2.5", "2.50", "0 4095 250"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    QWidget* edit = pelmora::ControlWidget(&d, c.id);
    edit->setFocus();
    CustomLutType(d, c.id, c.typed);
    key(edit, Qt::Key_Return);
    EXPECT_EQ(CustomLutEdit(d, c.id), c.shown);
    EXPECT_EQ(camera.recordSide.back(), c.sent);
    EXPECT_EQ(d.result(), 0);
  }
  const size_t sends = camera.recordSide.size();
  key(pelmora::ControlWidget(&d, CCustomLutDlg2::kIdLowerEdit), Qt::Key_Escape);
  key(&d, Qt::Key_Escape);
  EXPECT_EQ(d.result(), 0);
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(camera.recordSide.size(), sends);
}

TEST_F(CustomLutDialog, RightDragOfTheMiddleHandleShiftsBothAndSendsAtRelease) {
  CCustomLutDlg2& d = Open("400 3600 100", 12);
  d.resize(d.sizeHint());
  d.grab();  // paints, placing the handles
  const platform::gdi::POINT mid = d.graph.m_midPt;
  d.OnButtonDown(mid, false);
  ASSERT_EQ(d.dragKind, pelmora::GammaGraph::kShift);
  const int plotWidth = d.graph.m_plot.right - d.graph.m_plot.left;
  for (int dx = 5; dx <= 20; dx += 5) d.OnMouseMove({mid.x + dx, mid.y}, false, true);
  EXPECT_TRUE(camera.recordSide.empty());
  const int moved = d.lower - 400;
  EXPECT_EQ(moved, 4 * (5 * 4095 / plotWidth));
  EXPECT_EQ(d.upper - 3600, moved);
  d.OnButtonUp({mid.x + 20, mid.y}, false);
  EXPECT_EQ(camera.recordSide,
            (std::vector<std::string>{std::to_string(400 + moved) + " " + std::to_string(3600 + moved) + " 100"}));
  // A left press on the middle handle drags the gamma instead.
  d.grab();
  d.OnButtonDown(d.graph.m_midPt, true);
  EXPECT_EQ(d.dragKind, pelmora::GammaGraph::kMiddle);
}

TEST_F(CustomLutDialog, RefusedChangeShowsTheLastAppliedValues) {
  CCustomLutDlg2& d = Open("0 4092 100", 10);
  CustomLutType(d, CCustomLutDlg2::kIdUpperEdit, "800");
  d.OnUpperCommitted();
  ASSERT_EQ(camera.recordSide.back(), "0 3200 100");
  camera.refuse = true;
  CustomLutType(d, CCustomLutDlg2::kIdLowerEdit, "300");
  d.OnLowerCommitted();
  d.OnInvertedClicked(true);
  EXPECT_EQ(camera.recordSide.size(), 3u);
  EXPECT_EQ(CustomLutEdit(d, CCustomLutDlg2::kIdLowerEdit), "0");
  EXPECT_EQ(CustomLutEdit(d, CCustomLutDlg2::kIdUpperEdit), "800");
  EXPECT_FALSE(pelmora::Control<QCheckBox>(&d, CCustomLutDlg2::kIdInverted)->isChecked());
  EXPECT_EQ(d.lut.BlackLevel(), 0);
  EXPECT_EQ(d.lut.WhiteLevel(), 800);
  // The next change tries again.
  camera.refuse = false;
  CustomLutType(d, CCustomLutDlg2::kIdLowerEdit, "300");
  d.OnLowerCommitted();
  EXPECT_EQ(camera.recordSide.back(), "1200 3200 100");
}

TEST(CustomLutFactory, FrameAndGridRequestsOpenTheDialogAndOtherCellsPassOn) {
  using pelmora::DevDialog;
  const pelmora::DevDialogRunner savedLut = pelmora::FindDevDialogRunner(DevDialog::CustomLut);
  const pelmora::DevDialogRunner savedGrid = pelmora::FindDevDialogRunner(DevDialog::GridCell);
  std::vector<std::string> passedOn;
  pelmora::RegisterDevDialog(DevDialog::GridCell, [&](const pelmora::DevDialogRequest& r) {
    passedOn.push_back(r.text);
    return pelmora::DevDialogResult{};
  });
  pelmora::RegisterCustomLutDialogs();

  class GridCamera : public CustomLutTestCamera {
   public:
    CCustomLutParam GetCustomLut() override { return CCustomLutParam(std::string_view("100 2000 120")); }
    std::string GetDepthText() override { return "12bit"; }
  } camera;
  std::vector<std::pair<int, int>> opened;  // (mode, upper) of each dialog run
  pelmora::UiHooks hooks = pelmora::GetUiHooks();
  hooks.runModal = [&](QDialog& dialog) {
    auto& lut = dynamic_cast<CCustomLutDlg2&>(dialog);
    opened.emplace_back(lut.mode, lut.upper);
    lut.OnOK();
    return lut.result();
  };
  {
    pelmora::ScopedUiHooks scoped(hooks);
    pelmora::DevDialogRequest frame;
    frame.dialog = DevDialog::CustomLut;
    frame.doc = &camera;
    frame.option = CCustomLutDlg2::kModeRecord;
    frame.text = "0 4092 100";
    frame.list = {"10"};
    EXPECT_EQ(pelmora::RunDevDialog(frame).code, pelmora::kIdOk);
    pelmora::DevDialogRequest cell;
    cell.dialog = DevDialog::GridCell;
    cell.text = "CCustomLutDlg2";
    cell.docs = {&camera};
    cell.cellId = CCustomLutDlg2::kModeLive;
    EXPECT_EQ(pelmora::RunDevDialog(cell).code, pelmora::kIdOk);
    cell.text = "CRadioBtnDlg";
    pelmora::RunDevDialog(cell);
  }
  EXPECT_EQ(opened, (std::vector<std::pair<int, int>>{{CCustomLutDlg2::kModeRecord, 1023}, {CCustomLutDlg2::kModeLive, 2000}}));
  EXPECT_EQ(passedOn, (std::vector<std::string>{"CRadioBtnDlg"}));
  pelmora::RegisterDevDialog(DevDialog::CustomLut, savedLut);
  pelmora::RegisterDevDialog(DevDialog::GridCell, savedGrid);
}

TEST_F(CustomLutDialog, Screenshot) {
  CCustomLutDlg2& d = Open("400 3600 180", 12);
  d.show();
  const QString dir = qEnvironmentVariable("TORMAVEX_TEST_OUTPUT");
  if (dir.isEmpty()) GTEST_SKIP() << "no test output folder";
  QDir().mkpath(dir);
  EXPECT_TRUE(d.grab().save(dir + QStringLiteral("/custom_lut_dialog.png")));
}

}  // namespace
}  // namespace setdlg_test
