// The view angle display: live image canvas, centred frame rectangle, rate and size lists.
#include "pelmora/setdlg/CustomFrameSelectDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "common/ui/DialogControls.h"
#include "pelmora/camparam/FrameLimits.h"
#include "pelmora/camparam/FszRules.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/setdlg/FrameSettingCameras.h"
#include "pelmora/setdlg/ParameterSetNotify.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"
#include "platform/window/QtWindow.h"

namespace pelmora {

namespace {

constexpr unsigned kViewAngleTemplate = 449;
constexpr int kVaColumnWidth = 100;
constexpr int kVaRowHeight = 25;
constexpr int kVaCannotSet = 4148;
constexpr int kVaPleaseInteger = 174;
const QColor kVaBackground(172, 168, 153);

// The canvas control: paints the dialog's canvas and hands mouse input to it in the dialog's
// client coordinates.
class VaCanvas : public QWidget {
 public:
  VaCanvas(CustomFrameSelectDlg* owner) : QWidget(owner), owner_(owner) { setMouseTracking(true); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    owner_->PaintCanvas(painter);
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) owner_->MouseDown(mapTo(owner_, e->position().toPoint()));
  }
  void mouseMoveEvent(QMouseEvent* e) override { owner_->MouseMove(mapTo(owner_, e->position().toPoint())); }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) owner_->MouseUp(mapTo(owner_, e->position().toPoint()));
  }

 private:
  CustomFrameSelectDlg* owner_;
};

long VaListNumber(const std::vector<std::string>& list, bool largest, long empty) {
  if (list.empty()) return empty;
  long best = largest ? LONG_MIN : LONG_MAX;
  for (const std::string& t : list) {
    const long v = FsNumber(t);
    best = largest ? std::max(best, v) : std::min(best, v);
  }
  return best;
}

bool VaClamp(int32_t& value, int32_t low, int32_t high, int label, std::string& lines) {
  if (value >= low && value <= high) return true;
  value = value < low ? low : high;
  lines += FormatText("\n %s( %ld to %ld )\n", LoadString(label).c_str(), static_cast<long>(low),
                      static_cast<long>(high));
  return false;
}

}  // namespace

CustomFrameSelectDlg::CustomFrameSelectDlg(int priority, CDevCtlDoc* doc, QWidget* parent)
    : CBaseDialog(kViewAngleTemplate, parent), camera(doc), frameRatePriority(priority) {
  if (camera) deviceId = camera->m_tableEntry.devType;
  setWindowTitle(tr("View Angle Display"));
  canvas_ = WithId(new VaCanvas(this), kIdCanvas);
  auto* hidden = WithId(new QLabel(this), kIdHidden);
  hidden->hide();
  const int x = canvasWidth + 14;
  // The column beside the image as wide as its widest label ("Frame Size Height" needs more than
  // the column's 100 pixels).
  int column = kVaColumnWidth;
  for (const QString& label : {tr("Frame Rate"), tr("Frame Size Width"), tr("Frame Size Height")})
    column = std::max(column, fontMetrics().horizontalAdvance(label) + 4);
  auto place = [x, column](QWidget* w, int y) { w->setGeometry(x, y, column, kVaRowHeight); };
  auto* apply = AddPushButton(kIdApply, tr("Apply"));
  apply->setDefault(true);
  place(apply, 10);
  place(AddPushButton(kIdCancel, tr("Cancel")), 35);
  place(AddPushButton(kIdOk, tr("OK")), 60);
  place(WithId(new QLabel(tr("Frame Rate"), this), kIdRateLabel), 85);
  place(WithId(new QComboBox(this), kIdRate), 110);
  place(WithId(new QLabel(tr("Frame Size Width"), this), kIdWidthLabel), 135);
  place(WithId(new QComboBox(this), kIdWidth), 160);
  place(WithId(new QLabel(tr("Frame Size Height"), this), kIdHeightLabel), 185);
  place(WithId(new QComboBox(this), kIdHeight), 210);
  for (int id : {kIdRate, kIdWidth, kIdHeight}) {
    auto* combo = Control<QComboBox>(this, id);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMaxVisibleItems(12);
    combo->installEventFilter(this);
    combo->lineEdit()->installEventFilter(this);
    connect(combo, qOverload<int>(&QComboBox::activated), this, [this] { OnListChosen(); });
  }
  for (int id : {kIdApply, kIdOk, kIdCancel}) Control<QPushButton>(this, id)->setAutoDefault(false);
  connect(apply, &QPushButton::clicked, this, [this] { OnApply(); });
  liveTimer_ = new QTimer(this);
  connect(liveTimer_, &QTimer::timeout, this, [this] { RefreshLiveImage(); });
}

