#pragma once
// Texts of the recorded-file documents and their server client by string id. The program's
// string table answers through the conversion texts' source (SetConversionTextSource); without
// it the English text is used.

#include <string>

namespace pelmora {

enum PkvdTextId : int {
  kIdsNoImageData = 566,         // "There is no image data."
  kIdsReleaseFailed = 705,       // "failed to delete the JD_PKVD_FC object."
  kIdsNoFrameTimes = 268,
  kIdsNoTimeStamps = 291,        // "... %s\n"
  kIdsNoImageAtFrame = 871,
  kIdsDiscontinuous = 4008,
  kIdsDifferentSource = 4009,
  kIdsOpenLimitCut = 4015,       // "... %d.\n..."
  kIdsNoDisplayResource = 4028,
  kIdsGpuUnstable = 4102,
  kIdsLinearityBreakPoint = 4274,
  kIdsLinearityChannel = 4275,
  kIdsMethodDUnusable = 4301,    // "... %d.%s,CUDA Runtime Error,%d,%s"
  kIdsConvertFailedCuda = 4302,  // "... %d.,%s,CUDA Runtime Error,%d,%s "
  // The server's error codes (CConvFcOpenErr2Str): 4601 .. 4627.
  kIdsServerErrorFirst = 4601,
  kIdsBlocksUnreadable = 4628,   // file-set notice: the block lists could not be read
  kIdsOpenLimit = 4629,          // "The number of the PKVD image \r\nwhich can ... is %d."
  kIdsCrcDetected = 4630,        // "The CRC error detected in the PKVD file. : %s\n"
  kIdsDresMethodA = 4631,
  kIdsTriggerTimeIllegal = 4632,
};

std::string PkvdText(int id);

}  // namespace pelmora
