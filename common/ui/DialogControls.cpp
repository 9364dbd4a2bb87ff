#include "common/ui/DialogControls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelmora {

bool IsButtonChecked(const QAbstractButton* button) { return button && button->isChecked(); }

void HideWindowIfVisible(QWidget* window) {
  if (window && window->isVisible()) window->hide();
}

QWidget* ControlWidget(const QWidget* root, int id) { return Control<QWidget>(root, id); }

void EnableControl(const QWidget* root, int id, bool enable) {
  if (QWidget* w = ControlWidget(root, id)) w->setEnabled(enable);
}

void ShowControl(const QWidget* root, int id, bool show) {
  if (QWidget* w = ControlWidget(root, id)) w->setVisible(show);
}

bool IsControlEnabled(const QWidget* root, int id) {
  QWidget* w = ControlWidget(root, id);
  return w && w->isEnabled();
}

std::string ControlText(const QWidget* root, int id) {
  QWidget* w = ControlWidget(root, id);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return S(edit->text());
  if (auto* combo = qobject_cast<QComboBox*>(w)) return S(combo->currentText());
  if (auto* label = qobject_cast<QLabel*>(w)) return S(label->text());
  if (auto* button = qobject_cast<QAbstractButton*>(w)) return S(button->text());
  return {};
}

void SetControlText(const QWidget* root, int id, const std::string& text) {
  QWidget* w = ControlWidget(root, id);
  if (auto* edit = qobject_cast<QLineEdit*>(w))
    edit->setText(Q(text));
  else if (auto* combo = qobject_cast<QComboBox*>(w))
    combo->setEditText(Q(text));
  else if (auto* label = qobject_cast<QLabel*>(w))
    label->setText(Q(text));
  else if (auto* button = qobject_cast<QAbstractButton*>(w))
    button->setText(Q(text));
}

int RunModal(QDialog& dialog) { return dialog.exec() == QDialog::Accepted ? kIdOk : kIdCancel; }

UpDown::UpDown(int upDelta, QWidget* parent) : QWidget(parent), upDelta_(upDelta) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* up = new QToolButton(this);
  up->setArrowType(Qt::UpArrow);
  up->setAutoRepeat(true);
  up->setFixedSize(16, 10);
  auto* down = new QToolButton(this);
  down->setArrowType(Qt::DownArrow);
  down->setAutoRepeat(true);
  down->setFixedSize(16, 10);
  layout->addWidget(up);
  layout->addWidget(down);
  connect(up, &QToolButton::clicked, this, [this] { Press(true); });
  connect(down, &QToolButton::clicked, this, [this] { Press(false); });
}

void UpDown::Press(bool up) {
  if (!isEnabled()) return;
  emit deltaPos(up ? upDelta_ : -upDelta_);
}

void NotifyingCombo::showPopup() {
  emit dropDown();
  QComboBox::showPopup();
}

void NotifyingCombo::hidePopup() {
  QComboBox::hidePopup();
  emit closeUp();
}

}  // namespace pelmora
