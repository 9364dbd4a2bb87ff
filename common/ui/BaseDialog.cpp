#include "common/ui/BaseDialog.h"

#include "common/ui/UiHooks.h"
#include "platform/window/QtWindow.h"

#include <QPushButton>

namespace pelmora {

CBaseDialog::CBaseDialog(unsigned templateId, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), templateId_(templateId) {
  if (templateId != 0) setObjectName(QStringLiteral("id%1").arg(templateId));
}

void CBaseDialog::EnsureInitialised() {
  if (initialised_ || initialising_) return;
  initialising_ = true;
  // The template's texts in the user's language, before the dialog sets its own.
  ApplyDialogTexts(*this, static_cast<int>(templateId_));
  OnInitDialog();
  initialising_ = false;
  initialised_ = true;
}

int CBaseDialog::DoModal() {
  EnsureInitialised();
  const int result = UiRunModal(*this);
  // A dialog closed without EndDialog (the desktop closing it) counts as cancelled.
  return result == 0 ? 2 : result;
}

bool CBaseDialog::Create() {
  setModal(false);
  EnsureInitialised();
  return true;
}

void CBaseDialog::EndDialog(int result) { done(result); }

QPushButton* CBaseDialog::AddPushButton(int id, const QString& text) {
  auto* button = new QPushButton(text, this);
  button->setObjectName(QStringLiteral("id%1").arg(id));
  button->setAutoDefault(false);
  if (id == 1) {
    button->setDefault(true);
    connect(button, &QPushButton::clicked, this, [this] { OnOK(); });
  } else if (id == 2) {
    connect(button, &QPushButton::clicked, this, [this] { OnCancel(); });
  }
  return button;
}

void CBaseDialog::showEvent(QShowEvent* event) {
  EnsureInitialised();
  // A title wider than the dialog showed cut in its title bar (a longer one in Japanese).
  platform::window::keepTitleWhole(*this);
  QDialog::showEvent(event);
}

}  // namespace pelmora
