#include "pelmora/docview/ReticleView.h"

#include <QMenu>

#include <list>

#include "pelmora/docview/ReticleDoc.h"
#include "pelmora/docview/src/DocServices.h"
#include "pelmora/shell/FrameServices.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace gdi = platform::gdi;

CReticleView::CReticleView(QWidget* parent) : CPosInView(parent) {
  OnCommand(ID_SET_ORIGIN, [this](int) {
    CReticleCustomDoc* doc = GetReticleDocument();
    if (!doc || !doc->IsMeasuring()) return;
    const DPOINT d = ClientToDocument(lastRightClick);
    MoveOrigin(d.x, d.y);
  });
  OnCommand(ID_RESET_ORIGIN, [this](int) {
    CReticleCustomDoc* doc = GetReticleDocument();
    if (!doc || !doc->IsMeasuring()) return;
    MoveOrigin(0, 0);
  });
}

CReticleCustomDoc* CReticleView::GetReticleDocument() const {
  return dynamic_cast<CReticleCustomDoc*>(GetDocument());
}

double CReticleView::Scale() const {
  const int16_t num = static_cast<int16_t>(control.numerator);
  const int16_t den = static_cast<int16_t>(control.denominator);
  return num == 0 ? 1.0 : static_cast<double>(den) / num;
}

DPOINT CReticleView::ClientToDocument(const POINT& p) const {
  const DPOINT i = control.ClientToImageReal(DPOINT{static_cast<double>(p.x), static_cast<double>(p.y)}, true);
  int w = 0, h = 0;
  if (CReticleCustomDoc* doc = GetReticleDocument()) doc->GetImageSize(&w, &h);
  return DPOINT{i.x, h - Scale() - i.y};
}

DPOINT CReticleView::DocumentToImage(double x, double y) const {
  int w = 0, h = 0;
  if (CReticleCustomDoc* doc = GetReticleDocument()) doc->GetImageSize(&w, &h);
  return DPOINT{x, h - Scale() - y};
}

void CReticleView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  UpdateScrollSizes();
  if (IFrameServices* frame = DocFrameServices()) {
    frame->SetCursorPosition(0, 0);
    frame->SetPixelColor(0);
  }
  SetZoom(1, 1, false);
}

void CReticleView::OnActivateView(bool activate) { activeFlag = activate; }

void CReticleView::ShowCursorCoordinates(double x, double y) {
  if (IFrameServices* frame = DocFrameServices()) frame->SetCursorPosition(x, y);
}

void CReticleView::MoveOrigin(double x, double y) {
  CReticleCustomDoc* doc = GetReticleDocument();
  if (!doc) return;
  doc->SetOriginX(x);
  doc->SetOriginY(y);
  const double pair[2] = {x, y};
  doc->SetReferencePoint(pair);
  control.Redraw(viewport(), true);
}

void CReticleView::OnLButtonDown(uint32_t flags, POINT p) {
  CReticleCustomDoc* doc = GetReticleDocument();
  if (!doc || !doc->IsMeasuring()) {
    CPosInView::OnLButtonDown(flags, p);
    return;
  }
  if (!control.IsPointInImage(p)) return;
  const DPOINT d = ClientToDocument(p);
  doc->AddPoint(d.x - doc->GetOriginX(), d.y - doc->GetOriginY(), lastPixelColour);
}

void CReticleView::OnMouseMove(uint32_t flags, POINT p) {
  CReticleCustomDoc* doc = GetReticleDocument();
  if (doc) {
    const DPOINT d = ClientToDocument(p);
    const double x = d.x - doc->GetOriginX();
    const double y = d.y - doc->GetOriginY();
    if (doc->IsMeasuring()) doc->ShowCursorPoint(x, y);
    // The colour under the pointer, read from the picture the view shows.
    COLORREF colour = 0;
    if (control.IsPointInImage(p)) {
      const POINT i = control.ClientToImage(p, true);
      if (auto* bitmap = control.Bitmap(); bitmap && i.x >= 0 && i.y >= 0 &&
                                           i.x < bitmap->width() && i.y < bitmap->height()) {
        const gdi::Dib& dib = bitmap->dib();
        colour = dib.pixel(i.x, i.y);
      }
    }
    lastPixelColour = colour;
    if (IFrameServices* frame = DocFrameServices()) frame->SetPixelColor(colour);
    ShowCursorCoordinates(x, y);
  }
  CPosInView::OnMouseMove(flags, p);
}

