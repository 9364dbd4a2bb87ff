#pragma once
// The device manager behind the add-in's WACQ table: the boards found (device types), the open
// devices, the camera timing table and the longest times before and after the trigger that
// the devices sample around it.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "addin/common/AcqTable.h"
#include "addin/wave_acq/Dt98Dev.h"

namespace quillon {

class AdDevMgr {
 public:
  virtual ~AdDevMgr();
  virtual int EnumerateBoards() = 0;
  virtual const std::string& GetInstanceHandle() const = 0;
  virtual int Configure(int count, addin::AcqDeviceUse* entries) = 0;
  virtual std::unique_ptr<AdDev> CreateDevice(const std::string& boardName) = 0;

  // Slot operations.
  AdDev* OpenDevice(const std::string& boardName);
  int CloseDevice(void* handle);
  AdDev* Find(void* handle) const;
  int Prepare(AdDev* device);
  void ResetCameraTable(int count);
  // The entry of an index in 0 .. declared count - 1 (created zeroed), or null.
  addin::CameraTimingEntry* Entry(int index);
  // Computes the longest times before and after the trigger; false when the table is not
  // filled up to its declared count or holds no entry with frames and a frame rate.
  bool LongestTimes(double& before, double& after);

  std::map<std::string, std::string>& DeviceTypes() { return types_; }
  const std::map<std::string, std::unique_ptr<AdDev>>& Devices() const { return devices_; }
  const std::string* TypeName(int index) const;
  void SetSettingsPath(const std::string& path) { settingsPath_ = path; }
  const std::string& SettingsPath() const { return settingsPath_; }

 protected:
  std::map<std::string, std::string> types_;
  std::map<std::string, std::unique_ptr<AdDev>> devices_;
  std::map<std::int16_t, addin::CameraTimingEntry> cameras_;
  std::int32_t declared_ = 0;
  std::string settingsPath_;
  double before_ = 0.0;
  double after_ = 0.0;
  int timesValid_ = 0;
};

// The configuration dialogs the manager's Configure runs: the model choice (when the devices
// are of several models) and the A/D settings dialog over the devices of one model. Installed
// by the dialogs' code; without them Configure answers -1.
struct ConfigureDialogs {
  // Chooses among the model names; false unless the user pressed OK.
  bool (*chooseModel)(const std::vector<std::string>& names, std::string& chosen) = nullptr;
  // Edits the devices (name -> device, name -> use flag) and answers the dialog result (1 OK).
  // On OK the devices hold the new settings (applied) and `use` their new use flags.
  int (*run)(std::map<std::string, Dt98DevEx*>& devices, std::map<std::string, int>& use,
             const std::string& settingsPath, const std::string& model) = nullptr;
};
void SetConfigureDialogs(const ConfigureDialogs& dialogs);

class DtDevMgr : public AdDevMgr {
 public:
  // `folder` is the add-in library's folder (its module), `addinName` the add-in's name.
  DtDevMgr(std::string folder, std::string addinName);
  ~DtDevMgr() override;
  int EnumerateBoards() override;
  const std::string& GetInstanceHandle() const override { return folder_; }
  int Configure(int count, addin::AcqDeviceUse* entries) override;
  std::unique_ptr<AdDev> CreateDevice(const std::string& boardName) override;

  // The model name of a product text: its first 7 characters, or 6 when the seventh is '-'.
  static std::string ModelOfProduct(const std::string& product);

 private:
  std::string folder_;
  std::string addinName_;
};

}  // namespace quillon
