#include "pelmora/setdlg/IIToolBar.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <memory>

#include "common/ui/DialogControls.h"
#include "pelmora/camdocs/jd/ZeloChildFramePanelsHosts.h"
#include "pelmora/setdlg/IIBuddySpin.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/QuorvelApp.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace {

constexpr int kIIToolBarIconSize = 16;

struct IIToolBarStatus {
  int icon;
  int text;
  QColor colour;
};
constexpr int kIIToolBarStatusCount = 4;
const IIToolBarStatus kIIToolBarStatuses[kIIToolBarStatusCount] = {
    {395, 759, QColor(128, 128, 128)},  // OFF
    {390, 762, QColor(0, 176, 0)},      // READY
    {392, 761, QColor(240, 192, 0)},    // WARNING
    {391, 760, QColor(224, 0, 0)},      // PROTECTED
};

QPixmap IIToolBarLamp(const QColor& colour) {
  QPixmap pixmap(kIIToolBarIconSize, kIIToolBarIconSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(colour);
  painter.drawEllipse(1, 1, kIIToolBarIconSize - 2, kIIToolBarIconSize - 2);
  return pixmap;
}

}  // namespace

CIIToolBar::CIIToolBar(QWidget* parent) : CDialogBar(kBarImageIntensifier, QString(), parent) {
  delete layout();
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 2, 4, 2);
  auto label = [this, row](const char* text) { row->addWidget(new QLabel(tr(text), this)); };
  auto combo = [this, row, &label](int id, const char* text) {
    label(text);
    auto* box = WithId(new QComboBox(this), id);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(box, &QComboBox::activated, this, [this, id](int) { RouteCommand(id); });
    row->addWidget(box);
  };
  combo(kIdGate, "I.I.Gate");
  combo(kIdGain, "I.I.Gain");
  combo(kIdExposureMode, "ExposureMode");
  const auto digits = QRegularExpression(QStringLiteral("[0-9]*"));
  auto edit = [this, row, &label, &digits](int id, int spinId, const char* text) {
    label(text);
    auto* field = WithId(new QLineEdit(this), id);
    field->setValidator(new QRegularExpressionValidator(digits, field));
    field->setMaximumWidth(80);
    // Leaving the edit is its command: the frame writes the value then.
    field->installEventFilter(this);
    row->addWidget(field);
    row->addWidget(WithId(new CIIBuddySpin(field, this), spinId));
  };
  edit(kIdFrequency, kIdFrequencySpin, "Frequency");
  edit(kIdInterval, kIdIntervalSpin, "Interval");
  auto* group = WithId(new QGroupBox(tr("I.I.Status"), this), kIdStatusGroup);
  auto* status = new QHBoxLayout(group);
  auto* icon = WithId(new QLabel(group), kIdStatusIcon);
  // The JD frame names the status through the icon's "modeIcon" property.
  icon->installEventFilter(this);
  status->addWidget(icon);
  status->addWidget(WithId(new QLabel(QStringLiteral("OFF"), group), kIdStatusText));
  row->addWidget(group);
  auto* reset = WithId(new QPushButton(tr("I.I.Reset"), this), kIdReset);
  connect(reset, &QPushButton::clicked, this, [this] { RouteCommand(kIdReset); });
  row->addWidget(reset);
  for (auto [id, text] : {std::pair{kIdPlayGate, "I.I.Gate(PLAY)"}, std::pair{kIdPlayGain, "I.I.Gain(PLAY)"},
                          std::pair{kIdPlayExposureMode, "ExposureMode(PLAY)"}}) {
    label(text);
    row->addWidget(WithId(new QLabel(QStringLiteral("---"), this), id));
  }
  row->addStretch();
}

int CIIToolBar::CreateBar(QWidget* parent) {
  if (parent != nullptr) setParent(parent);
  // The templates' items until a camera frame fills the lists.
  for (auto [id, item] : {std::pair{kIdGate, "CUSTOM"}, std::pair{kIdGain, "CUSTOM"},
                          std::pair{kIdExposureMode, "MULTI"}}) {
    auto* box = Control<QComboBox>(this, id);
    if (box == nullptr) return -1;
    box->clear();
    box->addItem(QString::fromLatin1(item));
  }
  SetModeIcon(0);
  EnableInputs(false);
  return 0;
}

void CIIToolBar::EnableInputs(bool enable) {
  for (int id : {kIdGate, kIdGain, kIdExposureMode}) EnableControl(this, id, enable);
}

void CIIToolBar::EnableAll(bool enable) {
  for (int id : {kIdGate, kIdGain, kIdExposureMode, kIdFrequency, kIdInterval}) EnableControl(this, id, enable);
  if (!enable)
    for (int id : {kIdPlayGate, kIdPlayGain, kIdPlayExposureMode}) SetControlText(this, id, "---");
}

void CIIToolBar::SetModeIcon(int status) {
  if (status < 0 || status >= kIIToolBarStatusCount) status = 0;
  const IIToolBarStatus& s = kIIToolBarStatuses[status];
  modeIconId_ = s.icon;
  if (auto* icon = Control<QLabel>(this, kIdStatusIcon)) {
    icon->setPixmap(IIToolBarLamp(s.colour));
    icon->setProperty("iconId", s.icon);
  }
  SetControlText(this, kIdStatusText, LoadString(s.text));
  // The group box is drawn again over the icon and text.
  if (QWidget* group = ControlWidget(this, kIdStatusGroup)) {
    const bool shown = !group->isHidden();
    group->hide();
    if (shown) group->show();
  }
}

bool CIIToolBar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    if (watched == ControlWidget(this, kIdFrequency)) RouteCommand(kIdFrequency);
    else if (watched == ControlWidget(this, kIdInterval)) RouteCommand(kIdInterval);
  } else if (event->type() == QEvent::DynamicPropertyChange && watched == ControlWidget(this, kIdStatusIcon)) {
    const QVariant status = watched->property("modeIcon");
    if (status.isValid()) SetModeIcon(status.toInt());
  }
  return CDialogBar::eventFilter(watched, event);
}

void CIIToolBar::RouteCommand(int id) {
  if (commandSink) {
    commandSink(id);
    return;
  }
  CQuorvelApp* app = CQuorvelApp::Get();
  if (CMainFrame* frame = app ? app->MainFrame() : nullptr) emit frame->commandIssued(id);
}

void RegisterIIToolBar() {
  controlBarFactories().others[kBarImageIntensifier] = [](CMainFrame&) -> std::unique_ptr<CDialogBar> {
    auto bar = std::make_unique<CIIToolBar>();
    if (bar->CreateBar() != 0) return nullptr;
    QWidget* widget = bar.get();
    CurrentZeloPanelHosts().iiBar = widget;
    QObject::connect(widget, &QObject::destroyed, [widget] {
      if (CurrentZeloPanelHosts().iiBar == widget) CurrentZeloPanelHosts().iiBar = nullptr;
    });
    return bar;
  };
}

}  // namespace pelmora
