#include "lkb/ui/OwnedForms.h"

#include <QCloseEvent>
#include <QEvent>

#include <algorithm>

#include "lkb/ui/Texts.h"
#include "platform/window/MessageBox.h"

namespace lkb {

TOwnerForm::TOwnerForm(QWidget* parent) : QMainWindow(parent) {}

TOwnerForm::~TOwnerForm() {
  destroying_ = true;
  // The owned windows are deleted with this window's children, after this body: they must
  // not reach back into it.
  for (TOwnedForm* f : owned_) f->owner_ = nullptr;
  owned_.clear();
  hidden_.clear();
}

void TOwnerForm::registerOwned(TOwnedForm* owned) {
  if (std::find(owned_.begin(), owned_.end(), owned) == owned_.end()) owned_.push_back(owned);
}

bool TOwnerForm::unregisterOwned(TOwnedForm* owned) {
  const auto it = std::find(owned_.begin(), owned_.end(), owned);
  if (it == owned_.end()) {
    platform::window::messageBox(text(kTextOwnedFormMissing).toStdString(), "",
                                 platform::window::MB_OK | platform::window::MB_ICONERROR, this);
    return false;
  }
  owned_.erase(it);
  hidden_.erase(std::remove(hidden_.begin(), hidden_.end(), owned), hidden_.end());
  return true;
}

void TOwnerForm::rememberHidden(TOwnedForm* owned) {
  if (!isRememberedHidden(owned)) hidden_.push_back(owned);
}

bool TOwnerForm::isRememberedHidden(const TOwnedForm* owned) const {
  return std::find(hidden_.begin(), hidden_.end(), owned) != hidden_.end();
}

void TOwnerForm::applicationMinimised() {
  if (destroying_ || minimised_) return;
  for (TOwnedForm* f : owned_)
    if (!f->isVisible()) rememberHidden(f);
  for (TOwnedForm* f : owned_) f->hide();
  minimised_ = true;
}

void TOwnerForm::applicationRestored() {
  if (destroying_) return;
  for (TOwnedForm* f : owned_)
    if (!isRememberedHidden(f)) f->show();
  hidden_.clear();
  minimised_ = false;
}

void TOwnerForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  if (isMinimized()) applicationMinimised();
  else if (minimised_) applicationRestored();
}

TOwnedForm::TOwnedForm(TOwnerForm* owner) : QWidget(owner, Qt::Window), owner_(owner) {
  if (owner_) {
    owner_->registerOwned(this);
    registered_ = true;
  }
}

TOwnedForm::~TOwnedForm() {
  if (registered_ && owner_ && !owner_->destroying()) owner_->unregisterOwned(this);
}

void TOwnedForm::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  if (!event->isAccepted() || !owner_ || owner_->destroying()) return;
  if (testAttribute(Qt::WA_DeleteOnClose)) {
    if (registered_) owner_->unregisterOwned(this);
    registered_ = false;
  } else {
    owner_->rememberHidden(this);
  }
}

}  // namespace lkb
