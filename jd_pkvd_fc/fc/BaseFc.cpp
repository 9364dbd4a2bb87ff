#include "jd_pkvd_fc/fc/BaseFc.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "ulvolib/Utility/DebugOutput.h"
#include "jd_pkvd_fc/pkvd/FpnSections.h"
#include "jd_pkvd_fc/pkvd/GenSections.h"
#include "ulvolib/Utility/winregs.h"

namespace jd_pkvd_fc {

namespace {

constexpr const char* kServerKey = "SOFTWARE\\vey\\JD_PKVD_FC";

int RoundUp4(int v) { return (v + 3) & ~3; }

// The truncated value's low 16 bits; beyond the 32-bit range it is held to it first (not a
// number gives 0), where the conversion had no defined result.
int16_t Trunc16(double v) {
  const double held = v == v ? std::clamp(v, -2147483648.0, 2147483647.0) : 0.0;
  return static_cast<int16_t>(static_cast<int32_t>(held));
}

long ElapsedMs(std::chrono::steady_clock::time_point start) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now() - start)
                               .count());
}

// A 32-bit value of the conversion server's key; false when the key or value is missing.
bool ReadServerNumber(const char* name, uint32_t& value) {
  try {
    ulvo::CRreg key(kServerKey, ulvo::HKEY_LOCAL_MACHINE);
    return key.QueryDword(name, value) == 0;
  } catch (const ulvo::RegError&) {
    return false;
  }
}

}  // namespace

BaseFc::BaseFc(const FcSections& s, int convClass, int interpType)
    : awb(128, 128, 128),
      gen(s.gen),
      fpn(s.fpn),
      dsp(s.dsp),
      fsz(s.fsz),
      play(s.play),
      defectList(s.defectList) {
  if (!gen || !fsz || !play)
    throw BaseFcException("BaseFc", __LINE__, 213, 0, "recording sections missing");
  conversionClass = convClass;
  interpolateType = interpType;
  processorPlanes = true;
  tuning.SetDefaults();
  const WBParam& p5 = wbPreset[5];
  awb.SetGains(Trunc16(p5.red * 128), Trunc16(p5.green * 128), Trunc16(p5.blue * 128));
  const WBParam& p0 = wbPreset[0];
  awbSample = std::make_unique<AwbSample>(Trunc16(p0.red * 128), Trunc16(p0.green * 128),
                                          Trunc16(p0.blue * 128));
}

BaseFc::~BaseFc() = default;

std::string BaseFc::DeviceType() const { return gen->GetDeviceType(); }

bool BaseFc::IsMonochrome() const { return play->GetColorKind() == 1; }

bool BaseFc::GetFpnFrame(std::span<uint16_t> buffer, int width, int height) const {
  if (!fpnFilter || width <= 0 || height <= 0 || width != frameWidth || height != frameHeight) return false;
  if (buffer.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) return false;
  return fpnFilter->PatternFrame(buffer.data(), height, width);
}

size_t BaseFc::BitmapStride(int width) {
  return static_cast<size_t>(platform::gdi::dibStride(std::max(width, 0), 24));
}

void BaseFc::ClearRowPadding(uint8_t* bits, int width, int rows) {
  const size_t stride = BitmapStride(width);
  const size_t pixels = static_cast<size_t>(std::max(width, 0)) * 3;
  if (stride == pixels) return;
  for (int r = 0; r < rows; ++r) std::memset(bits + static_cast<size_t>(r) * stride + pixels, 0, stride - pixels);
}

void BaseFc::SpreadRows(uint8_t* bits, int rows, size_t from, size_t pixelBytes, int width) {
  const size_t to = BitmapStride(width);
  if (rows <= 0 || to < from || to < pixelBytes) return;
  for (int r = rows - 1; r >= 0; --r) {
    uint8_t* row = bits + static_cast<size_t>(r) * to;
    if (to != from) std::memmove(row, bits + static_cast<size_t>(r) * from, pixelBytes);
    std::memset(row + pixelBytes, 0, to - pixelBytes);
  }
}

// ---- geometry ----

void BaseFc::SetDepth(bool) {}

int BaseFc::SetConvOffs(int x, int y) {
  convX = static_cast<int16_t>(x);
  convY = static_cast<int16_t>(fsz->ToSensorRows(y));
  return convY;
}

