#include "pelmora/mainframe/DataCartridgeImport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <exception>

#include "pelmora/pkvdfiles/CifToJdPkvdDriver.h"
#include "pelmora/shell/StringTable.h"
#include "platform/com/dispatch_driver.h"

namespace pelmora {

namespace {

bool CartridgeIsFolder(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

dev_t CartridgeDevice(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_dev : 0;
}

std::string CartridgeParent(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The top of the mount that holds the nearest existing folder above the path (the drive's root
// of a drive letter); empty when no part of the path exists.
std::string CartridgeMountRoot(std::string path) {
  while (!path.empty() && !CartridgeIsFolder(path)) path = CartridgeParent(path);
  if (path.empty()) return {};
  const dev_t device = CartridgeDevice(path);
  for (std::string up = CartridgeParent(path); !up.empty() && up != path; up = CartridgeParent(path)) {
    if (CartridgeDevice(up) != device) break;
    path = up;
  }
  return path;
}

// The folder part of a stored cartridge path ("<folder>/" or "<folder>/<file>").
std::string CartridgeFolderOf(const std::string& stored) {
  const size_t slash = stored.find_last_of('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? std::string("/") : stored.substr(0, slash);
}

}  // namespace

std::string CartridgeStartFolder(const std::string& lastCartridge, const std::string& firstFolder) {
  if (lastCartridge.empty() && CartridgeIsFolder(firstFolder) && ::access(firstFolder.c_str(), R_OK | X_OK) == 0)
    return firstFolder;
  std::string folder = CartridgeFolderOf(lastCartridge);
  if (!CartridgeIsFolder(folder)) folder = CartridgeMountRoot(folder);
  if (CartridgeIsFolder(folder) && ::access(folder.c_str(), R_OK | X_OK) == 0) return folder;
  return "/";
}

DataCartridgeResult RunOpenDataCartridge(const DataCartridgeHosts& hosts) {
  if (hosts.beginWaitCursor) hosts.beginWaitCursor();
  CCifToJdPkvdDriver server;
  DataCartridgeResult result = DataCartridgeResult::Failed;
  std::string recorded;
  try {
    const std::string start = CartridgeStartFolder(hosts.lastCartridge ? hosts.lastCartridge() : std::string(),
                                                   hosts.saveFolder ? hosts.saveFolder() : std::string());
    // A server that is not registered or cannot be made ends the command quietly.
    const platform::com::HRESULT created = hosts.createServer ? hosts.createServer(server) : platform::com::E_FAIL;
    std::string cartridge;
    if (platform::com::succeeded(created) && server.GetDispatch() != nullptr &&
        hosts.chooseCartridge && hosts.chooseCartridge(kCartridgeFilter, kCartridgeProposedName, start, cartridge)) {
      if (hosts.storeLastCartridge) hosts.storeLastCartridge(CartridgeFolderOf(cartridge) + "/");
      if (server.SceneSelectDlg(cartridge, std::string(), std::string()) != 0) {
        const std::string folder = hosts.saveFolder ? hosts.saveFolder() : std::string();
        if (!hosts.chooseRecordedFile ||
            !hosts.chooseRecordedFile(kCartridgeRecordedFilter, kCartridgeRecordedName, kCartridgeRecordedExtension,
                                      folder, recorded)) {
          result = DataCartridgeResult::Cancelled;
        } else if (server.Cif2JdPkvdConv(cartridge, recorded) != 0) {
          result = DataCartridgeResult::Imported;
        }
      }
    }
  } catch (const platform::com::DispatchException& e) {
    // The server's own reason (a damaged cartridge, a scene it cannot read) as it gave it.
    if (hosts.showMessage)
      hosts.showMessage(e.description().empty() ? std::string("exception [") + e.what() + "] ICifToJdPkvd."
                                                : e.description());
    result = DataCartridgeResult::Failed;
  } catch (const std::exception& e) {
    if (hosts.showMessage) hosts.showMessage(std::string("exception [") + e.what() + "] ICifToJdPkvd.");
    result = DataCartridgeResult::Failed;
  }
  server.ReleaseDispatch();
  // The server's dialogs may leave the main window disabled, whatever the outcome.
  if (hosts.enableMainWindow) hosts.enableMainWindow();
  if (hosts.endWaitCursor) hosts.endWaitCursor();
  if (result == DataCartridgeResult::Imported) {
    if (hosts.openDocument) hosts.openDocument(recorded);
    if (hosts.showFinished) hosts.showFinished(LoadString(kCartridgeFinishedString));
  }
  return result;
}

}  // namespace pelmora
