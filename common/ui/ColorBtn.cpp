#include "common/ui/ColorBtn.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include "common/ui/UiHooks.h"

namespace pelmora {
namespace {

// The 20 static colours of the popup, cell 5101 first.
constexpr COLORREF kPalette[20] = {
    Rgb(0, 0, 0),       Rgb(128, 0, 0),     Rgb(0, 128, 0),     Rgb(128, 128, 0),   Rgb(0, 0, 128),
    Rgb(128, 0, 128),   Rgb(0, 128, 128),   Rgb(192, 192, 192), Rgb(192, 220, 192), Rgb(166, 202, 240),
    Rgb(255, 251, 240), Rgb(160, 160, 164), Rgb(128, 128, 128), Rgb(255, 0, 0),     Rgb(0, 255, 0),
    Rgb(255, 255, 0),   Rgb(0, 0, 255),     Rgb(255, 0, 255),   Rgb(0, 255, 255),   Rgb(255, 255, 255),
};

constexpr int kCellWidth = 22;
constexpr int kCellHeight = 20;

int IdOfName(const QObject* object) {
  const QString name = object->objectName();
  return name.startsWith(QLatin1String("id")) ? name.mid(2).toInt() : 0;
}

// One cell of the popup: a flat button filled with its colour.
class ColorCell : public QAbstractButton {
 public:
  ColorCell(COLORREF color, QWidget* parent) : QAbstractButton(parent), color_(color) {
    setFixedSize(kCellWidth, kCellHeight);
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect().adjusted(1, 1, -1, -1), ToQColor(color_));
    painter.setPen(isDown() ? Qt::white : QColor(128, 128, 128));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }

 private:
  COLORREF color_;
};

}  // namespace

COLORREF ColorBtnPaletteColor(int index) { return index >= 0 && index < 20 ? kPalette[index] : Rgb(255, 255, 255); }

void DrawColorButtonFace(QPainter& painter, const QRect& rect, COLORREF color, bool pressed, bool enabled,
                         bool focused) {
  int l = rect.left(), t = rect.top(), r = rect.left() + rect.width(), b = rect.top() + rect.height();
  const QColor black(0, 0, 0), grey(128, 128, 128), white(255, 255, 255);
  painter.save();
  painter.fillRect(QRect(l, t, r - l, b - t), QGuiApplication::palette().color(QPalette::Button));
  auto line = [&](const QColor& c, std::initializer_list<QPoint> points) {
    painter.setPen(c);
    const QPoint* previous = nullptr;
    for (const QPoint& p : points) {
      if (previous) painter.drawLine(*previous, p);
      previous = &p;
    }
  };
  if (!pressed) {
    line(black, {{l, b - 1}, {r - 1, b - 1}, {r - 1, t}});
    line(grey, {{l + 1, b - 2}, {r - 2, b - 2}, {r - 2, t + 1}});
    line(white, {{r - 2, t + 1}, {l + 1, t + 1}, {l + 1, b - 2}});
  } else {
    line(grey, {{l, b - 1}, {l, t}, {r - 1, t}});
    line(white, {{r - 1, t}, {r - 1, b - 1}, {l + 1, b - 1}});
    line(black, {{l + 1, b - 2}, {l + 1, t + 1}, {r - 2, t + 1}});
    ++l, ++t, ++r, ++b;
  }
  // Separator and arrow.
  line(white, {{r - 10, t + 4}, {r - 10, b - 4}});
  line(grey, {{r - 11, t + 4}, {r - 11, b - 4}});
  // The arrow's middle line: half the (possibly moved) bottom, counted from the face's top.
  const int m = rect.top() + (b - rect.top()) / 2;
  const QColor arrow = enabled ? black : grey;
  line(arrow, {{r - 4, m - 1}, {r - 9, m - 1}});
  line(arrow, {{r - 5, m}, {r - 8, m}});
  painter.setPen(enabled ? black : white);
  painter.drawPoint(r - 6, m + 1);
  if (!enabled) {
    // Embossed: the right ends of both lines light up.
    painter.setPen(white);
    painter.drawPoint(r - 4, m - 1);
    painter.drawPoint(r - 5, m);
  }
  if (enabled) {
    painter.setPen(black);
    painter.setBrush(ToQColor(color));
    painter.drawRect(QRect(QPoint(l + 5, t + 4), QPoint(r - 16, b - 5)));
  }
  if (focused) {
    painter.setPen(black);
    for (int x = l + 3; x < r - 4; x += 2) {
      painter.drawPoint(x, t + 3);
      painter.drawPoint(x, b - 4);
    }
    for (int y = t + 3; y < b - 4; y += 2) {
      painter.drawPoint(l + 3, y);
      painter.drawPoint(r - 4, y);
    }
  }
  painter.restore();
}

// --- popup ---------------------------------------------------------------------------------------

