#include "pelmora/docview/ToolBarjd.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "pelmora/docview/FrameSlider.h"
#include "pelmora/docview/src/ControlIds.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

constexpr int kLongPressMs = 500;
constexpr int kLongPressStepBackBegins = 1393;
constexpr int kLongPressStepForwardBegins = 1394;
constexpr int kLongPressStepBackEnds = 1395;
constexpr int kLongPressStepForwardEnds = 1396;

// The glyph a button shows for an icon id.
QString Glyph(int iconId) {
  switch (iconId) {
    case 199: return QStringLiteral("\u25B6");        // play
    case 209: return QStringLiteral("\u25C0");        // reverse play
    case 215: return QStringLiteral("\u25B6\u25B6");  // playing
    case 216: return QStringLiteral("\u25C0\u25C0");  // playing backwards
    case 1349:
    case 1106: return QStringLiteral("\u21BB");       // loop
    case 202: return QStringLiteral("\u25CB");        // at rest
    case 284: return QStringLiteral("\u25CF");        // every frame shown
    case 285: return QStringLiteral("\u00BB");        // frames skipped
    default: return QString::number(iconId);
  }
}

}  // namespace

CToolBarjd::CToolBarjd(QWidget* parent) : PlaybackBar(parent) {
  // The placeholder contents of the base bar give way to the bar's own controls.
  for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete child;
  delete layout();
  Build();
  longPressTimer_.setSingleShot(true);
  connect(&longPressTimer_, &QTimer::timeout, this, [this] { StartLongPress(pressedButton_); });
}

CToolBarjd::~CToolBarjd() = default;

QAbstractButton* CToolBarjd::AddButton(int id, const QString& text, bool checkable) {
  QAbstractButton* button = nullptr;
  if (checkable) {
    button = new QCheckBox(text, this);
  } else {
    auto* tool = new QToolButton(this);
    tool->setText(text);
    tool->setAutoRaise(true);
    button = tool;
  }
  button->setObjectName(IdName(id));
  controls_[id] = button;
  connect(button, &QAbstractButton::clicked, this, [this, id] {
    // The click that ends a long press of a step button is no step.
    if (swallowClick_[id]) {
      swallowClick_[id] = false;
      return;
    }
    Send(id);
  });
  if (id == IDC_STEP_BACK || id == IDC_STEP_FORWARD || id == IDC_PLAY || id == IDC_REVERSE_PLAY) {
    connect(button, &QAbstractButton::pressed, this, [this, id] {
      longPressed_[id] = false;
      pressedButton_ = id;
      longPressTimer_.start(kLongPressMs);
    });
    connect(button, &QAbstractButton::released, this, [this, id] {
      longPressTimer_.stop();
      if (longPressed_[id] && (id == IDC_STEP_BACK || id == IDC_STEP_FORWARD)) {
        swallowClick_[id] = true;
        EndLongPress(id);
      }
    });
  }
  return button;
}

