// Loading the board library from Brelic's own folder and binding its functions by name.
#include <dlfcn.h>

#include "brelic/src/Internal.h"

namespace brelic {
namespace {

std::string& folderOverride() {
  static std::string folder;
  return folder;
}

std::string ownFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&ownFolder), &info) == 0 || !info.dli_fname) return {};
  std::string path = info.dli_fname;
  if (path.empty() || path.front() != '/') return {};
  return platform::dynlib::folderOf(path);
}

template <class Fn>
bool bind(const platform::dynlib::Library& lib, const char* name, Fn& out) {
  out = reinterpret_cast<Fn>(lib.symbol(name));
  return out != nullptr;
}

}  // namespace

std::string boardFolder() {
  return folderOverride().empty() ? ownFolder() : folderOverride();
}

void setBoardFolder(const std::string& folder) { folderOverride() = folder; }

int32_t loadBoardLibrary(Context& ctx) {
  const std::string folder = boardFolder();
  if (folder.empty()) return PCB_ERR_BOARD_LIBRARY;
  std::string path;
  try {
    path = platform::dynlib::libraryPath(folder, "KTRB.so");
  } catch (const platform::dynlib::LoadError&) {
    return PCB_ERR_BOARD_LIBRARY;
  }
  ctx.library = platform::dynlib::Library::tryLoad(path);
  if (!ctx.library.isLoaded()) return PCB_ERR_BOARD_LIBRARY;
  BoardApi& b = ctx.board;
  const auto& lib = ctx.library;
  const bool complete = bind(lib, "ktrbOpen", b.open) & bind(lib, "ktrbClose", b.close) &
                        bind(lib, "ktrbAllocateMemory", b.allocate) &
                        bind(lib, "ktrbFreeMemory", b.free) & bind(lib, "ktrbSetParam", b.setParam) &
                        bind(lib, "ktrbSetLUT", b.setLut) & bind(lib, "ktrbConvert", b.convert) &
                        bind(lib, "ktrbSetFPN", b.setFpn) & bind(lib, "ktrbGetFPN", b.getFpn);
  if (!complete) {
    ctx.board = BoardApi{};
    ctx.library.unload();
    return PCB_ERR_BOARD_LIBRARY;
  }
  const bool both = bind(lib, "ktrbSetAlignment", b.setAlignment) &
                    bind(lib, "ktrbGetRevision", b.getRevision);
  ctx.level = both ? 512 : 256;
  return 0;
}

}  // namespace brelic
