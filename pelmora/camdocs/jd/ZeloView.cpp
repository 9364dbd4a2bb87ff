// The JD camera view: zoom steps by live magnification, the zoom ratio kept in the document,
// full-frame cursor positions and the centre mark.
#include "pelmora/camdocs/jd/ZeloView.h"

#include "pelmora/camdocs/jd/ZeloDoc.h"

namespace pelmora {
namespace {

CZeloView::ZoomStepList MakeZoomSteps(int magnification) {
  CZeloView::ZoomStepList steps{};
  size_t i = 0;
  // m × 16 down to m × 1 (m the magnification), then m/2, then m/3 ... m/16.
  for (int n = 16; n >= 1; --n) steps[i++] = MakeZoomCode(static_cast<uint16_t>(n * magnification), 1);
  steps[i++] = MakeZoomCode(static_cast<uint16_t>(magnification / 2), 1);
  for (int d = 3; d <= 16; ++d)
    steps[i++] = MakeZoomCode(static_cast<uint16_t>(magnification), static_cast<uint16_t>(d));
  return steps;
}

}  // namespace

const CZeloView::ZoomStepList& CZeloView::ZoomStepsX2() {
  static const ZoomStepList steps = MakeZoomSteps(2);
  return steps;
}

const CZeloView::ZoomStepList& CZeloView::ZoomStepsX4() {
  static const ZoomStepList steps = MakeZoomSteps(4);
  return steps;
}

int CZeloView::StepListMagnification(const std::vector<uint32_t>& steps) {
  return steps.empty() ? 0 : static_cast<int>(steps.front() >> 20);
}

POINT CZeloView::CentreMarkPoint(int w, int h, int rotation, bool topBottom, bool leftRight) {
  POINT p{static_cast<int32_t>(w * 0.5), static_cast<int32_t>(h * 0.5)};
  if (rotation == 180 || rotation == 270) p = POINT{w - p.x, h - p.y};
  if (topBottom) p.y = h - p.y;
  if (leftRight) p.x = w - p.x;
  return p;
}

CZeloView::CZeloView(QWidget* parent) : CDevCtrlView(parent) {}

CZeloDoc* CZeloView::GetZeloDocument() const { return dynamic_cast<CZeloDoc*>(GetLuvexDocument()); }

int CZeloView::Magnification() const {
  const CZeloDoc* doc = GetZeloDocument();
  return doc != nullptr && doc->m_nLiveMagnification > 0 ? doc->m_nLiveMagnification : 1;
}

void CZeloView::OnUpdate(CView*, std::intptr_t) {
  CZeloDoc* doc = GetZeloDocument();
  int w = 0, h = 0;
  if (doc == nullptr || !doc->GetImageSize(&w, &h)) return;
  const bool sizeChanged = w != lastFrameWidth || h != lastFrameHeight;
  DrawCurrentFrame();
  if (displayMode != kDisplayFit) SetZoom(doc->m_nZoomNumerator, doc->m_nZoomDenominator, false);
  doc->ApplyPendingReticle();
  control.Redraw(viewport(), sizeChanged);
  if (sizeChanged && displayMode == kDisplayFit && isActiveWindow()) OnZoomChanged();
}

void CZeloView::SetImage(platform::gdi::HBITMAP bitmap) {
  CDevCtrlView::SetImage(bitmap);
  const CZeloDoc* doc = GetZeloDocument();
  if (doc != nullptr && displayMode != kDisplayFit)
    SetZoom(doc->m_nZoomNumerator, doc->m_nZoomDenominator, true);
}

void CZeloView::DrawOverlays(platform::gdi::DC& dc) {
  CDevCtrlView::DrawOverlays(dc);
  CZeloDoc* doc = GetZeloDocument();
  int w = 0, h = 0;
  if (doc == nullptr || doc->m_bCentreMark == 0 || !doc->GetImageSize(&w, &h)) return;
  RECT source, destination;
  if (!control.GetDrawRects(source, destination)) return;
  const POINT centre = CentreMarkPoint(w, h, doc->GetRotation(), doc->flipTopBottom != 0,
                                       doc->flipLeftRight != 0);
  const POINT at = control.ImageToClient(centre, true);
  const COLORREF own = control.reticleColour;
  control.reticleColour = CurrentZeloLiveOptions().centreMarkColour;
  control.DrawReticleAt(dc, at);
  control.reticleColour = own;
}

void CZeloView::ShowCursorCoordinates(double x, double y) {
  const int m = Magnification();
  CDevCtrlView::ShowCursorCoordinates(x * m, y * m);
}

int CZeloView::SetZoom(int numerator, int denominator, bool redraw) {
  RefreshZoomSteps();
  if (numerator <= 0 || denominator <= 0 || numerator > 0xFFFF || denominator > 0xFFFF) return 0;
  const int m = Magnification();
  const uint32_t wanted = MakeZoomCode(static_cast<uint16_t>(numerator * m), static_cast<uint16_t>(denominator));
  if (ZoomRatio(wanted) == ZoomRatio(control.ZoomCode())) return 0;
  if (denominator % numerator == 0) {
    denominator /= numerator;
    numerator = 1;
  }
  if (CZeloDoc* doc = GetZeloDocument()) {
    doc->m_nZoomNumerator = static_cast<int16_t>(numerator);
    doc->m_nZoomDenominator = static_cast<int16_t>(denominator);
  }
  return CPosInView::SetZoom(static_cast<uint16_t>(numerator * m), static_cast<uint16_t>(denominator), redraw);
}

void CZeloView::GetZoom(uint16_t& numerator, uint16_t& denominator) const {
  CDevCtrlView::GetZoom(numerator, denominator);
  denominator = static_cast<uint16_t>(denominator * Magnification());
  if (CZeloDoc* doc = GetZeloDocument()) {
    doc->m_nZoomNumerator = static_cast<int16_t>(numerator);
    doc->m_nZoomDenominator = static_cast<int16_t>(denominator);
  }
}

int CZeloView::RefreshZoomSteps() {
  if (zoomSteps.empty()) return 0;
  if (zoomSteps.size() != kZoomStepCount) return static_cast<int>(zoomSteps.size());
  const int listMagnification = StepListMagnification(zoomSteps);
  const int m = Magnification();
  auto known = [](int v) { return v == 1 || v == 2 || v == 4; };
  if (known(listMagnification) && known(m) && listMagnification != m) {
    if (m == 1) SetZoomSteps({});
    else SetZoomSteps(m == 2 ? ZoomStepsX2() : ZoomStepsX4());
  }
  return static_cast<int>(zoomSteps.size());
}

void CZeloView::SetZoomSteps(std::span<const uint32_t> steps) {
  if (steps.empty()) InitZoomSteps(zoomSteps);
  else zoomSteps.assign(steps.begin(), steps.end());
}

}  // namespace pelmora
