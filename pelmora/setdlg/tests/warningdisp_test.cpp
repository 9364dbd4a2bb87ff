// The warning log window and the grid's warning display dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QPlainTextEdit>
#include <QRect>
#include <QScreen>
#include <QScrollBar>

#include <regex>
#include <sstream>

#include "common/ui/DialogControls.h"
#include "common/ui/UiHooks.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/setdlg/WarningDisp.h"
#include "pelmora/setdlg/WarningDispHost.h"
#include "pelmora/setdlg/WarningSetDlg.h"
#include "pelmora/setdlg/tests/CommentDlgTestDoc.h"
#include "pelmora/shell/ShellServices.h"

namespace setdlg_test {
namespace {

using namespace pelmora;

std::vector<std::string> WarningDispLines(const std::string& log) {
  std::vector<std::string> lines;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string WarningDispShown(const CWarningDisp& window) {
  return Control<QPlainTextEdit>(&window, CWarningDisp::kIdLog)->toPlainText().toStdString();
}

const std::regex kWarningDispStamped(R"(\[\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2}\]\[CAM\d\]warning \d+)");

TEST(WarningDisp, KeepsTheNewestLinesEachWithItsTime) {
  CWarningDisp window;
  window.Place(WindowRect{0, 0, 320, 240}, 100);
  for (int i = 0; i < 150; ++i) window.AddWarning("[CAM" + std::to_string(i % 3) + "]warning " + std::to_string(i) + "\n");
  const std::vector<std::string> lines = WarningDispLines(window.LogText());
  ASSERT_EQ(lines.size(), 100u);
  for (const std::string& line : lines) EXPECT_TRUE(std::regex_match(line, kWarningDispStamped)) << line;
  EXPECT_NE(lines.front().find("warning 50"), std::string::npos) << lines.front();
  EXPECT_NE(lines.back().find("warning 149"), std::string::npos) << lines.back();
  EXPECT_EQ(window.LogText().back(), '\n');
  EXPECT_EQ(WarningDispShown(window), window.LogText());

  // Texts without a line break, or with "\r\n", still make one line each.
  CWarningDisp other;
  other.Place(WindowRect{0, 0, 320, 240}, 5);
  other.AddWarning("[CAM1]warning 1");
  other.AddWarning("[CAM2]warning 2\r\n");
  const std::vector<std::string> two = WarningDispLines(other.LogText());
  ASSERT_EQ(two.size(), 2u);
  EXPECT_TRUE(std::regex_match(two[0], kWarningDispStamped)) << two[0];
  EXPECT_TRUE(std::regex_match(two[1], kWarningDispStamped)) << two[1];
}

TEST(WarningDisp, WarningsBeforeTheWindowExistsAreShownThenCut) {
  CWarningDisp window;
  window.m_maxLines = 3;
  for (int i = 0; i < 5; ++i) window.AddWarning("[CAM1]warning " + std::to_string(i) + "\n");
  EXPECT_EQ(WarningDispLines(window.LogText()).size(), 5u) << "the log only grows before the window exists";
  window.CreateModeless();
  EXPECT_FALSE(window.isVisible()) << "made hidden";
  EXPECT_EQ(WarningDispLines(WarningDispShown(window)).size(), 5u);
  window.AddWarning("[CAM1]warning 5\n");
  const std::vector<std::string> lines = WarningDispLines(window.LogText());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("warning 3"), std::string::npos);

  struct Case {
    std::string log;
    int max;
    std::string kept;
  } cases[] = {{"a\nb\nc\n", 2, "b\nc\n"}, {"a\nb\n", 2, "a\nb\n"}, {"a\nb\nc", 1, "b\nc"}, {"", 1, ""}, {"a\n", 0, ""}};
  for (Case& c : cases) {
    std::string log = c.log;
    CWarningDisp::TrimLines(log, c.max);
    EXPECT_EQ(log, c.kept) << c.log << " / " << c.max;
  }
}

TEST(WarningDisp, ClearCopyCloseAndBeep) {
  int resets = 0;
  std::vector<bool> openSettings;
  bool beep = true;
  CWarningDisp window;
  window.hosts.beepOnWarning = [&] { return beep; };
  window.hosts.setWindowOpen = [&](bool open) { openSettings.push_back(open); };
  window.hosts.resetCameraWarnings = [&] { ++resets; };
  window.Place(WindowRect{10, 20, 300, 200}, 10);
  window.Show(true);
  ASSERT_TRUE(window.IsVisible());
  {
    BeepRecorder beeps;
    window.AddWarning("[CAM1]FRM RATE\n");
    beep = false;
    window.AddWarning("[CAM1]IRQ\n");
    EXPECT_EQ(beeps.Beeps(), (std::vector<unsigned>{kBeepWarning})) << "one beep, while the option is on";
  }
  window.OnCopyToClipboard();
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), window.LogText());