CustomFrameSelectDlg::~CustomFrameSelectDlg() = default;

void CustomFrameSelectDlg::SetSourceImage(const QImage& image) {
  sourceImage = image;
  if (imageWidth > 0 && imageHeight > 0 && !sourceImage.isNull())
    scaledImage = sourceImage.scaled(imageWidth, imageHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  else
    scaledImage = QImage();
  if (canvas_) canvas_->update();
}

void CustomFrameSelectDlg::RefreshLiveImage() {
  const FrameSettingHosts& h = CurrentFrameSettingHosts();
  if (!h.liveImage || !camera) return;
  const QImage image = h.liveImage(camera);
  // A new live frame is scaled once; mouse moves only redraw.
  if (image.isNull() || image.cacheKey() == liveKey_) return;
  liveKey_ = image.cacheKey();
  SetSourceImage(image);
}

bool CustomFrameSelectDlg::OnInitDialog() {
  const QWidget* rateLabel = ControlWidget(this, kIdRateLabel);
  const int column = rateLabel ? rateLabel->width() : kVaColumnWidth;
  setFixedSize(canvasWidth + 25 + column, canvasHeight + 45);
  canvas_->setGeometry(kCanvasX, kCanvasY, canvasWidth + 4, canvasHeight + 4);
  SetupLimits();
  std::vector<std::string> rates, widths, heights;
  if (camera) FsParseFrameTable(camera->GetFrameSizeListText(), rates, widths, heights);
  const long largestW = VaListNumber(widths, true, 0);
  const long largestH = VaListNumber(heights, true, 0);
  imageWidth = static_cast<int>((IsRotated() ? largestH : largestW) / 2);
  imageHeight = static_cast<int>((IsRotated() ? largestW : largestH) / 2);
  SetSourceImage(sourceImage);
  auto fill = [this](int id, const std::vector<std::string>& list) {
    auto* combo = Control<QComboBox>(this, id);
    combo->clear();
    for (const std::string& t : list) combo->addItem(Q(t));
  };
  fill(kIdRate, rateList);
  fill(kIdWidth, widthList);
  fill(kIdHeight, heightList);
  WriteEntryNumbers(rate, width, height);
  openRegion = RectForFrame(width, height);
  region = openRegion;
  rateAtOpen = rate;
  liveTimer_->start(kLiveRefreshMs);
  return true;
}

void CustomFrameSelectDlg::OnOK() {
  OnApply();
  liveTimer_->stop();
  EndDialog(kIdOk);
}

void CustomFrameSelectDlg::OnCancel() {
  liveTimer_->stop();
  EndDialog(kIdCancel);
}

// ---- limits ----

void CustomFrameSelectDlg::SetupLimits() {
  minRate = static_cast<int32_t>(VaListNumber(rateList, false, INT32_MAX));
  maxRate = static_cast<int32_t>(VaListNumber(rateList, true, 0));
  maxWidth = static_cast<int32_t>(VaListNumber(widthList, true, 0));
  maxHeight = static_cast<int32_t>(VaListNumber(heightList, true, 0));
  minWidth = stepWidth = 4;
  minHeight = stepHeight = 16;
}

bool CustomFrameSelectDlg::CheckRate(int32_t& r) const {
  const int32_t before = r;
  r = std::max(minRate, std::min(r, maxRate));
  return r == before;
}

bool CustomFrameSelectDlg::CheckAll(int32_t& r, int32_t& w, int32_t& h, std::string& message) const {
  std::string lines;
  bool ok = CheckRate(r);
  if (!ok)
    lines += FormatText("\n %s( %ld to %ld )\n", LoadString(179).c_str(), static_cast<long>(minRate),
                        static_cast<long>(maxRate));
  ok = VaClamp(w, minWidth, maxWidth, 180, lines) && ok;
  ok = VaClamp(h, minHeight, maxHeight, 181, lines) && ok;
  if (!lines.empty()) message += LoadString(259) + lines + "\n" + LoadString(260);
  return ok;
}

bool CustomFrameSelectDlg::CheckSteps(int32_t& w, int32_t& h, std::string& message) const {
  int32_t r = rate;
  bool ok = CheckAll(r, w, h, message);
  // A form without a size unit rounds by 1, never by 0.
  const int32_t ws = std::max(1, stepWidth), hs = std::max(1, stepHeight);
  if (w % ws != 0) {
    w -= w % ws;
    if (w < ws) w = ws;
    message += FormatText(LoadString(261).c_str(), ws);
    ok = false;
  }
  if (h % hs != 0) {
    h -= h % hs;
    if (h < hs) h = hs;
    message += FormatText(LoadString(262).c_str(), hs);
    ok = false;
  }
  return ok;
}

bool CustomFrameSelectDlg::ValidateEntries(std::string& message, int32_t& r, int32_t& w, int32_t& h) {
  bool replaced = false;
  if (r == 0) { r = maxRate; replaced = true; }
  if (w == 0) { w = maxWidth; replaced = true; }
  if (h == 0) { h = maxHeight; replaced = true; }
  if (replaced) message += LoadString(kVaPleaseInteger);
  CheckAll(r, w, h, message);
  if (frameRatePriority == 1) {
    if (MaxRate(maxWidth, maxHeight) < r && MaxRate(w, h) < r)
      LargestSize(r, minWidth, minHeight, maxWidth, maxHeight, stepWidth, stepHeight, w, h);
  } else {
    const int32_t m = MaxRate(w, h);
    if (dragging) r = m >= rateAtOpen ? rateAtOpen : m;
    else if (r > m) r = std::min(m, maxRate);
  }
  return CheckSteps(w, h, message);
}

void CustomFrameSelectDlg::AlignSize(int32_t& w, int32_t& h, int32_t unitW, int32_t unitH) const {
  const int32_t uw = std::max(1, unitW), uh = std::max(1, unitH);
  w -= w % uw;
  h -= h % uh;
}

int32_t CustomFrameSelectDlg::MaxRate(int32_t w, int32_t h) const {
  if (w <= 0 || h <= 0) return 0;
  return static_cast<int32_t>(MaxFrameRate(static_cast<uint16_t>(std::min(w, 65535)),
                                           static_cast<uint16_t>(std::min(h, 65535)), deviceId, headType, mixedHeads,
                                           false));
}

void CustomFrameSelectDlg::LargestSize(int32_t r, int32_t minW, int32_t minH, int32_t maxW, int32_t maxH,
                                       int32_t stepW, int32_t stepH, int32_t& w, int32_t& h) const {
  LargestSizeForRate(deviceId, headType, mixedHeads, static_cast<uint32_t>(std::max(0, r)), minW, minH, maxW, maxH,
                     stepW, stepH, false, w, h);
}

// ---- geometry ----

QPoint CustomFrameSelectDlg::CanvasCentre() const {
  return {(canvasWidth + 4) / 2 - 2, (canvasHeight + 4) / 2 - 2};
}

QRect CustomFrameSelectDlg::RectFor(int32_t w, int32_t h) const {
  const QPoint c = CanvasCentre();
  return QRect(QPoint(c.x() - w / 4, c.y() - h / 4), QSize(w / 4 * 2, h / 4 * 2));
}

QSize CustomFrameSelectDlg::SizeOf(const QRect& rect) { return {rect.width() * 2, rect.height() * 2}; }

QRect CustomFrameSelectDlg::RectForFrame(int32_t frameWidth, int32_t frameHeight) const {
  return IsRotated() ? RectFor(frameHeight, frameWidth) : RectFor(frameWidth, frameHeight);
}

void CustomFrameSelectDlg::FrameSizeOf(const QRect& rect, int32_t& frameWidth, int32_t& frameHeight) const {
  const QSize s = SizeOf(rect);
  frameWidth = IsRotated() ? s.height() : s.width();
  frameHeight = IsRotated() ? s.width() : s.height();
}

QRect CustomFrameSelectDlg::CanvasRect() const {
  return QRect(kCanvasX, kCanvasY, canvasWidth + 4, canvasHeight + 4);
}

QRect CustomFrameSelectDlg::ResizeTo(const QPoint& point) const {
  const int cx = canvasWidth / 2, cy = canvasHeight / 2;
  const int minHalfW = (IsRotated() ? minHeight : minWidth) / 4;
  const int minHalfH = (IsRotated() ? minWidth : minHeight) / 4;
  int hw = std::abs(cx - point.x() + 6);
  int hh = std::abs(cy - (point.y() - 6));
  hw = std::max(std::min(hw, imageWidth / 2), minHalfW);
  hh = std::max(std::min(hh, imageHeight / 2), minHalfH);
  if (hw == region.width() / 2 && hh == region.height() / 2) return region;
  int32_t w = hw, h = hh;
  AlignSize(w, h, (IsRotated() ? stepHeight : stepWidth) / 4, (IsRotated() ? stepWidth : stepHeight) / 4);
  const QRect next(QPoint(cx - w, cy - h), QSize(2 * w, 2 * h));
  if (frameRatePriority == 1) {
    int32_t fw = 0, fh = 0;
    FrameSizeOf(next, fw, fh);
    const int32_t shownRate = static_cast<int32_t>(FsNumber(ControlText(this, kIdRate)));
    if (MaxRate(fw, fh) < shownRate) return region;
  }
  return next;
}

// ---- mouse and entries ----

void CustomFrameSelectDlg::MouseDown(const QPoint& point) {
  if (busy) return;
  if (CanvasRect().contains(point)) {
    dragging = 1;
    if (frameRatePriority == 1) {
      std::string message;
      int32_t r = static_cast<int32_t>(FsNumber(ControlText(this, kIdRate)));
      int32_t w = 0, h = 0;
      FrameSizeOf(region, w, h);
      ValidateEntries(message, r, w, h);
      region = RectForFrame(w, h);
      rate = r;
    }
    region = ResizeTo(point);
    canvas_->update();
  }
  UpdateEntries();
}

void CustomFrameSelectDlg::MouseMove(const QPoint& point) {
  overCanvas = CanvasRect().contains(point) ? 1 : 0;
  if (dragging) {
    region = ResizeTo(point);
    canvas_->update();
  }
  UpdateEntries();
}

void CustomFrameSelectDlg::MouseUp(const QPoint&) {
  if (inUpdate) return;
  if (dragging) {
    dragging = 0;
    SendToCamera();
  }
  UpdateEntries();
}

void CustomFrameSelectDlg::UpdateEntries() {
  if (!dragging) return;
  int32_t w = 0, h = 0;
  FrameSizeOf(region, w, h);
  SetControlText(this, kIdWidth, std::to_string(w));
  SetControlText(this, kIdHeight, std::to_string(h));
  int32_t r = static_cast<int32_t>(FsNumber(ControlText(this, kIdRate)));
  if (frameRatePriority == 0) {
    std::string message;
    int32_t cw = w, ch = h;
    ValidateEntries(message, r, cw, ch);
    SetControlText(this, kIdRate, std::to_string(r));
  }
  width = w;
  height = h;
  rate = r;
}

void CustomFrameSelectDlg::ShowCameraValues() {
  if (!camera) return;
  long w = 0, h = 0;
  FsParseSize(camera->GetFrameSizeText(), w, h);
  rate = static_cast<int32_t>(FsNumber(camera->GetFrameRateText()));
  width = static_cast<int32_t>(w);
  height = static_cast<int32_t>(h);
  WriteEntryNumbers(rate, width, height);
  region = RectForFrame(width, height);
  canvas_->update();
}

bool CustomFrameSelectDlg::SendToCamera() {
  SetBusy(true);
  int32_t w = 0, h = 0;
  FrameSizeOf(region, w, h);
  const bool accepted =
      camera && camera->SetRecFrameRateAndSize(FormatText("%d*", rate), FormatText("%dx%d*", w, h)) != 0;
  lastSendAccepted = accepted;
  if (accepted) {
    SendParamChanged(camera, kParamCustomFrame);
    width = w;
    height = h;
  }
  SetBusy(false);
  if (!accepted) {
    // The camera keeps its values: they are shown again, and the refusal is told.
    ShowCameraValues();
    namespace pw = platform::window;
    pw::messageBox(this, LoadString(kVaCannotSet), {}, pw::MB_OK | pw::MB_ICONWARNING);
  }
  return accepted;
}

void CustomFrameSelectDlg::ReadEntryNumbers(int32_t& r, int32_t& w, int32_t& h) const {
  r = static_cast<int32_t>(FsNumber(ControlText(this, kIdRate)));
  w = static_cast<int32_t>(FsNumber(ControlText(this, kIdWidth)));
  h = static_cast<int32_t>(FsNumber(ControlText(this, kIdHeight)));
}

void CustomFrameSelectDlg::WriteEntryNumbers(int32_t r, int32_t w, int32_t h) {
  SetControlText(this, kIdRate, std::to_string(r));
  SetControlText(this, kIdWidth, std::to_string(w));
  SetControlText(this, kIdHeight, std::to_string(h));
}

void CustomFrameSelectDlg::ApplyNumbers(int32_t r, int32_t w, int32_t h) {
  w = std::min<int32_t>(w, 2 * (IsRotated() ? imageHeight : imageWidth));
  h = std::min<int32_t>(h, 2 * (IsRotated() ? imageWidth : imageHeight));
  std::string message;
  ValidateEntries(message, r, w, h);
  region = RectForFrame(w, h);
  rate = r;
  if (SendToCamera()) WriteEntryNumbers(r, w, h);
  canvas_->update();
}

void CustomFrameSelectDlg::OnApply() {
  if (inUpdate) return;
  inUpdate = 1;
  int32_t r = 0, w = 0, h = 0;
  ReadEntryNumbers(r, w, h);
  ApplyNumbers(r, w, h);
  inUpdate = 0;
}

void CustomFrameSelectDlg::OnListChosen() {
  if (inUpdate) return;
  inUpdate = 1;
  auto chosen = [this](int id) {
    auto* combo = Control<QComboBox>(this, id);
    const QString text = combo->currentIndex() >= 0 ? combo->itemText(combo->currentIndex()) : combo->currentText();
    return static_cast<int32_t>(FsNumber(S(text)));
  };
  ApplyNumbers(chosen(kIdRate), chosen(kIdWidth), chosen(kIdHeight));
  inUpdate = 0;
}

void CustomFrameSelectDlg::SetBusy(bool on) {
  for (int id : {kIdOk, kIdCancel, kIdApply, kIdHeight, kIdWidth, kIdRate}) EnableControl(this, id, !on);
  busy = on ? 1 : 0;
  if (on) QApplication::setOverrideCursor(Qt::WaitCursor);
  else QApplication::restoreOverrideCursor();
}

void CustomFrameSelectDlg::PaintCanvas(QPainter& painter) const {
  painter.fillRect(QRect(0, 0, canvasWidth + 4, canvasHeight + 4), kVaBackground);
  if (!scaledImage.isNull())
    painter.drawImage(QPoint(canvasWidth / 2 - imageWidth / 2 + 2, canvasHeight / 2 - imageHeight / 2 + 2), scaledImage);
  painter.setClipRect(QRect(0, 0, canvasWidth + 4, canvasHeight + 4));
  auto outline = [&painter](const QRect& r, const QColor& colour) {
    if (r.isEmpty() || r.width() < 1 || r.height() < 1) return;
    painter.setPen(QPen(colour, 1));
    const int l = r.left() + 1, t = r.top() + 1, rr = r.left() + r.width() + 2, b = r.top() + r.height() + 2;
    painter.drawPolyline(QPolygon({QPoint(l, t), QPoint(rr, t), QPoint(rr, b), QPoint(l, b), QPoint(l, t)}));
  };
  outline(openRegion, QColor(255, 255, 255));
  outline(region, QColor(255, 0, 0));
}

bool CustomFrameSelectDlg::eventFilter(QObject* watched, QEvent* ev) {
  if (ev->type() == QEvent::FocusOut) {
    for (int id : {kIdRate, kIdWidth, kIdHeight}) {
      auto* combo = Control<QComboBox>(this, id);
      if (watched != combo && watched != combo->lineEdit()) continue;
      QWidget* next = QApplication::focusWidget();
      const bool toButton = next && (next == ControlWidget(this, kIdOk) || next == ControlWidget(this, kIdCancel) ||
                                     next == ControlWidget(this, kIdApply));
      if (!toButton && next != combo && next != combo->lineEdit()) OnApply();
      break;
    }
  }
  return CBaseDialog::eventFilter(watched, ev);
}

bool CustomFrameSelectDlg::event(QEvent* ev) {
  if (ev->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(ev);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      OnApply();
      return true;
    }
    if (key->key() == Qt::Key_Escape) return true;  // does not close
  }
  return CBaseDialog::event(ev);
}

