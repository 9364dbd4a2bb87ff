#pragma once
// The only way to the graphics card: a proxy whose worker thread owns the device context,
// builds the model's conversion object (CCudaFc) inside it and serves requests one at a time.
// A sender packs an operation into a CCudaProxyMsg, posts it to the request queue and blocks
// until the worker's reply. All workers of the process take turns under one lock, so one
// start-up or request at a time reaches the card.
//
// Each reply carries the outcome of its own request: status 0 success, 1 a utility-library
// failure (its code and operating-system error), 2 a runtime failure (the runtime's result and
// last error). A request to a worker that is not running, or whose thread ends before it
// answers, comes back within a bounded wait with status 1 and code 224.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "gpulib/cuda_fc.h"
#include "ulvolib/Utility/CLockSection.h"
#include "ulvolib/Utility/MessageQueue.h"
#include "ulvolib/Utility/MyThread.h"
#include "ulvolib/Utility/WaitObjects.h"

namespace gpulib {

class CCudaProxyMsg {
 public:
  virtual ~CCudaProxyMsg() = default;
  uint32_t threadId = 0;
  int32_t requestId = 0;
  uint32_t value = 0;
  void* data = nullptr;
  int32_t status = 0;
  int32_t code = 0;
  int32_t detail = 0;
};

class CCudaProxyMqueue : public ulvo::MessageQueue<CCudaProxyMsg> {
 public:
  using ulvo::MessageQueue<CCudaProxyMsg>::MessageQueue;
};

// Request ids.
enum CudaRequest : int32_t {
  kReqLutYRGB = 1, kReqEnhCoefH = 2, kReqEnhCoefV = 3, kReqLutU = 4, kReqLutV = 5, kReqFpn = 6,
  kReqFrame = 7, kReqDevelop = 8, kReqCorrectedRaw = 9, kReqLuminance = 10, kReqDefectList = 11,
  kReqMeasureWB = 12, kReqMeasureWB2 = 13, kReqMeasureWBRect = 14, kReqSelectFpnSet = 15,
  kReqLineCorrection = 16, kReqUncorrectedRaw = 17, kReqStop = 9999,
};

// Proxy states.
enum CudaProxyState : int32_t { kProxyEnded = 0, kProxyStarting = 1, kProxyRunning = 2, kProxyFailed = 9999 };

// The lock all workers of the process share.
ulvo::CLockSection& GraphicsLock();

class CCudaProxy : public ulvo::MyThreadHandler {
 public:
  CCudaProxy(int32_t sensorWidth, int32_t sensorHeight, int32_t frameWidth, int32_t frameHeight, uint16_t bits,
             bool colour, const std::string& deviceName);
  ~CCudaProxy() override;
  CCudaProxy(const CCudaProxy&) = delete;
  CCudaProxy& operator=(const CCudaProxy&) = delete;

  // Builds the model's conversion object on the worker thread and keeps it.
  virtual CCudaFc* CreateFc() = 0;

  // Starts the worker and waits until its start-up ends: 0, with the state 2 (running) or
  // 9999 (failed; the worker has ended, errorCode holds the runtime's result of a conversion
  // object that could not be built). A failed wait raises int 0.
  int Start();

