#pragma once
// The editor "QV auto pilot command editor": the sequence list (1010), the command list with
// the templates (1033), the argument inputs laid out per command inside group 1029 (edits
// 1012, 1014, 1023, 1025 with up-down controls 1021, 1028, 1030, 1032; selection combo boxes
// 1013, 1022, 1024), the description (1036) and help (1035) of the chosen command, and the
// buttons Add 1015, Modify 1016, Insert 1017, Delete 1018, Option.. 1019, Save 1020 and Load
// 1026. Save writes the sequence as "<yyyymmddhhmmss>.APF" and converts it into
// "SEQUENCE.DAT" at once; Load reads a PC command file back.

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "apcmd/core/CmdSeq.h"
#include "apcmd/core/ConvertEngine.h"
#include "apcmd/core/EditorSettings.h"
#include "apcmd/ui/ArgumentEdit.h"
#include "apcmd/ui/CommentMap.h"
#include "common/ui/BaseDialog.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace pelmora {
class UpDown;
}  // namespace pelmora

namespace qvapcmd {

class CQvApCmdList;
class CQvApEditListCtrl;

// The controls the editor has for arguments.
inline constexpr int kTypedInputs = 4;
inline constexpr int kSelectionInputs = 3;

// One argument input: the argument's kind and limits and the control that edits it.
class CArgWnd : public CQVPcCmdSubParam {
 public:
  CArgumentEdit* edit = nullptr;  // TEXT, VAL, HEX, BIN
  QComboBox* combo = nullptr;            // SEL
  // The edit's text or the combo box's selected item.
  std::string WindowText() const;
};

class CQvApEditDlg : public pelmora::CBaseDialog {
  Q_OBJECT
 public:
  explicit CQvApEditDlg(QWidget* parent = nullptr);
  ~CQvApEditDlg() override;

  bool OnInitDialog() override;

  void ClearArguments();
  // False, with a message, for a command with more arguments than the editor has inputs.
  bool ShowArguments(const std::string& name);
  // The command's argument inputs shown and filled from a sequence row (token 0 is the name).
  void FillArguments(const std::string& name, const std::vector<std::string>& tokens);
  bool ValidateArguments();
  std::vector<std::string> CollectTokens() const;
  void UpdateButtons();

  void OnSelchangeCommandList();
  void OnClickSequence();
  void OnAdd();
  void OnModify();
  void OnInsert();
  void OnDelete();
  void OnSave();
  void OnLoad();
  void OnOption();

  QWidget* Control(int id) const;
  QPushButton* Button(int id) const;
  CQvApEditListCtrl* SequenceList() const { return seqList_; }
  CQvApCmdList* CommandList() const { return cmdList_; }
  const std::vector<CArgWnd>& Arguments() const { return args_; }
  const CCmdSeq& Sequence() const { return seq_; }

  CQVAPCmdDlg2 engine;
  CComment1Map comment1;
  CComment2Map comment2;
  std::string settingsPath;
  EditorSettings settings;  // the PC and recorder command file folders, the Load switch
  // The moment Save names its file by (tests pin it); unset: now.
  std::function<std::time_t()> clock;
  // The file Load reads (tests answer it); unset: the open-file dialog. Empty: cancelled.
  std::function<std::string(const std::string& folder)> chooseLoadFile;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Build();
  void SetEnabled(int id, bool enabled);
  void Message(const std::string& text);
  std::string ChooseLoadFile();

  std::vector<CArgWnd> args_;
  CCmdSeq seq_;
  CArgumentEdit* edits_[kTypedInputs] = {};
  pelmora::UpDown* spins_[kTypedInputs] = {};
  QComboBox* combos_[kSelectionInputs] = {};
  QGroupBox* argGroup_ = nullptr;
  CQvApEditListCtrl* seqList_ = nullptr;
  CQvApCmdList* cmdList_ = nullptr;
  std::vector<QMetaObject::Connection> spinLinks_;
};

}  // namespace qvapcmd