// ---- DA-8 ----

void CustomFrameSelectDlg_QV8::SetupLimits() {
  CustomFrameSelectDlg::SetupLimits();
  int32_t unitW = 16, unitH = 4;
  const bool sw2 = FsSwitch2(camera), sw4 = FsSwitch4(camera);
  if (sw2) BitDepthFrameSize(FsBitDepth(camera), unitW, unitH);
  minWidth = stepWidth = unitW;
  minHeight = stepHeight = unitH;
  minRate = static_cast<int32_t>(VaListNumber(rateList, false, INT32_MAX));
  if (sw2 || sw4) {
    maxRate = static_cast<int32_t>(RateQv8(static_cast<uint16_t>(unitW), static_cast<uint16_t>(unitH), sw4));
    if (sw4) maxRate &= ~1;
  } else {
    maxRate = static_cast<int32_t>(VaListNumber(rateList, true, 0));
  }
}

bool CustomFrameSelectDlg_QV8::CheckRate(int32_t& r) const {
  bool ok = CustomFrameSelectDlg::CheckRate(r);
  if (FsSwitch4(camera) && (r & 1) != 0) {
    --r;
    ok = false;
  }
  return ok;
}

bool CustomFrameSelectDlg_QV8::ValidateEntries(std::string& message, int32_t& r, int32_t& w, int32_t& h) {
  if (!CustomFrameSelectDlg::ValidateEntries(message, r, w, h)) return false;
  return AdjustQv8Frame(r, w, h, true);
}

