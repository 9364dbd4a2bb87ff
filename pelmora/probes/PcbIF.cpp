#include "pelmora/probes/PcbIF.h"

#include <mutex>

#include "platform/dynlib/dynlib.h"

namespace pelmora {

namespace {

using OpenFn = int32_t (*)(int32_t);
using CloseFn = int32_t (*)(int32_t);

std::mutex g_lock;
int16_t g_result = CPcbIF::kNotProbed;

}  // namespace

int16_t CPcbIF::ProbeLibrary(const std::string& path) {
  platform::dynlib::Library library = platform::dynlib::Library::tryLoad(path);
  if (!library.isLoaded()) return kNoLibrary;
  auto open = reinterpret_cast<OpenFn>(library.symbol("ktrbOpen"));
  auto close = reinterpret_cast<CloseFn>(library.symbol("ktrbClose"));
  if (!open || !close) return kMissingExport;
  const int32_t board = open(0);
  if (board == 0) return kNoBoard;
  close(board);
  return kBoardPresent;
}

int16_t CPcbIF::Probe(const std::string& folder) {
  std::lock_guard guard(g_lock);
  if (g_result != kNotProbed) return g_result;
  std::string path;
  try {
    path = platform::dynlib::libraryPath(folder.empty() ? platform::dynlib::programFolder() : folder,
                                         kLibraryName);
    g_result = ProbeLibrary(path);
  } catch (const platform::dynlib::LoadError&) {
    g_result = kNoLibrary;
  }
  return g_result;
}

int16_t CPcbIF::Result() {
  std::lock_guard guard(g_lock);
  return g_result;
}

}  // namespace pelmora
