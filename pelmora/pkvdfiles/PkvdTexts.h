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
  // What a user reads beside the server's text of a file that is no recorded file.
  kIdsNotRecordedFile = 5977,
  // A recording whose file ends inside its frames: path, frames held, frames of its header,
  // the first and the last frame held.
  kIdsRecordingCutShort = 5976,
  // The recorded-file frame and its white-balance and time-zero windows.
  kIdsAwbCaption = 31,           // "Auto White Balance"
  kIdsAwbQuestion = 32,
  kIdsGainRange = 80,            // "... 0.0-8.0."
  kIdsGainRangeCaption = 81,     // "Input range error"
  kIdsCutOutMeasuring = 616,
  kIdsWbMeasuring = 621,
  kIdsWbPlaying = 622,
  kIdsMeasureInWbSetup = 677,
  kIdsT0SplitRecording = 4010,   // "The T0 frame of the connected PKVD cannot be changed."
  kIdsLutCountWrong = 4379,      // "Failed to load the file.\nThe number of lut data is incorrect."
  kIdsLutValueRange = 4386,      // "... line %d ... \"%s\" ..." (an entry outside 0..65535)
  kIdsT0CurrentReset = 860,
  kIdsT0AllReset = 861,
  kIdsT0AllFilesReset = 862,
  kIdsT0Reset = 863,
};

std::string PkvdText(int id);

}  // namespace pelmora
