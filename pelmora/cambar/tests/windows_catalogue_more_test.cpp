// More of the bar's windows in the window catalogue (common/ui/testing/WindowCatalogue.h), each in
// English and in Japanese, opened by the bar as it opens them for the user: the status window of
// the automatic record loop at the start of a cycle, and the wait window of a segment change.
#include <gtest/gtest.h>

#include <QApplication>

#include "common/ui/testing/WindowCatalogue.h"
#include "pelmora/cambar/LoopStatusWindow.h"
#include "pelmora/cambar/ZeloBusyDlg.h"
#include "pelmora/cambar/tests/CamBarFakes.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/shell/testing/ProgramLanguage.h"

namespace cambar_test {
namespace {

using namespace pelmora;
using pelmora::cambar::kDocTypeQv;
using pelmora::cambar::kDocTypeWk;
using uitest::ExpectInCatalogue;
using uitest::TextLanguage;

TEST(CameraBarWindowCatalogue, LoopStatusAndSegmentWaitInEnglishAndInJapanese) {
  uitest::ProgramTexts texts;
  uitest::InBothLanguages(uitest::UseProgramLanguage, [&](TextLanguage language) {
    {
      // Two cameras in VIEW and the loop of ten cycles switched on: its first cycle starts.
      BarFixture f;
      f.options.autoSeqCount = 10;
      f.options.autoSeqAutoTrig = 1;
      FakeBarDoc& qv = f.Add(kDocTypeQv, 1);
      FakeBarDoc& wk = f.Add(kDocTypeWk, 1);
      qv.m_strState = wk.m_strState = "VIEW";
      f.bar->SetConnectedCounts(0, 1, 1, 0);
      f.bar->SetConnectionComplete(true);
      f.bar->loopStartAutoDownload = [] { return 1; };
      f.bar->CreateAutoSeqDlg();
      f.bar->SetAutoSequence(true);
      f.bar->StartAutoSequence();
      auto* window = dynamic_cast<LoopStatusWindow*>(f.bar->AutoSeqDlg());
      ASSERT_NE(window, nullptr);
      ASSERT_TRUE(window->isVisible());
      // The cycle counter ("1/10") is a value.
      ExpectInCatalogue<LoopStatusWindow>("pelmora", *window, language, {}, {.valueControls = {"counterText"}});
      f.bar->SetAutoSequence(false);
    }
    {
      // A segment change with its wait window: the window is checked while the camera changes.
      BarFixture f;
      FakeBarDoc& doc = f.Add(kDocTypeQv, 1);
      f.options.chgSegRetry = 1;
      doc.segmentAnswer = 1;
      bool checked = false;
      doc.onChangeSegment = [&] {
        if (checked) return;
        checked = true;
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(qobject_cast<CZeloBusyDlg*>(dialog), nullptr);
        ExpectInCatalogue<CZeloBusyDlg>("pelmora", *dialog, language);
      };
      EXPECT_EQ(f.bar->ChangeSegment(2, &doc, 1), 1);
      EXPECT_TRUE(checked);
    }
  });
}

}  // namespace
}  // namespace cambar_test
