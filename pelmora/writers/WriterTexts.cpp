#include "pelmora/writers/WriterTexts.h"

#include "pelmora/conversion/ConversionTexts.h"

namespace pelmora {

namespace {

// The English text of each id.
const char* EnglishText(int id) {
  switch (id) {
    case kIdsConvert: return "Convert";
    case kIdsRemainingFrames: return "%ld frames remaining";
    case kIdsRemainingTime: return "%dmin %dsec remaining";
    case kIdsBurstPkvRefused:
      return "The frame cutting out cannot be done about the PKVD file of the burst recording. ";
    case kIdsRemainingSegments: return "Remaining %ld Segment";
    case kIdsNoResource: return "There is not enough resource to display the image.";
    case kIdsDeleteFailed: return "%s : %s\n";
    case kIdsCauseDiskFull: return "Cause : Disk Full.";
    case kIdsCauseAviSize: return "Cause : Limitation of size of file of AVI.";
    case kIdsCauseFileSystemSize: return "Cause : Limitation of size of file of filesystem.";
    case kIdsConversionAborted: return "Conversion was aborted.";
    case kIdsCauseFramesSkipped: return "Cause : %d frames could not be read.";
    case kIdsCauseOutputNotClosed: return "Cause : The output file could not be completed.";
    default: return "";
  }
}

}  // namespace

std::string WriterText(int id) {
  std::string text = ConversionText(id);
  return text.empty() ? EnglishText(id) : text;
}

}  // namespace pelmora
