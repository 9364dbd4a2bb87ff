// Feeds arbitrary bytes as a logic file to the software board's logic update. Every file is
// either taken or refused as malformed; a taken file starts with the "KTRB-PLD" line; and the
// update is never left reported as running.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/board/ktrb.h"

namespace {

// One logic file per fuzzing process, in the temporary folder, removed at exit.
struct LogicFile {
  LogicFile() {
    const char* tmp = std::getenv("TMPDIR");
    path = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/ktrb-logic-XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0) std::abort();
    close(fd);
    board = ktrbOpen(0);
    if (board == 0) std::abort();
  }
  ~LogicFile() {
    ktrbClose(board);
    unlink(path.c_str());
  }
  std::string path;
  ktrb_handle board = 0;
};

bool StartsWithHeaderLine(const uint8_t* data, size_t size) {
  static const char kHeader[] = "KTRB-PLD";
  const size_t n = sizeof kHeader - 1;
  if (size < n || std::memcmp(data, kHeader, n) != 0) return false;
  size_t i = n;
  if (i < size && data[i] == '\r') ++i;
  return i == size || data[i] == '\n';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static LogicFile file;
  FILE* f = std::fopen(file.path.c_str(), "wb");
  if (!f) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  if (std::fclose(f) != 0) std::abort();

  const int32_t status = ktrbWritePLDFile(file.board, file.path.c_str());
  if (status != KTRB_OK && status != KTRB_ERR_FILE) std::abort();
  if (status == KTRB_OK && !StartsWithHeaderLine(data, size)) std::abort();
  if (ktrbGetPLDWriteStatus() != -1) std::abort();
  return 0;
}
