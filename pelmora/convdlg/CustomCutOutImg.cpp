#include "pelmora/convdlg/CustomCutOutImg.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "pelmora/convdlg/ConvDlgEnv.h"
#include "pelmora/convdlg/ConvDlgTexts.h"
#include "common/ui/DialogControls.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shapes/SquareFrame.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

namespace gdi = platform::gdi;

constexpr int kPW = CCustomCutOutImg::kPreviewWidth;
constexpr int kPH = CCustomCutOutImg::kPreviewHeight;
constexpr int kZoomSteps[] = {50, 100, 200, 400};
constexpr const char* kPresets[] = {"320x240", "512x512", "640x480", "1024x768", "1024x1024", "1280x720", "1280x1024"};
constexpr uint32_t kBackground = 0xC0C0C0;
constexpr int32_t kOffsetX = (CCustomCutOutImg::kShapeSpace - kPW) / 2;
constexpr int32_t kOffsetY = (CCustomCutOutImg::kShapeSpace - kPH) / 2;

std::string SizeText(int32_t w, int32_t h) {
  char text[48];
  std::snprintf(text, sizeof text, "%dx%d", w, h);
  return text;
}

bool ReadSizeText(const std::string& text, int32_t& w, int32_t& h) {
  return std::sscanf(text.c_str(), "%dx%d", &w, &h) == 2;
}

// The preview's own widget: passes its mouse and paint events to the dialog.
class PreviewWidget : public QWidget {
 public:
  using QWidget::QWidget;
  QImage image;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(0, 0, image);
  }
};

}  // namespace

const std::array<std::array<uint32_t, 2>, 8> CCustomCutOutImg::kColours = {{
    {0xFFFFFF, 0xCECECE},
    {0xFF0000, 0x691F1F},
    {0x00FF00, 0x00BD00},
    {0xFFFF00, 0xAEAE00},
    {0x0014EB, 0x6464FF},
    {0xFF00FF, 0xD200D2},
    {0x00FFFF, 0x00D9D9},
    {0x000000, 0x444444},
}};

