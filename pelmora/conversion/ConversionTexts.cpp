#include "pelmora/conversion/ConversionTexts.h"

#include <mutex>

namespace pelmora {
namespace {

struct Text {
  int id;
  const char* english;
};

constexpr Text kTexts[] = {
    {kIdsRangeFormat, "%+09ld TO %+09ld"},
    {kIdsCodecMissing, "The specified compression program does not exist on this system. [%s]"},
    {kIdsUncompressed, "(uncompress)"},
    {kIdsCodecUnusable,
     "The selected compression program cannot be used.\nPlease choose another compression "
     "program."},
    {kIdsBlockRangeFormat, "%d : %+09ld TO %d : %+09ld"},
    {kIdsStateNotConverting, "Not Converting"},
    {kIdsStateConverting, "Converting"},
    {kIdsStateFinished, "Convert finished"},
    {kIdsStateFailed, "Convert failed"},
    {kIdsStateStopped, "Conversion stop"},
    {kIdsFrameFileFormat, "%s_%08ld.%s"},
    {kIdsStateInvalidRange, "Since the conversion range is invalid, it is not conversion."},
    {kIdsMjpeg, "MJPEG"},
    {kIdsNoThinnedFrame,
     "The frame into which the frame rate is converted is not included in range %s of "
     "conversion. The frame is thinned out based on the frame of \n frame number 0. Please "
     "change the range of conversion within the appropriate range."},
    {kIdsRecordingRate, "recording frame rate"},
    {kIdsNoThinnedBurstFrame,
     "The frame into which the frame rate is converted is not included in range %s of "
     "conversion. The frame is thinned out based on the frame of \n first frame of block Please "
     "change the range of conversion within the appropriate range."},
    {kIdsNoBatchFolder, "Please specify the destination folder of the conversion configuration."},
};

std::mutex& SourceLock() {
  static std::mutex m;
  return m;
}
ConversionTextSource& Source() {
  static ConversionTextSource s;
  return s;
}

}  // namespace

void SetConversionTextSource(ConversionTextSource source) {
  std::lock_guard lock(SourceLock());
  Source() = std::move(source);
}

std::string ConversionText(int id) {
  ConversionTextSource source;
  {
    std::lock_guard lock(SourceLock());
    source = Source();
  }
  if (source) {
    std::string text = source(id);
    if (!text.empty()) return text;
  }
  for (const Text& t : kTexts)
    if (t.id == id) return t.english;
  return {};
}

}  // namespace pelmora
