#include "pelmora/wave/AddinFiles.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <strings.h>

#include "common/ErrorLog.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace {

using namespace addin;

constexpr const char* kLogCategory = "Addin";

bool HasModuleExtension(const std::string& name) {
  const std::size_t n = std::char_traits<char>::length(kAddinFileExtension);
  return name.size() > n && ::strcasecmp(name.c_str() + name.size() - n, kAddinFileExtension) == 0;
}

std::string Format(const char* pattern, const char* name) {
  const int n = std::snprintf(nullptr, 0, pattern, name);
  std::string text(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
  std::snprintf(text.data(), text.size() + 1, pattern, name);
  return text;
}

}  // namespace

bool GetAddinFolder(std::string& folder) {
  const std::string program = platform::dynlib::programFolder();
  // The folder of a path of 3 characters or fewer is no program folder.
  if (program.size() + 1 <= 3) return false;
  folder = program + "/addins/";
  return true;
}

CAddinFiles::CAddinFiles(std::string folder, CPelmoraErrLog* log, AIHostInfo host)
    : folder_(std::move(folder)), log_(log), host_(host) {
  if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
}

CAddinFiles::~CAddinFiles() { UnloadAll(); }

void CAddinFiles::LogLine(const std::string& text) const {
  if (log_ != nullptr) log_->Write(CPelmoraErrLog::AppEntry(kLogCategory, text));
}

void CAddinFiles::Drop(AIAddinEntry& entry, const char* step) const {
  entry.info = AIAddinInfo{0, nullptr, nullptr, nullptr, nullptr, nullptr};
  LogLine("add-in " + folder_ + entry.fileName + " dropped: " + step);
}

bool CAddinFiles::FolderIsSafe() const {
  struct stat st {};
  if (::stat(folder_.c_str(), &st) != 0) return false;
  if (st.st_mode & S_IWOTH) {
    LogLine("add-ins folder " + folder_ + " refused: any user may write into it");
    return false;
  }
  if (st.st_mode & S_IWGRP) LogLine("add-ins folder " + folder_ + " warning: its group may write into it");
  return true;
}

int CAddinFiles::Load(AIHFT hostTable) {
  hostTable_ = hostTable;
  const int count = LoadAll(nullptr);
  if (count <= 0) return 0;
  std::vector<AIAddinEntry> entries;
  entries.reserve(static_cast<std::size_t>(count));
  LoadAll(&entries);
  entries_ = std::move(entries);
  BindAll();
  ExportAll();
  ImportAll();
  InitAll();
  Compact();
  return 1;
}

int CAddinFiles::LoadAll(std::vector<AIAddinEntry>* entries) {
  if (folder_.empty() || folder_.front() != '/') return -1;
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(folder_.c_str())) {
    while (const dirent* e = ::readdir(dir)) {
      const std::string name = e->d_name;
      if (HasModuleExtension(name)) names.push_back(name);
    }
    ::closedir(dir);
  }
  if (names.empty()) return -1;
  // Name order, so that two add-ins of one kind come in the same order on every machine.
  std::sort(names.begin(), names.end());
  if (entries == nullptr) return static_cast<int>(names.size());
  if (!FolderIsSafe()) return static_cast<int>(names.size());  // nothing loaded: all dropped later
  for (const std::string& name : names) {
    AIAddinEntry& entry = entries->emplace_back();
    entry.fileName = name;
    const std::string path = folder_ + name;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
      LogLine("add-in " + path + " dropped: not a file");
      continue;
    }
    if (st.st_mode & S_IWOTH) {
      LogLine("add-in " + path + " refused: any user may write it");
      continue;
    }
    if (st.st_mode & S_IWGRP) LogLine("add-in " + path + " warning: its group may write it");
    std::string error;
    entry.module = platform::dynlib::Library::tryLoad(path, &error);
    if (!entry.module.isLoaded()) LogLine("add-in " + path + " dropped: cannot be loaded (" + error + ")");
  }
  return static_cast<int>(names.size());
}