void CReticleView::OnRButtonDown(uint32_t flags, POINT p) {
  CReticleCustomDoc* doc = GetReticleDocument();
  if (!doc || !doc->IsMeasuring()) {
    CPosInView::OnRButtonDown(flags, p);
    return;
  }
  if (!control.IsPointInImage(p)) return;
  lastRightClick = p;
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("id297"));
  QAction* set = menu.addAction(QString::fromStdString(LoadString(ID_SET_ORIGIN)));
  QAction* reset = menu.addAction(QString::fromStdString(LoadString(ID_RESET_ORIGIN)));
  QAction* chosen = menu.exec(viewport()->mapToGlobal(QPoint(p.x, p.y)));
  if (chosen == set) OnCmdMsg(ID_SET_ORIGIN, nullptr);
  else if (chosen == reset) OnCmdMsg(ID_RESET_ORIGIN, nullptr);
}

void CReticleView::EraseBackground(gdi::DC& dc, const RECT& client) {
  dc.FillSolidRect(client, gdi::RGB(180, 180, 180));
}

void CReticleView::DrawOverlays(gdi::DC& dc) {
  CReticleCustomDoc* doc = GetReticleDocument();
  if (!doc || !doc->IsMeasuring()) return;
  const DPOINT origin = DocumentToImage(doc->GetOriginX(), doc->GetOriginY());
  const POINT c = control.ImageToClientReal(origin, true);
  control.reticleColour = doc->AxisColour();
  control.DrawReticleAt(dc, c);
  DrawPointMarkers(dc);
}

void CReticleView::DrawPointMarkers(gdi::DC& dc) {
  CReticleCustomDoc* doc = GetReticleDocument();
  if (!doc) return;
  int selected = -1;
  std::list<CPointData> points;
  doc->GetFramePoints(&selected, &points);
  RECT s, d;
  if (!control.GetDrawRects(s, d)) return;
  bool held = false;
  POINT heldPoint{};
  std::string heldText;
  int index = 0;
  for (const CPointData& point : points) {
    const int row = index++;
    if (point.GetStatus() != CPointData::kValid) continue;
    const DPOINT image = DocumentToImage(point.GetX() + point.GetX0(), point.GetY() + point.GetY0());
    const POINT client = control.ImageToClientReal(image, true);
    if (row == selected) {
      held = true;
      heldPoint = client;
      heldText = point.GetNumberText();
      continue;
    }
    if (DrawCross(dc, d, client, doc->OtherColour())) {
      DrawPointLabel(dc, d, client, doc->OtherColour(), point.GetNumberText());
    }
  }
  if (held && DrawCross(dc, d, heldPoint, doc->SelectedColour())) {
    DrawPointLabel(dc, d, heldPoint, doc->SelectedColour(), heldText);
  }
}

bool CReticleView::DrawCross(gdi::DC& dc, const RECT& r, const POINT& p, COLORREF colour) {
  dc.SetBkMode(gdi::TRANSPARENT);
  if (p.x < r.left || p.x > r.right || p.y < r.top || p.y > r.bottom) return false;
  const gdi::Pen pen = gdi::CreatePen(gdi::PS_SOLID, 1, colour);
  const gdi::Pen* old = dc.SelectObject(&pen);
  dc.MoveTo(p.x, std::max(p.y - 8, r.top));
  dc.LineTo(p.x, std::min(p.y + 9, r.bottom + 1));
  dc.MoveTo(std::max(p.x - 8, r.left), p.y);
  dc.LineTo(std::min(p.x + 9, r.right + 1), p.y);
  dc.SelectObject(old);
  return true;
}

void CReticleView::DrawPointLabel(gdi::DC& dc, const RECT& r, const POINT& p, COLORREF colour,
                                  const std::string& text) {
  RECT box{std::max(p.x + 4, r.left), std::max(p.y - 18, r.top), std::min(p.x + 16, r.right),
           std::min(p.y - 2, r.bottom)};
  dc.FillRect(box, gdi::CreateSolidBrush(colour));
  const COLORREF previousText = dc.SetTextColor(~colour & 0xFFFFFF);
  const int previousMode = dc.SetBkMode(gdi::TRANSPARENT);
  const gdi::Font font = gdi::CreateFont(-11, 0, 0, 0, gdi::FW_NORMAL, false, false, false,
                                         gdi::ANSI_CHARSET, 2, 0, 0, 0, "Arial");
  const gdi::Font* old = dc.SelectObject(&font);
  dc.DrawText(text, box, gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE | gdi::DT_END_ELLIPSIS);
  dc.SelectObject(old);
  dc.SetBkMode(previousMode);
  dc.SetTextColor(previousText);
}

}  // namespace pelmora
