#pragma once
// The acquisition table (tag WACQ, kind 107, 28 entries) that an acquisition add-in exports,
// with the records its entries take. A device handle is what entry 9 returned.

#include <cstdint>

#include "addin/common/AddinContract.h"

namespace addin {

enum AcqEntry : int {
  kAcqGetText = 1,
  kAcqGetText2 = 2,
  kAcqInitManager = 3,
  kAcqReleaseManager = 4,
  kAcqGetDeviceTypeCount = 5,
  kAcqGetDeviceTypeName = 6,
  kAcqSetSettingsPath = 7,
  kAcqConfigure = 8,
  kAcqOpenDevice = 9,
  kAcqCloseDevice = 10,
  kAcqNotify = 11,
  kAcqPrepare = 12,
  kAcqWriteOutputLine = 13,
  kAcqCollect = 14,
  kAcqLoadDeviceSettings = 15,
  kAcqSaveDeviceSettings = 16,
  kAcqConfigureDevice = 17,
  kAcqGetBlockSize = 18,
  kAcqReadBlock = 19,
  kAcqCheckDevice = 20,
  kAcqResetCameraTable = 21,
  kAcqSetCameraField1 = 22,
  kAcqSetCameraField4 = 23,
  kAcqSetCameraField5 = 24,
  kAcqSetCameraField2 = 25,
  kAcqSetCameraField3 = 26,
  kAcqSetCameraFields = 27,
  kAcqSetCameraEntry = 28,
  kAcqEntryCount = 28,
};

// Event codes of entry 11.
inline constexpr int kAcqEventReady = 3;
inline constexpr int kAcqEventView = 5;
inline constexpr int kAcqEventOther = 6;
inline constexpr int kAcqEventRecordingEnded = 20;

// Camera timing entry, 24 bytes, one per synchronised camera (entry 28).
struct CameraTimingEntry {
  std::uint32_t recordedFrames = 0;     // N
  std::uint32_t frameRate = 0;          // frames per second
  std::int16_t cameraValue = 0;
  std::uint16_t triggerMode = 0;        // 0 START, 1 CENTER, 2 END, 3 CUSTOM, 4 BURST, 65535 other
  std::uint32_t preTriggerFrames = 0;   // CUSTOM
  std::int32_t lastFrame = 0;           // N - 1
  std::uint16_t exactFrame = 0;         // 1: no millisecond rounding
  std::uint16_t reserved = 0;
};
static_assert(sizeof(CameraTimingEntry) == 24);

// One record of the configuration entry (8): a device and its use flag.
struct AcqDeviceUse {
  void* device = nullptr;
  std::int32_t use = 0;
};

using AcqDevice = void*;

extern "C" {
using AcqGetTextFn = const char* (*)();
using AcqIntFn = int (*)();                                    // 3, 4, 5
using AcqGetDeviceTypeNameFn = const char* (*)(int index);     // 6
using AcqSetSettingsPathFn = int (*)(const char* path);        // 7
using AcqConfigureFn = int (*)(int count, AcqDeviceUse* entries);  // 8
using AcqOpenDeviceFn = AcqDevice (*)(const char* boardName);  // 9
using AcqDeviceFn = int (*)(AcqDevice device);                 // 10, 12, 13, 14, 17, 18, 20
using AcqNotifyFn = void (*)(AcqDevice device, int code);      // 11
using AcqDevicePathFn = int (*)(AcqDevice device, const char* path);  // 15, 16
using AcqReadBlockFn = int (*)(AcqDevice device, void* buffer);       // 19
using AcqResetCameraTableFn = void (*)(int count);                    // 21
using AcqSetCameraEntryFn = void (*)(int index, const CameraTimingEntry* entry);  // 27, 28
}

}  // namespace addin