void CAddinFiles::BindAll() {
  if (host_.instance == nullptr || host_.mainWindow == nullptr || hostTable_ == nullptr) {
    for (AIAddinEntry& entry : entries_) {
      if (entry.module.isLoaded()) Drop(entry, "the host has no main window or host table");
    }
    return;
  }
  for (AIAddinEntry& entry : entries_) {
    if (!entry.module.isLoaded()) continue;
    entry.info = AIAddinInfo{0, nullptr, nullptr, nullptr, nullptr, nullptr};
    auto addinMain = reinterpret_cast<AddinMainFn>(entry.module.symbol(kAddinMainExport));
    if (addinMain == nullptr) {
      Drop(entry, "no AddinMain");
      continue;
    }
    AIWord version = 0;
    AIBindFn bind = nullptr;
    AIHostInfo host = host_;
    if (addinMain(kInterfaceVersion, &version, &bind, &host) == 0 || bind == nullptr) {
      Drop(entry, "AddinMain refused");
      continue;
    }
    AIBindRecord record{kInterfaceVersion, hostTable_, nullptr};
    if (bind(version, &record) == 0 || record.infoStep == nullptr) {
      Drop(entry, "the bind step refused");
      continue;
    }
    AIAddinInfo info;  // {0x10000, 0, 0, 0, 0, 0}
    if (record.infoStep(kInterfaceVersion, &info) == 0 || info.name == nullptr || info.exportHFTs == nullptr ||
        info.importReplaceAndRegister == nullptr || info.init == nullptr || info.term == nullptr) {
      Drop(entry, "the information step refused or left a procedure empty");
      continue;
    }
    entry.info = info;
  }
}

void CAddinFiles::ExportAll() {
  for (AIAddinEntry& entry : entries_) {
    if (!entry.module.isLoaded() || !entry.IsBound() || entry.info.exportHFTs == nullptr) continue;
    if (entry.info.exportHFTs(&entry.table) == 0) {
      LogLine("add-in " + folder_ + entry.fileName + ": AIExportHFTsProc failed");
      platform::window::messageBox(Format("Failed to AIExportHFTsProc addin <%s>", entry.info.name), {},
                                   platform::window::MB_OK);
    }
  }
}

void CAddinFiles::ImportAll() {
  for (AIAddinEntry& entry : entries_) {
    if (!entry.module.isLoaded() || !entry.IsBound() || entry.info.importReplaceAndRegister == nullptr) continue;
    if (entry.info.importReplaceAndRegister() == 0) {
      LogLine("add-in " + folder_ + entry.fileName + ": AIImportReplaceAndRegisterProc failed");
      platform::window::messageBox(Format("Failed to AIImportReplaceAndRegisterProc addin <%s>", entry.info.name),
                                   {}, platform::window::MB_OK);
    }
  }
}

void CAddinFiles::InitAll() {
  for (AIAddinEntry& entry : entries_) {
    if (!entry.module.isLoaded() || !entry.IsBound() || entry.info.init == nullptr) continue;
    entry.kind = 0;
    if (entry.info.init(&entry.kind) == 0) {
      LogLine("add-in " + folder_ + entry.fileName + ": AIInitProc failed");
      platform::window::messageBox(Format("Failed to AIInitProc addin <%s>", entry.info.name), {},
                                   platform::window::MB_OK);
    }
  }
}

void CAddinFiles::Compact() {
  std::vector<AIAddinEntry> kept;
  for (AIAddinEntry& entry : entries_) {
    if (entry.module.isLoaded() && entry.IsBound()) kept.push_back(std::move(entry));
  }
  entries_ = std::move(kept);  // the dropped ones' libraries are released here
}

void CAddinFiles::UnloadAll() {
  for (AIAddinEntry& entry : entries_) {
    if (entry.module.isLoaded() && entry.info.term != nullptr) entry.info.term();
    entry.table = nullptr;
    entry.module.unload();
  }
  entries_.clear();
}

std::vector<AIHFT> CAddinFiles::TablesOfKind(int kind) const {
  std::vector<AIHFT> tables;
  for (const AIAddinEntry& entry : entries_) {
    if (entry.kind == kind && entry.table != nullptr) tables.push_back(entry.table);
  }
  return tables;
}

int LoadAddinFiles(std::unique_ptr<CAddinFiles>& list, AIHFT hostTable) {
  if (!list) return 0;
  if (list->Load(hostTable) == 1) return 1;
  list.reset();
  return 0;
}

}  // namespace pelmora
