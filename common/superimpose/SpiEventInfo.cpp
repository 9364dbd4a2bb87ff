#include "common/superimpose/SpiEventInfo.h"

namespace pelmora {

namespace gdi = platform::gdi;

void SpiEventInfo::SetColors() {
  lampColour = monochrome ? gdi::RGB(255, 255, 255) : gdi::RGB(255, 255, 0);
  frameColour = monochrome ? gdi::RGB(128, 128, 128) : gdi::RGB(0, 0, 0);
}

int SpiEventInfo::Draw(gdi::DC& dc) const {
  if (sizeIndex < 0 || sizeIndex > 2 || imageWidth <= 0 || imageHeight <= 0) return 0;
  static const int kCell[3] = {16, 24, 36};
  const int cell = kCell[sizeIndex];
  const gdi::RECT box{imageWidth - cell, 0, imageWidth, cell};
  dc.FillRect(box, gdi::CreateSolidBrush(frameColour));
  if (lampOn) {
    const gdi::Pen pen = gdi::CreatePen(gdi::PS_SOLID, 1, frameColour);
    const gdi::Brush brush = gdi::CreateSolidBrush(lampColour);
    const gdi::Pen* oldPen = dc.SelectObject(&pen);
    const gdi::Brush* oldBrush = dc.SelectObject(&brush);
    dc.Ellipse(box.left + 1, box.top + 1, box.right - 1, box.bottom - 1);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
  }
  return 0;
}

}  // namespace pelmora
