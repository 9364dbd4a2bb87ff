// CCudaFc: construction, uploads, copies out, the bitmap read-back and the defect lists.
#include "gpulib/cuda_fc.h"

#include <algorithm>
#include <cfloat>
#include <cstring>

#include "gpulib/GpuSettings.h"
#include "gpulib/cuda_develix_wb.h"
#include "platform/gpu/DeviceRuntime.h"

namespace gpulib {

namespace gpu = platform::gpu;

namespace {

constexpr const char* kSource = "cuda_fc";
// Copies between the card and the host report under the library's unit name.
constexpr const char* kCopySource = "gpulib\\cuda_fc";

void TraceDevice(int index, const gpu::DeviceProperties& p) { Trace("%s", gpu::describeDevice(index, p).c_str()); }

}  // namespace

void CCudaFc::Check(int line, gpu::cudaError_t result) {
  if (result != gpu::cudaSuccess) throw CudaRuntimeException(kSource, line, result, gpu::cudaGetLastError());
}

void CCudaFc::CheckCopy(int line, gpu::cudaError_t result) {
  if (result != gpu::cudaSuccess) throw CudaRuntimeException(kCopySource, line, result, gpu::cudaGetLastError());
}

void CCudaFc::RaiseIf(int line, int result) {
  if (result != 0) throw CudaRuntimeException(kSource, line, result, gpu::cudaGetLastError());
}

ToneBounds ToneBoundsFor(int format, int t, int bits, int clipMin, int clipMax) {
  if (format == kFormatMono8 || format == kFormatDib24) return {255.0f, -128.0f, 127.0f, 250, clipMin, clipMax};
  if (t == 7) return {65535.0f, -FLT_MAX, FLT_MAX, 65535, clipMin, clipMax};
  if (bits == 12) {
    switch (t) {
      case 0: return {4000.0f, -2000.0f, 2000.0f, 3936, clipMin, clipMax};
      case 2: return {8125.0f, -4063.0f, 4062.0f, 7296, clipMin, clipMax};
      case 3: return {16134.0f, -8067.0f, 8067.0f, 14464, clipMin, clipMax};
      case 4: return {32132.0f, -16066.0f, 16066.0f, 28800, clipMin, clipMax};
      case 5: return {257056.0f, -128528.0f, 128528.0f, 65535, clipMin, clipMax};
      default: return {4159.0f, -2080.0f, 2079.0f, 3814, clipMin, clipMax};
    }
  }
  switch (t) {
    case 0: return {1096.0f, -548.0f, 548.0f, 1080, clipMin, clipMax};
    case 1:
    case 6: return {1135.0f, -568.0f, 567.0f, 1050, 0, 1135};
    case 2: return {2125.0f, -1063.0f, 1062.0f, 1920, clipMin, clipMax};
    case 3: return {4125.0f, -2063.0f, 2062.0f, 3712, clipMin, clipMax};
    case 4: return {8120.0f, -4060.0f, 4060.0f, 7296, clipMin, clipMax};
    case 5: return {64960.0f, -32480.0f, 32480.0f, 65535, clipMin, clipMax};
    default: return {1135.0f, -568.0f, 567.0f, 1050, clipMin, clipMax};
  }
}

// ---- construction ----

CCudaFc::CCudaFc(int32_t kind, uint32_t width, uint32_t height, uint16_t bits, bool colour,
                 const std::string& deviceName)
    : CCuda2DBase(uint16_t(width), uint16_t(height)),
      deviceName(deviceName),
      kind(kind),
      bits(bits),
      colour(colour ? 1 : 0),
      lutBits(bits == 12 ? 12 : 10) {
  const uint32_t w = this->width, h = this->height;
  cropRight = int32_t(w) - 1;
  cropBottom = int32_t(h) - 1;
  if (CurrentDeviceSetup() == DeviceSetup::Runtime)
    SelectDevice();
  else
    ReportDevices();
  const uint32_t pw = ((w + 63) / 32) * 32, ph = h + 32;
  packed = std::make_unique<CCudaDevFrame>(w, h, bits);
  rawPlane = std::make_unique<CCudaDevBayer>(w, h);
  work = std::make_unique<CCudaDevBayer>(pw, ph);
  planeR = std::make_unique<CCudaDevBayer>(pw, ph);
  planeG = std::make_unique<CCudaDevBayer>(pw, ph);
  planeB = std::make_unique<CCudaDevBayer>(pw, ph);
  planeY = std::make_unique<CCudaDevBayer>(pw, ph);
  planeDetail = std::make_unique<CCudaDevBayer>(pw, ph);
  output = std::make_unique<CCudaDevRGB>(w, h, 2);
  m_pLutYRGB = std::make_unique<CCudaDevLUT>(1u << lutBits);
  m_pLutU = std::make_unique<CCudaDevLUT>(1u << lutBits);
  m_pLutV = std::make_unique<CCudaDevLUT>(1u << lutBits);
  m_pEnhCoeffH = std::make_unique<CCudaDevEnhCoef>(11, 1);
  enhCoeffV = std::make_unique<CCudaDevEnhCoef>(3, 1);
}

CCudaFc::~CCudaFc() = default;

namespace {

// The device count; raises when it cannot be read or is 0.
int CountDevices() {
  int n = 0;
  if (const gpu::cudaError_t e = gpu::cudaGetDeviceCount(&n); e != gpu::cudaSuccess)
    throw CudaRuntimeException(kSource, __LINE__, e, gpu::cudaGetLastError());
  if (n == 0) throw CudaRuntimeException(kSource, __LINE__, 0, gpu::cudaGetLastError());
  return n;
}

}  // namespace

void CCudaFc::ReportDevices() {
  const int n = deviceCount = CountDevices();
  for (int d = 0; d < n; ++d) {
    gpu::cudaGetDeviceProperties(&deviceProperties, d);
    TraceDevice(d, deviceProperties);
  }
}

void CCudaFc::SelectDevice() {
  const int n = deviceCount = CountDevices();
  // Every device of the configured name (every device when none is configured) is set in
  // turn: the last one stays chosen. With no such device the runtime's default stays.
  for (int d = 0; d < n; ++d) {
    gpu::cudaGetDeviceProperties(&deviceProperties, d);
    TraceDevice(d, deviceProperties);
    if (!deviceName.empty() && deviceProperties.name != deviceName) continue;
    const gpu::cudaError_t set = gpu::cudaSetDevice(d);
    Trace("\n selected device[%s] %s.\n", deviceProperties.name.c_str(), set == 0 ? "successed" : "failed");
    Check(__LINE__, gpu::cudaSetDeviceFlags(1));
    Trace("\n cudaSetDeviceFlags(%d)\n", 1);
  }
}

// ---- uploads ----

int CCudaFc::UploadLutYRGB(const void* data, size_t size) {
  if (!data || size > m_pLutYRGB->get_size()) Check(__LINE__, gpu::cudaErrorInvalidValue);
  Check(__LINE__, gpu::cudaMemcpy(m_pLutYRGB->get_ptr(), data, size, gpu::cudaMemcpyHostToDevice));
  return 0;
}

int CCudaFc::UploadEnhCoefH(const void* data, size_t size) {
  if (!data || size != m_pEnhCoeffH->get_size()) Check(__LINE__, gpu::cudaErrorInvalidValue);
  m_pEnhCoeffH->Upload(data);
  return 0;
}

int CCudaFc::UploadEnhCoefV(const void* data) {
  if (!data) Check(__LINE__, gpu::cudaErrorInvalidValue);
  enhCoeffV->Upload(data);
  return 0;
}

int CCudaFc::UploadLutU(const void* data, size_t size) {
  if (!data || size != m_pLutU->get_size()) Check(__LINE__, gpu::cudaErrorInvalidValue);
  m_pLutU->CopyFromHost(data);
  return 0;
}

int CCudaFc::UploadLutV(const void* data, size_t size) {
  if (!data || size != m_pLutV->get_size()) Check(__LINE__, gpu::cudaErrorInvalidValue);
  m_pLutV->CopyFromHost(data);
  return 0;
}

int CCudaFc::UploadFrame(const void* data, size_t size) {
  if (!data || size < packed->get_size()) Check(__LINE__, gpu::cudaErrorInvalidValue);
  packed->CopyFromHost(data);
  return 0;
}

// ---- copies out ----

void CCudaFc::CopyOut(void* host, size_t length, const void* device, size_t bytes) {
  if (!host) Check(__LINE__, gpu::cudaErrorInvalidValue);
  CheckCopy(__LINE__, gpu::cudaMemcpy(host, device, std::min(length, bytes), gpu::cudaMemcpyDeviceToHost));
}

int CCudaFc::ReadLineCorrection(void*, size_t) { return 0; }

int CCudaFc::Develop(void* host, size_t length) {
  RaiseIf(__LINE__, Preprocess(true));
  const size_t rawBytes = size_t(GetEffectiveWidth()) * GetEffectiveHeight() * 2;
  if (outputFormat == kFormatRaw) {
    CopyOut(host, length, rawPlane->get_ptr(), rawBytes);
    return 0;
  }
  if (colour)
    RaiseIf(kColourChainLine, DevelopColour());
  else
    RaiseIf(kMonoChainLine, DevelopMono());
  if (outputFormat == kFormatDib24) return DownloadBitmap(host, length);
  CopyOut(host, length, output->get_ptr(), output->get_size());
  return 0;
}

int CCudaFc::GetCorrectedRaw(void* host, size_t length) {
  RaiseIf(__LINE__, Preprocess(true));
  CopyOut(host, length, rawPlane->get_ptr(), size_t(GetEffectiveWidth()) * GetEffectiveHeight() * 2);
  return 0;
}

int CCudaFc::GetUncorrectedRaw(void* host, size_t length) {
  RaiseIf(__LINE__, Preprocess(false));
  CopyOut(host, length, rawPlane->get_ptr(), size_t(GetEffectiveWidth()) * GetEffectiveHeight() * 2);
  return 0;
}

int CCudaFc::GetLuminance(void* host, size_t length) {
  // The frame lies in the padded plane at column and row 16, less the mosaic phase in colour,
  // as the outputs read it; it is handed out row after row without the padding, as long as
  // room lasts.
  if (!host) Check(__LINE__, gpu::cudaErrorInvalidValue);
  const size_t W = GetEffectiveWidth(), H = GetEffectiveHeight(), PW = PaddedWidth(), rowBytes = W * 2;
  const size_t left = 16 - size_t(colour ? phaseX : 0), top = 16 - size_t(colour ? phaseY : 0);
  const int16_t* Y = planeY->Samples();
  auto* out = static_cast<uint8_t*>(host);
  for (size_t y = 0; y < H && y * rowBytes < length; ++y) {
    const int16_t* row = Y + (top + y) * PW + left;
    CheckCopy(__LINE__, gpu::cudaMemcpy(out + y * rowBytes, row, std::min(rowBytes, length - y * rowBytes),
                                        gpu::cudaMemcpyDeviceToHost));
  }
  return 0;
}

int CCudaFc::DownloadBitmap(void* host, size_t length) {
  // The output image holds rows of w pixels (h pixels when turned by 90 or 270), 3 bytes each,
  // one after the other; the rectangle's rows go to the buffer the same way, back to back.
  const int64_t w = GetEffectiveWidth(), h = GetEffectiveHeight();
  const int64_t L = cropLeft, T = cropTop, cw = int64_t(cropRight) - L + 1, ch = int64_t(cropBottom) - T + 1;
  if (!host || L < 0 || T < 0 || cw <= 0 || ch <= 0 || L + cw > w || T + ch > h)
    Check(__LINE__, gpu::cudaErrorInvalidValue);
  const auto* out = static_cast<const uint8_t*>(output->get_ptr());
  if (L == 0 && T == 0 && cw == w && ch == h) {
    CopyOut(host, length, out, size_t(3 * w * h));
    return 0;
  }
  int64_t rows, rowBytes, stride, first;
  switch (rotation) {
    case 90: rows = cw, rowBytes = 3 * ch, stride = 3 * h, first = (w - cw - L) * h + (h - ch - T); break;
    case 180: rows = ch, rowBytes = 3 * cw, stride = 3 * w, first = T * w + (w - cw - L); break;
    case 270: rows = cw, rowBytes = 3 * ch, stride = 3 * h, first = L * h + T; break;
    default: rows = ch, rowBytes = 3 * cw, stride = 3 * w, first = (h - ch - T) * w + L; break;
  }
  // The caller's buffer must hold every row: a shorter one is refused before anything is copied.
  if (size_t(rows * rowBytes) > length) Check(__LINE__, gpu::cudaErrorInvalidValue);
  auto* dst = static_cast<uint8_t*>(host);
  for (int64_t r = 0; r < rows; ++r)
    CheckCopy(__LINE__, gpu::cudaMemcpy(dst + r * rowBytes, out + 3 * first + r * stride, size_t(rowBytes),
                                        gpu::cudaMemcpyDeviceToHost));
  return 0;
}

// ---- defects ----

namespace {

bool Listed(const DefectSet& s, int64_t col, int64_t row) {
  return s.count(DefectKey(int32_t(col), int32_t(row))) != 0;
}

}  // namespace

uint32_t DefectTypeGreen(const DefectSet& s, int32_t c, int32_t r, uint32_t w, uint32_t h) {
  const bool left = c == 0, right = int64_t(c) == int64_t(w) - 1, top = r == 0, bottom = int64_t(r) == int64_t(h) - 1;
  uint32_t t = 0;
  if (Listed(s, c - 1, r - 1) || left || top) t |= kNeighbourUL;
  if (Listed(s, c + 1, r - 1) || right || top) t |= kNeighbourUR;
  if (Listed(s, c - 1, r + 1) || left || bottom) t |= kNeighbourDL;
  if (Listed(s, c + 1, r + 1) || right || bottom) t |= kNeighbourDR;
  return t;
}

uint32_t DefectTypeRB(const DefectSet& s, int32_t c, int32_t r, uint32_t w, uint32_t h) {
  const uint32_t uc = uint32_t(c), ur = uint32_t(r);
  uint32_t t = 0;
  if (Listed(s, c, r - 2) || ur < 2) t |= kNeighbourUp;
  if (Listed(s, c - 2, r) || uc < 2) t |= kNeighbourLeft;
  if (Listed(s, c + 2, r) || uint64_t(uc) + 3 > w) t |= kNeighbourRight;
  if (Listed(s, c, r + 2) || uint64_t(ur) + 3 > h) t |= kNeighbourDown;
  return t;
}

uint32_t DefectTypeMono(const DefectSet& s, int32_t c, int32_t r, uint32_t w, uint32_t h) {
  uint32_t t = 0;
  if (Listed(s, c, r - 1) || r == 0) t |= kNeighbourUp;
  if (Listed(s, c - 1, r) || c == 0) t |= kNeighbourLeft;
  if (Listed(s, c + 1, r) || int64_t(c) == int64_t(w) - 1) t |= kNeighbourRight;
  if (Listed(s, c, r + 1) || int64_t(r) == int64_t(h) - 1) t |= kNeighbourDown;
  return t;
}

int CCudaFc::SetDefectList(const uint32_t* list, uint32_t count) {
  if (count > 0 && !list) Check(__LINE__, gpu::cudaErrorInvalidValue);
  const uint32_t w = GetEffectiveWidth(), h = GetEffectiveHeight();
  const int32_t px = colour ? phaseX : 0, py = colour ? phaseY : 0;
  // Every entry relative to the mosaic phase, as the kernels count positions.
  std::vector<std::pair<int32_t, int32_t>> at(count);
  DefectSet listed;
  for (uint32_t i = 0; i < count; ++i) {
    at[i] = {int32_t(int16_t(list[i] >> 16)) - px, int32_t(int16_t(list[i] & 0xFFFF)) - py};
    listed.insert(DefectKey(at[i].first, at[i].second));
  }
  std::vector<uint32_t> green, greenTypes, redBlue, redBlueTypes;
  for (const auto& [c, r] : at) {
    // A position outside the frame has no pixel to repair.
    if (c < 0 || r < 0 || uint32_t(c) >= w || uint32_t(r) >= h) continue;
    const uint32_t packedEntry = (uint32_t(uint16_t(c)) << 16) | uint16_t(r);
    if (!colour) {
      green.push_back(packedEntry);
      greenTypes.push_back(DefectTypeMono(listed, c, r, w, h));
    } else if (((c ^ r) & 1) == 1) {
      green.push_back(packedEntry);
      greenTypes.push_back(DefectTypeGreen(listed, c, r, w, h));
    } else {
      redBlue.push_back(packedEntry);
      redBlueTypes.push_back(DefectTypeRB(listed, c, r, w, h));
    }
  }
  // The new list replaces both kinds: a kind without entries has no list any more.
  defectG.reset();
  typeG.reset();
  defectRB.reset();
  typeRB.reset();
  if (!green.empty()) {
    defectG = std::make_unique<CCudeDevDefect>(uint32_t(green.size()));
    typeG = std::make_unique<CCudeDevDfType>(uint32_t(green.size()));
    defectG->Upload(green);
    typeG->Upload(greenTypes);
  }
  if (!redBlue.empty()) {
    defectRB = std::make_unique<CCudeDevDefect>(uint32_t(redBlue.size()));
    typeRB = std::make_unique<CCudeDevDfType>(uint32_t(redBlue.size()));
    defectRB->Upload(redBlue);
    typeRB->Upload(redBlueTypes);
  }
  return 0;
}

// ---- white balance ----

namespace {

void ToFloats(const int32_t (&fixed)[3], float* r, float* g, float* b) {
  if (r) *r = float(fixed[0]) / 65536.0f;
  if (g) *g = float(fixed[1]) / 65536.0f;
  if (b) *b = float(fixed[2]) / 65536.0f;
}

}  // namespace

int CCudaFc::MeasureWB(float* r, float* g, float* b) {
  RaiseIf(__LINE__, Preprocess(true));
  int32_t gains[3];
  cuda_sdc_wb_auto(*this, gains);
  ToFloats(gains, r, g, b);
  return 0;
}

int CCudaFc::MeasureWB2(float* r, float* g, float* b) {
  RaiseIf(__LINE__, Preprocess(true));
  int32_t gains[3];
  cuda_sdc_wb_search(*this, gains);
  ToFloats(gains, r, g, b);
  return 0;
}

int CCudaFc::MeasureWBRect(int32_t x, int32_t y, int32_t w, int32_t h, float* r, float* g, float* b) {
  RaiseIf(__LINE__, Preprocess(true));
  int32_t gains[3];
  cuda_sdc_wb_rect(*this, gains, x, y, w, h);
  ToFloats(gains, r, g, b);
  return 0;
}

}  // namespace gpulib
