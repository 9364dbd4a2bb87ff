// The custom frame dialog: limits over several cameras, the checks and their corrections, OK,
// Cancel, the view angle display and the variable-rate button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "FrameSettingTestDoc.h"
#include "common/ui/DialogControls.h"
#include "common/ui/UiHooks.h"
#include "pelmora/camparam/KeywordTexts.h"
#include "pelmora/devdoc/docparams/FszChecks.h"
#include "pelmora/setdlg/CustomFrameSelectDlg.h"
#include "pelmora/setdlg/CustomFrameSetDlg.h"
#include "pelmora/setdlg/FrameSettingCameras.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace {

using framedlg_test::FrameTestDoc;
using pelmora::Control;
using pelmora::ControlText;
using pelmora::CustomFrameSetDlg;
using pelmora::LoadString;
namespace pw = platform::window;

constexpr const char* kTableTall = "1 1000 1000 1024x1024 0 1024 1024 0,2 2000 2000 512x512 0 512 512 0";
constexpr const char* kTableLow = "1 1000 1000 1024x512 0 512 1024 0,2 5000 5000 512x256 0 256 512 0";

struct CustomFrameFixture {
  FrameTestDoc a{"100"}, b{"200"};
  std::unique_ptr<CustomFrameSetDlg> dialog;
  pelmora::FrameSettingHosts saved = pelmora::CurrentFrameSettingHosts();

  CustomFrameFixture() {
    a.table = kTableTall;
    b.table = kTableLow;
    for (FrameTestDoc* d : {&a, &b}) {
      d->customRate = 1000;
      d->customWidth = 512;
      d->customHeight = 512;
    }
  }
  ~CustomFrameFixture() { pelmora::CurrentFrameSettingHosts() = saved; }

  void Open(std::vector<pelmora::CDevCtlDoc*> docs, int priority = 1) {
    dialog = std::make_unique<CustomFrameSetDlg>(priority, docs, 0);
    dialog->SetCustomValues(1000, 512, 512, 0);
    dialog->SetOpeningState(0, 1000, 512, 512);
    dialog->EnsureInitialised();
  }
  void Enter(int rate, int width, int height) {
    dialog->WriteEntries(rate, width, height);
    dialog->Recalculate();
  }
  std::string Error() const { return ControlText(dialog.get(), CustomFrameSetDlg::kIdError); }
  std::vector<std::string> Items(int id) const {
    std::vector<std::string> out;
    auto* combo = Control<QComboBox>(dialog.get(), id);
    for (int i = 0; i < combo->count(); ++i) out.push_back(combo->itemText(i).toStdString());
    return out;
  }
};

TEST(CustomFrameSetDlg, LimitsOfTwoCamerasAndTheCorrectionOnOk) {
  CustomFrameFixture f;
  f.Open({&f.a, &f.b});
  // The smallest of the tallest heights bounds the height list; the rates stop at the lower
  // camera maximum.
  EXPECT_EQ(f.dialog->maxHeight, 512);
  EXPECT_EQ(f.dialog->maxWidth, 1024);
  EXPECT_EQ(f.dialog->maxRate, 2000);
  EXPECT_EQ(f.Items(CustomFrameSetDlg::kIdHeight), (std::vector<std::string>{"256", "512"}));
  EXPECT_EQ(f.Items(CustomFrameSetDlg::kIdRate), (std::vector<std::string>{"1000", "2000"}));
  f.Enter(1000, 512, 512);
  EXPECT_EQ(f.Error(), "");
  EXPECT_FALSE(ControlText(f.dialog.get(), CustomFrameSetDlg::kIdRecTime).empty());

  f.Enter(1000, 512, 1024);
  EXPECT_EQ(f.Error(), LoadString(4148));
  pw::MessageBoxScript script;
  script.answer(pelmora::kIdYes);
  EXPECT_FALSE(f.dialog->DoOK());
  ASSERT_EQ(script.calls().size(), 1u);
  EXPECT_EQ(script.calls()[0].text, LoadString(4147));
  EXPECT_EQ(ControlText(f.dialog.get(), CustomFrameSetDlg::kIdHeight), "512");
  EXPECT_EQ(f.Error(), "");
}

