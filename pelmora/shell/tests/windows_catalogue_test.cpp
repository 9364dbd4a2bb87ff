// The Recording Status window in the window catalogue (common/ui/testing/WindowCatalogue.h), in
// English and in Japanese, as the main frame makes it and shows a camera's state.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <filesystem>

#include "common/ui/testing/WindowCatalogue.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/StateDispDlg.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/shell/testing/ProgramLanguage.h"
#include "platform/window/QtWindow.h"

namespace pelmora {
namespace {

using uitest::ExpectInCatalogue;
using uitest::TextLanguage;

TEST(ShellWindowCatalogue, RecordingStatus) {
  const uitest::ScratchFolder folder("state_catalogue");
  const std::filesystem::path& dir = folder.path();
  uitest::InBothLanguages(uitest::UseProgramLanguage, [&](TextLanguage language) {
    AppOptions options;
    options.optionsPath = (dir / "Pelmora.ini").string();
    // The texts of the states are the status file's; without one, the window's own.
    CStateDispDlg window((dir / "RecStatusStr.ini").string(), options);
    window.CreateModeless();
    window.SetState(0x18);
    window.ShowDialogWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ExpectInCatalogue<CStateDispDlg>("pelmora", window, language);
    window.HideDialogWindow();
  });
}

}  // namespace
}  // namespace pelmora
