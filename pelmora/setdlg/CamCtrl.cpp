// The camera list bar's controls: creation, layout, the state word of the image-quality group,
// tool tips, the priority radios and the brightness and contrast texts.
#include "pelmora/setdlg/CamCtrl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <cmath>

#include "pelmora/devdoc/DevCtrlChildFrameHosts.h"
#include "pelmora/docview/CmdTarget.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/setdlg/ItemListCtrl.h"
#include "platform/window/MessageBox.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace {

enum class CamCtrlKind { Button, Command, CommandCheck, Check, Radio, Combo, Edit, Spin, Label, Icon, Group };

struct CamCtrlControl {
  int id;
  CamCtrlKind kind;
  const char* text;
  QRect place;  // in the template, for controls the layout table does not move
};

// Controls of template 135 (the list group's children and the lower half).
const CamCtrlControl kCamCtrlControls[] = {
    {1923, CamCtrlKind::Group, "", {4, 4, 256, 44}},
    {57601, CamCtrlKind::Command, "FileOpen", {10, 14, 104, 26}},
    {32823, CamCtrlKind::Command, "CamSet", {118, 14, 104, 26}},
    {32825, CamCtrlKind::Command, "AD", {226, 14, 28, 26}},
    {1408, CamCtrlKind::Group, "Item List", {4, 52, 256, 300}},
    {57602, CamCtrlKind::Command, "Close", {12, 326, 118, 22}},
    {32871, CamCtrlKind::Command, "Close All", {134, 326, 118, 22}},
    {1321, CamCtrlKind::Group, "", {}},
    {1318, CamCtrlKind::Group, "Image Quality", {}},
    {1398, CamCtrlKind::Check, "", {}},
    {1362, CamCtrlKind::Combo, "", {}},
    {1325, CamCtrlKind::Label, "Frame Rate", {}},
    {1400, CamCtrlKind::Check, "", {}},
    {1363, CamCtrlKind::Combo, "", {}},
    {1174, CamCtrlKind::Icon, "", {}},
    {1326, CamCtrlKind::Label, "Size", {}},
    {1375, CamCtrlKind::Check, "", {}},
    {1365, CamCtrlKind::Combo, "", {}},
    {kIdShutterLabel, CamCtrlKind::Label, "Shutter", {}},
    {1371, CamCtrlKind::Check, "", {}},
    {1366, CamCtrlKind::Combo, "", {}},
    {kIdLowLightLabel, CamCtrlKind::Label, "Low Light", {}},
    {1026, CamCtrlKind::Edit, "", {}},
    {1030, CamCtrlKind::Spin, "", {}},
    {1020, CamCtrlKind::Edit, "", {}},
    {1018, CamCtrlKind::Spin, "", {}},
    {1021, CamCtrlKind::Edit, "", {}},
    {1022, CamCtrlKind::Spin, "", {}},
    {1180, CamCtrlKind::Icon, "", {}},
    {1181, CamCtrlKind::Icon, "", {}},
    {1182, CamCtrlKind::Icon, "", {}},
    {1012, CamCtrlKind::Combo, "", {}},
    {1087, CamCtrlKind::Button, "WB", {}},
    {1579, CamCtrlKind::Radio, " Frame Rate", {}},
    {1580, CamCtrlKind::Radio, " Frame Size", {}},
    {1090, CamCtrlKind::Command, "Detail", {}},
    {1320, CamCtrlKind::CommandCheck, "Superimpose", {}},
    {1217, CamCtrlKind::Command, "Option", {}},
    {1224, CamCtrlKind::Icon, "", {}},
    {1423, CamCtrlKind::CommandCheck, "LensControl", {}},
    {1421, CamCtrlKind::CommandCheck, "All Video ON", {}},
    {1126, CamCtrlKind::Command, "Sync Display", {}},
    {32824, CamCtrlKind::Command, "Download", {}},
    {32827, CamCtrlKind::Command, "Format Conversion", {}},
    {1698, CamCtrlKind::Command, "A/D config", {}},
    {2088, CamCtrlKind::Label, "Gain", {}},
    {2089, CamCtrlKind::Combo, "", {}},
    {2090, CamCtrlKind::Check, "BB", {}},
    {2091, CamCtrlKind::Label, "", {}},
};

