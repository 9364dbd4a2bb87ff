#include "qvutility/core/VokaWhiteBalance.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/window/MessageBox.h"
#include "qvutility/core/Texts.h"
#include "telgar/client/V4Remote.h"
#include "ulvolib/Utility/IniFile.h"
#include "ulvolib/Utility/winregs.h"

namespace qvutility {

namespace win = platform::window;

const char* const kVokaGainKeys[9] = {"WB3100_RGAIN", "WB3100_GGAIN", "WB3100_BGAIN",
                                      "WB5000_RGAIN", "WB5000_GGAIN", "WB5000_BGAIN",
                                      "WB9000_RGAIN", "WB9000_GGAIN", "WB9000_BGAIN"};

VokaCoefficients ReadVokaCoefficients(const std::string& settingsPath) {
  static const char* const kKeys[3][3] = {{"WB3100_RGC", "WB3100_GGC", "WB3100_BGC"},
                                          {"WB5000_RGC", "WB5000_GGC", "WB5000_BGC"},
                                          {"WB9000_RGC", "WB9000_GGC", "WB9000_BGC"}};
  static const char* const kDefaults[3][3] = {
      {"0.626", "1", "1.298"}, {"0.927", "1", "1.019"}, {"1.185", "1", "0.870"}};
  const ulvo::RIniFile ini(settingsPath);
  VokaCoefficients c{};
  for (int t = 0; t < 3; ++t)
    for (int ch = 0; ch < 3; ++ch) {
      std::string text = ini.GetString("VOKA", kKeys[t][ch], "");
      if (text.empty()) text = kDefaults[t][ch];
      c[t][ch] = static_cast<float>(std::atof(text.c_str()));
    }
  return c;
}

std::array<int, 9> VokaPresetGains(const VokaCoefficients& c, uint32_t r, uint32_t g, uint32_t b) {
  const uint32_t gains[3] = {r, g, b};
  std::array<int, 9> out{};
  for (int t = 0; t < 3; ++t)
    for (int ch = 0; ch < 3; ++ch)
      out[t * 3 + ch] = static_cast<int>(static_cast<double>(c[t][ch]) * gains[ch] + 0.5);
  return out;
}

bool VokaGainsPlausible(uint32_t r, uint32_t g, uint32_t b) {
  return r >= 17 && r <= 255 && g == 64 && b >= 17 && b <= 255;
}

std::string VokaControllerFolder() {
  std::string value;
  try {
    ulvo::CRreg key((std::string("CLSID\\") + telgar::client::kControllerClsid + "\\InprocServer32").c_str(),
                    ulvo::HKEY_CLASSES_ROOT);
    if (key.QueryString(nullptr, value) != 0) value.clear();
  } catch (const ulvo::RegError&) {
    value.clear();
  }
  value.resize(strnlen(value.c_str(), value.size()));
  const size_t slash = value.rfind('/');
  // Only an absolute module path names a folder; anything else would be the working folder.
  if (value.empty() || value.front() != '/' || slash == std::string::npos) return {};
  return value.substr(0, slash == 0 ? 1 : slash);
}

std::string VokaCameraFileName(const std::array<uint8_t, 6>& mac) {
  char name[32];
  std::snprintf(name, sizeof name, "voka_%02X%02X%02X%02X%02X%02X.ini", mac[0], mac[1], mac[2], mac[3],
                mac[4], mac[5]);
  return name;
}

CVokaWBSetting::CVokaWBSetting(std::string settingsPath)
    : coefficients_(ReadVokaCoefficients(settingsPath)),
      remote_(std::make_unique<telgar::client::CV4Remote>()) {}

CVokaWBSetting::~CVokaWBSetting() = default;

bool CVokaWBSetting::ReadGains(std::array<uint32_t, 3>& gains) {
  using telgar::client::CmdId::kRGain;
  using telgar::client::CmdId::kGGain;
  using telgar::client::CmdId::kBGain;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    gains = {0, 0, 0};
    bool ok = true;
    const int ids[3] = {kRGain, kGGain, kBGain};
    for (int i = 0; i < 3; ++i) {
      uint32_t v = 0;
      if (remote_->ReadValue(ids[i], &v) == 0) gains[i] = v;
      else ok = false;
    }
    if (ok) return true;
  }
  return false;
}

std::string CVokaWBSetting::CameraFile(const std::string& folder) {
  uint8_t cin[telgar::client::CV4Remote::kCinBytes] = {};
  if (remote_->ReadCinData(cin) != 0) return {};
  std::array<uint8_t, 6> mac{};
  std::memcpy(mac.data(), cin + 44, mac.size());
  return folder.empty() ? VokaCameraFileName(mac) : folder + "/" + VokaCameraFileName(mac);
}

CVokaWBSetting::Outcome CVokaWBSetting::Run(const std::string& address, void* owner) {
  Outcome out;
  remote_->SetDstIpAddrText(address);
  if (!ReadGains(out.gains)) {
    MessageId(210, win::MB_OK, owner);
    return out;
  }
  out.gainsRead = true;
  out.warning = !VokaGainsPlausible(out.gains[0], out.gains[1], out.gains[2]);
  const auto results = VokaPresetGains(coefficients_, out.gains[0], out.gains[1], out.gains[2]);

  const std::string folder = VokaControllerFolder();
  std::string name = CameraFile(folder);
  if (name.empty()) MessageId(206, win::MB_OK, owner);
  bool written = false;
  if (!name.empty() && !folder.empty()) {
    name = CameraFile(folder);
    written = !name.empty();
    ulvo::WIniFile ini(name);
    for (int i = 0; i < 9 && written; ++i)
      for (const char* section : {"REC", "PLAY"})
        if (written && !ini.WriteInt(section, kVokaGainKeys[i], results[static_cast<size_t>(i)])) written = false;
  }
  out.file = name;
  if (written) {
    MessageId(208, win::MB_OK, owner);
    out.done = true;
  } else {
    Message(Text(209) + "\n" + name, win::MB_OK, {}, owner);
  }
  return out;
}

}  // namespace qvutility