void BaseFc::SetFullConvSize() { SetConvSize(frameWidth, fsz->GetDispHeight()); }

void BaseFc::SetConvSize(int w, int h) {
  // A negative size (a damaged display size) is an empty rectangle: nothing is developed.
  convWidth = std::max(w, 0);
  convHeight = std::max(fsz->ToSensorRows(h), 0);
  if (!planes.empty()) lpf.Init(planes.data() + convWidth, convWidth, 3 * convHeight - 1);
  if (enhancer) {
    enhancer->SetImage(yData.data() + 2 * static_cast<size_t>(convWidth), convWidth, convHeight);
    enhancer->ResizeKernels(5, 5);
  }
  awbSample->Reset(static_cast<int16_t>(convWidth), static_cast<int16_t>(convHeight),
                   planes.empty() ? nullptr : planes.data(),
                   sampleBuffer.empty() ? nullptr : sampleBuffer.data());
}

static bool IsRightAngle(int a) { return a == 0 || a == 90 || a == 180 || a == 270; }

bool BaseFc::SetBaseRotate(int angle) {
  if (!IsRightAngle(angle)) return false;
  baseRotate = static_cast<int16_t>(angle);
  return true;
}

bool BaseFc::SetRotate(int angle) {
  if (!IsRightAngle(angle)) return false;
  rotate = static_cast<int16_t>(angle);
  return true;
}

void BaseFc::GetBitmapInfo(BitmapInfoHeader& header) {
  header = BitmapInfoHeader{};
  header.biSize = 40;
  const int a = (rotate + baseRotate) % 360;
  const bool swap = a == 90 || a == 270;
  header.biWidth = swap ? convHeight : convWidth;
  header.biHeight = swap ? convWidth : convHeight;
  header.biPlanes = 1;
  header.biBitCount = 24;
}

int BaseFc::conv2(int, void*) { return 333; }

platform::gdi::BitmapPtr BaseFc::CreateBitmap() {
  BitmapInfoHeader header;
  GetBitmapInfo(header);
  void* bits = nullptr;
  platform::gdi::BitmapPtr section = platform::gdi::CreateDIBSection(header, nullptr, &bits);
  if (!section || bits == nullptr) return nullptr;
  const size_t bytes = section->dib().stride() * static_cast<size_t>(std::abs(header.biHeight));
  if (bytes > dibBuffer.size()) return nullptr;  // no developed bitmap of that size
  std::memcpy(bits, dibBuffer.data(), bytes);
  return section;
}

// ---- initialisation ----

void BaseFc::AllocBuffers() {
  const size_t w = static_cast<size_t>(frameWidth);
  const size_t h = static_cast<size_t>(frameHeight);
  const size_t dw = static_cast<size_t>(RoundUp4(std::max(fsz->GetDispWidth(), frameWidth)));
  const size_t dh = static_cast<size_t>(RoundUp4(std::max(fsz->GetDispHeight(), frameHeight)));
  workFrame.assign(w * (h + 2) + 2, 0);
  dibBuffer.assign(dw * dh * 3, 0);
  yData.assign((h + 4) * w, 0);
  stretchBuffer.assign(BitmapStride(frameWidth) * h, 0);
  if (processorPlanes) {
    lpfPlanes.assign(w * (h + 2) * 3, 0);
    planes.assign(w * (h + 2) * 3, 0);
    awbBuffer.assign(w * h * 3, 0);
    sampleBuffer.assign(w * h * 3, 0);
  }
}

int16_t* BaseFc::GetWorkFrame() { return ImageRow0(); }

void BaseFc::InitWBPresets() {
  auto recorded = [this](int p) {
    WBParam w;
    const int g = play->GetWBGainG(p);
    w.Update(static_cast<uint32_t>(play->GetWBGainR(p)), static_cast<uint32_t>(g),
             static_cast<uint32_t>(play->GetWBGainB(p)), static_cast<uint32_t>(g));
    return w;
  };
  wbPreset[0] = recorded(2);
  wbPreset[1] = recorded(1);
  wbPreset[2] = recorded(2);
  wbPreset[3] = recorded(3);
  wbPreset[4] = recorded(4);
  wbPreset[5] = recorded(2);
  wbPreset[7] = WBParam{};
  tuning.Load(DeviceType());
  awbSample->Reset(static_cast<int16_t>(frameWidth), static_cast<int16_t>(frameHeight),
                   planes.empty() ? nullptr : planes.data(),
                   sampleBuffer.empty() ? nullptr : sampleBuffer.data());
  awbSample->SetGains(static_cast<int16_t>(play->GetWBGainR(2)),
                      static_cast<int16_t>(play->GetWBGainG(2)),
                      static_cast<int16_t>(play->GetWBGainB(2)));
}

