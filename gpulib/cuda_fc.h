#pragma once
// CCudaFc: the graphics-card development of one open recording. It owns every device buffer of
// the recording's frame size, takes one packed camera frame at a time, unpacks it and corrects
// fixed-pattern noise the camera model's way (subclasses, cuda_fc_models.h), repairs defects,
// develops colour or monochrome planes and packs the output format in device memory, from where
// it is copied to the host (cropped and rotated for the 24-bit bitmap).
//
// The development parameters are plain fields that the front end writes between requests. Every
// operation runs on the worker thread that owns the device context (CudaProxy.h); a runtime
// failure raises CudaRuntimeException (source "cuda_fc"). Operations answer 0 on success.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "gpulib/CudaBuffers.h"
#include "platform/gpu/gpu.h"

namespace gpulib {

// Output formats.
enum OutputFormat : int32_t {
  kFormatRaw = 0,     // the unpacked (corrected) raw plane, 16-bit
  kFormatMono8 = 1,
  kFormatMono16 = 2,
  kFormatDib24 = 3,   // bottom-up 24-bit bitmap, cropped and rotated on the way out
  kFormatRgb24 = 4,
  kFormatRgb48 = 5,
};

// Neighbour flags of the defect type words.
inline constexpr uint32_t kNeighbourUL = 0x1, kNeighbourUR = 0x10, kNeighbourDL = 0x100,
                          kNeighbourDR = 0x1000;
inline constexpr uint32_t kNeighbourUp = 0x10000, kNeighbourLeft = 0x100000, kNeighbourRight = 0x1000000,
                          kNeighbourDown = 0x10000000;

// Bounds of the tone stage (ymax, colour-difference range, highlight limit, clip range) for an
// output format, look-up-table range code and bit depth.
struct ToneBounds {
  float ymax;
  float colMin, colMax;
  int highBright;
  int clipMin, clipMax;
};
ToneBounds ToneBoundsFor(int outputFormat, int rangeCode, int bits, int clipMin, int clipMax);

class CCudaFc : public CCuda2DBase {
 public:
  // width and height are taken as 16-bit values. Reports the devices (CudaRuntimeException when
  // the count cannot be read or is 0) and allocates every buffer; a failed allocation releases
  // what was built and passes the exception on.
  CCudaFc(int32_t kind, uint32_t width, uint32_t height, uint16_t bits, bool colour,
          const std::string& deviceName);
  ~CCudaFc() override;
  CCudaFc(const CCudaFc&) = delete;
  // The runtime-only device set-up: every device whose name is the configured one (every
  // device when none is configured) is selected in turn, the last stays selected; with no
  // such device the runtime's default device serves. Raises when the devices cannot be
  // counted, there is none, or the scheduling flags are refused.
  void SelectDevice();
  CCudaFc& operator=(const CCudaFc&) = delete;

  virtual int32_t IsFullFrame() const { return 0; }
  virtual void SetFullFrame(int32_t) {}
  virtual void SetObCorrection(int32_t) {}
  // Divisor of the colour matrix.
  virtual int32_t GetMatrixScale() const { return 128; }
  virtual int ReadLineCorrection(void* host, size_t length);
  // The 24-bit output to the host, cropped to the crop rectangle and rotated; rows of turned
  // bitmaps are padded to whole groups of four pixels, as the bitmap header says. Refused
  // (raises) when the rectangle leaves the frame or `length` cannot hold the result.
  virtual int DownloadBitmap(void* host, size_t length);
  // Unpacks the packed frame into the raw plane and, with `correct`, corrects fixed-pattern
  // noise; the runtime's last error.
  virtual int Preprocess(bool correct) = 0;
  // The colour and monochrome pipelines over the raw plane; the runtime's last error.
  virtual int DevelopColour();
  virtual int DevelopMono();
  // The same and the output's copy to the host under the names the V3 control's converter
  // uses.
  int ConvertColour() { return DevelopColour(); }
  int ConvertMono() { return DevelopMono(); }
  int ReadBack(void* host, size_t length) { return DownloadBitmap(host, length); }
  // Table uploads: `size` may not exceed the table (Y/RGB) or must equal it (the others).
  virtual int UploadLutYRGB(const void* data, size_t size);
  virtual int UploadEnhCoefH(const void* data, size_t size);
  virtual int UploadEnhCoefV(const void* data);
  virtual int UploadLutU(const void* data, size_t size);
  virtual int UploadLutV(const void* data, size_t size);
  // The camera's correction data (its own layout) for a sensor of fullWidth × fullHeight.
  virtual int UploadFpn(const void* data, uint32_t fullWidth, uint32_t fullHeight) = 0;
  // One packed frame; `size` (the caller's byte count) must hold the whole frame.
  virtual int UploadFrame(const void* data, size_t size);
  // Preprocess, development in the output format and the copy out (at most `length` bytes).
  virtual int Develop(void* host, size_t length);
  virtual int GetCorrectedRaw(void* host, size_t length);
  virtual int GetUncorrectedRaw(void* host, size_t length);
  virtual int GetLuminance(void* host, size_t length);
  // Packed positions (column high, row low) of the frame; see the type words in cuda_fc.cpp.
  virtual int SetDefectList(const uint32_t* list, uint32_t count);
  // White balance of the current frame (corrected): the automatic measurement, the search
  // within the model's limits, the mean of a rectangle. Gains as floats (1.0 = unity).
  virtual int MeasureWB(float* r, float* g, float* b);
  virtual int MeasureWB2(float* r, float* g, float* b);
  virtual int MeasureWBRect(int32_t x, int32_t y, int32_t w, int32_t h, float* r, float* g, float* b);
  virtual void SetChroma(float value) { chroma = value; }
  virtual int SelectFpnSet(int index) { return 0; }
  virtual int ResetByteTable() { return 0; }
  virtual int32_t IsObCorrection() const { return 0; }

