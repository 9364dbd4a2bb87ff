// The editor offscreen with the shipped command table and the V5 tt tables in a private
// program folder: argument inputs per command, the comment texts, Add/Modify/Insert/Delete and
// their button states, Save with a pinned clock, Load, the Option dialog and the start-up.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

#include "apcmd/core/ApCmdFiles.h"
#include "apcmd/core/ProgramFiles.h"
#include "apcmd/tests/ApcmdFixture.h"
#include "apcmd/ui/App.h"
#include "apcmd/ui/EditDlg.h"
#include "apcmd/ui/Lists.h"
#include "apcmd/ui/OptionDlg.h"
#include "apcmd/ui/SaveEndDlg.h"
#include "common/ui/DialogControls.h"
#include "common/ui/NumberEdit.h"
#include "common/ui/testing/WindowCatalogue.h"
#include "common/ui/tests/UiTestKit.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/PathUtil.h"

namespace qvapcmd {
namespace {

namespace fs = std::filesystem;
using pelmora::uitest::ModalAnswers;
using Tokens = std::vector<std::string>;

// 2026-03-04 09:05:03 UTC (the tests run with TZ=UTC0).
constexpr std::time_t kSaveMoment = 1772615103;

class ApcmdEditor : public testing::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    const std::string bin = ulvo::GetModuleFolder() + "../bin/";
    fs::copy_file(bin + "qvpccmd.csv", folder / "qvpccmd.csv");
    fs::copy_file(bin + "ttcmd_v5.csv", folder / "ttcmd_v5.csv");
    fs::copy_file(bin + "ttprm_v5.csv", folder / "ttprm_v5.csv");
  }
  // The editor as start-up makes it.
  std::unique_ptr<CQvApEditDlg> Editor() {
    auto editor = std::make_unique<CQvApEditDlg>();
    EXPECT_TRUE(editor->engine.table.Load());
    EXPECT_TRUE(editor->engine.LoadTtDatabase({}));
    editor->clock = [] { return kSaveMoment; };
    editor->EnsureInitialised();
    return editor;
  }
  static void Choose(CQvApEditDlg& e, const std::string& name) {
    QListWidget* list = e.CommandList();
    const auto found = list->findItems(QString::fromStdString(name), Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << name;
    list->setCurrentItem(found.front());  // as a click does: the selection-change handler runs
  }
  static bool Enabled(CQvApEditDlg& e, int id) { return e.Control(id)->isEnabled(); }
  static std::string Label(CQvApEditDlg& e, int id) {
    return static_cast<QLabel*>(e.Control(id))->text().toStdString();
  }
  static Tokens Rows(CQvApEditDlg& e) {
    Tokens rows;
    for (int r = 0; r < e.SequenceList()->rowCount(); ++r)
      rows.push_back(e.SequenceList()->item(r, 0)->text().toStdString() + "|" + e.SequenceList()->CommandText(r));
    return rows;
  }
  static void Add(CQvApEditDlg& e, const std::string& name, const Tokens& args = {}) {
    Choose(e, name);
    for (size_t i = 0; i < args.size(); ++i) {
      const CArgWnd& a = e.Arguments().at(i);
      if (a.edit) a.edit->setText(QString::fromStdString(args[i]));
      if (a.combo) a.combo->setCurrentText(QString::fromStdString(args[i]));
    }
    e.OnAdd();
  }
  static void ClickRow(CQvApEditDlg& e, int row) {
    e.SequenceList()->selectRow(row);
    e.OnClickSequence();
  }
  // A click of the mouse at a point of the sequence list's viewport.
  static void MouseClick(CQvApEditDlg& e, QPoint at) {
    QWidget* viewport = e.SequenceList()->viewport();
    const QPointF local(at), global(viewport->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
  }
  // A modal answer that keeps the texts of a Result dialog.
  ModalAnswers::Answer Result(std::vector<std::string>& texts, const char* shot = nullptr) {
    return [&texts, shot](QDialog& d) {
      auto* list = d.findChild<QListWidget*>("id1034");
      for (int i = 0; list && i < list->count(); ++i) texts.push_back(list->item(i)->text().toStdString());
      if (shot) pelmora::uitest::SaveShot(d, shot);
      return 1;
    };
  }
};

TEST_F(ApcmdEditor, ArgumentsLaidOutPerCommand) {
  auto e = Editor();
  for (int id : {1015, 1016, 1017, 1018, 1020}) EXPECT_FALSE(Enabled(*e, id)) << id;
  EXPECT_EQ(e->CommandList()->count(), 21);
  EXPECT_EQ(e->CommandList()->currentRow(), -1);

  Choose(*e, "CSEGINC");  // SEL NORMAL, LOOP with the template argument NORMAL
  EXPECT_TRUE(Enabled(*e, 1015));
  ASSERT_EQ(e->Arguments().size(), 1u);
  QComboBox* combo = e->Arguments()[0].combo;
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->itemText(0), "LOOP");
  EXPECT_EQ(combo->itemText(1), "NORMAL");
  EXPECT_EQ(combo->currentText(), "LOOP");
  EXPECT_EQ(static_cast<QGroupBox*>(e->Control(1029))->title(), "CSEGINC");

  Choose(*e, "PLAYFRMRANGE");  // defaults from the template, inputs top-down in argument order
  ASSERT_EQ(e->Arguments().size(), 5u);
  EXPECT_EQ(e->Arguments()[0].WindowText(), "0");
  EXPECT_EQ(e->Arguments()[1].WindowText(), "TRIG");
  EXPECT_EQ(e->Arguments()[2].WindowText(), "-100");
  EXPECT_EQ(e->Arguments()[4].WindowText(), "10");
  int lastBottom = 0;
  for (const CArgWnd& a : e->Arguments()) {
    QWidget* w = a.edit ? static_cast<QWidget*>(a.edit) : a.combo;
    EXPECT_GE(w->y(), lastBottom);
    lastBottom = w->y() + (a.edit ? w->height() : 0);
  }
  EXPECT_EQ(e->Arguments()[0].edit->y(), e->Control(1029)->y() + 48);

  Choose(*e, "CSEG");  // the up-down stays within the range 1 to 128
  e->Arguments()[0].edit->setText("127");
  auto* spin = e->findChild<pelmora::UpDown*>("id1021");
  ASSERT_NE(spin, nullptr);
  spin->Press(true);
  spin->Press(true);
  EXPECT_EQ(e->Arguments()[0].WindowText(), "128");

  Choose(*e, "CAMSEL_VIDEO");  // a BIN argument keeps the template's digits
  EXPECT_EQ(e->Arguments()[1].WindowText(), "00000001");

  Choose(*e, "VIEW");
  EXPECT_EQ(Label(*e, 1036), "Go VIEW mode   ");
  const std::string help = Label(*e, 1035);
  EXPECT_EQ(help.find("%s"), std::string::npos);
  size_t views = 0;
  for (size_t p = help.find("VIEW"); p != std::string::npos; p = help.find("VIEW", p + 1)) ++views;
  EXPECT_EQ(views, 5u);
  Choose(*e, "UPDATE_DRIVE");
  EXPECT_EQ(Label(*e, 1036), "Mount USB drive (Update Info)");
  EXPECT_EQ(Label(*e, 1035), "");
  EXPECT_TRUE(e->Arguments().empty());
}

TEST_F(ApcmdEditor, AddModifyInsertDeleteAndTheirButtons) {
  auto e = Editor();
  platform::window::MessageBoxScript boxes;
  Choose(*e, "PLAYRATE");
  e->Arguments()[0].edit->setText("");
  e->OnAdd();  // an emptied first argument
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "parameter 0 empty");
  Choose(*e, "CSEG");
  e->Arguments()[0].edit->setText("200");
  e->OnAdd();
  EXPECT_EQ(boxes.calls()[1].text, "parameter 0 illegal\nthe parameter is out of a range.:200->1 - 128");
  EXPECT_EQ(e->SequenceList()->rowCount(), 0);

