// The Recording Status window: the state of every status byte, the status text file and its
// defaults, the blink between a state's colours and the error colours, the window's place and
// the close box that switches it off.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/StateDispDlg.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;

class StateDisplayTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) / ("state_display_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string File(const std::string& text) {
    const fs::path path = dir_ / "RecStatusStr.ini";
    std::ofstream(path) << text;
    return path.string();
  }
  fs::path dir_;
  AppOptions options_;
};

TEST_F(StateDisplayTest, StatusBytesShowTheirStatesWithTheDefaultTexts) {
  CStateDispDlg window((dir_ / "missing.ini").string(), options_);
  window.CreateModeless();
  EXPECT_EQ(window.CurrentState(), -1);
  EXPECT_EQ(window.Text(), "NO IMAGE") << "the start shows state 1's code";
  struct Case {
    int status;
    const char* text;
  } cases[] = {{0x40, "VALID"}, {0x42, "NO IMAGE"},        {0x18, "WAITING TRIGGER"}, {0x08, "TRIGGERED"},
               {0x11, "STANDBY"}, {0x30, "ARM"},           {0x80, "UNCONNECTED"},     {0x00, "DETACH"},
               {0x20, "VIEW"},    {0x01, "NO IMAGE"},      {0x02, "NO IMAGE"},        {0x04, "TRIGGERED"}};
  for (const Case& c : cases) {
    window.SetState(c.status);
    EXPECT_EQ(window.Text(), c.text) << c.status;
  }
  window.SetState(0x30);
  EXPECT_EQ(window.Background(), 0x0000FFu);
  EXPECT_EQ(window.TextColour(), 0u);
  EXPECT_EQ(CStateDispDlg::CombineStatusBits({{0x40, true}, {0x80, false}}), 0xC1);
  EXPECT_EQ(CStateDispDlg::CombineStatusBits({{0x40, true}, {0x10, true}, {0x80, false}}), 0xD0);
}

TEST_F(StateDisplayTest, TheFileChangesTextsColoursAndTheBlink) {
  CStateDispDlg window(File("[CSTS_GEN]\nCSTS_FONT=Sans\n[CSTS_ARM]\nCSTS_STR=ARMED\nCSTS_BG_COL=65280\n"
                            "[CSTS_ERROR]\nCSTS_STR_COL=16777215\nCSTS_BG_COL=255\nCSTS_BEEP=0\nCSTS_BLINK=20\n"),
                       options_);
  window.CreateModeless();
  EXPECT_EQ(window.FontFace(), "Sans");
  window.SetState(0x30);
  EXPECT_EQ(window.Text(), "ARMED");
  EXPECT_EQ(window.Background(), 0x00FF00u);
  window.StartBlink();
  ASSERT_TRUE(window.IsBlinking());
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.Background() == 0xFFu; }, 2000));
  EXPECT_EQ(window.TextColour(), 0xFFFFFFu);
  EXPECT_EQ(window.Text(), "ARMED") << "the text stays while it blinks";
  window.StopBlink();
  EXPECT_FALSE(window.IsBlinking());
  EXPECT_EQ(window.Background(), 0x00FF00u);
}

TEST_F(StateDisplayTest, OddFileValuesAreBoundedAndValuesOutsideTheStatusByteShowUnconnected) {
  const std::string longText(300, 'W');
  CStateDispDlg window(File("[CSTS_GEN]\nCSTS_FONT=" + std::string(80, 'F') +
                            "\n[CSTS_ERROR]\nCSTS_STR_COL=-1\nCSTS_BLINK=-5\n"
                            "[CSTS_ARM]\nCSTS_STR=" + longText + "\nCSTS_BG_COL=-16776961\nCSTS_STR_COL=-1\n"
                            "[CSTS_VIEW]\nCSTS_STR=\xE3\x81\x82" + longText + "\n"),
                       options_);
  window.CreateModeless();
  EXPECT_EQ(window.FontFace(), std::string(kMaxStateFontFaceLength, 'F'));
  window.SetState(0x30);
  EXPECT_EQ(window.Text(), std::string(kMaxStateTextLength, 'W'));
  EXPECT_EQ(window.Background(), 0x0000FFu) << "only the 24 colour bits are kept";
  EXPECT_EQ(window.TextColour(), 0xFFFFFFu);
  window.SetState(0x20);
  EXPECT_LE(window.Text().size(), kMaxStateTextLength);
  EXPECT_EQ(window.Text().substr(0, 3), "\xE3\x81\x82");
  EXPECT_TRUE(QString::fromStdString(window.Text()).toStdString() == window.Text()) << "no character is split";
  window.SetBlink(true);
  EXPECT_FALSE(window.IsBlinking()) << "a negative period is no blink";
  for (int value : {256, 0x1234, -1}) {
    window.SetState(0x30);
    window.SetState(value);
    EXPECT_EQ(window.Text(), "UNCONNECTED") << value;
    EXPECT_EQ(window.CurrentState(), 0) << value;
  }
  // So narrow that no height fits: the text shrinks to its smallest height and is drawn.
  window.resize(20, 40);
  window.show();
  EXPECT_FALSE(window.grab().isNull());
}

TEST_F(StateDisplayTest, NoBlinkWithAPeriodOfZero) {
  CStateDispDlg window(File("[CSTS_ERROR]\nCSTS_BLINK=0\n"), options_);
  window.CreateModeless();
  window.SetBlink(true);
  EXPECT_FALSE(window.IsBlinking());
}

TEST_F(StateDisplayTest, PlacedAtTheSavedRectangleOrAtSixtyFiftyOffTheScreensAndTheCloseBoxSwitchesItOff) {
  options_.statusWindowRect = RectI{100, 80, 400, 300};
  {
    CStateDispDlg window((dir_ / "none.ini").string(), options_);
    window.CreateModeless();
    EXPECT_EQ(window.geometry(), QRect(100, 80, 300, 220));
  }
  options_.statusWindowRect = RectI{-50000, -50000, -49700, -49800};
  CStateDispDlg window((dir_ / "none.ini").string(), options_);
  window.CreateModeless();
  EXPECT_EQ(window.geometry().topLeft(), QPoint(60, 50));
  EXPECT_EQ(window.geometry().size(), QSize(300, 200));
  options_.statusWindow.enable = 1;
  window.ShowDialogWindow();
  ASSERT_TRUE(window.isVisible());
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_TRUE(window.isVisible()) << "Escape does not close it";
  window.close();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(options_.statusWindow.enable, 0);
  const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
  if (out) {
    fs::create_directories(out);
    window.SetState(0x18);
    window.resize(512, 264);
    window.grab().save(QString::fromStdString((fs::path(out) / "recording_status.png").string()));
  }
}

}  // namespace
}  // namespace pelmora

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
