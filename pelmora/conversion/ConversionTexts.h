#pragma once
// Texts of the conversion values by string id: state names, codec names, number formats and
// messages. The program installs its string table (which follows the chosen language); without
// one the English texts are used.

#include <functional>
#include <string>

namespace pelmora {

// String ids used here.
enum ConversionTextId : int {
  kIdsRangeFormat = 24,           // "%+09ld TO %+09ld"
  kIdsCodecMissing = 28,          // "... does not exist on this system. [%s]"
  kIdsUncompressed = 30,          // "(uncompress)"
  kIdsCodecUnusable = 67,
  kIdsBlockRangeFormat = 517,     // "%d : %+09ld TO %d : %+09ld"
  kIdsStateNotConverting = 578,
  kIdsStateConverting = 579,
  kIdsStateFinished = 580,
  kIdsStateFailed = 581,
  kIdsStateStopped = 603,
  kIdsFrameFileFormat = 615,      // "%s_%08ld.%s"
  kIdsStateInvalidRange = 679,
  kIdsMjpeg = 707,                // "MJPEG"
  kIdsNoThinnedFrame = 834,
  kIdsRecordingRate = 853,        // "recording frame rate"
  kIdsNoThinnedBurstFrame = 879,
  kIdsNoBatchFolder = 4098,
};

using ConversionTextSource = std::function<std::string(int id)>;
// Installs the program's string look-up (null: the English texts again).
void SetConversionTextSource(ConversionTextSource source);
// The text of an id: the installed source's text when it has one, else the English text.
std::string ConversionText(int id);

}  // namespace pelmora
