// Feeds arbitrary bytes as what the modules of an add-ins folder answer the host: three copies of
// a scripted add-in (each its own module), each handed its part of the input before the host's
// add-in list loads them (CAddinFiles::Load: the count, loads, handshake, export, import, init
// and compaction), then the tables looked up by kind and every add-in ended and unloaded
// (UnloadAll). The modules stay loaded between inputs (held here, as the fuzzer's coverage of
// them must stay mapped), and one host table serves every input.
//
// Input: byte 0 the length of the first module's script, byte 1 of the second's; the rest is the
// third's.
//
// Checked: only add-ins bound by the whole handshake stay listed (at most the three); a table
// looked up for a kind is the table of an add-in that named that kind; after the unload nothing
// is listed.

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/common/FuzzTemp.h"
#include "pelmora/wave/AddinFiles.h"
#include "pelmora/wave/HostTable.h"
#include "platform/window/MessageBox.h"

namespace {

void AddinListCheck(bool condition) {
  if (!condition) std::abort();
}

const int kAddinListWindow = 1;
constexpr const char* kAddinListNames[] = {"a.adm", "b.adm", "c.adm"};

// The folder with the three copies (made once).
const std::string& AddinListFolder() {
  static const std::string folder = [] {
    const std::filesystem::path path = std::filesystem::path(fuzz::TempFolder()) / "addin-list";
    std::filesystem::create_directories(path);
    ::chmod(path.c_str(), 0700);
    for (const char* name : kAddinListNames)
      std::filesystem::copy_file(TVX_SCRIPTED_ADDIN, path / name, std::filesystem::copy_options::overwrite_existing);
    return path.string() + "/";
  }();
  return folder;
}

}  // namespace

void* addinListModules[3] = {};
addin::AIHFT addinListHostTable = nullptr;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static platform::window::MessageBoxScript boxes;  // the failed steps' boxes are answered
  for (int i = 0; i < 3; ++i) {
    addinListModules[i] = ::dlopen((AddinListFolder() + kAddinListNames[i]).c_str(), RTLD_NOW | RTLD_LOCAL);
    AddinListCheck(addinListModules[i] != nullptr);
  }
  addinListHostTable = pelmora::HostFunctionTable_Build();
  AddinListCheck(addinListHostTable != nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t first = std::min<size_t>(data[0], size - 2);
  const size_t second = std::min<size_t>(data[1], size - 2 - first);
  const uint8_t* parts[3] = {data + 2, data + 2 + first, data + 2 + first + second};
  const size_t sizes[3] = {first, second, size - 2 - first - second};
  for (int i = 0; i < 3; ++i) {
    auto script = reinterpret_cast<void (*)(const uint8_t*, size_t)>(::dlsym(addinListModules[i], "FuzzAddinScript"));
    AddinListCheck(script != nullptr);
    script(parts[i], sizes[i]);
  }
  pelmora::CAddinFiles files(AddinListFolder(), nullptr,
                             addin::AIHostInfo{const_cast<int*>(&kAddinListWindow), const_cast<int*>(&kAddinListWindow)});
  (void)files.Load(addinListHostTable);
  AddinListCheck(files.Count() <= 3);
  for (const pelmora::AIAddinEntry& entry : files.Entries()) AddinListCheck(entry.IsBound());
  for (const int kind : {addin::kKindAcquisition, addin::kKindWaveFile, 0}) {
    for (const addin::AIHFT table : files.TablesOfKind(kind)) {
      bool named = false;
      for (const pelmora::AIAddinEntry& entry : files.Entries()) named = named || (entry.kind == kind && entry.table == table);
      AddinListCheck(named);
    }
  }
  files.UnloadAll();
  AddinListCheck(files.Count() == 0);
  return 0;
}
