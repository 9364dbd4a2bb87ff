#pragma once
// A VOKA Eye from its stand-in recording with the simulated acquisition boards, driven through
// the whole program as a new user drives it: Camera Registration and File > Open Camera, the
// camera list's "A/D config" (the DT9834 and two of its inputs), VIEW, ARM and the trigger,
// and Camera > Download... into a recorded file with its waveform file beside it.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "platform/window/MessageBox.h"

namespace vokacam {
class VokaCamera;
}

namespace pelmora {
class CV4Doc;
}

namespace pelmora::road {

// The texts of the boxes, for failure messages.
std::string BoxTexts(const std::vector<platform::window::MessageBoxRequest>& calls);
// What the program wrote into its error log.
std::string ProgramErrorLog();

class WaveformCameraRoad {
 public:
  // The camera's stand-in started, the program's root folder set to `folder`/out.
  explicit WaveformCameraRoad(const fs::path& folder);
  // Closes every window, removes the camera table and the initial white-balance file.
  ~WaveformCameraRoad();
  WaveformCameraRoad(const WaveformCameraRoad&) = delete;
  WaveformCameraRoad& operator=(const WaveformCameraRoad&) = delete;

  // Registered, given its initial setting and opened: the camera's window, connected and ready.
  void Connect();
  // A/D config: the DT9834 at 1 kHz with its inputs 0 and 1.
  void ChooseInputs();
  // VIEW, ARM and the trigger; the recording's end gives the camera's window the waveform.
  void Record();
  // Camera > Download... into `name` in the output folder; the recorded file and its waveform
  // file are written.
  void Download(const std::string& name);

  const fs::path& Out() const { return out_; }
  fs::path Saved() const { return out_ / (name_ + ".pkv"); }
  fs::path Wave() const { return out_ / (name_ + ".vwf"); }
  CV4Doc* Camera() const { return doc_; }
  platform::window::MessageBoxScript& Boxes() { return boxes_; }

 private:
  fs::path folder_, out_, table_;
  std::string name_;
  std::string initialFile_;
  std::unique_ptr<vokacam::VokaCamera> camera_;
  CV4Doc* doc_ = nullptr;
  platform::window::MessageBoxScript boxes_;
};

}  // namespace pelmora::road