// The controls ModifyBarState switches, in order.
constexpr int kCamCtrlPanelControls[] = {1026, 1030, 1020, 1018, 1021, 1022, 1320, 1090, 1579, 1580};
// The copies of the camera setting controls.
constexpr int kCamCtrlSettingControls[] = {1361, 1362, 1363, 1398, 1400, 1364, 1375,
                                           1365, 1367, 1369, 1368, 1371, 1366};
// How often the command buttons ask the command routing whether they can run (milliseconds).
constexpr int kCamCtrlCommandUpdateMs = 300;

// Brightness and contrast texts as the edits hold them; false when not a whole number.
bool CamCtrlReadInt(const QWidget* widget, int& value) {
  const auto* edit = qobject_cast<const QLineEdit*>(widget);
  if (!edit) return false;
  bool ok = false;
  const int read = edit->text().trimmed().toInt(&ok);
  if (ok) value = read;
  return ok;
}

}  // namespace

CCamCtrl::CCamCtrl(const CamCtrlOptions& options, CamCtrlHosts hosts, QWidget* parent)
    : CameraListBar(parent), options_(options), hosts_(std::move(hosts)) {
  layout_ = CamCtrlLayoutTable(options_.acqAddinLoaded);
}

CCamCtrl::~CCamCtrl() {
  if (CurrentDevDocHosts().cameraList == this) CurrentDevDocHosts().cameraList = nullptr;
  if (CurrentDevFrameHosts().bars.basic == this) CurrentDevFrameHosts().bars.basic = nullptr;
  SaveColumnWidths();
  if (list_) {
    for (int row = 0; row < list_->GetItemCount(); ++row) delete list_->RowData(row);
  }
}

