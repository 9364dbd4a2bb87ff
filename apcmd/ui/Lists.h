#pragma once
// The editor's two lists: the command list with the built-in templates (CQvApCmdList) and the
// sequence list, one row per sequence entry with its position and its tokens
// (CQvApEditListCtrl).

#include <QListWidget>
#include <QTableWidget>

#include <string>
#include <vector>

#include "apcmd/core/ApCmdFiles.h"

namespace qvapcmd {

class CQvApCmdList : public QListWidget {
  Q_OBJECT
 public:
  explicit CQvApCmdList(QWidget* parent = nullptr);

  // Empties the list and the templates, parses every template and lists its name; no item is
  // selected afterwards.
  void FillTemplates();
  // The template of that exact name, or null.
  const CPcApCmdData* FindTemplate(const std::string& name) const;
  // Selects the item of that name (without regard to case; from the second item on, then the
  // first), appending the name when no item has it. Sends no selection-change signal.
  void SelectCommand(const std::string& name);
  // The selected item's text; empty without selection.
  std::string SelectedName() const;
  void ClearSelection();

 private:
  std::vector<CPcApCmdData> templates_;
};

class CQvApEditListCtrl : public QTableWidget {
  Q_OBJECT
 public:
  explicit CQvApEditListCtrl(QWidget* parent = nullptr);

  // Report look: single full-row selection, grid lines, the columns "Number" (50) and
  // "Command" (255).
  void Setup(const std::string& numberTitle, const std::string& commandTitle);
  void AppendRow(const std::vector<std::string>& tokens);
  void SetRow(int row, const std::vector<std::string>& tokens);
  void InsertRowBefore(int row, const std::vector<std::string>& tokens);
  void DeleteRow(int row);
  void DeleteAllRows();
  // Rewrites the numbers from the row to the end.
  void Renumber(int from);
  // The first selected row, -1 when none.
  int SelectedRow() const;
  std::string CommandText(int row) const;

 signals:
  // A click of the left button anywhere in the list, on a row or not (after the selection
  // followed it).
  void Clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Fill(int row, const std::vector<std::string>& tokens);
};

}  // namespace qvapcmd
