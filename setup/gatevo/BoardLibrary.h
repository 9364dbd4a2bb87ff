#pragma once
// The conversion board's library as the updater binds it: KTRB.so from the program's folder, the
// entries it requires and the optional ones.

#include <string>

#include "platform/board/ktrb.h"
#include "platform/dynlib/dynlib.h"

namespace gatevo {

using ktrbReadIO_fn = int32_t (*)(ktrb_handle, uint32_t, uint32_t*);
using ktrbWriteIO_fn = int32_t (*)(ktrb_handle, uint32_t, uint32_t);
using ktrbReadEeprom_fn = int32_t (*)(ktrb_handle, uint32_t, uint16_t*);
using ktrbWriteEeprom_fn = int32_t (*)(ktrb_handle, uint32_t, uint16_t);

struct BoardLibrary {
  platform::dynlib::Library module;
  // Required.
  ktrbOpen_fn open = nullptr;
  ktrbClose_fn close = nullptr;
  ktrbAllocateMemory_fn allocateMemory = nullptr;
  ktrbFreeMemory_fn freeMemory = nullptr;
  ktrbSetParam_fn setParam = nullptr;
  ktrbSetLUT_fn setLUT = nullptr;
  ktrbConvert_fn convert = nullptr;
  ktrbWritePLDFile_fn writePLDFile = nullptr;
  ktrbGetPLDWriteStatus_fn getPLDWriteStatus = nullptr;
  ktrbSetPLDWriteStatus_fn setPLDWriteStatus = nullptr;
  ktrbReadIO_fn readIO = nullptr;
  ktrbWriteIO_fn writeIO = nullptr;
  ktrbReadEeprom_fn readEeprom = nullptr;
  ktrbWriteEeprom_fn writeEeprom = nullptr;
  // Optional.
  ktrbSetFPN_fn setFPN = nullptr;
  ktrbGetFPN_fn getFPN = nullptr;
  ktrbGetRevision_fn getRevision = nullptr;
  ktrbSetAlignment_fn setAlignment = nullptr;

  bool loaded() const { return module.isLoaded(); }
};

inline constexpr char kBoardLibraryName[] = "KTRB.so";

// Loads KTRB.so from `folder` and binds the entries; when the library or a required entry is
// missing, unloads it, forgets every entry and returns false.
bool LoadBoardLibrary(BoardLibrary& library, const std::string& folder);

}  // namespace gatevo
