#include "pelmora/shell/ControlBars.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSlider>
#include <QStyle>

#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
QString IdName(int id) { return QStringLiteral("id%1").arg(id); }
}  // namespace

CDialogBar::CDialogBar(int barId, const QString& title, QWidget* parent)
    : QWidget(parent), barId_(barId) {
  setObjectName(QStringLiteral("bar%1").arg(barId));
  setWindowTitle(title);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
}

void CDialogBar::AddPlaceholderCaption(const QString& text) {
  auto* label = new QLabel(text, this);
  label->setEnabled(false);
  static_cast<QHBoxLayout*>(layout())->addWidget(label);
}

MultiCameraBar::MultiCameraBar(QWidget* parent)
    : CDialogBar(kBarMultiCamera, QStringLiteral("Multi-camera control"), parent) {
  AddPlaceholderCaption(QStringLiteral("Multi-camera control"));
}

PlaybackBar::PlaybackBar(QWidget* parent)
    : CDialogBar(kBarPlayback, QStringLiteral("Playback"), parent) {
  auto* row = static_cast<QHBoxLayout*>(layout());
  auto* slider = new QSlider(Qt::Horizontal, this);
  slider->setObjectName(QStringLiteral("frameSlider"));
  slider->setEnabled(false);
  slider->setMinimumWidth(240);
  row->addWidget(slider, 1);
  for (int id = 1529; id <= 1531; ++id) {
    auto* field = new QLabel(QStringLiteral("0"), this);
    field->setFrameShape(QFrame::StyledPanel);
    field->setMinimumWidth(64);
    field->setEnabled(false);
    row->addWidget(field);
    auto* unit = new QLabel(this);
    unit->setObjectName(IdName(id));
    row->addWidget(unit);
  }
  SetTimeUnitLabels(false);
}

void PlaybackBar::SetTimeUnitLabels(bool seconds) {
  const QString text = Q(LoadString(seconds ? 854 : 855));
  for (int id = 1529; id <= 1531; ++id) {
    if (auto* label = findChild<QLabel*>(IdName(id))) label->setText(text);
  }
}

CameraListBar::CameraListBar(QWidget* parent)
    : CDialogBar(kBarCameraList, QStringLiteral("Camera list"), parent) {
  delete layout();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 2, 4, 2);
  auto* list = new QListWidget(this);
  list->setObjectName(IdName(1019));
  list->setMinimumWidth(180);
  column->addWidget(list, 1);
  auto* icon = new QLabel(this);
  icon->setObjectName(IdName(1224));
  column->addWidget(icon);
  auto* video = new QCheckBox(QStringLiteral("All Video ON"), this);
  video->setObjectName(IdName(1421));
  video->setEnabled(false);
  column->addWidget(video);
  SetAutoConvIcon(false);
}

void CameraListBar::SetAutoConvIcon(bool loaded) {
  if (auto* icon = findChild<QLabel*>(IdName(1224))) {
    // 284 and 202 are the bar's two state icons; the standard style's ones stand in for them.
    const auto which = loaded ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogNoButton;
    icon->setPixmap(style()->standardIcon(which).pixmap(16, 16));
    icon->setProperty("iconId", loaded ? 284 : 202);
  }
}

void CameraListBar::SetAllVideoOn(bool on) {
  if (auto* box = findChild<QCheckBox*>(IdName(1421))) box->setChecked(on);
}

ControlBarFactories& controlBarFactories() {
  static ControlBarFactories factories;
  return factories;
}

}  // namespace pelmora
