#include "pelmora/setdlg/ExposureBars.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "pelmora/shell/StringTable.h"
#include "ulvolib/Utility/IniFile.h"

namespace pelmora {

namespace gdi = platform::gdi;

namespace {

// Pixel sizes of the two indicators (the templates' 530 x 9 and 521 x 10 dialog units).
constexpr int kScaleWidth = 795;
constexpr int kScaleHeight = 15;
constexpr int kSliderWidth = 782;
constexpr int kSliderHeight = 16;
// The number beside the handle: its offsets and the rectangle's width.
constexpr int kNumberLeftOfHandle = 30;
constexpr int kNumberRightOfHandle = 20;
constexpr int kNumberWidth = 28;
constexpr int kNumberSwitchValue = 14;
// Every third mouse move moves the tip.
constexpr int kTipMoveEvery = 3;
constexpr int kTipDelayMs = 2000;

QColor ExposureBarColour(gdi::COLORREF c) {
  return QColor(gdi::GetRValue(c), gdi::GetGValue(c), gdi::GetBValue(c));
}

QString ExposureBarId(int id) { return QStringLiteral("id%1").arg(id); }

QLabel* ExposureBarLabel(QWidget* parent, const QString& text) {
  auto* label = new QLabel(text, parent);
  return label;
}

}  // namespace

// --- the static with a tip ---

CBaseImageStatic::CBaseImageStatic(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::NoFrame);
  setMouseTracking(true);
}

CBaseImageStatic::~CBaseImageStatic() { HideToolTip(); }

void CBaseImageStatic::UpdateToolTip(int x, int y) {
  QString text;
  if (!GetToolTipText(x, y, text)) {
    HideToolTip();
  } else if (tipShown_) {
    MoveToolTip(text);
  } else {
    ShowToolTip(text);
  }
}

void CBaseImageStatic::PlaceTip() {
  QToolTip::showText(QCursor::pos() + tipOffset_, tipText_, this, QRect(), kTipDelayMs);
}

void CBaseImageStatic::ShowToolTip(const QString& text) {
  HideToolTip();
  tipShown_ = true;
  tipText_ = text;
  PlaceTip();
}

void CBaseImageStatic::MoveToolTip(const QString& text) {
  ++moveCount_;
  if (moveCount_ % kTipMoveEvery != 0) return;
  moveCount_ = 0;
  if (!tipShown_) return;
  tipText_ = text;
  PlaceTip();
}

void CBaseImageStatic::HideToolTip() {
  if (!tipShown_) return;
  tipShown_ = false;
  QToolTip::hideText();
}

void CBaseImageStatic::DrawBox(QPainter& painter, int left, int top, int right, int bottom,
                               gdi::COLORREF pen, gdi::COLORREF fill) {
  const QPen previous = painter.pen();
  painter.setPen(QPen(ExposureBarColour(pen), 1));
  const QPoint corners[] = {{left, bottom}, {left, top}, {right, top}, {right, bottom}, {left, bottom}};
  painter.drawPolyline(corners, 5);
  if (right - left > 1 && bottom - top > 1) {
    painter.fillRect(QRect(left + 1, top + 1, right - left - 1, bottom - top - 1),
                     ExposureBarColour(fill));
  }
  painter.setPen(previous);
}

void CBaseImageStatic::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Draw(painter);
}

void CBaseImageStatic::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  UpdateToolTip(p.x(), p.y());
  QFrame::mouseMoveEvent(event);
}

void CBaseImageStatic::mouseReleaseEvent(QMouseEvent* event) {
  // The next update moves the tip at once.
  moveCount_ = kTipMoveEvery - 1;
  const QPoint p = event->position().toPoint();
  UpdateToolTip(p.x(), p.y());
  QFrame::mouseReleaseEvent(event);
}

void CBaseImageStatic::leaveEvent(QEvent* event) {
  HideToolTip();
  QFrame::leaveEvent(event);
}

// --- the threshold slider ---

COverExpoImageStatic::COverExpoImageStatic(QWidget* parent) : CBaseImageStatic(parent) {
  setObjectName(ExposureBarId(kIdThresholdSlider));
  tipOffset_ = QPoint(0, 20);
  setFixedSize(kSliderWidth, kSliderHeight);
}

void COverExpoImageStatic::SetValue(int value) {
  value_->store(std::clamp(value, 0, kMaximum), std::memory_order_relaxed);
  update();
}

void COverExpoImageStatic::SetValueStore(std::atomic<int>* store) {
  const int value = Value();
  value_ = store ? store : &ownValue_;
  value_->store(value, std::memory_order_relaxed);
}

