#include "common/ui/MsgDlg.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "common/ui/DialogControls.h"

namespace pelmora {

namespace {

constexpr int kMessageWidth = 280;
constexpr int kMessageHeight = 150;

}  // namespace

CMsgDlg::CMsgDlg(QWidget* parent) : CMsgDlg(129, parent) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label_);
  setFixedSize(kMessageWidth, kMessageHeight);
}

CMsgDlg::CMsgDlg(unsigned templateId, QWidget* parent)
    : CBaseDialog(templateId, parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setModal(false);
  label_ = new QLabel(this);
  label_->setObjectName(QStringLiteral("id1016"));
  label_->setAlignment(Qt::AlignCenter);
  label_->setWordWrap(true);
  // Presses on the text reach the window, so dragging by the text moves it.
  label_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CMsgDlg::paintEvent(QPaintEvent* event) {
  CBaseDialog::paintEvent(event);
  // The thin border of a caption-less window.
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool CMsgDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  label_->setText(QString::fromStdString(text_));
  return true;
}

void CMsgDlg::SetMessageText(const std::string& text) {
  text_ = text;
  label_->setText(QString::fromStdString(text));
  // Shown now, so that a text set just before a long operation is visible during it.
  if (isVisible()) label_->repaint();
}

void CMsgDlg::PlaceAboveCentre() {
  QRect area;
  if (QWidget* owner = parentWidget()) area = owner->window()->frameGeometry();
  else if (QScreen* screen = QGuiApplication::primaryScreen()) area = screen->availableGeometry();
  const QSize own = frameGeometry().size().isValid() && isVisible() ? frameGeometry().size() : size();
  QPoint topLeft(area.left() + (area.width() - own.width()) / 2, area.top() + (area.height() - own.height()) / 2);
  topLeft.ry() -= own.height();
  move(topLeft);
}

bool CMsgDlg::Show() {
  if (isVisible()) return true;
  EnsureInitialised();
  PlaceAboveCentre();
  show();
  raise();
  activateWindow();
  return true;
}

bool CMsgDlg::Hide() {
  HideWindowIfVisible(this);
  return true;
}

void CMsgDlg::keyPressEvent(QKeyEvent* event) {
  // Enter and Escape neither close nor cancel the box.
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: event->accept(); return;
    default: CBaseDialog::keyPressEvent(event);
  }
}

void CMsgDlg::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    dragging_ = true;
    dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    event->accept();
    return;
  }
  CBaseDialog::mousePressEvent(event);
}

void CMsgDlg::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_ && (event->buttons() & Qt::LeftButton)) {
    move(event->globalPosition().toPoint() - dragOffset_);
    event->accept();
    return;
  }
  CBaseDialog::mouseMoveEvent(event);
}

void CMsgDlg::mouseReleaseEvent(QMouseEvent* event) {
  dragging_ = false;
  CBaseDialog::mouseReleaseEvent(event);
}

// --- wait box with Cancel ---------------------------------------------------------------------

CCancelDlg::CCancelDlg(platform::window::UINT message, platform::window::TargetRef target, QWidget* parent)
    : CMsgDlg(421, parent), message_(message), target_(std::move(target)) {
  label_->setText(tr("Please Wait...."));
  cancel_ = AddPushButton(2, tr("Connect Cancel"));
  cancel_->setDefault(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label_, 1);
  layout->addWidget(cancel_, 0, Qt::AlignHCenter);
  setFixedSize(330, 150);
}

void CCancelDlg::OnCancel() {
  if (!cancel_->isEnabled()) return;
  cancel_->setEnabled(false);
  if (message_ != 0 && target_.isAlive()) target_.post(message_, 0, 0);
  hide();
}

// --- busy dialog ---------------------------------------------------------------------------------

CBusyDlgBase::CBusyDlgBase(QWidget* parent) : CMsgDlg(parent) { setModal(true); }

void CBusyDlgBase::showEvent(QShowEvent* event) {
  CMsgDlg::showEvent(event);
  if (started_) return;
  started_ = true;
  PlaceAboveCentre();
  // Runs from the modal loop once the window has been painted.
  QTimer::singleShot(0, this, [this] { OnStartOperation(); });
}

}  // namespace pelmora
