#pragma once
// Brelic's inner pieces: device types, handles, the one library context and the bound board
// library.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "brelic/Brelic.h"
#include "platform/board/ktrb.h"
#include "platform/dynlib/dynlib.h"

namespace brelic {

constexpr int32_t kErrArg = SDP_ERR_ARG;
constexpr int32_t kErrMemory = SDP_ERR_MEMORY;
constexpr int32_t kErrNoSlot = SDP_ERR_NO_SLOT;
constexpr int32_t kErrDevice = SDP_ERR_DEVICE;
constexpr int32_t kErrNotHeld = SDP_ERR_NOT_HELD;
constexpr int32_t kErrRange = SDP_ERR_RANGE;
constexpr int32_t kErrValue = SDP_ERR_VALUE;
constexpr int32_t kErrBitmap = SDP_ERR_BITMAP;

// Board memory blocks.
constexpr uint32_t kFpnBlockSize = 0x280000;
constexpr uint32_t kInputBlockSize = 0x190000;
constexpr uint32_t kOutputBlockSize = 0x3c0000;
constexpr int kDefectCapacity = 1024;

// The parameter set every handle copies from its device type.
struct Params {
  int filterPtn = 3;
  int blackOffset = -16;
  int levelTop = 1023;
  int borderX = 8, borderY = 8;
  int rgbMatrix = 1;
  int matrix[9] = {};
  int gains[3] = {128, 128, 128};
  int enhH = 256, coringH = 4, enhType = 2, enhV = 256, coringV = 4;
  int lpf = 1;
  int chroma = 128;
  int hue = 0;
  int threshold1 = 16, threshold2 = 16;
  uint8_t awbLimit[6] = {};
};

struct DeviceType {
  int code;
  int maxWidth, maxHeight;
  int colorKind;
  Params params;
};

// The built-in table; null for an unknown code.
const DeviceType* findDeviceType(int code);

struct Handle {
  int32_t id = 0;
  int32_t context = 0;
  const DeviceType* type = nullptr;
  int code = 0;
  int width = 0, height = 0;
  int colorf = 1;
  int alignment = 0;
  int gammaIndex = 2;  // 0: 1.0, 2: 0.7, 4: 0.45
  int knee = 1;
  int gain = 128;      // 128, 256, 512 for 0, 6, 12 dB
  int brightness = 0;
  int contrast = 128;
  int btype = 2;
  int rectX = 0, rectY = 0, rectW = 0, rectH = 0;
  int kneeLevel = 232;
  int pedestal = 12;
  Params params;
  std::vector<uint8_t> defects;    // sdp_defect_list header followed by the entries
  std::vector<int16_t> fpn1, fpn2; // maximum width x maximum height
  std::vector<int16_t> luminance;  // of the last frame, top-down
  bool program = true;             // the board must be programmed before the next frame
};

// Functions bound from the board library.
struct BoardApi {
  ktrbOpen_fn open = nullptr;
  ktrbClose_fn close = nullptr;
  ktrbAllocateMemory_fn allocate = nullptr;
  ktrbFreeMemory_fn free = nullptr;
  ktrbSetParam_fn setParam = nullptr;
  ktrbSetLUT_fn setLut = nullptr;
  ktrbConvert_fn convert = nullptr;
  ktrbSetFPN_fn setFpn = nullptr;
  ktrbGetFPN_fn getFpn = nullptr;
  ktrbSetAlignment_fn setAlignment = nullptr;  // level 512 only
  ktrbGetRevision_fn getRevision = nullptr;    // level 512 only
};

struct Context {
  int32_t id = 0;
  int refCount = 0;
  platform::dynlib::Library library;
  BoardApi board;
  int level = 256;
  ktrb_handle boardHandle = 0;
  const void* callerData = nullptr;
  std::vector<Handle*> slots;
  ktrb_memory fpnBlock{}, inputBlock{}, outputBlock{};
  std::vector<uint32_t> boardLut;  // 1024 entries
  int32_t current = 0;             // the handle the board was programmed for last
};

// The library's lock (reference count, context and slot table).
std::mutex& libraryMutex();
// The live context, or null.
Context* liveContext();
// The open handle with this value, or null.
Handle* findHandle(int32_t value);

// Folder the board library is loaded from (the folder of Brelic itself unless set).
std::string boardFolder();
void setBoardFolder(const std::string& folder);  // "" returns to the default
// Loads KTRB.so and binds its functions; PCB_ERR_BOARD_LIBRARY when it cannot.
int32_t loadBoardLibrary(Context& ctx);

// Defect entries are given in the coordinates of the list's reference frame (the sensor area
// the frame sits in the middle of; without a reference size, the frame itself). The frame
// pixel of entry (x, y), or false when the entry has no pixel in the current frame.
bool defectInFrame(const sdp_defect_list& list, const Handle& h, int x, int y, int& fx, int& fy);

// Board programming.
int32_t programBoard(Context& ctx, Handle& h);
int32_t writeRegister(Context& ctx, Handle& h, int reg);
int32_t loadToneTable(Context& ctx, Handle& h);
void buildBoardLut(const Handle& h, uint32_t* lut);  // 1024 entries
bool frameFitsBoard(int width, int height);
uint16_t encodeRegister(const Context& ctx, const Handle& h, int reg);

}  // namespace brelic
