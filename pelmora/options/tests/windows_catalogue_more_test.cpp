// The two option sheets in the window catalogue (common/ui/testing/WindowCatalogue.h), every page
// of each in English and in Japanese, as the Options command and the camera connection settings
// command open them (the connection sheet with the caption that command gives it).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTabWidget>
#include <QTemporaryDir>

#include <fstream>
#include <functional>
#include <string>

#include "common/ui/UiHooks.h"
#include "common/ui/testing/WindowCatalogue.h"
#include "pelmora/options/OptionsCommand.h"
#include "pelmora/options/tests/OptionTestKit.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/shell/testing/ProgramLanguage.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

using uitest::ExpectInCatalogue;
using uitest::TextLanguage;

// Each page of the sheet shown in turn and checked by `check` as "<page>" (its number from 1),
// then Cancel.
void CheckEveryPage(QDialog& dialog, const std::function<void(const std::string& page)>& check) {
  auto& sheet = static_cast<COptionPropertySheetBase&>(dialog);
  sheet.show();
  ASSERT_TRUE(sheet.Tabs() != nullptr);
  for (int i = 0; i < sheet.Tabs()->count(); ++i) {
    sheet.SelectTab(i);
    QApplication::processEvents();
    check(std::to_string(i + 1));
  }
  sheet.OnCancel();
}

TEST(OptionSheetsWindowCatalogue, EveryPageInEnglishAndInJapanese) {
  uitest::ProgramTexts texts;
  uitest::ConversionTexts conversion;
  uitest::InBothLanguages(uitest::UseProgramLanguage, [&](TextLanguage language) {
    QTemporaryDir dir;
    AppOptions options;
    options.optionsPath = (dir.path() + "/Pelmora.ini").toStdString();
    std::ofstream(options.optionsPath) << "[OPTION]\n";
    options.ReadOptions(options.optionsPath);
    options.dataFolder = dir.path().toStdString();
    options.option.rootFolder = options.option.inputFolder = options.option.snapRootFolder =
        options.option.batchConvFolder = options.dataFolder;
    testing::FakeOptionBar bar;
    OptionSheetEnv env;
    env.bar = &bar;
    env.tumblevoxEnable = true;
    platform::window::MessageBoxScript boxes;
    {
      ScopedUiHooks modal(testing::ScriptedModal([&](QDialog& dialog) {
        CheckEveryPage(dialog, [&](const std::string& page) {
          ExpectInCatalogue<COptionPropertySheet>("pelmora", dialog, language, page);
        });
      }));
      COptionsCommand command(options, env, {});
      command.ShowOptions(-1);
    }
    {
      ScopedUiHooks modal(testing::ScriptedModal([&](QDialog& dialog) {
        CheckEveryPage(dialog, [&](const std::string& page) {
          ExpectInCatalogue<CCamConnectSettingSheet>("pelmora", dialog, language, page);
        });
      }));
      COptionsCommand command(options, env, {});
      command.ShowCameraConnectSettings(LoadString(4097));
    }
  });
}

}  // namespace
}  // namespace pelmora
