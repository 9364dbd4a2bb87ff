// The recorded-file frame's small windows in the window catalogue (common/ui/testing/
// WindowCatalogue.h), each in English and in Japanese, over an open recording: the white-balance
// window as the frame makes it and the time-zero dialog in its three kinds (reset, set, frame
// number).
#include <gtest/gtest.h>

#include <QTest>

#include "common/ui/testing/WindowCatalogue.h"
#include "pelmora/pkvddoc/doc/CustomWBDlg.h"
#include "pelmora/pkvddoc/doc/PkvdChildFrame.h"
#include "pelmora/pkvddoc/doc/T0SettingDlg.h"
#include "pelmora/pkvddoc/doc/tests/DocumentWorld.h"
#include "pelmora/pkvdfiles/testing/RecordingMaker.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/shell/testing/ProgramLanguage.h"

namespace pelmora {
namespace {

using uitest::ExpectInCatalogue;
using uitest::TextLanguage;

CPkvdChildFrame* FrameOfDocument(CPkvdDoc* doc) {
  for (CView* view : doc->Views())
    for (QWidget* w = view->GetWidget(); w; w = w->parentWidget())
      if (auto* frame = qobject_cast<CPkvdChildFrame*>(w)) return frame;
  return nullptr;
}

class OneDocumentOwner : public T0SettingOwner {
 public:
  CLuvexDoc* ActiveDocument() override { return active; }
  std::vector<CLuvexDoc*> OpenRecordedDocuments() override { return {active}; }
  std::vector<CLuvexDoc*> CameraListDocuments(bool) override { return {active}; }
  void ApplyTimeZero(int, int, bool, bool, int64_t) override {}
  CLuvexDoc* active = nullptr;
};

class RecordingWindowCatalogue : public testkit::DocumentTest {};

TEST_F(RecordingWindowCatalogue, WhiteBalanceAndTimeZeroWindows) {
  uitest::InBothLanguages(uitest::UseProgramLanguage, [&](TextLanguage language) {
    const std::string path = testkit::WriteJdRecording(File("take.pkv"), {.blocks = {{-5, 4}}, .originalPlay = true});
    auto* doc = dynamic_cast<CPkvdDoc*>(M().OpenDocument(path));
    ASSERT_NE(doc, nullptr);
    CPkvdChildFrame* frame = FrameOfDocument(doc);
    ASSERT_NE(frame, nullptr);
    {
      // The frame's own window, during the custom white-balance set-up; the gains are values.
      frame->CreateWhiteBalanceWindow();
      CCustomWBDlg* window = frame->WhiteBalanceWindow();
      ASSERT_NE(window, nullptr);
      doc->customWbSetup = 1;
      window->SetEditable(true);
      window->EnableApply(true);
      window->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
      ExpectInCatalogue<CCustomWBDlg>("pelmora", *window, language);
      frame->DestroyWhiteBalanceWindow();
      doc->customWbSetup = 0;
    }
    OneDocumentOwner owner;
    owner.active = doc;
    const struct {
      int mode;
      const char* variant;
    } kinds[] = {{T0SettingDlg::kReset, "reset"}, {T0SettingDlg::kSet, "set"}, {T0SettingDlg::kFrameNumber, "frame-number"}};
    for (const auto& kind : kinds) {
      T0SettingDlg dialog(kind.mode, &owner);
      if (kind.mode == T0SettingDlg::kFrameNumber) dialog.SetFrameNumberText(-12);
      dialog.UpdateScopeButtons(doc, 0);
      dialog.UpdateAllFilesButton(doc, 0);
      dialog.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
      ExpectInCatalogue<T0SettingDlg>("pelmora", dialog, language, kind.variant);
    }
    M().ClosePkvdDocs();
  });
}

}  // namespace
}  // namespace pelmora
