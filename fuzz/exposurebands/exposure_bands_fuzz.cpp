// Feeds arbitrary bytes as the options file's exposure colour bands, then converts a small
// frame in both views. The bands are taken only when complete and ending at 255; whatever was
// read, the table is either empty or 256 entries, the band lists agree with the band count, and
// a conversion writes only pixel bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/common/FuzzFiles.h"
#include "pelmora/setdlg/ExposureColorParam.h"
#include "platform/profile/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::TempFile("exposure.ini", data, size);
  platform::profile::Batch batch(path);
  pelmora::CExposureColorParam param;
  if (param.Load(path) != 1) std::abort();
  const size_t table = param.ColorTable().size();
  if (table != 0 && table != 256) std::abort();
  if (param.BandBounds().size() != param.BandCount() || param.BandColors().size() != param.BandCount()) {
    std::abort();
  }
  for (uint32_t n = 0; n <= param.BandCount(); ++n) {
    int lo = 0, hi = 0;
    pelmora::CExposureColorParam::COLORREF colour = 0;
    (void)param.GetPartition(n, lo, hi, colour);
  }
  // A 3 x 2 frame: three padding bytes per row must stay.
  uint8_t rows[2][12];
  for (int y = 0; y < 2; ++y)
    for (int i = 0; i < 12; ++i) rows[y][i] = static_cast<uint8_t>(i < 9 ? i * 29 + y * 7 : 0xAB);
  param.ConvertExposureColorBgr24(&rows[0][0], 3, 2, 12);
  param.ConvertOverExposureBgr24(&rows[0][0], 3, 2, 12);
  for (int y = 0; y < 2; ++y)
    for (int i = 9; i < 12; ++i)
      if (rows[y][i] != 0xAB) std::abort();
  return 0;
}