CColorBtnDlg::CColorBtnDlg(CColorBtn* button)
    : CBaseDialog(5100, button, Qt::Popup | Qt::FramelessWindowHint), button_(button) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(4, 4, 4, 4);
  grid->setSpacing(2);
  for (int i = 0; i < 20; ++i) {
    auto* cell = new ColorCell(kPalette[i], this);
    const int id = kColorCellFirst + i;
    cell->setObjectName(QStringLiteral("id%1").arg(id));
    connect(cell, &QAbstractButton::clicked, this, [this, id] { OnColorCell(id); });
    grid->addWidget(cell, i / 4, i % 4);
  }
  // "Other..." is part of the popup's template but never offered.
  auto* other = new QPushButton(tr("Other..."), this);
  other->setObjectName(QStringLiteral("id%1").arg(kColorCellOther));
  other->setEnabled(false);
  other->hide();
}

QPoint CColorBtnDlg::PlacePopup(const QRect& buttonGlobal, const QSize& popup, const QRect& screen) {
  QPoint at(buttonGlobal.left(), buttonGlobal.top() + buttonGlobal.height());
  if (at.y() + popup.height() > screen.top() + screen.height()) at.setY(buttonGlobal.top() - popup.height());
  if (at.x() + popup.width() > screen.left() + screen.width()) at.setX(screen.left() + screen.width() - popup.width());
  return at;
}

bool CColorBtnDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  adjustSize();
  if (button_) {
    const QRect buttonGlobal(button_->mapToGlobal(QPoint(0, 0)), button_->size());
    QScreen* screen = button_->screen() ? button_->screen() : QGuiApplication::primaryScreen();
    const QRect screenRect = screen ? screen->geometry() : QRect(0, 0, 1 << 16, 1 << 16);
    move(PlacePopup(buttonGlobal, size(), screenRect));
  }
  return true;
}

void CColorBtnDlg::OnColorCell(int id) {
  if (id < kColorCellFirst || id > kColorCellLast) return;
  selected_ = id - kColorCellFirst;
  EndDialog(1);
}

void CColorBtnDlg::mousePressEvent(QMouseEvent* event) {
  if (!rect().contains(event->position().toPoint())) {
    OnCancel();
    return;
  }
  CBaseDialog::mousePressEvent(event);
}

// --- CColorBtn -----------------------------------------------------------------------------------

CColorBtn::CColorBtn(QWidget* parent) : QPushButton(parent) {
  setMinimumSize(40, 22);
  ShowColorAsPicture();
  connect(this, &QPushButton::clicked, this, &CColorBtn::OnClicked);
}

namespace {
// The button's picture is its colour: the face paints it, and the icon carries it for what
// reads the button without painting it (a picture of the button's kind, its accessible view).
void ShowColorAsIcon(QPushButton& button, COLORREF color) {
  QPixmap swatch(16, 16);
  swatch.fill(ToQColor(color));
  button.setIcon(QIcon(swatch));
}
}  // namespace

void CColorBtn::ShowColorAsPicture() { ShowColorAsIcon(*this, color_); }

void CColorBtn::GetColor(COLORREF* color) const {
  if (color) *color = color_;
}

void CColorBtn::SetColor(COLORREF color) {
  color_ = color;
  ShowColorAsPicture();
  update();
}

int CColorBtn::ControlId() const { return IdOfName(this); }

void CColorBtn::OnClicked() {
  CColorBtnDlg popup(this);
  if (popup.DoModal() != 1) return;
  color_ = ColorBtnPaletteColor(popup.Selected());
  ShowColorAsPicture();
  update();
  OnColorChanged();
}

void CColorBtn::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  DrawColorButtonFace(painter, rect(), color_, isDown(), isEnabled(), hasFocus());
}

// --- ColorSelBtn ---------------------------------------------------------------------------------

ColorSelBtn::ColorSelBtn(QWidget* parent) : QPushButton(parent) {
  setMinimumSize(40, 22);
  ShowColorAsIcon(*this, color_);
  connect(this, &QPushButton::clicked, this, &ColorSelBtn::OnClicked);
}

void ColorSelBtn::SetColor(const COLORREF& color) {
  color_ = color;
  ShowColorAsIcon(*this, color_);
  update();
}

void ColorSelBtn::GetColor(COLORREF* color) const {
  if (color) *color = color_;
}

void ColorSelBtn::SetNotify(unsigned message, int wParam) {
  notifyMessage_ = message;
  notifyWParam_ = wParam;
}

int ColorSelBtn::ControlId() const { return IdOfName(this); }

void ColorSelBtn::OnClicked() {
  QColorDialog dialog(ToQColor(color_));
  dialog.setOption(QColorDialog::DontUseNativeDialog, true);
  if (UiRunModal(dialog) != QDialog::Accepted) return;
  const QColor chosen = dialog.selectedColor().isValid() ? dialog.selectedColor() : dialog.currentColor();
  SetColor(FromQColor(chosen));
  OnColorChanged();
}

void ColorSelBtn::OnColorChanged() {
  if (notifyMessage_ != 0 && parentWidget()) emit notify(notifyMessage_, notifyWParam_, color_);
}

void ColorSelBtn::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  DrawColorButtonFace(painter, rect(), color_, isDown(), isEnabled(), hasFocus());
}

}  // namespace pelmora
