#pragma once
// CComboListCtrl: a check-box list whose cells can be edited in place. Combo columns open a
// drop-down list of choices the owner supplies (getChoices), edit columns open an edit that
// takes only the list's valid characters, and double-click columns report double clicks to
// the owner (dblClkCell, posted). Row 0 stands for all rows: its cells are editable only in
// the columns added with the row-0 flag. A first click on a row selects it; a click on a cell
// of that row opens the cell's editor; Ctrl or Shift clicks never do. When an editor ends
// (Enter, Escape, losing the focus) the cell takes the text (the starting text after Escape)
// and the owner hears cellEdited.
//
// The two editors, CInPlaceCombo and CInPlaceEdit, exist once per process and serve every
// combo list; the destruction of any combo list removes them. CHeaderCtrlEx is a header that
// draws its sections as push buttons.

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>

#include <map>
#include <string>

#include "common/ui/ChkBoxListCtrl.h"

namespace pelmora {

// The owner's messages (kept as numbers: WM_APP+0x3FB to WM_APP+0x3FD).
inline constexpr unsigned CLM_DBLCLKCELL = 0x8000 + 0x3FB;
inline constexpr unsigned CLM_GETCHOICES = 0x8000 + 0x3FC;
inline constexpr unsigned CLM_CELLEDITED = 0x8000 + 0x3FD;

class CComboListCtrl;

class CInPlaceCombo : public QObject {
  Q_OBJECT
 public:
  static CInPlaceCombo* GetInstance();
  static void DeleteInstance();
  ~CInPlaceCombo() override;

  // Opens the combo over the rectangle (an open one is reused) with the choices; the current
  // text is the choice at `selection`, else `text`. True when the combo exists.
  bool Show(const QRect& rect, CComboListCtrl* list, int row, int column, const QStringList& choices,
            const QString& text, int selection);
  QComboBox* Window() const { return window_; }
  int Row() const { return row_; }
  int Column() const { return column_; }
  // Ends the edit: the list takes the chosen text, or the starting one when cancelled.
  void End();

  bool cancelled = false;

 private:
  friend class InPlaceComboBox;
  QPointer<QComboBox> window_;
  QPointer<CComboListCtrl> list_;
  int row_ = -1;
  int column_ = -1;
  QString current_;
  QStringList choices_;
};

class CInPlaceEdit : public QObject {
  Q_OBJECT
 public:
  static CInPlaceEdit* GetInstance();
  static void DeleteInstance();
  ~CInPlaceEdit() override;

  bool Show(const QRect& rect, CComboListCtrl* list, int row, int column, const std::string& validChars,
            const QString& text);
  QLineEdit* Window() const { return window_; }
  int Row() const { return row_; }
  int Column() const { return column_; }
  const std::string& ValidChars() const { return validChars_; }
  void End();

  bool cancelled = false;

 private:
  friend class InPlaceLineEdit;
  QPointer<QLineEdit> window_;
  QPointer<CComboListCtrl> list_;
  int row_ = -1;
  int column_ = -1;
  std::string validChars_;
  QString initial_;
};

class CComboListCtrl : public ChkBoxListCtrl {
  Q_OBJECT
 public:
  static constexpr int kMinComboColumnWidth = 10;
  static constexpr int kMaxDropDownRows = 11;

  explicit CComboListCtrl(QWidget* parent = nullptr);
  ~CComboListCtrl() override;

  // Set-up after the columns exist: OnInitList.
  void InitList();
  virtual void OnInitList();
  virtual bool OnCheckAll(bool check) { return true; }
  virtual bool OnCheckItem(int row, bool check) { return true; }

  // Row 0 with the text in column 0, empty other cells and the check state.
  void InitFirstRow(const std::string& text, bool check);
  void FillFirstRow(int columns, const std::string& text, bool check);
  // Column 0 inserts the row (its index), other columns set the cell (the row, -1 on failure).
  int SetCellText(int row, int column, const std::string& text);

  void SetComboColumn(int column, bool row0, bool add);
  void SetDblClkColumn(int column, bool row0, bool add);
  void SetEditColumn(int column, bool row0, bool add);
  // -1 outside the set; 1 inside for rows other than 0; the column's row-0 flag for row 0.
  int IsComboColumn(int row, int column) const { return RoleOf(comboColumns_, row, column); }
  int IsDblClkColumn(int row, int column) const { return RoleOf(dblClkColumns_, row, column); }
  int IsEditColumn(int row, int column) const { return RoleOf(editColumns_, row, column); }
  bool IsPassiveCell(int row, int column) const;

  bool HitTestEx(const QPoint& viewportPos, int& row, int& column) const;
  // Scrolls the list sideways so that the column of a row's bounds (in viewport coordinates)
  // can be seen: a column that starts inside the client area but passes its right edge is
  // scrolled left by the part that passes; one that starts outside is scrolled to the left
  // edge; one that fits stays. The rectangle becomes the column's, as it is after scrolling.
  void ScrollColumnIntoView(int column, QRect& rect);
  // The row's bounds (cut to the client area) narrowed to the column, brought into view.
  QRect GetEditorRect(int column, int row);
  // Whether the in-place combo's drop-down list shows its vertical scroll bar always (greyed
  // while every choice fits); off, it shows one only when the choices do not fit.
  void SetComboVScroll(bool on) { comboVScroll_ = on; }
  bool ComboVScroll() const { return comboVScroll_; }
  // The height of a drop-down list of that many choices, in rows: one more than the choices,
  // at most kMaxDropDownRows.
  static int DropDownRows(int choices);

  QLineEdit* ShowInPlaceEdit(int row, int column, const QString& text);
  QComboBox* ShowInPlaceCombo(int row, int column, const QStringList& choices, const QString& text, int selection);

  // What the mouse does (for the list and for tests).
  void ClickCell(const QPoint& viewportPos, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // An ended in-place edit: the cell takes the text, then the owner hears cellEdited.
  void OnEndLabelEdit(int row, int column, const QString& text);
  // Whether the list's own label editing may start at the cell (edit columns only).
  bool OnBeginLabelEdit(int row, int column) const { return IsEditColumn(row, column) == 1; }

  void GetCellBkColor(int row, int column, COLORREF* color) const override;
  void GetCellTextColor(int row, int column, COLORREF* color) const override;

  std::string validChars;
  bool editLabels = true;

 signals:
  void dblClkCell(int row, int column);
  void getChoices(int column, QStringList* choices);
  void cellEdited(int row, int column, const QString& text);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  static int RoleOf(const std::map<int, bool>& set, int row, int column);
  static void SetRole(std::map<int, bool>& set, int column, bool row0, bool add);

  std::map<int, bool> comboColumns_;
  std::map<int, bool> dblClkColumns_;
  std::map<int, bool> editColumns_;
  int focusedRow_ = -1;
  bool comboVScroll_ = false;
};

class CHeaderCtrlEx : public QHeaderView {
  Q_OBJECT
 public:
  explicit CHeaderCtrlEx(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

}  // namespace pelmora
