#include "pelmora/camdocs/v5/ZeloV5View.h"

#include <QApplication>
#include <algorithm>
#include <climits>
#include <vector>

#include "pelmora/camdocs/v5/Qv5Doc.h"
#include "pelmora/camdocs/v5/Qv8ChildFrame.h"
#include "pelmora/camdocs/v5/Qv8Doc.h"
#include "pelmora/camdocs/v5/ZeloV5ChildFrameTemplates.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/shapes/SquareFrame.h"
#include "platform/gdi/DeviceContext.h"

namespace pelmora {

namespace gdi = platform::gdi;

namespace {

constexpr int kV5ViewRotation270 = 270;

// The DE-5 sub-menu of the live menu.
constexpr int kV5ViewPopupDe5 = 2;
// The shadow of the AE frame's handles.
constexpr uint32_t kV5ViewAeHandleShadow = 0x000000;  // black

// The eight handle centres of the AE frame drawn as `outline` (client pixels): corners from the
// top-left clockwise, then the middles of the top, right, bottom and left edges; pushed
// outwards by the handle size when the frame is too small for them to sit on it.
std::vector<ShapePoint> V5ViewAeHandleCentres(const RECT& outline, const ShapeCtrl& frame) {
  const int32_t cx = outline.left + (outline.right - outline.left) / 2;
  const int32_t cy = outline.top + (outline.bottom - outline.top) / 2;
  std::vector<ShapePoint> centres{{outline.left, outline.top},   {outline.right, outline.top},
                                  {outline.right, outline.bottom}, {outline.left, outline.bottom},
                                  {cx, outline.top},              {outline.right, cy},
                                  {cx, outline.bottom},           {outline.left, cy}};
  if (frame.HandlesPushedOut() != 0) {
    static constexpr int kOutwards[8][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    for (size_t i = 0; i < centres.size(); ++i) {
      centres[i].x += kOutwards[i][0] * frame.grabSize;
      centres[i].y += kOutwards[i][1] * frame.grabSize;
    }
  }
  return centres;
}

}  // namespace

CZeloV5View::CZeloV5View(QWidget* parent) : CDevCtrlView(parent) {}

CZeloV5View::~CZeloV5View() = default;

std::function<ZeloV5ViewOptions()>& CZeloV5View::OptionsHook() {
  static std::function<ZeloV5ViewOptions()> hook;
  return hook;
}

std::function<void()>& CZeloV5View::BeepHook() {
  static std::function<void()> hook = [] { QApplication::beep(); };
  return hook;
}

std::function<AeAreaLimits(CZeloV5Doc&)>& CZeloV5View::AeLimitsHook() {
  static std::function<AeAreaLimits(CZeloV5Doc&)> hook;
  return hook;
}

std::function<std::shared_ptr<gdi::Bitmap>(CZeloV5Doc&)>& CZeloV5View::MultiChipBitmapHook() {
  static std::function<std::shared_ptr<gdi::Bitmap>(CZeloV5Doc&)> hook;
  return hook;
}

void CZeloV5View::OnUpdate(CView*, std::intptr_t) {
  CZeloV5Doc* doc = GetV5Document();
  if (doc == nullptr) return;
  std::shared_ptr<gdi::Bitmap> image;
  int w = 0, h = 0;
  if (doc->IsMultiChipSelect()) {
    if (MultiChipBitmapHook()) image = MultiChipBitmapHook()(*doc);
    if (!image) return;
    w = image->width();
    h = image->height();
  } else {
    if (!doc->GetImageSize(&w, &h)) return;
    image = doc->GetFrameBitmapShared();
  }
  if (w < 1 || h < 1) return;
  if (image) SetImageShared(std::move(image));
  else SetImage(nullptr);
  const bool sizeChanged = w != lastFrameWidth || h != lastFrameHeight;
  if (sizeChanged) {
    lastFrameWidth = static_cast<int16_t>(w);
    lastFrameHeight = static_cast<int16_t>(h);
    control.scrollX = 0;
    control.scrollY = 0;
  }
  RedrawImage(sizeChanged);
  CLuvexChildFrame* frame = GetChildFrame();
  if (sizeChanged && displayMode == kDisplayFit && frame != nullptr && frame->GetActiveView() == this)
    OnZoomChanged();
}

ZeloV5ViewOptions CZeloV5View::Options() {
  const auto& hook = OptionsHook();
  return hook ? hook() : ZeloV5ViewOptions{};
}

CZeloV5Doc* CZeloV5View::GetV5Document() const {
  return dynamic_cast<CZeloV5Doc*>(GetLuvexDocument());
}

int CZeloV5View::GetLivePopupIndex() const {
  CZeloV5Doc* doc = GetV5Document();
  return doc != nullptr && doc->IsSplitDisplayCamera() ? kV5ViewPopupDe5 : kPopupLiveImage;
}

bool CZeloV5View::AeInputs(CZeloV5Doc& doc, int& width, int& height) const {
  width = height = 0;
  if (!doc.GetImageSize(&width, &height) || width <= 0 || height <= 0) return false;
  return doc.GetFrameBitmap() != nullptr && !doc.m_strLiveInfo.empty();
}

std::unique_ptr<ShapeCtrl> CZeloV5View::NewAeFrame(int32_t width, int32_t height) const {
  std::unique_ptr<ShapeCtrl> frame = CreateOverlayShape(0, 0, 0, width - 1, height - 1);
  const ZeloV5ViewOptions o = Options();
  frame->grabSize = o.aeDragSize;
  frame->minimumSide = o.aeMinSide;
  frame->smallThreshold = o.aeDragPosEx;
  frame->bodyMargin = o.aeMoveAddSize;
  return frame;
}

RECT CZeloV5View::ImageClientRect(int width, int height) const {
  const POINT a = control.ImageToClient(POINT{0, 0}, true);
  const POINT b = control.ImageToClient(POINT{width, height}, true);
  return RECT{a.x, a.y, b.x, b.y};
}

// ---- overlays ----

void CZeloV5View::DrawCentreMark(gdi::DC& dc, CZeloV5Doc& doc, int width, int height) {
  const CLiveDataVRot live(doc.GetRotationText() == "270", width, height, doc.m_strLiveInfo);
  long x = live.GetNumber(10);
  long y = live.GetNumber(11);
  if (x < 0 || y < 0) return;
  int flipX = 0;
  int flipY = 0;
  switch (doc.GetRotation()) {
    case 180: x = width - x - 1; y = height - y - 1; ++flipX; ++flipY; break;
    case kV5ViewRotation270: { const long t = x; x = y; y = height - t - 1; ++flipY; break; }
    case 90: { const long t = x; x = width - y - 1; y = t; ++flipX; break; }
    default: break;
  }
  if (doc.flipTopBottom != 0) { y = height - y - 1; ++flipY; }
  if (doc.flipLeftRight != 0) { x = width - x - 1; ++flipX; }
  if (doc.m_bShowReticle == 0) return;
  const int dx = flipX == 1 ? 1 : 0;
  const int dy = flipY == 1 ? 1 : 0;
  POINT c = control.ImageToClient(POINT{static_cast<int32_t>(x + dx), static_cast<int32_t>(y + dy)}, true);
  c.x -= dx;
  c.y -= dy;
  control.DrawReticleAt(dc, c);
}

void CZeloV5View::DrawAeArea(gdi::DC& dc, CZeloV5Doc& doc, int width, int height) {
  const ZeloV5ViewOptions o = Options();
  const RECT image = ImageClientRect(width, height);
  const int zoom = std::max<int>(1, control.numerator / std::max<int>(1, control.denominator));
  const RECT frame{image.left - 1, image.top - 1, image.right + zoom, image.bottom + zoom};
  PixelRect area;
  const bool single = !doc.IsMultiChipSelect();
  if (doc.m_bAeAreaDlgShown != 0 && doc.IsStateView() && single) {
    CDrawing::DrawRectangle(dc, frame, 1, kImageFrameColour);
    if (!doc.GetLivePhotoAreaRect(doc.m_strLiveInfo, width, height, area)) return;
    const ShapeRect wanted{area.left - 1, area.top - 1, area.right + 1, area.bottom + 1};
    if (!m_pAeFrame) {
      // Editing an existing area: the frame starts idle over it.
      m_pAeFrame = NewAeFrame(width, height);
      m_pAeFrame->HandleMouse(kShapeReset, ShapePoint{0, 0});
      m_pAeFrame->SetRect(wanted);
    } else {
      m_pAeFrame->SetBounds(ShapePoint{-1, -1}, ShapePoint{width, height});
      const ShapeRect r = m_pAeFrame->GetRect();
      if (r.Width() != 0 && r.Height() != 0 && !(r == wanted) && !m_bDragging) m_pAeFrame->SetRect(wanted);
    }
    const ShapeRect r = m_pAeFrame->GetRect();
    const POINT a = control.ImageToClient(POINT{r.left + 1, r.top + 1}, true);
    const POINT b = control.ImageToClient(POINT{r.right - 1, r.bottom - 1}, true);
    const int far = static_cast<int>(static_cast<double>(control.numerator) / std::max<int>(1, control.denominator) + 0.99);
    const RECT outline{a.x - 1, a.y - 1, b.x + far, b.y + far};
    SquareFrame::DrawOutline(dc, outline.left, outline.top, outline.right, outline.bottom, gdi::PS_SOLID,
                             o.aeFrameColour);
    if (!m_pAeFrame->IsDragging()) {
      std::vector<ShapePoint> handles = V5ViewAeHandleCentres(outline, *m_pAeFrame);
      if (auto* square = dynamic_cast<SquareFrame*>(m_pAeFrame.get()))
        square->DrawHandles(dc, handles, gdi::PS_SOLID, o.aeFrameColour, kV5ViewAeHandleShadow);
    }
    // The area being dragged, dotted over the frame.
    const ShapeRect drag = m_pAeFrame->GetDragRect();
    if (drag.Width() != 0 && drag.Height() != 0) {
      const POINT da = control.ImageToClient(POINT{drag.left + 1, drag.top + 1}, true);
      const POINT db = control.ImageToClient(POINT{drag.right - 1, drag.bottom - 1}, true);
      dc.SetBkMode(gdi::TRANSPARENT);
      SquareFrame::DrawOutline(dc, da.x - 1, da.y - 1, db.x + far, db.y + far, gdi::PS_DOT, o.aeSettingColour);
    }
    return;
  }
  if (!o.liveEnable) return;
  CDrawing::DrawRectangle(dc, frame, 1, kImageFrameColour);
  if (!(doc.IsStateReady() || doc.IsStateView() || doc.IsStateArm() || doc.IsStateRec())) return;
  if (!doc.IsAEAreaShown() || !single) return;
  if (!doc.GetLivePhotoAreaRectRounded(doc.m_strLiveInfo, width, height, area)) return;
  const POINT a = control.ImageToClient(POINT{area.left, area.top}, true);
  const POINT b = control.ImageToClient(POINT{area.right, area.bottom}, true);
  CDrawing::DrawRectangle(dc, RECT{a.x - 1, a.y - 1, b.x + 1, b.y + 1}, 1, kAeAreaColour);
}

void CZeloV5View::DrawOverlays(gdi::DC& dc) {
  CDevCtrlView::DrawOverlays(dc);
  CZeloV5Doc* doc = GetV5Document();
  if (doc == nullptr || !doc->IsCameraConnected() || doc->m_strLiveInfo.empty()) return;
  gdi::HBITMAP bitmap = doc->GetFrameBitmap();
  if (bitmap == nullptr) return;
  const int width = bitmap->width();
  const int height = bitmap->height();
  if (doc->IsMultiChipSelect()) return;
  const ZeloV5ViewOptions o = Options();
  DrawCentreMark(dc, *doc, width, height);
  if (o.liveZoomLabel) {
    const POINT origin = control.ImageToClient(POINT{0, 0}, true);
    const RECT image = ImageClientRect(width, height);
    doc->DrawLabelBox(dc, origin.x, origin.y, image.right - origin.x, image.bottom - origin.y);
  }
  if (doc->GetLowLightSwitchText() == "ON" && doc->IsStateView() && o.liveEnable) {
    PixelRect sensor;
    if (doc->GetSensorFrameRect(doc->m_strLiveInfo, width, height, sensor)) {
      const PixelRect clip{0, 0, width - 1, height - 1};
      const PixelPoint corners[4] = {{sensor.left, sensor.top}, {sensor.left, sensor.bottom},
                                     {sensor.right, sensor.bottom}, {sensor.right, sensor.top}};
      for (int i = 0; i < 4; ++i) {
        PixelPoint p = corners[i];
        PixelPoint q = corners[(i + 1) % 4];
        if (!ClipSegmentToRect(clip, p, q) && (p.x < 0 || p.y < 0)) continue;
        const POINT a = control.ImageToClient(POINT{p.x, p.y}, true);
        const POINT b = control.ImageToClient(POINT{q.x + 1, q.y + 1}, true);
        CDrawing::DrawLine(dc, a, POINT{p.x == q.x ? a.x : b.x - 1, p.y == q.y ? a.y : b.y - 1},
                           gdi::PS_SOLID, 1, o.lowLightColour);
      }
    }
  }
  DrawAeArea(dc, *doc, width, height);
}

// ---- dragging the AE area ----

void CZeloV5View::OnLButtonDown(uint32_t flags, POINT p) {
  CZeloV5Doc* doc = GetV5Document();
  if (doc == nullptr || !Options().liveEnable || !doc->IsCameraConnected() || !doc->IsStateView() ||
      doc->m_bAeAreaDlgShown == 0) {
    CDevCtrlView::OnLButtonDown(flags, p);
    return;
  }
  int width = 0;
  int height = 0;
  if (!AeInputs(*doc, width, height)) return;
  const POINT ip = control.ClientToImage(p, true);
  if (ip.x < 0 || ip.y < 0 || ip.x >= width || ip.y >= height) {
    if (const auto& beep = BeepHook()) beep();
    toolMode = kMouseModeRefused;
    return;
  }
  m_bDragging = true;
  m_ptDragStart = m_ptDragEnd = p;
  const ShapePoint sp{ip.x, ip.y};
  auto* square = dynamic_cast<SquareFrame*>(m_pAeFrame.get());
  if (square == nullptr || square->HitTest(sp) == -1) {
    m_pAeFrame = NewAeFrame(width, height);
    m_pAeFrame->HandleMouse(kShapeBegin, sp);
    m_pAeFrame->HandleMouse(kShapePress, sp);
    m_pAeFrame->HandleMouse(kShapeMove, sp);
  } else {
    m_pAeFrame->HandleMouse(kShapeMove, sp);
    m_pAeFrame->HandleMouse(kShapePress, sp);
  }
  RedrawImage(false);
  CDevCtrlView::OnLButtonDown(flags, p);
}

void CZeloV5View::OnMouseMove(uint32_t flags, POINT p) {
  CZeloV5Doc* doc = GetV5Document();
  if (doc != nullptr && doc->IsCameraConnected() && m_pAeFrame) {
    const POINT ip = control.ClientToImage(p, true);
    m_pAeFrame->HandleMouse(kShapeMove, ShapePoint{ip.x, ip.y});
    if (m_pAeFrame->IsDragging()) RedrawImage(false);
  }
  CDevCtrlView::OnMouseMove(flags, p);
  UpdateAeCursor();
}

bool CZeloV5View::UpdateAeCursor() {
  CZeloV5Doc* doc = GetV5Document();
  auto* square = dynamic_cast<SquareFrame*>(m_pAeFrame.get());
  if (doc == nullptr || square == nullptr || doc->m_bAeAreaDlgShown == 0) return false;
  Qt::CursorShape shape = Qt::ArrowCursor;
  if (square->pendingInvalid != 0) {
    viewport()->setCursor(Qt::ForbiddenCursor);
    return true;
  }
  switch (square->hitPart) {
    case 0: shape = Qt::SizeAllCursor; break;
    case 1: case 3: shape = Qt::SizeFDiagCursor; break;
    case 2: case 4: shape = Qt::SizeBDiagCursor; break;
    case 5: case 7: shape = Qt::SizeVerCursor; break;
    case 6: case 8: shape = Qt::SizeHorCursor; break;
    case -1: shape = Qt::ArrowCursor; break;
    default: return false;
  }
  viewport()->setCursor(shape);
  return true;
}

bool CZeloV5View::OnSetCursor() { return UpdateAeCursor() || CDevCtrlView::OnSetCursor(); }

void CZeloV5View::OnLButtonUp(uint32_t flags, POINT p) {
  const bool dragged = m_bDragging;
  CDevCtrlView::OnLButtonUp(flags, p);
  m_bDragging = false;
  if (!dragged || !m_pAeFrame) return;
  const POINT ip = control.ClientToImage(p, true);
  m_pAeFrame->HandleMouse(kShapeRelease, ShapePoint{ip.x, ip.y});
  CZeloV5Doc* doc = GetV5Document();
  if (doc == nullptr) return;
  int width = 0;
  int height = 0;
  if (doc->GetImageSize(&width, &height) && width > 0 && height > 0) {
    const RECT image = ImageClientRect(width, height);
    m_ptDragEnd = POINT{std::clamp(p.x, image.left, std::max(image.left, image.right - 1)),
                        std::clamp(p.y, image.top, std::max(image.top, image.bottom - 1))};
    if (m_ptDragEnd.x < m_ptDragStart.x) std::swap(m_ptDragEnd.x, m_ptDragStart.x);
    if (m_ptDragEnd.y < m_ptDragStart.y) std::swap(m_ptDragEnd.y, m_ptDragStart.y);
  }
  if (!doc->m_pAeAreaDlg || !doc->IsCameraConnected() || !AeInputs(*doc, width, height)) return;
  SendAeArea(*doc);
  RedrawImage(false);
}

void CZeloV5View::SendAeArea(CZeloV5Doc& doc) {
  int width = 0;
  int height = 0;
  if (!AeInputs(doc, width, height)) return;
  const ShapeRect r = m_pAeFrame->GetRect();
  AeAreaLimits limits{INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX, 1, INT32_MAX, 1, INT32_MAX};
  if (const auto& hook = AeLimitsHook()) limits = hook(doc);
  const CLiveDataVRot live(doc.GetRotationText() == "270", width, height, doc.m_strLiveInfo);
  const std::string text =
      ComputeAeAreaText(PixelRect{r.left, r.top, r.right, r.bottom}, doc.GetRotation(),
                        doc.flipLeftRight != 0, doc.flipTopBottom != 0, width, height, live, limits);
  if (text.empty()) return;
  doc.SetPhotoArea(text);
  if (doc.m_pAeAreaDlg) doc.m_pAeAreaDlg->Reload();
}

void FillQvTemplateKinds() {
  ZeloV5TemplateKind(kTmplZeloV5).createView = [] { return new CZeloV5View(); };
  DocKind& de5 = ZeloV5TemplateKind(kTmplQV5);
  de5.createDocument = [] { return std::make_unique<CQV5Doc>(); };
  de5.createFrame = [] { return new CQV5ChildFrame(); };
  de5.createView = [] { return new CQV5View(); };
  DocKind& da8 = ZeloV5TemplateKind(kTmplQV8);
  da8.createDocument = [] { return std::make_unique<CQV8Doc>(); };
  da8.createFrame = [] { return new CQV8ChildFrame(); };
  da8.createView = [] { return new CQV8View(); };
  DocKind& qv2 = ZeloV5TemplateKind(kTmplQV2);
  qv2.createDocument = [] { return std::make_unique<CQV2Doc>(); };
  qv2.createFrame = [] { return new CQV2ChildFrame(); };
  qv2.createView = [] { return new CQV2View(); };
}

}  // namespace pelmora
