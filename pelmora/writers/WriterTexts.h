#pragma once
// Texts of the conversion writers by string id. The program's string table answers through the
// conversion texts' source (SetConversionTextSource); without it the English text is used.

#include <string>

namespace pelmora {

enum WriterTextId : int {
  kIdsConvert = 27,                   // "Convert"
  kIdsCodecMissingWriter = 28,        // "... does not exist on this system. [%s]"
  kIdsRemainingFrames = 76,           // "%ld frames remaining"
  kIdsRemainingTime = 77,             // "%dmin %dsec remaining"
  kIdsBurstPkvRefused = 283,
  kIdsRemainingSegments = 577,        // "Remaining %ld Segment"
  kIdsNoResource = 4028,
  kIdsDeleteFailed = 4135,            // "%s : %s\n"
  kIdsCauseDiskFull = 4345,
  kIdsCauseAviSize = 4346,
  kIdsCauseFileSystemSize = 4347,
  kIdsConversionAborted = 4349,
  kIdsCauseFramesSkipped = 4350,      // "Cause : %d frames could not be read."
  kIdsCauseOutputNotClosed = 4351,    // "Cause : The output file could not be completed."
};

std::string WriterText(int id);

}  // namespace pelmora
