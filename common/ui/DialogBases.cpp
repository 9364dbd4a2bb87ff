#include "common/ui/DialogBases.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/ui/UiHooks.h"
#include "platform/window/QtWindow.h"

namespace pelmora {

// --- close box ---------------------------------------------------------------------------------

CShowCloseBoxDlg::CShowCloseBoxDlg(unsigned templateId, bool showCloseBox, QWidget* parent)
    : CBaseDialog(templateId, parent), showCloseBox_(showCloseBox) {
  // Without the close box the caption stays, the system menu and the sizing border go.
  if (!showCloseBox_) setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

bool CShowCloseBoxDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  if (!showCloseBox_) {
    setSizeGripEnabled(false);
    if (layout()) layout()->setSizeConstraint(QLayout::SetFixedSize);
    else setFixedSize(size());
  }
  return true;
}

// --- button lock --------------------------------------------------------------------------------

CButtonLockDlg::CButtonLockDlg(unsigned templateId, bool showCloseBox, QWidget* parent)
    : CShowCloseBoxDlg(templateId, showCloseBox, parent) {}

bool CButtonLockDlg::OnInitDialog() {
  CShowCloseBoxDlg::OnInitDialog();
  lockIds.insert(1);
  lockIds.insert(2);
  return true;
}

void CButtonLockDlg::EnableLockButtons(bool enable) {
  for (unsigned id : lockIds) {
    if (QWidget* control = findChild<QWidget*>(QStringLiteral("id%1").arg(id))) control->setEnabled(enable);
  }
  closeEnabled_ = enable;
}

void CButtonLockDlg::RunLocked(bool (CButtonLockDlg::*action)(), int result) {
  // The lock is released in the same call, also when the action refuses or throws.
  struct Unlock {
    CButtonLockDlg* dialog;
    ~Unlock() {
      dialog->setEnabled(true);
      dialog->EnableLockButtons(true);
    }
  };
  EnableLockButtons(false);
  setEnabled(false);
  Unlock unlock{this};
  if ((this->*action)()) EndDialog(result);
}

void CButtonLockDlg::OnOK() { RunLocked(&CButtonLockDlg::DoOK, 1); }

void CButtonLockDlg::OnCancel() { RunLocked(&CButtonLockDlg::DoCancel, 2); }

void CButtonLockDlg::closeEvent(QCloseEvent* event) {
  if (!closeEnabled_ || !isEnabled()) {
    event->ignore();
    return;
  }
  event->ignore();
  OnCancel();
}

// --- program font -------------------------------------------------------------------------------

QFont GetProgramFont() {
  if (const auto& font = GetUiHooks().programFont) return font();
  // The character set of string 4292 has no meaning for fontconfig; the face decides.
  QFont font(QString::fromStdString(UiText(4293)));
  font.setPointSize(9);
  return font;
}

void SetFontOfDirectChildren(QWidget* parent, const QFont& font) {
  if (!parent) return;
  const auto children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (QWidget* child : children) {
    // Widgets nested inside the child keep the font they have now.
    for (QWidget* nested : child->findChildren<QWidget*>()) {
      if (nested->testAttribute(Qt::WA_SetFont)) continue;
      QFont own = nested->font();
      own.setResolveMask(QFont::AllPropertiesResolved);
      nested->setFont(own);
    }
    child->setFont(font);
  }
}

CFontSetDialog::CFontSetDialog(unsigned templateId, QWidget* parent) : CBaseDialog(templateId, parent) {}

bool CFontSetDialog::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  font_ = GetProgramFont();
  SetFontOfDirectChildren(this, font_);
  return true;
}

CFontSetPropertyPage::CFontSetPropertyPage(unsigned templateId, const QString& caption, QWidget* parent)
    : QWidget(parent), caption_(caption) {
  if (templateId != 0) setObjectName(QStringLiteral("id%1").arg(templateId));
}

const QFont* CFontSetPropertyPage::SetPageFont(const QFont* font) {
  pageFont_ = font;
  return font;
}

bool CFontSetPropertyPage::OnInitDialog() {
  if (pageFont_) SetFontOfDirectChildren(this, *pageFont_);
  return true;
}

void CFontSetPropertyPage::EnsureInitialised() {
  if (initialised_) return;
  initialised_ = true;
  OnInitDialog();
}

void CFontSetPropertyPage::showEvent(QShowEvent* event) {
  EnsureInitialised();
  QWidget::showEvent(event);
}

CFontSetPropertySheet::CFontSetPropertySheet(const QString& caption, QWidget* parent, int firstPage)
    : CBaseDialog(0, parent), font_(GetProgramFont()), tabs_(new QTabWidget(this)), firstPage_(firstPage) {
  setWindowTitle(caption);
  tabs_->setObjectName(QStringLiteral("id12320"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  buttons->addWidget(AddPushButton(1, tr("OK")));
  buttons->addWidget(AddPushButton(2, tr("Cancel")));
  layout->addLayout(buttons);
}

const QFont* CFontSetPropertySheet::AddFontPage(CFontSetPropertyPage* page) {
  if (!page) return nullptr;
  tabs_->addTab(page, page->Caption());
  return page->SetPageFont(&font_);
}

void CFontSetPropertySheet::AddPage(QWidget* page, const QString& caption) {
  if (page) tabs_->addTab(page, caption);
}

bool CFontSetPropertySheet::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  tabs_->tabBar()->setFont(font_);
  if (firstPage_ >= 0 && firstPage_ < tabs_->count()) tabs_->setCurrentIndex(firstPage_);
  return true;
}

void CFontSetPropertySheet::showEvent(QShowEvent* event) {
  // The pages and their tab texts are made and the tab bar has the sheet's font: in Japanese the
  // tabs take more room than the pages do.
  EnsureInitialised();
  platform::window::keepTabsWhole(*tabs_);
  CBaseDialog::showEvent(event);
}

void CFontSetPropertySheet::keyPressEvent(QKeyEvent* event) {
  // Ctrl+PageDown and Ctrl+PageUp turn the pages as Ctrl+Tab does, round the ends, over the
  // tabs that can be chosen; a control of the page that takes the keys keeps them.
  const bool control = event->modifiers() == Qt::ControlModifier;
  const int step = !control ? 0 : event->key() == Qt::Key_PageDown ? 1 : event->key() == Qt::Key_PageUp ? -1 : 0;
  const int n = tabs_->count();
  if (step == 0 || n < 2) return CBaseDialog::keyPressEvent(event);
  for (int k = 1, at = tabs_->currentIndex(); k < n; ++k) {
    const int index = ((at + step * k) % n + n) % n;
    if (tabs_->isTabEnabled(index) && tabs_->isTabVisible(index)) {
      tabs_->setCurrentIndex(index);
      break;
    }
  }
  event->accept();
}

int CFontSetPropertySheet::GetActiveIndex() const { return tabs_->currentIndex(); }

void CFontSetPropertySheet::SetActivePage(int index) {
  if (index >= 0 && index < tabs_->count()) tabs_->setCurrentIndex(index);
}

}  // namespace pelmora
