#pragma once
// CamcfgExList: the port list of the camera configuration detail dialog. One row per port of
// every camera (DRP, DRP Port, Type, Number; item data 1 when the row may be edited). A click
// on an editable row opens a drop-down list (myComboBox) over the row's Type cell; each choice
// is applied at once, keeping the four ports of a "YS-HED" head together, and going back to
// the value the cell had when the list opened restores the whole camera as it was then.

#include <QComboBox>

#include <string>
#include <vector>

#include "pelmora/camdocs/camgrid/UlvoGridCtrl.h"

namespace pelmora {

class CamcfgExList;

// The in-place drop-down list of the Type cell.
class myComboBox : public QComboBox {
  Q_OBJECT
 public:
  static constexpr int kControlId = 55555;
  explicit myComboBox(CamcfgExList* list);

  // The user picked another entry: the list applies it at once.
  void OnSelChange();

 protected:
  void focusOutEvent(QFocusEvent* event) override;

 private:
  CamcfgExList* list_;
};

// The four cells of one row.
struct CamcfgExRow {
  std::string drp, port, type, number;
};

class CamcfgExList : public CUlvoGridCtrl {
  Q_OBJECT
 public:
  static constexpr int kColumnDrp = 0;
  static constexpr int kColumnPort = 1;
  static constexpr int kColumnType = 2;
  static constexpr int kColumnNumber = 3;

  explicit CamcfgExList(QWidget* parent = nullptr);
  ~CamcfgExList() override;

  GridCellColors GetCellColors(int row, int column) const override;

  // Opens the drop-down list over the Type cell of the row at the point (viewport coordinates);
  // nothing for a point outside the rows or a read-only row.
  void OpenEditorAt(const QPoint& point);
  // A choice of the drop-down list: applies it and tells the dialog which row changed.
  void OnEndLabelEdit(int row, int column, const std::string& text);
  // Applies a head choice to the row (and the rows of its head).
  void ApplyHeadChoice(int row, int column, const std::string& text);

  bool IsEditable(int row) const { return GetItemData(row) != 0; }
  myComboBox* Combo() const { return m_combo; }
  int EditRow() const { return m_editRow; }
  void SetEditColumn(int column) { m_editColumn = column; }
  void SetChoices(std::vector<std::string> choices) { m_choices = std::move(choices); }
  CamcfgExRow Row(int row) const;

 signals:
  // A head choice was applied to the row (delivered after the choice has been handled).
  void headEdited(int row);

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void CloseEditor();
  // Type = the text; Number = the row's port, or empty for "none".
  void SetRowHead(int row, const std::string& text);

  std::vector<CamcfgExRow> m_snapshot;
  std::string m_openValue;
  myComboBox* m_combo = nullptr;
  int m_editRow = -1;
  int m_editColumn = -1;
  std::vector<std::string> m_choices;
};

}  // namespace pelmora