  // Padded plane size of the developed frame.
  uint32_t PaddedWidth() const { return ((GetEffectiveWidth() + 63) / 32) * 32; }
  uint32_t PaddedHeight() const { return GetEffectiveHeight() + 32; }
  // Entries of the green and red/blue defect lists now on the device.
  uint32_t GreenDefects() const { return defectG ? defectG->m_num : 0; }
  uint32_t RedBlueDefects() const { return defectRB ? defectRB->m_num : 0; }
  const CCudaDevBayer& RawPlane() const { return *rawPlane; }
  // The padded green copy (luminance) and colour planes (0 red, 1 green, 2 blue).
  const CCudaDevBayer& LuminancePlane() const { return *planeY; }
  const CCudaDevBayer& ColourPlane(int k) const { return k == 0 ? *planeR : (k == 1 ? *planeG : *planeB); }

  // ---- device ----
  int32_t deviceCount = 0;
  std::string deviceName;
  platform::gpu::DeviceProperties deviceProperties;
  int32_t kind;
  uint16_t bits;

  // ---- parameter block ----
  int32_t phaseX = 0, phaseY = 0;
  int32_t threshold1 = 16, threshold2 = 16;
  uint8_t colour;
  uint8_t matrixFlag = 0;
  uint8_t detailFlag = 1;
  uint8_t defectCorrection = 1;
  int32_t cropLeft = 0, cropTop = 0, cropRight = 0, cropBottom = 0;
  int32_t rotation = 0;
  int32_t lutBits;
  int32_t outputFormat = kFormatDib24;
  int32_t lutRangeCode = 0;
  uint16_t clipMin = 0, clipMax = 255;  // output clamp of the tone stage (0 to 65535)
  int32_t interpolateType = 0;
  int32_t blackOffset = 0;
  int32_t blackLevel = 0, userOffset = 0;
  float contrast = 1.0f;
  int32_t brightness = 0;
  float chroma = 128.0f;
  CFcHue hue;
  int32_t inMin = 0, inMax = 1023;
  CEnhClip coring{4, 4};
  int32_t matrix[9] = {};
  int16_t whiteDetection[6] = {};
  CWBGain wbGain;

 protected:
  // Bit-depth shift of the development: 0 for 10 bits, 2 for 12.
  int Shift() const { return bits == 12 ? 2 : 0; }
  // Copies `bytes` of a device buffer to the host, at most `length`.
  static void CopyOut(void* host, size_t length, const void* device, size_t bytes);
  // Raises for a runtime result other than success.
  static void Check(int line, platform::gpu::cudaError_t result);
  // The same for a copy between the card and the host, under the library's unit name.
  static void CheckCopy(int line, platform::gpu::cudaError_t result);
  // Raises with the pipeline's result when it is not success.
  static void RaiseIf(int line, int result);
  // The lines a failed colour or monochrome chain is reported with (clients show them).
  static constexpr int kColourChainLine = 650;
  static constexpr int kMonoChainLine = 657;
  void ReportDevices();

  std::unique_ptr<CCudaDevFrame> packed;
  std::unique_ptr<CCudaDevBayer> rawPlane, work, planeR, planeG, planeB, planeY, planeDetail;
  std::unique_ptr<CCudaDevRGB> output;
  std::unique_ptr<CCudeDevDefect> defectG, defectRB;
  std::unique_ptr<CCudeDevDfType> typeG, typeRB;
  std::unique_ptr<CCudaDevLUT> m_pLutYRGB, m_pLutU, m_pLutV;
  std::unique_ptr<CCudaDevEnhCoef> m_pEnhCoeffH, enhCoeffV;

  friend void cuda_sdc_wb_develop(CCudaFc&);
  friend void cuda_sdc_wb_rect(CCudaFc&, int32_t (&)[3], int32_t, int32_t, int32_t, int32_t);
  friend void cuda_sdc_wb_auto(CCudaFc&, int32_t (&)[3]);
  friend void cuda_sdc_wb_search(CCudaFc&, int32_t (&)[3]);

  // The pipelines' steps up to the colour planes (shared with the white-balance measurement):
  // padded mosaic with the black offset (shifted to the bit depth when `setupShifted`), split,
  // defects and interpolation; with `forWhiteBalance` green defects are always repaired.
  void BuildPlanes(bool setupShifted, bool forWhiteBalance);
  void BindAll();
  void UnbindAll();
  // Device copies between planes of the padded size.
  void CopyPlane(CCudaDevBayer& dst, const CCudaDevBayer& src);
};

// Positions of a defect list, for its type words.
using DefectSet = std::unordered_set<uint64_t>;
inline uint64_t DefectKey(int32_t col, int32_t row) {
  return (uint64_t(uint32_t(col)) << 32) | uint32_t(row);
}
// The type words of a defect: which neighbours are listed themselves or lie outside the w × h
// frame. Green: the diagonal neighbours. Red/blue: the same colour two away, the edge tests
// made on unsigned positions (a position left of or above the origin counts as beyond the
// right or lower edge). Monochrome: the direct neighbours.
uint32_t DefectTypeGreen(const DefectSet& listed, int32_t col, int32_t row, uint32_t w, uint32_t h);
uint32_t DefectTypeRB(const DefectSet& listed, int32_t col, int32_t row, uint32_t w, uint32_t h);
uint32_t DefectTypeMono(const DefectSet& listed, int32_t col, int32_t row, uint32_t w, uint32_t h);

}  // namespace gpulib