  virtual CCudaProxyMsg& SendLutYRGB(CCudaProxyMsg& reply, const void* table, uint32_t bytes);
  virtual CCudaProxyMsg& SendEnhCoefH(CCudaProxyMsg& reply, const void* values, uint32_t bytes);
  virtual CCudaProxyMsg& SendEnhCoefV(CCudaProxyMsg& reply, const void* values, uint32_t bytes);
  virtual CCudaProxyMsg& SendLutU(CCudaProxyMsg& reply, const void* table, uint32_t bytes);
  virtual CCudaProxyMsg& SendLutV(CCudaProxyMsg& reply, const void* table, uint32_t bytes);
  virtual CCudaProxyMsg& SendFpn(CCudaProxyMsg& reply, const void* data, int32_t width, int32_t height);
  virtual CCudaProxyMsg& SendFrame(CCudaProxyMsg& reply, const void* frame, uint32_t bytes);
  virtual CCudaProxyMsg& SendDevelop(CCudaProxyMsg& reply, void* buffer, uint32_t bytes);
  virtual CCudaProxyMsg& SendGetCorrectedRaw(CCudaProxyMsg& reply, void* buffer, uint32_t bytes);
  virtual CCudaProxyMsg& SendGetUncorrectedRaw(CCudaProxyMsg& reply, void* buffer, uint32_t bytes);
  virtual CCudaProxyMsg& SendGetLuminance(CCudaProxyMsg& reply, void* buffer, uint32_t bytes);
  virtual CCudaProxyMsg& SendDefectList(CCudaProxyMsg& reply, const uint32_t* list, uint32_t count);
  virtual CCudaProxyMsg& SendMeasureWB(CCudaProxyMsg& reply, float* r, float* g, float* b);
  virtual CCudaProxyMsg& SendMeasureWB2(CCudaProxyMsg& reply, float* r, float* g, float* b);
  virtual CCudaProxyMsg& SendMeasureWBRect(CCudaProxyMsg& reply, int32_t x, int32_t y, int32_t w, int32_t h,
                                           float* r, float* g, float* b);
  CCudaProxyMsg& SendSelectFpnSet(CCudaProxyMsg& reply, int32_t index);
  CCudaProxyMsg& SendReadLineCorrection(CCudaProxyMsg& reply, void* buffer, uint32_t bytes);
  // The same requests under the names the V3 control's converters call them by.
  CCudaProxyMsg& SetLutYRGB(CCudaProxyMsg& reply, const void* table, uint32_t bytes) {
    return SendLutYRGB(reply, table, bytes);
  }
  CCudaProxyMsg& SetEnhCoeffH(CCudaProxyMsg& reply, const void* values, uint32_t bytes) {
    return SendEnhCoefH(reply, values, bytes);
  }
  CCudaProxyMsg& SetEnhCoeffV(CCudaProxyMsg& reply, const void* values, uint32_t bytes) {
    return SendEnhCoefV(reply, values, bytes);
  }
  CCudaProxyMsg& SetLutU(CCudaProxyMsg& reply, const void* table, uint32_t bytes) {
    return SendLutU(reply, table, bytes);
  }
  CCudaProxyMsg& SetLutV(CCudaProxyMsg& reply, const void* table, uint32_t bytes) {
    return SendLutV(reply, table, bytes);
  }
  CCudaProxyMsg& SetFpnImage(CCudaProxyMsg& reply, const void* data, int32_t width, int32_t height) {
    return SendFpn(reply, data, width, height);
  }
  CCudaProxyMsg& SetFrame(CCudaProxyMsg& reply, const void* frame, uint32_t bytes) {
    return SendFrame(reply, frame, bytes);
  }
  CCudaProxyMsg& Convert(CCudaProxyMsg& reply, void* buffer, uint32_t bytes) {
    return SendDevelop(reply, buffer, bytes);
  }
  CCudaProxyMsg& GetCorrectedRaw(CCudaProxyMsg& reply, void* buffer, uint32_t bytes) {
    return SendGetCorrectedRaw(reply, buffer, bytes);
  }
  CCudaProxyMsg& GetRaw(CCudaProxyMsg& reply, void* buffer, uint32_t bytes) {
    return SendGetUncorrectedRaw(reply, buffer, bytes);
  }
  CCudaProxyMsg& GetGreenPlane(CCudaProxyMsg& reply, void* buffer, uint32_t bytes) {
    return SendGetLuminance(reply, buffer, bytes);
  }
  CCudaProxyMsg& SetDefectList(CCudaProxyMsg& reply, const uint32_t* list, uint32_t count) {
    return SendDefectList(reply, list, count);
  }
  CCudaProxyMsg& MeasureWBAuto(CCudaProxyMsg& reply, float* r, float* g, float* b) {
    return SendMeasureWB(reply, r, g, b);
  }
  CCudaProxyMsg& MeasureWBSearch(CCudaProxyMsg& reply, float* r, float* g, float* b) {
    return SendMeasureWB2(reply, r, g, b);
  }
  CCudaProxyMsg& MeasureWBRect(CCudaProxyMsg& reply, int32_t x, int32_t y, int32_t w, int32_t h, float* r,
                               float* g, float* b) {
    return SendMeasureWBRect(reply, x, y, w, h, r, g, b);
  }
  // Any id (tests; 9999 and ids outside 1 to 17 end the worker).
  CCudaProxyMsg& Send(CCudaProxyMsg& reply, int32_t requestId, uint32_t value, void* data);

  int32_t GetState() const { return state.load(); }
  // The conversion object, for the parameter writes between requests; null unless running.
  CCudaFc* GetFc() const { return fc.get(); }

  // The worker.
  uint32_t Run() override;

