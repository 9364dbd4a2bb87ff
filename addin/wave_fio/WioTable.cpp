#include "addin/wave_fio/WioTable.h"

#include <cstring>

#include "addin/wave_fio/VwfWriter.h"

namespace fiowvwf {

namespace {

using addin::WioHandle;

// The open file of a handle, or null for a foreign handle or before initialisation.
WAFile* Find(WioHandle handle) {
  const auto& files = State().files;
  if (!files || handle == nullptr) return nullptr;
  for (const auto& [path, file] : *files) {
    if (file.get() == handle) return file.get();
  }
  return nullptr;
}

bool Initialised() { return State().files != nullptr; }

// Why this thread's last open failed (empty after one that succeeded).
std::string& LastOpenFailure() {
  thread_local std::string reason;
  return reason;
}

char* HostCopy(const std::string& text) {
  auto* copy = static_cast<char*>(State().core.AllocMem(text.size() + 1));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  return copy;
}

const char* Text(const char* text) { return text ? text : ""; }

int SetTyped(WioHandle handle, const char* section, const char* key, char type, const std::string& text) {
  WAFile* file = Find(handle);
  if (file == nullptr || section == nullptr || key == nullptr) return 0;
  const SetOutcome outcome = SetProperty(file->Sections(), section, key, type, text);
  if (outcome != SetOutcome::kRefused) file->dirty = true;
  return outcome == SetOutcome::kSet ? 1 : 0;
}

}  // namespace

CFiowVwfApp& State() {
  static CFiowVwfApp state;
  return state;
}

const char* WioGetExtension() { return kExtension; }
const char* WioGetFilter() { return kFilter; }

WioHandle WioOpen(const char* path) {
  auto& files = State().files;
  LastOpenFailure().clear();
  if (!files || path == nullptr || *path == '\0') return nullptr;
  if (files->count(path) != 0) {
    LastOpenFailure() = "the file is open already";
    return nullptr;
  }
  std::unique_ptr<WAFile> file = WAFile::Open(path, &LastOpenFailure());
  if (!file) return nullptr;
  LastOpenFailure().clear();
  WAFile* handle = file.get();
  files->emplace(path, std::move(file));
  return handle;
}

int WioGetBlockCount(WioHandle handle) {
  if (!Initialised()) return -1;
  const WAFile* file = Find(handle);
  return file ? file->BlockCount() : 0;
}

int WioGetBlockDataSize(WioHandle handle, int index) {
  const WAFile* file = Find(handle);
  return file ? file->BlockDataSize(index) : 0;
}

int WioReadBlockData(WioHandle handle, int index, void* buffer) {
  const WAFile* file = Find(handle);
  return file && file->ReadBlockData(index, static_cast<std::uint8_t*>(buffer)) ? 1 : 0;
}

int WioGetItemCount(WioHandle handle) {
  if (!Initialised()) return -1;
  const WAFile* file = Find(handle);
  return file ? file->ItemCount() : 0;
}

int WioGetItemSize(WioHandle handle, int index) {
  if (!Initialised()) return -1;
  const WAFile* file = Find(handle);
  const auto* item = file ? file->Item(index) : nullptr;
  return item ? static_cast<int>(item->size()) : 0;
}

int WioReadItem(WioHandle handle, int index, void* buffer) {
  const WAFile* file = Find(handle);
  const auto* item = file ? file->Item(index) : nullptr;
  if (item == nullptr || buffer == nullptr) return 0;
  std::memcpy(buffer, item->data(), item->size());
  return 1;
}

int WioGetBlockHeaderSize(WioHandle handle, int index) {
  const WAFile* file = Find(handle);
  const KeptBlock* block = file ? file->Block(index) : nullptr;
  return block ? static_cast<int>(block->bytes.size()) : 0;
}

int WioReadBlockHeader(WioHandle handle, int index, void* buffer) {
  const WAFile* file = Find(handle);
  const KeptBlock* block = file ? file->Block(index) : nullptr;
  if (block == nullptr || buffer == nullptr) return 0;
  std::memcpy(buffer, block->bytes.data(), block->bytes.size());
  return 1;
}

int WioGetRangeSize(WioHandle handle, int index, int channel, double t0, double t1) {
  const WAFile* file = Find(handle);
  return file ? file->RangeSize(index, channel, t0, t1) : 0;
}

int WioReadRange(WioHandle handle, int index, int channel, double t0, double t1, void* buffer) {
  const WAFile* file = Find(handle);
  return file && file->ReadRange(index, channel, t0, t1, static_cast<double*>(buffer)) ? 1 : 0;
}

int WioGetLongProperty(WioHandle handle, const char* section, const char* key, int def) {
  const WAFile* file = Find(handle);
  return file ? GetLongProperty(file->Sections(), Text(section), Text(key), def) : def;
}

double WioGetDoubleProperty(WioHandle handle, const char* section, const char* key, double def) {
  const WAFile* file = Find(handle);
  return file ? GetDoubleProperty(file->Sections(), Text(section), Text(key), def) : def;
}

char* WioGetStringProperty(WioHandle handle, const char* section, const char* key) {
  if (handle == nullptr) {
    const bool failure = std::strcmp(Text(section), addin::kOpenFailureSection) == 0 &&
                         std::strcmp(Text(key), addin::kOpenFailureKey) == 0;
    return failure && Initialised() && !LastOpenFailure().empty() ? HostCopy(LastOpenFailure()) : nullptr;
  }
  const WAFile* file = Find(handle);
  const std::string* text = file ? GetTextProperty(file->Sections(), Text(section), Text(key)) : nullptr;
  return text == nullptr ? nullptr : HostCopy(*text);
}

int WioSetLongProperty(WioHandle handle, const char* section, const char* key, int value) {
  return SetTyped(handle, section, key, 'l', FormatLongValue(value));
}

int WioSetDoubleProperty(WioHandle handle, const char* section, const char* key, double value) {
  return SetTyped(handle, section, key, 'd', FormatDoubleValue(value));
}

int WioSetStringProperty(WioHandle handle, const char* section, const char* key, const char* value) {
  if (value == nullptr) return 0;
  return SetTyped(handle, section, key, 's', value);
}

int WioClose(WioHandle handle) {
  WAFile* file = Find(handle);
  if (file == nullptr) return 0;
  // A comment that could not be written is not reported as saved; the handle goes all the same.
  int result = 1;
  if (file->dirty) {
    if (WriteSections(file->Path(), file->Sections()) == 1) {
      file->dirty = false;
    } else {
      result = 0;
    }
  }
  const std::string path = file->Path();
  State().files->erase(path);
  return result;
}

int WioWriteRange(const char* path, const addin::WaveWriteRequest* set, double t0, double t1) {
  return path ? WriteWaveSet(path, set, TimeRange{t0, t1}) : 0;
}

int WioWrite(const char* path, const addin::WaveWriteRequest* set) {
  return path ? WriteWaveSet(path, set, std::nullopt) : 0;
}

addin::AIHFT BuildWaveFileTable(const addin::HostCore& core) {
  using addin::ProcWord;
  addin::AIHFT table = core.NewHft(addin::kWioEntryCount);
  if (table == nullptr) return nullptr;
  const addin::AIWord entries[addin::kWioEntryCount] = {
      ProcWord(&WioGetExtension),     ProcWord(&WioGetFilter),         ProcWord(&WioOpen),
      ProcWord(&WioGetBlockCount),    ProcWord(&WioGetBlockDataSize),  ProcWord(&WioReadBlockData),
      ProcWord(&WioGetItemCount),     ProcWord(&WioGetItemSize),       ProcWord(&WioReadItem),
      ProcWord(&WioGetBlockHeaderSize), ProcWord(&WioReadBlockHeader), ProcWord(&WioGetRangeSize),
      ProcWord(&WioReadRange),        ProcWord(&WioGetLongProperty),   ProcWord(&WioGetDoubleProperty),
      ProcWord(&WioGetStringProperty), ProcWord(&WioSetLongProperty),  ProcWord(&WioSetDoubleProperty),
      ProcWord(&WioSetStringProperty), ProcWord(&WioClose),            ProcWord(&WioWriteRange),
      ProcWord(&WioWrite)};
  for (int i = 1; i <= addin::kWioEntryCount; ++i) core.SetHftProc(table, i, entries[i - 1]);
  core.SetHftTag(table, addin::kTagWaveFile);
  core.SetHftKind(table, addin::kKindWaveFile);
  core.SetHftVersion(table, addin::kInterfaceVersion);
  return table;
}

}  // namespace fiowvwf