  Add(*e, "STOP");
  Add(*e, "PLAYRATE", {"30"});
  Add(*e, "PLAY");
  EXPECT_EQ(Rows(*e), (Tokens{"0|STOP -1", "1|PLAYRATE 30", "2|PLAY -1"}));
  EXPECT_TRUE(Enabled(*e, 1020));
  EXPECT_EQ(e->CommandList()->currentRow(), -1);
  EXPECT_TRUE(e->Arguments().empty());

  ClickRow(*e, 2);  // PLAY, not PLAYFRMRANGE or PLAYRATE
  EXPECT_EQ(e->CommandList()->currentItem()->text(), "PLAY");
  for (int id : {1016, 1017, 1018}) EXPECT_TRUE(Enabled(*e, id)) << id;
  e->Arguments()[0].edit->setText("5");
  e->OnModify();
  ClickRow(*e, 1);
  EXPECT_EQ(e->Arguments()[0].WindowText(), "30");
  Choose(*e, "SLEEP");
  e->OnInsert();  // before row 1
  EXPECT_EQ(Rows(*e), (Tokens{"0|STOP -1", "1|SLEEP 0", "2|PLAYRATE 30", "3|PLAY 5"}));
  EXPECT_EQ(e->Sequence().DebugText(),
            "001 : STOP -1 ;\n002 : SLEEP 0 ;\n003 : PLAYRATE 30 ;\n004 : PLAY 5 ;\n");
  // A click below the last row hits none: the row buttons go off again.
  MouseClick(*e, e->SequenceList()->visualItemRect(e->SequenceList()->item(1, 1)).center());
  EXPECT_EQ(e->SequenceList()->SelectedRow(), 1);
  for (int id : {1016, 1017, 1018}) EXPECT_TRUE(Enabled(*e, id)) << id;
  MouseClick(*e, QPoint(20, e->SequenceList()->viewport()->height() - 5));
  EXPECT_EQ(e->SequenceList()->SelectedRow(), -1);
  for (int id : {1016, 1017, 1018}) EXPECT_FALSE(Enabled(*e, id)) << id;
  ClickRow(*e, 0);
  e->OnDelete();
  EXPECT_EQ(Rows(*e), (Tokens{"0|SLEEP 0", "1|PLAYRATE 30", "2|PLAY 5"}));
  for (int id : {1015, 1016, 1017, 1018}) EXPECT_FALSE(Enabled(*e, id)) << id;
  EXPECT_TRUE(Enabled(*e, 1020));
  EXPECT_EQ(boxes.calls().size(), 2u);
}

