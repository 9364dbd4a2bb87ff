// Rectangles of the live image that the camera view draws: the recorded frame within the
// sensor image, the camera's photo area, the image size and the label box.
#include <algorithm>
#include <cstdio>

#include "pelmora/camdocs/v5/LiveGeometry.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"

namespace pelmora {

namespace {

ImageTurn DocumentTurn(const CZeloV5Doc& doc) {
  return {doc.GetRotation(), doc.flipLeftRight != 0, doc.flipTopBottom != 0};
}

}  // namespace

bool CZeloV5Doc::GetSensorFrameRect(const std::string& liveInfo, int32_t imageWidth,
                                    int32_t imageHeight, PixelRect& out) {
  long width = 0;
  long height = 0;
  if (std::sscanf(GetFrameSizeText().c_str(), "%ldx%ld", &width, &height) != 2) return false;
  return SensorFrameRect(ReadLiveFrameGeometry(liveInfo), width, height, imageWidth, imageHeight,
                         DocumentTurn(*this), out);
}

bool CZeloV5Doc::GetLivePhotoAreaRect(const std::string& liveInfo, int32_t imageWidth,
                                      int32_t imageHeight, PixelRect& out) {
  if (!IsCameraConnected()) return false;
  return PhotoAreaRect(ReadLiveFrameGeometry(liveInfo), GetPhotoAreaText(), imageWidth,
                       imageHeight, DocumentTurn(*this), false, out);
}

bool CZeloV5Doc::GetLivePhotoAreaRectRounded(const std::string& liveInfo, int32_t imageWidth,
                                             int32_t imageHeight, PixelRect& out) {
  if (!IsCameraConnected()) return false;
  return PhotoAreaRect(ReadLiveFrameGeometry(liveInfo), GetPhotoAreaText(), imageWidth,
                       imageHeight, DocumentTurn(*this), true, out);
}

bool CZeloV5Doc::GetImageSize(int* w, int* h) const {
  auto* self = const_cast<CZeloV5Doc*>(this);
  const ZeloV5DocHosts& hosts = CurrentZeloV5DocHosts();
  if (self->IsMultiChipSelect() && hosts.combinedImageSize) {
    int width = 0;
    int height = 0;
    if (!hosts.combinedImageSize(*self, width, height)) return false;
    if (w) *w = width;
    if (h) *h = height;
    return true;
  }
  return CDevCtlDoc::GetImageSize(w, h);
}

void CZeloV5Doc::AddMeasurePoint(int32_t x, int32_t y, COLORREF colour) {
  AddPoint(static_cast<double>(x), static_cast<double>(y), colour);
}

bool CZeloV5Doc::GetMeasurePoints(int& selected, std::list<CPointData>& points) {
  points.clear();
  return GetFramePoints(&selected, &points);
}

PixelRect CZeloV5Doc::DrawLabelBox(platform::gdi::DC& dc, int x, int y, int availableWidth,
                                   int availableHeight) const {
  namespace gdi = platform::gdi;
  const int width = std::min(kLabelBoxWidth, availableWidth + 1);
  const int height = std::min(kLabelBoxHeight, availableHeight + 1);
  gdi::RECT box{x, y, x + width, y + height};
  dc.FillRect(box, gdi::CreateSolidBrush(m_labelBackColour));
  const gdi::Font font = gdi::CreateFont(kLabelBoxHeight, 0, 0, 0, gdi::FW_SEMIBOLD, false, false,
                                         false, gdi::DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  const gdi::Font* previous = dc.SelectObject(&font);
  const int previousMode = dc.SetBkMode(gdi::TRANSPARENT);
  const gdi::COLORREF previousColour = dc.SetTextColor(m_labelTextColour);
  dc.DrawText(m_strVideoMag, box, gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
  dc.SetTextColor(previousColour);
  dc.SetBkMode(previousMode);
  if (previous != nullptr) dc.SelectObject(previous);
  return {x, y, x + width, y + height};
}

}  // namespace pelmora
