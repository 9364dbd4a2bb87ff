#pragma once
// The scrolling image view: shows one frame bitmap at one of 31 zoom steps (16:1 ... 1:1 ...
// 1:16) or fitted to the window, scrolls it, paints it through a back buffer so that overlays
// drawn by derived views do not flicker, and offers the mouse tools (zoom, hand, area zoom,
// pointer, region selection).

#include <QAbstractScrollArea>

#include <cstdint>
#include <memory>
#include <vector>

#include "pelmora/docview/BmpDspControl.h"
#include "pelmora/docview/Document.h"

class QScrollBar;
class QTimer;

namespace pelmora {

class CPosInView : public QAbstractScrollArea, public CView {
  Q_OBJECT
 public:
  // Tool modes.
  enum ToolMode : int32_t {
    kToolNone = 0,
    kToolZoom = 1,
    kToolHand = 2,
    kToolHandDragging = 3,
    kToolAreaZoom = 4,
    kToolZoomRect = 5,
    kToolPointer = 6,
    kToolRegion = 7,
    kToolRegionDragging = 8,
  };
  // Display modes.
  enum DisplayMode : int32_t { kDisplayNormal = 0, kDisplayFit = 1, kDisplayFitFrame = 2 };
  // Key flags of mouse messages.
  static constexpr uint32_t MK_LBUTTON = 1;
  static constexpr uint32_t MK_RBUTTON = 2;
  static constexpr uint32_t MK_MBUTTON = 0x10;
  // Scroll-bar codes.
  enum ScrollCode : int {
    SB_LINEUP = 0, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN, SB_THUMBPOSITION, SB_THUMBTRACK,
    SB_TOP, SB_BOTTOM, SB_ENDSCROLL
  };

  explicit CPosInView(QWidget* parent = nullptr);
  ~CPosInView() override;

  QWidget* GetWidget() override { return this; }
  // The whole image at the current zoom plus this view's border (and the frame extras the view
  // asks for); the scroll area's default when there is no image.
  QSize sizeHint() const override;

  // --- virtual operations ---
  virtual void SetImage(platform::gdi::HBITMAP bitmap);
  // Shows a bitmap shared with its document: it stays alive while this view draws it.
  void SetImageShared(std::shared_ptr<platform::gdi::Bitmap> bitmap);
  virtual void GetExtraFrameSize(int& width, int& height) const { width = height = 0; }
  virtual void DrawOverlays(platform::gdi::DC& dc) = 0;
  virtual void OnZoomChanged() {}
  virtual void OnRectZoomDone() { OnZoomChanged(); }

  // --- mouse and window handlers (window coordinates) ---
  virtual void OnLButtonDown(uint32_t flags, POINT p);
  virtual void OnLButtonUp(uint32_t flags, POINT p);
  virtual void OnRButtonDown(uint32_t flags, POINT p);
  virtual void OnRButtonUp(uint32_t flags, POINT p);
  virtual void OnMouseMove(uint32_t flags, POINT p);
  // Whether the point lies within the drag tolerance of the press point, across or down.
  bool PtInBand(const POINT& p) const;
  virtual bool OnMouseWheel(uint32_t flags, int16_t delta, POINT p);
  virtual void OnSize(int cx, int cy);
  virtual void OnHScroll(int code, int position);
  virtual void OnVScroll(int code, int position);
  virtual bool OnSetCursor();
  virtual void OnTimer(int id);

  // --- operations ---
  int SetZoom(uint16_t numerator, uint16_t denominator, bool erase);
  void ZoomIn();
  void ZoomOut();
  void ZoomInAt(int x, int y);
  void ZoomOutAt(int x, int y);
  void SetZoomAt(int x, int y, uint32_t code);
  void FitToWindow();
  void FitFrameToImage();
  void SetScrollPosition(int x, int y, bool redraw);
  void ScrollPointTo(int ix, int iy, int wx, int wy, bool redraw);
  void CentreOn(int ix, int iy, bool redraw = true);
  POINT GetViewCentre() const;
  int UpdateScrollSizes();
  void UpdateScrollBars(bool redraw);
  void RedrawImage(bool erase);
  // The same under the name the frame's zoom commands use.
  void RepaintImage(bool erase) { RedrawImage(erase); }
  POINT SnapToImage(const POINT& p) const;
  POINT ClampToLimits(const POINT& p) const;
  bool UpdateCursor(const POINT& p);
  void StartClickTimer();
  void StopClickTimer();
  bool IsClickTimerRunning() const;
  // The zoom code of a rectangle zoom and the image point it centres on.
  uint32_t ComputeRectZoom(int x1, int y1, int x2, int y2, POINT& centre) const;
  POINT ComputePanScroll(const POINT& press, const POINT& current) const;
  static void InitZoomSteps(std::vector<uint32_t>& steps);

  // --- state read and written by derived views and frames ---
  std::vector<uint32_t> zoomSteps;
  int32_t toolMode = kToolNone;
  int32_t displayMode = kDisplayNormal;
  CReticleControl control;
  POINT pressPoint;
  POINT rightPressPoint;
  COLORREF rubberBandColour = 0x0000FF;
  int32_t dragToleranceX = 1;
  int32_t dragToleranceY = 1;
  RECT regionRect;
  bool cursorSet = false;
  bool zoomBusy = false;
  RECT limitRect;
  bool centreOnZoom = true;
  int clickTimerInterval = 0;
  // Cursors of the tools (Qt cursor shapes).
  int cursorShapes[9];
  int currentCursor = -1;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void scrollContentsBy(int dx, int dy) override {}
  // Fills the background before the image is drawn (when erasing).
  virtual void EraseBackground(platform::gdi::DC& dc, const RECT& client);
  // The middle button's handlers; the base does nothing.
  virtual void OnMButtonDown(uint32_t flags, POINT p) {}
  virtual void OnMButtonUp(uint32_t flags, POINT p) {}
  static uint32_t KeyFlags(Qt::MouseButtons buttons);
  bool leftHeld_ = false;

 private:
  void CreateBackBuffer(int cx, int cy);
  int ScrollFromBar(QScrollBar* bar, int code, int position, int imageExtent, int clientExtent) const;
  void AfterBarScroll(int code);
  int BitmapWidth() const;
  int BitmapHeight() const;

  platform::gdi::BitmapPtr backBuffer_;
  std::shared_ptr<platform::gdi::Bitmap> shared_;
  RECT rubberBand_;
  bool rubberBandShown_ = false;
  QTimer* clickTimer_ = nullptr;
  bool captured_ = false;
  bool scrollingFromBar_ = false;
};

}  // namespace pelmora