// The editor as a user drives it, with real mouse and key events only: commands clicked in
// the list, arguments typed, rows clicked, buttons pressed, Save into the default folder; the
// saved command file is read back with the reader and SEQUENCE.DAT holds its conversion.
TEST_F(ApcmdEditor, MainJobByMouseAndKeys) {
  auto e = Editor();
  e->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(e.get()));
  auto clickCommand = [&](const char* name) {
    QListWidget* list = e->CommandList();
    const auto items = list->findItems(QString::fromLatin1(name), Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << name;
    list->scrollToItem(items.front());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.front()).center());
  };
  auto clickRow = [&](int row) {
    CQvApEditListCtrl* rows = e->SequenceList();
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualItemRect(rows->item(row, 1)).center());
  };
  auto press = [&](int id) { QTest::mouseClick(e->Button(id), Qt::LeftButton); };
  auto type = [&](size_t argument, const char* text) {
    QLineEdit* edit = e->Arguments().at(argument).edit;
    ASSERT_NE(edit, nullptr);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClicks(edit, QString::fromLatin1(text));
  };
  auto shown = [&] {
    std::vector<std::string> texts{static_cast<QGroupBox*>(e->Control(1029))->title().toStdString()};
    for (const CArgWnd& a : e->Arguments()) texts.push_back(a.WindowText());
    return texts;
  };

  clickCommand("STOP");
  press(1015);
  clickCommand("PLAYRATE");
  type(0, "60");
  press(1015);
  clickCommand("CSEGINC");
  press(1015);
  EXPECT_EQ(Rows(*e), (Tokens{"0|STOP -1", "1|PLAYRATE 60", "2|CSEGINC LOOP"}));

  // A row clicked, then another command: the panel shows that command's own arguments.
  clickRow(0);
  EXPECT_EQ(shown(), (Tokens{"STOP", "-1"}));
  clickCommand("SLEEP");
  EXPECT_EQ(shown(), (Tokens{"SLEEP", "0"}));
  type(0, "250");
  press(1015);
  clickRow(3);
  EXPECT_EQ(shown(), (Tokens{"SLEEP", "250"}));
  type(0, "500");
  press(1016);  // Modify takes it
  clickRow(1);
  EXPECT_EQ(shown(), (Tokens{"PLAYRATE", "60"}));
  clickCommand("JUMP");
  press(1017);  // Insert JUMP 0 before PLAYRATE
  clickRow(0);
  press(1018);  // and Delete STOP
  EXPECT_EQ(Rows(*e), (Tokens{"0|JUMP 0", "1|PLAYRATE 60", "2|CSEGINC LOOP", "3|SLEEP 500"}));
  clickCommand("STOP");
  press(1015);
  clickRow(0);
  press(1018);
  clickCommand("JUMP");
  press(1015);

  std::vector<std::string> results;
  {
    ModalAnswers modal;
    modal.Add(Result(results, "result-by-hand"));
    press(1020);
    EXPECT_TRUE(modal.AllUsed());
  }
  EXPECT_EQ(results, std::vector<std::string>{"convert Success."});
  const fs::path saved = folder / "data/tormavex/QVAPCmdEdit";
  CPcApCmd back;
  ASSERT_TRUE(back.Read((saved / "20260304090503.APF").string(), e->engine.table)) << testing::ReadFile(saved / "20260304090503.APF");
  std::vector<std::string> commands;
  for (const CPcApCmdData& c : back.commands) commands.push_back(c.name + " " + c.argText);
  EXPECT_EQ(commands, (Tokens{"PLAYRATE 60", "CSEGINC LOOP", "SLEEP 500", "STOP -1", "JUMP 0"}));
  const std::string drp = testing::ReadFile(saved / "SEQUENCE.DAT");
  EXPECT_EQ(drp.rfind("TTCMD 000:PLAYRATE ", 0), 0u) << drp;
  EXPECT_NE(drp.find("SLEEP 002:SLEEP 500\r\n"), std::string::npos) << drp;
  EXPECT_EQ(drp.substr(drp.size() - 17), "JUMP 004:JUMP 0\r\n") << drp;
}

