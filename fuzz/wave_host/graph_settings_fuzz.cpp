// Feeds arbitrary bytes as the options file's graph template (sections GRD_GSC, GRD_GCHC and
// GRD_SGC) as the application reads it at its start (LoadGraphSettings: the frame settings, then
// the channel records of ReadGchcSettings and the Y-axis records of ReadSgcSettings).
//
// Checked: a template read whole has channel and Y-axis records; every list of the file gives at
// most one record a piece; what was read, written back as the application's exit writes it,
// reads back with the same channel records.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/common/FuzzFiles.h"
#include "fuzz/common/FuzzTemp.h"
#include "pelmora/wave/GraphConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string written = fuzz::TempFolder() + "/written.ini";
  const std::string path = fuzz::MemoryFile(data, size);
  if (path.empty()) return 0;
  pelmora::GraphConfig config;
  const int read = pelmora::LoadGraphSettings(path, config);
  if (read != 0 && read != 1) std::abort();
  if (read == 1 && !config.IsValidTemplate()) std::abort();
  // A list is one value of at most the ini buffer's 4096 bytes: one record for every two bytes.
  if (config.Channels().size() > 2048 || config.YAxes().size() > 2048) std::abort();
  if (config.Channels().empty()) return 0;

  std::remove(written.c_str());
  (void)pelmora::SaveGraphSettings(written, config);
  pelmora::GraphConfig again;
  (void)pelmora::LoadGraphSettings(written, again);
  if (again.Channels() != config.Channels()) std::abort();
  return 0;
}