void CToolBarjd::Build() {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(4, 2, 4, 2);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(2);

  // Row 0: the slider across the bar, the play-state icon at its end.
  slider_ = CreateFrameSlider(this);
  QWidget* sliderWidget = slider_->Widget();
  sliderWidget->setParent(this);
  sliderWidget->setObjectName(IdName(IDC_SLIDER));
  controls_[IDC_SLIDER] = sliderWidget;
  slider_->onChangeFrame = [this](int32_t value) {
    if (notify_ && onSliderMoved) onSliderMoved(FromSliderPos(value));
  };
  grid->addWidget(sliderWidget, 0, 0, 1, 20);
  auto* icon = new QLabel(this);
  icon->setObjectName(IdName(IDC_SPEED_ICON));
  controls_[IDC_SPEED_ICON] = icon;
  grid->addWidget(icon, 0, 20);
  SetControlIcon(IDC_SPEED_ICON, 202);

  // Row 1: playback buttons, then the position fields with their units and block selectors.
  int column = 0;
  struct ButtonSpec {
    int id;
    const char* text;
  };
  const ButtonSpec buttons[] = {{IDC_JUMP_START, "|\u25C0"}, {IDC_STEP_BACK, "\u25C0|"},
                                {IDC_REVERSE_PLAY, ""},       {IDC_STOP, "\u25A0"},
                                {IDC_PLAY, ""},               {IDC_STEP_FORWARD, "|\u25B6"},
                                {IDC_JUMP_END, "\u25B6|"},    {IDC_JUMP_TRIGGER, "T"},
                                {IDC_SET_START, "["},         {IDC_SET_END, "]"}};
  for (const auto& b : buttons) grid->addWidget(AddButton(b.id, QString::fromUtf8(b.text), false), 1, column++);
  SetControlIcon(IDC_PLAY, 199);
  SetControlIcon(IDC_REVERSE_PLAY, 209);

  const int fields[3][3] = {{IDC_BLOCK_CURRENT, IDC_CURRENT_FRAME, 1529},
                            {IDC_BLOCK_START, IDC_START_FRAME, 1530},
                            {IDC_BLOCK_END, IDC_END_FRAME, 1531}};
  for (const auto& f : fields) {
    auto* block = new QComboBox(this);
    block->setObjectName(IdName(f[0]));
    block->setEnabled(false);
    controls_[f[0]] = block;
    const int selector = f[0];
    connect(block, &QComboBox::activated, this, [this, selector](int) { Send(selector); });
    grid->addWidget(block, 1, column++);
    auto* edit = new QLineEdit(QStringLiteral("0"), this);
    edit->setObjectName(IdName(f[1]));
    edit->setMaximumWidth(80);
    controls_[f[1]] = edit;
    grid->addWidget(edit, 1, column++);
    auto* unit = new QLabel(this);
    unit->setObjectName(IdName(f[2]));
    controls_[f[2]] = unit;
    grid->addWidget(unit, 1, column++);
  }
  SetTimeUnitLabels(false);

  // Row 2: the play rate, the zoom field and its spin, the view tools.
  column = 0;
  auto* rate = new QComboBox(this);
  rate->setObjectName(IdName(IDC_RATE));
  rate->setMinimumWidth(80);
  controls_[IDC_RATE] = rate;
  connect(rate, &QComboBox::activated, this, [this](int) { Send(IDC_RATE); });
  grid->addWidget(rate, 2, column, 1, 2);
  column += 2;
  auto* zoom = new QLineEdit(QStringLiteral("100"), this);
  zoom->setObjectName(IdName(IDC_ZOOM));
  zoom->setMaximumWidth(60);
  controls_[IDC_ZOOM] = zoom;
  grid->addWidget(zoom, 2, column++);
  auto* spin = new QSpinBox(this);
  spin->setObjectName(IdName(IDC_ZOOM_SPIN));
  spin->setRange(0, 1600);
  spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  spin->setMaximumWidth(24);
  controls_[IDC_ZOOM_SPIN] = spin;
  grid->addWidget(spin, 2, column++);
  auto* percent = new QLabel(QStringLiteral("%"), this);
  grid->addWidget(percent, 2, column++);
  const std::pair<int, const char*> tools[] = {{IDC_HAND, "Hand"},
                                               {IDC_ZOOM_TOOL, "Zoom"},
                                               {IDC_ZOOM_RECT, "Area"},
                                               {IDC_FIT, "Fit"},
                                               {IDC_MEASURE, "Measure"}};
  for (const auto& [id, text] : tools) grid->addWidget(AddButton(id, QString::fromLatin1(text), true), 2, column++);
  grid->addWidget(AddButton(IDC_WHITE_BALANCE, QStringLiteral("WB"), false), 2, column++);
  // The image adjustment fields of the bar; their documents fill them.
  for (int id : {1023, 1026, 1030, 1020, 1018, 1021, 1022, 1204, 1087}) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(IdName(id));
    edit->setMaximumWidth(48);
    edit->setEnabled(false);
    edit->setVisible(id == 1023);
    controls_[id] = edit;
    grid->addWidget(edit, 2, column++);
  }
  grid->setColumnStretch(19, 1);
}

void CToolBarjd::Send(int id) {
  if (onCommand) onCommand(id);
}

QWidget* CToolBarjd::Control(int id) const {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

std::vector<QAbstractButton*> CToolBarjd::CommandButtons() const {
  std::vector<QAbstractButton*> list;
  for (const auto& [id, widget] : controls_) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) list.push_back(button);
  }
  return list;
}

void CToolBarjd::EnableControl(int id, bool enable) {
  if (id == IDC_SLIDER) {
    SetSliderEnable(enable);
    return;
  }
  if (QWidget* w = Control(id)) w->setEnabled(enable);
}

bool CToolBarjd::IsControlEnabled(int id) const {
  QWidget* w = Control(id);
  return w && w->isEnabled();
}

void CToolBarjd::SetCheck(int id, bool check) {
  if (auto* button = qobject_cast<QAbstractButton*>(Control(id))) {
    button->setCheckable(true);
    button->setChecked(check);
  }
}

bool CToolBarjd::GetCheck(int id) const {
  auto* button = qobject_cast<QAbstractButton*>(Control(id));
  return button && button->isChecked();
}

void CToolBarjd::SetControlText(int id, const std::string& text) {
  QWidget* w = Control(id);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setText(Q(text));
  else if (auto* label = qobject_cast<QLabel*>(w)) label->setText(Q(text));
  else if (auto* button = qobject_cast<QAbstractButton*>(w)) button->setText(Q(text));
}