// A minus typed behind the digits, with real keys: where the command table lets the argument
// go below 0 the number becomes negative; where it does not, the minus is refused with a message
// that gives the range. Nothing is dropped without a word.
TEST_F(ApcmdEditor, TypedMinusKeptWhereAllowedAndRefusedWithAMessage) {
  auto e = Editor();
  e->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(e.get()));
  platform::window::MessageBoxScript boxes;
  const struct {
    const char* command;
    size_t argument;
    const char* before;
    Qt::Key at;  // where the cursor is when the rest is typed
    const char* typed;
    const char* shown;
    const char* refusal;
  } cases[] = {
      {"PLAYRATE", 0, "30", Qt::Key_End, "-", "-30", nullptr},
      {"PLAYRATE", 0, "30", Qt::Key_Home, "-", "-30", nullptr},
      {"PLAYRATE", 0, "0", Qt::Key_End, "-5", "-5", nullptr},
      {"PLAYRATE", 0, "0", Qt::Key_Home, "-5", "-5", nullptr},
      {"CFRM", 2, "12", Qt::Key_End, "-", "-12", nullptr},
      {"SLEEP", 0, "0", Qt::Key_End, "-5", "05", "parameter 0 takes no negative value (0 - 2147483647)"},
      {"CFRM", 0, "3", Qt::Key_End, "-", "3", "parameter 0 takes no negative value (0 - 15)"},
      {"CFRM", 0, "3", Qt::Key_Home, "-", "3", "parameter 0 takes no negative value (0 - 15)"},
      {"CAMSEL_VIDEO", 1, "101", Qt::Key_End, "-", "101", "parameter 1 takes no negative value (0 - 255)"},
  };
  for (const auto& c : cases) {
    boxes.clear();
    Choose(*e, c.command);
    QLineEdit* edit = e->Arguments().at(c.argument).edit;
    ASSERT_NE(edit, nullptr) << c.command;
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClicks(edit, QString::fromLatin1(c.before));
    QTest::keyClick(edit, c.at);
    QTest::keyClicks(edit, QString::fromLatin1(c.typed));
    EXPECT_EQ(edit->text().toStdString(), c.shown) << c.command << " " << c.before << (c.at == Qt::Key_Home ? " at Home" : " at End");
    if (c.refusal) {
      ASSERT_EQ(boxes.calls().size(), 1u) << c.command;
      EXPECT_EQ(boxes.calls()[0].text, c.refusal);
    } else {
      EXPECT_TRUE(boxes.calls().empty()) << c.command << ": " << boxes.calls()[0].text;
    }
  }
  Choose(*e, "PLAYRATE");
  QLineEdit* rate = e->Arguments().at(0).edit;
  QTest::mouseClick(rate, Qt::LeftButton);
  QTest::keyClick(rate, Qt::Key_End);
  QTest::keyClick(rate, Qt::Key_Home, Qt::ShiftModifier);
  QTest::keyClicks(rate, QStringLiteral("7-"));
  QTest::mouseClick(e->Button(1015), Qt::LeftButton);
  EXPECT_EQ(Rows(*e), (Tokens{"0|PLAYRATE -7"}));
}