int32_t CustomFrameSelectDlg_QV8::MaxRate(int32_t w, int32_t h) const {
  if (w <= 0 || h <= 0) return 0;
  const bool sw4 = FsSwitch4(camera);
  auto m = static_cast<int32_t>(MaxRateQv8(static_cast<uint16_t>(std::min(w, 65535)),
                                           static_cast<uint16_t>(std::min(h, 65535)), sw4));
  return sw4 ? (m & ~1) : m;
}

void CustomFrameSelectDlg_QV8::LargestSize(int32_t r, int32_t minW, int32_t minH, int32_t maxW, int32_t maxH,
                                           int32_t stepW, int32_t stepH, int32_t& w, int32_t& h) const {
  LargestSizeForRate(deviceId, headType, mixedHeads, static_cast<uint32_t>(std::max(0, r)), minW, minH, maxW, maxH,
                     stepW, stepH, FsSwitch4(camera), w, h);
}

// ---- DE-5 ----

CustomFrameSelectDlg_QV5::CustomFrameSelectDlg_QV5(int priority, CDevCtlDoc* doc, QWidget* parent)
    : CustomFrameSelectDlg(priority, doc, parent) {
  headType = FsHeadType(doc);
  mixedHeads = FsMixedHeads(doc);
}

void CustomFrameSelectDlg_QV5::SetupLimits() {
  CustomFrameSelectDlg::SetupLimits();
  if (headType == 4) {
    minWidth = stepWidth = 64;
    minHeight = stepHeight = 32;
    minRate = static_cast<int32_t>(VaListNumber(rateList, false, INT32_MAX));
  } else if (headType == 2) {
    minWidth = stepWidth = 32;
    minHeight = stepHeight = 16;
    minRate = static_cast<int32_t>(VaListNumber(rateList, false, INT32_MAX));
  } else {
    // No size unit for these heads: the rounding steps treat the missing unit as 1.
    minWidth = stepWidth = 0;
    minHeight = stepHeight = 0;
    minRate = 0;
  }
}

CustomFrameSelectDlg* CreateCustomFrameSelectDlg(int priority, CDevCtlDoc* doc, QWidget* parent) {
  if (doc && doc->m_tableEntry.devType.find("qv8") != std::string::npos)
    return new CustomFrameSelectDlg_QV8(priority, doc, parent);
  if (FsIsQv5(doc)) return new CustomFrameSelectDlg_QV5(priority, doc, parent);
  return new CustomFrameSelectDlg(priority, doc, parent);
}

}  // namespace pelmora
