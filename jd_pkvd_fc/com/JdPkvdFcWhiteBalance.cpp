// White balance (sample position and area, measurement over a frame or over frames around the
// current one, the two sets of gains), defect points and the fixed-pattern-noise switches.
#include <utility>

#include "jd_pkvd_fc/com/JdPkvdFc.h"
#include "jd_pkvd_fc/com/src/PointMapping.h"
#include "jd_pkvd_fc/com/src/ServerError.h"
#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/fc/ConverterFactory.h"
#include "jd_pkvd_fc/pkvd/BaseFsz.h"
#include "jd_pkvd_fc/pkvd/BasePlay.h"
#include "jd_pkvd_fc/pkvd/DefectSection.h"
#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace jd_pkvd_fc {

namespace {

// Kinds whose white-balance table holds the clients' first set of gains (no back end), and
// those that hold the second set (development library, board, graphics card).
bool FirstSetKind(int kind) { return kind == 1 || kind == 4 || kind == 5 || kind == 10; }
bool SecondSetKind(int kind) {
  switch (kind) {
    case 2: case 3: case 6: case 7: case 11: case 12: case 13: case 15: return true;
    default: return false;
  }
}

// The position of the sample area's far corner moved onto its near corner for the angle
// (`sign` 1), and back (`sign` -1).
Point16 Corner(int angle, int rw, int rh, Point16 p, int sign = 1) {
  if (angle == 90 || angle == 180) p.y = static_cast<int16_t>(p.y + sign * (1 - rh));
  if (angle == 180 || angle == 270) p.x = static_cast<int16_t>(p.x + sign * (1 - rw));
  return p;
}

}  // namespace

// ---- sample position and area ----

void CJdPkvdFc::DevelopedRect(Point16& corner, int& W, int& H) {
  int16_t left = 0, top = 0, right = 0, bottom = 0;
  GetConvertRect(&left, &top, &right, &bottom);
  corner = {left, top};
  W = right - left + 1;
  H = bottom - top + 1;
  if (const int r = m_converter->baseRotate; r == 90 || r == 270) std::swap(W, H);
}

// The client points into the developed picture: the development rectangle turned by the
// conversion angle. The point is turned back within the rectangle, then placed in the frame by
// the rectangle's corner, so the area sampled is the one the client sees.
HRESULT CJdPkvdFc::SetAwbSamplePos(int16_t x, int16_t y) {
  RequireOpen(__LINE__);
  Point16 corner;
  int W = 0, H = 0;
  DevelopedRect(corner, W, H);
  ulvo::DebugOutput("CJdPkvdFc::SetAwbSamplePos(%d, %d)\n", x, y);
  ulvo::DebugOutput("CJdPkvdFc::SetAwbSamplePos() SetRect=(%d, %d)\n", corner.x, corner.y);
  Point16 p{x, y};
  if (const int a = m_converter->rotate; a != 0) {
    const AwbSample& s = *m_converter->awbSample;
    p = Corner(a, s.rangeW, s.rangeH, DisplayToFrame(a, W, H, p));
  }
  m_converter->SetAwbSamplePos(p.x + corner.x, p.y + corner.y);
  return S_OK;
}

HRESULT CJdPkvdFc::GetAwbSamplePos(int16_t* x, int16_t* y) {
  RequireOpen(__LINE__);
  Point16 corner;
  int W = 0, H = 0;
  DevelopedRect(corner, W, H);
  // The setter's steps undone in the reverse order: the rectangle's corner, the sample area's
  // corner, the turn.
  const AwbSample& s = *m_converter->awbSample;
  Point16 p{static_cast<int16_t>(s.x - corner.x), static_cast<int16_t>(s.y - corner.y)};
  if (const int a = m_converter->rotate; a != 0)
    p = FrameToDisplay(a, W, H, Corner(a, s.rangeW, s.rangeH, p, -1));
  if (x) *x = p.x;
  if (y) *y = p.y;
  return S_OK;
}

HRESULT CJdPkvdFc::SetAwbSampleRange(int16_t w, int16_t h) {
  RequireOpen(__LINE__);
  if (m_converter->rotate == 90 || m_converter->rotate == 270) std::swap(w, h);
  m_converter->SetAwbSampleRange(w, h);
  return S_OK;
}

HRESULT CJdPkvdFc::GetAwbSampleRange(int16_t* w, int16_t* h) {
  RequireOpen(__LINE__);
  int16_t rw = m_converter->awbSample->rangeW, rh = m_converter->awbSample->rangeH;
  if (m_converter->rotate == 90 || m_converter->rotate == 270) std::swap(rw, rh);
  if (w) *w = rw;
  if (h) *h = rh;
  return S_OK;
}

// ---- measurement ----

HRESULT CJdPkvdFc::SetFwb() {
  RequireOpen(__LINE__);
  m_converter->SetAwbFrame();
  return S_OK;
}

