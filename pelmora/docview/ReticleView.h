#pragma once
// The reticle view: the image view that carries the coordinate measurement. While its document
// measures it draws the reticle at the origin and a numbered cross at every point of the shown
// frame, records a point for each click on the image and shows the pointer's coordinates and
// the colour under it.

#include "pelmora/docview/PosInView.h"

namespace pelmora {

class CReticleCustomDoc;

class CReticleView : public CPosInView {
  Q_OBJECT
 public:
  static constexpr int ID_SET_ORIGIN = 32917;
  static constexpr int ID_RESET_ORIGIN = 32918;

  explicit CReticleView(QWidget* parent = nullptr);

  void DrawOverlays(platform::gdi::DC& dc) override;
  virtual void ShowCursorCoordinates(double x, double y);
  void OnInitialUpdate() override;
  void OnActivateView(bool activate) override;

  void OnLButtonDown(uint32_t flags, POINT p) override;
  void OnMouseMove(uint32_t flags, POINT p) override;
  void OnRButtonDown(uint32_t flags, POINT p) override;

  // The document point of a window point: X to the right, Y upward from the bottom row.
  DPOINT ClientToDocument(const POINT& p) const;
  // The image point of a document point.
  DPOINT DocumentToImage(double x, double y) const;
  void MoveOrigin(double x, double y);
  void DrawPointMarkers(platform::gdi::DC& dc);
  static bool DrawCross(platform::gdi::DC& dc, const RECT& rect, const POINT& p, COLORREF colour);
  static void DrawPointLabel(platform::gdi::DC& dc, const RECT& rect, const POINT& p,
                             COLORREF colour, const std::string& text);

  CReticleCustomDoc* GetReticleDocument() const;

  // The image point at the centre of the view, and scrolling that centres an image point.
  POINT GetCenter() const { return GetViewCentre(); }
  void ScrollTo(int x, int y, bool redraw) { CentreOn(x, y, redraw); }
  // Back to a zoom code and scroll position saved before the image was fitted to the window.
  void SetZoomAndScroll(uint32_t zoomCode, int x, int y) {
    SetZoom(ZoomNumerator(zoomCode), ZoomDenominator(zoomCode), false);
    SetScrollPosition(x, y, true);
  }

  bool activeFlag = false;
  POINT lastRightClick{0, 0};
  // The colour the view read under the pointer last.
  COLORREF lastPixelColour = 0;

 protected:
  void EraseBackground(platform::gdi::DC& dc, const RECT& client) override;

 private:
  // Image pixels per screen pixel.
  double Scale() const;
};

}  // namespace pelmora
