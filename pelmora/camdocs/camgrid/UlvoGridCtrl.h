#pragma once
// CUlvoGridCtrl: the report list drawn as a spreadsheet-like grid. It keeps a cell cursor (a
// current row and column) that the mouse and the arrow keys move, paints the cursor cell of
// the selected row in the selection colours, marks row 0 cyan on request, and shortens texts
// that do not fit with "..." (left aligned then; the column's own alignment otherwise). A
// derived grid chooses the colours of every cell through GetCellColors.

#include <QColor>
#include <QFontMetrics>

#include <string>

#include "common/ui/ToolTipListCtrl.h"

namespace pelmora {

struct GridCellColors {
  QColor background;
  QColor text;
  bool frame = false;
  QColor frameColor;
};

class CUlvoGridCtrl : public CToolTipListCtrl {
  Q_OBJECT
 public:
  static constexpr int kFirstColumnMargin = 4;
  static constexpr int kCellMargin = 12;

  explicit CUlvoGridCtrl(QWidget* parent = nullptr);
  ~CUlvoGridCtrl() override;
  // The report-style set-up of the list, done when it is made.
  bool PreCreateWindow();

  virtual void SetHeaderColumnMode(int mode) { headerColumnMode_ = mode; }
  virtual int GetCurRow() const { return curRow_; }
  virtual int GetCurCol() const { return curCol_; }
  virtual void SetFirstRowMark(int flag);
  virtual GridCellColors GetSelectedCellColors(int row, int column) const;
  virtual GridCellColors GetCellColors(int row, int column) const;

  void SetCurRow(int row) { curRow_ = row; }
  void SetCurCol(int column) { curCol_ = column; }
  int GetLastColumnIndex() const { return columnCount() - 1; }
  int HeaderColumnMode() const { return headerColumnMode_; }
  int FirstRowMark() const { return firstRowMark_; }
  // The list's background colour (the page colour of the camera grid).
  void SetBackgroundColor(const QColor& colour);
  QColor BackgroundColor() const { return background_; }
  // Redraws one row.
  void RedrawRow(int row);

  // The text as drawn in a cell `width` pixels wide: unchanged when it fits with the margin,
  // else cut at the end (whole characters; never inside a UTF-8 sequence) until it fits with
  // "..." appended, keeping at least one character. `shortened` tells which happened.
  static std::string FitTextWithEllipsis(const QFontMetrics& metrics, const std::string& text, int width,
                                         int margin, bool* shortened = nullptr);
  // Drops an incomplete UTF-8 sequence at the end of the text.
  static void TrimPartialDbcs(std::string& text);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int headerColumnMode_ = 0;
  int curRow_ = -1;
  int curCol_ = -1;
  int firstRowMark_ = 0;
  QColor background_;
  QColor text_;
  QColor selectionText_;
  QColor selectionBackground_;
};

}  // namespace pelmora