QWidget* CCamCtrl::Control(int id) const {
  if (id == CItemListCtrl::kControlId) return list_;
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

void CCamCtrl::BuildControls() {
  // The base class's placeholder contents give way to the bar's own controls.
  delete layout();
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  for (const CamCtrlControl& spec : kCamCtrlControls) {
    QWidget* widget = nullptr;
    const QString text = QString::fromStdString(DialogText(kBarCameraList, spec.id, spec.text));
    switch (spec.kind) {
      case CamCtrlKind::Button: widget = new QPushButton(text, this); break;
      case CamCtrlKind::Command: {
        auto* button = new QPushButton(text, this);
        const int id = spec.id;
        connect(button, &QPushButton::clicked, this, [this, id] { RouteControlCommand(id); });
        widget = button;
        break;
      }
      case CamCtrlKind::CommandCheck: {
        auto* box = new QCheckBox(text, this);
        const int id = spec.id;
        connect(box, &QCheckBox::clicked, this, [this, id] { RouteControlCommand(id); });
        widget = box;
        break;
      }
      // The copies of the camera setting controls (and the black-balance ones) tell the active
      // camera window of the user's changes; the window fills them itself without a notice.
      case CamCtrlKind::Check: {
        auto* box = new QCheckBox(text, this);
        connect(box, &QCheckBox::clicked, this, [this, id = spec.id] { RouteControlCommand(id); });
        widget = box;
        break;
      }
      case CamCtrlKind::Radio: widget = new QRadioButton(text, this); break;
      case CamCtrlKind::Combo: {
        auto* combo = new QComboBox(this);
        connect(combo, &QComboBox::activated, this, [this, id = spec.id] { RouteControlCommand(id); });
        widget = combo;
        break;
      }
      case CamCtrlKind::Edit: widget = new QLineEdit(this); break;
      case CamCtrlKind::Spin: {
        auto* spin = new QSpinBox(this);
        spin->setRange(spec.id == 1022 ? kContrastMin : kBrightnessMin, spec.id == 1022 ? kContrastMax : kBrightnessMax);
        spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        widget = spin;
        break;
      }
      case CamCtrlKind::Label:
      case CamCtrlKind::Icon: widget = new QLabel(text, this); break;
      case CamCtrlKind::Group: widget = new QGroupBox(text, this); break;
    }
    widget->setObjectName(QStringLiteral("id%1").arg(spec.id));
    // A control without a place in the template shows only where the layout table puts it.
    if (spec.place.isNull()) {
      widget->hide();
    } else {
      widget->setGeometry(spec.place);
    }
    if (spec.kind == CamCtrlKind::Group) widget->lower();
    controls_[spec.id] = widget;
  }
  itemGroup_ = controls_.at(1408);
  list_ = new CItemListCtrl(this);
  const QRect group = itemGroup_->geometry();
  list_->setGeometry(group.left() + 5, group.top() + 15, group.width() - 10, group.height() - 45);
  list_->activateRow = [this](int row) { return ActivateRow(row, false); };
  connect(list_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) { OnColumnClick(column); });
  connect(list_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (item && item->column() == 0) RecountChecked();
  });
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint&) {
    CLuvexDoc* doc = GetSelectedDocument();
    if (doc && hosts_.showContextMenu) hosts_.showContextMenu(*doc, SelectedRowRect());
  });
  for (int id : {1579, 1580}) {
    connect(static_cast<QRadioButton*>(controls_.at(id)), &QRadioButton::clicked, this, [this, id] {
      if (hosts_.setFrameRatePriority) hosts_.setFrameRatePriority(id == 1579 ? 1 : 0);
    });
  }
  // The command buttons follow the commands' enable rules, and the command check boxes their
  // check rules.
  auto* timer = new QTimer(this);
  connect(timer, &QTimer::timeout, this, [this] {
    CDocManager* manager = CDocManager::Get();
    if (!manager) return;
    for (const CamCtrlControl& spec : kCamCtrlControls) {
      if (spec.kind != CamCtrlKind::Command && spec.kind != CamCtrlKind::CommandCheck) continue;
      CCmdUI ui(spec.id);
      if (!manager->UpdateCommand(spec.id, ui)) continue;
      QWidget* control = controls_.at(spec.id);
      if (ui.IsEnableChanged()) control->setEnabled(ui.IsEnabled());
      if (auto* box = qobject_cast<QCheckBox*>(control); box && ui.IsCheckSet()) box->setChecked(ui.GetCheck() != 0);
    }
  });
  timer->start(kCamCtrlCommandUpdateMs);
}

int CCamCtrl::Create() {
  setObjectName(QStringLiteral("id%1").arg(kBarCameraList));
  BuildControls();
  resize(options_.itemToolBarSize == 1 ? kWideBarWidth : 4 * kDlgFrameX + itemGroup_->width(),
         options_.basicHeight);
  ExchangeData(true);
  list_->Init(options_.itemToolBarSize == 1);
  for (auto& [id, widget] : controls_) {
    const std::string tip = ToolTipText(id);
    if (!tip.empty()) widget->setToolTip(QString::fromStdString(tip));
  }
  barState_ = 0;
  SetPanelState(0, 3);
  // Controls of the layout table show only where a record of the mode and width places them.
  for (const CGuiParam& record : layout_) {
    if (QWidget* control = Control(record.id)) control->hide();
  }
  Relayout();
  EnableSettingControls(false);
  EnableControl(32871, false);
  SetAutoConvIcon(false);
  return 0;
}

