// The graphics-card worker: start-up on its device, the request loop and the senders.
#include "gpulib/CudaProxy.h"

#include <unistd.h>

#include <chrono>
#include <thread>

#include "gpulib/GpuSettings.h"
#include "platform/gpu/DeviceRuntime.h"
#include "ulvolib/Utility/Event.h"
#include "ulvolib/Utility/ulvoException.h"

namespace gpulib {

namespace gpu = platform::gpu;

namespace {

uint32_t CurrentThreadId() { return static_cast<uint32_t>(gettid()); }

// A request that no running worker can answer.
void NoWorker(CCudaProxyMsg& reply) {
  reply.status = 1;
  reply.code = 224;
  reply.detail = 0;
}

}  // namespace

ulvo::CLockSection& GraphicsLock() {
  static auto* lock = new ulvo::CLockSection(true);
  return *lock;
}

CCudaProxy::CCudaProxy(int32_t sensorW, int32_t sensorH, int32_t frameW, int32_t frameH, uint16_t bits, bool colour,
                       const std::string& deviceName)
    : deviceName(deviceName),
      sensorWidth(sensorW),
      sensorHeight(sensorH),
      frameWidth(frameW),
      frameHeight(frameH),
      bits(bits),
      colour(colour ? 1 : 0),
      startup(std::make_unique<ulvo::Event>(0)) {
  replyWait.Add(replies.handle);
  requestWait.Add(requests.handle);
}

CCudaProxy::~CCudaProxy() {
  if (worker) {
    CCudaProxyMsg stop;
    stop.threadId = CurrentThreadId();
    stop.requestId = kReqStop;
    requests.Post(stop, 5, true);
    ulvo::WaitForSingleObject(worker->handle, ulvo::INFINITE);
    worker.reset();
  }
  fc.reset();
  Trace("\n **** CudaProxy destructed.**** \n");
}

bool CCudaProxy::WorkerEnded() const {
  return !worker || ulvo::WaitForSingleObject(worker->handle, 0) == ulvo::WAIT_OBJECT_0;
}

int CCudaProxy::Start() {
  worker = std::make_unique<ulvo::MyThread>(this, "CCudaProxy");
  if (ulvo::WaitForSingleObject(startup->handle, ulvo::INFINITE) != ulvo::WAIT_OBJECT_0) throw 0;
  if (state.load() == kProxyRunning) {
    Trace("\n **** CCudaProxy ThreadInitialized !! ****\n");
    return 0;
  }
  ulvo::WaitForSingleObject(worker->handle, ulvo::INFINITE);
  Trace("\n **** CCudaProxy ThreadInitialize failed !! ****\n");
  worker.reset();
  return 0;
}

// ---- the worker ----

uint32_t CCudaProxy::StartUpFailed(bool destroyContext) {
  Trace("\n **** cudaRuntimeExcpetion CCudaProxy::Thread initialize Failed !!! **** err(%d) estr(%s)\n", errorCode,
        gpu::cudaGetErrorString(errorCode));
  fc.reset();
  state = kProxyFailed;
  startup->Set();
  ReleaseContext(destroyContext);
  return kProxyFailed;
}

void CCudaProxy::ReleaseContext(bool driver) {
  if (driver) {
    if (const gpu::CUresult r = gpu::cuCtxDestroy(static_cast<gpu::CUcontext>(context_)); r != gpu::CUDA_SUCCESS)
      Trace("CCudaProxy::Thread :    %d = cuCtxDestroy(%p)\n", r, context_);
    context_ = nullptr;
  } else {
    gpu::cudaThreadExit();
  }
}

uint32_t CCudaProxy::Run() {
  Trace("CCudaProxy Start\n");
  workerThreadId = CurrentThreadId();
  state = kProxyStarting;
  Trace("** CCudaProxy::Thread Start( id %d )\n", int(workerThreadId));
  const bool driver = CurrentDeviceSetup() == DeviceSetup::Driver;
  bool created = false;
  {
    std::lock_guard lock(GraphicsLock());
    Trace("** CCudaProxy::Thread Lock( id %d )\n", int(workerThreadId));
    if (driver) {
      // The device by name (else the last one enumerated), and a context on it.
      auto driverFailed = [this](gpu::CUresult r) {
        state = kProxyFailed;
        Trace("\n **** cuda driver api failed. CCudaProxy::Thread initialize Failed !!! **** CUresult(%d) \n", r);
        startup->Set();
        return uint32_t(kProxyFailed);
      };
      if (const gpu::CUresult r = gpu::cuInit(0); r != gpu::CUDA_SUCCESS) {
        Trace("CCudaProxy::Thread :    %d = cuInit(0)\n", r);
        return driverFailed(r);
      }
      int count = 0;
      if (const gpu::CUresult r = gpu::cuDeviceGetCount(&count); r != gpu::CUDA_SUCCESS) {
        Trace("CCudaProxy::Thread :    %d = cuDeviceGetCount(%d)\n", r, count);
        return driverFailed(r);
      }
      gpu::CUdevice device = 0;
      for (int i = 0; i < count; ++i) {
        if (const gpu::CUresult r = gpu::cuDeviceGet(&device, i); r != gpu::CUDA_SUCCESS) {
          Trace("CCudaProxy::Thread :    %d = cuDeviceGet(%d, %d)\n", r, device, i);
          return driverFailed(r);
        }
        char name[1024] = {};
        if (const gpu::CUresult r = gpu::cuDeviceGetName(name, sizeof name, device); r != gpu::CUDA_SUCCESS) {
          Trace("CCudaProxy::Thread :    %d = cuDeviceGetName(%s, 1024, %d)\n", r, name, i);
          return driverFailed(r);
        }
        if (deviceName == name) {
          Trace("CCudaProxy::Thread : select device[(%d):%s]\n", i, name);
          break;
        }
      }
      gpu::CUcontext ctx = nullptr;
      if (const gpu::CUresult r = gpu::cuCtxCreate(&ctx, gpu::CU_CTX_SCHED_AUTO, device); r != gpu::CUDA_SUCCESS) {
        Trace("CCudaProxy::Thread :    %d = cuCtxCreate(%p, CU_CTX_SCHED_AUTO, %d)\n", r, static_cast<void*>(ctx),
              device);
        return driverFailed(r);
      }
      context_ = ctx;
    }
    try {
      fc.reset(CreateFc());
      created = fc != nullptr;
    } catch (const CudaRuntimeException& e) {
      errorCode = e.code;
    } catch (...) {
    }
  }
  if (!created) return StartUpFailed(driver);
  Trace("\nCCudaProxy ThreadInitialized !!\n");
  state = kProxyRunning;
  startup->Set();

  for (bool running = true; running;) {
    const uint32_t w = requestWait.Wait(false, 1000);
    if (w != ulvo::WAIT_OBJECT_0 && w != ulvo::WAIT_TIMEOUT) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    CCudaProxyMsg request;
    while (running && requests.Pop(request)) {
      CCudaProxyMsg reply;
      reply.threadId = workerThreadId;
      {
        std::lock_guard lock(GraphicsLock());
        Serve(request, reply);
      }
      replies.Post(reply, 5, true);
      if (request.requestId < kReqLutYRGB || request.requestId > kReqUncorrectedRaw) running = false;
    }
  }
  fc.reset();
  Trace("CCudaProxy End\n");
  state = kProxyEnded;
  ReleaseContext(driver);
  return 0;
}

void CCudaProxy::Serve(const CCudaProxyMsg& q, CCudaProxyMsg& reply) {
  CCudaFc& f = *fc;
  const uint32_t v = q.value;
  try {
    switch (q.requestId) {
      case kReqLutYRGB: f.UploadLutYRGB(q.data, v); break;
      case kReqEnhCoefH: f.UploadEnhCoefH(q.data, v); break;
      case kReqEnhCoefV: f.UploadEnhCoefV(q.data); break;
      case kReqLutU: f.UploadLutU(q.data, v); break;
      case kReqLutV: f.UploadLutV(q.data, v); break;
      case kReqFpn: f.UploadFpn(q.data, v & 0xFFFF, v >> 16); break;
      case kReqFrame: f.UploadFrame(q.data, v); break;
      case kReqDevelop: f.Develop(q.data, v); break;
      case kReqCorrectedRaw: f.GetCorrectedRaw(q.data, v); break;
      case kReqLuminance: f.GetLuminance(q.data, v); break;
      case kReqDefectList: f.SetDefectList(static_cast<const uint32_t*>(q.data), v); break;
      case kReqMeasureWB:
        f.MeasureWB(&results_[0], &results_[1], &results_[2]);
        reply.data = results_;
        break;
      case kReqMeasureWB2:
        f.MeasureWB2(&results_[0], &results_[1], &results_[2]);
        reply.data = results_;
        break;
      case kReqMeasureWBRect: {
        if (!q.data || v < 16) throw CudaRuntimeException("cuda_fc", __LINE__, gpu::cudaErrorInvalidValue, 0);
        const auto* rect = static_cast<const int32_t*>(q.data);
        f.MeasureWBRect(rect[0], rect[1], rect[2], rect[3], &results_[0], &results_[1], &results_[2]);
        reply.data = results_;
        break;
      }
      case kReqSelectFpnSet: f.SelectFpnSet(int16_t(v & 0xFFFF)); break;
      case kReqLineCorrection: f.ReadLineCorrection(q.data, v); break;
      case kReqUncorrectedRaw: f.GetUncorrectedRaw(q.data, v); break;
      default: break;  // the stop request: answered, then the loop ends
    }
  } catch (const CudaRuntimeException& e) {
    reply.status = 2;
    reply.code = e.code;
    reply.detail = e.lastError;
    reply.data = nullptr;
  } catch (const ulvo::ulvoException& e) {
    reply.status = 1;
    reply.code = e.code;
    reply.detail = e.osError;
    reply.data = nullptr;
  } catch (const std::bad_alloc&) {
    reply.status = 1;
    reply.code = 224;
    reply.detail = 0;
    reply.data = nullptr;
  }
}

// ---- senders ----

CCudaProxyMsg& CCudaProxy::Send(CCudaProxyMsg& reply, int32_t requestId, uint32_t value, void* data) {
  std::lock_guard lock(senders_);
  reply = CCudaProxyMsg{};
  if (state.load() != kProxyRunning || !worker) {
    NoWorker(reply);
    return reply;
  }
  CCudaProxyMsg request;
  request.threadId = CurrentThreadId();
  request.requestId = requestId;
  request.value = value;
  request.data = data;
  requests.Post(request, 5, true);
  while (true) {
    const uint32_t w = replyWait.Wait(false, 1000);
    if (w == ulvo::WAIT_OBJECT_0 || w == ulvo::WAIT_TIMEOUT) {
      if (replies.Pop(reply)) {
        replies.Reset();
        return reply;
      }
      if (w == ulvo::WAIT_OBJECT_0) replies.Reset();
    }
    // A worker that has ended answers no more: the request fails instead of waiting for ever.
    if (WorkerEnded() && !replies.Pop(reply)) {
      NoWorker(reply);
      return reply;
    }
    if (w != ulvo::WAIT_OBJECT_0 && w != ulvo::WAIT_TIMEOUT)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

namespace {

CCudaProxyMsg& WithResults(CCudaProxyMsg& reply, float* r, float* g, float* b) {
  if (reply.status == 0 && reply.data) {
    const auto* v = static_cast<const float*>(reply.data);
    if (r) *r = v[0];
    if (g) *g = v[1];
    if (b) *b = v[2];
  }
  return reply;
}

void* Mutable(const void* p) { return const_cast<void*>(p); }

}  // namespace

CCudaProxyMsg& CCudaProxy::SendLutYRGB(CCudaProxyMsg& reply, const void* t, uint32_t n) {
  return Send(reply, kReqLutYRGB, n, Mutable(t));
}
CCudaProxyMsg& CCudaProxy::SendEnhCoefH(CCudaProxyMsg& reply, const void* v, uint32_t n) {
  return Send(reply, kReqEnhCoefH, n, Mutable(v));
}
CCudaProxyMsg& CCudaProxy::SendEnhCoefV(CCudaProxyMsg& reply, const void* v, uint32_t n) {
  return Send(reply, kReqEnhCoefV, n, Mutable(v));
}
CCudaProxyMsg& CCudaProxy::SendLutU(CCudaProxyMsg& reply, const void* t, uint32_t n) {
  return Send(reply, kReqLutU, n, Mutable(t));
}
CCudaProxyMsg& CCudaProxy::SendLutV(CCudaProxyMsg& reply, const void* t, uint32_t n) {
  return Send(reply, kReqLutV, n, Mutable(t));
}
CCudaProxyMsg& CCudaProxy::SendFpn(CCudaProxyMsg& reply, const void* data, int32_t width, int32_t height) {
  return Send(reply, kReqFpn, (uint32_t(height) << 16) | (uint32_t(width) & 0xFFFF), Mutable(data));
}
CCudaProxyMsg& CCudaProxy::SendFrame(CCudaProxyMsg& reply, const void* frame, uint32_t n) {
  return Send(reply, kReqFrame, n, Mutable(frame));
}
CCudaProxyMsg& CCudaProxy::SendDevelop(CCudaProxyMsg& reply, void* buffer, uint32_t n) {
  return Send(reply, kReqDevelop, n, buffer);
}
CCudaProxyMsg& CCudaProxy::SendGetCorrectedRaw(CCudaProxyMsg& reply, void* buffer, uint32_t n) {
  return Send(reply, kReqCorrectedRaw, n, buffer);
}
CCudaProxyMsg& CCudaProxy::SendGetUncorrectedRaw(CCudaProxyMsg& reply, void* buffer, uint32_t n) {
  return Send(reply, kReqUncorrectedRaw, n, buffer);
}
CCudaProxyMsg& CCudaProxy::SendGetLuminance(CCudaProxyMsg& reply, void* buffer, uint32_t n) {
  return Send(reply, kReqLuminance, n, buffer);
}
CCudaProxyMsg& CCudaProxy::SendDefectList(CCudaProxyMsg& reply, const uint32_t* list, uint32_t count) {
  return Send(reply, kReqDefectList, count, Mutable(list));
}
CCudaProxyMsg& CCudaProxy::SendMeasureWB(CCudaProxyMsg& reply, float* r, float* g, float* b) {
  return WithResults(Send(reply, kReqMeasureWB, 0, nullptr), r, g, b);
}
CCudaProxyMsg& CCudaProxy::SendMeasureWB2(CCudaProxyMsg& reply, float* r, float* g, float* b) {
  return WithResults(Send(reply, kReqMeasureWB2, 0, nullptr), r, g, b);
}
CCudaProxyMsg& CCudaProxy::SendMeasureWBRect(CCudaProxyMsg& reply, int32_t x, int32_t y, int32_t w, int32_t h,
                                             float* r, float* g, float* b) {
  int32_t rect[4] = {x, y, w, h};
  return WithResults(Send(reply, kReqMeasureWBRect, sizeof rect, rect), r, g, b);
}
CCudaProxyMsg& CCudaProxy::SendSelectFpnSet(CCudaProxyMsg& reply, int32_t index) {
  return Send(reply, kReqSelectFpnSet, uint32_t(uint16_t(index)), nullptr);
}
CCudaProxyMsg& CCudaProxy::SendReadLineCorrection(CCudaProxyMsg& reply, void* buffer, uint32_t n) {
  return Send(reply, kReqLineCorrection, n, buffer);
}

}  // namespace gpulib
