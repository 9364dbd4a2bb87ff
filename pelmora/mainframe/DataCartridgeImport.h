#pragma once
// "Open Data Cartridge..." (command 32892): an older recorder's image data file (".dat") goes
// to the older-recorder import server, which lets the user pick a scene and converts it into a
// recorded file; the new recording then opens like any other file.
//
// The server is created by its class name for the one command and released at its end. The
// user's choices, the cursor and the main window are reached through the hooks so the steps
// can run without a screen.

#include <functional>
#include <string>

#include "platform/com/hresult.h"

namespace pelmora {

class CCifToJdPkvdDriver;

// Texts of the command.
inline constexpr const char* kCartridgeFilter = "Image Data(*.dat)|*.dat||";
inline constexpr const char* kCartridgeProposedName = "imge.dat";
inline constexpr const char* kCartridgeRecordedFilter = "PKVD File (*.pkv)|*.pkv||";
inline constexpr const char* kCartridgeRecordedName = "untitiled.pkv";
inline constexpr const char* kCartridgeRecordedExtension = "pkv";
inline constexpr int kCartridgeFinishedString = 78;  // "Format Conversion finished"

struct DataCartridgeHosts {
  // The last cartridge folder (option DataCartridge) and the save folder.
  std::function<std::string()> lastCartridge;
  std::function<void(const std::string&)> storeLastCartridge;
  std::function<std::string()> saveFolder;
  // Creates the import server into the driver; a failed creation answers its code.
  std::function<platform::com::HRESULT(CCifToJdPkvdDriver& driver)> createServer;
  // The open dialog for an existing cartridge file (filter, proposed name, start folder); false
  // on Cancel.
  std::function<bool(const std::string& filter, const std::string& name, const std::string& folder, std::string& path)>
      chooseCartridge;
  // The recorded-file save dialog (filter, proposed name, extension, folder); false on Cancel.
  std::function<bool(const std::string& filter, const std::string& name, const std::string& extension,
                     const std::string& folder, std::string& path)>
      chooseRecordedFile;
  std::function<bool(const std::string& path)> openDocument;
  // A failure the user is told of, and the import's end (an information, not a failure).
  std::function<void(const std::string& text)> showMessage;
  std::function<void(const std::string& text)> showFinished;
  std::function<void()> beginWaitCursor;
  std::function<void()> endWaitCursor;
  std::function<void()> enableMainWindow;
};

// How the command ended.
enum class DataCartridgeResult { Imported, Cancelled, Failed };

// The folder the open dialog starts in: the folder of the last cartridge, else the root of its
// mount, when it can be read; otherwise the top of the file system. Before any cartridge was
// chosen (no last cartridge) the first folder, the user's save folder, when it can be read.
std::string CartridgeStartFolder(const std::string& lastCartridge, const std::string& firstFolder = {});

DataCartridgeResult RunOpenDataCartridge(const DataCartridgeHosts& hosts);

}  // namespace pelmora
