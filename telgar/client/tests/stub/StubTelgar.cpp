// A stand-in Telgar.so for the loader's tests: a few flat functions with answers of its own
// (so a test can tell it from the real library), no tlgGetDstPort and no engines.

#include <cstdint>
#include <cstring>

#define STUB_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
char g_address[16] = "";
char g_data[4] = {'S', 'T', 'U', 'B'};
}  // namespace

STUB_EXPORT int tlgStartup() { return 0; }
STUB_EXPORT int tlgCleanup() { return 0; }
STUB_EXPORT int tlgRequestCommand(int, int, uint32_t, char** data, int* len) {
  *data = g_data;
  *len = 4;
  return 4242;
}
STUB_EXPORT int tlgSetDstIpAddr(char* text, int size) {
  std::strncpy(g_address, text, sizeof g_address - 1);
  return size > 0 ? 0 : -1;
}
STUB_EXPORT int tlgGetDstIpAddr(char* buffer, int size) {
  std::strncpy(buffer, g_address, static_cast<size_t>(size));
  return 0;
}
