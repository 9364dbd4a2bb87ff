#include "jd_pkvd_fc/dialogs/ServerDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

#include <cmath>
#include <utility>

#include "platform/window/QtWindow.h"

namespace jd_pkvd_fc {

namespace {

// Pixels of one dialog unit for the dialogs' 11-pixel font.
constexpr double kUnitX = 1.5;
constexpr double kUnitY = 1.75;
constexpr int kFontPixels = 11;
constexpr const char* kMessageCaption = "JD_PKVD_FC";

int Pixels(int units, double scale) { return static_cast<int>(std::lround(units * scale)); }

}  // namespace

bool DialogsInJapanese() { return QLocale().language() == QLocale::Japanese; }

QString DialogText(const char* english, const char* japanese) {
  return QString::fromUtf8(DialogsInJapanese() ? japanese : english);
}

QString IdName(int id) { return QStringLiteral("id%1").arg(id); }

QRect DluRect(int x, int y, int cx, int cy) {
  return QRect(Pixels(x, kUnitX), Pixels(y, kUnitY), Pixels(cx, kUnitX), Pixels(cy, kUnitY));
}

WaitCursor::WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }

ServerDialog::ServerDialog(int templateId, const QString& caption, int cx, int cy, QWidget* parent)
    : QDialog(parent) {
  setObjectName(IdName(templateId));
  setWindowTitle(caption);
  QFont f = font();
  f.setPixelSize(kFontPixels);
  setFont(f);
  const QRect size = DluRect(0, 0, cx, cy);
  setFixedSize(size.width(), size.height());
}

int ServerDialog::DoModal() {
  result_ = 0;
  failure_ = nullptr;
  Guard([this] { OnInitDialog(); });
  if (!failure_ && result_ == 0) exec();
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
  return result_ == 1 ? 1 : 2;
}

void ServerDialog::EndDialog(int result) {
  result_ = result;
  done(result == 1 ? QDialog::Accepted : QDialog::Rejected);
}

void ServerDialog::accept() { Guard([this] { OnOK(); }); }
void ServerDialog::reject() { Guard([this] { OnCancel(); }); }

void ServerDialog::Guard(const std::function<void()>& handler) {
  // Once the dialog has ended (its controls losing the focus as it hides), nothing more runs.
  if (result_ != 0) return;
  try {
    handler();
  } catch (...) {
    if (!failure_) failure_ = std::current_exception();
    EndDialog(2);
  }
}

void ServerDialog::PlaceWidget(QWidget* widget, int id, const QRect& rect) {
  if (id != -1) widget->setObjectName(IdName(id));
  widget->setGeometry(rect);
}

QPushButton* ServerDialog::AddButton(int id, const QString& text, int x, int y, int cx, int cy) {
  auto* button = Place(new QPushButton(text, this), id, x, y, cx, cy);
  button->setAutoDefault(false);
  return button;
}

QLabel* ServerDialog::AddLabel(int id, const QString& text, int x, int y, int cx, int cy) {
  return Place(new QLabel(text, this), id, x, y, cx, cy);
}

void ServerDialog::AddOkCancel(int x, int y, const QString& cancelText) {
  QPushButton* ok = AddButton(1, QStringLiteral("OK"), x, y, 40, 14);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &ServerDialog::accept);
  QPushButton* cancel = AddButton(2, cancelText, x, y + 17, 40, 14);
  connect(cancel, &QPushButton::clicked, this, &ServerDialog::reject);
}

void ServerDialog::KeepOpenOnKeys() {
  keepOpen_ = true;
  for (QPushButton* button : findChildren<QPushButton*>()) {
    button->setDefault(false);
    button->setAutoDefault(false);
  }
}

void ServerDialog::keyPressEvent(QKeyEvent* event) {
  if (!keepOpen_) {
    QDialog::keyPressEvent(event);
    return;
  }
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      Guard([this] { OnEnterKey(); });
      event->accept();
      return;
    case Qt::Key_Escape:
      event->accept();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

void ServerDialog::ShowFailedPreview() { ShowMessage("Failed Preview !"); }

void ServerDialog::ShowMessage(const std::string& text) {
  platform::window::messageBox(this, text, kMessageCaption, platform::window::MB_OK);
}

}  // namespace jd_pkvd_fc
