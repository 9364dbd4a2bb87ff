#include "pelmora/shell/StateDispDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStyle>

#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/StringTable.h"
#include "platform/dynlib/dynlib.h"

namespace pelmora {

namespace {

constexpr int kStringDefaultFace = 4293;
// The smallest font height the text shrinks to in a narrow window.
constexpr int kMinimumFontHeight = 5;
constexpr int kDefaultLeft = 60;
constexpr int kDefaultTop = 50;

QColor ToQColor(CStateDispDlg::COLORREF c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

std::string ResolveStatusFile(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  std::string folder = platform::dynlib::programFolder();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + name;
}

}  // namespace

CStateDispDlg::CStateDispDlg(std::string statusFile, AppOptions& options, QWidget* parent)
    : QDialog(parent), options_(options), file_(ResolveStatusFile(statusFile)), table_(256, 0) {
  setObjectName(QStringLiteral("id%1").arg(kTemplateId));
  setWindowTitle(QString::fromStdString(DialogText(kTemplateId, 0, "Recording Status")));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setSizeGripEnabled(true);
  setModal(false);
  setAttribute(Qt::WA_OpaquePaintEvent);
  fontFace_ = LoadString(kStringDefaultFace);
  if (fontFace_.empty()) fontFace_ = "MS Sans Serif";
}

CStateDispDlg::~CStateDispDlg() {
  if (blinkTimer_ != 0) killTimer(blinkTimer_);
  if (created_) SaveRectangle();
}

void CStateDispDlg::LoadStateIcon(int) {
  // The program's icons are the style's standard pixmaps.
  setWindowIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
}

void CStateDispDlg::ReadStatusFile() {
  StateDispFile file = ReadStateDispFile(file_, fontFace_);
  fontFace_ = std::move(file.fontFace);
  errorText_ = file.errorText;
  errorBackground_ = file.errorBackground;
  errorBeep_ = file.errorBeep;
  blinkPeriodMs_ = file.blinkPeriodMs;
  entries_ = std::move(file.entries);
}

int CStateDispDlg::StateCode(int s) const {
  if (s < 0 || s > 255) return kStateUnconnected;
  if (s == 0) return kStateDetach;
  const int c = s & 0xFC;
  if (c == 0x80) return 0;
  if (c == 0x10) return 1;
  if (c == 0x40) return (s & 0x02) ? 3 : 2;
  if (s & 0x01) return 3;
  if (s & (0x04 | 0x08)) return (s & 0x10) ? 4 : 5;
  if (s & 0x10) return 6;
  if (s & 0x20) return 7;
  return (s & 0x02) ? 3 : 2;
}

void CStateDispDlg::BuildStateTable() {
  for (int s = 0; s < 256; ++s) table_[s] = StateCode(s);
}

int CStateDispDlg::CombineStatusBits(const std::vector<std::pair<int, bool>>& cameras) {
  int bits = 0;
  bool someConnectedValid = false, allConnectedValid = true, someOtherHigh = false;
  for (const auto& [status, connected] : cameras) {
    bits |= status;
    if (connected) {
      if (status & 0x40) someConnectedValid = true;
      else allConnectedValid = false;
    } else if (status >= 0x80) {
      someOtherHigh = true;
    }
  }
  if (someConnectedValid && allConnectedValid && someOtherHigh) bits |= 0x01;
  return bits;
}

void CStateDispDlg::CreateModeless() {
  ReadStatusFile();
  BuildStateTable();
  SetState(1);
  current_ = -1;
  const RectI& r = options_.statusWindowRect;
  QRect rect(r.left, r.top, std::max(1, r.right - r.left), std::max(1, r.bottom - r.top));
  if (!QGuiApplication::screenAt(rect.topLeft())) rect.moveTo(kDefaultLeft, kDefaultTop);
  setGeometry(rect);
  created_ = true;
}

void CStateDispDlg::SetState(int value) {
  const int code = value >= 0 && value < 256 ? table_[value] : kStateUnconnected;
  if (code == current_) return;
  current_ = code;
  auto it = entries_.find(code);
  if (it == entries_.end()) return;
  Display(it->second.text, it->second.background, it->second.textColour, it->second.beep);
}

void CStateDispDlg::Display(const std::string& text, COLORREF background, COLORREF textColour, bool beep) {
  text_ = text;
  background_ = background;
  textColour_ = textColour;
  if (beep && isVisible()) QApplication::beep();
  update();
}

void CStateDispDlg::StartBlink() {
  StopBlink();
  if (blinkPeriodMs_ > 0) blinkTimer_ = startTimer(blinkPeriodMs_);
}

void CStateDispDlg::StopBlink() {
  if (blinkTimer_ != 0) {
    killTimer(blinkTimer_);
    blinkTimer_ = 0;
  }
  if (auto it = entries_.find(current_); it != entries_.end()) {
    Display(it->second.text, it->second.background, it->second.textColour, false);
  }
}

void CStateDispDlg::timerEvent(QTimerEvent* event) {
  if (event->timerId() != blinkTimer_) {
    QDialog::timerEvent(event);
    return;
  }
  blinkPhase_ = !blinkPhase_;
  auto it = entries_.find(current_);
  if (it == entries_.end()) return;
  if (blinkPhase_) Display(it->second.text, it->second.background, it->second.textColour, false);
  else Display(it->second.text, errorBackground_, errorText_, errorBeep_);
}

void CStateDispDlg::ShowDialogWindow() {
  show();
  raise();
}

void CStateDispDlg::HideDialogWindow() { hide(); }

void CStateDispDlg::paintEvent(QPaintEvent*) {
  // Drawn off screen and copied in one piece.
  QPixmap buffer(size());
  buffer.fill(ToQColor(background_));
  QPainter p(&buffer);
  QFont font = this->font();
  font.setFamily(QString::fromStdString(fontFace_));
  const QString text = QString::fromStdString(text_);
  int height = (this->height() / 5 + 1) * 5;
  font.setPixelSize(std::max(kMinimumFontHeight, height));
  while (height > kMinimumFontHeight && QFontMetrics(font).horizontalAdvance(text) >= width() - 30) {
    height -= 5;
    font.setPixelSize(std::max(kMinimumFontHeight, height));
  }
  p.setFont(font);
  p.setPen(ToQColor(textColour_));
  p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text);
  p.end();
  QPainter(this).drawPixmap(0, 0, buffer);
}

void CStateDispDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  update();
}

void CStateDispDlg::closeEvent(QCloseEvent* event) {
  // The close box switches the window off; it only hides.
  options_.statusWindow.enable = 0;
  SaveRectangle();
  event->ignore();
  hide();
}

void CStateDispDlg::keyPressEvent(QKeyEvent* event) {
  // Enter and Escape are no dialog keys here: they never close the window.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void CStateDispDlg::SaveRectangle() {
  const QRect g = geometry();
  options_.statusWindowRect = RectI{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

}  // namespace pelmora
