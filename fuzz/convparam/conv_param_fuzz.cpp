// Feeds arbitrary bytes as a conversion-parameter file to the reader of the fullest layer. A
// file written from what was read must write again to the same bytes once read back (texts lose
// enclosing blanks and quotes on the first pass, as ini values do). A JPEG-sequence quality
// outside 0..100 is written divided by 100 and read back as it stands (the file's held-times-100
// rule), so it loses two digits at every write until it reaches 0..100: such a file settles
// within six passes.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "fuzz/common/FuzzTemp.h"
#include "pelmora/conversion/ConvParam.h"
#include "platform/profile/profile.h"

namespace {

// The private temporary folder of this process, removed at exit.
const std::string& scratchFolder() { return fuzz::TempFolder(); }

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Reads the file once into memory for all of its keys.
bool ReadOnce(pelmora::CConvCarsParam& p, const std::string& file) {
  platform::profile::Batch batch(file);
  return p.Read(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input = scratchFolder() + "/in.fcv";
  {
    std::ofstream out(input, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  pelmora::CConvCarsParam p;
  if (!ReadOnce(p, input)) std::abort();  // the file exists: reading never fails
  p.rangeFlag = 1;
  std::string previous;
  constexpr int kPasses = 8;
  for (int pass = 0; pass < kPasses; ++pass) {
    const std::string file = scratchFolder() + "/pass.fcv";
    if (!p.Write(file)) {
      if (pass == 0) return 0;  // texts with line breaks cannot be written
      std::abort();
    }
    const std::string written = readAll(file);
    if (pass == kPasses - 1 && written != previous) std::abort();
    previous = written;
    const int16_t type = p.convertType;
    if (!ReadOnce(p, file)) std::abort();
    p.rangeFlag = 1;
    p.convertType = type;
  }
  return 0;
}
