#pragma once
// The two small dialogs of the download commands: the warning that lists the scenes whose
// save range differs from their recorded range (template 401), and the interruption question
// asked while a download runs (template 403). Built in code; every control carries its
// numeric id as object name.

#include <string>
#include <vector>

#include <QDialog>

class QTreeWidget;

namespace pelmora {

class CContDownLoadWarningDlg : public QDialog {
 public:
  static constexpr int kListId = 1528;
  static constexpr int kColumnCount = 8;

  // rangesAsTimes: the FRAME_DISP option; the four range columns read seconds or frames.
  explicit CContDownLoadWarningDlg(QWidget* parent = nullptr, bool rangesAsTimes = true);

  // A row of eight cell texts, in the column order; kept whole.
  void AddRow(const std::vector<std::string>& texts);
  // Fills the list from the rows (once, before the dialog is first shown).
  void OnInitDialog();
  QTreeWidget* List() const { return list_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool rangesAsTimes_;
  bool initialised_ = false;
  std::vector<std::vector<std::string>> rows_;
  QTreeWidget* list_;
};

// What the interruption question tells the dialog that runs the download.
class IDownloadStopOwner {
 public:
  virtual ~IDownloadStopOwner() = default;
  // The user chose to interrupt: the owner disables its download controls.
  virtual void DisableDownloadControls() {}
  // The question was dismissed: the owner's "Cancel" (1074) is enabled again.
  virtual void EnableCancel() {}
};

class CContDownLoadStopDlg : public QDialog {
 public:
  static constexpr int kTemplateId = 403;
  static constexpr int kInterruptId = 1500;
  static constexpr int kInterruptSoonId = 1501;
  // The question's text, a static without an id of its own.
  static constexpr int kQuestionTextId = 65100;
  // "Interruption" stops after the scene each camera is saving; "Interruption soon" stops at once.
  enum Choice : int { kGoOn = 0, kStopAfterScene = 1, kStopNow = 2 };

  explicit CContDownLoadStopDlg(QWidget* parent = nullptr, IDownloadStopOwner* owner = nullptr);

  void OnInterruption();
  void OnInterruptionSoon();
  void OnCancel();
  // Escape and the close box answer as "Cancel".
  void reject() override;

  int choice = kGoOn;

 private:
  IDownloadStopOwner* owner_;
  IDownloadStopOwner noOwner_;
};

}  // namespace pelmora
