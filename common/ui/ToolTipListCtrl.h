#pragma once
// CToolTipListCtrl: the base of every report list of the program (a QTableWidget with one row
// per item). Every text put into a cell through the list's own insert and set operations is
// remembered as that cell's tip; when the pointer rests on a cell the list shows the
// remembered text, or, once the list has been sorted, the cell's current text. Subclasses may
// compute tips by overriding GetCellTip.
//
// Tips are keyed row x 100 + column by the row the text was stored for: inserting or deleting
// rows does not renumber stored tips (a row inserted past the end lands at the end but keeps
// its tip under the requested index), so owners that insert and delete rows refill their
// texts. Columns stay below 100.

#include <QTableWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace pelmora {

// What a ListItem carries (the list-view item masks).
inline constexpr unsigned kLvifText = 0x1;
inline constexpr unsigned kLvifImage = 0x2;
inline constexpr unsigned kLvifParam = 0x4;
inline constexpr unsigned kLvifState = 0x8;
// Item states: selected, focused, and the check box (state image 2 is checked, 1 unchecked).
inline constexpr unsigned kLvisFocused = 0x1;
inline constexpr unsigned kLvisSelected = 0x2;
inline constexpr unsigned kLvisStateImageMask = 0xF000;

// Column formats.
enum ListColumnFormat { kColumnLeft = 0, kColumnRight = 1, kColumnCenter = 2 };

struct ListItem {
  unsigned mask = 0;
  int item = 0;
  int subItem = 0;
  std::string text;
  int image = -1;
  unsigned state = 0;
  unsigned stateMask = 0;
  std::uintptr_t data = 0;
};

class CToolTipListCtrl : public QTableWidget {
  Q_OBJECT
 public:
  // Compares the item data of two rows (negative, zero, positive), with the caller's value.
  using CompareFunc = std::function<int(std::uintptr_t a, std::uintptr_t b, std::uintptr_t callerData)>;

  static constexpr int kTipTextLimit = 79;  // characters a tip shows at most

  explicit CToolTipListCtrl(QWidget* parent = nullptr);
  ~CToolTipListCtrl() override;

  // --- columns and rows ---
  int InsertColumn(int column, const std::string& heading, int format, int width);
  // Widens each shown column that is narrower than its title (a longer one in Japanese) to the
  // title's width; hidden columns (no width) stay hidden.
  void FitColumnsToTitles();
  int GetColumnCount() const { return columnCount(); }
  int GetItemCount() const { return rowCount(); }
  std::string GetItemText(int row, int column) const;
  std::uintptr_t GetItemData(int row) const;
  bool SetItemData(int row, std::uintptr_t data);
  // The check box of a row (column 0).
  bool GetCheck(int row) const;
  void SetCheck(int row, bool checked);
  // The selected row, -1 when none.
  int GetSelectedRow() const;
  bool IsRowSelected(int row) const;
  void SelectRow(int row);

  // --- operations that keep tips (each records the tip only when the list work succeeded) ---
  virtual bool QueryCellTip(int row, int column, std::string& text) const;
  virtual bool SortItems(const CompareFunc& compare, std::uintptr_t callerData);
  virtual bool DeleteAllItems();
  virtual bool DeleteItem(int row);
  virtual bool SetItemText(int row, int column, const std::string& text);
  // Inserts at the row (past the end: at the end); the new index or -1.
  virtual int InsertItem(int row, const std::string& text);
  virtual int InsertItem(const ListItem& item);
  virtual bool SetItem(int row, int column, unsigned mask, const std::string& text, int image, unsigned state,
                       unsigned stateMask, std::uintptr_t data);
  virtual bool SetItem(const ListItem& item);
  virtual void RemoveAllCellTips();
  virtual bool SetCellTip(int row, int column, const std::string& text);
  virtual std::string GetCellTip(int row, int column) const;

  // The tip shown at a point of the viewport (empty: no tip there), cut to kTipTextLimit
  // characters.
  std::string TipAt(const QPoint& viewportPos) const;
  bool IsSorted() const { return sorted_; }
  size_t StoredTipCount() const { return tips_.size(); }

  static int TipKey(int row, int column) { return row * 100 + column; }

 protected:
  bool viewportEvent(QEvent* event) override;
  QTableWidgetItem* CellItem(int row, int column);

 private:
  std::map<int, std::string> tips_;
  bool sorted_ = false;
};

}  // namespace pelmora