std::string CToolBarjd::GetControlText(int id) const {
  QWidget* w = Control(id);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text().toStdString();
  if (auto* label = qobject_cast<QLabel*>(w)) return label->text().toStdString();
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText().toStdString();
  return {};
}

void CToolBarjd::SetReadOnly(int id, bool readOnly) {
  QWidget* w = Control(id);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setReadOnly(readOnly);
  else if (w) w->setEnabled(!readOnly);
}

void CToolBarjd::SetControlIcon(int id, int iconId) {
  icons_[id] = iconId;
  QWidget* w = Control(id);
  if (auto* label = qobject_cast<QLabel*>(w)) label->setText(Glyph(iconId));
  else if (auto* button = qobject_cast<QAbstractButton*>(w)) button->setText(Glyph(iconId));
  if (w) w->setProperty("iconId", iconId);
}

int CToolBarjd::ControlIcon(int id) const {
  auto it = icons_.find(id);
  return it == icons_.end() ? 0 : it->second;
}

// --- the play state, the slider and the positions ---

void CToolBarjd::SetSpeedIcon(int choice) {
  if (speedIcon_.load() == choice) return;
  speedIcon_.store(choice);
  SetControlIcon(IDC_SPEED_ICON, choice == 1 ? 284 : choice == 2 ? 285 : 202);
}

void CToolBarjd::SetSliderEnable(bool enable) {
  if (slider_) slider_->PutSliderEnable(enable);
}

void CToolBarjd::SetThumbVisible(bool visible) {
  if (slider_) slider_->PutThumbVisible(visible);
}

void CToolBarjd::SetSamplingTime(int ms) {
  if (slider_) slider_->PutSamplingTime(ms);
}

int32_t CToolBarjd::ToSliderPos(const FramePos& pos) const {
  if (blocks_.kind == SBILIST::kMultiTrigger && blocks_.HasBlocks()) {
    int64_t index = 0;
    blocks_.PosToIndex(pos.block, pos.frame, index);
    return static_cast<int32_t>(index);
  }
  return pos.frame;
}

FramePos CToolBarjd::FromSliderPos(int32_t value) const {
  if (blocks_.kind == SBILIST::kMultiTrigger && blocks_.HasBlocks()) {
    int16_t block = 0;
    int32_t frame = value;
    blocks_.IndexToPos(value, block, frame);
    return FramePos{block, frame};
  }
  return FramePos{0, value};
}

std::string CToolBarjd::PosText(int32_t frame) const {
  const int rate = DocNumber();
  if (rate <= 0) return std::to_string(frame);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.6f", static_cast<double>(frame) / rate);
  return buffer;
}

void CToolBarjd::ShowCurrentPos(const FramePos& pos) {
  const bool before = notify_;
  notify_ = false;
  if (blocks_.kind == SBILIST::kMultiTrigger) {
    if (auto* combo = qobject_cast<QComboBox*>(Control(IDC_BLOCK_CURRENT))) {
      const int index = combo->findText(QString::number(pos.block + 1));
      if (index >= 0) combo->setCurrentIndex(index);
    }
  }
  SetControlText(IDC_CURRENT_FRAME, PosText(pos.frame));
  if (slider_ && slider_->GetCurrentFrame() != ToSliderPos(pos)) {
    slider_->SetCurrent(ToSliderPos(pos));
    slider_->Widget()->update();
  }
  notify_ = before;
}

void CToolBarjd::ShowPosition(const FramePos& pos) { ShowCurrentPos(pos); }

void CToolBarjd::MoveTo(const FramePos& pos) {
  SetControlText(IDC_CURRENT_FRAME, PosText(pos.frame));
  if (slider_) slider_->PutCurrentFrame(ToSliderPos(pos));
}

FramePos CToolBarjd::ParseFramePos(int controlId, const std::string& text) const {
  FramePos pos;
  if (blocks_.kind == SBILIST::kMultiTrigger) {
    const int selector = controlId == IDC_START_FRAME ? IDC_BLOCK_START
                         : controlId == IDC_END_FRAME ? IDC_BLOCK_END
                                                      : IDC_BLOCK_CURRENT;
    const long block = std::strtol(GetControlText(selector).c_str(), nullptr, 10);
    pos.block = static_cast<int16_t>(block > 0 ? block - 1 : 0);
  }
  const int rate = DocNumber();
  if (rate > 0) {
    pos.frame = static_cast<int32_t>(std::llround(std::atof(text.c_str()) * rate));
  } else {
    pos.frame = static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
  }
  return pos;
}