TEST_F(ApcmdEditor, RowsOfCommandsWithoutTemplateOrWithTooManyArguments) {
  testing::WriteFile(folder / "qvpccmd.csv",
                     testing::ReadFile(folder / "qvpccmd.csv") +
                         "WIDE,5,\"VAL,0,9\",\"VAL,0,9\",\"VAL,0,9\",\"VAL,0,9\",\"VAL,0,9\",1,\"WIDE,C,\"\r\n");
  auto e = Editor();
  platform::window::MessageBoxScript boxes;
  testing::WriteFile(folder / "load.APF", "P_COMMENT \"two words\"\r\nWIDE 1 2 3 4 5\r\n");
  e->chooseLoadFile = [&](const std::string&) { return (folder / "load.APF").string(); };
  e->OnLoad();
  ASSERT_EQ(e->SequenceList()->rowCount(), 2);
  ClickRow(*e, 0);
  EXPECT_EQ(e->CommandList()->count(), 22);  // the table command joined the list
  EXPECT_EQ(e->CommandList()->currentItem()->text(), "P_COMMENT");
  EXPECT_EQ(Label(*e, 1036), "");
  EXPECT_EQ(e->Arguments()[0].WindowText(), "two words");
  EXPECT_FALSE(e->Arguments()[0].edit->IsFilterOn());  // any text for a comment

  ClickRow(*e, 1);  // five typed-in arguments, four edits
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_NE(boxes.calls()[0].text.find("WIDE"), std::string::npos);
  EXPECT_TRUE(e->Arguments().empty());
  e->OnModify();  // nothing to take the arguments from
  EXPECT_EQ(e->SequenceList()->CommandText(1), "WIDE 1 2 3 4 5");
  Choose(*e, "CSEGINC");
  EXPECT_TRUE(Enabled(*e, 1015));
  Choose(*e, "WIDE");
  EXPECT_FALSE(Enabled(*e, 1015));
  EXPECT_EQ(boxes.calls().size(), 2u);
}

