// The quick-select picker of the camera grid: value lists, clicks applying at once, Cancel.
#include <gtest/gtest.h>

#include <QDir>
#include <QRadioButton>

#include "common/ui/DialogControls.h"
#include "common/ui/UiHooks.h"
#include "pelmora/setdlg/RadioBtnDlg.h"
#include "pelmora/setdlg/tests/PickerTestDoc.h"
#include "platform/window/MessageBox.h"

namespace picker_test {
namespace {

using namespace pelmora;
namespace pw = platform::window;

constexpr int kColumn = 12;  // chroma: a column without a picker of its own
constexpr int kCaption = 60;

std::vector<std::string> Strings(std::initializer_list<const char*> list) { return {list.begin(), list.end()}; }

TEST(RadioBtnDlg, ValueListAndTheValueInForce) {
  struct Case {
    const char* name;
    std::vector<std::string> list;
    std::vector<std::string> currents;  // one per camera
    int collective;
    std::vector<std::string> shown;
    int checked;
  } cases[] = {
      {"one camera, value in the list", Strings({"1", "2", "3"}), Strings({"2"}), 0, Strings({"1", "2", "3"}), 1},
      {"one camera, value not in the list", Strings({"1", "2"}), Strings({"7"}), 0, Strings({"1", "2"}), -1},
      {"values compare exactly", Strings({"ON", "OFF"}), Strings({"on"}), 0, Strings({"ON", "OFF"}), -1},
      {"only the first \"---\" goes", Strings({"---", "A", "---", "B"}), Strings({"B"}), 0,
       Strings({"A", "---", "B"}), 2},
      {"collective: merged lists, none checked", Strings({"1", "2"}), Strings({"1", "1"}), 1, Strings({"1", "2", "3"}),
       -1},
  };
  for (const Case& c : cases) {
    ScopedPickerHosts hosts;
    std::vector<PickerDoc> docs(c.currents.size());
    std::vector<CDevCtlDoc*> pointers;
    for (size_t i = 0; i < docs.size(); ++i) {
      docs[i].lists[kColumn] = c.list;
      docs[i].values[kColumn] = c.currents[i];
      pointers.push_back(&docs[i]);
    }
    if (c.collective) docs.back().lists[kColumn] = Strings({"2", "3"});
    GridDouble grid;
    const PickerGridLink link = grid.Link();
    CRadioBtnDlg picker(kCaption, kColumn, pointers, c.collective, &link);
    picker.EnsureInitialised();
    EXPECT_EQ(picker.Values(), c.shown) << c.name;
    ASSERT_EQ(picker.ButtonCount(), static_cast<int>(c.shown.size())) << c.name;
    EXPECT_EQ(picker.GetCheckedIndex(), c.checked) << c.name;
    EXPECT_EQ(picker.GetButtonText(0), c.shown.front()) << c.name;
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("Chroma")) << c.name;
    EXPECT_EQ(ControlText(&picker, CRadioBtnDlg::kIdHeading),
              c.collective ? "OnlineSetup(Collective)" : "OnlineSetup(Individual)")
        << c.name;
  }
}

TEST(RadioBtnDlg, ShownOnlyWithTwoValues) {
  PickerDoc doc;
  doc.lists[kColumn] = Strings({"---", "ONLY"});
  int shown = 0;
  UiHooks h = GetUiHooks();
  h.runModal = [&shown](QDialog&) {
    ++shown;
    return kIdOk;
  };
  ScopedUiHooks hooks(h);
  GridDouble grid;
  const PickerGridLink link = grid.Link();
  CRadioBtnDlg one(kCaption, kColumn, {&doc}, 0, &link);
  EXPECT_EQ(one.DoModal(), kIdCancel);
  EXPECT_EQ(shown, 0) << "a single value: the picker does not open";
  doc.lists[kColumn] = Strings({"A", "B"});
  CRadioBtnDlg two(kCaption, kColumn, {&doc}, 0, &link);
  EXPECT_EQ(two.DoModal(), kIdOk);
  EXPECT_EQ(shown, 1);
}

TEST(RadioBtnDlg, ClickAppliesToEveryCameraAndReportsTheFirstErrorOnce) {
  ScopedPickerHosts hosts;
  PickerDoc a, b, c;
  for (PickerDoc* d : {&a, &b, &c}) {
    d->lists[kColumn] = Strings({"1", "2", "3"});
    d->values[kColumn] = "1";
  }
  a.m_tableEntry.name = "CamA";
  a.refuse.insert(kColumn);  // refuses without a text from the control bar
  b.refuse.insert(kColumn);
  ParamResultBar bar;
  bar.errors[&b] = "camera B refused";
  bar.errors[&c] = "camera C refused";
  GridDouble grid;
  const PickerGridLink link = grid.Link();
  CRadioBtnDlg picker(kCaption, kColumn, {&a, &b, &c}, 1, &link);
  picker.EnsureInitialised();
  pw::MessageBoxScript boxes;
  picker.ClickValue(2);
  for (PickerDoc* d : {&a, &b, &c}) EXPECT_EQ(d->sets, Strings({"12=3"}));
  EXPECT_EQ(grid.updated, std::vector<CDevCtlDoc*>{&c}) << "the refusing cameras' rows are not redrawn";
  ASSERT_EQ(boxes.calls().size(), 1u) << "one report for the click";
  EXPECT_EQ(boxes.calls()[0].text, "CamA: the camera did not accept the value.");
  EXPECT_EQ(grid.notices, std::vector<bool>{false});
  EXPECT_EQ(picker.GetCheckedIndex(), 2) << "several cameras: the clicked value is checked whatever they answered";
  EXPECT_TRUE(picker.isEnabled()) << "unlocked after the write";

  // A click on the button already checked writes the value again; the control bar's text is
  // the report when it has one.
  a.refuse.clear();
  picker.ClickValue(2);
  EXPECT_EQ(a.sets, Strings({"12=3", "12=3"}));
  ASSERT_EQ(boxes.calls().size(), 2u);
  EXPECT_EQ(boxes.calls()[1].text, "camera B refused");
}

TEST(RadioBtnDlg, OneCameraRefusingKeepsTheCheckMarkAndOfflineWritesTheParameterSet) {
  PickerDoc doc;
  doc.lists[kColumn] = Strings({"1", "2", "3"});
  doc.values[kColumn] = "1";
  doc.refuse.insert(kColumn);
  GridDouble grid;
  const PickerGridLink link = grid.Link();
  CRadioBtnDlg picker(kCaption, kColumn, {&doc}, 0, &link);
  picker.EnsureInitialised();
  pw::MessageBoxScript boxes;
  picker.ClickValue(1);
  EXPECT_EQ(doc.sets, Strings({"12=2"}));
  EXPECT_EQ(picker.GetCheckedIndex(), 0) << "the check mark returns to the value in force";
  EXPECT_TRUE(grid.updated.empty());
  EXPECT_EQ(boxes.calls().size(), 1u) << "the refusal is reported";

  grid.online = false;
  doc.refuse.clear();
  doc.sets.clear();
  picker.ClickValue(2);
  EXPECT_EQ(doc.sets, Strings({"off12=3"}));
  EXPECT_EQ(picker.GetCheckedIndex(), 2);
}

TEST(RadioBtnDlg, CancelWritesBackTheOpeningValues) {
  ScopedPickerHosts hosts;
  // One camera whose value is in the list: Cancel re-applies it even without a click.
  PickerDoc one;
  one.lists[kColumn] = Strings({"1", "2"});
  one.values[kColumn] = "2";
  GridDouble grid;
  const PickerGridLink link = grid.Link();
  CRadioBtnDlg single(kCaption, kColumn, {&one}, 0, &link);
  single.EnsureInitialised();
  EXPECT_TRUE(single.DoCancel());
  EXPECT_EQ(one.sets, Strings({"12=2"}));
  EXPECT_EQ(grid.refreshes, 1);

  // A value outside the list is in force: nothing to restore.
  one.sets.clear();
  one.values[kColumn] = "9";
  CRadioBtnDlg outside(kCaption, kColumn, {&one}, 0, &link);
  outside.EnsureInitialised();
  EXPECT_TRUE(outside.DoCancel());
  EXPECT_TRUE(one.sets.empty());

  // Collective: after a click every camera gets its own opening value back.
  PickerDoc a, b;
  a.lists[kColumn] = b.lists[kColumn] = Strings({"1", "2", "3"});
  a.values[kColumn] = "1";
  b.values[kColumn] = "3";
  CRadioBtnDlg all(kCaption, kColumn, {&a, &b}, 1, &link);
  all.EnsureInitialised();
  EXPECT_TRUE(all.DoCancel());
  EXPECT_TRUE(a.sets.empty()) << "nothing clicked: nothing restored";
  all.ClickValue(1);
  EXPECT_TRUE(all.DoCancel());
  EXPECT_EQ(a.sets, Strings({"12=2", "12=1"}));
  EXPECT_EQ(b.sets, Strings({"12=2", "12=3"}));
}

TEST(RadioBtnDlg, WarningCancelWritesNothingAndNoGridWritesNothing) {
  PickerDoc doc;
  doc.lists[kColumn] = Strings({"1", "2"});
  doc.values[kColumn] = "1";
  GridDouble grid;
  const PickerGridLink link = grid.Link();

  struct WarnedPicker : CRadioBtnDlg {
    using CRadioBtnDlg::CRadioBtnDlg;
    void Warn(const std::string& text) { m_warningText = text; }
  } warned(kCaption, kColumn, {&doc}, 0, &link);
  warned.Warn("Really?");
  warned.EnsureInitialised();
  pw::MessageBoxScript boxes;
  boxes.answer(pw::IDCANCEL);
  warned.ClickValue(1);
  EXPECT_TRUE(doc.sets.empty());
  EXPECT_EQ(warned.GetCheckedIndex(), 0);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].caption, CRadioBtnDlg::kWarningCaption);
  warned.ClickValue(1);  // the default answer OK
  EXPECT_EQ(doc.sets, Strings({"12=2"}));

  doc.sets.clear();
  CRadioBtnDlg gridless(kCaption, kColumn, {&doc}, 0, nullptr);
  gridless.EnsureInitialised();
  gridless.ClickValue(0);
  EXPECT_TRUE(doc.sets.empty());
  EXPECT_EQ(gridless.GetCheckedIndex(), 1) << "without a grid the value in force stays checked";
}