void CToolBarjd::SetSliderBlocks(int mode, const SBILIST& blocks) {
  blocks_ = blocks;
  blocks_.kind = mode;
  for (int id : {IDC_BLOCK_CURRENT, IDC_BLOCK_START, IDC_BLOCK_END}) {
    auto* combo = qobject_cast<QComboBox*>(Control(id));
    if (!combo) continue;
    const QSignalBlocker block(combo);
    combo->clear();
    if (mode == SBILIST::kMultiTrigger) {
      for (const SBIITEM& item : blocks.blocks) {
        if (item.IsRangeValid()) combo->addItem(QString::number(item.blockNo + 1));
      }
    }
  }
  if (slider_) {
    std::string info;
    if (mode != SBILIST::kSingle) info = blocks.ToText();
    slider_->SetBlockInfo(static_cast<int16_t>(mode), info);
  }
}

void CToolBarjd::SetSliderPos(int block, int frame) {
  ShowCurrentPos(FramePos{static_cast<int16_t>(block), frame});
}

void CToolBarjd::SetSliderRange(int beginBlock, int beginFrame, int endBlock, int endFrame) {
  first_ = FramePos{static_cast<int16_t>(beginBlock), beginFrame};
  last_ = FramePos{static_cast<int16_t>(endBlock), endFrame};
  if (slider_) slider_->SetFrameRange(ToSliderPos(first_), ToSliderPos(last_));
}

void CToolBarjd::SetSliderSubRange(int block, int frame) {
  SetSliderSubRange(FramePos{static_cast<int16_t>(block), frame}, rangeEnd_);
}

void CToolBarjd::SetSliderSubRange(const FramePos& start, const FramePos& end) {
  rangeStart_ = start;
  rangeEnd_ = end;
  if (slider_) slider_->SetSubRange(ToSliderPos(start), ToSliderPos(end));
  SetControlText(IDC_START_FRAME, PosText(start.frame));
  SetControlText(IDC_END_FRAME, PosText(end.frame));
}

void CToolBarjd::SetRangeStart(const FramePos& pos) {
  FramePos start = std::max(pos, first_);
  if (start > rangeEnd_) start = rangeEnd_;
  SetSliderSubRange(start, rangeEnd_);
}

void CToolBarjd::SetRangeEnd(const FramePos& pos) {
  FramePos end = std::min(pos, last_);
  if (end < rangeStart_) end = rangeStart_;
  SetSliderSubRange(rangeStart_, end);
}

void CToolBarjd::RestoreRangeStart() { SetControlText(IDC_START_FRAME, PosText(rangeStart_.frame)); }
void CToolBarjd::RestoreRangeEnd() { SetControlText(IDC_END_FRAME, PosText(rangeEnd_.frame)); }

void CToolBarjd::SetSliderEventText(const std::string& text) {
  eventText_ = text;
  if (slider_) {
    slider_->SetEventFrameList(text);
    slider_->Widget()->update();
  }
}

void CToolBarjd::SetSliderEventList(const std::string& text) {
  if (slider_) {
    slider_->SetEventFrameList2(text);
    slider_->Widget()->update();
  }
}

void CToolBarjd::SetComboList(const std::vector<std::string>& texts) {
  auto* combo = qobject_cast<QComboBox*>(Control(IDC_RATE));
  if (!combo) return;
  const QSignalBlocker block(combo);
  combo->clear();
  for (const std::string& text : texts) combo->addItem(Q(text));
}

void CToolBarjd::SelectRateText(const std::string& text) {
  auto* combo = qobject_cast<QComboBox*>(Control(IDC_RATE));
  if (!combo) return;
  const QSignalBlocker block(combo);
  const int index = combo->findText(Q(text), Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (index >= 0) combo->setCurrentIndex(index);
}

std::string CToolBarjd::SelectedRateText() const { return GetControlText(IDC_RATE); }

void CToolBarjd::SetDocNumber(int frameRate) { PlaybackBar::SetDocNumber(frameRate); }

void CToolBarjd::EnableBlockSelector(int id, bool enable) {
  auto* combo = qobject_cast<QComboBox*>(Control(id));
  if (!combo) return;
  combo->setEnabled(enable && combo->count() > 1);
}

// --- long presses ---

bool CToolBarjd::IsLongPressed(int buttonId) const {
  auto it = longPressed_.find(buttonId);
  return it != longPressed_.end() && it->second;
}

void CToolBarjd::ClearLongPress(int buttonId) { longPressed_[buttonId] = false; }

void CToolBarjd::StartLongPress(int id) {
  longPressed_[id] = true;
  if (id == IDC_STEP_BACK) Send(kLongPressStepBackBegins);
  if (id == IDC_STEP_FORWARD) Send(kLongPressStepForwardBegins);
}

void CToolBarjd::EndLongPress(int id) {
  if (id == IDC_STEP_BACK) Send(kLongPressStepBackEnds);
  if (id == IDC_STEP_FORWARD) Send(kLongPressStepForwardEnds);
}

}  // namespace pelmora