TEST_F(ApcmdEditor, SaveWritesTheTimeStampedFileAndConverts) {
  auto e = Editor();
  const fs::path pcFolder = folder / "pc", drpFolder = folder / "usb";
  fs::create_directories(pcFolder);
  fs::create_directories(drpFolder);
  e->settings.backupFolder = pcFolder.string();
  e->settings.saveFolder = drpFolder.string();
  Add(*e, "STOP");
  Add(*e, "PLAYRATE", {"30"});
  Add(*e, "CSEGINC", {"NORMAL"});
  Add(*e, "JUMP", {"1"});
  Choose(*e, "PLAYFRMRANGE");
  pelmora::uitest::SaveShot(*e, "editor");

  std::vector<std::string> results;
  {
    ModalAnswers modal;
    modal.Add(Result(results, "result"));
    e->OnSave();
  }
  const fs::path apf = pcFolder / "20260304090503.APF";
  EXPECT_EQ(testing::ReadFile(apf), "STOP -1 \r\nPLAYRATE 30 \r\nCSEGINC NORMAL \r\nJUMP 1 \r\n");
  EXPECT_EQ(results, std::vector<std::string>{"convert Success."});
  const std::string drp = testing::ReadFile(drpFolder / "SEQUENCE.DAT");
  EXPECT_EQ(drp.substr(0, 23), "MODE 000:STOP STOP -1\r\n");
  EXPECT_NE(drp.find("TTCMD 001:PLAYRATE 32 'G' 'S' 0 5 \"G_PLAYRATE\" 9 \"30\"\r\n"), std::string::npos) << drp;
  EXPECT_NE(drp.find("\"L_SEGCMOD_R\" 38 \"0\"\r\nSEGINC 002:CSEGINC \r\n"), std::string::npos) << drp;
  EXPECT_EQ(drp.substr(drp.size() - 17), "JUMP 003:JUMP 1\r\n");  // PLAYRATE is recorder line 1

  // Both files exist now: No to the first question keeps them.
  platform::window::MessageBoxScript boxes;
  boxes.answer(platform::window::IDNO);
  e->OnSave();
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, (drpFolder / "SEQUENCE.DAT").string() + " is already it. Do you overwrite?");
  boxes.clear();
  boxes.answer(platform::window::IDYES);
  boxes.answer(platform::window::IDNO);
  e->OnSave();
  EXPECT_EQ(boxes.calls().size(), 2u);
  EXPECT_EQ(boxes.calls()[1].text, apf.string() + " is already it. Do you overwrite?");

  // A PC folder that does not exist: one Result line, no conversion.
  e->settings.backupFolder = (folder / "gone").string();
  boxes.clear();
  boxes.answer(platform::window::IDYES);
  results.clear();
  {
    ModalAnswers modal;
    modal.Add(Result(results));
    e->OnSave();
  }
  EXPECT_EQ(results, std::vector<std::string>{(folder / "gone/20260304090503.APF").string() + " file save failed."});
}