void BaseFc::ApplyRecordedSettings() {
  if (IsMonochrome()) {
    chroma = chromaSel = 0;
    wbSel = 7;
  } else {
    SetChromaSel(play->GetChromaSel());
    SetWB(play->GetWBSel());
  }
  SetGain(play->GetGainSel());
  SetGamma(play->GetGammaSel());
  SetKnee(play->GetKneeSel());
  SetLutSel(play->GetLutSel());
  SetEnh(play->GetEnhSel());
}

void BaseFc::ReplaceFpnFilter() {
  fpnFilter.reset();
  std::unique_ptr<FpnFilter> filter;
  const int kindValue = fpn ? fpn->GetFpnKind() : 0;
  switch (kindValue) {
    case 1: filter = std::make_unique<FpnOffsetGainFilter>(); break;
    case 2: filter = std::make_unique<FpnLUTFilter>(); break;
    case 3:
    case 4: filter = std::make_unique<FpnShadingFilter>(); break;
    case 6: filter = std::make_unique<FpnOffsetGainFilter2>(); break;
    case 7: filter = std::make_unique<FpnShadingFilter2>(); break;
    case 9:
    case 10: filter.reset(CreateFpnFilterA()); break;
    case 11: filter.reset(CreateFpnFilterB()); break;
    default: break;
  }
  if (!filter) filter = std::make_unique<FpnFilter>();
  filter->Init(fpn, play->GetFpnInterpValue(), depth12 == 1 ? 12 : 10);
  filter->blackLevel = static_cast<uint16_t>(fsz->GetFpnBlack());
  filter->rowOffset = fsz->GetRowOffset();
  filter->colOffset = fsz->GetColumnOffset();
  fpnFilter = std::move(filter);
}

void BaseFc::SetUpDefectCorrection() {
  defect.mode = CDefect::kNone;
  defect.points.clear();
  if (!defectList) return;
  defect.mode = CDefect::kKernel;
  int aw = defectList->GetAreaWidth();
  int ah = defectList->GetAreaHeight();
  if (aw == 0 || ah == 0) {
    aw = fpn ? fpn->GetSensorWidth() : frameWidth;
    ah = fpn ? fpn->GetSensorHeight() : frameHeight;
  }
  std::span<int16_t> image(ImageRow0(), static_cast<size_t>(frameWidth) * frameHeight);
  defect.Configure(image, aw, ah, frameWidth, frameHeight, 5, 1);
  defect.AddPoints(defectList->GetPoints());
}

void BaseFc::SetUpAwb() {
  awb.width = frameWidth;
  awb.height = frameHeight;
  awb.planes = std::span<const int16_t>(awbBuffer.data(), awbBuffer.size());
  const WBParam& p5 = wbPreset[5];
  awb.SetGains(Trunc16(p5.red * 128), Trunc16(p5.green * 128), Trunc16(p5.blue * 128));
  awb.SetShift(0, 0);
  awb.SetLevelWindow(64, 230);
  awb.SetCentres(0, 0);
  awb.SetLimits(-32, -80, 52, 46);
  awb.SetArea(0, static_cast<int16_t>(frameWidth - 1), 0, static_cast<int16_t>(frameHeight - 1));
}

void BaseFc::InitBody() {
  frameWidth = convWidth = fsz->GetFrameWidth();
  frameHeight = convHeight = fsz->GetFrameHeight();
  if (frameWidth <= 0 || frameHeight <= 0 || frameWidth > 32767 || frameHeight > 32767)
    throw BaseFcException("BaseFc", __LINE__, 225, 0, "frame size out of range");
  SetDepth(fsz->GetBitDepth() == 12);
  AllocBuffers();
  CreateToneCurves();
  CreateLutTables();
  ApplyRecordedKnee();
  CreateEnhancer();
  InitWBPresets();
  if (!planes.empty()) lpf.Init(planes.data() + frameWidth, frameWidth, 3 * frameHeight - 1);
  ApplyRecordedSettings();
  ReplaceFpnFilter();
  bayer.Init(ImageRow0(), frameWidth, frameHeight, conversionClass, !IsMonochrome());
  bayer.SetColumnPhase(tuning.sensorOffsetX);
  bayer.SetRowPhase(tuning.sensorOffsetY);
  SetUpDefectCorrection();
  SetRotate(0);
  SetConvOffs(0, 0);
  SetFullConvSize();
  try {
    SetMatrixCorrect(matrixCorrect);
  } catch (const ulvo::ulvoException& e) {
    matrixCorrect = 0;
    ulvo::DebugOutput("%s\n", e.message.c_str());
  }
  SetUpAwb();
}

