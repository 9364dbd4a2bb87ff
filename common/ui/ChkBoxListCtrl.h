#pragma once
// ChkBoxListCtrl: the report list the editable lists derive from (the scene list, the combo
// list, the conversion job list). It paints its rows itself: a check box in column 0, one
// highlighted current cell inside the selected row, per-cell background and text colours that
// subclasses choose (GetCellBkColor, GetCellTextColor), and texts shortened with "..." when
// they do not fit (cut at a character boundary). It keeps the column widths of a list in the
// options ini file (UiHooks::optionsFilePath), one section per list:
//
//   [DownLoadListWidth]
//   Items=14
//   ItemName0=Name
//   ItemWidth0=100
//   ...
//
// CEditInPlace is the single-line edit opened over a cell to edit its text in place (control
// 51432): Enter and Escape go to the list as key presses, Tab stays in the edit, and losing
// the focus is reported (focusLost) so that the list can take the text.

#include <QLineEdit>

#include <string>
#include <vector>

#include "common/ui/ColorRef.h"
#include "common/ui/ToolTipListCtrl.h"

class QFontMetrics;

namespace pelmora {

inline constexpr int kEditInPlaceId = 51432;

class ChkBoxListCtrl : public CToolTipListCtrl {
  Q_OBJECT
 public:
  // Widths read from a section are at most this many (a larger "Items" is not trusted).
  static constexpr int kMaxStoredColumns = 64;
  // The check box area at the left of column 0.
  static constexpr int kCheckAreaWidth = 20;

  explicit ChkBoxListCtrl(QWidget* parent = nullptr);

  void SetCurCell(int row, int column);
  void GetCurCell(int& row, int& column) const;
  // Starts from the list's default colours and lets the subclass replace them.
  void GetCellColors(int row, int column, COLORREF& background, COLORREF& text) const;
  virtual void GetCellBkColor(int row, int column, COLORREF* color) const {}
  virtual void GetCellTextColor(int row, int column, COLORREF* color) const {}

  // Writes "Items", "ItemName%d" and "ItemWidth%d" of every column; nothing when the number of
  // titles differs from the number of columns or no options file is set. True when written.
  bool SaveColumnWidths(const std::string& section, std::vector<std::string> titles) const;
  // Appends the stored widths ("ItemWidth%d" for 0 to Items - 1; missing keys are skipped).
  void LoadColumnWidths(const std::string& section, std::vector<int>& widths) const;

  // The text itself when its width plus the margin fits, else a shortened copy ending in "..."
  // (at least one character stays).
  static std::string EllipsizeText(const QFontMetrics& metrics, const std::string& text, int width, int margin);
  // The text without a trailing incomplete UTF-8 character.
  static std::string TrimLeadByte(const std::string& text);

  // Whether a viewport point lies in the check box area of its row.
  bool OnCheckArea(const QPoint& viewportPos) const;

  COLORREF m_topColor;
  COLORREF m_cellBkColor;
  COLORREF m_cellTextColor;

 protected:
  int m_curRow = 0;
  int m_curCol = 0;
};

class CEditInPlace : public QLineEdit {
  Q_OBJECT
 public:
  // `list` receives Enter and Escape (default: the parent).
  explicit CEditInPlace(QWidget* parent, QWidget* list = nullptr);

 signals:
  void focusLost();

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  QWidget* list_;
};

}  // namespace pelmora