int COverExpoImageStatic::PositionOf(int value) const {
  const int w = width();
  if (w <= 0) return 0;
  return static_cast<int>(static_cast<double>(value) * w / kMaximum);
}

int COverExpoImageStatic::ValueAt(int x) const {
  const int w = width();
  if (w <= 0) return 0;
  // The nearest level, so a value's own position gives the value back.
  const double v = static_cast<double>(x) * kMaximum / w;
  if (v <= 0) return 0;
  return std::min(kMaximum, static_cast<int>(std::lround(v)));
}

COverExpoImageStatic::Hit COverExpoImageStatic::HitTest(int x, int y) const {
  const int value = Value();
  const int pos = PositionOf(value);
  const int left = value == 0 ? 0 : pos - kHandleHalfWidth;
  const int right = value == 0 ? kHandleHalfWidth : pos + kHandleHalfWidth;
  if (x >= left && x < right && y >= 0 && y < height()) return kHitHandle;
  if (x >= right) return kHitRight;
  if (x < left) return kHitLeft;
  return kHitNone;
}

int COverExpoImageStatic::NumberLeft() const {
  const int value = Value();
  const int pos = PositionOf(value);
  return value > kNumberSwitchValue ? pos - kNumberLeftOfHandle : pos + kNumberRightOfHandle;
}

void COverExpoImageStatic::Draw(QPainter& painter) {
  const int value = Value();
  const int end = PositionOf(kMaximum);
  const int bottom = height();
  DrawBox(painter, 0, 0, end, bottom, gdi::RGB(0, 0, 0), gdi::RGB(255, 255, 255));
  if (value != kMaximum) {
    DrawBox(painter, PositionOf(value), 0, end, bottom, gdi::RGB(0, 0, 0), gdi::RGB(255, 0, 0));
  }
  painter.setPen(Qt::black);
  painter.setFont(font());
  painter.drawText(QRect(NumberLeft(), 0, kNumberWidth, bottom + 2),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                   QString::number(value));
}

bool COverExpoImageStatic::GetToolTipText(int, int, QString& text) {
  text = QString::number(Value());
  return true;
}

bool COverExpoImageStatic::CanAdjust() const { return owner_ == nullptr || owner_->CanAdjust(); }

void COverExpoImageStatic::UpdateCursor() {
  setCursor((dragging_ || hot_) && !stepping_ ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

void COverExpoImageStatic::Post(int message) {
  if (owner_ == nullptr) return;
  QPointer<COverExposureBar> bar(owner_);
  QMetaObject::invokeMethod(
      owner_,
      [bar, message] {
        if (!bar) return;
        if (message == WM_OVEREXPOSURE_TRACK) bar->OnOverExposureTrack();
        else bar->OnOverExposureSet();
      },
      Qt::QueuedConnection);
}

void COverExpoImageStatic::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !CanAdjust()) return;
  const QPoint p = event->position().toPoint();
  const int value = Value();
  switch (HitTest(p.x(), p.y())) {
    case kHitHandle: dragging_ = true; break;
    case kHitLeft:
      if (value > 0) {
        stepping_ = true;
        SetValue(value - 1);
      }
      break;
    case kHitRight:
      stepping_ = true;
      if (value < kMaximum) SetValue(value + 1);
      break;
    case kHitNone: break;
  }
  UpdateCursor();
  QFrame::mousePressEvent(event);
}

void COverExpoImageStatic::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (dragging_) {
    SetValue(ValueAt(p.x()));
    Post(WM_OVEREXPOSURE_TRACK);
  }
  hot_ = CanAdjust() && HitTest(p.x(), p.y()) == kHitHandle;
  UpdateCursor();
  CBaseImageStatic::mouseMoveEvent(event);
}

void COverExpoImageStatic::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    dragging_ = false;
    stepping_ = false;
    if (CanAdjust()) Post(WM_OVEREXPOSURE_SET);
    UpdateCursor();
  }
  CBaseImageStatic::mouseReleaseEvent(event);
}

// --- the colour scale ---

CExposureImageStatic::CExposureImageStatic(QWidget* parent) : CBaseImageStatic(parent) {
  setObjectName(ExposureBarId(kIdColourScale));
  tipOffset_ = QPoint(-15, 20);
  setFixedSize(kScaleWidth, kScaleHeight);
}

void CExposureImageStatic::LayoutColorRanges(const CExposureColorParam& param) {
  brightnessRange_ = param.BrightnessRange();
  // A partition of 0 would divide by zero; it stands for the default.
  const uint32_t partition = brightnessRange_ == 0 ? kExposureDefaultBrightnessRange : brightnessRange_;
  const double scale = static_cast<double>(width()) / partition;
  const auto step = static_cast<int32_t>(scale);
  positions_.clear();
  rangeEnds_.clear();
  colours_.clear();
  CExposureColorParam::COLORREF colour = 0;
  for (uint32_t n = 0; n < param.BandCount(); ++n) {
    int lo = 0, hi = 0;
    if (!param.GetLevelRange(n, lo, hi, colour)) continue;
    rangeEnds_.push_back(hi);
    positions_.push_back(static_cast<int32_t>(static_cast<int64_t>(step) * hi));
    colours_.push_back(colour);
  }
  update();
}

