#include "setup/gatevo/BoardLibrary.h"

namespace gatevo {

bool LoadBoardLibrary(BoardLibrary& b, const std::string& folder) {
  b = BoardLibrary{};
  b.module = platform::dynlib::Library::tryLoad(folder + "/" + kBoardLibraryName);
  if (!b.module.isLoaded()) return false;
  auto bind = [&](auto& entry, const char* name) {
    entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(b.module.symbol(name));
    return entry != nullptr;
  };
  bool all = true;
  all &= bind(b.open, "ktrbOpen");
  all &= bind(b.close, "ktrbClose");
  all &= bind(b.allocateMemory, "ktrbAllocateMemory");
  all &= bind(b.freeMemory, "ktrbFreeMemory");
  all &= bind(b.setParam, "ktrbSetParam");
  all &= bind(b.setLUT, "ktrbSetLUT");
  all &= bind(b.convert, "ktrbConvert");
  all &= bind(b.writePLDFile, "ktrbWritePLDFile");
  all &= bind(b.getPLDWriteStatus, "ktrbGetPLDWriteStatus");
  all &= bind(b.setPLDWriteStatus, "ktrbSetPLDWriteStatus");
  all &= bind(b.readIO, "ktrbReadIO");
  all &= bind(b.writeIO, "ktrbWriteIO");
  all &= bind(b.readEeprom, "ktrbReadEeprom");
  all &= bind(b.writeEeprom, "ktrbWriteEeprom");
  bind(b.setFPN, "ktrbSetFPN");
  bind(b.getFPN, "ktrbGetFPN");
  bind(b.getRevision, "ktrbGetRevision");
  bind(b.setAlignment, "ktrbSetAlignment");
  if (!all) {
    b.module.unload();
    b = BoardLibrary{};
    return false;
  }
  return true;
}

}  // namespace gatevo
