#pragma once
// CDefectFilterDlg (template 212, "Defect Filter"): the coefficient matrix of the converter's
// defect filter in a 9 x 9 grid of edits, its size chosen with two combo boxes (columns and
// rows, odd sizes 1 to 9). The matrix occupies the centred part of the grid; only that part
// is enabled. A new size resizes the matrix but leaves every edit's text as it is; OK reads
// the matrix's cells from their edits (no number reads 0). The dialog works on its own copy.
//
// CFPNOffsDlg (template 213, "Input Black Level"): the black offset of the fixed-pattern
// correction with an edit (-205..205), a slider and a histogram of the fixed-pattern frame;
// every applied offset previews on the current frame. The offset v shown and the converter's
// value f are tied by f = B - v (B: 16, or 64 for 12-bit recordings).

#include <QPixmap>

#include <cstdint>
#include <vector>

#include "jd_pkvd_fc/dialogs/RangeEdit.h"
#include "jd_pkvd_fc/dialogs/ServerDialog.h"
#include "jd_pkvd_fc/fc/Defect.h"

class QComboBox;

namespace jd_pkvd_fc {

class CCustomSlider;
class CHistgramWnd;
class DialogOwner;

class CDefectFilterDlg : public ServerDialog {
  Q_OBJECT

 public:
  explicit CDefectFilterDlg(QWidget* parent = nullptr);

  // The edit id of grid cell (row, column), both 0..8 from the top left.
  static int GridId(int row, int column);
  // The matrix's size: rows R and columns C (the length of the first row).
  int Rows() const;
  int Columns() const;

  void OnInitDialog() override;
  void OnOK() override;
  // A new selection of the column (230) or row (231) box.
  void OnColumnsChanged(int index);
  void OnRowsChanged(int index);
  // Resizes the matrix: rows first (new rows empty), then every row to `columns` (new
  // coefficients 0).
  void Resize(int columns, int rows);

  CDefect m_defect;
  QComboBox* m_columns = nullptr;
  QComboBox* m_rows = nullptr;

 private:
  // The edit of a grid cell; null outside the grid.
  QLineEdit* Cell(int row, int column) const;
  // Enables the edits the matrix covers and disables the rest.
  void EnableGrid();
  int First(int size) const { return (9 - size) / 2; }
};

class CFpnOffEdit : public CIntEdit {
 public:
  explicit CFpnOffEdit(QWidget* parent = nullptr) : CIntEdit(-205, 205, parent) {}
};

class CFPNOffsDlg : public ServerDialog {
  Q_OBJECT

 public:
  // The base level, the converter's value and the fixed-pattern frame (width x height values).
  CFPNOffsDlg(DialogOwner* owner, int base, uint16_t value, int width, int height,
              std::vector<uint16_t> frame, QWidget* parent = nullptr);

  void OnInitDialog() override;
  void OnCancel() override;
  void OnEnterKey() override;

  // Handlers.
  void OnEditChanged();
  void OnEditFocusLost();
  void OnThumbMoving(int value);
  void OnThumbReleased();

  // Sets the converter's value to B - v and previews.
  void Apply(int v);

  CFpnOffEdit* m_edit = nullptr;
  CCustomSlider* m_slider = nullptr;
  CHistgramWnd* m_histogram = nullptr;
  DialogOwner* m_owner = nullptr;
  QPixmap m_hIconThumb;
  QPixmap m_hIconMark;
  int m_initial = 0;
  int m_lastApplied = 0;
  int m_base = 16;

 private:
  // The edit's value as it stands (0 when no number).
  int EditValue();
  void MoveMark(int v);

  int m_width = 0;
  int m_height = 0;
  std::vector<uint16_t> m_frame;
};

}  // namespace jd_pkvd_fc
