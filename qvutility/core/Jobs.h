#pragma once
// The utility's camera jobs, run once the chosen cameras are connected and READY: network and
// video setting, ORVIK3 firmware update, factory set, erasing the DE-5 correction data,
// configuration mode and reboot; and the ready wait that comes before every job. They talk to
// the cameras only through the host's blocking parameter calls and ask the user through
// message boxes and the dialogs of JobUi.

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "qvutility/core/SFormat.h"
#include "qvutility/core/Settings.h"
#include "qvutility/core/ZeloV5Ctl.h"

namespace qvutility {

// ZeloV5 parameter ids of the jobs.
namespace ParamId {
inline constexpr int16_t kDevVer = 1032, kEthCfg = 1048, kVout = 1058, kCamCfgMode = 1104;
inline constexpr int16_t kMode = 1502, kReset = 1535, kReboot = 1536, kFormat = 1541;
inline constexpr int16_t kPadVersion = 1544, kPadMode = 1549, kPadProgress = 1550, kPadRecord = 1551;
}  // namespace ParamId

enum JobCode : int {
  kJobNetworkVideo = 0,
  kJobFirmware = 1,
  kJobFactorySet = 2,
  kJobErase = 3,
  kJobCamcfgMode = 4,
  kJobReboot = 5,
};

// The dialogs and the cursor of the jobs.
class JobUi {
 public:
  virtual ~JobUi() = default;
  virtual void SetBusy(bool busy) = 0;
  // MAC, IP, mask, gateway, video in; the accepted values after IDOK.
  virtual int RunSettingDialog(std::array<std::string, 5>& values) = 0;
  virtual void SetSettingDialogOpen(bool open) = 0;
  // The present mode in; the chosen mode after IDOK.
  virtual int RunCamcfgModeDialog(std::string& mode) = 0;
  virtual void RunFirmwareDialog(CZeloV5Ctl& host, const std::vector<CSFormatDt>& records,
                                 int16_t node, unsigned timeOutMs) = 0;
};

struct ReadyTiming {
  std::chrono::milliseconds poll{1000};
  std::chrono::milliseconds initLimit{60000};
  std::chrono::milliseconds readyLimit{30000};
};

// Brings every node to READY: 0, or the string id of the failure (115, 120, 121).
int WaitAllReady(CZeloV5Ctl& host, const ReadyTiming& timing = {});

struct JobContext {
  CZeloV5Ctl& host;
  CQvSettings& settings;
  JobUi& ui;
};

void RunJob(JobContext& c, int job, int16_t node);
void JobNetworkVideo(JobContext& c, int16_t node);
void JobFirmwareUpdate(JobContext& c, int16_t node);
void JobFactorySet(JobContext& c);
void JobErase(JobContext& c);
void JobCamcfgMode(JobContext& c, int16_t node);
void JobReboot(JobContext& c);

// A camera version below 1.08 (the first word of G_DEVVER) cannot update the pad.
bool CameraVersionTooOld(const std::string& version);

}  // namespace qvutility
