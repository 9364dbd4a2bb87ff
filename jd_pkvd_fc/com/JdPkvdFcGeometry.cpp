// Rectangles, pixels and the conversion angle. Rectangles and points given to the server are
// in the displayed orientation (after the sensor rotation); the server maps them to the
// sensor's before it hands them to the converter.
#include <utility>

#include "jd_pkvd_fc/com/JdPkvdFc.h"
#include "jd_pkvd_fc/com/src/PointMapping.h"
#include "jd_pkvd_fc/com/src/ServerError.h"
#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/pkvd/BaseFsz.h"
#include "jd_pkvd_fc/pkvd/BaseGen.h"

namespace jd_pkvd_fc {

namespace {

void Order(Point16& a, Point16& b) {
  if (a.x > b.x) std::swap(a.x, b.x);
  if (a.y > b.y) std::swap(a.y, b.y);
}

}  // namespace

// Frame width and height as displayed, and (W, H) of the displayed orientation.
void CJdPkvdFc::FrameSize(int& width, int& height) const {
  width = CurrentFsz()->GetDispWidth();
  height = CurrentFsz()->GetDispHeight();
}

void CJdPkvdFc::DisplayedSize(int& w, int& h) const {
  FrameSize(w, h);
  const int r = m_converter->baseRotate;
  if (r == 90 || r == 270) std::swap(w, h);
}

Point16 CJdPkvdFc::ToSensor(Point16 p) const {
  const int r = m_converter->baseRotate;
  if (r == 0) return p;
  int fw = 0, fh = 0;
  FrameSize(fw, fh);
  return DisplayToFrame(r, fw, fh, p);
}

void CJdPkvdFc::CheckRect(int16_t left, int16_t top, int16_t right, int16_t bottom, int line) const {
  int W = 0, H = 0;
  DisplayedSize(W, H);
  if (left < 0 || left >= W) RaiseServerError(line, kErrNotInitialized, "Offset-X range error.");
  if (top < 0 || top >= H) RaiseServerError(line, kErrNotInitialized, "Offset-Y range error.");
  if (left >= right || right >= W) RaiseServerError(line, kErrNotInitialized, "Size-X range error.");
  if (top >= bottom || bottom >= H) RaiseServerError(line, kErrNotInitialized, "Size-Y range error.");
}

// The alignment a rectangle must keep: offsets and sizes of `xStep` columns and `yStep` rows;
// with `edges` a size reaching the frame's right or bottom edge is free.
void CJdPkvdFc::CheckAlignment(int16_t left, int16_t top, int16_t right, int16_t bottom, int xStep,
                               int yStep, bool edges, int line) const {
  int W = 0, H = 0;
  DisplayedSize(W, H);
  if (left % xStep != 0) RaiseServerError(line, kErrNotInitialized, "Offset-X alignment error.");
  if (top % yStep != 0) RaiseServerError(line, kErrNotInitialized, "Offset-Y alignment error.");
  if ((right - left + 1) % xStep != 0 && !(edges && right == W - 1))
    RaiseServerError(line, kErrNotInitialized, "Size-X alignment error.");
  if ((bottom - top + 1) % yStep != 0 && !(edges && bottom == H - 1))
    RaiseServerError(line, kErrNotInitialized, "Size-Y alignment error.");
}

HRESULT CJdPkvdFc::SetConvertRect(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  RequireOpen(__LINE__);
  CheckRect(left, top, right, bottom, __LINE__);
  CheckAlignment(left, top, right, bottom, 4, 4, true, __LINE__);
  Point16 a{left, top}, b{right, bottom};
  if (m_converter->baseRotate != 0) {
    a = ToSensor(a);
    b = ToSensor(b);
    Order(a, b);
  }
  m_converter->SetConvOffs(a.x, a.y);
  m_converter->SetConvSize(b.x - a.x + 1, b.y - a.y + 1);
  return S_OK;
}

HRESULT CJdPkvdFc::GetConvertRect(int16_t* left, int16_t* top, int16_t* right, int16_t* bottom) {
  RequireOpen(__LINE__);
  int x = 0, y = 0, w = 0, h = 0;
  m_converter->GetConvOffs(x, y);
  m_converter->GetConvSize(w, h);
  Point16 a{static_cast<int16_t>(x), static_cast<int16_t>(y)};
  Point16 b{static_cast<int16_t>(x + w - 1), static_cast<int16_t>(y + h - 1)};
  // Both corners mapped back exactly as SetConvertRect mapped them to the sensor.
  if (const int r = m_converter->baseRotate; r != 0) {
    int fw = 0, fh = 0;
    FrameSize(fw, fh);
    for (Point16* p : {&a, &b}) *p = FrameToDisplay(r, fw, fh, *p);
    Order(a, b);
  }
  if (left) *left = a.x;
  if (top) *top = a.y;
  if (right) *right = b.x;
  if (bottom) *bottom = b.y;
  return S_OK;
}

HRESULT CJdPkvdFc::SetCuttingRect(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  RequireOpen(__LINE__);
  CheckRect(left, top, right, bottom, __LINE__);
  const BaseGen* gen = CurrentGen();
  const bool jdt4 = !IsLayout3200OrMedia() && gen && BaseGen::IsJdt4Device(*gen);
  if (jdt4)
    CheckAlignment(left, top, right, bottom, 32, 8, false, __LINE__);
  else
    CheckAlignment(left, top, right, bottom, 4, 4, true, __LINE__);
  m_cuttingRect = {left, top, right, bottom};
  return S_OK;
}

HRESULT CJdPkvdFc::GetCuttingRect(int16_t* left, int16_t* top, int16_t* right, int16_t* bottom) {
  if (left) *left = static_cast<int16_t>(m_cuttingRect[0]);
  if (top) *top = static_cast<int16_t>(m_cuttingRect[1]);
  if (right) *right = static_cast<int16_t>(m_cuttingRect[2]);
  if (bottom) *bottom = static_cast<int16_t>(m_cuttingRect[3]);
  return S_OK;
}

// The stored (or corrected) pixel at a displayed point and the colour of its filter.
HRESULT CJdPkvdFc::PixelAt(int16_t nX, int16_t nY, bool corrected, int16_t* pPixel, int16_t* pFilter) {
  RequireOpen(__LINE__);
  const Point16 p = ToSensor({nX, nY});
  if (pPixel) *pPixel = corrected ? m_converter->GetFpnPixel(p.x, p.y) : m_converter->GetPkvdPixel(p.x, p.y);
  if (pFilter) *pFilter = m_converter->GetPixelFilter(p.x, p.y);
  return S_OK;
}

HRESULT CJdPkvdFc::GetPkvdPixel(int16_t nX, int16_t nY, int16_t* pPixel, int16_t* pFilter) {
  return PixelAt(nX, nY, false, pPixel, pFilter);
}

HRESULT CJdPkvdFc::GetFpnPixel(int16_t nX, int16_t nY, int16_t* pPixel, int16_t* pFilter) {
  return PixelAt(nX, nY, true, pPixel, pFilter);
}

HRESULT CJdPkvdFc::get_ConvertAngle(int16_t* value) {
  RequireOpen(__LINE__);
  *value = m_converter->rotate;
  return S_OK;
}

HRESULT CJdPkvdFc::put_ConvertAngle(int16_t value) {
  RequireOpen(__LINE__);
  if (m_converter->SetRotate(value)) m_converter->UpdateBitmapSize();
  return S_OK;
}

}  // namespace jd_pkvd_fc