TEST_F(ApcmdEditor, LoadAGoodAndABrokenFile) {
  auto e = Editor();
  Add(*e, "STOP");
  testing::WriteFile(folder / "good.APF", "; saved\r\nCAMSEL_VIDEO 4 101 \r\nPLAYRATE 60 \r\n");
  testing::WriteFile(folder / "bad.APF", "PLAYRATE 60\r\nFLY\r\nCSEG 0\r\n");
  std::string asked;
  e->chooseLoadFile = [&](const std::string& start) {
    asked = start;
    return (folder / "bad.APF").string();
  };
  std::vector<std::string> results;
  {
    ModalAnswers modal;
    modal.Add(Result(results, "result-errors"));
    e->OnLoad();
  }
  EXPECT_EQ(asked, e->settings.backupFolder);
  const std::vector<std::string> expected = {
      "An error was detected.\n" + (folder / "bad.APF").string() + "\nPlease confirm the following contents.",
      "unknown command line(2):FLY",
      "the parameter is out of a range.:0->1 - 128 line(3):CSEG 0",
  };
  EXPECT_EQ(results, expected);
  EXPECT_EQ(Rows(*e), Tokens{"0|STOP -1"});  // unchanged

  // Arguments that are no numbers, the file loaded with a click on Load: refused naming each
  // line, the sequence as it was.
  testing::WriteFile(folder / "words.APF", "PLAYRATE abc \r\nSLEEP 7x \r\n");
  e->chooseLoadFile = [&](const std::string&) { return (folder / "words.APF").string(); };
  results.clear();
  {
    ModalAnswers modal;
    modal.Add(Result(results));
    QTest::mouseClick(static_cast<QPushButton*>(e->Control(1026)), Qt::LeftButton);
  }
  EXPECT_EQ(results, (std::vector<std::string>{
                         "An error was detected.\n" + (folder / "words.APF").string() +
                             "\nPlease confirm the following contents.",
                         "the parameter is not a number.:abc line(1):PLAYRATE abc",
                         "the parameter is not a number.:7x line(2):SLEEP 7x"}));
  EXPECT_EQ(Rows(*e), Tokens{"0|STOP -1"});

  e->chooseLoadFile = [&](const std::string&) { return (folder / "good.APF").string(); };
  e->OnLoad();
  EXPECT_EQ(Rows(*e), (Tokens{"0|CAMSEL_VIDEO 4 5", "1|PLAYRATE 60"}));  // BIN as decimal
  EXPECT_TRUE(Enabled(*e, 1020));
}

TEST_F(ApcmdEditor, OptionDialogWritesBothFolders) {
  auto e = Editor();
  const std::string data = (folder / "data/tormavex/QVAPCmdEdit").string();
  EXPECT_EQ(e->settings.backupFolder, data);  // the per-user data folder by default
  EXPECT_EQ(e->settings.saveFolder, data);
  EXPECT_TRUE(e->Control(1026)->isVisibleTo(e.get()));
  const fs::path chosen = folder / "chosen";
  fs::create_directories(chosen);
  {
    ModalAnswers modal;
    modal.Add([&](QDialog& d) {
      auto& option = static_cast<CQvApEdtOptionDlg&>(d);
      EXPECT_EQ(d.findChild<QLineEdit*>("id1022")->text().toStdString(), data);
      option.findChild<QPushButton*>("id1025")->click();  // the browser, answered below
      option.OnOK();
      return option.result();
    });
    modal.Add([&](QDialog& d) {
      static_cast<QFileDialog&>(d).setDirectory(QString::fromStdString(chosen.string() + "/"));
      return static_cast<int>(QDialog::Accepted);
    });
    e->OnOption();
    EXPECT_TRUE(modal.AllUsed());
  }
  EXPECT_EQ(e->settings.saveFolder, chosen.string());
  const std::string ini = testing::ReadFile(folder / "QVAPCmdEdit.ini");
  EXPECT_NE(ini.find("BackupFolder=" + data), std::string::npos) << ini;
  EXPECT_NE(ini.find("SaveFolder=" + chosen.string()), std::string::npos) << ini;

  testing::WriteFile(folder / "QVAPCmdEdit.ini", "[OPTION]\r\nLOAD_VISIBLE=0\r\n");
  auto hidden = Editor();
  EXPECT_FALSE(hidden->Control(1026)->isVisibleTo(hidden.get()));

  fs::remove(folder / "QVAPCmdEdit.ini");
  fs::create_directory(folder / "QVAPCmdEdit.ini");  // the settings cannot be written
  platform::window::MessageBoxScript boxes;
  {
    ModalAnswers modal;
    modal.Add([](QDialog& d) {
      static_cast<CQvApEdtOptionDlg&>(d).OnOK();
      return 1;
    });
    hidden->OnOption();
  }
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text.rfind(hidden->settings.backupFolder + " ini file save failed. OS ERR=", 0), 0u)
      << boxes.calls()[0].text;
}

