// The camera list bar's controls: the state word of the image-quality group, the layout in
// both modes and widths, the bar's size, brightness and contrast texts, tool tips, the
// priority radios and the list's column widths.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "common/ui/UiHooks.h"
#include "pelmora/setdlg/CamCtrl.h"
#include "pelmora/setdlg/ItemListCtrl.h"
#include "pelmora/setdlg/tests/CamListTestDocs.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora::setdlg_test {
namespace {

constexpr int kPanelControls[] = {1026, 1030, 1020, 1018, 1021, 1022, 1320, 1090, 1579, 1580};

std::unique_ptr<CCamCtrl2> MakeBar(int basicMode, int wide, CamCtrlHosts hosts = {}) {
  CItemListCtrl::ResetSharedWidths();
  CamCtrlOptions options;
  options.basicMode = basicMode;
  options.itemToolBarSize = wide;
  auto bar = std::make_unique<CCamCtrl2>(options, std::move(hosts));
  bar->Create();
  return bar;
}

std::string EditText(const CCamCtrl& bar, int id) {
  return static_cast<QLineEdit*>(bar.Control(id))->text().toStdString();
}

TEST(CamCtrlState, PanelControlsFollowBit23AndTheValuesMoveWithIt) {
  auto bar = MakeBar(0, 0);
  EXPECT_EQ(bar->BarState(), 3u);
  for (int id : kPanelControls) EXPECT_FALSE(bar->Control(id)->isEnabled()) << id;

  bar->SetImageQualityValues(-50, 250);
  bar->ModifyBarState(0, 0x800000);
  EXPECT_EQ(bar->BarState(), 0x800003u);
  for (int id : kPanelControls) EXPECT_TRUE(bar->Control(id)->isEnabled()) << id;
  EXPECT_EQ(EditText(*bar, 1020), "-50");
  EXPECT_EQ(EditText(*bar, 1021), "250");

  // Disabling reads the edits back; a value outside its range is told with the range, the
  // edit takes the focus and the exchange ends there (the enabling already done stays).
  platform::window::MessageBoxScript boxes;
  static_cast<QLineEdit*>(bar->Control(1020))->setText("120");
  static_cast<QLineEdit*>(bar->Control(1021))->setText("7000");
  bar->ModifyBarState(0x800000, 0);
  for (int id : kPanelControls) EXPECT_FALSE(bar->Control(id)->isEnabled()) << id;
  EXPECT_EQ(bar->brightness(), 120);
  EXPECT_EQ(bar->contrast(), 250);
  static_cast<QLineEdit*>(bar->Control(1020))->setText("-201");
  bar->ModifyBarState(0, 0);
  EXPECT_EQ(bar->brightness(), 120);
  static_cast<QLineEdit*>(bar->Control(1020))->setText("abc");
  bar->ModifyBarState(0, 0);
  EXPECT_EQ(bar->brightness(), 120);
  std::vector<std::string> told;
  for (const auto& call : boxes.calls()) told.push_back(call.text);
  EXPECT_EQ(told, (std::vector<std::string>{"Please enter an integer between 0 and 6400.",
                                            "Please enter an integer between -200 and 200.",
                                            "Please enter an integer."}));

  bar->ModifyBarState(0, 0xFF000010u);
  EXPECT_EQ(bar->BarState(), 0x13u) << "bits above 23 never reach the word";
}

TEST(CamCtrlState, BrightnessAndContrastTexts) {
  auto bar = MakeBar(0, 0);
  const struct { int16_t raw; const char* shown; } cases[] = {
      {1024, "100"}, {-1024, "-100"}, {5, "1"}, {-5, "-1"}, {0, "0"}, {2048, "200"}};
  for (const auto& c : cases) {
    bar->ShowBrightness(c.raw);
    EXPECT_EQ(EditText(*bar, 1020), c.shown) << c.raw;
    EXPECT_EQ(QString::number(static_cast<QSpinBox*>(bar->Control(1018))->value()).toStdString(), c.shown);
  }
  bar->ShowContrast(640);
  EXPECT_EQ(EditText(*bar, 1021), "640");
  EXPECT_EQ(static_cast<QSpinBox*>(bar->Control(1022))->value(), 640);
}

TEST(CamCtrlLayout, ModesSwapTheirControlsAndBothModeControlsOnlyMove) {
  auto bar = MakeBar(1, 0);
  bar->show();
  const int basicDownloadY = bar->Control(32824)->y();
  for (int id : {1362, 1363, 1365, 1366, 1321}) EXPECT_TRUE(bar->Control(id)->isVisible()) << id;
  for (int id : {1318, 1020, 1021, 1026, 1421, 1126}) EXPECT_FALSE(bar->Control(id)->isVisible()) << id;

  bar->RelayoutForMode(false);
  for (int id : {1362, 1363, 1365, 1366, 1321}) EXPECT_FALSE(bar->Control(id)->isVisible()) << id;
  for (int id : {1318, 1020, 1021, 1026, 1421, 1126}) EXPECT_TRUE(bar->Control(id)->isVisible()) << id;
  for (int id : {1217, 1579, 1580, 32824, 32827}) EXPECT_TRUE(bar->Control(id)->isVisible()) << id;
  EXPECT_NE(bar->Control(32824)->y(), basicDownloadY) << "Download moves with the mode";

  // Download and Format Conversion share the group's width.
  const int g = bar->Control(1408)->width();
  EXPECT_EQ(bar->Control(32824)->width(), g / 2 - 1);
  EXPECT_EQ(bar->Control(32827)->x(), g / 2 + 3);
  EXPECT_EQ(bar->Control(1318)->width(), g + 7);
  EXPECT_EQ(bar->Control(1126)->x(), g / 2 + 3);
  // The black-balance controls belong to the wide layout only.
  EXPECT_FALSE(bar->Control(2090)->isVisible());
}

TEST(CamCtrlLayout, WideLayoutAndBarSize) {
  auto normal = MakeBar(1, 0);
  const QSize normalSize = normal->CalcFixedLayout();
  EXPECT_EQ(normalSize.width(), 4 * CCamCtrl::kDlgFrameX + normal->Control(1408)->width());
  // Superimpose's place in the basic mode decides the height.
  const int groupBottom = normal->Control(1408)->geometry().bottom() + 1;
  EXPECT_EQ(normalSize.height(), 210 + 21 + groupBottom + 2 * CCamCtrl::kDlgFrameY);

  auto wide = MakeBar(1, 1);
  wide->show();
  EXPECT_EQ(wide->CalcFixedLayout().width(), 424);
  EXPECT_EQ(wide->List()->size(), QSize(400, 395));
  EXPECT_EQ(wide->Control(1408)->size(), QSize(410, 435));
  EXPECT_EQ(wide->Control(32871)->width(), 195);
  EXPECT_TRUE(wide->Control(2090)->isVisible());
  EXPECT_EQ(wide->List()->columnWidth(0), 202);
  EXPECT_EQ(wide->List()->columnWidth(1), 42);
  EXPECT_EQ(wide->List()->columnWidth(2), 67);
  EXPECT_EQ(wide->List()->columnWidth(3), 84);
}

TEST(CamCtrlControls, ToolTipsRadiosAndBlackBalance) {
  SetCurrentLanguage(kLangEnglish);
  // A text with a line break shows the part after it; a whole text without one.
  EXPECT_EQ(CCamCtrl::ToolTipText(57601), "Open File");
  EXPECT_EQ(CCamCtrl::ToolTipText(32825), LoadString(32825));
  EXPECT_EQ(CCamCtrl::ToolTipText(999999), "");

  std::vector<int> priorities;
  CamCtrlHosts hosts;
  hosts.setFrameRatePriority = [&](int p) { priorities.push_back(p); };
  auto bar = MakeBar(1, 0, hosts);
  bar->CheckFrameRateOrSize(true);
  auto* rate = static_cast<QRadioButton*>(bar->Control(1579));
  auto* size = static_cast<QRadioButton*>(bar->Control(1580));
  EXPECT_TRUE(rate->isChecked());
  EXPECT_FALSE(size->isChecked());
  bar->SetFrameRatePriority(0);
  EXPECT_TRUE(size->isChecked());
  EXPECT_FALSE(rate->isChecked());
  bar->ModifyBarState(0, CCamCtrl::kPanelEnabledBit);
  rate->click();
  EXPECT_EQ(priorities, (std::vector<int>{1}));

  bar->EnableBlackBalance(true);
  EXPECT_TRUE(bar->Control(2090)->isEnabled());
  bar->EnableSensorGain(false);
  EXPECT_FALSE(bar->Control(2089)->isEnabled());
  bar->EnableSettingControls(true);
  EXPECT_TRUE(bar->Control(1362)->isEnabled());
  bar->EnableControl(424242, true);  // no such control: skipped
}

// In basic mode the camera windows look their setting controls up in this bar first (by id):
// every id of the parameter bar's group found here is a real copy, never a label that would
// hide the parameter bar's control, and the user's changes in the copies reach the active
// window as the control's id.
TEST(CamCtrlControls, SettingCopiesAnswerToTheParameterBarsIds) {
  std::vector<int> routed;
  CamCtrlHosts hosts;
  hosts.routeCommand = [&](int id) { routed.push_back(id); };
  auto bar = MakeBar(1, 0, hosts);
  for (int id : {1361, 1362, 1398, 1400, 1363, 1364, 1375, 1365, 1367, 1369, 1368, 1371, 1366}) {
    QWidget* control = bar->findChild<QWidget*>(QStringLiteral("id%1").arg(id));
    if (control == nullptr) continue;
    EXPECT_TRUE(qobject_cast<QComboBox*>(control) || qobject_cast<QAbstractButton*>(control)) << id;
  }
  EXPECT_FALSE(bar->Control(kIdShutterLabel)->isHidden());
  EXPECT_FALSE(bar->Control(kIdLowLightLabel)->isHidden());

  bar->EnableSettingControls(true);
  auto* rate = qobject_cast<QComboBox*>(bar->Control(1362));
  ASSERT_NE(rate, nullptr);
  rate->addItems({"500", "1000"});
  rate->setCurrentIndex(1);  // filled by the camera window: no notice
  EXPECT_TRUE(routed.empty());
  emit rate->activated(0);
  static_cast<QAbstractButton*>(bar->Control(1371))->click();
  EXPECT_EQ(routed, (std::vector<int>{1362, 1371}));
}

TEST(CamCtrlControls, ColumnWidthsComeFromTheOptionsFile) {
  QTemporaryDir dir;
  const std::string ini = dir.filePath("Pelmora.ini").toStdString();
  {
    std::ofstream out(ini);
    out << "[ItemListWidth]\nItems=6\nItemWidth0=111\nItemWidth1=22\nItemWidth2=33\nItemWidth3=44\n"
           "ItemWidth4=55\nItemWidth5=66\n";
  }
  UiHooks hooks = GetUiHooks();
  hooks.optionsFilePath = [ini] { return ini; };
  ScopedUiHooks scoped(hooks);
  {
    auto bar = MakeBar(1, 0);
    EXPECT_EQ(bar->List()->columnCount(), 4) << "six stored widths change only the four columns";
    EXPECT_EQ(bar->List()->columnWidth(0), 111);
    EXPECT_EQ(bar->List()->columnWidth(3), 44);
    EXPECT_EQ(bar->List()->Titles(), (std::vector<std::string>{"Name", "Type", "CAMERA", "Status"}));
    bar->List()->setColumnWidth(1, 77);
  }  // the bar writes its widths when it goes
  std::ifstream in(ini);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("ItemWidth1=77"), std::string::npos) << text;
  EXPECT_NE(text.find("ItemName0=Name"), std::string::npos) << text;
}

TEST(CamCtrlScreens, BasicAndExpertInBothWidths) {
  const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
  if (!out) GTEST_SKIP() << "no output folder";
  QDir().mkpath(out);
  FileDocStub file("/data/colour-bars.pkv", "pkv");
  CamDocStub camera("WK-A", camlist::kKindWk, true, "READY", "---");
  for (int wide : {0, 1}) {
    for (int basic : {1, 0}) {
      auto bar = MakeBar(basic, wide);
      bar->AddDocument(&camera);
      bar->AddSubRow(&camera, 1);
      bar->AddSubRow(&camera, 2);
      bar->AddDocument(&file);
      bar->resize(bar->CalcFixedLayout());
      bar->show();
      const std::string name = std::string(out) + "/camera-list-" + (basic ? "basic" : "expert") + "-" +
                               (wide ? "wide" : "normal") + ".png";
      EXPECT_TRUE(bar->grab().save(QString::fromStdString(name)));
      bar->RemoveDocumentRow(&camera, 0);
      bar->RemoveDocumentRow(&file, 0);
    }
  }
}

}  // namespace
}  // namespace pelmora::setdlg_test