  window.OnClear();
  EXPECT_EQ(window.LogText(), "");
  EXPECT_EQ(WarningDispShown(window), "");
  EXPECT_EQ(resets, 1) << "the cameras may report the same warning again";

  // "Close" and the close box both hide the window, keep the log and clear the open setting.
  window.AddWarning("[CAM1]BATTERY\n");
  EXPECT_EQ(window.m_shown, 1);
  window.OnOK();
  EXPECT_FALSE(window.IsVisible());
  window.Show(true);
  window.close();
  EXPECT_FALSE(window.IsVisible());
  EXPECT_EQ(openSettings, (std::vector<bool>{false, false}));
  EXPECT_EQ(window.m_shown, 0);
  EXPECT_EQ(WarningDispLines(window.LogText()).size(), 1u);
}

TEST(WarningDisp, PlaceIsKeptOnTheScreenAndTheControlsFollowTheSize) {
  const QRect screen(0, 0, 1920, 1080);
  struct Case {
    WindowRect stored;
    QPoint at;
  } cases[] = {
      {{100, 200, 300, 400}, {100, 200}},    // on the screen
      {{1919, 680, 300, 400}, {1919, 680}},  // left edge on the screen, bottom at its bottom
      {{1920, 100, 300, 400}, {0, 0}},       // left edge off the right
      {{100, 681, 300, 400}, {0, 0}},        // bottom off the bottom
      {{-50, 100, 300, 400}, {0, 0}},        // off the left
      {{100, -5, 300, 400}, {0, 0}},         // title bar above the screen
  };
  for (const Case& c : cases)
    EXPECT_EQ(CWarningDisp::PlaceOnScreen(c.stored, screen), c.at) << c.stored.x << "," << c.stored.y;

  CWarningDisp window;
  window.Place(WindowRect{30, 40, 360, 260}, 100);
  window.Show(true);
  EXPECT_EQ(window.Rect(), (WindowRect{30, 40, 360, 260})) << "what the bar stores comes back the same";
  window.resize(500, 380);
  QApplication::processEvents();
  const QWidget* edit = ControlWidget(&window, CWarningDisp::kIdLog);
  const QWidget* close = ControlWidget(&window, CWarningDisp::kIdClose);
  const QWidget* clear = ControlWidget(&window, CWarningDisp::kIdClear);
  EXPECT_EQ(window.width() - close->geometry().right(), 292 - 284) << "Close keeps its distance to the right";
  EXPECT_EQ(window.height() - close->geometry().top(), 212 - 181);
  EXPECT_EQ(clear->geometry().left(), 7);
  EXPECT_EQ(edit->geometry().bottom(), close->geometry().top() - 9);
  for (int i = 0; i < 6; ++i)
    window.AddWarning("[CAM" + std::to_string(i % 2 + 1) + "]" + (i % 2 ? "BATTERY" : "FRM RATE") + "\n");
  const QString dir = qEnvironmentVariable("TORMAVEX_TEST_OUTPUT");
  if (!dir.isEmpty()) {
    QDir().mkpath(dir);
    window.grab().save(dir + QStringLiteral("/warning-log-window.png"));
  }
}

// A log the user watches: it stays a window of its own in front of the program's window, and it
// widens until its longest line shows whole (never beyond the screen, never narrower again).
TEST(WarningDisp, ItStaysInFrontOfItsOwnerAndWidensForItsLongestLine) {
  QWidget owner;
  owner.resize(800, 600);
  owner.show();
  CWarningDisp window;
  // Owned before the bar makes and places it, as the program does.
  window.SetOwner(&owner);
  window.Place(WindowRect{0, 0, 301, 400}, 100);
  window.Show(true);
  EXPECT_EQ(window.parentWidget(), &owner);
  EXPECT_TRUE(window.isWindow());
  auto* edit = Control<QPlainTextEdit>(&window, CWarningDisp::kIdLog);
  const auto fits = [&] {
    QApplication::processEvents();
    return edit->horizontalScrollBar()->maximum() == 0;
  };
  window.AddWarning("[jd1]CommandEnd TimeOut [30000]ms, ParameterID[1021]\n");
  EXPECT_TRUE(fits()) << "width " << window.width();
  const int wide = window.width();
  EXPECT_GT(wide, 301);
  window.AddWarning("[jd1]short\n");
  EXPECT_EQ(window.width(), wide) << "it never narrows";
  window.AddWarning("[jd1]" + std::string(2000, 'x') + "\n");
  EXPECT_LE(window.width(), window.screen()->availableGeometry().width());
}

