#include "pelmora/options/src/PageControls.h"

#include "pelmora/shell/StringTable.h"

namespace pelmora::options_detail {

namespace {

QGridLayout* EnsureGrid(QWidget* box) {
  if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) return grid;
  return new QGridLayout(box);
}

}  // namespace

QGroupBox* AddGroup(QWidget* page, QGridLayout* grid, int id, const QString& caption, int row, int column,
                    int columnSpan) {
  auto* box = WithId(new QGroupBox(caption, page), id);
  new QGridLayout(box);
  grid->addWidget(box, row, column, 1, columnSpan);
  return box;
}

QGridLayout* GridOf(QWidget* box) { return EnsureGrid(box); }

QRadioButton* AddRadio(QWidget* box, int id, const QString& text, int row, int column) {
  auto* radio = WithId(new QRadioButton(text, box), id);
  radio->setAutoExclusive(false);
  EnsureGrid(box)->addWidget(radio, row, column);
  return radio;
}

QCheckBox* AddCheck(QWidget* box, int id, const QString& text, int row, int column, int span) {
  auto* check = WithId(new QCheckBox(text, box), id);
  EnsureGrid(box)->addWidget(check, row, column, 1, span);
  return check;
}

QComboBox* AddCombo(QWidget* box, int id, int row, int column) {
  auto* combo = WithId(new QComboBox(box), id);
  EnsureGrid(box)->addWidget(combo, row, column);
  return combo;
}

QLineEdit* AddEdit(QWidget* box, int id, int row, int column) {
  auto* edit = WithId(new QLineEdit(box), id);
  EnsureGrid(box)->addWidget(edit, row, column);
  return edit;
}

QLabel* AddLabel(QWidget* box, int id, const QString& text, int row, int column, int span) {
  auto* label = new QLabel(text, box);
  if (id > 0) WithId(label, id);
  EnsureGrid(box)->addWidget(label, row, column, 1, span);
  return label;
}

QPushButton* AddButton(QWidget* box, int id, const QString& text, int row, int column) {
  auto* button = WithId(new QPushButton(text, box), id);
  EnsureGrid(box)->addWidget(button, row, column);
  return button;
}

UpDown* AddUpDown(QWidget* box, int id, int upDelta, int row, int column) {
  auto* arrows = WithId(new UpDown(upDelta, box), id);
  EnsureGrid(box)->addWidget(arrows, row, column);
  return arrows;
}

void CheckRadioIn(const QWidget* root, std::initializer_list<int> ids, int id) {
  for (int each : ids) SetChecked(root, each, each == id);
}

bool IsChecked(const QWidget* root, int id) {
  return IsButtonChecked(Control<QAbstractButton>(root, id));
}

void SetChecked(const QWidget* root, int id, bool on) {
  if (auto* button = Control<QAbstractButton>(root, id)) button->setChecked(on);
}

bool SelectComboText(const QWidget* root, int id, const std::string& text) {
  auto* combo = Control<QComboBox>(root, id);
  if (!combo) return false;
  const int index = combo->findText(Q(text), Qt::MatchExactly);
  combo->setCurrentIndex(index);
  return index >= 0;
}

std::string ComboText(const QWidget* root, int id) {
  auto* combo = Control<QComboBox>(root, id);
  return combo && combo->currentIndex() >= 0 ? S(combo->currentText()) : std::string();
}

void MoveControlTo(const QWidget* root, int id, const QWidget* place) {
  QWidget* control = ControlWidget(root, id);
  if (!control || !place || !control->parentWidget() || !place->parentWidget()) return;
  // In a grid the places are cells: the control takes the place's cell in its own layout.
  auto* grid = qobject_cast<QGridLayout*>(place->parentWidget()->layout());
  if (!grid || control->parentWidget() != place->parentWidget()) return;
  int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
  const int index = grid->indexOf(place);
  if (index < 0) return;
  grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
  grid->removeWidget(control);
  grid->addWidget(control, row, column, rowSpan, columnSpan);
}

QString Str(int id) { return Q(LoadString(id)); }

}  // namespace pelmora::options_detail
