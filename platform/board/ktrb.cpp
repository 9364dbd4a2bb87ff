// The software conversion board: board state, memory blocks and the exported ktrb* calls.
#include "platform/board/ktrb.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/board/src/Convert.h"
#include "platform/board/LogicFile.h"
#include "platform/board/src/TestHooks.h"
#include "platform/dynlib/dynlib.h"

TORMAVEX_LIBRARY_VERSION("2.0.0.0")

namespace platform::board {
namespace {

constexpr uint32_t kBoardMemory = 0x1000000;  // 16 MiB of board memory per open board
constexpr char kRevision[] = "KTRB software board, logic revision 2.00";

struct Board {
  uint16_t regs[KTRB_REG_COUNT] = {};
  int32_t alignment = 0;
  uint32_t lut[KTRB_LUT_ENTRIES] = {};
  // Fixed-pattern data, decoded, for fpnWidth x fpnHeight (per kind: offsets and gains).
  int fpnWidth[2] = {0, 0};
  int fpnHeight[2] = {0, 0};
  std::vector<int16_t> fpnGain;     // kind 0
  std::vector<int16_t> fpnOffset;   // kind 1
  std::vector<uint32_t> defects;    // kind 1 bit 11, as pixel indexes
  std::vector<uint16_t> work;       // unpacked frame, grown when a larger frame comes
  std::map<void*, uint32_t> blocks; // handed-out memory and its size
  uint32_t used = 0;
  uint32_t io[256] = {};
  uint16_t eeprom[128] = {};
};

std::mutex g_mutex;
std::map<ktrb_handle, std::unique_ptr<Board>> g_boards;
ktrb_handle g_next = 1;
std::atomic<int32_t> g_pldStatus{-1};
std::atomic<bool> g_pldStop{false};
constexpr size_t kLogicWriteStep = 4096;  // bytes written between two looks at a stop request

// The board's logic device (under g_mutex): it keeps its contents while the board is closed.
// From the factory it holds a logic image of its own.
std::vector<uint8_t>& logicDevice() {
  static std::vector<uint8_t> device = [] {
    std::vector<uint8_t> image(16384);
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
    return image;
  }();
  return device;
}

Board* find(ktrb_handle board) {
  auto it = g_boards.find(board);
  return it == g_boards.end() ? nullptr : it->second.get();
}

void initialise(Board& b) {
  b.regs[KTRB_REG_WIDTH / 4] = KTRB_MAX_WIDTH;
  b.regs[KTRB_REG_HEIGHT / 4] = KTRB_MAX_HEIGHT;
  b.regs[KTRB_REG_FILTER_PTN / 4] = 2;
  b.regs[KTRB_REG_LEVEL_TOP / 4] = 1023;
  b.regs[KTRB_REG_COLORF / 4] = 1;
  for (int i = 0; i < 9; ++i) b.regs[KTRB_REG_MATRIX / 4 + i] = (i % 4 == 0) ? 128 : 0;
  b.regs[KTRB_REG_GAIN_R / 4] = b.regs[KTRB_REG_GAIN_G / 4] = b.regs[KTRB_REG_GAIN_B / 4] = 128;
  b.regs[KTRB_REG_CONTRAST / 4] = 128;
  for (uint32_t n = 0; n < KTRB_LUT_ENTRIES; ++n) b.lut[n] = (n >> 2) * 0x10101u;
}

int signExtend(uint16_t value, int bits) {
  const int mask = (1 << bits) - 1;
  const int v = value & mask;
  return (v & (1 << (bits - 1))) ? v - (1 << bits) : v;
}

// The block the board handed out at this address, holding at least `size` bytes.
bool ownsBlock(const Board& b, const ktrb_memory* block, uint64_t size) {
  if (!block || !block->address) return false;
  auto it = b.blocks.find(block->address);
  return it != b.blocks.end() && block->size <= it->second && size <= block->size;
}

std::string hex(uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", v);
  return text;
}

std::string blockText(const ktrb_memory* block) { return block ? hex(block->size) : "null"; }

// Runs the common prologue of every board call: recording and injected failures.
bool failing(const char* name, const std::string& args) {
  if (recording()) record(std::string(name) + "(" + args + ")");
  return injectedFailure(name);
}

}  // namespace
}  // namespace platform::board

