// Look-ups in menus and dialogs.

#include "common/ui/DialogLookup.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>

namespace pelmora {
namespace {

QComboBox* findCombo(const QWidget* dialog, int controlId) {
  if (!dialog) return nullptr;
  return dialog->findChild<QComboBox*>(QStringLiteral("id%1").arg(controlId));
}

}  // namespace

int FindMenuItemByText(const QMenu* menu, const std::string& text) {
  if (!menu) return -1;
  const QString wanted = QString::fromStdString(text);
  const auto actions = menu->actions();
  for (int i = 0; i < actions.size(); ++i) {
    QAction* action = actions[i];
    const QString itemText = action->menu() ? action->menu()->title() : action->text();
    if (itemText == wanted) return i;
  }
  return -1;
}

std::string GetComboText(const QWidget* dialog, int controlId) {
  QComboBox* combo = findCombo(dialog, controlId);
  if (!combo) return {};
  if (combo->currentIndex() >= 0) return combo->itemText(combo->currentIndex()).toStdString();
  return combo->lineEdit() ? combo->lineEdit()->text().toStdString() : std::string();
}

int FindComboItem(const QWidget* dialog, int controlId, const std::string& text) {
  QComboBox* combo = findCombo(dialog, controlId);
  if (!combo) return -1;
  const QString wanted = QString::fromStdString(text);
  for (int i = 0; i < combo->count(); ++i)
    if (combo->itemText(i) == wanted) return i;
  return -1;
}

}  // namespace pelmora
