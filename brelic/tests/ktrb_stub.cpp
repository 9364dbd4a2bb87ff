// A minimal board library for the board-library error paths: built once without ktrbSetFPN
// (an incomplete library) and once without ktrbSetAlignment and ktrbGetRevision (an older
// board, level 256). It records the registers it is sent.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/board/ktrb.h"

namespace {
std::string g_log;
}

extern "C" {
KTRB_API ktrb_handle ktrbOpen(int32_t) { return 7; }
KTRB_API int32_t ktrbClose(ktrb_handle) { return 0; }
KTRB_API int32_t ktrbAllocateMemory(ktrb_handle, uint32_t size, ktrb_memory* block) {
  block->size = size;
  block->address = std::calloc(size, 1);
  return block->address ? 0 : 1;
}
KTRB_API int32_t ktrbFreeMemory(ktrb_handle, ktrb_memory* block) {
  std::free(block->address);
  block->address = nullptr;
  return 0;
}
KTRB_API int32_t ktrbSetParam(ktrb_handle, int32_t reg, uint16_t value) {
  g_log += "P" + std::to_string(reg) + "=" + std::to_string(value) + ";";
  return 0;
}
KTRB_API int32_t ktrbSetLUT(ktrb_handle, const uint32_t*) { g_log += "L;"; return 0; }
KTRB_API int32_t ktrbConvert(ktrb_handle, const ktrb_memory*, ktrb_memory*) { g_log += "C;"; return 0; }
#ifndef STUB_WITHOUT_SETFPN
KTRB_API int32_t ktrbSetFPN(ktrb_handle, const ktrb_memory*, int32_t kind) {
  g_log += "F" + std::to_string(kind) + ";";
  return 0;
}
#endif
KTRB_API int32_t ktrbGetFPN(ktrb_handle, ktrb_memory*, int32_t) { return 0; }
KTRB_API const char* ktrbStubLog() { return g_log.c_str(); }
KTRB_API void ktrbStubClear() { g_log.clear(); }
}
