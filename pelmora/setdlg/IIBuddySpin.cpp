#include "pelmora/setdlg/IIBuddySpin.h"

#include <QLineEdit>

namespace pelmora {

namespace {
constexpr int kIIBuddySpinWidth = 18;
}  // namespace

CIIBuddySpin::CIIBuddySpin(QLineEdit* buddy, QWidget* parent) : QSpinBox(parent), buddy_(buddy) {
  // Only the arrows show: the number lives in the edit beside it.
  setFixedWidth(kIIBuddySpinWidth);
  setFocusPolicy(Qt::NoFocus);
  setKeyboardTracking(false);
}

void CIIBuddySpin::SetRangeAndPos(int low, int high, int pos) {
  setRange(low, high);
  setValue(pos);
}

void CIIBuddySpin::stepBy(int steps) {
  if (buddy_ != nullptr) {
    bool ok = false;
    const qlonglong typed = buddy_->text().trimmed().toLongLong(&ok);
    if (ok) setValue(static_cast<int>(qBound(static_cast<qlonglong>(minimum()), typed, static_cast<qlonglong>(maximum()))));
  }
  QSpinBox::stepBy(steps);
  if (buddy_ != nullptr) buddy_->setText(QString::number(value()));
}

}  // namespace pelmora
