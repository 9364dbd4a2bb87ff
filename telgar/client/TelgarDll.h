#pragma once
// The loader of the telegram library. It loads Telgar.so by absolute path from the folder of
// the controller's registered module (the InprocServer32 value of the controller's class; the
// folder of the module this code is linked into when the registration is missing), binds its
// functions by name, and uses an engine of its own when the library offers engines, so that
// every controller talks to its camera alone. A function the library lacks fails only when it
// is called.

#include <cstdint>
#include <string>

#include "platform/dynlib/dynlib.h"
#include "telgar/Telgar.h"
#include "ulvolib/Utility/ulvoException.h"

namespace telgar::client {

// The class of the VOKA Eye controller, whose registration names the folder of Telgar.so.
inline constexpr char kControllerClsid[] = "{5168D2BC-9C6D-439C-A7DE-FFFECFD2F330}";
inline constexpr char kLibraryFile[] = "Telgar.so";

class TelgarException : public ulvo::ulvoException {
 public:
  enum Kind { kLoadFailed = 1, kNotBound = 2 };
  // osError: the system's error of a failed load, 0 for a function that is not bound.
  TelgarException(const char* file, int line, int kind, int osError, std::string text)
      : ulvoException(file, line, 0, osError, std::move(text)), kind(kind) {}
  int kind;
};

class TelgarDll {
 public:
  // Loads and binds; throws TelgarException (kLoadFailed, "Telgar.dll load failed!").
  explicit TelgarDll(std::string clsid = kControllerClsid);
  virtual ~TelgarDll();
  TelgarDll(const TelgarDll&) = delete;
  TelgarDll& operator=(const TelgarDll&) = delete;

  // The library's functions; each throws TelgarException (kNotBound) when it is not bound.
  virtual int RequestCommand(int id, int rw, uint32_t value, char** data, int* len);
  virtual int SetDstIpAddr(char* text, int size);
  virtual int GetDstIpAddr(char* buffer, int size);
  virtual int SetDstPort(int port);
  virtual int GetDstPort(int* port);
  virtual void Bind();
  virtual void Unbind();

  // Abandons the request under way, whose wait then ends at once (any thread while a request
  // waits; nothing when none does). Throws TelgarException (kNotBound) like the functions above.
  int CancelCommand();

  // SetDstIpAddr with the text's length and its terminating zero; the result is ignored.
  void SetDstIpAddrText(const std::string& text);
  // The address the library reports ("" when it reports nothing).
  std::string GetDstIpAddrText();

  // Starts this binding's traffic: an engine of its own, or the library's start when the library
  // has no engines; nothing when neither is bound. Cleanup ends what Startup began.
  void Startup();
  void Cleanup();

  bool Load();
  bool Unload();
  const std::string& LibraryPath() const { return path_; }
  bool IsLoaded() const { return library_.isLoaded(); }
  bool UsesOwnEngine() const { return engine_ != nullptr; }

 private:
  [[noreturn]] void NotBound() const;

  std::string clsid_;
  std::string path_;
  platform::dynlib::Library library_;
  TlgEngine* engine_ = nullptr;
  bool flatStarted_ = false;  // the library's own start was used (a library without engines)

  TlgRequestCommandFn request_ = nullptr;
  TlgStartupFn startup_ = nullptr;
  TlgCleanupFn cleanup_ = nullptr;
  TlgSetDstIpAddrFn setDstIpAddr_ = nullptr;
  TlgGetDstIpAddrFn getDstIpAddr_ = nullptr;
  TlgSetDstPortFn setDstPort_ = nullptr;
  TlgGetDstPortFn getDstPort_ = nullptr;
  TlgCreateEngineFn createEngine_ = nullptr;
  TlgDestroyEngineFn destroyEngine_ = nullptr;
  TlgEngineRequestCommandFn engineRequest_ = nullptr;
  TlgEngineSetDstIpAddrFn engineSetDstIpAddr_ = nullptr;
  TlgEngineGetDstIpAddrFn engineGetDstIpAddr_ = nullptr;
  TlgEngineSetDstPortFn engineSetDstPort_ = nullptr;
  TlgEngineGetDstPortFn engineGetDstPort_ = nullptr;
  TlgCancelCommandFn cancel_ = nullptr;
  TlgEngineCancelCommandFn engineCancel_ = nullptr;
};

}  // namespace telgar::client