// The editor's windows in the window catalogue, in both languages: the editor, its Option
// dialog, the Result list of a save, and Load's open dialog.
TEST_F(ApcmdEditor, TheWindowCatalogue) {
  using pelmora::uitest::ExpectInCatalogue;
  using pelmora::uitest::TextLanguage;
  const fs::path pcFolder = folder / "pc", drpFolder = folder / "usb";
  fs::create_directories(pcFolder);
  fs::create_directories(drpFolder);
  pelmora::uitest::InBothLanguages(SetLanguage, [&](TextLanguage language) {
    auto e = Editor();
    e->settings.backupFolder = pcFolder.string();
    e->settings.saveFolder = drpFolder.string();
    e->show();
    Add(*e, "STOP");
    ExpectInCatalogue<CQvApEditDlg>("apcmd", *e, language);
    ModalAnswers modal;
    modal.Add([&](QDialog& d) {
      d.show();
      ExpectInCatalogue<CQvApEdtOptionDlg>("apcmd", d, language);
      return static_cast<int>(QDialog::Rejected);
    });
    e->OnOption();
    platform::window::MessageBoxScript boxes;
    boxes.answer(platform::window::IDYES);
    boxes.answer(platform::window::IDYES);
    modal.Add([&](QDialog& d) {
      d.show();
      ExpectInCatalogue<CSaveEndDlg>("apcmd", d, language);
      return 1;
    });
    e->OnSave();
    modal.Add([&](QDialog& d) {
      d.show();
      ExpectInCatalogue<QFileDialog>("apcmd", d, language, "load");
      return static_cast<int>(QDialog::Rejected);
    });
    e->OnLoad();
    EXPECT_TRUE(modal.AllUsed());
  });
}

TEST_F(ApcmdEditor, StartUp) {
  platform::window::MessageBoxScript boxes;
  // One rejected line is listed once, then the editor opens.
  const std::string shipped = testing::ReadFile(folder / "qvpccmd.csv");
  testing::WriteFile(folder / "qvpccmd.csv", shipped + "BROKEN,1\r\n");
  const size_t line = std::count(shipped.begin(), shipped.end(), '\n') + 1;
  CQVAPCmdApp app;
  bool shown = false;
  EXPECT_FALSE(app.InitInstance([&](CQvApEditDlg& e) {
    shown = true;
    EXPECT_EQ(e.engine.table.Commands().size(), 24u);
    return 2;
  }));
  EXPECT_TRUE(shown);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "Format error was detected.\nThe value of the following contents is ignored.\n\n" +
                                       FormatText("Line[ %zu ]:BROKEN,1", line));

  boxes.clear();
  fs::remove(folder / "ttprm_v5.csv");
  CQVAPCmdApp noParams;
  EXPECT_FALSE(noParams.InitInstance([](CQvApEditDlg&) {
    ADD_FAILURE() << "the editor ran without its parameter table";
    return 2;
  }));
  EXPECT_EQ(boxes.calls().back().text,
            "TT parameter definition file is not found.\n" + (folder / "ttprm_v5.csv").string());

  boxes.clear();
  fs::remove(folder / "qvpccmd.csv");
  CQVAPCmdApp noTable;
  EXPECT_FALSE(noTable.InitInstance([](CQvApEditDlg&) {
    ADD_FAILURE() << "the editor ran without its command table";
    return 2;
  }));
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "Load Failed command conv. define file.\n" + (folder / "qvpccmd.csv").string());
  EXPECT_FALSE(noTable.editorShown);
}

}  // namespace
}  // namespace qvapcmd
