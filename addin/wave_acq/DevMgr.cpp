#include "addin/wave_acq/DevMgr.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "platform/daq/Daq.h"

namespace quillon {

namespace {

ConfigureDialogs& Dialogs() {
  static ConfigureDialogs d;
  return d;
}

// Longest span a device samples around the trigger; a camera table asking for more is refused.
constexpr double kMaxSpanSeconds = 24.0 * 3600.0;
// Trigger timing type of a device that samples around the cameras' trigger with their times.
constexpr int kTriggerSameAsCameras = 5;

}  // namespace

void SetConfigureDialogs(const ConfigureDialogs& dialogs) { Dialogs() = dialogs; }

AdDevMgr::~AdDevMgr() { devices_.clear(); }

AdDev* AdDevMgr::OpenDevice(const std::string& boardName) {
  if (boardName.empty() || types_.count(boardName) == 0 || devices_.count(boardName) != 0) return nullptr;
  std::unique_ptr<AdDev> device = CreateDevice(boardName);
  if (!device || device->Open(boardName) == 0) return nullptr;
  AdDev* raw = device.get();
  devices_[boardName] = std::move(device);
  return raw;
}

AdDev* AdDevMgr::Find(void* handle) const {
  if (handle == nullptr) return nullptr;
  for (const auto& [name, device] : devices_) {
    if (device.get() == handle) return device.get();
  }
  return nullptr;
}

int AdDevMgr::CloseDevice(void* handle) {
  for (auto it = devices_.begin(); it != devices_.end(); ++it) {
    if (handle != nullptr && it->second.get() == handle) {
      devices_.erase(it);
      return 1;
    }
  }
  return 0;
}

const std::string* AdDevMgr::TypeName(int index) const {
  if (index < 0 || index >= static_cast<int>(types_.size())) return nullptr;
  auto it = types_.begin();
  std::advance(it, index);
  return &it->first;
}

void AdDevMgr::ResetCameraTable(int count) {
  declared_ = static_cast<std::int16_t>(count & 0xFFFF);
  cameras_.clear();
  timesValid_ = 0;
}

addin::CameraTimingEntry* AdDevMgr::Entry(int index) {
  const std::int16_t i = static_cast<std::int16_t>(index & 0xFFFF);
  if (i < 0 || i >= declared_) return nullptr;
  timesValid_ = 0;
  return &cameras_[i];
}

bool AdDevMgr::LongestTimes(double& before, double& after) {
  if (declared_ != static_cast<std::int32_t>(cameras_.size()) || cameras_.empty()) return false;
  if (timesValid_ == 0) {
    bool any = false;
    double b = 0.0;
    double a = 0.0;
    for (const auto& [index, e] : cameras_) {
      // An entry without frames or frame rate says nothing about the timing.
      if (e.recordedFrames == 0 || e.frameRate == 0) continue;
      const std::uint64_t n = e.recordedFrames;
      const std::uint64_t r = e.frameRate;
      std::uint64_t p = 0;
      std::uint64_t k = 0;
      switch (e.triggerMode) {
        case 0: p = 5; break;
        case 1: p = 50; break;
        case 2: p = 95; break;
        default: break;
      }
      k = e.triggerMode == 3 ? e.preTriggerFrames : ((n - 1) * p + 99) / 100;
      const std::int64_t d = (e.exactFrame == 1 || r <= 1000) ? 1 : static_cast<std::int64_t>(r / 1000);
      const std::int64_t ni = static_cast<std::int64_t>(n);
      const std::int64_t t = d * (2 * (ni / d) - (ni + static_cast<std::int64_t>(k)) / d - 1);
      // A pre-trigger count beyond the recording cannot put the trigger before the start.
      const double afterE = std::max(0.0, static_cast<double>(t) / static_cast<double>(r));
      const double beforeE = std::max(0.0, static_cast<double>(ni - t) / static_cast<double>(r));
      a = any ? std::max(a, afterE) : afterE;
      b = any ? std::max(b, beforeE) : beforeE;
      any = true;
    }
    if (!any || a + b > kMaxSpanSeconds) return false;
    before_ = b;
    after_ = a;
    timesValid_ = 1;
  }
  before = before_;
  after = after_;
  return true;
}

int AdDevMgr::Prepare(AdDev* device) {
  double before = 0;
  double after = 0;
  // A table not filled up to its declared count refuses every device.
  if (device == nullptr || declared_ != static_cast<std::int32_t>(cameras_.size())) return 0;
  if (!LongestTimes(before, after)) {
    // No camera gives a usable timing: a device that follows the cameras has nothing to sample;
    // one with its own sampling time takes no times from the cameras and still samples.
    if (device->Settings().U16(bh::kTriggerType) == kTriggerSameAsCameras) return 0;
    before = 0.0;
    after = 0.0;
  }
  if (device->SetSamplingTimes(before, after) != 1) return 0;
  return device->StartSampling();
}

// --- DtDevMgr ------------------------------------------------------------------------------------------

DtDevMgr::DtDevMgr(std::string folder, std::string addinName)
    : folder_(std::move(folder)), addinName_(std::move(addinName)) {}

DtDevMgr::~DtDevMgr() = default;

std::string DtDevMgr::ModelOfProduct(const std::string& product) {
  std::string model = product.substr(0, 7);
  if (model.size() == 7 && model[6] == '-') model.resize(6);
  return model;
}

int DtDevMgr::EnumerateBoards() {
  std::map<std::string, std::string> list;  // one entry per board name
  for (const platform::daq::BoardEntry& b : platform::daq::EnumBoards()) {
    std::string driver;
    std::string product;
    const bool info = platform::daq::GetBoardInfo(b.name, driver, product) == platform::daq::kOk;
    list.emplace(b.name, info ? ModelOfProduct(product) : b.driver);
  }
  if (list.empty()) return 0;
  types_ = std::move(list);
  return static_cast<int>(types_.size());
}

std::unique_ptr<AdDev> DtDevMgr::CreateDevice(const std::string& boardName) {
  auto it = types_.find(boardName);
  if (it == types_.end()) return nullptr;
  if (strcasecmp(it->second.c_str(), "DT9834") == 0) {
    return std::make_unique<Dt9834Dev>(it->second, addinName_, folder_);
  }
  return std::make_unique<Dt9836Dev>(it->second, addinName_, folder_);
}

int DtDevMgr::Configure(int count, addin::AcqDeviceUse* entries) {
  const int n = static_cast<std::int16_t>(count & 0xFFFF);
  if (entries == nullptr || n <= 0) return -1;
  // Distinct input device names of the entries' devices, and the devices by name.
  std::set<std::string> names;
  for (int i = 0; i < n; ++i) {
    if (AdDev* d = Find(entries[i].device)) names.insert(DeviceName(d->Settings()));
  }
  if (names.empty()) return -1;
  const ConfigureDialogs& dialogs = Dialogs();
  if (dialogs.run == nullptr) return -1;
  std::string chosen;
  if (names.size() > 1) {
    if (dialogs.chooseModel == nullptr) return -1;
    if (!dialogs.chooseModel({names.begin(), names.end()}, chosen)) return -1;
  }
  std::map<std::string, Dt98DevEx*> shown;
  std::map<std::string, int> use;
  for (int i = 0; i < n; ++i) {
    auto* d = dynamic_cast<Dt98DevEx*>(Find(entries[i].device));
    if (d == nullptr) continue;
    const std::string name = DeviceName(d->Settings());
    if (!chosen.empty() && name != chosen) continue;
    shown[name] = d;
    use[name] = entries[i].use;
  }
  const int result = dialogs.run(shown, use, settingsPath_, chosen.empty() ? *names.begin() : chosen);
  if (result == 1) {
    for (int i = 0; i < n; ++i) entries[i].use = 0;
    for (int i = 0; i < n; ++i) {
      auto* d = dynamic_cast<Dt98DevEx*>(Find(entries[i].device));
      if (d == nullptr) continue;
      const std::string name = DeviceName(d->Settings());
      if (shown.count(name) != 0) entries[i].use = d->Channels().empty() ? 0 : 1;
    }
  }
  return result;
}

}  // namespace quillon
