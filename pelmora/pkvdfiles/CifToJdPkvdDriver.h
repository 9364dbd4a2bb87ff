#pragma once
// CCifToJdPkvdDriver: the late-bound driver of the older-recorder import server (the class
// registered as "CifToJdPkvd.CifToJdPkvd"): pick a scene of a data cartridge, read the chosen
// range, and convert it into a recorded file. Failed calls throw as CJdPkvdFcDriver's do.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/dispatch_driver.h"

namespace pelmora {

inline constexpr const char* kCifToJdPkvdProgId = "CifToJdPkvd.CifToJdPkvd";

class CCifToJdPkvdDriver {
 public:
  platform::com::HRESULT CreateDispatch(std::string_view progId = kCifToJdPkvdProgId) {
    return driver_.createDispatch(progId);
  }
  void AttachDispatch(platform::com::ComPtr<platform::com::IDispatch> dispatch) { driver_.attach(std::move(dispatch)); }
  void ReleaseDispatch() { driver_.release(); }
  platform::com::IDispatch* GetDispatch() const { return driver_.dispatch(); }

  // Non-zero when the user chose a scene.
  int32_t SceneSelectDlg(const std::string& cartridgeFile, const std::string& caption, const std::string& message);
  void GetCutRange(int32_t* scene, int32_t* startFrame, int32_t* endFrame);
  // Non-zero when the recorded file was written.
  int32_t Cif2JdPkvdConv(const std::string& cartridgeFile, const std::string& recordedFile);

 private:
  platform::com::DispatchDriver driver_;
};

}  // namespace pelmora