void BaseFc::init() {
  const auto start = std::chrono::steady_clock::now();
  initialised = true;
  try {
    InitBody();
  } catch (const std::bad_alloc&) {
    fpnFilter.reset();
    throw ulvo::ulvoExceptionEx(224, "CMemoryException exception", 0, 0, "BaseFc", 518);
  }
  ulvo::DebugOutput("  BaseFC init() expire time = %ld\n", ElapsedMs(start));
}

void BaseFc::init2() {
  const auto start = std::chrono::steady_clock::now();
  initialised = true;
  try {
    frameWidth = convWidth = fsz->GetFrameWidth();
    frameHeight = convHeight = fsz->GetFrameHeight();
    WBParam p4;
    const int g = play->GetWBGainG(4);
    p4.Update(static_cast<uint32_t>(play->GetWBGainR(4)), static_cast<uint32_t>(g),
              static_cast<uint32_t>(play->GetWBGainB(4)), static_cast<uint32_t>(g));
    wbPreset[4] = p4;
    ApplyRecordedKnee();
    ApplyRecordedSettings();
  } catch (const std::bad_alloc&) {
    throw ulvo::ulvoExceptionEx(224, "CMemoryException exception", 0, 0, "BaseFc", 567);
  }
  ulvo::DebugOutput("  BaseFC init() expire time = %ld\n", ElapsedMs(start));
}

void BaseFc::MirrorBorders() {
  const size_t w = static_cast<size_t>(frameWidth);
  const size_t h = static_cast<size_t>(frameHeight);
  int16_t* f = workFrame.data();
  // Top border row: image row 1; bottom border row: image row h - 2 (row 0 and h - 1 for
  // frames too short to have them).
  const size_t above = h > 1 ? 1 : 0;
  const size_t below = h > 1 ? h - 2 : 0;
  std::memcpy(f + 1, f + 1 + (above + 1) * w, w * sizeof(int16_t));
  std::memcpy(f + 1 + (h + 1) * w, f + 1 + (below + 1) * w, w * sizeof(int16_t));
  const size_t last = workFrame.size() - 1;
  f[0] = f[2];
  f[last] = f[last - 2];
}

// ---- parameters ----

void BaseFc::SetInGainR(int v) { if (!IsMonochrome()) tuning.inGainR = v; }
void BaseFc::SetInGainG(int v) { if (!IsMonochrome()) tuning.inGainG = v; }
void BaseFc::SetInGainB(int v) { if (!IsMonochrome()) tuning.inGainB = v; }
void BaseFc::SetInGainDenom(int v) { if (!IsMonochrome()) tuning.inGainDenom = v; }

void BaseFc::SetInputGain(int r, int g, int b, int d) {
  SetInGainR(r);
  SetInGainG(g);
  SetInGainB(b);
  SetInGainDenom(d);
  ApplyColorParams();
}

int BaseFc::SetDbGainNum(int v) {
  tuning.dbGainCustom = v;
  if (gainSel == -1) dbGainNum = static_cast<int16_t>(v);
  return v;
}

void BaseFc::SetSetupR(int v) { if (!IsMonochrome()) tuning.setupR = v; }
void BaseFc::SetSetupG(int v) { if (!IsMonochrome()) tuning.setupG = v; }
void BaseFc::SetSetupB(int v) { if (!IsMonochrome()) tuning.setupB = v; }

void BaseFc::SetOffsetR(int v) {
  if (IsMonochrome()) return;
  tuning.offsetR = v;
  offsetR = static_cast<int16_t>(v);
}
void BaseFc::SetOffsetG(int v) {
  if (IsMonochrome()) return;
  tuning.offsetG = v;
  offsetG = static_cast<int16_t>(v);
}
void BaseFc::SetOffsetB(int v) {
  if (IsMonochrome()) return;
  tuning.offsetB = v;
  offsetB = static_cast<int16_t>(v);
}