  CCudaProxyMqueue requests{"RCV", 0};
  CCudaProxyMqueue replies{"SND", 1};
  ulvo::CWaitObjects replyWait;
  ulvo::CWaitObjects requestWait;
  std::unique_ptr<CCudaFc> fc;
  std::string deviceName;
  int32_t sensorWidth, sensorHeight, frameWidth, frameHeight;
  uint16_t bits;
  uint8_t colour;
  std::atomic<int32_t> state{kProxyStarting};
  uint32_t workerThreadId = 0;
  std::unique_ptr<ulvo::MyThread> worker;
  int32_t errorCode = 0;

 private:
  // Serves one request on the worker.
  void Serve(const CCudaProxyMsg& request, CCudaProxyMsg& reply);
  bool WorkerEnded() const;
  uint32_t StartUpFailed(bool destroyContext);
  // Destroys the driver context (driver build) or ends the runtime's use of the thread.
  void ReleaseContext(bool driver);

  std::unique_ptr<ulvo::Event> startup;
  std::mutex senders_;  // one request in flight per proxy
  float results_[3] = {};
  void* context_ = nullptr;
};

// ---- per-model proxies ----

// The JD proxies record their model's sensor size (the frame of reference of defect
// positions) and build the model's conversion object `Fc` with the frame size.
template <class Fc, int32_t SensorWidth, int32_t SensorHeight>
class CCudaJdProxy : public CCudaProxy {
 public:
  CCudaJdProxy(int32_t frameWidth, int32_t frameHeight, bool colour, const std::string& deviceName)
      : CCudaProxy(SensorWidth, SensorHeight, frameWidth, frameHeight, 10, colour, deviceName) {}
  CCudaFc* CreateFc() override;
};

class CCudaJdT3Fc;
class CCudaJd6000Fc;
class CCudaJdT4Fc;
class CCudaJdZR5QN3Fc;
using CCudaJdT3Proxy = CCudaJdProxy<CCudaJdT3Fc, 1280, 1024>;
using CCudaJd6000Proxy = CCudaJdProxy<CCudaJd6000Fc, 512, 512>;
using CCudaJdT4Proxy = CCudaJdProxy<CCudaJdT4Fc, 1280, 1024>;
using CCudaJdZR5QN3Proxy = CCudaJdProxy<CCudaJdZR5QN3Fc, 640, 480>;
extern template class CCudaJdProxy<CCudaJdT3Fc, 1280, 1024>;
extern template class CCudaJdProxy<CCudaJd6000Fc, 512, 512>;
extern template class CCudaJdProxy<CCudaJdT4Fc, 1280, 1024>;
extern template class CCudaJdProxy<CCudaJdZR5QN3Fc, 640, 480>;

class CCudaQvProxy : public CCudaProxy {
 public:
  CCudaQvProxy(int32_t sensorWidth, int32_t sensorHeight, int32_t frameWidth, int32_t frameHeight, uint16_t bits,
               bool colour, const std::string& deviceName, int32_t sets)
      : CCudaProxy(sensorWidth, sensorHeight, frameWidth, frameHeight, bits, colour, deviceName), setCount(sets) {}
  int32_t setCount;
};

class CCudaQv1Proxy : public CCudaQvProxy {
 public:
  CCudaQv1Proxy(int32_t frameWidth, int32_t frameHeight, uint16_t bits, bool colour, const std::string& deviceName,
                int32_t sets);
  CCudaFc* CreateFc() override;
};

class CCudaQv2Proxy : public CCudaQvProxy {
 public:
  CCudaQv2Proxy(int32_t frameWidth, int32_t frameHeight, uint16_t bits, bool colour, const std::string& deviceName);
  CCudaFc* CreateFc() override;
};

class CCudaQv5Proxy : public CCudaQvProxy {
 public:
  CCudaQv5Proxy(int32_t frameWidth, int32_t frameHeight, uint16_t bits, bool colour, uint16_t readoutMode,
                uint16_t orderWord, const std::string& deviceName, int32_t sets);
  CCudaFc* CreateFc() override;
  uint16_t readoutMode;
  uint16_t orderWord;
};

class CCudaKHedProxy : public CCudaQv5Proxy {
 public:
  using CCudaQv5Proxy::CCudaQv5Proxy;
  CCudaFc* CreateFc() override;
};

class CCudaWk1Proxy : public CCudaQvProxy {
 public:
  CCudaWk1Proxy(int32_t frameWidth, int32_t frameHeight, int32_t obColumns, int32_t obRows, uint16_t bits,
                bool colour, const std::string& deviceName, int32_t sets);
  CCudaFc* CreateFc() override;
  int32_t obColumns, obRows;
};

}  // namespace gpulib
