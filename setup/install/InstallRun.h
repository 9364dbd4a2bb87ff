#pragma once
// The driver installer's run: removes the devices of the camera setup class, deletes an earlier
// version's driver files, installs the class and the driver for the camera's SCSI hardware id,
// and refreshes the driver copies in the reinstall-backup folders. Every line goes to `out`.
// Works on the setup stand-in: nothing reaches the system's device tree.

#include <ostream>
#include <string>
#include <vector>

#include "platform/setupapi/setupapi.h"

namespace install {

inline constexpr char kCameraClassGuid[] = "{FDDE2327-11D5-49D1-8056-43179DF861B7}";
inline constexpr char kInfClassName[] = "TORMAVEX";
inline constexpr char kClassInstallSection[] = "ClassInstall32";
inline constexpr char kCameraHardwareId[] = "SCSI\\Othervey_____";
inline constexpr std::size_t kMaxClassName = 32;

inline constexpr int kExitInstalled = 0;
inline constexpr int kExitRestart = 1;
inline constexpr int kExitError = 2;

// Prints the step's failure line for the last error code and keeps that code; false.
bool ReportFailure(std::ostream& out, const std::string& step);

void RemoveClassDevices(std::ostream& out, const platform::setupapi::Guid& classGuid);
void DeleteOldDriverFiles();
bool InfHasClassInstall(const std::string& infPath);
bool FindDeviceByHardwareId(std::ostream& out, const std::string& hardwareId);
bool CreateAndInstallDevice(std::ostream& out, const std::string& hardwareId, const std::string& infPath,
                            bool* reboot);
// The driver store's precompiled copy of the INF (same size and modification time), or empty.
std::string FindInstalledInfCopy(const std::string& infPath);
void MoveOldBackupFiles(const std::string& backupFolder);
void RefreshReinstallBackups(const std::string& infArgument);

// The whole run over the arguments (without the program name); the exit code.
int Run(const std::vector<std::string>& arguments, std::ostream& out);

}  // namespace install