// One recording fills one memory segment: the time shown is what the smallest segment holds,
// not the whole memory.
TEST(CustomFrameSetDlg, TheRecordingTimeIsWhatOneMemorySegmentHolds) {
  CustomFrameFixture f;
  f.a.memory = 4096;  // four segments of 1024 MB
  f.a.segments = 4;
  f.b.memory = 2048;  // one segment of 2048 MB
  f.Open({&f.a, &f.b});
  f.Enter(1000, 512, 512);
  ASSERT_EQ(f.Error(), "");
  // 1024 x 2^23 / (64 + 512 x 512) / (1000 x 8) seconds; taking each camera's whole memory, the
  // smaller one (2048 MB) would give 8.190000.
  EXPECT_EQ(ControlText(f.dialog.get(), CustomFrameSetDlg::kIdRecTime), "4.095000");
}

TEST(CustomFrameSetDlg, InvalidEntriesAreRefusedAndCorrected) {
  struct Case {
    const char* name;
    const char* rate;
    const char* width;
    std::string wantWidth;
  };
  const Case cases[] = {
      {"zero rate", "0", "512", "512"},
      {"text rate", "abc", "512", "512"},
      {"width off the step", "1000", "1000", "992"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CustomFrameFixture f;
    f.Open({&f.a});
    Control<QComboBox>(f.dialog.get(), CustomFrameSetDlg::kIdRate)->setEditText(c.rate);
    Control<QComboBox>(f.dialog.get(), CustomFrameSetDlg::kIdWidth)->setEditText(c.width);
    f.dialog->Recalculate();
    EXPECT_EQ(f.Error(), LoadString(4148));
    pw::MessageBoxScript script;
    script.answer(pelmora::kIdNo);
    EXPECT_FALSE(f.dialog->DoOK());  // stays open
    ASSERT_EQ(script.calls().size(), 1u);
    EXPECT_EQ(script.calls()[0].text, LoadString(4147));
    EXPECT_EQ(ControlText(f.dialog.get(), CustomFrameSetDlg::kIdWidth), c.wantWidth);
    EXPECT_TRUE(f.a.sets.empty());
  }
}

TEST(CustomFrameSetDlg, EvenRateOfTheStraddlingDa8) {
  FrameTestDoc da8("300", "qv8");
  da8.table = kTableTall;
  da8.wFrame = true;
  CustomFrameSetDlg dialog(1, {&da8}, 0);
  dialog.EnsureInitialised();
  EXPECT_TRUE(dialog.evenRate);
  for (auto [in, out] : {std::pair{5001, 5000}, std::pair{80, 100}, std::pair{4000, 4000}}) {
    int32_t rate = in, width = 512, height = 512;
    std::string message;
    EXPECT_EQ(dialog.CheckRanges(rate, width, height, message), in == out) << in;
    EXPECT_EQ(rate, out) << in;
  }
}

TEST(CustomFrameSetDlg, EnterRecalculatesWithoutClosing) {
  CustomFrameFixture f;
  f.Open({&f.a});
  f.dialog->show();
  auto* width = Control<QComboBox>(f.dialog.get(), CustomFrameSetDlg::kIdWidth);
  width->setEditText("1000");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(width->lineEdit(), &enter);
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(f.dialog.get(), &escape);
  QApplication::processEvents();
  EXPECT_TRUE(f.dialog->isVisible());
  EXPECT_EQ(f.Error(), LoadString(4148));
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    std::filesystem::create_directories(out);
    f.Enter(1000, 512, 512);
    EXPECT_TRUE(f.dialog->grab().save(QString::fromStdString(std::string(out) + "/custom-frame-dialog.png")));
  }
  f.dialog->hide();
}

