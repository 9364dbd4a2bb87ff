#include "common/ui/UnsignedEditAttach.h"

#include <QLayout>
#include <QLineEdit>

#include "common/ui/DialogControls.h"
#include "common/ui/NumberEdit.h"

namespace pelmora {

CUnsignedDecimalEdit* CreateUnsignedDecimalEdit(QWidget* dialog, int controlId, double minimum, double maximum,
                                                int textLimit) {
  QWidget* old = ControlWidget(dialog, controlId);
  if (!old) return nullptr;
  QWidget* parent = old->parentWidget();
  auto* edit = WithId(new CUnsignedDecimalEdit(minimum, maximum, 1, parent), controlId);
  if (auto* line = qobject_cast<QLineEdit*>(old)) edit->setText(line->text());
  edit->setToolTip(old->toolTip());
  edit->setEnabled(old->isEnabled());
  edit->setFont(old->font());
  if (textLimit > 0) edit->setMaxLength(textLimit);

  QLayout* layout = parent ? parent->layout() : nullptr;
  QLayoutItem* replaced = layout ? layout->replaceWidget(old, edit, Qt::FindChildrenRecursively) : nullptr;
  if (replaced) {
    delete replaced;
  } else {
    edit->setGeometry(old->geometry());
  }
  QWidget::setTabOrder(old, edit);
  edit->setVisible(!old->isHidden());
  old->setObjectName(QString());
  old->hide();
  old->deleteLater();
  return edit;
}

}  // namespace pelmora
