#include "common/ui/BaseDialog.h"

#include "common/ui/UiHooks.h"
#include "platform/window/QtWindow.h"

#include <QFontMetrics>
#include <QLayout>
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
  HoldTitleInFixedWidth();
  QDialog::showEvent(event);
}

void CBaseDialog::HoldTitleInFixedWidth() {
  // A dialog of a fixed size (one without a sizing border) grows to its title as well: it keeps
  // its height and stays fixed.
  if (layout()) layout()->activate();
  const int needed = QFontMetrics(font()).horizontalAdvance(windowTitle()) + platform::window::kTitleBarPixels;
  if (minimumWidth() != maximumWidth() || maximumWidth() >= needed) return;
  const int fixedHeight = height();
  // A layout that fixes the size to its own would take the width back.
  if (layout() && layout()->sizeConstraint() == QLayout::SetFixedSize) layout()->setSizeConstraint(QLayout::SetNoConstraint);
  setFixedSize(needed, fixedHeight);
}

}  // namespace pelmora
