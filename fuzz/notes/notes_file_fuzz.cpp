// Feeds arbitrary bytes as a motion JPEG AVI file whose stream lists carry the status and note
// chunks (CMjpegAvi::ReadNotes): the header's stream count, every list and chunk size and the
// payloads are taken from the file; a status payload read is never larger than the file.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/common/FuzzFiles.h"
#include "movie/Avi.h"
#include "platform/window/MessageBox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static platform::window::MessageBoxScript boxes;  // a file that does not open is told
  boxes.clear();
  const std::string path = fuzz::MemoryFile(data, size);
  if (path.empty()) return 0;
  std::vector<movie::CstNote::Bytes> statusList;
  std::vector<movie::CstNote::Note> notes;
  const int result = movie::CMjpegAvi::ReadNotes(path, statusList, notes);
  if (result != 0 && result != -1) std::abort();
  for (const movie::CstNote::Bytes& status : statusList)
    if (status.size() > size) std::abort();
  return 0;
}