void BaseFc::SetCrGain(int v) { if (!IsMonochrome()) tuning.crGain = v; }
void BaseFc::SetCbGain(int v) { if (!IsMonochrome()) tuning.cbGain = v; }
void BaseFc::SetCrClip(int v) { if (!IsMonochrome()) tuning.crClip = v; }
void BaseFc::SetCbClip(int v) { if (!IsMonochrome()) tuning.cbClip = v; }

void BaseFc::SetAwbSamplePos(int x, int y) {
  if (IsMonochrome()) return;
  awbSample->SetPosition(x, y);
  if (x < 0 || x >= frameWidth || y < 0 || y >= fsz->ToDispRows(frameHeight)) return;
  if (!awbSample->planes || !awbSample->planes2) return;
  FinishDevelopment();
  if (!awbSample->Sample(x, fsz->ToSensorRows(y))) return;
  int16_t r, g, b;
  awbSample->GetGains(r, g, b);
  wbPreset[0].red = r / 128.0;
  wbPreset[0].green = g / 128.0;
  wbPreset[0].blue = b / 128.0;
  if (wbSel == 0) ApplyColorParams();
}

void BaseFc::SetAwbSampleRange(int w, int h) {
  if (!IsMonochrome()) awbSample->SetRange(static_cast<int16_t>(w), static_cast<int16_t>(h));
}

void BaseFc::TakeAwbResult() {
  if (IsMonochrome()) return;
  wbPreset[5].red = awb.gainR / 128.0;
  wbPreset[5].green = awb.gainG / 128.0;
  wbPreset[5].blue = awb.gainB / 128.0;
}

void BaseFc::SetWB(int sel) {
  if (IsMonochrome()) return;
  wbSel = (sel >= 0 && sel <= 5) ? sel : 6;
  ApplyColorParams();
}

void BaseFc::SetWBGainR(double gain) {
  if (IsMonochrome()) return;
  GainTargetPreset().red = gain;
  if (wbSel == 0 || wbSel == 5) ApplyColorParams();
}
void BaseFc::SetWBGainG(double gain) {
  if (IsMonochrome()) return;
  GainTargetPreset().green = gain;
  if (wbSel == 0 || wbSel == 5) ApplyColorParams();
}
void BaseFc::SetWBGainB(double gain) {
  if (IsMonochrome()) return;
  GainTargetPreset().blue = gain;
  if (wbSel == 0 || wbSel == 5) ApplyColorParams();
}

void BaseFc::SetChromaSel(int v) {
  if (IsMonochrome()) return;
  chromaSel = chroma = static_cast<int16_t>(v);
}

void BaseFc::SetChromaGain(int v) {
  if (IsMonochrome()) return;
  chromaGain = chroma = static_cast<int16_t>(v);
}

void BaseFc::SetHue(int v) {
  if (IsMonochrome()) return;
  hue = hueInEffect = static_cast<int16_t>(v % 360);
}

void BaseFc::SetGain(int sel) {
  gainSel = sel;
  if (sel == 0 || sel == 6 || sel == 12) {
    dbGainNum = static_cast<int16_t>(sel == 0 ? tuning.dbGain0
                                              : (sel == 6 ? tuning.dbGain6 : tuning.dbGain12));
    offsetR = static_cast<int16_t>(tuning.offsetPresetR);
    offsetG = static_cast<int16_t>(tuning.offsetPresetG);
    offsetB = static_cast<int16_t>(tuning.offsetPresetB);
  }
  dbGainDenom = static_cast<int16_t>(tuning.dbGainDenom);
  ApplyColorParams();
}

void BaseFc::SetGammaValue(float value) {
  for (auto& curve : toneCurve)
    if (curve) curve->SetGammaValue(value);
}

bool BaseFc::GetAwbKind() {
  uint32_t value = 0;
  return ReadServerNumber("AWBKind", value) && value == 1;
}

int BaseFc::SetLutTable(int count, const uint16_t* entries) {
  if (count < 0 || count > 4096 || lutTable.empty() || (count > 0 && !entries)) return 0;
  std::copy(entries, entries + count, lutTable.begin());
  return 1;
}