TEST(CustomFrameSetDlg, OkWritesEachCameraOnceAndReportsARefusal) {
  CustomFrameFixture f;
  FrameTestDoc head("100");  // the same camera as a
  head.table = kTableTall;
  f.Open({&f.a, &head, &f.b});
  f.Enter(1000, 512, 256);
  EXPECT_TRUE(f.dialog->DoOK());
  EXPECT_EQ(f.a.sets, (std::vector<std::string>{"Custom=1000 512x256", "CustomMode=ON"}));
  EXPECT_TRUE(head.sets.empty());
  EXPECT_EQ(f.b.sets, (std::vector<std::string>{"Custom=1000 512x256", "CustomMode=ON"}));
  EXPECT_EQ(f.dialog->customHeight, 256);

  // A camera that refuses keeps the dialog open, with the refusal on the error line.
  f.b.refuse.insert("Custom");
  f.Enter(1000, 256, 256);
  EXPECT_FALSE(f.dialog->DoOK());
  EXPECT_EQ(f.Error(), LoadString(4148));
}

TEST(CustomFrameSetDlg, CancelPutsTheOpeningFrameAndVariableRateBack) {
  for (const std::string opening : {"ON", "OFF"}) {
    SCOPED_TRACE(opening);
    CustomFrameFixture f;
    f.a.hasTrec = true;
    f.a.trecSwitch = opening;
    f.Open({&f.a});
    EXPECT_EQ(Control<QPushButton>(f.dialog.get(), CustomFrameSetDlg::kIdVariableRate)->isChecked(), opening == "ON");
    // The camera changes while the dialog is open.
    f.a.trecSwitch = opening == "ON" ? "OFF" : "ON";
    f.a.SetRecordRateText("2000");
    f.a.sets.clear();
    EXPECT_TRUE(f.dialog->DoCancel());
    EXPECT_EQ(f.a.trecSwitch, opening);
    EXPECT_EQ(f.a.GetRecRateText(), "1000");
    EXPECT_EQ(Control<QPushButton>(f.dialog.get(), CustomFrameSetDlg::kIdVariableRate)->isChecked(), opening == "ON");
  }
}

// A camera with frame straddling switched on.
class CfStraddlingDoc : public FrameTestDoc {
 public:
  using FrameTestDoc::FrameTestDoc;
  std::string GetWFrameText() override { return "ON"; }
};

TEST(CustomFrameSetDlg, SwitchingTheVariableRateOffAndAnsweringNoKeepsItOn) {
  // With straddling on, a custom frame at an odd rate below 100 fps is no straddling frame once
  // the variable rate is off: switching it off asks first, and No leaves the camera as it was.
  pelmora::FrameSettingHosts saved = pelmora::CurrentFrameSettingHosts();
  CfStraddlingDoc doc;
  doc.table = kTableTall;
  doc.hasWFrame = true;
  doc.wFrame = true;
  doc.hasTrec = true;
  doc.trecSwitch = "ON";
  CustomFrameSetDlg dialog(1, {&doc}, 0);
  dialog.SetCustomValues(1000, 512, 512, 0);
  dialog.SetOpeningState(0, 1000, 512, 512);
  dialog.EnsureInitialised();
  auto* button = Control<QPushButton>(&dialog, CustomFrameSetDlg::kIdVariableRate);
  ASSERT_TRUE(button->isChecked());
  dialog.WriteEntries(99, 512, 512);
  doc.sets.clear();

  pw::MessageBoxScript boxes;
  pelmora::SetCamParamTextSource([](int id) { return LoadString(id, pelmora::kLangEnglish); });
  std::vector<std::string> questions;
  pelmora::SetFszQuestion([&questions](QWidget*, const std::string&, const std::string& message, const std::string&,
                                       const std::string&) {
    questions.push_back(message);
    return 2;  // the second button: No
  });
  button->setChecked(false);
  dialog.OnVariableRate();
  pelmora::SetFszQuestion(nullptr);
  pelmora::SetCamParamTextSource(nullptr);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(doc.trecSwitch, "ON");
  EXPECT_TRUE(button->isChecked());
  for (const std::string& set : doc.sets) EXPECT_NE(set.rfind("TrecSwitch=", 0), 0u) << set;
  // The frame the camera had before the button was pressed.
  EXPECT_FALSE(doc.customOn);
  EXPECT_EQ(doc.GetRecRateText(), "1000");
  EXPECT_EQ(doc.GetFrameSizeText(), "512x512");
  EXPECT_TRUE(boxes.calls().empty());
  EXPECT_TRUE(Control<QPushButton>(&dialog, pelmora::kIdOk)->isEnabled());
  pelmora::CurrentFrameSettingHosts() = saved;
}

