#include "pelmora/docview/LuvexView.h"

#include <QMenu>

#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/docview/PlayThread.h"
#include "pelmora/docview/src/DocServices.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/FrameServices.h"
#include "platform/window/WindowTarget.h"
#include "ulvolib/image/BitmapUtil.h"

namespace pelmora {

namespace gdi = platform::gdi;
namespace pw = platform::window;

CLuvexView::CLuvexView(QWidget* parent) : CReticleView(parent) {
  cursorShapes[kToolHand] = Qt::OpenHandCursor;
  cursorShapes[kToolHandDragging] = Qt::ClosedHandCursor;
  cursorShapes[kToolZoom] = Qt::CrossCursor;
  toolMode = kToolPointer;
  control.crossCursor = false;
  if (AppOptions* options = DocOptions()) {
    dragToleranceX = options->zoom.rectModeX;
    dragToleranceY = options->zoom.rectModeY;
    clickTimerInterval = options->zoom.interval;
  } else {
    dragToleranceX = dragToleranceY = 8;
    clickTimerInterval = 200;
  }
  centreOnZoom = false;
  target_ = std::make_unique<pw::WindowTarget>([this](pw::UINT message, pw::WPARAM, pw::LPARAM) {
    return message == kRedrawFrame ? OnRedrawFrame() : pw::LRESULT{0};
  });
  OnCommandRange(33104, 33109, [this](int id) { OnDisplayCommand(id); });
}

CLuvexView::~CLuvexView() = default;

pw::TargetRef CLuvexView::Target() const { return target_->ref(); }

CLuvexDoc* CLuvexView::GetLuvexDocument() const { return dynamic_cast<CLuvexDoc*>(GetDocument()); }

CLuvexChildFrame* CLuvexView::GetChildFrame() const {
  return dynamic_cast<CLuvexChildFrame*>(FrameOfView(const_cast<CLuvexView*>(this)));
}

void CLuvexView::SetImage(gdi::HBITMAP bitmap) {
  int w = 0, h = 0;
  if (!ulvo::GetBitmapSize(bitmap, w, h) || w < 1 || h < 1) bitmap = nullptr;
  CReticleView::SetImage(bitmap);
}

uint32_t CLuvexView::DrawCurrentFrame() {
  CLuvexDoc* doc = GetLuvexDocument();
  std::shared_ptr<gdi::Bitmap> bitmap = doc ? doc->GetFrameBitmapShared() : nullptr;
  const uint32_t t0 = timeGetTime();
  bool sizeChanged = false;
  int w = 0, h = 0;
  if (ulvo::GetBitmapSize(bitmap.get(), w, h)) {
    if (w != lastFrameWidth || h != lastFrameHeight) {
      lastFrameWidth = static_cast<int16_t>(w);
      lastFrameHeight = static_cast<int16_t>(h);
      control.scrollX = 0;
      control.scrollY = 0;
      sizeChanged = true;
    }
    SetImageShared(std::move(bitmap));
  }
  RedrawImage(sizeChanged);
  const uint32_t t1 = timeGetTime();
  if (doc) doc->drawMs.store(t1 - t0);
  return t1 - t0;
}

pw::LRESULT CLuvexView::OnRedrawFrame() {
  try {
    DrawCurrentFrame();
  } catch (...) {
    // A failed draw leaves the previous picture; the statistics still follow.
  }
  if (CLuvexDoc* doc = GetLuvexDocument()) doc->ShowPlayStatistics();
  return 0;
}

int CLuvexView::SetZoomRatio(uint16_t numerator, uint16_t denominator, bool erase) {
  return SetZoom(numerator, denominator, erase);
}

void CLuvexView::GetZoom(uint16_t& numerator, uint16_t& denominator) const {
  numerator = control.numerator;
  denominator = control.denominator;
}

void CLuvexView::OnZoomChanged() {
  uint16_t n = 1, d = 1;
  GetZoom(n, d);
  if (CLuvexChildFrame* frame = GetChildFrame()) frame->ShowZoomPercent(n * 100 / (d ? d : 1));
}

void CLuvexView::OnRectZoomDone() {
  toolMode = kToolZoom;
  control.crossCursor = true;
  OnZoomChanged();
}

void CLuvexView::OnUpdate(CView*, std::intptr_t) { DrawCurrentFrame(); }

void CLuvexView::OnInitialUpdate() {
  CReticleView::OnInitialUpdate();
  if (CLuvexDoc* doc = GetLuvexDocument()) {
    doc->CreatePlayThread();
    doc->AttachWaveData();
  }
}

void CLuvexView::ShowDisplayMenu(uint32_t, int x, int y) {
  CLuvexDoc* doc = GetLuvexDocument();
  if (!doc || doc->IsMeasuring() || toolMode == kToolZoom || doc->IsPlayActive()) return;
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("id473"));
  const char* texts[3] = {"Original", "Over exposure", "Exposure color"};
  for (int i = 0; i < 3; ++i) {
    QAction* action = menu.addAction(QString::fromLatin1(texts[i]));
    action->setCheckable(true);
    action->setChecked(doc->exposureDisplay == i);
    action->setData(33104 + i);
  }
  if (QAction* chosen = menu.exec(viewport()->mapToGlobal(QPoint(x, y)))) {
    OnDisplayCommand(chosen->data().toInt());
  }
}

void CLuvexView::OnDisplayCommand(int id) {
  CLuvexDoc* doc = GetLuvexDocument();
  if (!doc) return;
  FrameWaitCursor wait(DocFrameServices());
  int mode = 0;
  bool all = false;
  switch (id) {
    case 33105: mode = 1; break;
    case 33106: mode = 2; break;
    case 33107: all = true; break;
    case 33108: mode = 1; all = true; break;
    case 33109: mode = 2; all = true; break;
    default: break;
  }
  if (all) CLuvexDoc::SetExposureDisplayAll(mode);
  else doc->SetExposureDisplay(mode);
  doc->OnExposureDisplayChanged();
}

void CLuvexView::OnRButtonDown(uint32_t flags, POINT p) {
  ShowDisplayMenu(flags, p.x, p.y);
  CReticleView::OnRButtonDown(flags, p);
}

bool CLuvexView::OnMouseWheel(uint32_t flags, int16_t delta, POINT p) {
  if (displayMode != kDisplayNormal) {
    if (CLuvexChildFrame* frame = GetChildFrame()) frame->OnFullScreen();
  }
  const int32_t remembered = toolMode;
  toolMode = kToolZoom;
  control.crossCursor = true;
  if (delta < 0) {
    CPosInView::OnRButtonDown(flags, p);
    CPosInView::OnRButtonUp(flags, p);
  } else {
    CPosInView::OnLButtonDown(flags | MK_LBUTTON, p);
    CPosInView::OnLButtonUp(flags, p);
  }
  toolMode = remembered;
  control.crossCursor = remembered == kToolZoom;
  return false;
}

void CLuvexView::OnMButtonDown(uint32_t flags, POINT p) {
  CLuvexChildFrame* frame = GetChildFrame();
  if (!frame || !frame->IsBarControlEnabled(1045)) return;
  if (toolMode != kToolHand && toolMode != kToolHandDragging) frame->ToggleHandTool();
  CPosInView::OnLButtonDown(flags, p);
}

void CLuvexView::OnMButtonUp(uint32_t flags, POINT p) {
  CLuvexChildFrame* frame = GetChildFrame();
  if (!frame || !frame->IsBarControlEnabled(1045)) return;
  frame->ToggleHandTool();
  CPosInView::OnLButtonUp(flags, p);
}

}  // namespace pelmora
