// Feeds arbitrary bytes as a logic file to the software board's logic update and to its reader
// of logic files. Every file is either taken or refused by its check; the reader and the update
// agree; a refused file leaves the board's logic as it was, a taken one is the board's logic
// afterwards; and the update is never left reported as running.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "platform/board/ktrb.h"
#include "platform/board/LogicFile.h"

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

std::vector<uint8_t> Logic() {
  std::vector<uint8_t> contents(ktrbTestLogic(nullptr, 0));
  ktrbTestLogic(contents.data(), static_cast<uint32_t>(contents.size()));
  return contents;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static LogicFile file;
  std::vector<uint8_t> image;
  const int32_t read = platform::board::ReadLogicFile(std::span(data, size), image);
  if (read != KTRB_OK && read != KTRB_ERR_FILE_LAYOUT && read != KTRB_ERR_FILE_SIZE && read != KTRB_ERR_FILE_CHECK)
    std::abort();
  if ((read == KTRB_OK) == image.empty() || image.size() > platform::board::kLogicCapacity) std::abort();

  FILE* f = std::fopen(file.path.c_str(), "wb");
  if (!f) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  if (std::fclose(f) != 0) std::abort();
  const std::vector<uint8_t> before = Logic();
  const int32_t status = ktrbWritePLDFile(file.board, file.path.c_str());
  if (status != read && !(size > platform::board::kLogicFileLimit && status == KTRB_ERR_FILE_SIZE)) std::abort();
  if (Logic() != (status == KTRB_OK ? image : before)) std::abort();
  if (ktrbGetPLDWriteStatus() != -1) std::abort();
  return 0;
}