bool BaseFc::SetInterpolateType(int type) {
  interpolateType = type;
  return true;
}

int BaseFc::ReadMaxOpenCount() const {
  uint32_t value = 0;
  if (!ReadServerNumber("MaxOpenCount", value)) return 16;
  const int32_t count = static_cast<int32_t>(value);
  return count > 0 ? count : 16;
}

void BaseFc::GetConvOffs(int& x, int& y) const {
  x = convX;
  y = fsz->ToDispRows(convY);
}

void BaseFc::GetConvSize(int& w, int& h) const {
  w = convWidth;
  h = fsz->ToDispRows(convHeight);
}

void BaseFc::AddPlanes(int16_t* target, const int16_t* a, const int16_t* b, int x, int y,
                       int width, int rows, int offset) const {
  for (int i = 0; i < rows; ++i) {
    const size_t n0 = static_cast<size_t>(x) + static_cast<size_t>(y + i) * frameWidth;
    for (int k = 0; k < width; ++k) {
      const int v = a[n0 + k] + b[n0 + k] - offset;
      *target++ = static_cast<int16_t>(v > 0 ? v : 0);
    }
  }
}

// ---- pixel routines ----

void BaseFc::RotateCopy(uint8_t* dst, const uint8_t* src, int width, int rows, int angle) {
  if (width <= 0 || rows <= 0) return;
  const size_t w = static_cast<size_t>(width);
  const size_t r = static_cast<size_t>(rows);
  const size_t stride = BitmapStride(width);
  if (angle != 90 && angle != 180 && angle != 270) {
    std::memcpy(dst, src, stride * r);
    return;
  }
  if (angle == 180) {
    for (size_t i = 0; i < r; ++i) {
      const uint8_t* s = src + i * stride;
      uint8_t* d = dst + (r - 1 - i) * stride + (w - 1) * 3;
      for (size_t k = 0; k < w; ++k, s += 3, d -= 3) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
      }
    }
    ClearRowPadding(dst, width, rows);
    return;
  }
  // Turned rows of P pixels, P = rows rounded up to 4 (3 P bytes, already a multiple of 4).
  const size_t p = static_cast<size_t>(RoundUp4(rows));
  for (size_t i = 0; i < r; ++i) {
    const uint8_t* s = src + i * stride;
    for (size_t k = 0; k < w; ++k, s += 3) {
      const size_t at = angle == 90 ? ((w - 1 - k) * p + i) * 3 : (k * p + (p - 1 - i)) * 3;
      dst[at] = s[0];
      dst[at + 1] = s[1];
      dst[at + 2] = s[2];
    }
  }
  ClearTurnedPadding(dst, rows, width, angle);
}

void BaseFc::ClearTurnedPadding(uint8_t* bits, int developed, int rows, int angle) {
  if (developed < 0 || rows <= 0 || (angle != 90 && angle != 270)) return;
  const size_t d = static_cast<size_t>(developed);
  const size_t p = static_cast<size_t>(RoundUp4(developed));
  const size_t extra = (p - d) * 3;
  if (extra == 0) return;
  for (size_t k = 0; k < static_cast<size_t>(rows); ++k)
    std::memset(bits + k * p * 3 + (angle == 90 ? d * 3 : 0), 0, extra);
}

void BaseFc::RotateInPlace(uint8_t* bits, int width, int rows) const {
  const int a = (rotate + baseRotate) % 360;
  if (a != 90 && a != 180 && a != 270) return;
  if (width <= 0 || rows <= 0) return;
  // Only the developed rows are read; the target holds rows rounded up to 4 for 90 and 270.
  std::vector<uint8_t> copy(bits, bits + BitmapStride(width) * static_cast<size_t>(rows));
  RotateCopy(bits, copy.data(), width, rows, a);
}

uint8_t* BaseFc::UprightTarget(uint8_t* bits, size_t bytes) {
  const int a = (rotate + baseRotate) % 360;
  if (a != 90 && a != 180 && a != 270) return bits;
  if (uprightBuffer.size() < bytes) uprightBuffer.resize(bytes);
  return uprightBuffer.data();
}

void BaseFc::TurnUpright(uint8_t* bits, const uint8_t* upright, int width, int rows) const {
  if (upright == bits) return;
  RotateCopy(bits, upright, width, rows, (rotate + baseRotate) % 360);
}