TEST(WarningDisp, TheControlBarPlacesShowsAndFeedsTheWindow) {
  CWarningDisp window;
  ZeloBarOptions options;
  options.warningDispRect = {40, 50, 320, 200};
  options.warningDispCount = 2;
  options.warningTimelyDisp = 1;
  std::vector<WindowRect> saved;
  std::vector<bool> enabled;
  ZeloBarHosts hosts;
  hosts.options = [options] { return options; };
  hosts.warningLog = &window;
  hosts.saveWarningDispRect = [&saved](const WindowRect& r) { saved.push_back(r); };
  hosts.setWarningDispEnable = [&enabled](bool on) { enabled.push_back(on); };
  auto bar = std::make_unique<CZeloBar>(std::move(hosts), ZeloBarControllers{});
  bar->Create();
  bar->CreateWarningDisp();
  EXPECT_TRUE(window.IsInitialised());
  EXPECT_FALSE(window.IsVisible()) << "closed when the program last ended: made hidden";
  EXPECT_EQ(window.Rect(), (WindowRect{40, 50, 320, 200}));
  bar->ShowWarningDisp(false);
  EXPECT_FALSE(window.IsVisible());
  EXPECT_EQ(saved, (std::vector<WindowRect>{{40, 50, 320, 200}})) << "the place comes back unchanged";
  bar->AddWarnings({"[CAM1]FRM RATE\n", "[CAM2]IRQ\n", "[CAM1]BATTERY\n"});
  EXPECT_TRUE(window.IsVisible()) << "a new warning opens the hidden window";
  const std::vector<std::string> lines = WarningDispLines(window.LogText());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("[CAM2]IRQ"), std::string::npos);
  EXPECT_NE(lines[1].find("[CAM1]BATTERY"), std::string::npos);
  bar.reset();
  EXPECT_EQ(enabled, (std::vector<bool>{true, true})) << "open when the bar went";

  // Left open when the program last ended: it opens with the bar.
  CWarningDisp reopened;
  ZeloBarHosts openHosts;
  options.warningDispEnable = 1;
  openHosts.options = [options] { return options; };
  openHosts.warningLog = &reopened;
  auto openBar = std::make_unique<CZeloBar>(std::move(openHosts), ZeloBarControllers{});
  openBar->Create();
  openBar->CreateWarningDisp();
  EXPECT_TRUE(reopened.IsVisible());
  EXPECT_EQ(reopened.Rect(), (WindowRect{40, 50, 320, 200}));
}

TEST(WarningDisp, ProgramInstallGivesTheBarTheWindow) {
  ShellServices& services = shellServices();
  const auto savedHosts = services.extendCameraBarHosts;
  const auto savedCreated = services.mainFrameCreated;
  int earlier = 0;
  services.extendCameraBarHosts = [&](ZeloBarHosts&) { ++earlier; };
  InstallWarningDisp();
  ZeloBarHosts hosts;
  services.extendCameraBarHosts(hosts);
  EXPECT_EQ(earlier, 1);
  auto* window = dynamic_cast<CWarningDisp*>(hosts.warningLog);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->hosts.beepOnWarning && window->hosts.setWindowOpen && window->hosts.resetCameraWarnings);
  EXPECT_FALSE(window->hosts.beepOnWarning()) << "no application: no beep";
  window->hosts.resetCameraWarnings();  // no main frame: nothing to do
  delete window;
  services.extendCameraBarHosts = savedHosts;
  services.mainFrameCreated = savedCreated;
}

// ---- warning display settings ----

TEST(WarningSetDlg, OneCameraStartsFromItsMaskSeveralFromTheDefault) {
  CommentScrollTestDoc qv("QV", "qv5"), other("QV2", "qv8");
  qv.mask = "5";
  CameraGridLink link;
  CWarningSetDlg one({&qv}, &link);
  one.SetDefaultMask(28);
  one.SetInfoText("OnlineSetup(Individual)");
  one.EnsureInitialised();
  EXPECT_EQ(one.CheckedMask(), 5);
  EXPECT_TRUE(Control<QCheckBox>(&one, CWarningSetDlg::kIdFrameRate)->isChecked());
  EXPECT_TRUE(Control<QCheckBox>(&one, CWarningSetDlg::kIdBattery)->isChecked());
  EXPECT_EQ(ControlText(&one, CWarningSetDlg::kIdInfo), "OnlineSetup(Individual)");
  for (const auto& box : CWarningSetDlg::kBoxes) Control<QCheckBox>(&one, box.id)->setChecked(false);
  EXPECT_TRUE(one.DoOK());
  EXPECT_EQ(qv.writes, (Writes{"Mask=0"}));

  qv.writes.clear();
  other.refuse.insert("*");  // not connected: keeps its mask
  CWarningSetDlg several({&qv, &other}, &link);
  several.SetDefaultMask(28);
  several.EnsureInitialised();
  EXPECT_EQ(several.CheckedMask(), 28);
  Control<QCheckBox>(&several, CWarningSetDlg::kIdIrq)->setChecked(true);
  EXPECT_TRUE(several.DoOK());
  EXPECT_EQ(qv.writes, (Writes{"Mask=30"}));
  EXPECT_EQ(other.writes, (Writes{"Mask=30"}));
  EXPECT_EQ(other.mask, "0");
  EXPECT_TRUE(several.isEnabled() && IsControlEnabled(&several, CWarningSetDlg::kIdIrq));
}

}  // namespace
}  // namespace setdlg_test
