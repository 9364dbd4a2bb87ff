#pragma once
// CFindListWindow: the window of CFindListDlg::Run (FindListDlg.h).

#include <QDialog>

class QTreeWidget;

namespace findkelv {

class CFindListDlg;

// The list dialog: a list of the cameras looked for and the Abort button. The search starts
// as soon as the modal run begins and the dialog ends itself when the search is over.
class CFindListWindow : public QDialog {
 public:
  explicit CFindListWindow(CFindListDlg& dlg);

  QTreeWidget* List() const { return list_; }

 private:
  CFindListDlg& dlg_;
  QTreeWidget* list_ = nullptr;
};

}  // namespace findkelv