CCustomCutOutImg::CCustomCutOutImg(CutOutPreviewSource* client, int32_t cutWidth, int32_t cutHeight,
                                   const CutRect& previousRect, int32_t block0X, int32_t block0Y, int32_t resize,
                                   int colourIndex, int32_t block, QWidget* parent)
    : QDialog(parent), cutWidth(cutWidth), cutHeight(cutHeight),
      colourIndex(colourIndex >= 0 && colourIndex <= 7 ? colourIndex : 0), client_(client),
      previousRect_(previousRect), block0X_(block0X), block0Y_(block0Y), resize_(resize), block_(block) {
  setWindowTitle(DlgText(474, 0, "Cutout"));
  auto* preview = new PreviewWidget(this);
  previewWidget_ = WithId(static_cast<QWidget*>(preview), 236);
  previewWidget_->setMouseTracking(true);
  previewWidget_->installEventFilter(this);

  // The controls are made at their sizes; InitLayout places them.
  auto label = [this](int id, const char* text, int w = 120) {
    auto* l = WithId(new QLabel(DlgText(474, id, text), this), id);
    l->resize(w, 19);
    return l;
  };
  auto edit = [this](int id) {
    auto* e = WithId(new QLineEdit(this), id);
    e->resize(60, 19);
    e->installEventFilter(this);
    return e;
  };
  auto updown = [this](int id, int upDelta) {
    auto* u = WithId(new UpDown(upDelta, this), id);
    u->resize(16, 20);
    return u;
  };
  auto button = [this](int id, const char* text) {
    auto* b = WithId(new QPushButton(QString::fromUtf8(text), this), id);
    b->resize(24, 19);
    return b;
  };

  label(1866, "Display magnification", 160);
  zoomText_ = WithId(new QLineEdit(this), 1765);
  zoomText_->setReadOnly(true);
  zoomText_->resize(40, 19);
  auto* minus = button(1760, "-");
  auto* plus = button(1759, "+");
  label(1877, "Centering");
  auto* centre = button(1761, "C");
  label(1867, "Cutout Position");
  label(1257, "X", 30);
  x_ = edit(1260);
  auto* xSpin = updown(1133, -1);
  label(1259, "Y", 30);
  y_ = edit(1261);
  auto* ySpin = updown(1263, -1);
  label(1868, "Conversion Image size", 160);
  sizes_ = WithId(new NotifyingCombo(this), 1869);
  sizes_->resize(110, 22);
  label(1871, "Width", 40);
  width_ = edit(1872);
  auto* wSpin = updown(1264, -1);
  label(1870, "Height", 40);
  height_ = edit(1807);
  auto* hSpin = updown(1134, -1);
  label(1873, "Resize");
  full_ = WithId(new QRadioButton(QStringLiteral("1/1"), this), 1874);
  full_->resize(60, 19);
  half_ = WithId(new QRadioButton(QStringLiteral("1/2"), this), 1875);
  half_->resize(60, 19);
  auto* ok = WithId(new QPushButton(DlgText(474, 1, "OK"), this), 1);
  ok->resize(80, 21);
  auto* cancel = WithId(new QPushButton(DlgText(474, 2, "Cancel"), this), 2);
  cancel->resize(80, 21);
  InitLayout();

  connect(minus, &QPushButton::clicked, this, &CCustomCutOutImg::OnZoomOut);
  connect(plus, &QPushButton::clicked, this, &CCustomCutOutImg::OnZoomIn);
  connect(centre, &QPushButton::clicked, this, &CCustomCutOutImg::OnCentering);
  connect(xSpin, &UpDown::deltaPos, this, &CCustomCutOutImg::OnXDelta);
  connect(ySpin, &UpDown::deltaPos, this, &CCustomCutOutImg::OnYDelta);
  connect(wSpin, &UpDown::deltaPos, this, &CCustomCutOutImg::OnWidthDelta);
  connect(hSpin, &UpDown::deltaPos, this, &CCustomCutOutImg::OnHeightDelta);
  connect(sizes_, &QComboBox::activated, this, &CCustomCutOutImg::OnSizeSelChange);
  connect(sizes_, &NotifyingCombo::dropDown, this, &CCustomCutOutImg::OnSizeDropDown);
  connect(sizes_, &NotifyingCombo::closeUp, this, &CCustomCutOutImg::OnSizeCloseUp);
  connect(full_, &QRadioButton::clicked, this, [this] { OnResize(100); });
  connect(half_, &QRadioButton::clicked, this, [this] { OnResize(50); });
  connect(ok, &QPushButton::clicked, this, &CCustomCutOutImg::OnOK);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CCustomCutOutImg::InitLayout() {
  // The dialog centres itself on its owner when it is shown.
  setFixedSize(kPW + 170, kPH + 33);
  previewWidget_->setGeometry(0, 0, kPW, kPH);
  auto control = [this](int id) {
    return findChild<QWidget*>(QStringLiteral("id%1").arg(id), Qt::FindDirectChildrenOnly);
  };
  // x relative to the preview's width, y absolute; each control keeps its size.
  auto place = [&](int id, int x, int y) {
    if (QWidget* w = control(id)) w->move(kPW + x, y);
  };
  // Right of another control: 2 pixels apart, or overlapping its last 2 pixels (an up-down
  // on its edit).
  auto after = [&](int id, int previous, int gap) {
    QWidget* w = control(id);
    QWidget* p = control(previous);
    if (w && p) w->move(p->geometry().right() + 1 + gap, p->y());
  };
  place(1866, 2, 5);
  place(1765, 44, 26);
  after(1760, 1765, 2);
  after(1759, 1760, 2);
  place(1877, 2, 68);
  place(1761, 44, 89);
  place(1867, 2, 131);
  place(1257, 6, 152);
  place(1260, 44, 152);
  after(1133, 1260, -2);
  place(1259, 6, 173);
  place(1261, 44, 173);
  after(1263, 1261, -2);
  place(1868, 2, 215);
  place(1869, 44, 236);
  // The size labels start left of the position labels: "Height" is wider than "X".
  place(1871, 4, 278);
  place(1872, 44, 278);
  after(1264, 1872, -2);
  place(1870, 4, 299);
  place(1807, 44, 299);
  after(1134, 1807, -2);
  place(1873, 2, 341);
  place(1874, 44, 362);
  place(1875, 44, 383);
  place(1, 44, 423);
  place(2, 44, 444);
}

CCustomCutOutImg::~CCustomCutOutImg() {
  // The dialog's base hides its controls as it goes (a size list left open closes up then): no
  // signal of theirs may reach this dialog's members once they are gone.
  for (QObject* child : findChildren<QObject*>()) QObject::disconnect(child, nullptr, this, nullptr);
}

int CCustomCutOutImg::DoModal() { return RunModal(*this); }

void CCustomCutOutImg::showEvent(QShowEvent* event) {
  InitDialog();
  QDialog::showEvent(event);
}

void CCustomCutOutImg::InitDialog() {
  if (initialised_) return;
  initialised_ = true;
  setWindowIcon(QApplication::windowIcon());
  zoomText_->setText(QString::number(zoom_));
  {
    const QSignalBlocker block(sizes_);
    sizes_->addItem(Q(SizeText(cutWidth, cutHeight)));
    for (const char* preset : kPresets) sizes_->addItem(QString::fromUtf8(preset));
    sizes_->setCurrentIndex(0);
  }
  LoadPreviewImage();
  InitCutRect();
  UpdateCutControls(false);
  ApplyColours();
  Redraw();
}

void CCustomCutOutImg::ApplyColours() {
  frameColour_ = kColours[static_cast<size_t>(colourIndex)][0];
  handleColour_ = kColours[static_cast<size_t>(colourIndex)][1];
}

void CCustomCutOutImg::LoadPreviewImage() {
  if (!client_) return;
  preview_ = QImage();
  const int32_t size = client_->GetBitmapSize();
  if (size <= static_cast<int32_t>(sizeof(gdi::BITMAPINFOHEADER))) return;
  std::vector<uint8_t> block(static_cast<size_t>(size), 0);
  if (!client_->ConvertCurrentFrame(block.data(), size)) return;
  gdi::Dib dib;
  if (!gdi::Dib::fromPacked(block.data(), block.size(), dib)) {
    platform::window::messageBox(ConvDlgText(4028), {}, platform::window::MB_OK, this);
    return;
  }
  imageWidth_ = dib.width();
  imageHeight_ = dib.height();
  const gdi::Dib rgb = dib.bitCount() == 32 ? dib : dib.convertTo(32);
  QImage image(imageWidth_, imageHeight_, QImage::Format_RGB32);
  for (int y = 0; y < imageHeight_; ++y)
    std::memcpy(image.scanLine(y), rgb.scanLine(y), static_cast<size_t>(imageWidth_) * 4);
  preview_ = image;
}

void CCustomCutOutImg::SetPreviewImage(const QImage& image) {
  preview_ = image.convertToFormat(QImage::Format_RGB32);
  imageWidth_ = preview_.width();
  imageHeight_ = preview_.height();
}

// --- geometry ------------------------------------------------------------------------------------

CutRect CCustomCutOutImg::ImageRect(int r) const {
  const int32_t w = imageWidth_ * r / 100;
  const int32_t h = imageHeight_ * r / 100;
  CutRect rect;
  rect.left = (kPW - w) / 2;
  rect.top = (kPH - h) / 2;
  rect.right = rect.left + w;
  rect.bottom = rect.top + h;
  return rect;
}

ShapePoint CCustomCutOutImg::MouseToShape(int mx, int my) const {
  const int32_t x = ((mx - kPW / 2) * 100 / zoom_ + kShapeSpace / 2) / 4 * 4;
  const int32_t y = ((my - kPH / 2) * 100 / zoom_ + kShapeSpace / 2) / 4 * 4;
  return ShapePoint{x, y};
}

CutRect CCustomCutOutImg::CanvasToDisplay(const CutRect& r) const {
  const int32_t cx = kPW / 2 - (kPW / 2 - (r.left + r.right) / 2) * zoom_ / 100;
  const int32_t cy = kPH / 2 - (kPH / 2 - (r.top + r.bottom) / 2) * zoom_ / 100;
  const int32_t hw = zoom_ * ((r.right - r.left) / 2) / 100;
  const int32_t hh = zoom_ * ((r.bottom - r.top) / 2) / 100;
  return CutRect{cx - hw, cy - hh, cx + hw, cy + hh};
}

ShapeRect CCustomCutOutImg::CanvasToShape(const CutRect& r) const {
  return ShapeRect{r.left + kOffsetX, r.top + kOffsetY, r.right + kOffsetX, r.bottom + kOffsetY};
}

CutRect CCustomCutOutImg::ShapeToCanvas(const ShapeRect& r) const {
  return CutRect{r.left - kOffsetX, r.top - kOffsetY, r.right - kOffsetX, r.bottom - kOffsetY};
}

int32_t CCustomCutOutImg::ClampCutSize(int32_t value) {
  value = value / 4 * 4;
  if (value < 4) return 4;
  if (value >= 1504) return 1500;
  return value;
}

void CCustomCutOutImg::InitCutRect() {
  const CutRect image = ImageRect();
  cut_.left = image.left - block0X_;
  cut_.top = image.top - block0Y_;
  cut_.right = cut_.left + cutWidth;
  cut_.bottom = cut_.top + cutHeight;
}

void CCustomCutOutImg::GetCutOffsets(int32_t& x, int32_t& y) const {
  const CutRect image = ImageRect();
  x = cut_.left - image.left;
  y = image.bottom - cut_.bottom;
}

void CCustomCutOutImg::GetBlock0Pos(int32_t& x, int32_t& y) const {
  const CutRect image = ImageRect();
  x = image.left - cut_.left;
  y = image.top - cut_.top;
}

int32_t CCustomCutOutImg::SetCutX(int32_t x) {
  cut_.left = ImageRect().left + x;
  cut_.right = cut_.left + cutWidth;
  SnapX();
  GiveShapeRect();
  int32_t ox, oy;
  GetCutOffsets(ox, oy);
  return ox;
}

int32_t CCustomCutOutImg::SetCutY(int32_t y) {
  cut_.bottom = ImageRect().bottom - y;
  cut_.top = cut_.bottom - cutHeight;
  SnapY();
  GiveShapeRect();
  int32_t ox, oy;
  GetCutOffsets(ox, oy);
  return oy;
}

int32_t CCustomCutOutImg::SetCutWidth(int32_t w) {
  cut_.right = cut_.left + w;
  cutWidth = w;
  GiveShapeRect();
  Snap();
  return cut_.right - cut_.left;
}

int32_t CCustomCutOutImg::SetCutHeight(int32_t h) {
  cut_.top = cut_.bottom - h;
  cutHeight = h;
  GiveShapeRect();
  Snap();
  return cut_.bottom - cut_.top;
}

namespace {

// One axis of the snap: align lo and hi down to the step, then move the span onto the image
// edge it crosses (keeping its size) unless it lies inside the image or covers it.
bool SnapAxis(int32_t& lo, int32_t& hi, int32_t size, int32_t imageLo, int32_t imageHi, int32_t step) {
  bool changed = false;
  if (step > 0 && lo % step != 0) {
    const int32_t mask = ~(step - 1);
    lo &= mask;
    hi &= mask;
    changed = true;
  }
  const bool inside = lo >= imageLo && hi <= imageHi;
  const bool covers = lo <= imageLo && hi >= imageHi;
  if (inside || covers) return changed;
  if (std::abs(imageLo - lo) < std::abs(hi - imageHi)) {
    lo = imageLo;
    hi = lo + size;
  } else {
    hi = imageHi;
    lo = hi - size;
  }
  return true;
}

}  // namespace

bool CCustomCutOutImg::SnapX() {
  const CutRect image = ImageRect();
  const CutRect before = cut_;
  SnapAxis(cut_.left, cut_.right, cutWidth, image.left, image.right, resize_ / 25);
  return !(before == cut_);
}

bool CCustomCutOutImg::SnapY() {
  const CutRect image = ImageRect();
  const CutRect before = cut_;
  SnapAxis(cut_.top, cut_.bottom, cutHeight, image.top, image.bottom, resize_ / 25);
  return !(before == cut_);
}

bool CCustomCutOutImg::Snap() {
  const bool x = SnapX();
  const bool y = SnapY();
  if (x || y) GiveShapeRect();
  return x || y;
}

bool CCustomCutOutImg::NormaliseDrawnRect(ShapeRect& r) {
  if (r.left == INT32_MIN && r.top == INT32_MIN && r.right == INT32_MIN && r.bottom == INT32_MIN) return false;
  const ShapeRect before = r;
  if (r.left / 4 == r.right / 4 || r.right - r.left < 4) r.right = r.left + 4;
  if (r.top / 4 == r.bottom / 4 || r.bottom - r.top < 4) r.bottom = r.top + 4;
  if (r.right - r.left > 1500) r.right = r.left + 1500;
  if (r.bottom - r.top > 1500) r.top = r.bottom - 1500;
  if (r == before) return false;
  if (shape_) shape_->SetRect(r);
  return true;
}

CutRect CCustomCutOutImg::GetCutRectInImage() const {
  const CutRect image = ImageRect();
  CutRect out;
  const int32_t l = std::max(image.left, cut_.left), t = std::max(image.top, cut_.top);
  const int32_t r = std::min(image.right, cut_.right), b = std::min(image.bottom, cut_.bottom);
  if (l < r && t < b && resize_ > 0) {
    const int32_t factor = 100 / resize_;
    out = CutRect{(l - image.left) * factor, (t - image.top) * factor, (r - image.left) * factor,
                  (b - image.top) * factor};
  }
  out.left = out.left / 4 * 4;
  out.top = out.top / 4 * 4;
  out.right = out.right / 4 * 4;
  out.bottom = out.bottom / 4 * 4;
  out.left = std::max(out.left, 0);
  out.top = std::max(out.top, 0);
  if (out.right > imageWidth_) out.right = imageWidth_ - 1;
  if (out.bottom > imageHeight_) out.bottom = imageHeight_ - 1;
  out.right -= 1;
  out.bottom -= 1;
  return out;
}

// --- the shape -------------------------------------------------------------------------------------

std::unique_ptr<ShapeCtrl> CCustomCutOutImg::NewShape() const {
  std::unique_ptr<ShapeCtrl> shape = CreateOverlayShape(0, 0, 0, kShapeSpace, kShapeSpace);
  const OptionSettings& o = ConvDlgEnv().Options().option;
  shape->grabSize = o.customAeAreaDragSize;
  shape->minimumSide = o.customAeAreaMiniSideSize;
  shape->smallThreshold = o.customAeAreaDragPosEx;
  shape->bodyMargin = o.customAeAreaMoveAddSize;
  return shape;
}

void CCustomCutOutImg::EnsureShape() {
  if (shape_) return;
  shape_ = NewShape();
  shape_->HandleMouse(kShapeReset, ShapePoint{0, 0});
  shape_->SetRect(CanvasToShape(cut_));
}

void CCustomCutOutImg::GiveShapeRect() {
  EnsureShape();
  shape_->SetRect(CanvasToShape(cut_));
}

// --- mouse -----------------------------------------------------------------------------------------

void CCustomCutOutImg::OnLButtonDown(int mx, int my) {
  if (mx < 0 || my < 0 || mx >= kPW || my >= kPH) return;
  dragging_ = true;
  EnsureShape();
  const ShapePoint p = MouseToShape(mx, my);
  if (shape_->HitsNothing(p)) {
    shape_ = NewShape();
    shape_->HandleMouse(kShapeBegin, p);
    shape_->OnMouse(kShapePress, p);
    shape_->OnMouse(kShapeMove, p);
  } else {
    // The hover state first, as the pointer arriving there would have set it.
    shape_->OnMouse(kShapeMove, p);
    shape_->OnMouse(kShapePress, p);
    const CutRect image = ImageRect();
    const bool inside = cut_.left >= image.left - 1 && cut_.top >= image.top - 1 && cut_.right <= image.right + 1 &&
                        cut_.bottom <= image.bottom + 1;
    if (!bounded_ && inside) {
      bounded_ = true;
      const ShapeRect b = CanvasToShape(image);
      shape_->SetBounds(ShapePoint{b.left, b.top}, ShapePoint{b.right, b.bottom});
    }
  }
  Redraw();
}

void CCustomCutOutImg::OnMouseMove(int mx, int my) {
  cursorPoint_ = ShapePoint{mx, my};
  if (!shape_) return;
  shape_->OnMouse(kShapeMove, MouseToShape(mx, my));
  previewWidget_->setCursor(static_cast<Qt::CursorShape>(CursorShape()));
  if (shape_->IsDragging()) Redraw();
}

void CCustomCutOutImg::OnLButtonUp(int mx, int my) {
  if (!dragging_) return;
  if (shape_) {
    shape_->OnMouse(kShapeRelease, MouseToShape(mx, my));
    ShapeRect r = shape_->GetRect();
    NormaliseDrawnRect(r);
    if (bounded_) {
      shape_->SetBounds(ShapePoint{0, 0}, ShapePoint{kShapeSpace, kShapeSpace});
      bounded_ = false;
    }
    cut_ = ShapeToCanvas(shape_->GetRect());
    cutWidth = cut_.Width();
    cutHeight = cut_.Height();
    Snap();
    UpdateCutControls(true);
    Redraw();
  }
  dragging_ = false;
}

void CCustomCutOutImg::OnRButtonDown() {
  if (dragging_) return;
  colourIndex = colourIndex >= 7 ? 0 : colourIndex + 1;
  ApplyColours();
  Redraw();
}

int CCustomCutOutImg::CursorShape() const {
  if (!shape_) return Qt::ArrowCursor;
  if (!dragging_ && (cursorPoint_.x < 0 || cursorPoint_.y < 0 || cursorPoint_.x >= kPW || cursorPoint_.y >= kPH))
    return Qt::ArrowCursor;
  switch (shape_->hitPart) {
    case 0: return Qt::SizeAllCursor;
    case 1: case 3: return Qt::SizeFDiagCursor;
    case 2: case 4: return Qt::SizeBDiagCursor;
    case 5: case 7: return Qt::SizeVerCursor;
    case 6: case 8: return Qt::SizeHorCursor;
    default: return Qt::ArrowCursor;
  }
}

// --- controls --------------------------------------------------------------------------------------

int32_t CCustomCutOutImg::EditValue(int id) const {
  return static_cast<int32_t>(std::strtol(ControlText(this, id).c_str(), nullptr, 10));
}

void CCustomCutOutImg::SetEditValue(int id, int32_t value) { SetControlText(this, id, std::to_string(value)); }

void CCustomCutOutImg::OnXKillFocus() {
  SetEditValue(1260, SetCutX(EditValue(1260)));
  Redraw();
}

void CCustomCutOutImg::OnYKillFocus() {
  SetEditValue(1261, SetCutY(EditValue(1261)));
  Redraw();
}

void CCustomCutOutImg::OnWidthKillFocus() {
  SetEditValue(1872, SetCutWidth(ClampCutSize(EditValue(1872))));
  SetEditValue(1260, SetCutX(EditValue(1260)));
  Redraw();
  RefreshSizeCombo();
}

void CCustomCutOutImg::OnHeightKillFocus() {
  SetEditValue(1807, SetCutHeight(ClampCutSize(EditValue(1807))));
  SetEditValue(1261, SetCutY(EditValue(1261)));
  Redraw();
  RefreshSizeCombo();
}

void CCustomCutOutImg::OnXDelta(int delta) {
  const int32_t step = resize_ / 25;
  const int32_t value = EditValue(1260) + (delta < 0 ? step : -step);
  SetEditValue(1260, SetCutX(value));
  Redraw();
}

void CCustomCutOutImg::OnYDelta(int delta) {
  const int32_t step = resize_ / 25;
  const int32_t value = EditValue(1261) + (delta < 0 ? step : -step);
  SetEditValue(1261, SetCutY(value));
  Redraw();
}

void CCustomCutOutImg::OnWidthDelta(int delta) {
  int32_t value = EditValue(1872);
  if (value >= 4 && value <= 1500)
    value += delta < 0 ? 4 : -4;
  else
    value = value > 3 ? 1500 : 4;
  SetEditValue(1872, value);
  OnWidthKillFocus();
}

void CCustomCutOutImg::OnHeightDelta(int delta) {
  SetEditValue(1807, EditValue(1807) + (delta < 0 ? 4 : -4));
  OnHeightKillFocus();
}

void CCustomCutOutImg::OnSizeSelChange() {
  int32_t w = 0, h = 0;
  if (!ReadSizeText(S(sizes_->currentText()), w, h)) return;
  lastSizeText_ = S(sizes_->currentText());
  SetEditValue(1872, SetCutWidth(w));
  SetEditValue(1807, SetCutHeight(h));
  SetEditValue(1260, SetCutX(EditValue(1260)));
  SetEditValue(1261, SetCutY(EditValue(1261)));
  Redraw();
}

void CCustomCutOutImg::OnSizeDropDown() {
  const QString previous = sizes_->currentText();
  const QSignalBlocker block(sizes_);
  sizes_->clear();
  for (const char* preset : kPresets) sizes_->addItem(QString::fromUtf8(preset));
  sizes_->setCurrentIndex(sizes_->findText(previous));
}

void CCustomCutOutImg::OnSizeCloseUp() {
  if (sizes_->currentIndex() >= 0) return;
  const QSignalBlocker block(sizes_);
  sizes_->clear();
  for (const char* preset : kPresets) sizes_->addItem(QString::fromUtf8(preset));
  const QString current = Q(SizeText(cutWidth, cutHeight));
  int index = sizes_->findText(current);
  if (index < 0) {
    sizes_->insertItem(0, current);
    index = 0;
  }
  sizes_->setCurrentIndex(index);
}

void CCustomCutOutImg::RefreshSizeCombo() {
  int32_t w = 0, h = 0;
  if (ReadSizeText(S(sizes_->currentText()), w, h) && w == cutWidth && h == cutHeight) return;
  const QSignalBlocker block(sizes_);
  sizes_->clear();
  sizes_->addItem(Q(SizeText(cutWidth, cutHeight)));
  for (const char* preset : kPresets) sizes_->addItem(QString::fromUtf8(preset));
  sizes_->setCurrentIndex(0);
}

void CCustomCutOutImg::UpdateCutControls(bool refreshCombo) {
  int32_t x, y;
  GetCutOffsets(x, y);
  SetEditValue(1260, x);
  SetEditValue(1261, y);
  SetEditValue(1872, cutWidth);
  SetEditValue(1807, cutHeight);
  full_->setAutoExclusive(false);
  half_->setAutoExclusive(false);
  full_->setChecked(resize_ == 100);
  half_->setChecked(resize_ == 50);
  full_->setAutoExclusive(true);
  half_->setAutoExclusive(true);
  if (refreshCombo) RefreshSizeCombo();
}

void CCustomCutOutImg::OnCentering() {
  const int32_t hw = cut_.Width() / 2, hh = cut_.Height() / 2;
  cut_ = CutRect{kPW / 2 - hw, kPH / 2 - hh, kPW / 2 + hw, kPH / 2 + hh};
  GiveShapeRect();
  UpdateCutControls(true);
  Redraw();
}

void CCustomCutOutImg::OnZoomIn() {
  const auto* step = std::find(std::begin(kZoomSteps), std::end(kZoomSteps), zoom_);
  if (step == std::end(kZoomSteps) || step + 1 == std::end(kZoomSteps)) return;
  zoom_ = *(step + 1);
  zoomText_->setText(QString::number(zoom_));
  UpdateCutControls(true);
  Redraw();
}

void CCustomCutOutImg::OnZoomOut() {
  const auto* step = std::find(std::begin(kZoomSteps), std::end(kZoomSteps), zoom_);
  if (step == std::end(kZoomSteps) || step == std::begin(kZoomSteps)) return;
  zoom_ = *(step - 1);
  zoomText_->setText(QString::number(zoom_));
  UpdateCutControls(true);
  Redraw();
}

void CCustomCutOutImg::OnResize(int r) {
  resize_ = r;
  Snap();
  UpdateCutControls(true);
  Redraw();
}

void CCustomCutOutImg::OnOK() {
  // A size that reached OK unaligned (the caller's, unchanged) grows to the next multiple of 4.
  if (cut_.Width() % 4 != 0) cut_.right += 4 - cut_.Width() % 4;
  if (cut_.Height() % 4 != 0) cut_.bottom += 4 - cut_.Height() % 4;
  cutWidth = cut_.Width();
  cutHeight = cut_.Height();
  QDialog::accept();
}

bool CCustomCutOutImg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == previewWidget_) {
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() == Qt::LeftButton) {
          previewWidget_->grabMouse();
          OnLButtonDown(m->position().toPoint().x(), m->position().toPoint().y());
        } else if (m->button() == Qt::RightButton) {
          OnRButtonDown();
        }
        return true;
      }
      case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(event);
        OnMouseMove(m->position().toPoint().x(), m->position().toPoint().y());
        return true;
      }
      case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() == Qt::LeftButton) {
          previewWidget_->releaseMouse();
          OnLButtonUp(m->position().toPoint().x(), m->position().toPoint().y());
        }
        return true;
      }
      default: break;
    }
    return QDialog::eventFilter(watched, event);
  }
  if (event->type() == QEvent::FocusOut) {
    if (watched == x_) OnXKillFocus();
    if (watched == y_) OnYKillFocus();
    if (watched == width_) OnWidthKillFocus();
    if (watched == height_) OnHeightKillFocus();
  } else if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (watched == x_) OnXKillFocus();
      else if (watched == y_) OnYKillFocus();
      else if (watched == width_) OnWidthKillFocus();
      else if (watched == height_) OnHeightKillFocus();
      else return QDialog::eventFilter(watched, event);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// --- drawing ----------------------------------------------------------------------------------------