void BaseFc::StretchVertically(uint8_t* bits, const uint8_t* src) const {
  const int w = convWidth;
  const int h = convHeight;
  if (w <= 0 || h <= 0) return;
  const int H = StretchedRows(h);
  const int half = H / 2;
  const size_t row = static_cast<size_t>(w) * 3;  // the pixels of a row
  const size_t stride = BitmapStride(w);
  // Source row of buffer row b, or -1 outside the placed rows; rows below the last placed row
  // repeat the last source row, so the bottom output rows never blend with black.
  const int first = half - h / 2;
  auto sourceRow = [&](int b) -> int {
    const int s = b - first;
    if (s < 0) return -1;
    return std::min(s, h - 1);
  };
  std::vector<uint8_t> out(stride * static_cast<size_t>(H), 0);
  for (int r = 0; r < 2 * half; ++r) {
    const int i = r - half;
    const float y = static_cast<float>(i) * 0.625f;
    const int k = static_cast<int>(std::floor(y));
    const float f = y - static_cast<float>(k);
    const int b0 = half + k;
    if (b0 < 0 || b0 >= 2 * half) continue;
    const int sa = sourceRow(b0);
    if (sa < 0) continue;
    int sb = sourceRow(b0 + 1);
    if (sb < 0) sb = sa;
    const uint8_t* pa = src + static_cast<size_t>(sa) * stride;
    const uint8_t* pb = src + static_cast<size_t>(sb) * stride;
    uint8_t* o = out.data() + static_cast<size_t>(r) * stride;
    for (size_t j = 0; j < row; ++j) {
      const float a = pa[j];
      const float v = a - f * (a - static_cast<float>(pb[j]));
      const int t = static_cast<int>(v);
      o[j] = static_cast<uint8_t>(std::clamp(t, 0, 255));
    }
  }
  // The last output row shows the last source row (with an odd row count it would otherwise
  // stay black, with an even one it would blend towards the row below the frame).
  if (H > 0)
    std::memcpy(out.data() + static_cast<size_t>(H - 1) * stride,
                src + static_cast<size_t>(h - 1) * stride, row);
  const int a = rotate % 360;
  const bool turned = a == 90 || a == 270;
  std::memset(bits, 0, turned ? row * static_cast<size_t>(RoundUp4(H)) : stride * static_cast<size_t>(H));
  RotateCopy(bits, out.data(), w, H, a);
}

void BaseFc::DoubleRows(uint8_t* bits, const uint8_t* src) const {
  const int w = convWidth;
  const int h = convHeight;
  if (w <= 0 || h <= 0) return;
  const int D = fsz->ToDispRows(h);
  if (D <= 0) return;
  const size_t row = static_cast<size_t>(w) * 3;  // the pixels of a row
  const size_t stride = BitmapStride(w);
  const bool copyRows = conversionClass == 0 || conversionClass == 1;
  const int angle = rotate % 360;
  // Upright rows go straight into the bitmap (their padding zeroed), turned ones through a
  // zeroed picture that is then turned; so does a bitmap that overlaps the source.
  const size_t bytes = stride * static_cast<size_t>(D);
  const bool upright = angle != 90 && angle != 180 && angle != 270;
  const bool apart = bits + bytes <= src || src + stride * static_cast<size_t>(h) <= bits;
  const bool direct = upright && apart;
  std::vector<uint8_t> out;
  if (!direct) out.assign(bytes, 0);
  uint8_t* target = direct ? bits : out.data();
  // Every output row is written: even rows show source row r / 2, odd rows a copy or the mean
  // of the source rows around them; past the last source row the last row is repeated.
  for (int r = 0; r < D; ++r) {
    const int i = std::min(r / 2, h - 1);
    const uint8_t* a = src + static_cast<size_t>(i) * stride;
    uint8_t* o = target + static_cast<size_t>(r) * stride;
    if (direct) std::memset(o + row, 0, stride - row);
    if (r % 2 == 0 || copyRows) {
      std::memcpy(o, a, row);
      continue;
    }
    const uint8_t* b = src + static_cast<size_t>(std::min(i + 1, h - 1)) * stride;
    for (size_t j = 0; j < row; ++j) o[j] = static_cast<uint8_t>((a[j] + b[j]) >> 1);
  }
  if (!direct) RotateCopy(bits, out.data(), w, D, angle);
}

}  // namespace jd_pkvd_fc
