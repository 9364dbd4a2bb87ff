// The windowing dialogs in the window catalogue (common/ui/testing/WindowCatalogue.h), opened as
// a user opens them: from the "詳細..." buttons of the WK new-function dialog over a WK camera,
// the recording side's dialog (editable, a window of the list chosen) and the playback side's
// (read-only). The program gives these two dialogs in Japanese alone, whatever the session's
// language, so in an English session they show Japanese as they should: they are opened in
// both sessions and their texts checked as Japanese in each (none cut, none left English).
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPushButton>
#include <QTest>

#include "common/ui/testing/WindowCatalogue.h"
#include "pelmora/docview/WindowingDlg.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/shell/testing/ProgramLanguage.h"
#include "pelmora/wkdlg/WkNewFuncDlg.h"
#include "pelmora/wkdlg/tests/FakeWkCamera.h"

namespace pelmora {
namespace {

using uitest::ExpectInCatalogue;
using uitest::TextLanguage;

QPushButton* DetailsButton(QWidget& dialog, int id) { return dialog.findChild<QPushButton*>(QStringLiteral("id%1").arg(id)); }

TEST(WkWindowingCatalogue, BothWindowingDialogsInJapaneseInEitherSession) {
  uitest::WindowCheckOptions japaneseAlone;
  japaneseAlone.onlyLanguage = TextLanguage::kJapanese;
  uitest::InBothLanguages(uitest::UseProgramLanguage, [&](TextLanguage language) {
    wktest::FakeWkCamera camera;
    CWkNewFuncDlg owner(&camera);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));

    // The recording windows as the camera reports them, the first one chosen in the list.
    bool recordingShown = false;
    uitest::OnNextModal([&](QWidget& window) {
      recordingShown = true;
      auto* dialog = qobject_cast<CWindowingDlg*>(&window);
      ASSERT_NE(dialog, nullptr);
      ASSERT_EQ(dialog->List()->rowCount(), 2);
      QWidget* rows = dialog->List()->viewport();
      QTest::mouseClick(rows, Qt::LeftButton, {}, dialog->List()->visualItemRect(dialog->List()->item(0, 0)).center());
      EXPECT_TRUE(dialog->Button(CWindowingDlg::IDC_CHANGE)->isEnabled());
      ExpectInCatalogue<CWindowingDlg>("pelmora", window, language, {}, japaneseAlone);
      QTest::mouseClick(dialog->Button(2), Qt::LeftButton);
    });
    QTest::mouseClick(DetailsButton(owner, CWkNewFuncDlg::IDC_REC_WINDOWING_DETAIL), Qt::LeftButton);
    EXPECT_TRUE(recordingShown);

    bool playbackShown = false;
    uitest::OnNextModal([&](QWidget& window) {
      playbackShown = true;
      auto* dialog = qobject_cast<CPWindowingDlg*>(&window);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->List()->rowCount(), 1);
      ExpectInCatalogue<CPWindowingDlg>("pelmora", window, language, {}, japaneseAlone);
      QTest::mouseClick(dialog->Button(1), Qt::LeftButton);
    });
    QTest::mouseClick(DetailsButton(owner, CWkNewFuncDlg::IDC_PLAY_WINDOWING_DETAIL), Qt::LeftButton);
    EXPECT_TRUE(playbackShown);
  });
}

}  // namespace
}  // namespace pelmora
