#pragma once
// CZeloView: the view of a JD camera document. Live images arrive decimated and are enlarged by
// the document's live magnification, so the view keeps its zoom ratio in the document, offers
// zoom steps that fit the magnification, reports cursor positions in full-frame pixels and
// draws a mark at the image centre when the document asks for it. It is a camera view: a right
// click shows the camera's "Live Image" menu.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "pelmora/devdoc/DevCtrlView.h"

namespace pelmora {

class CZeloDoc;

class CZeloView : public CDevCtrlView {
 public:
  static constexpr size_t kZoomStepCount = 31;
  using ZoomStepList = std::array<uint32_t, kZoomStepCount>;
  // The zoom steps for live magnification 2 and 4 (largest enlargement first).
  static const ZoomStepList& ZoomStepsX2();
  static const ZoomStepList& ZoomStepsX4();
  // The magnification a step list was made for: its first entry shifted right by 20 bits.
  static int StepListMagnification(const std::vector<uint32_t>& steps);
  // The image point of the centre mark for an image of w × h, the rotation and the flips.
  static POINT CentreMarkPoint(int w, int h, int rotation, bool topBottom, bool leftRight);

  explicit CZeloView(QWidget* parent = nullptr);

  CZeloDoc* GetZeloDocument() const;
  void OnUpdate(CView* sender, std::intptr_t hint) override;
  void SetImage(platform::gdi::HBITMAP bitmap) override;
  void DrawOverlays(platform::gdi::DC& dc) override;
  void ShowCursorCoordinates(double x, double y) override;
  void ShowCursorPosition(double x, double y) { ShowCursorCoordinates(x, y); }
  // Zooms to numerator × magnification over denominator, keeping the ratio (reduced to 1/n
  // when the denominator is a multiple of the numerator) in the document; 0 when nothing
  // changed.
  int SetZoom(int numerator, int denominator, bool redraw);
  int SetZoomRatio(uint16_t numerator, uint16_t denominator, bool erase) override {
    return SetZoom(numerator, denominator, erase);
  }
  // The control's zoom with the denominator times the magnification, kept in the document.
  void GetZoom(uint16_t& numerator, uint16_t& denominator) const override;
  // Replaces the zoom steps by the list of the document's magnification; the number of steps.
  int RefreshZoomSteps();
  // The view's zoom steps become the list; an empty list gives the default steps.
  void SetZoomSteps(std::span<const uint32_t> steps);

 private:
  int Magnification() const;
};

}  // namespace pelmora
