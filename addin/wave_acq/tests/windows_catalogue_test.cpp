// The A/D add-in's windows in the window catalogue (common/ui/testing/WindowCatalogue.h), each in
// English and in Japanese, opened as the main program opens them through the add-in's table on
// two simulated boards of different models: the model choice, the A/D settings of the chosen
// model, and the linear equation of a channel of its list.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "addin/wave_acq/tests/QuillonFixture.h"
#include "addin/wave_acq/ui/Dt98CfgDlg.h"
#include "addin/wave_acq/ui/LinearEquDlg.h"
#include "common/ui/testing/WindowCatalogue.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/StringTableText.h"

namespace quillon::test {
namespace {

using pelmora::uitest::ExpectInCatalogue;
using pelmora::uitest::OnNextModal;
using pelmora::uitest::TextLanguage;

class QuillonWindowCatalogue : public QuillonTest {
 protected:
  addin::AcqDevice Board(const char* name, const std::string& settings) {
    addin::AcqDevice device = Open(name);
    EXPECT_NE(device, nullptr);
    EXPECT_EQ(DevPath(addin::kAcqLoadDeviceSettings, device, Write(std::string(name) + ".ini", settings)), 1);
    return device;
  }
};

TEST_F(QuillonWindowCatalogue, EveryWindowInEnglishAndInJapanese) {
  platform::daq::SetBoardFile(Write("boards.ini", "[BOARDS]\nCount=2\n[BOARD_0]\nName=DT9834(00)\n"
                                                  "Product=DT9834-16-0-16-OEM\n[BOARD_1]\nName=DT9836(00)\n"
                                                  "Product=DT9836-12-2-OEM\nMaxRate=50000\n"));
  ASSERT_EQ(Init(), 1);
  // The dialogs behind the table's configure entries, as the add-in's module installs them.
  InstallDialogs();
  addin::AcqDeviceUse entries[2] = {
      {Board("DT9834(00)", "[ADDEV]\nDEV_NAME=DT9834(00)\nUSE_CHANNELS=2\n[ADCH_0]\nCH_NO=0\n[ADCH_1]\nCH_NO=1\n"), 1},
      {Board("DT9836(00)", "[ADDEV]\nDEV_NAME=DT9836(00)\nUSE_CHANNELS=1\n[ADCH_0]\nCH_NO=4\nCH_NAME=Force\n"), 1}};
  pelmora::uitest::InBothLanguages(ulvo::SetThreadLanguage, [&](TextLanguage language) {
    platform::window::MessageBoxScript boxes;
    std::vector<std::string> seen;
    // The model choice, then the settings of the model chosen, then a channel's linear equation
    // as a click into the list's equation column opens it.
    OnNextModal([&](QWidget& choice) {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(&choice));
      ExpectInCatalogue<SelAdDevTypDlg>("addin", choice, language);
      seen.push_back("model");
      OnNextModal([&](QWidget& settings) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&settings));
        ExpectInCatalogue<CDt98CfgDlg>("addin", settings, language);
        seen.push_back("settings");
        OnNextModal([&](QWidget& equation) {
          EXPECT_TRUE(QTest::qWaitForWindowExposed(&equation));
          ExpectInCatalogue<CLinearEqu>("addin", equation, language);
          seen.push_back("equation");
          static_cast<QDialog&>(equation).reject();
        });
        QTimer::singleShot(0, &settings, [&settings] {
          auto& dialog = static_cast<CDt98CfgDlg&>(settings);
          dialog.EditLinearEquation(1);
          dialog.reject();
        });
      });
      static_cast<QDialog&>(choice).accept();
    });
    EXPECT_EQ(Slot<addin::AcqConfigureFn>(addin::kAcqConfigure)(2, entries), 2) << "closed with Cancel";
    EXPECT_EQ(seen, (std::vector<std::string>{"model", "settings", "equation"}));
  });
}

}  // namespace
}  // namespace quillon::test
