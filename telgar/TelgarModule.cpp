// Telgar.so's exported functions: the flat interface over the default engine (as tlg... and
// sdk...), and the engines of callers that drive a camera of their own.

#include <mutex>
#include <set>

#include "platform/dynlib/dynlib.h"
#include "telgar/SdkCtrl.h"
#include "telgar/Telgar.h"

#define TLG_EXPORT extern "C" __attribute__((visibility("default")))

TORMAVEX_LIBRARY_VERSION("1.0.0.0")

struct TlgEngine {
  telgar::CSdkCtrl engine;
};

namespace {

// The default engine lives as long as the library is loaded.
telgar::CSdkCtrl& DefaultEngine() {
  static telgar::CSdkCtrl engine;
  return engine;
}

// Starts of the default engine not yet matched by a cleanup.
std::mutex g_startLock;
int g_starts = 0;

// The engines handed out; a handle that is not among them is refused.
std::mutex g_enginesLock;
std::set<TlgEngine*> g_engines;

// Runs `call` on a live engine, or returns -1; the engine cannot be destroyed meanwhile
// because destruction takes it out of the set first and callers own their handles.
template <class Call>
int OnEngine(TlgEngine* engine, Call call) {
  {
    std::lock_guard guard(g_enginesLock);
    if (!engine || g_engines.count(engine) == 0) return telgar::SdkCodes::kArgument;
  }
  return call(engine->engine);
}

// Constructed when the library is loaded, as callers of the flat functions expect.
[[maybe_unused]] const bool g_loaded = (DefaultEngine(), true);

}  // namespace

#define TLG_FLAT(name, params, args)                                                    \
  TLG_EXPORT int tlg##name params { return DefaultEngine().sdk##name args; }            \
  TLG_EXPORT int sdk##name params { return DefaultEngine().sdk##name args; }

TLG_EXPORT int tlgStartup() {
  std::lock_guard guard(g_startLock);
  int mode = 0;
  DefaultEngine().sdkGetRemoteMode(&mode);
  if (++g_starts == 1 || mode != telgar::CSdkCtrl::kLan) DefaultEngine().sdkStartup();
  return 0;
}
TLG_EXPORT int sdkStartup() { return tlgStartup(); }

TLG_EXPORT int tlgCleanup() {
  std::lock_guard guard(g_startLock);
  if (g_starts > 0) --g_starts;
  if (g_starts == 0) DefaultEngine().sdkCleanup();
  return 0;
}
TLG_EXPORT int sdkCleanup() { return tlgCleanup(); }

TLG_FLAT(SetRemoteMode, (int mode), (mode))
TLG_FLAT(GetRemoteMode, (int* mode), (mode))
TLG_FLAT(GetConnectState, (int* state), (state))
TLG_FLAT(RequestCommand, (int id, int rw, uint32_t value, char** data, int* len),
         (id, rw, value, data, len))
TLG_FLAT(CancelCommand, (), ())
TLG_FLAT(GetCommandInfo, (int id, CMDINFO* info), (id, info))
TLG_FLAT(SetResponseTimeout, (uint32_t ms), (ms))
TLG_FLAT(GetResponseTimeout, (uint32_t* ms), (ms))
TLG_FLAT(SetDstIpAddr, (char* text, int size), (text, size))
TLG_FLAT(GetDstIpAddr, (char* buffer, int size), (buffer, size))
TLG_FLAT(SetDstPort, (int port), (port))
TLG_FLAT(GetDstPort, (int* port), (port))
TLG_FLAT(GetSrcIpAddr, (char* buffer, int size), (buffer, size))
TLG_FLAT(SetBroadcastRecvPort, (int port), (port))
TLG_FLAT(GetBroadcastRecvPort, (int* port), (port))
TLG_FLAT(GetSciEnableComPort, (int* ports, int count, int* found), (ports, count, found))
TLG_FLAT(SetSciComPort, (int port), (port))
TLG_FLAT(GetSciComPort, (int* port), (port))
TLG_FLAT(SetSciBaudRate, (int number), (number))
TLG_FLAT(GetSciBaudRate, (int* number), (number))
TLG_FLAT(SetSciParity, (int number), (number))
TLG_FLAT(GetSciParity, (int* number), (number))
TLG_FLAT(SetSciByteSize, (int number), (number))
TLG_FLAT(GetSciByteSize, (int* number), (number))
TLG_FLAT(SetSciStopBits, (int number), (number))
TLG_FLAT(GetSciStopBits, (int* number), (number))
TLG_FLAT(SetEventWindow, (TlgWindow window, int message), (window, message))
TLG_FLAT(GetEventWindow, (TlgWindow* window, int* message), (window, message))
TLG_FLAT(DelEventWindow, (), ())
TLG_FLAT(GetExErrCode, (), ())

TLG_EXPORT TlgEngine* tlgCreateEngine() {
  TlgEngine* engine = nullptr;
  try {
    engine = new TlgEngine;
  } catch (...) {
    return nullptr;
  }
  engine->engine.sdkStartup();
  std::lock_guard guard(g_enginesLock);
  g_engines.insert(engine);
  return engine;
}

TLG_EXPORT int tlgDestroyEngine(TlgEngine* engine) {
  {
    std::lock_guard guard(g_enginesLock);
    if (!engine || g_engines.erase(engine) == 0) return telgar::SdkCodes::kArgument;
  }
  engine->engine.sdkCleanup();
  delete engine;
  return 0;
}

TLG_EXPORT int tlgEngineRequestCommand(TlgEngine* engine, int id, int rw, uint32_t value,
                                       char** data, int* len) {
  return OnEngine(engine, [&](telgar::CSdkCtrl& e) { return e.sdkRequestCommand(id, rw, value, data, len); });
}

TLG_EXPORT int tlgEngineSetDstIpAddr(TlgEngine* engine, char* text, int size) {
  return OnEngine(engine, [&](telgar::CSdkCtrl& e) { return e.sdkSetDstIpAddr(text, size); });
}

TLG_EXPORT int tlgEngineGetDstIpAddr(TlgEngine* engine, char* buffer, int size) {
  return OnEngine(engine, [&](telgar::CSdkCtrl& e) { return e.sdkGetDstIpAddr(buffer, size); });
}

TLG_EXPORT int tlgEngineSetDstPort(TlgEngine* engine, int port) {
  return OnEngine(engine, [&](telgar::CSdkCtrl& e) { return e.sdkSetDstPort(port); });
}

TLG_EXPORT int tlgEngineGetDstPort(TlgEngine* engine, int* port) {
  return OnEngine(engine, [&](telgar::CSdkCtrl& e) { return e.sdkGetDstPort(port); });
}

TLG_EXPORT int tlgEngineGetExErrCode(TlgEngine* engine) {
  return OnEngine(engine, [&](telgar::CSdkCtrl& e) { return e.sdkGetExErrCode(); });
}

TLG_EXPORT int tlgEngineCancelCommand(TlgEngine* engine) {
  return OnEngine(engine, [&](telgar::CSdkCtrl& e) { return e.sdkCancelCommand(); });
}
