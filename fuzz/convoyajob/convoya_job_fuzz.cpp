// Feeds arbitrary bytes as a batch job file to the job reader and to a folder scan. The state the
// main program keeps is always one it knows, and a job written from what was read reads back to the same
// values once its texts have lost the enclosing blanks and quotes that ini values lose.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz/common/FuzzTemp.h"
#include "pelmora/conversion/ConvoyaJob.h"

namespace {

// The private temporary folder of this process, removed at exit.
const std::string& scratchFolder() { return fuzz::TempFolder(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input = scratchFolder() + "/Convoya_20240101000000_0001.ini";
  {
    std::ofstream out(input, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  pelmora::CConvoyaData job;
  if (!job.Read(input)) std::abort();
  const int32_t kept = pelmora::NormalizeState(job.state);
  if (kept != 0 && kept != 1 && kept != 2 && kept != -1) std::abort();
  pelmora::CConvoyaList list;
  if (!list.Scan(scratchFolder())) std::abort();

  const std::string copy = scratchFolder() + "/copy.ini";
  if (!job.Write(copy)) return 0;  // texts with line breaks cannot be written
  if (!job.Read(copy) || !job.Write(copy)) std::abort();
  pelmora::CConvoyaData again;
  if (!again.Read(copy)) std::abort();
  if (again.source != job.source || again.destination != job.destination ||
      again.fcvPath != job.fcvPath || again.baseName != job.baseName ||
      again.sourceType != job.sourceType || again.destinationType != job.destinationType ||
      again.state != job.state)
    std::abort();
  return 0;
}