HRESULT CJdPkvdFc::AWBSampling(int32_t nFrames) {
  RequireOpen(__LINE__);
  ulvo::DebugOutput("CJdPkvdFc::AWBSampling\n");
  BaseFc& fc = *m_converter;
  const bool mono = fc.IsMonochrome();
  const int32_t mode = fc.wbSel;
  const int32_t current = m_currentFrame;
  // The frames sampled stay inside the current block (the whole recording for burst and linear
  // recordings); sampling, mode and the current frame are put back however the loop ends.
  const BasePlay* play = CurrentPlay();
  const Range<long> block =
      play->GetPlayRange(play->IsBlockRecording() || !play->IsMultiBlock() ? int16_t{-1}
                                                                           : static_cast<int16_t>(m_currentBlock));
  if (!mono) fc.awbCollect = true;
  auto restore = [&] {
    if (!mono) fc.awbCollect = false;
    fc.SetWB(mode);
    m_currentFrame = current;
    LoadCurrentFrame();
  };
  try {
    const int64_t first = std::max<int64_t>(int64_t{current} - nFrames, block.first);
    const int64_t end = std::min<int64_t>(int64_t{current} + nFrames - 1, block.last);
    for (int64_t i = first; i <= end; ++i) {
      if (fc.awb.activeRB == 0 && fc.awb.activeMG == 0) break;
      m_currentFrame = static_cast<int32_t>(i);
      LoadCurrentFrame();
      fc.conv(fc.dibBuffer.data());
      fc.bitmap.reset();
      fc.bitmap = fc.CreateBitmap();
      fc.TakeAwbResult();
      fc.bitmap.reset();
    }
  } catch (...) {
    try {
      restore();
    } catch (...) {
      // The error of the sampling is the one the caller sees.
    }
    throw;
  }
  restore();
  return S_OK;
}

// ---- the two sets of gains ----

double CJdPkvdFc::CurrentGain(int colour) const {
  const WBParam& p = m_converter->wbPreset[static_cast<size_t>(m_converter->wbSel) & 7];
  return colour == 0 ? p.red : colour == 1 ? p.green : p.blue;
}

void CJdPkvdFc::WriteGain(int colour, double gain) {
  if (colour == 0) m_converter->SetWBGainR(gain);
  else if (colour == 1) m_converter->SetWBGainG(gain);
  else m_converter->SetWBGainB(gain);
}

// The development library's conversion for a converter without one: a Develix converter of
// the recording's family, made for this one conversion on the current frame.
bool CJdPkvdFc::LibraryRgbToRb(double r, double g, double b, double& rOut, double& bOut) {
  rOut = bOut = 1.0;
  if (!m_frameData) return true;
  std::unique_ptr<BaseFc> library = CreateConverter(SourceForConverter(), 2);
  library->SetImage(m_currentImage);
  return library->RgbToRbGain(r, g, b, rOut, bOut);
}

HRESULT CJdPkvdFc::GetFirstSetGain(int colour, double* value) {
  RequireOpen(__LINE__);
  *value = -1;
  const int kind = m_converter->kind;
  if (FirstSetKind(kind)) {
    *value = CurrentGain(colour);
  } else if (SecondSetKind(kind)) {
    if (colour == 1) {
      *value = 1.0;
    } else {
      double r = 0, b = 0;
      m_converter->RgbToRbGain(CurrentGain(0), CurrentGain(1), CurrentGain(2), r, b);
      *value = colour == 0 ? r : b;
    }
  }
  return S_OK;
}

HRESULT CJdPkvdFc::PutFirstSetGain(int colour, double value) {
  RequireOpen(__LINE__);
  if (value == -1.0) return S_OK;
  const int kind = m_converter->kind;
  if (FirstSetKind(kind)) {
    WriteGain(colour, value);
  } else if (SecondSetKind(kind)) {
    double* aside = m_converter->userWbGain;
    aside[colour] = value;
    double r = 0, g = 0, b = 0;
    if (m_converter->RbToRgbGain(aside[0], aside[2], r, g, b)) {
      WriteGain(0, r);
      WriteGain(1, g);
      WriteGain(2, b);
    }
  }
  return S_OK;
}

HRESULT CJdPkvdFc::GetSecondSetGain(int colour, double* value) {
  RequireOpen(__LINE__);
  *value = SecondSetKind(m_converter->kind) ? CurrentGain(colour) : -1;
  return S_OK;
}

HRESULT CJdPkvdFc::PutSecondSetGain(int colour, double value) {
  RequireOpen(__LINE__);
  if (value == -1.0) return S_OK;
  const int kind = m_converter->kind;
  if (SecondSetKind(kind)) {
    WriteGain(colour, value);
  } else if (FirstSetKind(kind)) {
    double* aside = m_converter->userWbGain;
    aside[colour] = value;
    double r = 1.0, b = 1.0;
    if (LibraryRgbToRb(aside[0], aside[1], aside[2], r, b)) {
      WriteGain(0, r);
      WriteGain(2, b);
    }
  }
  return S_OK;
}