using namespace platform::board;

extern "C" {

KTRB_API ktrb_handle ktrbOpen(int32_t board) {
  if (failing("ktrbOpen", std::to_string(board))) return 0;
  if (board != 0) return 0;  // one board in this machine
  std::lock_guard lock(g_mutex);
  auto state = std::make_unique<Board>();
  initialise(*state);
  const ktrb_handle handle = g_next++;
  g_boards[handle] = std::move(state);
  return handle;
}

KTRB_API int32_t ktrbClose(ktrb_handle board) {
  if (failing("ktrbClose", std::to_string(board))) return KTRB_ERR_INJECTED;
  std::lock_guard lock(g_mutex);
  auto it = g_boards.find(board);
  if (it == g_boards.end()) return KTRB_ERR_HANDLE;
  for (auto& [address, size] : it->second->blocks) std::free(address);
  g_boards.erase(it);
  return KTRB_OK;
}

KTRB_API int32_t ktrbAllocateMemory(ktrb_handle board, uint32_t size, ktrb_memory* block) {
  if (failing("ktrbAllocateMemory", std::to_string(board) + ", " + hex(size)))
    return KTRB_ERR_INJECTED;
  std::lock_guard lock(g_mutex);
  Board* b = find(board);
  if (!b) return KTRB_ERR_HANDLE;
  if (!block || size == 0) return KTRB_ERR_ARGUMENT;
  if (size > kBoardMemory - b->used) return KTRB_ERR_MEMORY;
  void* address = std::calloc(size, 1);
  if (!address) return KTRB_ERR_MEMORY;
  b->blocks[address] = size;
  b->used += size;
  block->size = size;
  block->address = address;
  return KTRB_OK;
}

KTRB_API int32_t ktrbFreeMemory(ktrb_handle board, ktrb_memory* block) {
  if (failing("ktrbFreeMemory", std::to_string(board) + ", " + blockText(block)))
    return KTRB_ERR_INJECTED;
  std::lock_guard lock(g_mutex);
  Board* b = find(board);
  if (!b) return KTRB_ERR_HANDLE;
  if (!block) return KTRB_ERR_ARGUMENT;
  auto it = b->blocks.find(block->address);
  if (it == b->blocks.end()) return KTRB_ERR_MEMORY;
  b->used -= it->second;
  std::free(it->first);
  b->blocks.erase(it);
  block->address = nullptr;
  block->size = 0;
  return KTRB_OK;
}

KTRB_API int32_t ktrbSetParam(ktrb_handle board, int32_t reg, uint16_t value) {
  if (failing("ktrbSetParam", std::to_string(board) + ", " + hex(static_cast<uint32_t>(reg)) +
                                  ", " + std::to_string(value)))
    return KTRB_ERR_INJECTED;
  std::lock_guard lock(g_mutex);
  Board* b = find(board);
  if (!b) return KTRB_ERR_HANDLE;
  if (reg < 0 || reg % 4 != 0 || reg / 4 >= KTRB_REG_COUNT) return KTRB_ERR_ARGUMENT;
  b->regs[reg / 4] = value;
  return KTRB_OK;
}

KTRB_API int32_t ktrbSetLUT(ktrb_handle board, const uint32_t* table) {
  if (failing("ktrbSetLUT", std::to_string(board))) return KTRB_ERR_INJECTED;
  std::lock_guard lock(g_mutex);
  Board* b = find(board);
  if (!b) return KTRB_ERR_HANDLE;
  if (!table) return KTRB_ERR_ARGUMENT;
  std::memcpy(b->lut, table, sizeof b->lut);
  return KTRB_OK;
}

KTRB_API int32_t ktrbSetFPN(ktrb_handle board, const ktrb_memory* block, int32_t kind) {
  if (failing("ktrbSetFPN", std::to_string(board) + ", " + blockText(block) + ", " +
                                std::to_string(kind)))
    return KTRB_ERR_INJECTED;
  std::lock_guard lock(g_mutex);
  Board* b = find(board);
  if (!b) return KTRB_ERR_HANDLE;
  if (kind != KTRB_FPN_GAIN && kind != KTRB_FPN_OFFSET) return KTRB_ERR_ARGUMENT;
  const int w = b->regs[KTRB_REG_WIDTH / 4];
  const int h = b->regs[KTRB_REG_HEIGHT / 4];
  if (w > KTRB_MAX_WIDTH || h > KTRB_MAX_HEIGHT) return KTRB_ERR_FRAME;
  const size_t n = static_cast<size_t>(w) * h;
  if (!ownsBlock(*b, block, n * 2)) return KTRB_ERR_MEMORY;
  const auto* words = static_cast<const uint8_t*>(block->address);
  std::vector<int16_t>& table = kind == KTRB_FPN_GAIN ? b->fpnGain : b->fpnOffset;
  table.resize(n);
  if (kind == KTRB_FPN_OFFSET) b->defects.clear();
  for (size_t i = 0; i < n; ++i) {
    const uint16_t word = static_cast<uint16_t>(words[2 * i] << 8 | words[2 * i + 1]);
    table[i] = static_cast<int16_t>(signExtend(word, 11));
    if (kind == KTRB_FPN_OFFSET && (word & 0x800)) b->defects.push_back(static_cast<uint32_t>(i));
  }
  b->fpnWidth[kind] = w;
  b->fpnHeight[kind] = h;
  return KTRB_OK;
}

KTRB_API int32_t ktrbGetFPN(ktrb_handle board, ktrb_memory* block, int32_t kind) {
  if (failing("ktrbGetFPN", std::to_string(board) + ", " + blockText(block) + ", " +
                                std::to_string(kind)))
    return KTRB_ERR_INJECTED;
  std::lock_guard lock(g_mutex);
  Board* b = find(board);
  if (!b) return KTRB_ERR_HANDLE;
  if (kind != KTRB_FPN_GAIN && kind != KTRB_FPN_OFFSET) return KTRB_ERR_ARGUMENT;
  const std::vector<int16_t>& table = kind == KTRB_FPN_GAIN ? b->fpnGain : b->fpnOffset;
  if (!ownsBlock(*b, block, table.size() * 2)) return KTRB_ERR_MEMORY;
  auto* words = static_cast<uint8_t*>(block->address);
  std::vector<bool> defective(kind == KTRB_FPN_OFFSET ? table.size() : 0);
  for (uint32_t i : b->defects)
    if (i < defective.size()) defective[i] = true;
  for (size_t i = 0; i < table.size(); ++i) {
    uint16_t word = static_cast<uint16_t>(table[i]) & 0x7ff;
    if (kind == KTRB_FPN_OFFSET && defective[i]) word |= 0x800;
    words[2 * i] = static_cast<uint8_t>(word >> 8);
    words[2 * i + 1] = static_cast<uint8_t>(word);
  }
  return KTRB_OK;
}

KTRB_API int32_t ktrbConvert(ktrb_handle board, const ktrb_memory* input, ktrb_memory* output) {
  if (failing("ktrbConvert", std::to_string(board) + ", " + blockText(input) + ", " +
                                 blockText(output)))
    return KTRB_ERR_INJECTED;
  std::lock_guard lock(g_mutex);
  Board* b = find(board);
  if (!b) return KTRB_ERR_HANDLE;
  ConvertSetup s;
  s.width = b->regs[KTRB_REG_WIDTH / 4];
  s.height = b->regs[KTRB_REG_HEIGHT / 4];
  if (s.width < 2 || s.height < 2 || s.width > KTRB_MAX_WIDTH || s.height > KTRB_MAX_HEIGHT)
    return KTRB_ERR_FRAME;
  const size_t n = static_cast<size_t>(s.width) * s.height;
  if (!ownsBlock(*b, input, n * 10 / 8) || !ownsBlock(*b, output, n * 3)) return KTRB_ERR_MEMORY;
  switch (b->regs[KTRB_REG_FILTER_PTN / 4]) {
    case 1: s.phaseX = 0; s.phaseY = 1; break;
    case 3: s.phaseX = 1; s.phaseY = 1; break;
    case 4: s.phaseX = 1; s.phaseY = 0; break;
    default: s.phaseX = 0; s.phaseY = 0; break;
  }
  s.colorKind = b->regs[KTRB_REG_COLORF / 4] == 3 ? 3 : 1;
  s.levelTop = std::min<int>(b->regs[KTRB_REG_LEVEL_TOP / 4], 1023);
  s.black = signExtend(b->regs[KTRB_REG_BLACK / 4], 9);
  s.matrixOn = b->regs[KTRB_REG_MATRIX_ON / 4] != 0;
  for (int i = 0; i < 9; ++i) s.matrix[i] = signExtend(b->regs[KTRB_REG_MATRIX / 4 + i], 9);
  s.gains[0] = b->regs[KTRB_REG_GAIN_R / 4];
  s.gains[1] = b->regs[KTRB_REG_GAIN_G / 4];
  s.gains[2] = b->regs[KTRB_REG_GAIN_B / 4];
  s.contrast = b->regs[KTRB_REG_CONTRAST / 4];
  s.brightness = signExtend(b->regs[KTRB_REG_BRIGHTNESS / 4], 12);
  s.lut = b->lut;
  const bool fpnFits = b->fpnWidth[0] == s.width && b->fpnHeight[0] == s.height &&
                       b->fpnWidth[1] == s.width && b->fpnHeight[1] == s.height;
  if (fpnFits) {
    s.fpnOffset = b->fpnOffset.data();
    s.fpnGain = b->fpnGain.data();
    s.defects = b->defects;
  }
  if (b->work.size() < n) b->work.resize(n);
  // Only the frame's own bytes are read: a last, partial group does not pick up what an
  // earlier, larger frame left in the block.
  convertFrame(s, {static_cast<const uint8_t*>(input->address), n * 10 / 8}, b->work,
               {static_cast<uint8_t*>(output->address), output->size});
  return KTRB_OK;
}

KTRB_API int32_t ktrbSetAlignment(ktrb_handle board, int32_t alignment) {
  if (failing("ktrbSetAlignment", std::to_string(board) + ", " + std::to_string(alignment)))
    return KTRB_ERR_INJECTED;
  std::lock_guard lock(g_mutex);
  Board* b = find(board);
  if (!b) return KTRB_ERR_HANDLE;
  if (alignment != 0 && alignment != 1) return KTRB_ERR_ARGUMENT;
  b->alignment = alignment;
  return KTRB_OK;
}

KTRB_API int32_t ktrbGetRevision(ktrb_handle board, char* buffer, uint32_t size) {
  if (failing("ktrbGetRevision", std::to_string(board) + ", " + std::to_string(size)))
    return KTRB_ERR_INJECTED;
  std::lock_guard lock(g_mutex);
  if (!find(board)) return KTRB_ERR_HANDLE;
  if (!buffer || size == 0) return KTRB_ERR_ARGUMENT;
  std::snprintf(buffer, size, "%s", kRevision);
  return KTRB_OK;
}

KTRB_API int32_t ktrbWritePLDFile(ktrb_handle board, const char* path) {
  if (failing("ktrbWritePLDFile", std::to_string(board) + ", " + (path ? path : "null")))
    return KTRB_ERR_INJECTED;
  {
    std::lock_guard lock(g_mutex);
    if (!find(board)) return KTRB_ERR_HANDLE;
  }
  g_pldStop = false;
  g_pldStatus = 0;  // erasing: the file is checked first
  struct Done {
    ~Done() { g_pldStatus = -1; }
  } done;
  // The whole file is checked before the device is touched: a file refused leaves its logic.
  std::vector<uint8_t> image;
  if (const int32_t status = ReadLogicFileAt(path, image); status != KTRB_OK) return status;
  if (g_pldStop) return KTRB_ERR_ABORTED;
  std::lock_guard lock(g_mutex);
  if (!find(board)) return KTRB_ERR_HANDLE;
  std::vector<uint8_t>& device = logicDevice();
  device.clear();
  g_pldStatus = 2;  // writing; a stop from here on leaves the device as far as it was written
  for (size_t at = 0; at < image.size(); at += kLogicWriteStep) {
    if (g_pldStop) return KTRB_ERR_ABORTED_WRITING;
    const size_t end = std::min(image.size(), at + kLogicWriteStep);
    device.insert(device.end(), image.begin() + static_cast<std::ptrdiff_t>(at),
                  image.begin() + static_cast<std::ptrdiff_t>(end));
  }
  g_pldStatus = 3;  // verifying
  return KTRB_OK;
}

KTRB_API int32_t ktrbGetPLDWriteStatus(void) { return g_pldStatus; }

KTRB_API int32_t ktrbSetPLDWriteStatus(int32_t status) {
  if (status == -1) g_pldStop = true;
  return KTRB_OK;
}

KTRB_API int32_t ktrbReadIO(ktrb_handle board, uint32_t offset, uint32_t* value) {
  std::lock_guard lock(g_mutex);
  Board* b = find(board);
  if (!b) return KTRB_ERR_HANDLE;
  if (!value || offset / 4 >= 256 || offset % 4) return KTRB_ERR_ARGUMENT;
  *value = b->io[offset / 4];
  return KTRB_OK;
}

KTRB_API int32_t ktrbWriteIO(ktrb_handle board, uint32_t offset, uint32_t value) {
  std::lock_guard lock(g_mutex);
  Board* b = find(board);
  if (!b) return KTRB_ERR_HANDLE;
  if (offset / 4 >= 256 || offset % 4) return KTRB_ERR_ARGUMENT;
  b->io[offset / 4] = value;
  return KTRB_OK;
}

KTRB_API int32_t ktrbReadEeprom(ktrb_handle board, uint32_t address, uint16_t* value) {
  std::lock_guard lock(g_mutex);
  Board* b = find(board);
  if (!b) return KTRB_ERR_HANDLE;
  if (!value || address >= 128) return KTRB_ERR_ARGUMENT;
  *value = b->eeprom[address];
  return KTRB_OK;
}

KTRB_API int32_t ktrbWriteEeprom(ktrb_handle board, uint32_t address, uint16_t value) {
  std::lock_guard lock(g_mutex);
  Board* b = find(board);
  if (!b) return KTRB_ERR_HANDLE;
  if (address >= 128) return KTRB_ERR_ARGUMENT;
  b->eeprom[address] = value;
  return KTRB_OK;
}

KTRB_API uint32_t ktrbTestLogic(uint8_t* buffer, uint32_t size) {
  std::lock_guard lock(g_mutex);
  const std::vector<uint8_t>& device = logicDevice();
  const auto length = static_cast<uint32_t>(device.size());
  if (buffer && size >= length) std::copy(device.begin(), device.end(), buffer);
  return length;
}

KTRB_API int32_t ktrbTestRegister(ktrb_handle board, int32_t reg) {
  std::lock_guard lock(g_mutex);
  Board* b = find(board);
  if (!b) return -1;
  if (reg == -1) return b->alignment;
  if (reg < 0 || reg % 4 != 0 || reg / 4 >= KTRB_REG_COUNT) return -1;
  return b->regs[reg / 4];
}

}  // extern "C"
