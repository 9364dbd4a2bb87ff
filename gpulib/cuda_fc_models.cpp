// The per-model graphics-card developments.
#include "gpulib/cuda_fc_models.h"

#include <algorithm>
#include <cstring>

#include "gpulib/cuda_jd.h"
#include "gpulib/cuda_qv.h"
#include "gpulib/cuda_wk1_util.h"
#include "platform/gpu/DeviceRuntime.h"

namespace gpulib {

namespace gpu = platform::gpu;

namespace {

constexpr const char* kModelsSource = "cuda_fc";

void Refuse(int line) { throw CudaRuntimeException(kModelsSource, line, gpu::cudaErrorInvalidValue, 0); }

uint16_t LoadBE(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }

// First column and row of the centred w × h window of a fw × fh sensor (halved values taken
// as 16-bit); refuses a window that leaves the data.
void Window(uint32_t fw, uint32_t fh, uint32_t w, uint32_t h, uint32_t& x0, uint32_t& y0) {
  if (fw < w || fh < h) Refuse(__LINE__);
  x0 = uint16_t((fw - w) / 2);
  y0 = uint16_t((fh - h) / 2);
}

// The correction's gain scale: sample · gain / 512.
constexpr uint16_t kNeutralGain = 512;
constexpr int32_t kIdentity[9] = {128, 0, 0, 0, 128, 0, 0, 0, 128};
constexpr int16_t kLimitsQv[6] = {144, 226, 141, 200, 109, 129};
constexpr int16_t kLimitsWk[6] = {118, 252, 122, 255, 87, 148};
constexpr int16_t kLimitsT3[6] = {168, 255, 115, 212, 134, 147};

void SetConstants(CCudaFc& fc, int px, int py, const int32_t (&m)[9], int black, const int16_t (&limits)[6]) {
  fc.phaseX = px;
  fc.phaseY = py;
  std::copy(std::begin(m), std::end(m), fc.matrix);
  fc.blackOffset = black;
  std::copy(std::begin(limits), std::end(limits), fc.whiteDetection);
}

}  // namespace

// ---- QV-1 ----

CCudaQv1Fc::CCudaQv1Fc(uint32_t w, uint32_t h, uint16_t bits, bool colour, const std::string& device, uint32_t n)
    : CCudaQv1Fc(5, w, h, bits, colour, device, n) {
  // The centre-out order needs whole column pairs of both halves and whole bands of 16 rows.
  if (this->width % 4 != 0 || this->height % 16 != 0 || this->height == 0) Refuse(__LINE__);
}

CCudaQv1Fc::CCudaQv1Fc(int32_t kind, uint32_t w, uint32_t h, uint16_t bits, bool colour, const std::string& device,
                       uint32_t n)
    : CCudaFc(kind, w, h, bits, colour, device), setCount(n == 0 ? 1 : n) {
  sets = std::make_unique<CCudaDevFpn3>(width, height, setCount);
  hostSets = std::make_unique<CCudaHostFpn3>(width, height, setCount);
  byteTable = std::make_unique<CCudaDevLUT>(256);
  hostByteTable = std::make_unique<CCudaHostMem>(512);
  SetConstants(*this, 1, 0, kIdentity, 0, kLimitsQv);
  UploadByteTable();
  LoadNeutralSets();
}

void CCudaQv1Fc::LoadNeutralSets() {
  for (uint32_t k = 0; k < setCount; ++k) {
    std::fill_n(hostSets->GetGainPlane(k), size_t(width) * height, kNeutralGain);
    std::fill_n(hostSets->GetOffsetPlane(k), size_t(width) * height, int16_t(0));
  }
  hostSets->CopyToDevice(sets->get_ptr());
}

uint16_t CCudaQv1Fc::ByteTableEntry(int i) const { return QvByteExpansion(i); }

void CCudaQv1Fc::UploadByteTable() {
  auto* table = static_cast<uint16_t*>(hostByteTable->get_ptr());
  for (int i = 0; i < 256; ++i) table[i] = ByteTableEntry(i);
  hostByteTable->CopyToDevice(byteTable->get_ptr());
}

int CCudaQv1Fc::ResetByteTable() {
  UploadByteTable();
  return 0;
}

int CCudaQv1Fc::SelectFpnSet(int index) {
  sets->SelectSet(uint32_t(index));
  hostSets->SelectSet(uint32_t(index));
  return 0;
}

int CCudaQv1Fc::Finish() { return gpu::cudaGetLastError(); }

int CCudaQv1Fc::Preprocess(bool correct) {
  gpu::cudaGetLastError();
  const uint32_t W = GetEffectiveWidth(), H = GetEffectiveHeight();
  auto* unpacked = reinterpret_cast<uint16_t*>(work->Samples());
  auto* raw = reinterpret_cast<uint16_t*>(rawPlane->Samples());
  cuda_qv1_unpack(packed->Bytes(), unpacked, int(W), int(H), bits, byteTable->Entries());
  cuda_qv1_reorder(unpacked, raw, int(W), int(H));
  if (correct)
    cuda_qv1_correct(rawPlane->Samples(), sets->GetOffsetPlane(), sets->GetGainPlane(), userOffset,
                     (long long)W * H);
  return Finish();
}

void CCudaQv1Fc::TakeSets(const uint8_t* data, uint32_t fw, uint32_t fh, bool windowed) {
  if (!data) Refuse(__LINE__);
  uint32_t x0 = 0, y0 = 0, cols = std::min(fw, width), rows = std::min(fh, height);
  if (windowed) {
    Window(fw, fh, width, height, x0, y0);
    cols = width;
    rows = height;
  }
  const int shift = bits == 12 ? 0 : 2;
  hostSets->Clear();
  for (uint32_t k = 0; k < setCount; ++k) {
    const uint8_t* set = data + size_t(k) * fw * fh * 4;
    uint16_t* gain = hostSets->GetGainPlane(k);
    int16_t* offset = hostSets->GetOffsetPlane(k);
    for (uint32_t y = 0; y < rows; ++y)
      for (uint32_t x = 0; x < cols; ++x) {
        const uint8_t* rec = set + (size_t(y0 + y) * fw + x0 + x) * 4;
        gain[size_t(y) * width + x] = LoadBE(rec);
        offset[size_t(y) * width + x] = int16_t(int16_t(LoadBE(rec + 2)) >> shift);
      }
  }
  hostSets->CopyToDevice(sets->get_ptr());
}

int CCudaQv1Fc::UploadFpn(const void* data, uint32_t fw, uint32_t fh) {
  TakeSets(static_cast<const uint8_t*>(data), fw, fh, true);
  return 0;
}

// ---- DE-5 ----

CCudaQv5Fc::CCudaQv5Fc(uint32_t w, uint32_t h, uint16_t bits, bool colour, uint16_t mode, uint16_t order,
                       const std::string& device, uint32_t n)
    : CCudaQv5Fc(mode == 4 ? 7 : 6, w, h, bits, colour, mode, order, device, n) {
  if (mode == 4) {
    phaseX = 1;
    phaseY = 0;
  } else {
    phaseX = 0;
    phaseY = 1;
  }
}

CCudaQv5Fc::CCudaQv5Fc(int32_t kind, uint32_t w, uint32_t h, uint16_t bits, bool colour, uint16_t mode,
                       uint16_t order, const std::string& device, uint32_t n)
    : CCudaQv1Fc(kind, w, h, bits, colour, device, n), readoutMode(mode), orderWord(order) {
  // The quadrant streams need whole column pairs and a whole number of rows in each half.
  if (mode == 4 && (width % 4 != 0 || height % 2 != 0)) Refuse(__LINE__);
}

int CCudaQv5Fc::Preprocess(bool correct) {
  gpu::cudaGetLastError();
  const uint32_t W = GetEffectiveWidth(), H = GetEffectiveHeight();
  auto* raw = reinterpret_cast<uint16_t*>(rawPlane->Samples());
  cuda_qv1_unpack(packed->Bytes(), raw, int(W), int(H), bits, byteTable->Entries());
  if (readoutMode == 4) {
    bool reordered = false;
    auto* reorder = reinterpret_cast<uint16_t*>(work->Samples());
    cuda_qv5_reorder(raw, reorder, int(W), int(H), orderWord, &reordered);
    if (reordered) CheckCopy(__LINE__, gpu::cudaMemcpy(raw, reorder, size_t(W) * H * 2, gpu::cudaMemcpyDeviceToDevice));
  }
  if (correct)
    cuda_qv1_correct(rawPlane->Samples(), sets->GetOffsetPlane(), sets->GetGainPlane(), userOffset,
                     (long long)W * H);
  return Finish();
}

CCudaKHedFc::CCudaKHedFc(uint32_t w, uint32_t h, uint16_t bits, bool colour, uint16_t mode, uint16_t order,
                         const std::string& device, uint32_t n)
    : CCudaQv5Fc(10, w, h, bits, colour, mode, order, device, n) {
  phaseX = 1;
  phaseY = 0;
}

// ---- WK-1 and QV-2 ----

CCudaWk1Fc::CCudaWk1Fc(uint32_t fw, uint32_t fh, uint32_t obCols, uint32_t obRowCount, uint16_t bits, bool colour,
                       const std::string& device, uint32_t n)
    : CCudaQv1Fc(5, fw, fh, bits, colour, device, n), obColumns(obCols), obRows(obRowCount) {
  if (obColumns >= width || obRows >= height) Refuse(__LINE__);
  rowBlack = std::make_unique<CCudaDevMem>(CheckedSize(height, 1, 4));
  lineCorrection = std::make_unique<CCudaDevMem>(8);
  rowBlack->Clear();
  lineCorrection->Clear();
  UploadByteTable();  // the WK table: 4 × code
  std::copy(std::begin(kLimitsWk), std::end(kLimitsWk), whiteDetection);
  cropRight = int32_t(GetEffectiveWidth()) - 1;
  cropBottom = int32_t(GetEffectiveHeight()) - 1;
}

void CCudaWk1Fc::LoadLineCorrection() { lineCorrection->CopyFromHost(lineCorrectionValues); }

int CCudaWk1Fc::ReadLineCorrection(void* host, size_t length) {
  if (!host) Check(__LINE__, gpu::cudaErrorInvalidValue);
  LoadLineCorrection();
  lineCorrection->CopyToHostMax(host, length);
  return 0;
}

int CCudaWk1Fc::Preprocess(bool correct) {
  gpu::cudaGetLastError();
  rowBlack->Clear();
  int16_t* frame = work->Samples();
  cuda_qv1_unpack(packed->Bytes(), reinterpret_cast<uint16_t*>(frame), int(width), int(height), bits,
                  byteTable->Entries());
  if (correct) {
    LoadLineCorrection();
    auto* levels = static_cast<int32_t*>(rowBlack->get_ptr());
    if (obCorrection && obColumns > 0)
      cuda_wk1_row_black(frame, sets->GetGainPlane(), int(width), int(height), levels);
    cuda_wk1_four_line(frame, sets->GetOffsetPlane(), sets->GetGainPlane(),
                       static_cast<const int16_t*>(lineCorrection->get_ptr()), userOffset, levels, int(width),
                       int(height));
  }
  const uint32_t dw = GetEffectiveWidth(), dh = GetEffectiveHeight();
  cuda_wk1_cut(rawPlane->Samples(), int(dw), int(dh), frame, int(width), int(height), fullFrame ? 0 : int(obColumns), 0);
  return Finish();
}

int CCudaWk1Fc::UploadFpn(const void* data, uint32_t fw, uint32_t fh) {
  TakeSets(static_cast<const uint8_t*>(data), fw, fh, false);
  return 0;
}

CCudaQv2Fc::CCudaQv2Fc(uint32_t w, uint32_t h, uint16_t bits, bool colour, const std::string& device)
    : CCudaWk1Fc(w, h, 0, 0, bits, colour, device, 1) {}

// ---- JD ----

CCudaJdT3Fc::CCudaJdT3Fc(uint32_t w, uint32_t h, bool colour, const std::string& device)
    : CCudaJdT3Fc(1, w, h, colour, device) {
  static constexpr int32_t kMatrix[9] = {169, -30, -4, -18, 170, -70, 1, -19, 205};
  SetConstants(*this, 1, 0, kMatrix, -16, kLimitsT3);
}

CCudaJdT3Fc::CCudaJdT3Fc(int32_t kind, uint32_t w, uint32_t h, bool colour, const std::string& device)
    : CCudaFc(kind, w, h, 10, colour, device) {
  offsets = std::make_unique<CCudaDevFpn1>(width, height);
  hostOffsets = std::make_unique<CCudaHostFpn1>(width, height);
  offsets->Clear();
}

int CCudaJdT3Fc::Preprocess(bool correct) {
  gpu::cudaGetLastError();
  const uint32_t W = GetEffectiveWidth(), H = GetEffectiveHeight();
  cuda_jd_unpack(packed->Bytes(), reinterpret_cast<uint16_t*>(rawPlane->Samples()), int(W), int(H));
  if (correct) cuda_jdT3_correct(rawPlane->Samples(), offsets->GetPlane(), userOffset + blackLevel, (long long)W * H);
  return gpu::cudaGetLastError();
}

int CCudaJdT3Fc::UploadFpn(const void* data, uint32_t fw, uint32_t fh) {
  if (!data) Refuse(__LINE__);
  uint32_t x0, y0;
  Window(fw, fh, width, height, x0, y0);
  const auto* in = static_cast<const int16_t*>(data);
  int16_t* out = hostOffsets->GetPlane();
  for (uint32_t y = 0; y < height; ++y)
    std::memcpy(out + size_t(y) * width, in + size_t(y0 + y) * fw + x0, size_t(width) * 2);
  hostOffsets->CopyToDevice(offsets->get_ptr());
  return 0;
}

CCudaJd6000Fc::CCudaJd6000Fc(uint32_t w, uint32_t h, bool colour, const std::string& device)
    : CCudaJdT3Fc(2, w, h, colour, device) {
  static constexpr int32_t kMatrix[9] = {271, -80, -10, -78, 212, -46, -7, -62, 250};
  SetConstants(*this, 1, 0, kMatrix, -16, kLimitsT3);
}

CCudaJdZR5QN3Fc::CCudaJdZR5QN3Fc(uint32_t w, uint32_t h, bool colour, const std::string& device)
    : CCudaJdT3Fc(4, w, h, colour, device) {
  SetConstants(*this, 1, 0, kIdentity, 0, kLimitsQv);
}

int CCudaJdZR5QN3Fc::Preprocess(bool correct) {
  gpu::cudaGetLastError();
  const uint32_t W = GetEffectiveWidth(), H = GetEffectiveHeight();
  cuda_jd_unpack(packed->Bytes(), reinterpret_cast<uint16_t*>(rawPlane->Samples()), int(W), int(H));
  if (correct) {
    cuda_jdZR5QN3_correct(rawPlane->Samples(), offsets->GetPlane(), userOffset + blackLevel, (long long)W * H);
    cuda_jdZR5QN3_edges(rawPlane->Samples(), int(W), int(H));
  }
  const int result = gpu::cudaGetLastError();
  if (result != 0 || defectsFound) return result;
  // The zero samples of the first frame are the camera's defects.
  std::vector<int16_t> frame(size_t(W) * H);
  rawPlane->CopyToHostMax(frame.data(), frame.size() * 2);
  std::vector<uint32_t> list;
  for (uint32_t y = 0; y < H; ++y)
    for (uint32_t x = 0; x < W; ++x)
      if (frame[size_t(y) * W + x] == 0) list.push_back((x << 16) | y);
  if (!list.empty()) {
    // The list is in frame coordinates; SetDefectList takes it relative to the mosaic phase.
    SetDefectList(list.data(), uint32_t(list.size()));
  }
  defectsFound = 1;
  return 0;
}

CCudaJdT4Fc::CCudaJdT4Fc(uint32_t w, uint32_t h, bool colour, const std::string& device)
    : CCudaFc(3, w, h, 10, colour, device) {
  // The quadrant order needs bands of 8 rows, column pairs and whole chunks of 512 samples.
  if (height % 8 != 0 || width % 4 != 0 || (size_t(width) * height) % 512 != 0 || height == 0) Refuse(__LINE__);
  static constexpr int32_t kMatrix[9] = {183, -49, 15, -73, 208, -30, 3, -61, 257};
  SetConstants(*this, 1, 0, kMatrix, -16, kLimitsQv);
  planes = std::make_unique<CCudaDevFpn2>(width, height);
  hostPlanes = std::make_unique<CCudaHostFpn2>(width, height);
  planes->Clear();
}

int CCudaJdT4Fc::Preprocess(bool correct) {
  gpu::cudaGetLastError();
  const uint32_t W = GetEffectiveWidth(), H = GetEffectiveHeight();
  auto* unpacked = reinterpret_cast<uint16_t*>(work->Samples());
  cuda_jd_unpack(packed->Bytes(), unpacked, int(W), int(H));
  cuda_jdT4_reorder(unpacked, reinterpret_cast<uint16_t*>(rawPlane->Samples()), int(W), int(H));
  if (correct)
    cuda_jdT4_correct(rawPlane->Samples(), planes->GetOffsetPlane(), planes->GetPlane(), blackLevel, userOffset,
                      (long long)W * H);
  return gpu::cudaGetLastError();
}

int CCudaJdT4Fc::UploadFpn(const void* data, uint32_t fw, uint32_t fh) {
  if (!data) Refuse(__LINE__);
  uint32_t x0, y0;
  Window(fw, fh, width, height, x0, y0);
  const auto* offset = static_cast<const int16_t*>(data);
  const int16_t* gain = offset + size_t(fw) * fh;
  uint16_t* g = hostPlanes->GetPlane();
  int16_t* o = hostPlanes->GetOffsetPlane();
  for (uint32_t y = 0; y < height; ++y) {
    const size_t from = size_t(y0 + y) * fw + x0;
    std::memcpy(g + size_t(y) * width, gain + from, size_t(width) * 2);
    std::memcpy(o + size_t(y) * width, offset + from, size_t(width) * 2);
  }
  hostPlanes->CopyToDevice(planes->get_ptr());
  return 0;
}

}  // namespace gpulib
