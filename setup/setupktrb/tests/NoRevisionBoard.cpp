// A board library without ktrbGetRevision (and without most other entries): the board opens and
// closes, nothing more.
#include <cstdint>

extern "C" {
__attribute__((visibility("default"))) int32_t ktrbOpen(int32_t board) { return board == 0 ? 7 : 0; }
__attribute__((visibility("default"))) int32_t ktrbClose(int32_t) { return 0; }
}