QImage CCustomCutOutImg::RenderPreview() {
  QImage out(kPW, kPH, QImage::Format_RGB32);
  gdi::DC dc(out);
  dc.FillSolidRect(gdi::RECT{0, 0, kPW, kPH}, kBackground);
  if (!preview_.isNull() && resize_ > 0 && zoom_ > 0) {
    gdi::Dib dib(imageWidth_, imageHeight_, 32);
    for (int y = 0; y < imageHeight_; ++y)
      std::memcpy(dib.scanLine(y), preview_.constScanLine(y), static_cast<size_t>(imageWidth_) * 4);
    gdi::Bitmap bitmap(std::move(dib));
    gdi::DC source;
    source.SelectObject(&bitmap);
    const int sw = kPW * 10000 / (zoom_ * resize_);
    const int sh = kPH * 10000 / (zoom_ * resize_);
    const int sx = imageWidth_ / 2 - sw / 2;
    const int sy = imageHeight_ / 2 - sh / 2;
    const bool flipX = client_ && client_->FlipLeftRight();
    const bool flipY = client_ && client_->FlipTopBottom();
    dc.SetStretchBltMode(gdi::COLORONCOLOR);
    dc.StretchBlt(flipX ? kPW - 1 : 0, flipY ? kPH - 1 : 0, flipX ? -kPW : kPW, flipY ? -kPH : kPH, &source, sx,
                  sy, sw, sh, gdi::SRCCOPY);
    source.SelectObject(static_cast<gdi::Bitmap*>(nullptr));
  }
  EnsureShape();
  const ShapeRect s = shape_->GetRect();
  CutRect r = ShapeToCanvas(s);
  r = CutRect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  CutRect d = CanvasToDisplay(r);
  const int grow = static_cast<int>(zoom_ / 100.0 + 0.99);
  d = CutRect{d.left - grow, d.top - grow, d.right + grow, d.bottom + grow};
  SquareFrame::DrawOutline(dc, d.left, d.top, d.right, d.bottom, gdi::PS_SOLID, frameColour_);
  if (!shape_->IsDragging()) {
    const int g = shape_->HandlesPushedOut() ? shape_->grabSize : 0;
    const int mx = (d.left + d.right) / 2, my = (d.top + d.bottom) / 2;
    std::vector<ShapePoint> handles = {{d.left - g, d.top - g},    {d.right + g, d.top - g}, {d.right + g, d.bottom + g},
                                       {d.left - g, d.bottom + g}, {mx, d.top - g},          {d.right + g, my},
                                       {mx, d.bottom + g},         {d.left - g, my}};
    static_cast<SquareFrame*>(shape_.get())->DrawHandles(dc, handles, gdi::PS_SOLID, handleColour_, frameColour_);
  } else {
    const CutRect t = CanvasToDisplay(ShapeToCanvas(shape_->GetDragRect()));
    dc.SetBkMode(gdi::TRANSPARENT);
    SquareFrame::DrawOutline(dc, t.left, t.top, t.right, t.bottom, gdi::PS_DOT, frameColour_);
  }
  dc.Flush();
  return out;
}

void CCustomCutOutImg::Redraw() {
  static_cast<PreviewWidget*>(previewWidget_)->image = RenderPreview();
  previewWidget_->update();
}

}  // namespace pelmora
