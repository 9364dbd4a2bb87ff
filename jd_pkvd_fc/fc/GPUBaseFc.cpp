// The graphics-card converter base: environment check, start-up, requests and parameters.
#include "jd_pkvd_fc/fc/GPUBaseFc.h"

#include <cmath>

#include "jd_pkvd_fc/fc/VeyFcDll.h"
#include "platform/dynlib/dynlib.h"
#include "platform/gpu/DeviceRuntime.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/winregs.h"

namespace jd_pkvd_fc {

namespace gpu = platform::gpu;

namespace {

constexpr const char* kGPUBaseFcSource = "GPUBaseFc";
constexpr const char* kProbe = "Gravik.so";

std::string RuntimeText(int code) { return gpu::cudaGetErrorString(code); }

}  // namespace

GPUBaseFc::GPUBaseFc() {
  if (CheckEnvironment()) return;
  if (envError != 0)
    throw CudaFcException(kGPUBaseFcSource, __LINE__, 222, "no usable graphics device", envError, envErrorText);
  throw GPUFcException(kGPUBaseFcSource, __LINE__, 222, envLastError, "no usable graphics device");
}

GPUBaseFc::~GPUBaseFc() { proxy.reset(); }

bool GPUBaseFc::CheckEnvironment() {
  envError = envLastError = 0;
  envErrorText.clear();
  return CheckEnvironment(&envError, &envLastError, &envErrorText);
}

bool GPUBaseFc::CheckEnvironment(int32_t* runtimeError, int32_t* systemError, std::string* errorText) {
  // The probe beside the server answers for the runtime the server's folder holds.
  const std::string path = VeyFcDll::LibraryPath(kProbe);
  platform::dynlib::Library probe;
  if (!path.empty()) probe = platform::dynlib::Library::tryLoad(path);
  ulvo::DebugOutput("  GPUBaseFc Load %s %s library\n", probe.isLoaded() ? "Success" : "Failed",
                    path.empty() ? kProbe : path.c_str());
  using CheckFn = int (*)();
  using ErrorFn = int (*)(int*, int*, char*, unsigned);
  auto check = reinterpret_cast<CheckFn>(probe.symbol("GPU_CheckEnvironment"));
  auto error = reinterpret_cast<ErrorFn>(probe.symbol("GetCudaError"));
  if (!check || !error) return false;
  if (check() == 1) {
    // The worker talks to the same runtime the probe found usable.
    const std::string folder = platform::dynlib::folderOf(path);
    if (gpu::runtimeFolder() != folder) gpu::setRuntimeFolder(folder);
    return true;
  }
  RecordRuntimeError(error, runtimeError, systemError, errorText);
  return false;
}

void GPUBaseFc::RecordRuntimeError(int (*report)(int*, int*, char*, unsigned), int32_t* runtimeError,
                                   int32_t* systemError, std::string* errorText) {
  char text[512] = {};
  int runtime = 0, system = 0;
  if (report(&runtime, &system, text, sizeof text) <= int(sizeof text)) {
    if (runtimeError) *runtimeError = runtime;
    if (systemError) *systemError = system;
    if (errorText) *errorText = text;
  }
}

void GPUBaseFc::InitGpu() {
  try {
    try {
      ulvo::CRreg key("SOFTWARE\\vey\\JD_PKVD_FC", ulvo::HKEY_LOCAL_MACHINE);
      std::string name;
      if (key.QueryString("GPUDevice", name) == 0) {
        while (!name.empty() && name.back() == '\0') name.pop_back();
        deviceName = name;
      }
    } catch (const ulvo::RegError&) {
      // No setting: the worker picks the device by its own rule.
    }
    proxy.reset(CreateProxy());
    proxy->Start();
    if (proxy->GetState() != gpulib::kProxyRunning)
      throw ulvo::ulvoExceptionEx(224, "cuda thread init failed !", 0, proxy->errorCode, kGPUBaseFcSource, __LINE__);
  } catch (const gpulib::CudaRuntimeException& e) {
    throw CudaFcException(kGPUBaseFcSource, __LINE__, 221, "cuda runtime error!", e.code, RuntimeText(e.code));
  } catch (const ulvo::ulvoException&) {
    throw;
  } catch (...) {
    throw GPUFcException(kGPUBaseFcSource, __LINE__, 219, 0, "cuda init error!");
  }
  bitmapHeader = BitmapInfoHeader{};
  bitmapHeader.biSize = 40;
  bitmapHeader.biWidth = proxy->frameWidth;
  bitmapHeader.biHeight = proxy->frameHeight;
  bitmapHeader.biPlanes = 1;
  bitmapHeader.biBitCount = 24;
}

void GPUBaseFc::CheckReply(const gpulib::CCudaProxyMsg& reply) {
  if (reply.status == 2)
    throw CudaFcException(kGPUBaseFcSource, __LINE__, 221, "cuda runtime error!", reply.code, RuntimeText(reply.code));
  if (reply.status == 1) throw GPUFcException(kGPUBaseFcSource, __LINE__, reply.code, reply.detail, "cuda runtime error!");
}

namespace {

// The proxy of a started converter; a request without one is a failed start-up.
gpulib::CCudaProxy& Running(const std::unique_ptr<gpulib::CCudaProxy>& proxy) {
  if (!proxy) throw GPUFcException(kGPUBaseFcSource, __LINE__, 224, 0, "cuda thread init failed !");
  return *proxy;
}

}  // namespace

void GPUBaseFc::UploadImage(const uint8_t* frame, uint32_t bytes) {
  gpulib::CCudaProxyMsg reply;
  CheckReply(Running(proxy).SendFrame(reply, frame, bytes));
}

void GPUBaseFc::ConvImage(void* buffer, uint32_t bytes) {
  gpulib::CCudaProxyMsg reply;
  CheckReply(Running(proxy).SendDevelop(reply, buffer, bytes));
}

void GPUBaseFc::GetRawImage(void* buffer, uint32_t bytes, bool corrected) {
  gpulib::CCudaProxyMsg reply;
  auto& p = Running(proxy);
  CheckReply(corrected ? p.SendGetCorrectedRaw(reply, buffer, bytes) : p.SendGetUncorrectedRaw(reply, buffer, bytes));
}

void GPUBaseFc::GetLuminanceImage(void* buffer, uint32_t bytes) {
  gpulib::CCudaProxyMsg reply;
  CheckReply(Running(proxy).SendGetLuminance(reply, buffer, bytes));
}

void GPUBaseFc::GetBitmapInfo(BitmapInfoHeader& header) {
  header = bitmapHeader;
  const gpulib::CCudaFc* fc = Fc();
  if (!fc) return;
  const int w = fc->cropRight - fc->cropLeft + 1, h = fc->cropBottom - fc->cropTop + 1;
  if (rotation == 90 || rotation == 270) {
    header.biWidth = (h + 3) / 4 * 4;
    header.biHeight = w;
  } else {
    header.biWidth = w;
    header.biHeight = h;
  }
}

int GPUBaseFc::SetDefectPoints(const std::vector<DefectPoint>& points) {
  if (points.empty()) return 0;
  auto& p = Running(proxy);
  const int ox = (p.sensorWidth - p.frameWidth) / 2, oy = (p.sensorHeight - p.frameHeight) / 2;
  std::vector<uint32_t> packed;
  for (const DefectPoint& d : points) {
    if (d.x < ox || d.x >= p.frameWidth + ox || d.y < oy || d.y >= p.frameHeight + oy) continue;
    packed.push_back((uint32_t((d.x - ox) & 0xFFFF) << 16) | uint32_t((d.y - oy) & 0xFFFF));
  }
  gpulib::CCudaProxyMsg reply;
  CheckReply(p.SendDefectList(reply, packed.data(), uint32_t(packed.size())));
  return 0;
}

void GPUBaseFc::SetLut(const uint16_t* table, uint32_t bytes) {
  gpulib::CCudaProxyMsg reply;
  CheckReply(Running(proxy).SendLutYRGB(reply, table, bytes));
}

void GPUBaseFc::SetEnhanceCoef(const float* coef3, uint32_t bytes3, const float* coef11, uint32_t bytes11,
                               int level) {
  auto& p = Running(proxy);
  gpulib::CCudaProxyMsg vertical, horizontal;
  p.SendEnhCoefV(vertical, coef3, bytes3);
  p.SendEnhCoefH(horizontal, coef11, bytes11);
  if (vertical.status == 0 && horizontal.status == 0) {
    if (gpulib::CCudaFc* fc = Fc()) fc->coring = gpulib::CEnhClip(level, level);
    return;
  }
  // Either failure is reported; the second reply first.
  CheckReply(horizontal);
  CheckReply(vertical);
}

void GPUBaseFc::SetFpnTable(const void* table, int fullWidth, int fullHeight) {
  if (!table) return;
  gpulib::CCudaProxyMsg reply;
  CheckReply(Running(proxy).SendFpn(reply, table, fullWidth, fullHeight));
}

void GPUBaseFc::MeasureAwb(float& r, float& g, float& b) {
  gpulib::CCudaProxyMsg reply;
  auto& p = Running(proxy);
  CheckReply(wbKind == 1 ? p.SendMeasureWB(reply, &r, &g, &b) : p.SendMeasureWB2(reply, &r, &g, &b));
}

void GPUBaseFc::MeasureAwbRect(int x, int y, int w, int h, float& r, float& g, float& b) {
  gpulib::CCudaProxyMsg reply;
  CheckReply(Running(proxy).SendMeasureWBRect(reply, int16_t(x), int16_t(y), int16_t(w), int16_t(h), &r, &g, &b));
}

bool GPUBaseFc::RgbToRbGain(double r, double g, double b, double& rOut, double& bOut) {
  if (g == 0) {
    rOut = bOut = 1.0;
    return true;
  }
  rOut = r / g;
  bOut = b / g;
  return true;
}

bool GPUBaseFc::RbToRgbGain(double r, double b, double& rOut, double& gOut, double& bOut) {
  if (r == 0 || b == 0) {
    rOut = gOut = bOut = 1.0;
    return true;
  }
  gOut = 0.299 / r + 0.587 + 0.114 / b;
  rOut = 0.299 + 0.587 * r + 0.114 * r / b;
  bOut = 0.299 * b / r + 0.587 * b + 0.114;
  return true;
}

// ---- parameter writes ----

void GPUBaseFc::PutCropRect(int x, int y, int w, int h) {
  if (gpulib::CCudaFc* fc = Fc()) {
    fc->cropLeft = int16_t(x);
    fc->cropTop = int16_t(y);
    fc->cropRight = int16_t(x) + int16_t(w) - 1;
    fc->cropBottom = int16_t(y) + int16_t(h) - 1;
  }
}

void GPUBaseFc::PutRotation(int angle) {
  rotation = angle;
  if (gpulib::CCudaFc* fc = Fc()) fc->rotation = angle;
}

void GPUBaseFc::PutBitDepth(int bits) {
  if (gpulib::CCudaFc* fc = Fc()) {
    fc->lutBits = bits == 12 ? 12 : 10;
    fc->inMin = 0;
    fc->inMax = bits == 12 ? 4095 : 1023;
  }
}

void GPUBaseFc::PutHue(int angle) {
  if (gpulib::CCudaFc* fc = Fc()) {
    const int16_t a = int16_t(angle);
    fc->hue.angle = a;
    fc->hue.sine = float(std::sin(a * 0.01745328));
    fc->hue.cosine = float(std::cos(a * 0.01745328));
  }
}

void GPUBaseFc::PutChroma(int value) {
  if (gpulib::CCudaFc* fc = Fc()) fc->SetChroma(float(int16_t(value)) * 128.0f / 100.0f);
}

void GPUBaseFc::PutWBGains(float r, float g, float b) {
  if (gpulib::CCudaFc* fc = Fc()) {
    fc->wbGain.r = r;
    fc->wbGain.g = g;
    fc->wbGain.b = b;
  }
}

void GPUBaseFc::PutClipRange(uint16_t min, uint16_t max) {
  if (gpulib::CCudaFc* fc = Fc()) {
    fc->clipMin = min;
    fc->clipMax = max;
  }
}

void GPUBaseFc::PutLutRangeCode(int code) {
  gpulib::CCudaFc* fc = Fc();
  if (!fc) return;
  const int current = fc->lutRangeCode;
  if (current >= 2 && current <= 5) return;  // a recorded dynamic-range mode stays
  fc->lutRangeCode = code & 0xFF;
}

void GPUBaseFc::PutColorMatrix(const int32_t (&m)[9]) {
  if (gpulib::CCudaFc* fc = Fc()) std::copy(std::begin(m), std::end(m), fc->matrix);
}

void GPUBaseFc::PutWhiteDetection(const int16_t (&limits)[6]) {
  if (gpulib::CCudaFc* fc = Fc()) std::copy(std::begin(limits), std::end(limits), fc->whiteDetection);
}

void GPUBaseFc::PutBlackLevel(int value) {
  if (gpulib::CCudaFc* fc = Fc()) fc->blackLevel = value;
}

void GPUBaseFc::PutContrast(int value) {
  if (gpulib::CCudaFc* fc = Fc()) fc->contrast = float(int16_t(value)) / 100.0f;
}

void GPUBaseFc::PutBrightness(int value) {
  if (gpulib::CCudaFc* fc = Fc()) fc->brightness = int16_t(value) / 4;
}

}  // namespace jd_pkvd_fc
