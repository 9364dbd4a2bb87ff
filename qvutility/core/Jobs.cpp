#include "qvutility/core/Jobs.h"

#include <cstdlib>
#include <thread>

#include "platform/window/MessageBox.h"
#include "qvutility/core/EthSettings.h"
#include "qvutility/core/Texts.h"

namespace qvutility {

namespace win = platform::window;

namespace {

void Error(int id) { MessageId(id, win::MB_ICONERROR); }

std::string FirstWord(const std::string& text) {
  const size_t a = text.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return text.substr(a, text.find(' ', a) - a);
}

// "major.minor" cut at "." with integer conversion.
void VersionParts(const std::string& text, int& major, int& minor) {
  const size_t dot = text.find('.');
  major = std::atoi(text.substr(0, dot).c_str());
  minor = dot == std::string::npos ? 0 : std::atoi(text.substr(dot + 1).c_str());
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

int WaitAllReady(CZeloV5Ctl& host, const ReadyTiming& timing) {
  using Clock = std::chrono::steady_clock;
  const int count = host.DeviceCount();
  for (int16_t node = 1; node <= count; ++node) {
    if (!host.IsConnected(node)) return 115;
    std::string mode = host.GetString(node, ParamId::kMode);
    auto start = Clock::now();
    while (mode == "INIT") {
      std::this_thread::sleep_for(timing.poll);
      if (!host.IsConnected(node)) return 115;
      host.InquireAndWait(ParamId::kMode, node);
      mode = host.GetString(node, ParamId::kMode);
      if (Clock::now() - start > timing.initLimit) return 121;
    }
    start = Clock::now();
    while (mode != "READY") {
      host.SetString(node, ParamId::kMode, "READY");
      if (!host.IsConnected(node)) return 115;
      host.InquireAndWait(ParamId::kMode, node);
      mode = host.GetString(node, ParamId::kMode);
      if (mode == "READY") break;
      std::this_thread::sleep_for(timing.poll);
      if (Clock::now() - start > timing.readyLimit) return 120;
    }
  }
  return 0;
}

void RunJob(JobContext& c, int job, int16_t node) {
  switch (job) {
    case kJobNetworkVideo: JobNetworkVideo(c, node); break;
    case kJobFirmware: JobFirmwareUpdate(c, node); break;
    case kJobFactorySet: JobFactorySet(c); break;
    case kJobErase: JobErase(c); break;
    case kJobCamcfgMode: JobCamcfgMode(c, node); break;
    case kJobReboot: JobReboot(c); break;
    default: break;
  }
}

void JobNetworkVideo(JobContext& c, int16_t node) {
  CZeloV5Ctl& host = c.host;
  if (!host.IsConnected(node)) return Error(115);
  if (!host.InquireAndWait(ParamId::kEthCfg, node)) return Error(137);
  const std::string eth = host.GetString(node, ParamId::kEthCfg);
  if (!host.IsConnected(node)) return Error(115);
  if (!host.InquireAndWait(ParamId::kVout, node)) return Error(138);
  const std::string video = host.GetString(node, ParamId::kVout);

  const auto fields = CutEthConfig(eth);
  std::array<std::string, 5> values = {fields[0], fields[1], fields[2], fields[3], video};
  c.ui.SetBusy(false);
  c.ui.SetSettingDialogOpen(true);
  const int result = c.ui.RunSettingDialog(values);
  c.ui.SetSettingDialogOpen(false);
  if (result != win::IDOK) return;
  c.ui.SetBusy(true);

  const std::string oldText = EthConfigText(fields[1], fields[2], fields[3]);
  const std::string newText = EthConfigText(values[1], values[2], values[3]);
  const bool ethChanged = oldText != newText;
  const bool videoChanged = values[4] != video;
  if (!ethChanged && !videoChanged) return;
  if (!host.IsConnected(node)) return Error(131);
  bool written = false;
  if (ethChanged) {
    if (host.SetString(node, ParamId::kEthCfg, newText)) written = true;
    else Error(132);
  }
  if (videoChanged) {
    if (host.SetString(node, ParamId::kVout, values[4])) written = true;
    else Error(133);
  }
  if (written && !host.SetString(node, ParamId::kReboot, "")) Error(140);
}

bool CameraVersionTooOld(const std::string& version) {
  int major = 0, minor = 0, needMajor = 0, needMinor = 0;
  VersionParts(FirstWord(version), major, minor);
  VersionParts("1.08", needMajor, needMinor);
  return major < needMajor || (major == needMajor && minor < needMinor);
}

void JobFirmwareUpdate(JobContext& c, int16_t node) {
  CZeloV5Ctl& host = c.host;
  CZeloV5Device device;
  host.GetDevice(node, device);
  if (!host.IsConnected(node)) return Error(115);
  if (Upper(TrimLower(device.deviceType)) == "QV1") {
    if (!host.InquireAndWait(ParamId::kDevVer, node)) return Error(191);
    if (CameraVersionTooOld(host.GetString(node, ParamId::kDevVer))) return Error(192);
  }
  if (!host.IsConnected(node)) return Error(115);
  if (!host.InquireAndWait(ParamId::kPadMode, node)) return Error(141);
  const std::string padMode = host.GetString(node, ParamId::kPadMode);
  if (padMode == "NONE" || padMode.empty()) return Error(142);
  if (padMode != "BUSY") {
    Message(Format(190, padMode.c_str()), win::MB_ICONERROR);
    return;
  }
  const SFormatFile file = ReadSFormatFile(c.settings.firmwarePath);
  if (!file.success) return Error(187);
  if (file.records.empty()) return Error(188);

  if (!host.IsConnected(node)) return Error(115);
  if (!host.InquireAndWait(ParamId::kPadVersion, node)) return Error(144);
  const std::string padVersion = host.GetString(node, ParamId::kPadVersion);
  if (padVersion == "0") return Error(142);
  const std::string present = FormatText("%1.2f", std::atof(padVersion.c_str()) / 100.0);
  std::string fileVersion = SFormatVersion(file.records);
  if (fileVersion.empty()) fileVersion = "-.--";
  if (fileVersion != "-.--" && c.settings.verCheck != 0 &&
      std::atof(fileVersion.c_str()) <= std::atof(present.c_str())) {
    Message(Format(186, present.c_str(), fileVersion.c_str()), win::MB_ICONWARNING);
    return;
  }
  if (Message(Format(189, present.c_str(), fileVersion.c_str()), win::MB_YESNO) == win::IDNO) return;
  if (!host.IsConnected(node)) return Error(115);
  c.ui.SetBusy(false);
  c.ui.RunFirmwareDialog(host, file.records, node, static_cast<unsigned>(std::max(0, c.settings.timeOut)));
}

void JobFactorySet(JobContext& c) {
  CZeloV5Ctl& host = c.host;
  const auto devices = host.Devices();
  bool de5 = false;
  for (const auto& d : devices) de5 = de5 || IsDe5Code(d.deviceType);
  const std::string text = FormatText("%s\n\n%s", Text(197).c_str(), Text(de5 ? 199 : 198).c_str());
  if (Message(text, win::MB_ICONWARNING | win::MB_OKCANCEL, Text(196)) != win::IDOK) return;
  for (size_t i = 0; i < devices.size(); ++i) {
    const auto node = static_cast<int16_t>(i + 1);
    if (!host.IsConnected(node)) {
      Error(131);
      continue;
    }
    if (!host.SetString(node, ParamId::kReset, "")) {
      Error(194);
      continue;
    }
    if (!host.SetString(node, ParamId::kReboot, "")) Error(140);
  }
}

void JobErase(JobContext& c) {
  CZeloV5Ctl& host = c.host;
  if (Message(Text(200), win::MB_ICONWARNING | win::MB_OKCANCEL, Text(201)) != win::IDOK) return;
  const auto devices = host.Devices();
  for (size_t i = 0; i < devices.size(); ++i) {
    if (!IsDe5Code(devices[i].deviceType)) continue;
    const auto node = static_cast<int16_t>(i + 1);
    if (!host.IsConnected(node)) {
      Error(131);
      continue;
    }
    if (!host.SetString(node, ParamId::kFormat, "")) {
      Error(195);
      continue;
    }
    if (!host.SetString(node, ParamId::kReboot, "")) Error(140);
  }
}

void JobCamcfgMode(JobContext& c, int16_t node) {
  CZeloV5Ctl& host = c.host;
  if (!host.IsConnected(node)) return Error(115);
  host.InquireAndWait(ParamId::kCamCfgMode, node);
  std::string mode = host.GetString(node, ParamId::kCamCfgMode);
  if (c.ui.RunCamcfgModeDialog(mode) != win::IDOK) return;
  if (!host.IsConnected(node)) return Error(131);
  if (!host.SetString(node, ParamId::kCamCfgMode, mode)) return Error(203);
  if (!host.SetString(node, ParamId::kReboot, "")) Error(140);
}

void JobReboot(JobContext& c) {
  CZeloV5Ctl& host = c.host;
  if (Message(Text(202), win::MB_ICONWARNING | win::MB_OKCANCEL, Text(204)) != win::IDOK) return;
  const int count = host.DeviceCount();
  for (int16_t node = 1; node <= count; ++node) {
    if (!host.IsConnected(node)) {
      Error(131);
      continue;
    }
    if (!host.SetString(node, ParamId::kReboot, "")) Error(140);
  }
}

}  // namespace qvutility
