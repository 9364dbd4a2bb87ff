#include "pelmora/docview/ToolBarjd.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "common/ui/DialogControls.h"
#include "pelmora/docview/FrameSlider.h"
#include "pelmora/docview/src/ControlIds.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace {

constexpr int kLongPressMs = 500;
// Template 136 in dialog units, and the transport buttons' row.
constexpr int kTemplateWidth = 606;
constexpr int kTemplateHeight = 53;
constexpr int kButtonLeft = 5;
constexpr int kButtonStep = 18;
constexpr int kButtonWidth = 17;
// The zoom ratio's range and step.
constexpr int kZoomMaximum = 1600;
constexpr int kZoomStep = 10;
// The widest texts of the frame edits: a time in seconds and a frame number of 32 bits.
constexpr const char* kWidestEditTexts[] = {"+0000.000000", "-0000.000000", "+2147483647", "-2147483648"};

// The width a line edit needs to show the text whole: the text, the edit's own margin of two
// pixels on either side, its text margins and the style's frame.
int EditWidthFor(const QLineEdit& edit, const QString& text) {
  QStyleOptionFrame option;
  option.initFrom(&edit);
  option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
  const QMargins margins = edit.textMargins();
  const QFontMetrics metrics(edit.font());
  const QSize contents(metrics.horizontalAdvance(text) + 4 + margins.left() + margins.right(), metrics.height());
  return edit.style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, &edit).width();
}

// One half of the VIEW / ARM menu command's text (the accelerator marks removed): the VIEW half
// while the camera waits for VIEW, the ARM half while it shows VIEW. (String 1042 is the
// button's tool tip, "View(Ctrl+I)/ARM(Ctrl+R)", whose halves do not fit the button.)
QString ViewArmLabel(bool arm) {
  QString text = QString::fromStdString(LoadMenuText("1042"));
  text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
  text.remove(QLatin1Char('&'));
  const QStringList halves = text.split(QLatin1Char('/'));
  if (halves.size() != 2) return arm ? QStringLiteral("ARM") : QStringLiteral("VIEW");
  return halves[arm ? 1 : 0].trimmed();
}

// The glyph a button shows for an icon id.
QString Glyph(int iconId) {
  switch (iconId) {
    case 206: return ViewArmLabel(false);         // VIEW / ARM: VIEW next
    case 217: return ViewArmLabel(true);          // VIEW / ARM: ARM next
    case 199: return QStringLiteral("\u25B6");        // play
    case 209: return QStringLiteral("\u25C0");        // reverse play
    case 215: return QStringLiteral("\u25B6\u25B6");  // playing
    case 216: return QStringLiteral("\u25C0\u25C0");  // playing backwards
    case 1349:
    case 1106: return QStringLiteral("\u21BB");       // loop
    case 1108: return QStringLiteral("\u21BA");       // loop backwards
    case 202: return QStringLiteral("\u25CB");        // at rest
    case 284: return QStringLiteral("\u25CF");        // every frame shown
    case 285: return QStringLiteral("\u00BB");        // frames skipped
    default: return QString();                      // the control keeps its label
  }
}

// The drop-frame lamp: black while the warning is off (at rest), green while every frame is
// shown, yellow while frames are skipped.
QPixmap Lamp(int iconId, int size) {
  QPixmap lamp(size, size);
  lamp.fill(Qt::transparent);
  QPainter painter(&lamp);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor fill = iconId == 284 ? QColor(0, 200, 0) : iconId == 285 ? QColor(255, 220, 0) : QColor(0, 0, 0);
  painter.setPen(QPen(QColor(64, 64, 64), 1));
  painter.setBrush(fill);
  painter.drawEllipse(QRectF(1.5, 1.5, size - 3, size - 3));
  return lamp;
}

bool IsLamp(int iconId) { return iconId == 202 || iconId == 284 || iconId == 285; }

// A word in place of an icon (VIEW, ARM) is drawn in a smaller font when the button's own font
// would cut it.
void FitButtonText(QAbstractButton* button) {
  constexpr qreal kSmallestPoints = 5.0;
  constexpr int kTextMargin = 4;  // pixels left free beside the text
  QFont font = button->parentWidget() ? button->parentWidget()->font() : button->font();
  const int room = button->width() - kTextMargin;
  while (room > 0 && QFontMetrics(font).horizontalAdvance(button->text()) > room &&
         font.pointSizeF() > kSmallestPoints)
    font.setPointSizeF(font.pointSizeF() - 0.5);
  button->setFont(font);
}

