#pragma once
// Telgar.so: the telegram library of the VOKA Eye. Callers load it by absolute path and bind
// these functions by name.
//
// The flat functions act on the library's default engine. Every flat function is exported
// twice, as tlg... and as sdk... (the same function). Callers that drive a camera of their own
// (one controller per camera) create an engine of their own and use the tlgEngine... functions,
// so that two cameras never share an address, a request or a transport. The default engine
// counts its starts: a tlgCleanup stops it only when every tlgStartup has been matched.
//
// Results: 0 success; -1 argument; -2 not possible in the remote mode; -4 no answer within the
// response time-out; -5 the wait was abandoned (tlgCancelCommand); -6 no local address; -100
// serial, -300 TCP, -400 telegram errors with the detail in the extended error code; any other
// value is the camera's refusal code (codes below -999 grouped by hundreds, see tlgGetExErrCode).

#include <cstdint>

extern "C" {

#pragma pack(push, 1)
// What tlgGetCommandInfo reports of a command (packed, 24 bytes).
struct CMDINFO {
  uint32_t index;   // table row
  uint32_t access;  // 0 read-only, 1 write-only, 2 read and write
  uint32_t bits;    // value width, 1 to 32
  char name[12];    // NUL-terminated, padded with spaces to 8 characters (AB_MODE: 7)
};
#pragma pack(pop)

typedef struct TlgEngine TlgEngine;
typedef void* TlgWindow;  // a window handle, pointer-sized

int tlgStartup(void);
int tlgCleanup(void);
int tlgSetRemoteMode(int mode);  // 0 none, 1 LAN, 2 serial
int tlgGetRemoteMode(int* mode);
int tlgGetConnectState(int* state);  // 0 idle, 1 building, 2 waiting, 3 collecting
// Sends command `id` (read: rw 0, write: rw 1) with the 32-bit value and waits for the answer;
// on success *data points at the answer's *len data bytes, valid until the next request.
int tlgRequestCommand(int id, int rw, uint32_t value, char** data, int* len);
int tlgCancelCommand(void);
int tlgGetCommandInfo(int id, CMDINFO* info);
int tlgSetResponseTimeout(uint32_t ms);  // 1 to 600000
int tlgGetResponseTimeout(uint32_t* ms);
int tlgSetDstIpAddr(char* text, int size);  // rewrites the text in its normal form
int tlgGetDstIpAddr(char* buffer, int size);
int tlgSetDstPort(int port);
int tlgGetDstPort(int* port);
int tlgGetSrcIpAddr(char* buffer, int size);
int tlgSetBroadcastRecvPort(int port);
int tlgGetBroadcastRecvPort(int* port);
int tlgGetSciEnableComPort(int* ports, int count, int* found);
int tlgSetSciComPort(int port);
int tlgGetSciComPort(int* port);
int tlgSetSciBaudRate(int number);
int tlgGetSciBaudRate(int* number);
int tlgSetSciParity(int number);
int tlgGetSciParity(int* number);
int tlgSetSciByteSize(int number);
int tlgGetSciByteSize(int* number);
int tlgSetSciStopBits(int number);
int tlgGetSciStopBits(int* number);
int tlgSetEventWindow(TlgWindow window, int message);
int tlgGetEventWindow(TlgWindow* window, int* message);
int tlgDelEventWindow(void);
int tlgGetExErrCode(void);

// An engine of the caller's own, started in LAN mode with the registry's defaults; null when
// it cannot be created.
TlgEngine* tlgCreateEngine(void);
int tlgDestroyEngine(TlgEngine* engine);
int tlgEngineRequestCommand(TlgEngine* engine, int id, int rw, uint32_t value, char** data, int* len);
int tlgEngineSetDstIpAddr(TlgEngine* engine, char* text, int size);
int tlgEngineGetDstIpAddr(TlgEngine* engine, char* buffer, int size);
int tlgEngineSetDstPort(TlgEngine* engine, int port);
int tlgEngineGetDstPort(TlgEngine* engine, int* port);
int tlgEngineGetExErrCode(TlgEngine* engine);
// Abandons the engine's request under way (its wait ends with -5), as tlgCancelCommand does for
// the default engine; any thread.
int tlgEngineCancelCommand(TlgEngine* engine);

}  // extern "C"

namespace telgar {

// The function types, for callers that bind the library by name.
using TlgStartupFn = int (*)();
using TlgCleanupFn = int (*)();
using TlgRequestCommandFn = int (*)(int, int, uint32_t, char**, int*);
using TlgSetDstIpAddrFn = int (*)(char*, int);
using TlgGetDstIpAddrFn = int (*)(char*, int);
using TlgSetDstPortFn = int (*)(int);
using TlgGetDstPortFn = int (*)(int*);
using TlgCreateEngineFn = TlgEngine* (*)();
using TlgDestroyEngineFn = int (*)(TlgEngine*);
using TlgEngineRequestCommandFn = int (*)(TlgEngine*, int, int, uint32_t, char**, int*);
using TlgEngineSetDstIpAddrFn = int (*)(TlgEngine*, char*, int);
using TlgEngineGetDstIpAddrFn = int (*)(TlgEngine*, char*, int);
using TlgEngineSetDstPortFn = int (*)(TlgEngine*, int);
using TlgEngineGetDstPortFn = int (*)(TlgEngine*, int*);
using TlgEngineGetExErrCodeFn = int (*)(TlgEngine*);
using TlgCancelCommandFn = int (*)();
using TlgEngineCancelCommandFn = int (*)(TlgEngine*);

}  // namespace telgar