int CCamCtrl::Relayout() {
  if (!itemGroup_) return static_cast<int>(layout_.size());
  const bool wide = options_.itemToolBarSize == 1;
  cachedHeight_ = -1;
  if (wide && width() > 0) {
    QRect group = itemGroup_->geometry();
    group.setSize(QSize(410, 435));
    itemGroup_->setGeometry(group);
    list_->setGeometry(group.left() + 5, group.top() + 15, 400, 395);
    for (auto [id, offset] : {std::pair{57602, 8}, std::pair{32871, 205}}) {
      QWidget* button = controls_.at(id);
      button->setGeometry(group.left() + offset, group.bottom() + 1 - 22, 195, button->height());
    }
    QWidget* top = controls_.at(1923);
    top->resize(group.width(), top->height());
    for (auto [id, quarter] : {std::pair{57601, 1}, std::pair{32823, 3}}) {
      QWidget* button = controls_.at(id);
      const int centre = top->x() + group.width() * quarter / 4;
      button->move(centre - button->width() / 2, button->y());
    }
  }
  const int bottom = itemGroup_->geometry().bottom() + 1;
  const int g = itemGroup_->width();
  for (const CGuiParam& record : layout_) {
    int x = record.left, y = record.top, w = record.width, h = record.height;
    if (options_.basicMode == 1) {
      if (record.id == 1090 || record.id == 1320) w += 1;
      if (record.id == 1174) x += 10;
      if (record.id == 1321) w = g;
    } else {
      if (record.id == 1421) x += 3, w = g / 2 - 1;
      if (record.id == 1126) x = g / 2 + 3, w = g / 2 - 1;
      if (record.id == 1318) w = g + 7;
    }
    if (record.id == 32824) x += 3, w = g / 2 - 1;
    if (record.id == 32827) x = g / 2 + 3, w = g / 2 - 1;
    QWidget* control = Control(record.id);
    if (!control) continue;
    if (record.flag2 != 2 && record.flag2 != options_.itemToolBarSize) continue;
    if (record.basicMode == options_.basicMode) {
      control->setGeometry(x + options_.baseCtrlX, y + bottom, w, h);
      control->show();
    } else if (record.flag1 == 0) {
      control->hide();
    }
  }
  return static_cast<int>(layout_.size());
}

void CCamCtrl::RelayoutForMode(bool basicMode) {
  options_.basicMode = basicMode ? 1 : 0;
  Relayout();
}

void CCamCtrl::TakeAcquisitionLayout() {
  if (options_.acqAddinLoaded) return;
  options_.acqAddinLoaded = true;
  layout_ = CamCtrlLayoutTable(true);
  Relayout();
  updateGeometry();
}

QSize CCamCtrl::sizeHint() const { return const_cast<CCamCtrl*>(this)->CalcFixedLayout(); }

QSize CCamCtrl::minimumSizeHint() const {
  // As wide as the layout; the height may give way to a small main window.
  return QSize(sizeHint().width(), 0);
}

QSize CCamCtrl::CalcFixedLayout() {
  const int width = options_.itemToolBarSize == 1 ? kWideBarWidth : 4 * kDlgFrameX + (itemGroup_ ? itemGroup_->width() : 0);
  if (cachedHeight_ == -1) {
    cachedHeight_ = options_.basicHeight;
    const int reference = options_.acqAddinLoaded ? 1698 : 1320;
    for (const CGuiParam& record : layout_) {
      if (record.id != reference || record.basicMode != options_.basicMode) continue;
      if (record.flag2 != 2 && record.flag2 != options_.itemToolBarSize) continue;
      const int bottom = itemGroup_ ? itemGroup_->geometry().bottom() + 1 : 0;
      cachedHeight_ = record.top + record.height + bottom + 2 * kDlgFrameY;
      break;
    }
  }
  return QSize(width, cachedHeight_);
}

void CCamCtrl::ModifyBarState(uint32_t clearBits, uint32_t setBits) {
  barState_ = ((barState_ & ~clearBits) | setBits) & kStateMask;
  const bool enabled = (barState_ & kPanelEnabledBit) != 0;
  for (int id : kCamCtrlPanelControls) EnableControl(id, enabled);
  ExchangeData(enabled);
}