HRESULT CJdPkvdFc::get_WBGainR(double* value) { return GetFirstSetGain(0, value); }
HRESULT CJdPkvdFc::put_WBGainR(double value) { return PutFirstSetGain(0, value); }
HRESULT CJdPkvdFc::get_WBGainG(double* value) { return GetFirstSetGain(1, value); }
HRESULT CJdPkvdFc::put_WBGainG(double value) { return PutFirstSetGain(1, value); }
HRESULT CJdPkvdFc::get_WBGainB(double* value) { return GetFirstSetGain(2, value); }
HRESULT CJdPkvdFc::put_WBGainB(double value) { return PutFirstSetGain(2, value); }
HRESULT CJdPkvdFc::get_WBGainR2(double* value) { return GetSecondSetGain(0, value); }
HRESULT CJdPkvdFc::put_WBGainR2(double value) { return PutSecondSetGain(0, value); }
HRESULT CJdPkvdFc::get_WBGainG2(double* value) { return GetSecondSetGain(1, value); }
HRESULT CJdPkvdFc::put_WBGainG2(double value) { return PutSecondSetGain(1, value); }
HRESULT CJdPkvdFc::get_WBGainB2(double* value) { return GetSecondSetGain(2, value); }
HRESULT CJdPkvdFc::put_WBGainB2(double value) { return PutSecondSetGain(2, value); }

// ---- defect points ----

// The defect section of the recording, when the server develops from the recording's own
// sections.
BaseDefect* CJdPkvdFc::OwnDefectSection() const { return m_reader ? m_reader->GetDefect() : nullptr; }

HRESULT CJdPkvdFc::GetDefectPoint(int16_t nIndex, int16_t* x, int16_t* y) {
  RequireOpen(__LINE__);
  int16_t px = -1, py = -1;
  if (const BaseDefect* defect = OwnDefectSection()) {
    int offsetX = 0, offsetY = 0;
    const BaseFsz* fsz = CurrentFsz();
    if (defect->GetAreaWidth() != 0 && defect->GetAreaHeight() != 0) {
      offsetY = (defect->GetAreaHeight() - fsz->GetHeight()) >> 1;
      offsetX = (defect->GetAreaWidth() - fsz->GetWidth()) >> 1;
    }
    const auto& points = defect->GetDefectList();
    const uint16_t index = static_cast<uint16_t>(nIndex);
    if (index < points.size() && index < defect->GetDefectCount()) {
      px = static_cast<int16_t>(points[index].x - offsetX);
      py = static_cast<int16_t>(points[index].y - offsetY);
    }
  }
  if (x) *x = px;
  if (y) *y = py;
  return S_OK;
}

HRESULT CJdPkvdFc::AddDefectPoint(int16_t nX, int16_t nY) {
  RequireOpen(__LINE__);
  BaseDefect* defect = OwnDefectSection();
  const BaseFsz* fsz = CurrentFsz();
  if (!defect || nX < 0 || nX >= fsz->GetWidth() || nY < 0 || nY >= fsz->GetDispHeight()) return S_OK;
  const DefectPoint point{nX, nY, 0};
  defect->AddDefect(point);
  m_converter->defect.AddPoints(std::span<const DefectPoint>(&point, 1));
  return S_OK;
}

HRESULT CJdPkvdFc::get_NumDefectPoints(int16_t* value) {
  RequireOpen(__LINE__);
  const BaseDefect* defect = OwnDefectSection();
  *value = defect ? static_cast<int16_t>(defect->GetDefectCount()) : int16_t{0};
  return S_OK;
}

// ---- fixed-pattern noise ----

HRESULT CJdPkvdFc::get_EnableFPN(int32_t* value) {
  RequireOpen(__LINE__);
  *value = m_converter->IsEnableFPN() ? 1 : 0;
  return S_OK;
}

HRESULT CJdPkvdFc::put_EnableFPN(int32_t value) {
  RequireOpen(__LINE__);
  m_converter->SetEnableFPN(value != 0);
  return S_OK;
}

int16_t CJdPkvdFc::FpnBlackOffsetBase() const {
  return static_cast<int16_t>(CurrentFsz()->GetPixelBitLength() == 12 ? 64 : 16);
}

HRESULT CJdPkvdFc::get_FPNBlackOffset(int16_t* value) {
  RequireOpen(__LINE__);
  *value = static_cast<int16_t>(FpnBlackOffsetBase() - m_converter->fpnBlackOffset);
  return S_OK;
}

HRESULT CJdPkvdFc::put_FPNBlackOffset(int16_t value) {
  RequireOpen(__LINE__);
  m_converter->SetFpnBlackOffset(static_cast<uint16_t>(FpnBlackOffsetBase() - value));
  return S_OK;
}

}  // namespace jd_pkvd_fc
