#pragma once
// The wave-file table (tag WFIO, kind 109, 22 entries) that a wave-file add-in exports, and the
// wave set the host hands to its write entries. A handle is what entry 3 returned; indexes are
// 0-based; buffers belong to the caller and hold at least what the matching size entry said.
// Texts an entry returns from entry 16 are in host memory (AIAllocMem) that the caller frees
// with AIFreeMem; entries 1 and 2 return texts the add-in keeps.

#include <cstdint>

#include "addin/common/AddinContract.h"

namespace addin {

enum WaveFileEntry : int {
  kWioGetExtension = 1,
  kWioGetFilter = 2,
  kWioOpen = 3,
  kWioGetBlockCount = 4,
  kWioGetBlockDataSize = 5,
  kWioReadBlockData = 6,
  kWioGetItemCount = 7,
  kWioGetItemSize = 8,
  kWioReadItem = 9,
  kWioGetBlockHeaderSize = 10,
  kWioReadBlockHeader = 11,
  kWioGetRangeSize = 12,
  kWioReadRange = 13,
  kWioGetLongProperty = 14,
  kWioGetDoubleProperty = 15,
  kWioGetStringProperty = 16,
  kWioSetLongProperty = 17,
  kWioSetDoubleProperty = 18,
  kWioSetStringProperty = 19,
  kWioClose = 20,
  kWioWriteRange = 21,
  kWioWrite = 22,
  kWioEntryCount = 22,
};

// What the write entries receive: the blocks (each an AIWaveBlock with its samples) and the
// item records in their stored form. The counts are 16-bit numbers held in a word.
struct WaveWriteRequest {
  AIWord blockCount = 0;
  const void* const* blocks = nullptr;
  AIWord itemCount = 0;
  const void* const* items = nullptr;
};

using WioHandle = void*;

// Asked with no handle, entry 16 with this section and key gives the reason the calling
// thread's last open (entry 3) failed, in words for the user (null when there is none or the
// add-in keeps none), so that the host can tell why a file did not open.
inline constexpr char kOpenFailureSection[] = "Open";
inline constexpr char kOpenFailureKey[] = "Failure";

extern "C" {
using WioGetTextFn = const char* (*)();
using WioOpenFn = WioHandle (*)(const char* path);
using WioCountFn = int (*)(WioHandle handle);                       // 4, 7
using WioSizeFn = int (*)(WioHandle handle, int index);             // 5, 8, 10
using WioReadFn = int (*)(WioHandle handle, int index, void* buffer);  // 6, 9, 11
using WioGetRangeSizeFn = int (*)(WioHandle handle, int index, int channel, double t0, double t1);
using WioReadRangeFn = int (*)(WioHandle handle, int index, int channel, double t0, double t1,
                               void* buffer);
using WioGetLongPropertyFn = int (*)(WioHandle handle, const char* section, const char* key, int def);
using WioGetDoublePropertyFn = double (*)(WioHandle handle, const char* section, const char* key,
                                          double def);
using WioGetStringPropertyFn = char* (*)(WioHandle handle, const char* section, const char* key);
using WioSetLongPropertyFn = int (*)(WioHandle handle, const char* section, const char* key, int value);
using WioSetDoublePropertyFn = int (*)(WioHandle handle, const char* section, const char* key,
                                       double value);
using WioSetStringPropertyFn = int (*)(WioHandle handle, const char* section, const char* key,
                                       const char* value);
using WioCloseFn = int (*)(WioHandle handle);
using WioWriteRangeFn = int (*)(const char* path, const WaveWriteRequest* set, double t0, double t1);
using WioWriteFn = int (*)(const char* path, const WaveWriteRequest* set);
}

}  // namespace addin