// ---- view angle display from the custom frame dialog ----

TEST(CustomFrameSetDlg, ViewAngleRefusals) {
  struct Case {
    const char* name;
    int cameras;
    const char* state;
    bool live;
    int message;
  };
  const Case cases[] = {
      {"two cameras", 2, "VIEW", true, 296},
      {"not in VIEW", 1, "READY", true, 294},
      {"no live image", 1, "VIEW", false, 325},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CustomFrameFixture f;
    f.a.m_strState = c.state;
    pelmora::FrameSettingHosts& h = pelmora::CurrentFrameSettingHosts();
    h.waitLiveImage = [&c](pelmora::CDevCtlDoc*, int) { return c.live; };
    h.setLiveViewMode = [](pelmora::CDevCtlDoc*, const std::string&) { return true; };
    if (c.cameras == 2) f.Open({&f.a, &f.b});
    else f.Open({&f.a});
    f.Enter(2000, 512, 256);
    pw::MessageBoxScript script;
    f.dialog->OnViewAngle();
    ASSERT_EQ(script.calls().size(), 1u);
    EXPECT_EQ(script.calls()[0].text, LoadString(c.message));
    // The cameras have their opening frame again (or were never touched).
    EXPECT_EQ(f.a.GetRecRateText(), "1000");
    EXPECT_EQ(f.a.GetFrameSizeText(), "512x512");
    EXPECT_EQ(f.a.customRate, 1000);
    EXPECT_EQ(f.a.customHeight, 512);
    EXPECT_TRUE(pelmora::IsControlEnabled(f.dialog.get(), pelmora::kIdOk));
  }
}

TEST(CustomFrameSetDlg, ViewAngleDialogRunsOverTheLiveImage) {
  CustomFrameFixture f;
  pelmora::FrameSettingHosts& h = pelmora::CurrentFrameSettingHosts();
  std::vector<std::string> modes;
  h.waitLiveImage = [](pelmora::CDevCtlDoc*, int) { return true; };
  h.setLiveViewMode = [&](pelmora::CDevCtlDoc*, const std::string& m) {
    modes.push_back(m);
    return true;
  };
  h.liveImage = [](pelmora::CDevCtlDoc*) {
    QImage image(1024, 1024, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
  };
  f.Open({&f.a});
  f.Enter(1000, 512, 512);
  pelmora::UiHooks hooks = pelmora::GetUiHooks();
  hooks.runModal = [](QDialog& d) {
    auto& va = dynamic_cast<pelmora::CustomFrameSelectDlg&>(d);
    EXPECT_EQ(va.imageWidth, 512);
    va.MouseDown({600, 600});
    va.MouseMove({0, 0});  // beyond the border: the whole image
    va.MouseUp({0, 0});
    return pelmora::kIdOk;
  };
  pelmora::ScopedUiHooks scoped(hooks);
  f.dialog->OnViewAngle();
  QApplication::processEvents();
  EXPECT_EQ(f.a.customRate, 1000);
  EXPECT_EQ(ControlText(f.dialog.get(), CustomFrameSetDlg::kIdWidth), "1024");
  EXPECT_EQ(ControlText(f.dialog.get(), CustomFrameSetDlg::kIdHeight), "1024");
  EXPECT_EQ(modes, (std::vector<std::string>{"ON", "OFF"}));
  EXPECT_EQ(f.dialog->viewAngleOpen, 0);
}

}  // namespace
