#pragma once
// The graphics-card side of the JD, QV and WK graphics-card converters (their second base; the
// first is the family's processor converter). It checks once, when the converter is built,
// that the graphics runtime reports a usable device (through the Gravik probe beside the
// server), chooses the device by the "GPUDevice" setting, owns the per-model proxy whose
// worker holds the device context and the conversion object, and turns the converter's
// operations into requests to that worker or into writes of the conversion object's parameters
// between requests. Every request blocks its caller until the worker's reply, which CheckReply
// turns into the converter's exceptions.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gpulib/CudaProxy.h"
#include "jd_pkvd_fc/fc/BaseFc.h"
#include "ulvolib/Utility/ulvoException.h"

namespace jd_pkvd_fc {

// A graphics-card failure without a runtime error code (219 start-up, 222 no usable device,
// or the code a worker reported).
class GPUFcException : public ulvo::ulvoException {
 public:
  using ulvo::ulvoException::ulvoException;
};

// A graphics-card failure with the runtime's error code and its text (221, 222).
class CudaFcException : public ulvo::ulvoException {
 public:
  CudaFcException(const char* file, int line, int code, std::string message, int runtimeCode,
                  std::string runtimeText)
      : ulvo::ulvoException(file, line, code, 0, std::move(message)),
        runtimeCode(runtimeCode),
        runtimeText(std::move(runtimeText)) {}
  int runtimeCode;
  std::string runtimeText;
};

class GPUBaseFc {
 public:
  // Runs CheckEnvironment; fails with code 222 when no usable device exists.
  GPUBaseFc();
  virtual ~GPUBaseFc();
  GPUBaseFc(const GPUBaseFc&) = delete;
  GPUBaseFc& operator=(const GPUBaseFc&) = delete;

  // Reads "GPUDevice", creates the proxy (CreateProxy) and starts its worker; 224 when the
  // worker's start-up failed, 221 for a runtime failure, 219 for any other failure.
  virtual void InitGpu();
  virtual void UploadImage(const uint8_t* frame, uint32_t bytes);
  virtual void ConvImage(void* buffer, uint32_t bytes);
  // The stored header with the size of the crop rectangle, turned for rotation (the width of a
  // turned bitmap rounded up to a multiple of 4).
  virtual void GetBitmapInfo(BitmapInfoHeader& header);
  virtual void GetRawImage(void* buffer, uint32_t bytes, bool corrected);
  virtual void GetLuminanceImage(void* buffer, uint32_t bytes);
  virtual void SetRangeFromMode(int) {}
  // Packs the records inside the frame's window on the sensor (frame-relative, column high)
  // and sends them; an empty list sends nothing.
  virtual int SetDefectPoints(const std::vector<DefectPoint>& points);
  virtual gpulib::CCudaProxy* CreateProxy() = 0;

  // True when the runtime beside the server reports a usable device; the error fields tell
  // why not.
  bool CheckEnvironment();
  // The same check without a converter (the camera servers' conversion-type setting); the
  // runtime's and the system's error and the runtime's text are written where asked.
  static bool CheckEnvironment(int32_t* runtimeError, int32_t* systemError, std::string* text);
  // Stores what the runtime's probe reports of its last failure (the runtime's error code, the
  // system's error and the runtime's text for the code) where asked; a report longer than the
  // text's room stores nothing.
  static void RecordRuntimeError(int (*report)(int*, int*, char*, unsigned), int32_t* runtimeError,
                                 int32_t* systemError, std::string* text);
  void SetLut(const uint16_t* table, uint32_t bytes);
  void SetEnhanceCoef(const float* coef3, uint32_t bytes3, const float* coef11, uint32_t bytes11, int level);
  void SetFpnTable(const void* table, int fullWidth, int fullHeight);
  void MeasureAwb(float& r, float& g, float& b);
  void MeasureAwbRect(int x, int y, int w, int h, float& r, float& g, float& b);
  // Raises the failure a reply carries: status 2 as CudaFcException 221, status 1 as
  // GPUFcException with the reported code.
  void CheckReply(const gpulib::CCudaProxyMsg& reply);
  static bool RgbToRbGain(double r, double g, double b, double& rOut, double& bOut);
  static bool RbToRgbGain(double r, double b, double& rOut, double& gOut, double& bOut);

  // Writes into the conversion object's parameters (between requests).
  void PutCropRect(int x, int y, int w, int h);
  void PutRotation(int angle);
  void PutBitDepth(int bits);
  void PutHue(int angle);
  void PutChroma(int value);
  void PutWBGains(float r, float g, float b);
  void PutClipRange(uint16_t min, uint16_t max);
  void PutLutRangeCode(int code);
  void PutColorMatrix(const int32_t (&m)[9]);
  void PutWhiteDetection(const int16_t (&limits)[6]);
  void PutBlackLevel(int value);
  void PutContrast(int value);
  void PutBrightness(int value);

  // The worker requests under the names of the converter's table of operations.
  void Start() { InitGpu(); }
  void SetFrame(const uint8_t* frame, uint32_t bytes) { UploadImage(frame, bytes); }
  void Convert(void* buffer, uint32_t bytes) { ConvImage(buffer, bytes); }
  void GetRawData(void* buffer, uint32_t bytes, bool corrected) { GetRawImage(buffer, bytes, corrected); }
  void GetGreenPlane(void* buffer, uint32_t bytes) { GetLuminanceImage(buffer, bytes); }
  int SetDefectList(const std::vector<DefectPoint>& points) { return SetDefectPoints(points); }
  void SetFpnImage(const void* image, int width, int height) { SetFpnTable(image, width, height); }
  void MeasureWB(float& r, float& g, float& b) { MeasureAwb(r, g, b); }
  void MeasureWBRect(int x, int y, int w, int h, float& r, float& g, float& b) {
    MeasureAwbRect(x, y, w, h, r, g, b);
  }

  gpulib::CCudaProxy* GetProxy() const { return proxy.get(); }
  // The conversion object; null before InitGpu or after a failed start-up.
  gpulib::CCudaFc* Fc() const { return proxy ? proxy->GetFc() : nullptr; }

  int32_t rotation = 0;
  int32_t wbKind = 1;
  BitmapInfoHeader bitmapHeader{};
  std::unique_ptr<gpulib::CCudaProxy> proxy;
  std::string deviceName;
  int32_t envError = 0;
  int32_t envLastError = 0;
  std::string envErrorText;
};

}  // namespace jd_pkvd_fc
