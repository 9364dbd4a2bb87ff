#include "zeloax3/Control/ZeloAx3Face.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "zeloax3/Control/ZeloAx3Ctrl.h"
#include "zeloax3/ZeloAx3Strings.h"

namespace zeloax3 {

namespace {

QImage DrawPicture() {
  constexpr int w = CZeloAx3Ctrl::kFaceWidth;
  constexpr int h = CZeloAx3Ctrl::kFaceHeight;
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(QColor(0x1f, 0x3a, 0x5f));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // A camera body with its lens and a small viewfinder.
  p.setPen(QPen(QColor(0xe8, 0xec, 0xf2), 1.5));
  p.setBrush(QColor(0x3c, 0x5f, 0x8c));
  p.drawRoundedRect(QRectF(6.5, 12.5, 34, 22), 3, 3);
  p.drawRect(QRectF(12.5, 8.5, 10, 4));
  p.setBrush(QColor(0x12, 0x20, 0x33));
  p.drawEllipse(QPointF(23.5, 23.5), 7, 7);
  p.setBrush(QColor(0x7f, 0xc8, 0xf8));
  p.drawEllipse(QPointF(23.5, 23.5), 3, 3);
  // Three heads on one link: the control speaks to every node.
  p.setPen(QPen(QColor(0xf2, 0xb1, 0x34), 2));
  for (int i = 0; i < 3; ++i) p.drawLine(QPointF(44, 15 + 8 * i), QPointF(58, 15 + 8 * i));
  p.setBrush(QColor(0xf2, 0xb1, 0x34));
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 3; ++i) p.drawEllipse(QPointF(58, 15 + 8 * i), 2.5, 2.5);
  p.setPen(QColor(0xe8, 0xec, 0xf2));
  QFont font = p.font();
  font.setPixelSize(8);
  font.setBold(true);
  p.setFont(font);
  p.drawText(QRect(0, 35, w, 9), Qt::AlignCenter, QStringLiteral("ZeloAx3"));
  return image;
}

}  // namespace

const QImage& ZeloAx3Face::Picture() {
  static const QImage picture = DrawPicture();
  return picture;
}

ZeloAx3Face::ZeloAx3Face(QWidget* parent, CZeloAx3Ctrl* control)
    : QWidget(parent), control_(control) {
  setObjectName(QStringLiteral("ZeloAx3Ctrl"));
  resize(sizeHint());
}

ZeloAx3Face::~ZeloAx3Face() {
  platform::com::ComPtr<CZeloAx3Ctrl> control = std::move(control_);
  if (control) control->FaceDestroyed();
}

QSize ZeloAx3Face::sizeHint() const {
  return {CZeloAx3Ctrl::kFaceWidth, CZeloAx3Ctrl::kFaceHeight};
}

void ZeloAx3Face::paintEvent(QPaintEvent*) {
  // The whole picture, stretched over the control, pixels copied.
  QPainter p(this);
  p.drawImage(rect(), Picture(), QRect(0, 0, CZeloAx3Ctrl::kFaceWidth, CZeloAx3Ctrl::kFaceHeight));
}

std::optional<std::string> ZeloAx3Face::AskSaveFileName(QWidget* owner,
                                                        const std::string& proposed) {
  // No filter, no default extension; the dialog asks before it overwrites a file.
  const QString path =
      QFileDialog::getSaveFileName(owner, QString(), QString::fromStdString(proposed));
  if (path.isEmpty()) return std::nullopt;
  return path.toStdString();
}

void ZeloAx3Face::ShowAboutBox(QWidget* owner) {
  ZeloAx3AboutBox box(owner);
  box.exec();
}

ZeloAx3AboutBox::ZeloAx3AboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("id1"));
  setWindowTitle(QString::fromStdString(LoadZeloAx3String(IDS_ABOUT_CAPTION)));
  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("idIcon"));
  icon->setPixmap(QPixmap::fromImage(ZeloAx3Face::Picture()));
  auto* title = new QLabel(QString::fromStdString(LoadZeloAx3String(IDS_ABOUT_TITLE)), this);
  title->setObjectName(QStringLiteral("idTitle"));
  auto* line = new QLabel(QString::fromStdString(LoadZeloAx3String(IDS_ABOUT_LINE)), this);
  line->setObjectName(QStringLiteral("idLine"));
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("idOK"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* texts = new QVBoxLayout;
  texts->addWidget(title);
  texts->addWidget(line);
  auto* top = new QHBoxLayout;
  top->addWidget(icon, 0, Qt::AlignTop);
  top->addSpacing(12);
  top->addLayout(texts, 1);
  top->addSpacing(12);
  top->addWidget(ok, 0, Qt::AlignTop);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  setFixedSize(sizeHint());
}

QWidget* CZeloAx3Ctrl::ControlWindow() const { return face_; }

}  // namespace zeloax3
