// The parameter list bars: the groups disabled at creation and switched together, the icons,
// the controls of the two layouts and the fixed sizes; samples of both bars.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QWidget>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "pelmora/shell/ParamList.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {
namespace {

QWidget* ParamControl(const CParamList& bar, int id) {
  return bar.findChild<QWidget*>(QStringLiteral("id%1").arg(id));
}

// Ids of the bar's controls that are disabled.
std::set<int> DisabledIds(const CParamList& bar) {
  std::set<int> ids;
  for (QWidget* w : bar.findChildren<QWidget*>()) {
    const QString name = w->objectName();
    bool ok = false;
    const int id = name.startsWith("id") ? name.mid(2).toInt(&ok) : 0;
    if (ok && !w->isEnabled()) ids.insert(id);
  }
  return ids;
}

TEST(ParamList, GroupsStartDisabledAndSwitchTogether) {
  const std::set<int> docked = {1361, 1362, 1398, 1400, 1363, 1364, 1375, 1365, 1367, 1369, 1368, 1371, 1366};
  const std::set<int> floating = {1352, 1353, 1354, 1397, 1399, 1372, 1355, 1374, 1356, 1358, 1360, 1359,
                                  1370, 1357, 1567, 1780, 1927, 1569, 1570, 1581, 1579, 1580, 1571, 1799};
  for (bool isFloating : {false, true}) {
    SCOPED_TRACE(isFloating ? "floating" : "docked");
    CParamList bar(isFloating);
    ASSERT_EQ(bar.Create(nullptr, false), 0);
    EXPECT_EQ(bar.BarId(), isFloating ? 376 : 132);
    const std::set<int>& group = isFloating ? floating : docked;
    EXPECT_EQ(DisabledIds(bar), group);
    if (isFloating) {
      bar.EnableFloatingControls(true);
    } else {
      bar.EnableDockedControls(true);
    }
    EXPECT_TRUE(DisabledIds(bar).empty());
    if (isFloating) {
      bar.EnableFloatingControls(false);
    } else {
      bar.EnableDockedControls(false);
    }
    EXPECT_EQ(DisabledIds(bar), group);
  }
}

TEST(ParamList, LayoutsIconsAndSizes) {
  struct Case {
    bool floating;
    bool jd;
    std::set<int> shown;
    std::set<int> hidden;
  } cases[] = {
      {false, false, {1398, 1400}, {1892, 1891, 1122, 1123, 1573}},
      {false, true, {1892, 1891, 1122, 1123, 1573}, {1398, 1400}},
      {true, false, {1397, 1399, 1799}, {1892, 1891, 1122, 1123, 1573}},
      {true, true, {1892, 1891, 1122, 1123, 1573}, {1397, 1399, 1799}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.floating ? "floating" : "docked") + (c.jd ? " jd" : ""));
    CParamList bar(c.floating);
    ASSERT_EQ(bar.Create(nullptr, c.jd), 0);
    for (int id : c.shown) {
      ASSERT_NE(ParamControl(bar, id), nullptr) << id;
      EXPECT_FALSE(ParamControl(bar, id)->isHidden()) << id;
    }
    for (int id : c.hidden) {
      ASSERT_NE(ParamControl(bar, id), nullptr) << id;
      EXPECT_TRUE(ParamControl(bar, id)->isHidden()) << id;
    }
    // Every check box listed for an icon carries it.
    const int iconControl = c.floating ? 1581 : 1375;
    auto* button = qobject_cast<QAbstractButton*>(ParamControl(bar, iconControl));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->icon().isNull());
    EXPECT_EQ(button->property("iconId").toInt(), c.floating ? 415 : 201);
  }

  CParamList plain(true), jd(true), docked(false);
  plain.Create(nullptr, false);
  jd.Create(nullptr, true);
  docked.Create(nullptr, false);
  // The JD-series compatible column is shorter; the frame's layout gets the same size
  // whatever it asks for.
  EXPECT_LT(jd.CalcFixedLayout().height(), plain.CalcFixedLayout().height());
  EXPECT_EQ(jd.CalcFixedLayout().width(), plain.CalcFixedLayout().width());
  EXPECT_EQ(docked.CalcFixedLayout(true, false), docked.CalcFixedLayout(false, true));
  EXPECT_GT(docked.CalcFixedLayout().width(), docked.CalcFixedLayout().height());
  EXPECT_EQ(plain.windowTitle(), "Control");

  plain.ShowRateSizeRadios(false);
  EXPECT_TRUE(ParamControl(plain, 1579)->isHidden());
  EXPECT_TRUE(ParamControl(plain, 1580)->isHidden());
  docked.ShowRateSizeRadios(true);  // the docked bar has none: nothing happens

  EXPECT_EQ(SetDlgItemIcon(&docked, 201, 9999), 0);  // no such control
  EXPECT_EQ(SetDlgItemIcon(&docked, 9999, 1375), 0);  // no such icon
  EXPECT_EQ(SetDlgItemIcon(nullptr, 201, 1375), 0);

  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    QDir().mkpath(out);
    docked.EnableDockedControls(true);
    plain.ShowRateSizeRadios(true);
    docked.show();
    plain.show();
    docked.grab().save(QString::fromUtf8(out) + "/param-list-docked.png");
    plain.grab().save(QString::fromUtf8(out) + "/param-list-floating.png");
  }
}

// The user's choices in the bar's combo boxes and clicks on its check boxes and radios go to the
// command routing as the control's id; the camera window filling a combo sends nothing.
TEST(ParamList, ControlNotificationsAreRoutedByTheirIds) {
  for (bool isFloating : {false, true}) {
    SCOPED_TRACE(isFloating ? "floating" : "docked");
    CParamList bar(isFloating);
    ASSERT_EQ(bar.Create(nullptr, false), 0);
    isFloating ? bar.EnableFloatingControls(true) : bar.EnableDockedControls(true);
    std::vector<int> routed;
    bar.commandSink = [&](int id) { routed.push_back(id); };

    const int comboId = isFloating ? 1353 : 1362;
    auto* combo = qobject_cast<QComboBox*>(ParamControl(bar, comboId));
    ASSERT_NE(combo, nullptr);
    combo->addItems({"500", "1000"});
    combo->setCurrentIndex(1);  // filled by the camera window: no notification
    EXPECT_TRUE(routed.empty());
    emit combo->activated(0);  // the user's choice

    const int checkId = isFloating ? 1370 : 1371;
    auto* check = qobject_cast<QAbstractButton*>(ParamControl(bar, checkId));
    ASSERT_NE(check, nullptr);
    check->click();
    std::vector<int> expected{comboId, checkId};
    if (isFloating) {
      auto* radio = qobject_cast<QAbstractButton*>(ParamControl(bar, 1580));
      ASSERT_NE(radio, nullptr);
      radio->click();
      expected.push_back(1580);
    }
    EXPECT_EQ(routed, expected);
  }
}

}  // namespace
}  // namespace pelmora

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  pelmora::SetCurrentLanguage(pelmora::kLangEnglish);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