void CExposureImageStatic::Draw(QPainter& painter) {
  int x = 0;
  for (size_t i = 0; i < positions_.size(); ++i) {
    DrawBox(painter, x, 0, positions_[i], height(), gdi::RGB(0, 0, 0), colours_[i]);
    x = positions_[i];
  }
}

bool CExposureImageStatic::GetToolTipText(int x, int, QString& text) {
  int lo = 0;
  for (size_t i = 0; i < positions_.size(); ++i) {
    if (positions_[i] >= x) {
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, LoadString(kIdsBandRangeTip).c_str(), lo, rangeEnds_[i]);
      text = QString::fromUtf8(buffer);
      return true;
    }
    lo = rangeEnds_[i] + 1;
  }
  return false;
}

// --- the over-exposure bar ---

COverExposureBar::COverExposureBar(ExposureBarHosts hosts, QWidget* parent)
    : CDialogBar(kBarOverExposure, QStringLiteral("Over exposure"), parent), hosts_(std::move(hosts)) {}

COverExposureBar::~COverExposureBar() {
  if (slider_ != nullptr && !hosts_.optionsPath.empty()) {
    ulvo::WIniFile(hosts_.optionsPath).WriteInt("OPTION", "EXPOSURE_COLOR", slider_->Value());
  }
}

int COverExposureBar::Create(QWidget* parent) {
  if (slider_ != nullptr) return 0;
  if (parent != nullptr) setParent(parent);
  auto* row = static_cast<QHBoxLayout*>(layout());
  row->addWidget(ExposureBarLabel(this, QStringLiteral("Over exposure  0")));
  slider_ = new COverExpoImageStatic(this);
  slider_->setFont(font());
  slider_->SetValueStore(hosts_.threshold);
  if (!hosts_.optionsPath.empty()) {
    const int stored =
        ulvo::RIniFile(hosts_.optionsPath).GetInt("OPTION", "EXPOSURE_COLOR", slider_->Value());
    // Compared unsigned: a negative value is refused like one above 255.
    if (static_cast<unsigned>(stored) <= static_cast<unsigned>(COverExpoImageStatic::kMaximum)) {
      slider_->SetValue(stored);
    }
  }
  slider_->SetOwner(this);
  row->addWidget(slider_);
  row->addWidget(ExposureBarLabel(this, QStringLiteral("255")));
  row->addStretch(1);
  return 0;
}

int COverExposureBar::OnOverExposureTrack() {
  if (!trackPending_) {
    trackPending_ = true;
    QTimer::singleShot(0, this, [this] { FlushPendingTrack(); });
  }
  if (slider_) slider_->repaint();
  return 0;
}

void COverExposureBar::FlushPendingTrack() {
  if (!trackPending_) return;
  trackPending_ = false;
  if (hosts_.refreshActive) hosts_.refreshActive();
}

int COverExposureBar::OnOverExposureSet() {
  // The full refresh covers the active document too.
  trackPending_ = false;
  if (hosts_.refreshAll) hosts_.refreshAll();
  if (slider_) slider_->repaint();
  return 0;
}

// --- the exposure colour bar ---

CExposureColorBar::CExposureColorBar(ExposureBarHosts hosts, QWidget* parent)
    : CDialogBar(kBarExposureColor, QStringLiteral("Exposure color"), parent), hosts_(std::move(hosts)) {
  param_.SetThresholdSource(hosts_.threshold);
}

CExposureColorBar::~CExposureColorBar() = default;

int CExposureColorBar::Create(QWidget* parent) {
  if (scale_ != nullptr) return 0;
  if (parent != nullptr) setParent(parent);
  auto* row = static_cast<QHBoxLayout*>(layout());
  row->addWidget(ExposureBarLabel(this, QStringLiteral("Exposure Color")));
  scale_ = new CExposureImageStatic(this);
  scale_->setEnabled(true);
  row->addWidget(scale_);
  row->addStretch(1);
  // The bands are read here only, once per run.
  if (!hosts_.optionsPath.empty()) {
    param_.Load(hosts_.optionsPath);
  } else {
    param_.BuildColorTable();
  }
  scale_->LayoutColorRanges(param_);
  scale_->SetOwner(this);
  return 0;
}

}  // namespace pelmora