void CCamCtrl::ExchangeData(bool toControls) {
  auto* brightnessEdit = qobject_cast<QLineEdit*>(Control(1020));
  auto* contrastEdit = qobject_cast<QLineEdit*>(Control(1021));
  if (!brightnessEdit || !contrastEdit) return;
  if (toControls) {
    brightnessEdit->setText(QString::number(brightness_));
    contrastEdit->setText(QString::number(contrast_));
    return;
  }
  // A value that is no number or out of its range is told as the dialogs' data exchange tells
  // it, the edit box takes the focus and the exchange ends; the member keeps its value.
  auto read = [this](QLineEdit* edit, int minimum, int maximum, int& member) {
    int value = 0;
    const bool number = CamCtrlReadInt(edit, value);
    if (number && value >= minimum && value <= maximum) {
      member = value;
      return true;
    }
    const std::string text = number ? FormatText("Please enter an integer between %d and %d.", minimum, maximum)
                                    : std::string("Please enter an integer.");
    platform::window::messageBox(text, {}, platform::window::MB_OK | platform::window::MB_ICONEXCLAMATION, this);
    edit->setFocus();
    return false;
  };
  if (!read(brightnessEdit, kBrightnessMin, kBrightnessMax, brightness_)) return;
  read(contrastEdit, kContrastMin, kContrastMax, contrast_);
}

void CCamCtrl::RouteControlCommand(int id) {
  if (hosts_.routeCommand) {
    hosts_.routeCommand(id);
  } else if (CDocManager* manager = CDocManager::Get()) {
    manager->RouteCommand(id);
  }
}

void CCamCtrl::EnableControl(int id, bool enable) {
  if (QWidget* control = Control(id)) control->setEnabled(enable);
}

void CCamCtrl::EnableSettingControls(bool enable) {
  for (int id : kCamCtrlSettingControls) EnableControl(id, enable);
}

void CCamCtrl::CheckFrameRateOrSize(bool frameRateFirst) {
  auto* rate = qobject_cast<QRadioButton*>(Control(1579));
  auto* size = qobject_cast<QRadioButton*>(Control(1580));
  if (!rate || !size) return;
  rate->setAutoExclusive(false);
  size->setAutoExclusive(false);
  rate->setChecked(frameRateFirst);
  size->setChecked(!frameRateFirst);
  rate->setAutoExclusive(true);
  size->setAutoExclusive(true);
}

void CCamCtrl::ShowBrightness(int16_t raw) {
  const double percent = raw / 1024.0 * 100.0;
  const int shown = static_cast<int>(raw >= 0 ? percent + 0.555 : percent - 0.555);
  if (auto* edit = qobject_cast<QLineEdit*>(Control(1020))) edit->setText(QString::number(shown));
  if (auto* spin = qobject_cast<QSpinBox*>(Control(1018))) {
    const QSignalBlocker block(spin);
    spin->setValue(shown);
  }
}

void CCamCtrl::ShowContrast(int16_t raw) {
  if (auto* edit = qobject_cast<QLineEdit*>(Control(1021))) edit->setText(QString::number(raw));
  if (auto* spin = qobject_cast<QSpinBox*>(Control(1022))) {
    const QSignalBlocker block(spin);
    spin->setValue(raw);
  }
}

std::string CCamCtrl::ToolTipText(int controlId) {
  const std::string text = LoadString(controlId);
  if (text.empty()) return {};
  const auto lineBreak = text.find('\n');
  if (lineBreak == std::string::npos) return text;
  return text.substr(lineBreak + 1);
}

void CCamCtrl::SaveColumnWidths() {
  if (!list_ || list_->Titles().empty()) return;
  list_->SaveColumnWidths(CItemListCtrl::WidthSection(options_.itemToolBarSize == 1), list_->Titles());
}

}  // namespace pelmora