// Labels of template 136 that have no control id of their own are keyed from 65100 on.
constexpr int kPlayRateLabel = 65100;
constexpr int kViewMeasureGroup = 65101;

// The text of a control of the bar's template in the current language.
QString BarText(int id, const char* english) { return QString::fromStdString(DialogText(kBarPlayback, id, english)); }

}  // namespace

CToolBarjd::CToolBarjd(const AppOptions& options, QWidget* parent) : PlaybackBar(parent), options_(options), units_(font()) {
  // The placeholder contents of the base bar give way to the bar's own controls, which sit at
  // their places of the template (no layout moves them).
  for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete child;
  if (QLayout* old = layout()) {
    old->setEnabled(false);
    old->setSizeConstraint(QLayout::SetNoConstraint);
  }
  Build();
  ShowOptionalControls();
  longPressTimer_.setSingleShot(true);
  connect(&longPressTimer_, &QTimer::timeout, this, [this] { StartLongPress(pressedButton_); });
}

CToolBarjd::~CToolBarjd() = default;

QAbstractButton* CToolBarjd::AddButton(int id, const QString& text, bool checkable) {
  QAbstractButton* button = nullptr;
  if (checkable) {
    // The template's push-like check boxes: a button that stays down while checked.
    auto* tool = new QToolButton(this);
    tool->setText(text);
    tool->setCheckable(true);
    button = tool;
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

// Places a control at its rectangle of template 136 (dialog units).
void CToolBarjd::Place(QWidget* w, int x, int y, int width, int height) {
  w->setGeometry(DuX(x), DuY(y), DuX(width), DuY(height));
}

int CToolBarjd::DuX(int units) const { return units_.X(units); }
int CToolBarjd::DuY(int units) const { return units_.Y(units); }

void CToolBarjd::Build() {
  // The transport buttons, one row (1042, the camera's View / ARM, is disabled for files).
  struct ButtonSpec {
    int id;
    const char* text;
  };
  // Reverse play sits beside the step back button; the row of nine keeps clear of the block
  // selector at 171.
  const ButtonSpec buttons[] = {{IDC_JUMP_START, "|\u25C0"}, {IDC_STEP_BACK, "\u25C0|"}, {IDC_REVERSE_PLAY, ""},
                                {IDC_STOP, "\u25A0"},         {IDC_PLAY, ""},            {IDC_STEP_FORWARD, "|\u25B6"},
                                {IDC_JUMP_END, "\u25B6|"},    {IDC_VIEW_ARM, "V"},        {IDC_JUMP_TRIGGER, "T"}};
  int x = kButtonLeft;
  for (const auto& b : buttons) {
    Place(AddButton(b.id, QString::fromUtf8(b.text), false), x, 7, kButtonWidth, 17);
    x += kButtonStep;
  }

  // The slider between the two range buttons, the play-state icon.
  Place(AddButton(IDC_SET_START, QStringLiteral("["), false), 5, 31, 19, 19);
  slider_ = CreateFrameSlider(this);
  QWidget* sliderWidget = slider_->Widget();
  sliderWidget->setParent(this);
  sliderWidget->setObjectName(IdName(IDC_SLIDER));
  controls_[IDC_SLIDER] = sliderWidget;
  // A new position of the slider is handled after the slider's event, never inside it.
  slider_->onChangeFrame = [this](int32_t value) {
    QMetaObject::invokeMethod(this, [this, value] { OnSliderMoved(value); }, Qt::QueuedConnection);
  };
  slider_->onChangeSubBegFrame = [this](int32_t value) { NotifyRangeEnd(true, value); };
  slider_->onChangeSubEndFrame = [this](int32_t value) { NotifyRangeEnd(false, value); };
  Place(sliderWidget, 26, 32, 552, 19);
  Place(AddButton(IDC_SET_END, QStringLiteral("]"), false), 581, 31, 19, 19);

  // Block selectors, frame edits and their unit labels.
  const int fields[3][4] = {{IDC_BLOCK_CURRENT, IDC_CURRENT_FRAME, 1529, 171},
                            {IDC_BLOCK_START, IDC_START_FRAME, 1530, 252},
                            {IDC_BLOCK_END, IDC_END_FRAME, 1531, 333}};
  for (const auto& f : fields) {
    auto* block = new QComboBox(this);
    block->setObjectName(IdName(f[0]));
    controls_[f[0]] = block;
    const int selector = f[0];
    connect(block, &QComboBox::activated, this, [this, selector](int) { Send(selector); });
    Place(block, f[3], 11, 24, 13);
    auto* edit = new QLineEdit(QStringLiteral("0"), this);
    edit->setObjectName(IdName(f[1]));
    edit->setMaxLength(editLimit_);
    // The frame edits are white on black, enabled or not.
    QPalette colours = edit->palette();
    colours.setColor(QPalette::Base, Qt::black);
    colours.setColor(QPalette::Text, Qt::white);
    edit->setPalette(colours);
    edit->installEventFilter(this);
    controls_[f[1]] = edit;
    // The template's 52 units hold a frame number but, in most fonts, not a time in seconds: the
    // edit takes what its widest text needs, short of the control that follows it.
    int width = DuX(52);
    for (const char* text : kWidestEditTexts) width = std::max(width, EditWidthFor(*edit, QLatin1String(text)));
    edit->setGeometry(DuX(f[3] + 25), DuY(12), std::min(width, DuX(f[3] + 81) - DuX(f[3] + 25)), DuY(12));
    auto* unit = new QLabel(this);
    unit->setObjectName(IdName(f[2]));
    controls_[f[2]] = unit;
    Place(unit, f[3] + 25, 2, 52, 9);
  }
  SetTimeUnitLabels(false);

  // The play rate with its label, the drop-frame indicator.
  auto* rateLabel = new QLabel(BarText(kPlayRateLabel, "Play Rate"), this);
  rateLabel->setObjectName(IdName(kPlayRateLabel));
  Place(rateLabel, 415, 2, 40, 9);
  auto* rate = new QComboBox(this);
  rate->setObjectName(IdName(IDC_RATE));
  controls_[IDC_RATE] = rate;
  connect(rate, &QComboBox::activated, this, [this](int) { Send(IDC_RATE); });
  Place(rate, 415, 12, 37, 13);
  auto* icon = new QLabel(this);
  icon->setObjectName(IdName(IDC_SPEED_ICON));
  icon->setAlignment(Qt::AlignCenter);
  controls_[IDC_SPEED_ICON] = icon;
  Place(icon, 454, 8, 16, 16);
  SetControlIcon(IDC_SPEED_ICON, 202);

  // "View / Measure": the zoom tool, the zoom ratio with its up-down control, cut-out, hand,
  // measurement and fit.
  auto* group = new QGroupBox(BarText(kViewMeasureGroup, "View / Measure"), this);
  group->setObjectName(IdName(kViewMeasureGroup));
  Place(group, 472, 2, 127, 29);
  group->lower();
  Place(AddButton(IDC_ZOOM_TOOL, QStringLiteral("Z"), true), 478, 11, 16, 14);
  auto* zoom = new QLineEdit(QStringLiteral("100"), this);
  zoom->setObjectName(IdName(IDC_ZOOM));
  controls_[IDC_ZOOM] = zoom;
  Place(zoom, 497, 13, 25, 12);
  auto* spin = new UpDown(kZoomStep, this);
  spin->setObjectName(IdName(IDC_ZOOM_SPIN));
  controls_[IDC_ZOOM_SPIN] = spin;
  connect(spin, &UpDown::deltaPos, this, [this, zoom](int delta) {
    const int value = std::clamp(zoom->text().toInt() + delta, 0, kZoomMaximum);
    zoom->setText(QString::number(value));
    zoom->setFocus();
    if (onEditEnter) onEditEnter(IDC_ZOOM);
  });
  Place(spin, 522, 13, 9, 12);
  Place(AddButton(IDC_CUT_OUT, QStringLiteral("C"), true), 532, 11, 16, 14);
  Place(AddButton(IDC_HAND, QStringLiteral("H"), true), 548, 11, 16, 14);
  Place(AddButton(IDC_MEASURE, QStringLiteral("M"), true), 564, 11, 16, 14);
  Place(AddButton(IDC_FIT, QStringLiteral("F"), true), 580, 11, 16, 14);
  // The zoom rectangle beside the group.
  Place(AddButton(IDC_ZOOM_RECT, QStringLiteral("R"), true), 602, 11, 16, 14);

  // Controls the bar keeps without a place of its own (documents and cameras fill them).
  for (int id : std::initializer_list<int>{IDC_WHITE_BALANCE, 1023, 1026, 1030, 1020, 1018, 1021, 1022}) {
    QWidget* w = id == IDC_WHITE_BALANCE ? static_cast<QWidget*>(AddButton(id, QStringLiteral("WB"), false))
                                         : new QLineEdit(this);
    w->setObjectName(IdName(id));
    w->setEnabled(false);
    w->hide();
    controls_[id] = w;
  }
  // Enter in an edit applies it (the active window takes it).
  for (int id : std::initializer_list<int>{IDC_CURRENT_FRAME, IDC_START_FRAME, IDC_END_FRAME, IDC_ZOOM, 1023}) {
    if (auto* edit = qobject_cast<QLineEdit*>(Control(id))) {
      connect(edit, &QLineEdit::returnPressed, this, [this, id] {
        if (onEditEnter) onEditEnter(id);
      });
    }
  }
  // Tool tips: the controls' texts.
  const std::pair<int, const char*> tips[] = {
      {IDC_JUMP_START, "Jump to Start Frame(Ctrl+Home)"},
      {IDC_STEP_BACK, "Step Backward/Decrease Playback Rate(Ctrl+<-)"},
      {IDC_STOP, "Stop"},
      {IDC_PLAY, "Playback(Ctrl+SPACE)/Loop Play(Ctrl+Shift+SPACE)(LongPress)"},
      {IDC_STEP_FORWARD, "Step Forward/Increase Playback Rate(Ctrl+->)"},
      {IDC_JUMP_END, "Jump to End Frame(Ctrl+END)"},
      {IDC_VIEW_ARM, "View(Ctrl+I)/ARM(Ctrl+R)"},
      {IDC_JUMP_TRIGGER, "Trigger(Ctrl+T)"},
      {IDC_REVERSE_PLAY, "Reverse play/Reverse loop(LongPress)"},
      {IDC_SET_START, "Set as 'Start Frame'"},
      {IDC_SET_END, "Set as 'End Frame'"},
      {IDC_BLOCK_CURRENT, "Current Block"},
      {IDC_CURRENT_FRAME, "Current Frame"},
      {IDC_BLOCK_START, "Start Block"},
      {IDC_START_FRAME, "Start Frame"},
      {IDC_BLOCK_END, "End Block"},
      {IDC_END_FRAME, "End Frame"},
      {IDC_RATE, "Playback Frame Rate"},
      {IDC_SPEED_ICON,
       "Drop Frame Warning(Green: Playbacks without Drop Frame / Yellow: Playbacks with Drop Frame / Black: Warning "
       "Disabled) "},
      {IDC_ZOOM_TOOL, "Zoom Tool"},
      {IDC_ZOOM, "Zoom ratio[%]"},
      {IDC_CUT_OUT, "Cutout"},
      {IDC_HAND, "Hand Tool"},
      {IDC_MEASURE, "Measurement"},
      {IDC_FIT, "full screen"},
      {IDC_ZOOM_RECT, "Zoom Rectangle"},
  };
  // The string resources of the controls' ids, in the user's language.
  for (const auto& [id, tip] : tips) {
    const std::string text = LoadString(id);
    if (QWidget* w = Control(id)) w->setToolTip(QString::fromStdString(text.empty() ? tip : text));
  }
  setMinimumSize(DuX(kTemplateWidth + 20), DuY(kTemplateHeight));

  // The buttons' icons.
  const std::pair<int, int> iconsOfButtons[] = {
      {IDC_JUMP_START, 203}, {IDC_STEP_BACK, 189},    {IDC_STOP, 198},      {IDC_PLAY, 199},  {IDC_REVERSE_PLAY, 209},
      {IDC_STEP_FORWARD, 197}, {IDC_JUMP_END, 194},   {IDC_VIEW_ARM, 206},  {IDC_JUMP_TRIGGER, 205},
      {IDC_SET_START, 211},  {IDC_SET_END, 210},      {IDC_ZOOM_TOOL, 208}, {IDC_CUT_OUT, 287},
      {IDC_HAND, 196},       {IDC_MEASURE, 193},      {IDC_FIT, 407}};
  for (const auto& [id, icon] : iconsOfButtons) SetControlIcon(id, icon);

  // Until a document gives the bar its recording: the position fields, the block selectors,
  // the play rate, the zoom ratio and the view tools are off, and so is the slider.
  for (int id : {IDC_BLOCK_CURRENT, IDC_CURRENT_FRAME, IDC_BLOCK_START, IDC_START_FRAME, IDC_BLOCK_END, IDC_END_FRAME,
                 IDC_RATE, IDC_ZOOM_TOOL, IDC_ZOOM, IDC_ZOOM_SPIN, IDC_CUT_OUT, IDC_HAND, IDC_MEASURE, IDC_FIT,
                 IDC_ZOOM_RECT}) {
    EnableControl(id, false);
  }
  slider_->PutSliderEnable(false);
  // Reports while dragging every 200 ms.
  slider_->PutSamplingTime(200);
}

void CToolBarjd::OnSliderMoved(int32_t index) {
  const FramePos pos = FromSliderPos(index);
  std::string blockText, frameText;
  FormatPos(pos, blockText, frameText);
  SetCurrentBlockFrame(blockText, frameText);
  if (onMoveActiveDocTo) onMoveActiveDocTo(pos);
}

void CToolBarjd::RelayoutForMode(bool basicMode) {
  // The cut-out, the measurement and the block selectors only outside the basic mode.
  for (int id : {IDC_CUT_OUT, IDC_MEASURE, IDC_BLOCK_CURRENT, IDC_BLOCK_START, IDC_BLOCK_END}) {
    if (QWidget* w = Control(id)) w->setVisible(!basicMode);
  }
}

void CToolBarjd::ShowOptionalControls() { RelayoutForMode(options_.option.basicMode != 0); }

QSize CToolBarjd::sizeHint() const { return QSize(DuX(kTemplateWidth + 20), DuY(kTemplateHeight)); }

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

std::vector<std::pair<int, bool>> CToolBarjd::LockPlayButtons() {
  static constexpr int kPlayButtons[] = {IDC_JUMP_START, IDC_STEP_BACK,    IDC_STOP,         IDC_PLAY,
                                         IDC_STEP_FORWARD, IDC_JUMP_END,   IDC_VIEW_ARM,     IDC_JUMP_TRIGGER,
                                         IDC_SET_START,    IDC_SET_END};
  std::vector<std::pair<int, bool>> states;
  for (int id : kPlayButtons) {
    QWidget* w = Control(id);
    if (!w) continue;
    states.emplace_back(id, w->isEnabled());
    w->setEnabled(false);
  }
  return states;
}

void CToolBarjd::RestorePlayButtons(const std::vector<std::pair<int, bool>>& states) {
  for (const auto& [id, enabled] : states) {
    if (QWidget* w = Control(id)) w->setEnabled(enabled);
  }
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
  if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    // A frame edit shows what the bar writes whole (a time of 10000 s or more is longer than
    // what may be typed); typing stops at the limit, or at the length of the text shown.
    if (id == IDC_CURRENT_FRAME || id == IDC_START_FRAME || id == IDC_END_FRAME)
      edit->setMaxLength(std::max(editLimit_, static_cast<int>(Q(text).size())));
    edit->setText(Q(text));
  } else if (auto* label = qobject_cast<QLabel*>(w)) label->setText(Q(text));
  else if (auto* button = qobject_cast<QAbstractButton*>(w)) button->setText(Q(text));
}

bool GetComboSelectedText(const QComboBox* combo, std::string& text) {
  if (!combo || combo->currentIndex() < 0) return false;
  text = combo->itemText(combo->currentIndex()).toStdString();
  return true;
}

std::string CToolBarjd::GetControlText(int id) const {
  QWidget* w = Control(id);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text().toStdString();
  if (auto* label = qobject_cast<QLabel*>(w)) return label->text().toStdString();
  std::string selected;
  if (auto* combo = qobject_cast<QComboBox*>(w)) GetComboSelectedText(combo, selected);
  return selected;
}

void CToolBarjd::SetReadOnly(int id, bool readOnly) {
  QWidget* w = Control(id);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setReadOnly(readOnly);
  else if (w) w->setEnabled(!readOnly);
}

void CToolBarjd::SetControlIcon(int id, int iconId) {
  QWidget* w = Control(id);
  if (!w) return;
  icons_[id] = iconId;
  auto* label = qobject_cast<QLabel*>(w);
  const QString glyph = Glyph(iconId);
  if (label && IsLamp(iconId)) {
    label->setPixmap(Lamp(iconId, std::min(label->width(), label->height())));
  } else if (glyph.isEmpty()) {
  } else if (label) {
    label->setText(glyph);
  } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
    button->setText(glyph);
    FitButtonText(button);
  }
  w->setProperty("iconId", iconId);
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

// Plain frame numbers (burst lists, or no block list at all) are the slider's positions
// themselves; one block or several blocks are counted from the first recorded frame.
int32_t CToolBarjd::ToSliderPos(const FramePos& pos) const {
  if (blocks_.kind != SBILIST::kBurst && blocks_.HasBlocks()) {
    int64_t index = 0;
    blocks_.PosToIndex(pos.block, pos.frame, index);
    return static_cast<int32_t>(index);
  }
  return pos.frame;
}

FramePos CToolBarjd::FromSliderPos(int32_t value) const {
  if (blocks_.kind != SBILIST::kBurst && blocks_.HasBlocks()) {
    int16_t block = 0;
    int32_t frame = value;
    blocks_.IndexToPos(value, block, frame);
    return FramePos{block, frame};
  }
  return FramePos{0, value};
}

std::string CToolBarjd::PosText(const FramePos& pos) const {
  std::string blockText, frameText;
  FormatPos(pos, blockText, frameText);
  return frameText;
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
  SetControlText(IDC_CURRENT_FRAME, PosText(pos));
  ShowSliderAt(ToSliderPos(pos));
  notify_ = before;
}

void CToolBarjd::ShowPosition(const FramePos& pos) { ShowCurrentPos(pos); }

void CToolBarjd::MoveTo(const FramePos& pos) {
  SetControlText(IDC_CURRENT_FRAME, PosText(pos));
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
  if (DocNumber() > 0) {
    // The inverse of the time shown (per block with several blocks).
    pos.frame = TimeToFrame(std::strtod(text.c_str(), nullptr));
  } else {
    pos.frame = static_cast<int32_t>(std::clamp<long long>(std::strtoll(text.c_str(), nullptr, 10), INT32_MIN, INT32_MAX));
  }
  return pos;
}

// The main frame hands every document's block list over here: it is the bar's one block-list
// routine.
void CToolBarjd::SetSliderBlocks(int mode, const SBILIST& blocks) { SetBlockList(mode, blocks); }

void CToolBarjd::SetSliderPos(int block, int frame) {
  ShowCurrentPos(FramePos{static_cast<int16_t>(block), frame});
}

void CToolBarjd::SetSliderRange(int beginBlock, int beginFrame, int endBlock, int endFrame) {
  SetFrameRange(FramePos{static_cast<int16_t>(beginBlock), beginFrame}, FramePos{static_cast<int16_t>(endBlock), endFrame});
}

void CToolBarjd::SetSliderSubRange(int block, int frame) {
  SetSliderSubRange(FramePos{static_cast<int16_t>(block), frame}, rangeEnd_);
}

void CToolBarjd::SetSliderSubRange(const FramePos& start, const FramePos& end) {
  rangeStart_ = start;
  rangeEnd_ = end;
  if (slider_) slider_->SetSubRange(ToSliderPos(start), ToSliderPos(end));
  RestoreRangeStart();
  RestoreRangeEnd();
}

// The range edits show what the range edits' handlers show (FormatPos).
void CToolBarjd::RestoreRangeStart() {
  std::string blockText, frameText;
  FormatPos(rangeStart_, blockText, frameText);
  SetControlText(IDC_START_FRAME, frameText);
}

void CToolBarjd::RestoreRangeEnd() {
  std::string blockText, frameText;
  FormatPos(rangeEnd_, blockText, frameText);
  SetControlText(IDC_END_FRAME, frameText);
}

// Event frames of the recording: those strictly inside it, as slider positions.
void CToolBarjd::SetSliderEventText(const std::string& text) { SetEventFrames(text); }

void CToolBarjd::SetSliderEventList(const std::string& text) { SetEventFrames2(text); }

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
  if (id == IDC_STEP_BACK) Send(kStepBackHeld);
  if (id == IDC_STEP_FORWARD) Send(kStepForwardHeld);
}

void CToolBarjd::EndLongPress(int id) {
  if (id == IDC_STEP_BACK) Send(kStepBackReleased);
  if (id == IDC_STEP_FORWARD) Send(kStepForwardReleased);
}

}  // namespace pelmora
