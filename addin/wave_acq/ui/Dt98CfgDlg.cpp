#include "addin/wave_acq/ui/Dt98CfgDlg.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "addin/wave_acq/AddinIni.h"
#include "addin/wave_acq/Quillon.h"
#include "addin/wave_acq/Trace.h"
#include "addin/wave_acq/ui/CtmCbListCtrl.h"
#include "addin/wave_acq/ui/LinearEquDlg.h"
#include "addin/wave_acq/ui/NumberChecks.h"
#include "addin/wave_acq/ui/Texts.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/IniFile.h"

namespace quillon {

namespace win = platform::window;

namespace {

// Dialog units of the template to pixels.
constexpr double kUnitX = 1.5;
constexpr double kUnitY = 1.625;
QRect Du(int x, int y, int w, int h) {
  return QRect(static_cast<int>(x * kUnitX), static_cast<int>(y * kUnitY), static_cast<int>(w * kUnitX),
               static_cast<int>(h * kUnitY));
}

template <class W>
W* Place(W* w, int id, const QRect& r) {
  if (id != 0) w->setObjectName(QStringLiteral("id%1").arg(id));
  w->setGeometry(r);
  return w;
}

// The room a button leaves its text (beside the frame, margins or the check indicator).
int TextRoom(QAbstractButton* button) {
  QStyleOptionButton option;
  option.initFrom(button);
  const QStyle::SubElement contents = qobject_cast<QCheckBox*>(button) ? QStyle::SE_CheckBoxContents
                                                                       : QStyle::SE_PushButtonContents;
  return button->style()->subElementRect(contents, &option, button).width();
}

// The template's places are measured for a narrower font than the program's. A one-line
// control whose text is wider than its place grows to the right as far as `within` allows,
// then to the left (pixels of the dialog).
void GrowToText(QWidget* w, const QStringList& texts, const QRect& within) {
  const QFontMetrics metrics(w->font());
  int needed = 0;
  for (const QString& text : texts) needed = std::max(needed, metrics.horizontalAdvance(text));
  if (auto* button = qobject_cast<QAbstractButton*>(w)) needed += w->width() - TextRoom(button);
  QRect place = w->geometry();
  if (needed <= place.width()) return;
  place.setRight(std::min(within.right(), place.left() + needed - 1));
  place.setLeft(std::max(within.left(), place.right() + 1 - needed));
  w->setGeometry(place);
}

// A check box given the height of two lines breaks its text at the last blank that lets the
// first line fit beside the box (a check box does not wrap its text itself).
void BreakToTwoLines(QCheckBox* box) {
  const QString text = box->text();
  const int room = TextRoom(box);
  const QFontMetrics metrics(box->font());
  if (text.contains(QLatin1Char('\n')) || metrics.horizontalAdvance(text) <= room) return;
  for (qsizetype blank = text.lastIndexOf(QLatin1Char(' ')); blank > 0; blank = text.lastIndexOf(QLatin1Char(' '), blank - 1)) {
    if (metrics.horizontalAdvance(text.left(blank)) <= room) {
      box->setText(text.left(blank) + QLatin1Char('\n') + text.mid(blank + 1));
      return;
    }
  }
}

std::string Fmt(const char* format, double v) {
  char text[64];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

constexpr std::pair<int, int> kTriggerTable[] = {{5019, 0}, {5020, 1}, {5021, 2}, {5022, 5}};
constexpr int kNameWidth = 32;
constexpr int kUnitWidth = 16;
constexpr int kMaxTiles = 16;

std::vector<std::string> SplitRanges(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!part.empty()) out.push_back(part);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

double GainOfCode(int code) {
  switch (code) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 4;
    case 3: return 8;
    default: return 0;
  }
}

// The settings record of a device as the dialog works on it: reserved bytes cleared.
SettingsRecord WorkingCopy(const SettingsRecord& s) {
  SettingsRecord w = s;
  std::fill(w.b.begin() + 81, w.b.end(), 0);
  return w;
}

}  // namespace

// --- construction -----------------------------------------------------------------------------------------

CDt98CfgDlg::CDt98CfgDlg(Dt98DevEx* device, const std::string& settingsPath, QWidget* parent)
    : QDialog(parent), settingsPath_(settingsPath) {
  if (device != nullptr) {
    DeviceEntry e;
    e.device = device;
    e.channels = device->Channels();
    for (const auto& [n, r] : e.channels) e.checked.insert(n);
    e.channelCount = device->InputChannelCount();
    devices_[DeviceName(device->Settings())] = std::move(e);
    work_ = WorkingCopy(device->Settings());
    period_ = device->Period();
  } else {
    work_ = DefaultSettings();
  }
  trigType_ = work_.U16(bh::kTriggerType);
  Build();
}

CDt98CfgDlg::CDt98CfgDlg(const std::map<std::string, Dt98DevEx*>& devices, const std::map<std::string, int>& use,
                         const std::string& settingsPath, QWidget* parent)
    : QDialog(parent), settingsPath_(settingsPath) {
  for (const auto& [name, device] : devices) {
    if (device == nullptr) {
      devices_.clear();
      break;
    }
    DeviceEntry e;
    e.device = device;
    e.channels = device->Channels();
    if (use.count(name) != 0) {
      for (const auto& [n, r] : e.channels) e.checked.insert(n);
    }
    e.channelCount = device->InputChannelCount();
    devices_[name] = std::move(e);
  }
  if (!devices_.empty()) {
    Dt98DevEx* first = devices_.begin()->second.device;
    work_ = WorkingCopy(first->Settings());
    period_ = first->Period();
  } else {
    work_ = DefaultSettings();
  }
  trigType_ = work_.U16(bh::kTriggerType);
  Build();
}

CDt98CfgDlg::~CDt98CfgDlg() { StopMonitor(); }

void CDt98CfgDlg::SetModel(const std::string& model) {
  int id = 5033;
  if (strcasecmp(model.c_str(), "DT9834") == 0) {
    id = 5016;
  } else if (model.rfind("DT9836", 0) == 0) {
    id = 5017;
    perChannelRange_ = false;
  } else {
    perChannelRange_ = false;
  }
  ranges_ = SplitRanges(Text(id));
}

void CDt98CfgDlg::Build() {
  setWindowTitle(UiText("A/D Settings"));
  iniPath_ = AddinIniPath();
  const int maxSamples = ulvo::RIniFile(iniPath_).GetInt("QUILLON", "MON_MAXSAMPLES", 100000);
  monMaxSamples_ = static_cast<std::uint32_t>(std::max(maxSamples, 1));
  if (ranges_.empty()) ranges_ = SplitRanges(Text(5016));

  Place(new QGroupBox(UiText("Sampling Rate"), this), 0, Du(7, 4, 200, 52));
  rate_ = Place(new QLineEdit(this), 5002, Du(15, 16, 60, 13));
  rate_->setValidator(nullptr);
  Place(new QLabel(UiText("Hz"), this), 0, Du(78, 18, 15, 10));
  Place(new QLabel(UiText("Maximum"), this), 0, Du(100, 18, 40, 10));
  maxRate_ = Place(new QLineEdit(this), 5047, Du(140, 16, 45, 13));
  maxRate_->setReadOnly(true);
  Place(new QLabel(UiText("Hz"), this), 0, Du(188, 18, 15, 10));
  extClock_ = Place(new QCheckBox(UiText("Use External Clock"), this), 5003, Du(15, 32, 100, 12));
  Place(new QLabel(UiText("Input integral multiples of Frame Rate."), this), 0, Du(15, 44, 190, 10));

  Place(new QGroupBox(UiText("Edge of Trigger"), this), 0, Du(7, 58, 200, 44));
  rising_ = Place(new QRadioButton(UiText("Rising Edge"), this), 5004, Du(15, 70, 80, 12));
  falling_ = Place(new QRadioButton(UiText("Falling Edge"), this), 5005, Du(15, 84, 80, 12));

  Place(new QLabel(UiText("Trigger Select"), this), 0, Du(215, 8, 60, 10));
  trigger_ = Place(new QComboBox(this), 5034, Du(275, 6, 100, 14));
  Place(new QLabel(UiText("When you select START/CENTER/END,\nSet the sampling time."), this), 0, Du(215, 24, 170, 20));
  Place(new QGroupBox(UiText("Sampling Time"), this), 0, Du(215, 48, 178, 54));
  byTime_ = Place(new QRadioButton(UiText("Time [sec]"), this), 5028, Du(222, 60, 60, 12));
  periodTime_ = Place(new QLineEdit(this), 5030, Du(290, 59, 90, 13));
  byFrames_ = Place(new QRadioButton(UiText("Frames"), this), 5029, Du(222, 80, 60, 12));
  periodFrames_ = Place(new QLineEdit(this), 5035, Du(290, 79, 90, 13));
  // The four radio buttons share the dialog as parent; each pair is a group of its own, or
  // choosing an edge would clear the sampling-time choice (and OK then takes the time).
  auto* edges = new QButtonGroup(this);
  edges->addButton(rising_);
  edges->addButton(falling_);
  auto* periods = new QButtonGroup(this);
  periods->addButton(byTime_);
  periods->addButton(byFrames_);

  Place(new QGroupBox(UiText("Trigger Detection"), this), 0, Du(398, 4, 120, 98));
  noise_ = Place(new QCheckBox(UiText("Prevent Noise of Trigger Signal"), this), 5042, Du(404, 16, 112, 24));
  noiseLabel_ = Place(new QLabel(UiText("Trigger Active Sample Count"), this), 5044, Du(404, 44, 112, 12));
  activeCount_ = Place(new QLineEdit(this), 5041, Du(404, 60, 40, 13));
  upDown_ = Place(new QSpinBox(this), 5043, Du(445, 60, 14, 13));
  upDown_->setButtonSymbols(QAbstractSpinBox::UpDownArrows);

  Place(new QLabel(UiText("Channels"), this), 0, Du(7, 102, 60, 9));
  list_ = Place(new CtmCbListCtrl(iniPath_, this), 5024, Du(7, 111, 511, 102));
  list_->SetupList();

  auto* save = Place(new QPushButton(UiText("Save..."), this), 5000, Du(142, 215, 50, 14));
  auto* load = Place(new QPushButton(UiText("Load..."), this), 5001, Du(205, 215, 50, 14));
  auto* ok = Place(new QPushButton(UiText("OK"), this), 1, Du(268, 215, 50, 14));
  auto* cancel = Place(new QPushButton(UiText("Cancel"), this), 2, Du(331, 215, 50, 14));
  ok->setDefault(true);
  monitorButton_ = Place(new QPushButton(UiText("Start Monitor >>"), this), 5021, Du(456, 215, 62, 14));
  shrinkMark_ = Place(new QLabel(UiText("SHRINK MARK"), this), 5022, Du(391, 222, 48, 8));
  stopText_ = Place(new QLabel(UiText("<< Stop Monitor"), this), 5023, Du(456, 232, 62, 8));
  monitorArea_ = Place(new QFrame(this), 5025, Du(7, 232, 511, 138));
  monitorArea_->setFrameShape(QFrame::StyledPanel);
  resize(Du(0, 0, 525, 382).size());
  // Texts wider than their places: the external clock's within its group, the monitor button
  // (either of its texts) and the stop text to the left up to Cancel, the count's label within
  // the trigger group.
  GrowToText(extClock_, {extClock_->text()}, Du(15, 0, 188, 0));
  const QRect besideCancel(QPoint(cancel->geometry().right() + Du(6, 0, 0, 0).left(), 0), monitorButton_->geometry().bottomRight());
  GrowToText(monitorButton_, {monitorButton_->text(), stopText_->text()}, besideCancel);
  GrowToText(stopText_, {stopText_->text()}, besideCancel);
  GrowToText(noiseLabel_, {noiseLabel_->text()}, Du(400, 0, 116, 0));
  BreakToTwoLines(noise_);

  connect(extClock_, &QCheckBox::toggled, this, [this](bool on) { work_.SetU16(bh::kClock, on ? 1 : 0); });
  connect(rising_, &QRadioButton::clicked, this, [this] { work_.SetU16(bh::kTriggerEdge, 0); });
  connect(falling_, &QRadioButton::clicked, this, [this] { work_.SetU16(bh::kTriggerEdge, 1); });
  connect(trigger_, &QComboBox::textActivated, this, [this](const QString& text) {
    for (const auto& [value, t] : trigTexts_) {
      if (strcasecmp(t.c_str(), text.toStdString().c_str()) == 0) trigType_ = value;
    }
    work_.SetU16(bh::kTriggerType, static_cast<std::uint16_t>(trigType_));
    byTime_->setEnabled(trigType_ != 5);
    byFrames_->setEnabled(trigType_ != 5);
    EnablePeriodEdits();
  });
  connect(byTime_, &QRadioButton::clicked, this, [this] {
    period_.type = 0;
    EnablePeriodEdits();
  });
  connect(byFrames_, &QRadioButton::clicked, this, [this] {
    period_.type = 1;
    EnablePeriodEdits();
  });
  connect(noise_, &QCheckBox::toggled, this, [this](bool on) {
    noiseLabel_->setEnabled(on);
    upDown_->setEnabled(on);
    activeCount_->setEnabled(on);
  });
  connect(upDown_, &QSpinBox::valueChanged, this, [this](int v) { activeCount_->setText(QString::number(v)); });
  list_->onCheckChanged = [this](int, bool) { UpdateMaxRate(); };
  connect(list_, &pelmora::CComboListCtrl::cellEdited, this,
          [this](int row, int column, const QString& text) { OnCellEdited(row, column, text.toStdString()); });
  connect(list_, &pelmora::CComboListCtrl::dblClkCell, this, [this](int row, int column) {
    if (column == 4) EditLinearEquation(row);
  });
  connect(list_, &pelmora::CComboListCtrl::getChoices, this, [this](int column, QStringList* choices) {
    if (column != 2 || choices == nullptr) return;
    for (const std::string& r : ranges_) choices->append(QString::fromStdString(r));
  });
  connect(save, &QPushButton::clicked, this, [this] { SaveCommand(); });
  connect(load, &QPushButton::clicked, this, [this] {
    CSimpleFileDlg dialog(false, settingsPath_, this);
    if (dialog.DoModal()) LoadFrom(dialog.GetPathName());
  });
  connect(ok, &QPushButton::clicked, this, &CDt98CfgDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(monitorButton_, &QPushButton::clicked, this, [this] { ToggleMonitor(); });
  Init();
}

void CDt98CfgDlg::Init() {
  // The expander: the full size and both button texts, then collapsed.
  full_ = QRect(QPoint(0, 0), size());
  textA_ = monitorButton_->text();
  textB_ = stopText_->text();
  stopText_->hide();
  shrinkMark_->hide();
  expanded_ = true;
  SetExpanded(false);
  trigger_->clear();
  trigTexts_.clear();
  for (const auto& [id, value] : kTriggerTable) {
    trigTexts_[value] = Text(id);
    trigger_->addItem(QString::fromStdString(trigTexts_[value]));
  }
  FillList();
  // Centred on the owner (or the screen), then a third of its height higher.
  const QRect owner = parentWidget() != nullptr ? parentWidget()->window()->frameGeometry()
                                                : (screen() != nullptr ? screen()->availableGeometry() : QRect());
  if (owner.isValid()) {
    QRect r(QPoint(0, 0), size());
    r.moveCenter(owner.center());
    move(r.left(), std::max(0, r.top() - height() / 3));
  }
  int enable = 0;
  int count = 1;
  ReadTriggerNoise(iniPath_, "DT98CFG", enable, count, 0, 1);
  ShowTriggerNoise(enable, count);
  rate_->setText(QString::number(enteredRate_));
  periodFrames_->setText(QString::number(period_.frames));
  periodTime_->setText(QString::fromStdString(Fmt("%f", period_.time)));
  UpdateMaxRate();
}

void CDt98CfgDlg::ShowTriggerNoise(int enable, int count) {
  upDown_->setRange(kMinActiveCount, kMaxActiveCount);
  upDown_->setValue(count);
  activeCount_->setText(QString::number(count));
  noise_->setChecked(enable == 1);
  noiseLabel_->setEnabled(enable != 0);
  upDown_->setEnabled(enable != 0);
  activeCount_->setEnabled(enable != 0);
}

void CDt98CfgDlg::ShowSettings() {
  enteredRate_ = work_.U32(bh::kFrequency);
  rate_->setText(QString::number(enteredRate_));
  extClock_->setChecked(work_.U16(bh::kClock) == 1);
  (work_.U16(bh::kTriggerEdge) == 0 ? rising_ : falling_)->setChecked(true);
  auto it = trigTexts_.find(trigType_);
  if (it != trigTexts_.end()) trigger_->setCurrentText(QString::fromStdString(it->second));
  (period_.type == 0 ? byTime_ : byFrames_)->setChecked(true);
  periodFrames_->setText(QString::number(period_.frames));
  periodTime_->setText(QString::fromStdString(Fmt("%f", period_.time)));
  byTime_->setEnabled(trigType_ != 5);
  byFrames_->setEnabled(trigType_ != 5);
  EnablePeriodEdits();
}

void CDt98CfgDlg::EnablePeriodEdits() {
  if (trigType_ == 5) {
    periodTime_->setEnabled(false);
    periodFrames_->setEnabled(false);
  } else {
    periodTime_->setEnabled(period_.type == 0);
    periodFrames_->setEnabled(period_.type != 0);
  }
}

std::string CDt98CfgDlg::LinearEquationText(const ChannelRecord& r) {
  if (r.U16(cr::kEquationType) == 0) return Text(5010);
  return Text(5011) + "=" + Fmt("%f", r.F32(cr::kGradient)) + ", " + Text(5012) + "=" + Fmt("%f", r.F32(cr::kIntercept));
}

void CDt98CfgDlg::FillList() {
  while (list_->GetItemCount() > 1) list_->DeleteItem(list_->GetItemCount() - 1);
  const bool prefix = devices_.size() > 1;
  auto rangeText = [this](int code) { return code >= 0 && code < static_cast<int>(ranges_.size()) ? ranges_[code] : ""; };
  for (auto& [name, e] : devices_) {
    int remembered = -1;
    const int firstRow = list_->GetItemCount();
    for (int c = 0; c < e.channelCount; ++c) {
      const auto key = static_cast<std::int16_t>(c);
      if (e.channels.count(key) == 0) {
        ChannelRecord d = NewChannelRecord(c);
        d.SetText(cr::kName, cr::kNameSize, TextF(5013, c));
        d.SetText(cr::kUnit, cr::kUnitSize, Text(5014));
        e.channels[key] = d;
      }
      const ChannelRecord& r = e.channels[key];
      const bool checked = e.checked.count(c) != 0;
      if (checked && remembered < 0) remembered = r.U16(cr::kRange);
      char head[64];
      if (prefix) {
        std::snprintf(head, sizeof head, "%d  %s", c, name.c_str());
      } else {
        std::snprintf(head, sizeof head, "%d", c);
      }
      const int row = list_->SetCellText(list_->GetItemCount(), 0, head);
      list_->SetCellText(row, 1, r.Text(cr::kName, cr::kNameSize));
      list_->SetCellText(row, 2, rangeText(r.U16(cr::kRange)));
      list_->SetCellText(row, 3, r.Text(cr::kUnit, cr::kUnitSize));
      list_->SetCellText(row, 4, LinearEquationText(r));
      list_->SetCheck(row, checked);
    }
    if (!perChannelRange_ && remembered >= 0) {
      for (int c = 0; c < e.channelCount; ++c) {
        e.channels[static_cast<std::int16_t>(c)].SetU16(cr::kRange, static_cast<std::uint16_t>(remembered));
        list_->SetCellText(firstRow + c, 2, rangeText(remembered));
      }
    }
  }
  ShowSettings();
}

bool CDt98CfgDlg::RowChannel(int row, DeviceEntry*& entry, int& index, std::string& name) {
  int r = row - 1;
  if (r < 0) return false;
  for (auto& [n, e] : devices_) {
    if (r < e.channelCount) {
      entry = &e;
      index = r;
      name = n;
      return true;
    }
    r -= e.channelCount;
  }
  return false;
}

// --- edits --------------------------------------------------------------------------------------------

void CDt98CfgDlg::OnCellEdited(int row, int column, const std::string& text) {
  DeviceEntry* entry = nullptr;
  int index = 0;
  std::string name;
  const bool channelRow = RowChannel(row, entry, index, name);
  if (row != 0 && !channelRow) return;
  ChannelRecord* record = row == 0 ? &collective_ : &entry->channels[static_cast<std::int16_t>(index)];
  if (column == 1 || column == 3) {
    const std::size_t offset = column == 1 ? cr::kName : cr::kUnit;
    const int width = column == 1 ? kNameWidth : kUnitWidth;
    if (text.empty() || text.size() > static_cast<std::size_t>(width)) {
      if (!text.empty()) Message(TextF(5015, width));
      list_->SetItemText(row, column, record->Text(offset, static_cast<std::size_t>(width)));
      return;
    }
    record->SetText(offset, static_cast<std::size_t>(width), text);
    if (row == 0) {
      int r = 1;
      for (auto& [n, e] : devices_) {
        for (int c = 0; c < e.channelCount; ++c, ++r) {
          e.channels[static_cast<std::int16_t>(c)].SetText(offset, static_cast<std::size_t>(width), text);
          list_->SetItemText(r, column, text);
        }
      }
    }
    return;
  }
  if (column != 2 || text.empty()) return;
  const auto found = std::find(ranges_.begin(), ranges_.end(), text);
  const auto code = static_cast<std::uint16_t>(found - ranges_.begin());
  if (row == 0) {
    collective_.SetU16(cr::kRange, code);
    int r = 1;
    for (auto& [n, e] : devices_) {
      for (int c = 0; c < e.channelCount; ++c, ++r) {
        e.channels[static_cast<std::int16_t>(c)].SetU16(cr::kRange, code);
        list_->SetItemText(r, 2, text);
      }
    }
    return;
  }
  if (perChannelRange_) {
    record->SetU16(cr::kRange, code);
    return;
  }
  int r = 1;
  for (auto& [n, e] : devices_) {
    for (int c = 0; c < e.channelCount; ++c, ++r) {
      if (&e != entry) continue;
      e.channels[static_cast<std::int16_t>(c)].SetU16(cr::kRange, code);
      list_->SetItemText(r, 2, text);
    }
  }
}

double CDt98CfgDlg::Measure(const std::string& deviceName, int channelIndex) {
  auto it = devices_.find(deviceName);
  if (it == devices_.end() || it->second.device == nullptr || it->second.device->Board() == nullptr) return 0.0;
  const auto rec = it->second.channels.find(static_cast<std::int16_t>(channelIndex));
  const int code = rec != it->second.channels.end() ? rec->second.U16(cr::kRange) : 0;
  return it->second.device->Board()->ReadVolts(channelIndex, GainOfCode(code));
}

void CDt98CfgDlg::EditLinearEquation(int row) {
  DeviceEntry* entry = nullptr;
  int index = -1;
  std::string name;
  if (row != 0 && !RowChannel(row, entry, index, name)) return;
  ChannelRecord& r = row == 0 ? collective_ : entry->channels[static_cast<std::int16_t>(index)];
  CLinearEqu dialog(this, name, row == 0 ? -1 : index, [this, name, index] { return Measure(name, index); });
  dialog.type = r.U16(cr::kEquationType);
  dialog.gradient = r.F32(cr::kGradient);
  dialog.intercept = r.F32(cr::kIntercept);
  dialog.physical1 = r.F32(cr::kY1);
  dialog.physical2 = r.F32(cr::kY2);
  dialog.measured1 = r.F32(cr::kX1);
  dialog.measured2 = r.F32(cr::kX2);
  dialog.Init();
  if (dialog.exec() != QDialog::Accepted) return;
  auto store = [&](ChannelRecord& t) {
    t.SetU16(cr::kEquationType, static_cast<std::uint16_t>(dialog.type));
    t.SetF32(cr::kGradient, dialog.gradient);
    t.SetF32(cr::kIntercept, dialog.intercept);
    t.SetF32(cr::kY1, dialog.physical1);
    t.SetF32(cr::kY2, dialog.physical2);
    t.SetF32(cr::kX1, dialog.measured1);
    t.SetF32(cr::kX2, dialog.measured2);
  };
  store(r);
  if (row != 0) {
    list_->SetItemText(row, 4, LinearEquationText(r));
    return;
  }
  list_->SetItemText(0, 4, LinearEquationText(collective_));
  int rr = 1;
  for (auto& [n, e] : devices_) {
    for (int c = 0; c < e.channelCount; ++c, ++rr) {
      store(e.channels[static_cast<std::int16_t>(c)]);
      list_->SetItemText(rr, 4, LinearEquationText(collective_));
    }
  }
}

// --- checks -----------------------------------------------------------------------------------------

void CDt98CfgDlg::Message(const std::string& text) {
  win::messageBox(text, DeviceName(work_), win::MB_OK, this);
}

bool CDt98CfgDlg::ReadReal(QLineEdit* edit, float& value) {
  const int message = CheckRealText(edit->text().toStdString(), value);
  if (message == 0) return true;
  win::messageBox(Text(message), Text(5029), win::MB_ICONERROR, this);
  return false;
}

bool CDt98CfgDlg::ReadWhole(QLineEdit* edit, std::uint32_t& value) {
  const int message = CheckWholeText(edit->text().toStdString(), value);
  if (message == 0) return true;
  win::messageBox(Text(message), Text(5029), win::MB_ICONERROR, this);
  return false;
}

bool CDt98CfgDlg::CheckSamplingRate() {
  if (!ReadWhole(rate_, enteredRate_)) return false;
  if (enteredRate_ == 0) {
    Message(Text(5031));
    return false;
  }
  work_.SetU32(bh::kFrequency, enteredRate_);
  double smallest = -1;
  for (auto& [name, e] : devices_) {
    double minHz = 0;
    double maxHz = 0;
    if (e.device != nullptr && e.device->Board() != nullptr &&
        e.device->Board()->GetRateLimits(static_cast<int>(e.checked.size()) + 1, minHz, maxHz)) {
      if (smallest < 0 || maxHz < smallest) smallest = maxHz;
    }
  }
  if (smallest >= 0 && enteredRate_ > smallest) {
    Message(TextF(5018, static_cast<int>(smallest)));
    return false;
  }
  return true;
}

bool CDt98CfgDlg::CheckSamplingTime() {
  std::uint32_t frames = 0;
  float time = 0;
  if (!ReadWhole(periodFrames_, frames)) return false;
  period_.frames = static_cast<std::int32_t>(frames);
  if (!ReadReal(periodTime_, time)) return false;
  period_.time = time;
  if (trigType_ == 5) return true;
  if (period_.type == 0) {
    if (static_cast<long long>(static_cast<double>(time) * enteredRate_) == 0) {
      Message(TextF(5032, static_cast<int>(enteredRate_), enteredRate_ > 0 ? 1.0 / enteredRate_ : 0.0));
      return false;
    }
  } else if (frames == 0) {
    Message(Text(5023));
    return false;
  }
  return true;
}

bool CDt98CfgDlg::CheckTriggerNoise() {
  const int count = std::atoi(activeCount_->text().toStdString().c_str());
  if (count < kMinActiveCount || count > kMaxActiveCount) {
    Message(TextF(5030, kMinActiveCount, kMaxActiveCount));
    return false;
  }
  return true;
}

int CDt98CfgDlg::RebuildChecked() {
  int total = 0;
  int row = 1;
  for (auto& [name, e] : devices_) {
    e.checked.clear();
    for (int c = 0; c < e.channelCount; ++c, ++row) {
      if (list_->GetCheck(row)) {
        e.checked.insert(c);
        ++total;
      }
    }
  }
  return total;
}

void CDt98CfgDlg::UpdateMaxRate() {
  double smallest = -1;
  int row = 1;
  for (auto& [name, e] : devices_) {
    int checked = 0;
    for (int c = 0; c < e.channelCount; ++c, ++row) checked += list_->GetCheck(row) ? 1 : 0;
    double minHz = 0;
    double maxHz = 0;
    if (checked > 0 && e.device != nullptr && e.device->Board() != nullptr &&
        e.device->Board()->GetRateLimits(checked + 1, minHz, maxHz)) {
      if (smallest < 0 || maxHz < smallest) smallest = maxHz;
    }
  }
  if (smallest >= 0) maxRate_->setText(QString::number(static_cast<long long>(smallest)));
}

bool CDt98CfgDlg::Apply() {
  period_.type = byFrames_->isChecked() ? 1 : 0;
  // The checks see the channels as they are checked now.
  RebuildChecked();
  if (!CheckSamplingRate() || !CheckSamplingTime()) return false;
  if (!CheckTriggerNoise()) return false;
  for (auto& [name, e] : devices_) {
    for (int c = 0; c < e.channelCount; ++c) {
      if (e.checked.count(c) == 0) e.channels.erase(static_cast<std::int16_t>(c));
    }
  }
  WriteTriggerNoise(AddinIniWritePath(State().folder, kAppName), "DT98CFG", noise_->isChecked() ? 1 : 0,
                    std::atoi(activeCount_->text().toStdString().c_str()));
  return true;
}

void CDt98CfgDlg::accept() {
  if (Apply()) QDialog::accept();
}

void CDt98CfgDlg::done(int result) {
  StopMonitor();
  QDialog::done(result);
}

bool CDt98CfgDlg::CheckForSave() {
  period_.type = byFrames_->isChecked() ? 1 : 0;
  RebuildChecked();
  return CheckSamplingRate() && CheckSamplingTime() && CheckTriggerNoise();
}

void CDt98CfgDlg::SaveCommand() {
  if (!CheckForSave()) return;
  CSimpleFileDlg dialog(true, settingsPath_, this);
  if (dialog.DoModal()) WriteSet(dialog.GetPathName());
}

bool CDt98CfgDlg::SaveTo(const std::string& path) { return CheckForSave() && WriteSet(path); }

bool CDt98CfgDlg::WriteSet(const std::string& path) {
  std::map<std::string, ChannelMap> maps;
  try {
    for (auto& [name, e] : devices_) {
      ChannelMap m;
      for (int c : e.checked) {
        auto it = e.channels.find(static_cast<std::int16_t>(c));
        if (it != e.channels.end()) m[it->first] = it->second;
      }
      maps[name] = std::move(m);
    }
  } catch (const std::bad_alloc&) {
    // Out of memory: the file holds the devices handled so far.
    Message(Text(5024));
  }
  WriteConfigSet(path, work_, maps);
  WriteTriggerNoise(path, "AD", noise_->isChecked() ? 1 : 0, std::atoi(activeCount_->text().toStdString().c_str()));
  WritePeriod(path, period_, "AD");
  return true;
}

bool CDt98CfgDlg::LoadFrom(const std::string& path) {
  SettingsRecord common;
  std::map<std::string, ChannelMap> maps;
  if (ReadConfigSet(path, common, maps) == 0) return false;
  work_ = DefaultSettings();
  work_.SetU16(bh::kClock, common.U16(bh::kClock));
  work_.SetU32(bh::kFrequency, common.U32(bh::kFrequency));
  work_.SetU16(bh::kTriggerType, common.U16(bh::kTriggerType));
  work_.SetU16(bh::kTriggerEdge, common.U16(bh::kTriggerEdge));
  int enable = 0;
  int count = 1;
  ReadTriggerNoise(path, "AD", enable, count, 0, 1);
  ShowTriggerNoise(enable, count);
  auto file = maps.begin();
  for (auto entry = devices_.begin(); entry != devices_.end() && file != maps.end(); ++entry, ++file) {
    for (const auto& [number, record] : file->second) {
      auto it = entry->second.channels.find(number);
      if (it == entry->second.channels.end()) continue;
      it->second = record;
      entry->second.checked.insert(number);
    }
  }
  trigType_ = work_.U16(bh::kTriggerType);
  ReadPeriod(path, period_, "AD");
  FillList();
  UpdateMaxRate();
  return true;
}

// --- live monitor ---------------------------------------------------------------------------------------------

std::vector<QRect> CDt98CfgDlg::TileRects(const QRect& area, int k) {
  const int cols = k < 2 ? 1 : k < 5 ? 2 : k < 10 ? 3 : 4;
  const int rows = k < 3 ? 1 : k < 5 ? 2 : k < 10 ? 3 : 4;
  const int cw = area.width() / cols;
  const int ch = area.height() / rows;
  std::vector<QRect> out;
  for (int i = 0; i < std::min(k, kMaxTiles); ++i) {
    const int x = area.left() + (i % cols) * cw;
    const int y = area.top() + (i / cols) * ch;
    out.push_back(QRect(QPoint(x + 3, y + 3), QPoint(x + cw - 4, y + ch - 4)));
  }
  return out;
}

void CDt98CfgDlg::SetExpanded(bool expanded) {
  if (expanded) {
    resize(full_.size());
  } else {
    resize(width(), shrinkMark_->geometry().bottom() + 1);
  }
  expanded_ = expanded;
  monitorArea_->setVisible(expanded);
  monitorButton_->setText(expanded ? textB_ : textA_);
}

void CDt98CfgDlg::ToggleMonitor() {
  if (RebuildChecked() == 0) return;
  if (!CheckSamplingRate()) return;
  for (QWidget* w : std::initializer_list<QWidget*>{findChild<QWidget*>("id5000"), rate_, extClock_, list_,
                                                    findChild<QWidget*>("id5001")}) {
    if (w != nullptr) w->setEnabled(running_);
  }
  SetExpanded(!expanded_);
  running_ = !running_;
  if (!running_) {
    StopMonitor();
    return;
  }
  StartMonitor();
}

void CDt98CfgDlg::StopMonitor() {
  for (auto& [dev, buffer] : pending_) {
    if (dev->Board() != nullptr) dev->Board()->GiveBack(buffer);
  }
  pending_.clear();
  for (auto& [name, e] : devices_) {
    if (e.device != nullptr) e.device->MonAbort();
  }
  graphs_.clear();
  monitorMaps_.clear();
  monitored_ = 0;
}

void CDt98CfgDlg::StartMonitor() {
  if (monitorArea_ == nullptr) return;
  StopMonitor();
  const std::vector<addin::ColourRef> colours = ChannelLineColours(iniPath_);
  std::vector<Dt98DevEx*> order;
  try {
    for (auto& [name, e] : devices_) {
      if (e.checked.empty() || e.device == nullptr) continue;
      ChannelMap m;
      for (int c : e.checked) {
        auto it = e.channels.find(static_cast<std::int16_t>(c));
        if (it != e.channels.end()) m[it->first] = it->second;
      }
      graphs_[e.device] = std::make_unique<MonitorGraph>(this);
      monitorMaps_[e.device] = std::move(m);
      order.push_back(e.device);
    }
  } catch (const std::bad_alloc&) {
    // Out of memory: no graph stays and no device starts; the button still stops the monitor.
    graphs_.clear();
    monitorMaps_.clear();
    Message(Text(5024));
    return;
  }
  if (graphs_.empty()) return;
  monitored_ = static_cast<int>(graphs_.size());
  const std::vector<QRect> tiles = TileRects(monitorArea_->geometry(), monitored_);
  const std::string axis = Text(5002);
  std::size_t t = 0;
  for (Dt98DevEx* dev : order) {
    const QRect tile = tiles[std::min(t++, tiles.size() - 1)];
    MonitorGraph& g = *graphs_[dev];
    g.LoadSetup(monitored_ > 1 ? DeviceName(dev->Settings()) : std::string(), monitorMaps_[dev], colours);
    const addin::PEWvadGraph::Rect r{tile.left(), tile.top(), tile.right(), tile.bottom()};
    if (g.CreateGraph(r, axis) == 0) continue;
    work_.SetU32(bh::kChannels, static_cast<std::uint32_t>(monitorMaps_[dev].size()));
    dev->MonStart(work_, monitorMaps_[dev], &mon_);
  }
}

void CDt98CfgDlg::Dt98Mon::OnBufferDone(Dt98Dev* device) {
  auto* dev = dynamic_cast<Dt98DevEx*>(device);
  if (!dialog_->busy_) {
    QPointer<CDt98CfgDlg> d(dialog_);
    QTimer::singleShot(0, dialog_, [d, dev] {
      if (d) d->OnMonitorBuffer(dev);
    });
    return;
  }
  Trace("%u [%s] skip monitor data.\n", TickCount(), DeviceName(device->Settings()).c_str());
  if (device->Board() != nullptr) device->Board()->ResetDoneQue();
}

void CDt98CfgDlg::OnMonitorBuffer(Dt98DevEx* dev) {
  if (dev == nullptr || dev->Board() == nullptr || graphs_.count(dev) == 0) return;
  DtAcqBrd* board = dev->Board();
  if (pending_.count(dev) != 0) {
    board->ResetDoneQue();
    return;
  }
  platform::daq::HBUF buffer = board->TakeDoneBuffer();
  if (buffer == nullptr) return;
  pending_[dev] = buffer;
  if (static_cast<int>(pending_.size()) < monitored_) return;
  busy_ = true;
  for (auto& [d, buf] : pending_) {
    auto g = graphs_.find(d);
    if (g == graphs_.end()) continue;
    SampleBlock raw;
    d->Board()->PumpSData(buf, raw);
    const ChannelMap& map = monitorMaps_[d];
    const std::size_t c = map.size();
    const std::size_t m = std::min<std::size_t>(monMaxSamples_, raw.size()) / (c + 1);
    if (c * m == 0) continue;
    std::vector<std::uint8_t> block(addin::BlockBytesWithoutSamples(c) + 8 * c * m, 0);
    addin::StoreU16(block.data(), static_cast<std::uint16_t>(addin::kBlockHeadSize));
    addin::StoreU32(block.data() + 4, static_cast<std::uint32_t>(block.size()));
    addin::StoreU16(block.data() + 8, addin::kWaveVersionMajor);
    addin::StoreU16(block.data() + 10, addin::kWaveVersionMinor);
    std::uint8_t* h = block.data() + addin::kBlockHeaderOffset;
    std::memcpy(h, d->Settings().b.data(), bh::kCopiedBytes);
    addin::StoreU32(h + bh::kChannels, static_cast<std::uint32_t>(c));
    addin::StoreU32(h + bh::kHeld, static_cast<std::uint32_t>(m));
    addin::StoreS32(h + bh::kFirstHeld, 0);
    addin::StoreS32(h + bh::kLastHeld, static_cast<std::int32_t>(m) - 1);
    std::uint8_t* rec = block.data() + addin::kChannelRecordsOffset;
    std::vector<const ChannelRecord*> records;
    for (const auto& [n, r] : map) {
      std::memcpy(rec, r.b.data(), addin::kChannelRecordSize);
      rec += addin::kChannelRecordSize;
      records.push_back(&r);
    }
    double lo = MonitorGraph::kNone;
    double hi = -MonitorGraph::kNone;
    const int triggerPos = d->TriggerPosition();
    std::size_t o = 0;
    for (std::size_t s = 0; s < m; ++s) {
      const std::uint16_t* scan = raw.data() + s * (c + 1);
      std::size_t k = 0;
      for (std::size_t j = 0; j <= c; ++j) {
        if (static_cast<int>(j) == triggerPos) continue;
        const double v = d->Volts(*records[k++], scan[j]);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        addin::StoreF64(rec + 8 * o++, v);
      }
    }
    Trace("GetMonData minv %f maxv %f\n", lo, hi);
    g->second->SetDataRange(lo, hi);
    g->second->Draw({addin::WaveBlockRef{block.data(), block.size()}});
    ++refreshes_;
  }
  for (auto& [d, buf] : pending_) d->Board()->GiveBack(buf);
  pending_.clear();
  busy_ = false;
}

}  // namespace quillon
