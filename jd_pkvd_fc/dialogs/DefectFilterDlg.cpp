#include "jd_pkvd_fc/dialogs/DefectFilterDlg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <climits>

#include "jd_pkvd_fc/com/ServerDialogs.h"
#include "jd_pkvd_fc/dialogs/CustomSlider.h"
#include "jd_pkvd_fc/dialogs/HistgramWnd.h"
#include "jd_pkvd_fc/dialogs/ThumbIcons.h"

namespace jd_pkvd_fc {

namespace {

constexpr int kRowStart[9] = {232, 242, 332, 342, 352, 362, 372, 382, 392};
constexpr int kOffsetMin = -205, kOffsetMax = 205;

}  // namespace

// ---- defect filter ----

int CDefectFilterDlg::GridId(int row, int column) { return kRowStart[row] + column; }

QLineEdit* CDefectFilterDlg::Cell(int row, int column) const {
  if (row < 0 || row >= 9 || column < 0 || column >= 9) return nullptr;
  return Control<QLineEdit>(GridId(row, column));
}

int CDefectFilterDlg::Rows() const { return static_cast<int>(m_defect.kernel.size()); }

int CDefectFilterDlg::Columns() const {
  return m_defect.kernel.empty() ? 0 : static_cast<int>(m_defect.kernel[0].weights.size());
}

// The template exists with these texts only, the same in both languages.
CDefectFilterDlg::CDefectFilterDlg(QWidget* parent)
    : ServerDialog(212, QStringLiteral("Defect Filter"), 230, 198, parent) {
  AddOkCancel(183, 7, QStringLiteral("ｷｬﾝｾﾙ"));
  Place(new QGroupBox(QStringLiteral("Filter"), this), -1, 7, 28, 170, 164);
  AddLabel(-1, QStringLiteral("Filter Size"), 7, 9, 40, 8);
  m_columns = Place(new QComboBox(this), 230, 50, 7, 30, 14);
  AddLabel(-1, QStringLiteral("x"), 84, 9, 6, 8);
  m_rows = Place(new QComboBox(this), 231, 92, 7, 30, 14);
  for (QComboBox* box : {m_columns, m_rows})
    box->addItems({QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("7"),
                   QStringLiteral("9")});
  for (int row = 0; row < 9; ++row)
    for (int column = 0; column < 9; ++column)
      Place(new QLineEdit(this), GridId(row, column), 13 + 18 * column, 40 + 17 * row, 16, 14);
  connect(m_columns, &QComboBox::activated, this, Guarded([this](int i) { OnColumnsChanged(i); }));
  connect(m_rows, &QComboBox::activated, this, Guarded([this](int i) { OnRowsChanged(i); }));
}

void CDefectFilterDlg::OnInitDialog() {
  const int rows = Rows(), columns = Columns();
  m_columns->setCurrentIndex(std::clamp(columns / 2, 0, 4));
  m_rows->setCurrentIndex(std::clamp(rows / 2, 0, 4));
  EnableGrid();
  for (int r = 0; r < rows; ++r) {
    const auto& weights = m_defect.kernel[static_cast<size_t>(r)].weights;
    for (int c = 0; c < static_cast<int>(weights.size()); ++c)
      if (QLineEdit* edit = Cell(First(rows) + r, First(columns) + c))
        edit->setText(QString::number(weights[static_cast<size_t>(c)]));
  }
}

void CDefectFilterDlg::EnableGrid() {
  const int rows = Rows(), columns = Columns();
  for (int row = 0; row < 9; ++row)
    for (int column = 0; column < 9; ++column) {
      const bool inside = row >= First(rows) && row < First(rows) + rows && column >= First(columns) &&
                          column < First(columns) + columns;
      Control<QLineEdit>(GridId(row, column))->setEnabled(inside);
    }
}

void CDefectFilterDlg::Resize(int columns, int rows) { m_defect.Resize(columns, rows); }

void CDefectFilterDlg::OnColumnsChanged(int index) {
  Resize(2 * index + 1, Rows());
  EnableGrid();
}

void CDefectFilterDlg::OnRowsChanged(int index) {
  Resize(Columns(), 2 * index + 1);
  EnableGrid();
}

void CDefectFilterDlg::OnOK() {
  const int rows = Rows(), columns = Columns();
  for (int r = 0; r < rows; ++r) {
    auto& weights = m_defect.kernel[static_cast<size_t>(r)].weights;
    for (int c = 0; c < static_cast<int>(weights.size()); ++c) {
      QLineEdit* edit = Cell(First(rows) + r, First(columns) + c);
      if (!edit) continue;  // beyond the grid: kept as it is
      int value = 0;
      ScanNumber(edit->text().toStdString(), value);
      weights[static_cast<size_t>(c)] = value;
    }
  }
  EndDialog(1);
}

// ---- black level ----

CFPNOffsDlg::CFPNOffsDlg(DialogOwner* owner, int base, uint16_t value, int width, int height,
                         std::vector<uint16_t> frame, QWidget* parent)
    : ServerDialog(213, DialogText("Input Black Level", "入力黒レベル調整"), 264, 145, parent),
      m_owner(owner),
      m_hIconThumb(LoadThumbIcon(kIconThumbBlack)),
      m_hIconMark(LoadThumbIcon(kIconThumbWhite)),
      m_base(base),
      m_width(width),
      m_height(height),
      m_frame(std::move(frame)) {
  // As the property FPNBlackOffset reads it: the difference taken as a 16-bit value.
  m_initial = m_lastApplied = static_cast<int16_t>(base - value);

  AddOkCancel(217, 7, DialogText("Cancel", "ｷｬﾝｾﾙ"));
  AddLabel(-1, DialogText("Black Level:", "入力黒レベル："), 7, 9, 60, 8);
  m_edit = Place(new CFpnOffEdit(this), 206, 70, 7, 30, 14);
  m_histogram = Place(new CHistgramWnd(this), 211, 7, 26, 206, 96);
  m_histogram->PreSubclassWindow();
  m_histogram->m_min = 0;
  m_histogram->m_max = 1023;
  m_slider = Place(new CCustomSlider(this), 209, 7, 124, 206, 13);
  m_slider->m_min = kOffsetMin;
  m_slider->m_max = 1023;
  m_slider->AddThumb(m_hIconThumb, m_initial, kOffsetMin, kOffsetMax);
  m_slider->AddMark(m_hIconMark, m_initial - m_base + 512);
  m_slider->m_ticks = {0, 205};
  AddButton(228, DialogText("Preview", "ﾌﾟﾚﾋﾞｭｰ"), 217, 60, 40, 14)->hide();

  connect(m_edit, &QLineEdit::textChanged, this, Guarded([this](const QString&) { OnEditChanged(); }));
  connect(m_edit, &CEdit::focusOut, this, Guarded([this] { OnEditFocusLost(); }));
  connect(m_slider, &CCustomSlider::thumbMoving, this, Guarded([this](int, int v) { OnThumbMoving(v); }));
  connect(m_slider, &CCustomSlider::thumbReleased, this, Guarded([this] { OnThumbReleased(); }));
  KeepOpenOnKeys();
}

void CFPNOffsDlg::OnInitDialog() {
  m_histogram->BuildLimited(m_width, m_height, m_frame);
  m_frame = {};
  m_edit->m_min = kOffsetMin;
  m_edit->m_max = kOffsetMax;
  m_edit->SetValueIfValid(m_initial);
  m_edit->SetLimitText(4);
  Control<QPushButton>(228)->hide();
}

int CFPNOffsDlg::EditValue() {
  int v = 0;
  m_edit->GetValue(v);
  return v;
}

void CFPNOffsDlg::MoveMark(int v) {
  m_slider->RemoveMark(0);
  m_slider->AddMark(m_hIconMark, v - m_base + 512);
}

void CFPNOffsDlg::Apply(int v) {
  WaitCursor wait;
  m_lastApplied = v;
  m_owner->SetFpnBlackOffsetValue(static_cast<uint16_t>(m_base - v));
  // A failed preview shows nothing; the converter keeps the new value.
  m_owner->Preview();
}

void CFPNOffsDlg::OnEditChanged() {
  const int v = std::clamp(EditValue(), kOffsetMin, kOffsetMax);
  MoveMark(v);
  m_slider->SetThumbPos(0, v);
}

void CFPNOffsDlg::OnEditFocusLost() {
  const int v = EditValue();
  if (v != m_lastApplied) Apply(v);
}

// The edit has committed (and limited) its value before the dialog hears of Enter.
void CFPNOffsDlg::OnEnterKey() {
  if (focusWidget() != m_edit) return;
  const int v = EditValue();
  if (v != m_lastApplied) Apply(v);
}

void CFPNOffsDlg::OnThumbMoving(int value) {
  if (value >= kOffsetMin && value <= kOffsetMax) m_edit->SetValue(value);
  MoveMark(value);
  const int16_t c = m_owner->DialogConversionClass();
  if (c == 4 || c == 7 || c == 8) Apply(EditValue());
}

void CFPNOffsDlg::OnThumbReleased() {
  m_edit->Commit();
  Apply(EditValue());
}

void CFPNOffsDlg::OnCancel() {
  if (m_initial != m_lastApplied) Apply(m_initial);
  EndDialog(2);
}

}  // namespace jd_pkvd_fc