TEST(RadioBtnDlg, LongListsFillTwoColumnsAndEveryButtonApplies) {
  PickerDoc doc;
  std::vector<std::string> list;
  for (int i = 0; i < 25; ++i) list.push_back(std::to_string(100 * (i + 1)) + "pps");
  doc.lists[kColumn] = list;
  doc.values[kColumn] = "2400pps";
  GridDouble grid;
  const PickerGridLink link = grid.Link();
  CRadioBtnDlg picker(kCaption, kColumn, {&doc}, 0, &link);
  picker.EnsureInitialised();
  ASSERT_EQ(picker.ButtonCount(), 25);
  EXPECT_EQ(picker.Button(24)->objectName(), QStringLiteral("id1320")) << "ids continue in order";
  EXPECT_EQ(picker.GetCheckedIndex(), 23);
  EXPECT_GT(picker.Button(24)->x(), picker.Button(0)->x()) << "the last values stand in a second column";
  EXPECT_EQ(picker.Button(1)->x(), picker.Button(0)->x());
  EXPECT_GT(picker.Button(1)->y(), picker.Button(0)->y());
  for (int index : {21, 24}) {
    doc.sets.clear();
    picker.ClickValue(index);
    EXPECT_EQ(doc.sets, std::vector<std::string>{"12=" + list[static_cast<size_t>(index)]});
    EXPECT_EQ(picker.GetCheckedIndex(), index);
  }

  const QString dir = qEnvironmentVariable("TORMAVEX_TEST_OUTPUT");
  if (!dir.isEmpty()) {
    QDir().mkpath(dir);
    PickerDoc shutter;
    shutter.lists[kColumn] = Strings({"1/60", "1/125", "1/250", "1/500", "1/1000", "CUSTOM"});
    shutter.values[kColumn] = "1/250";
    CRadioBtnDlg shown(55, kColumn, {&shutter}, 0, &link);
    shown.EnsureInitialised();
    shown.grab().save(dir + QStringLiteral("/picker-shutter-one-camera.png"));
    picker.grab().save(dir + QStringLiteral("/picker-two-columns.png"));
  }
}

}  // namespace
}  // namespace picker_test
