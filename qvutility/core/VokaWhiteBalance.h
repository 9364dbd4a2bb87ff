#pragma once
// The VOKA Eye initial white balance: the camera's R, G and B gains read over the telegram
// library, multiplied with nine coefficients (three colour temperatures by three channels) from
// section VOKA of the settings file, and written as the controller's white-balance presets into
// the camera's own file "voka_<MAC>.ini" in the folder of the registered VOKA Eye controller.
// Without a registered controller nothing is written: the controller would never read the file.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace telgar::client {
class CV4Remote;
}

namespace qvutility {

// [temperature 3100, 5000, 9000][channel R, G, B], held as 32-bit values.
using VokaCoefficients = std::array<std::array<float, 3>, 3>;
VokaCoefficients ReadVokaCoefficients(const std::string& settingsPath);
// coefficient × gain + 0.5 in double precision, truncated: WB3100 R, G, B, WB5000 ..., WB9000 ...
std::array<int, 9> VokaPresetGains(const VokaCoefficients& c, uint32_t r, uint32_t g, uint32_t b);
// R and B within 17 to 255 and G exactly 64.
bool VokaGainsPlausible(uint32_t r, uint32_t g, uint32_t b);
extern const char* const kVokaGainKeys[9];
// The registered controller's folder ("" when the controller is not registered).
std::string VokaControllerFolder();
std::string VokaCameraFileName(const std::array<uint8_t, 6>& mac);

class CVokaWBSetting {
 public:
  static constexpr int kAttempts = 2;
  // Reads the coefficients and binds the telegram library; throws ulvo::ulvoException (the
  // library cannot be loaded or its settings are missing).
  explicit CVokaWBSetting(std::string settingsPath);
  ~CVokaWBSetting();

  struct Outcome {
    bool done = false;      // the file was written (message 208 shown)
    bool gainsRead = false; // the camera answered the three gains
    bool warning = false;   // the gains looked wrong (the warning line)
    std::string file;       // the file written or tried
    std::array<uint32_t, 3> gains{};
  };
  // The whole "initial setup" for the camera at the address, with its message boxes in front
  // of `owner` (the dialog, a QWidget*; null: none).
  Outcome Run(const std::string& address, void* owner = nullptr);
  const VokaCoefficients& Coefficients() const { return coefficients_; }

 private:
  bool ReadGains(std::array<uint32_t, 3>& gains);
  // The camera file's path from a fresh request 59 (its bare name without a folder); "" when the
  // MAC cannot be read.
  std::string CameraFile(const std::string& folder);

  VokaCoefficients coefficients_{};
  std::unique_ptr<telgar::client::CV4Remote> remote_;
};

}  // namespace qvutility
