// The shared dialogs (common/ui, and the codec choice of platform/vfw) in the window catalogue
// (common/ui/testing/WindowCatalogue.h), each in English and in Japanese as Pelmora shows them,
// its texts through the toolkit with its string tables: the message and cancel windows of a
// wait, the colour popup of a colour button, the one-line edit and the three-button question,
// the save dialogs, the folder browser with its New Folder name, the property window, the range
// warning of a conversion and the codec choice.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "common/RangeCheckValues.h"
#include "common/ui/ColorBtn.h"
#include "common/ui/CustomMsgDlg.h"
#include "common/ui/DialogBases.h"
#include "common/ui/FileDlg2.h"
#include "common/ui/FolderBrowser.h"
#include "common/ui/MsgDlg.h"
#include "common/ui/MsgDlg3Btn.h"
#include "common/ui/PropertyDlg.h"
#include "common/ui/testing/WindowCatalogue.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/shell/testing/ProgramLanguage.h"
#include "platform/vfw/qt/CodecDialog.h"
#include "platform/window/MessageBox.h"
#include "platform/window/QtWindow.h"

namespace pelmora {
namespace {

using uitest::ExpectInCatalogue;
using uitest::OnNextModal;
using uitest::TextLanguage;

std::string Filled(int id, const std::string& value) {
  std::string text = LoadString(id);
  if (const size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, value);
  return text;
}

// The next modal window shown, checked by `check`, noted and closed.
void CheckNextModal(std::vector<std::string>& seen, std::function<void(QWidget&)> check) {
  OnNextModal([&seen, check = std::move(check)](QWidget& window) {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    check(window);
    seen.push_back(uitest::ClassNameOf(typeid(window)));
    static_cast<QDialog&>(window).reject();
  });
}

TEST(SharedWindowCatalogue, EveryWindowInEnglishAndInJapanese) {
  // The shared controls take their texts from the program, as its start hands them over.
  const uitest::ProgramTexts texts;
  const uitest::ScratchFolder folder("shared_catalogue");
  platform::window::MessageBoxScript boxes;
  uitest::InBothLanguages(uitest::UseProgramLanguage, [&](TextLanguage language) {
    std::vector<std::string> seen;
    QWidget owner;
    owner.resize(640, 480);
    owner.show();
    {
      // The general message window and the cancel window of a connection, as the main frame and
      // the camera bar show them while a camera starts.
      CMsgDlg message(&owner);
      message.Create();
      message.SetMessageText(LoadString(202));
      message.Show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&message));
      ExpectInCatalogue<CMsgDlg>("common", message, language);
      CCancelDlg cancel(0, {}, &owner);
      cancel.Create();
      cancel.SetMessageText(LoadString(202));
      cancel.Show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&cancel));
      ExpectInCatalogue<CCancelDlg>("common", cancel, language);
    }
    {
      // The colour popup of a colour button, opened by its click.
      CColorBtn button(&owner);
      button.resize(40, 20);
      button.show();
      CheckNextModal(seen, [&](QWidget& w) { ExpectInCatalogue<CColorBtnDlg>("common", w, language); });
      QTest::mouseClick(&button, Qt::LeftButton);
    }
    {
      // The prefix of a collective download's file names, and a three-button question.
      CEditDialog edit(LoadString(925), LoadString(926), "CAM", &owner);
      CheckNextModal(seen, [&](QWidget& w) { ExpectInCatalogue<CEditDialog>("common", w, language); });
      edit.DoModal();
      MsgDlg3Btn question(&owner, 3, LoadString(120), Filled(525, "CAM1"));
      CheckNextModal(seen, [&](QWidget& w) { ExpectInCatalogue<MsgDlg3Btn>("common", w, language); });
      question.DoModal();
    }
    {
      // The save dialogs of a recorded file, plain and with the name checks.
      CFileDlg2 save(false, "pkv", "CamA.pkv", kOfnOverwritePrompt, "Pkvd Files (*.pkv)|*.pkv||", &owner);
      save.initialDir = folder.path().string();
      CheckNextModal(seen, [&](QWidget& w) { ExpectInCatalogue<CFileDlg2>("common", w, language); });
      save.DoModal();
      CFileDlg2Ex checked(false, "pkv", "CamA.pkv", kOfnOverwritePrompt, "Pkvd Files (*.pkv)|*.pkv||", &owner);
      checked.initialDir = folder.path().string();
      CheckNextModal(seen, [&](QWidget& w) { ExpectInCatalogue<CFileDlg2Ex>("common", w, language); });
      checked.DoModal();
    }
    {
      // The folder browser of the options' folders, and the name its New Folder button asks for.
      CSHBFolder browser(folder.path().string());
      CSHBFolder::SetNewFolderText(LoadString(568).c_str());
      OnNextModal([&](QWidget& window) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        ExpectInCatalogue<FolderDialog>("common", window, language);
        seen.push_back("FolderDialog");
        // The folder it names is the user's.
        CheckNextModal(seen, [&](QWidget& w) {
          ExpectInCatalogue<CNewCreateDirDlg>("common", w, language, {}, {.valueControls = {"id231"}});
        });
        auto* newFolder = window.findChild<QPushButton*>(QStringLiteral("id%1").arg(kNewFolderButtonId));
        ASSERT_NE(newFolder, nullptr);
        QMetaObject::invokeMethod(newFolder, "click", Qt::QueuedConnection);
        QMetaObject::invokeMethod(&window, "reject", Qt::QueuedConnection);
      });
      std::string chosen;
      EXPECT_FALSE(browser.Browse(LoadString(568), chosen, &owner));
    }
    {
      // A document's property window: its text is the document's.
      CPropertyDlg property(&owner);
      property.setObjectName(QStringLiteral("id1368"));
      property.SetText("CamA.pkv\n640 x 480");
      CheckNextModal(seen, [&](QWidget& w) {
        ExpectInCatalogue<CPropertyDlg>("common", w, language, {}, {.valueControls = {"id1368", "id1003"}});
      });
      property.DoModal();
    }
    {
      // The range warning of a conversion whose range leaves a file's recording.
      std::vector<SceneRangeSts> files(1);
      files[0].name = "CamA.pkv";
      RangeChkSts block(1);
      block.blockBegin = 0;
      block.blockEnd = 0.5;
      block.SetBegin(0.1, 0);
      block.SetEnd(0.9, 1);
      files[0].blocks.push_back(block);
      MBRngWarn warning(&files, &owner);
      warning.rangeBegin = 0.1;
      warning.rangeEnd = 0.9;
      CheckNextModal(seen, [&](QWidget& w) { ExpectInCatalogue<MBRngWarn>("common", w, language); });
      warning.DoModal();
    }
    {
      // A dialog of the program's font alone, and the codec choice of an AVI file's writing.
      CFontSetDialog fonts(0, &owner);
      fonts.setWindowTitle(QString::fromStdString(LoadString(120)));
      CheckNextModal(seen, [&](QWidget& w) { ExpectInCatalogue<CFontSetDialog>("common", w, language); });
      fonts.DoModal();
      platform::vfw::CodecDialog codec(&owner);
      CheckNextModal(seen, [&](QWidget& w) { ExpectInCatalogue<platform::vfw::CodecDialog>("platform", w, language); });
      codec.exec();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"CColorBtnDlg", "CEditDialog", "MsgDlg3Btn", "CFileDlg2", "CFileDlg2Ex",
                                              "FolderDialog", "CNewCreateDirDlg", "CPropertyDlg", "MBRngWarn",
                                              "CFontSetDialog", "CodecDialog"}));
  });
}

}  // namespace
}  // namespace pelmora
