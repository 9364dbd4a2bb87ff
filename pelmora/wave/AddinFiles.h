#pragma once
// The host's list of add-ins: every "*.adm" file of the add-ins folder, loaded by absolute path,
// taken through the handshake (AddinMain, bind step, information step) and the load steps
// (export, import, init), kept for the program's life and unloaded at exit.
//
// A library dropped at any step leaves an error-log line naming the file and the step; a load
// step that answers 0 shows its message box and the add-in stays listed. An add-in file or an
// add-ins folder that any user may write is refused (error-log line); one that its group may
// write is loaded with a warning line.

#include <memory>
#include <string>
#include <vector>

#include "addin/common/AddinContract.h"
#include "platform/dynlib/dynlib.h"

namespace pelmora {

class CPelmoraErrLog;

// The add-ins folder: the folder of the executable's real path with "addins/" appended. False
// when the executable's path cannot be read or is 3 characters or fewer.
bool GetAddinFolder(std::string& folder);

// One module file found in the folder.
struct AIAddinEntry {
  std::string fileName;
  int kind = 0;                     // written back by AIInitProc
  platform::dynlib::Library module;  // unloaded when loading failed
  addin::AIAddinInfo info{0, nullptr, nullptr, nullptr, nullptr, nullptr};  // name null: unbound
  addin::AIHFT table = nullptr;      // written by AIExportHFTsProc

  bool IsBound() const { return info.name != nullptr; }
};

class CAddinFiles {
 public:
  // `folder` is absolute and ends with '/'. `log` (may be null) receives the lines about
  // dropped and suspicious add-ins; `host` is what AddinMain receives.
  CAddinFiles(std::string folder, CPelmoraErrLog* log = nullptr, addin::AIHostInfo host = {});
  ~CAddinFiles();  // unloads whatever is still loaded
  CAddinFiles(const CAddinFiles&) = delete;
  CAddinFiles& operator=(const CAddinFiles&) = delete;

  // The whole start sequence: count, load, bind, export, import, init, compact. 0 when the
  // folder holds no module file.
  int Load(addin::AIHFT hostTable);
  // Module files of the folder (name order); -1 when there is none. With `entries` it also
  // fills them and loads each library.
  int LoadAll(std::vector<AIAddinEntry>* entries);
  void BindAll();
  void ExportAll();
  void ImportAll();
  void InitAll();
  // Keeps the bound entries in their order and unloads the others.
  void Compact();
  // AITermProc of each entry, then its library is released; the list is emptied.
  void UnloadAll();
  // The start and the end of the list under the names the host's start-up and exit use.
  int Start(addin::AIHFT hostTable) { return Load(hostTable); }
  void ExitAll() { UnloadAll(); }

  const std::string& Folder() const { return folder_; }
  int Count() const { return static_cast<int>(entries_.size()); }
  const std::vector<AIAddinEntry>& Entries() const { return entries_; }
  addin::AIHFT HostTable() const { return hostTable_; }
  // The exported tables of one kind, in list order (entries without a table skipped).
  std::vector<addin::AIHFT> TablesOfKind(int kind) const;

 private:
  void LogLine(const std::string& text) const;
  void Drop(AIAddinEntry& entry, const char* step) const;
  bool FolderIsSafe() const;

  std::string folder_;
  CPelmoraErrLog* log_;
  addin::AIHostInfo host_;
  std::vector<AIAddinEntry> entries_;
  addin::AIHFT hostTable_ = nullptr;
};

// CAddinFiles::Load on the list; on failure the list is deleted. A null list gives 0.
int LoadAddinFiles(std::unique_ptr<CAddinFiles>& list, addin::AIHFT hostTable);

}  // namespace pelmora
