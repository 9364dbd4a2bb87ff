#pragma once
// CItemListCtrl: the list of open documents inside the camera list bar (control 1019). One row
// per document (and per memory segment of a camera) with a check box, an icon, the name, the
// type, the camera number and the status. A click or an arrow key never selects a row by
// itself: the bar is asked first (activateRow) and decides whether the row may become
// selected. Column widths are kept in the options ini file, one section per layout width.

#include <functional>
#include <string>
#include <vector>

#include "common/ui/ToolTipListCtrl.h"

namespace pelmora {

class CItemData;

class CItemListCtrl : public CToolTipListCtrl {
  Q_OBJECT
 public:
  static constexpr int kControlId = 1019;
  static constexpr int kColumnCount = 4;
  // Width of the check box area at the left of column 0.
  static constexpr int kCheckAreaWidth = 18;
  static constexpr int kMaxStoredWidth = 4000;

  explicit CItemListCtrl(QWidget* parent = nullptr);

  // Sets up the columns with the stored widths of the layout ("ItemListWidth" or
  // "ItemListWidth_Wide"); returns 0.
  int Init(bool wide);
  static const char* WidthSection(bool wide) { return wide ? "ItemListWidth_Wide" : "ItemListWidth"; }
  // Stored widths (at most the four columns' worth are used).
  void LoadColumnWidths(const std::string& section, std::vector<int>& widths) const;
  bool SaveColumnWidths(const std::string& section, const std::vector<std::string>& titles) const;
  const std::vector<std::string>& Titles() const { return m_titles; }

  // The shared column widths of every item list of the process (reset for tests).
  static std::vector<int>& SharedWidths();
  static void ResetSharedWidths();

  // The row's data (null without).
  CItemData* RowData(int row) const;
  // Paints the row in its document's list colours (document rows only) and shows or hides its
  // check box.
  void ApplyRowLook(int row);

  // The camera list bar's answer whether a row may be selected; no answer counts as refused.
  std::function<bool(int row)> activateRow;

  // Hit handling, callable without a mouse: a left click at a viewport point. True when the
  // click went on to the normal selection.
  bool HandleLeftClick(const QPoint& viewportPos);
  // Up or Down on the list; the list never moves the selection itself.
  void HandleArrowKey(int key);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool AskActivate(int row) const { return activateRow && activateRow(row); }

  std::vector<std::string> m_titles;
};

}  // namespace pelmora
