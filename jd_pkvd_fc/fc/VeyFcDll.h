#pragma once
// The common part of the development-library bindings: finds the library in the conversion
// server's registered folder (or the program's own folder) and loads it by absolute path,
// keeps the library's context and development handle, the output bitmap header, the device
// types handed to the library and the trace log of the library calls.
//
// The trace log "SDC-IF.log" lives in the per-user log folder ($XDG_STATE_HOME/tormavex/log/,
// else ~/.local/state/tormavex/log/). It is off unless TORMAVEX_SDC_TRACE is set to a value
// other than "0" or a program turns it on with SetTraceEnabled; each converter empties it when
// it opens it, and a log that cannot be opened is silently left out.

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/dynlib/dynlib.h"
#include "platform/gdi/Dib.h"

namespace jd_pkvd_fc {

class VeyFcDll {
 public:
  // The conversion server's class; its registration names the folder the libraries sit in.
  static constexpr const char* kServerClassKey =
      "CLSID\\{8597B741-59AA-11D5-8125-00B0D02DDC96}\\InprocServer32";

  VeyFcDll();
  virtual ~VeyFcDll();
  VeyFcDll(const VeyFcDll&) = delete;
  VeyFcDll& operator=(const VeyFcDll&) = delete;

  virtual void Bind() = 0;
  virtual void Clear() = 0;

  // Loads `name` from the registered server's folder, or from the program's folder when the
  // server is not registered. A registered path that is not absolute loads nothing. True when
  // the library was loaded.
  bool LoadFromServerFolder(const std::string& name);
  // The absolute path LoadFromServerFolder uses for `name`; empty when the registration
  // names no usable folder.
  static std::string LibraryPath(const std::string& name);
  bool FreeModule();
  void Unload() { FreeModule(); }
  bool IsLoaded() const { return module.isLoaded(); }
  const std::string& GetModulePath() const { return modulePath; }

  // Address of an export of the loaded library, or null.
  virtual void* Symbol(const char* name) const;

  void OpenLog();
  void CloseLog();
  void WriteTrace(const std::string& line);
  void Trace(const char* format, ...) __attribute__((format(printf, 2, 3)));
  static void SetTraceEnabled(bool on);
  static bool IsTraceEnabled();
  // $XDG_STATE_HOME/tormavex/log/SDC-IF.log (or the ~/.local/state form).
  static std::string LogPath();

  int32_t* GetDeviceTable() { return deviceTable.data(); }

  int32_t context = 0;
  int32_t handle = 0;
  platform::gdi::BITMAPINFOHEADER bitmapHeader{};
  std::string text;
  std::FILE* log = nullptr;
  platform::dynlib::Library module;
  std::string modulePath;
  std::vector<int32_t> deviceTable;
};

}  // namespace jd_pkvd_fc
