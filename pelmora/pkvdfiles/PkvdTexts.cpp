#include "pelmora/pkvdfiles/PkvdTexts.h"

#include "pelmora/conversion/ConversionTexts.h"

namespace pelmora {
namespace {

struct Text {
  int id;
  const char* english;
};

constexpr Text kTexts[] = {
    {kIdsNoImageData, "There is no image data."},
    {kIdsReleaseFailed, "failed to delete the JD_PKVD_FC object."},
    {kIdsNoFrameTimes,
     "There is no frame time information in this file. \nThe frame time is calculated from the maximum value "
     "of the shutter. \n"},
    {kIdsNoTimeStamps,
     "'IRIG lock' state and the 'Event2' state cannot be displayed because there is no timestamp information "
     "in %s\n"},
    {kIdsNoImageAtFrame, "There is no image data at the specified frame."},
    {kIdsDiscontinuous, "Discontinuous frames in the PKVD were found."},
    {kIdsDifferentSource, "The PKVD information is different from another one."},
    {kIdsOpenLimitCut,
     "The number of the PKVD image which can be displayed simultaneously is %d.\nThe following files were "
     "opened. \n"},
    {kIdsNoDisplayResource, "There is not enough resource to display the image."},
    {kIdsGpuUnstable,
     "The operation of the GPU board is unstable. \nPlease discontinue the operation of Pelmora, and "
     "reactivate the computer. "},
    {kIdsLinearityBreakPoint,
     "Linearity correction parameter abnormality : The graph doesn't intersect by the correction breaking "
     "point.\n "},
    {kIdsLinearityChannel, "Linearity correction parameter abnormality: Master gain and channel parameter error\n"},
    {kIdsMethodDUnusable, "Method D of Conversion Algorithm cannot be used. %d.%s,CUDA Runtime Error,%d,%s"},
    {kIdsConvertFailedCuda,
     "Because the error occurred while converting PKVD, the image cannot be displayed. %d.,%s,CUDA Runtime "
     "Error,%d,%s "},
    {kIdsServerErrorFirst + 0, "file open error"},
    {kIdsServerErrorFirst + 1, "file seek error"},
    {kIdsServerErrorFirst + 2, "file read error"},
    {kIdsServerErrorFirst + 3, "CRC error"},
    {kIdsServerErrorFirst + 4, "PKVD tag error"},
    {kIdsServerErrorFirst + 5, "PKVD tag not found"},
    {kIdsServerErrorFirst + 6, "PKVD Header write error"},
    {kIdsServerErrorFirst + 7, "Section data read error"},
    {kIdsServerErrorFirst + 8, "Frame data read error"},
    {kIdsServerErrorFirst + 9, "RGB matrix not support error"},
    {kIdsServerErrorFirst + 10, "PKVD/CIF format error"},
    {kIdsServerErrorFirst + 11, "file device type not support"},
    {kIdsServerErrorFirst + 12, "file access unknown exception"},
    {kIdsServerErrorFirst + 13, "%s.dll load error"},
    {kIdsServerErrorFirst + 14, "%s init error[0x%08x]"},
    {kIdsServerErrorFirst + 15, "%s open error[0x%08x]"},
    {kIdsServerErrorFirst + 16, "not support device type"},
    {kIdsServerErrorFirst + 17, "not support operation"},
    {kIdsServerErrorFirst + 18, "FC illiegal operation"},
    {kIdsServerErrorFirst + 19, "FC not enough resources"},
    {kIdsServerErrorFirst + 20, "Develix not support operation"},
    {kIdsServerErrorFirst + 21, "Brelic not support operation"},
    {kIdsServerErrorFirst + 22, "FC unknown exception"},
    {kIdsServerErrorFirst + 23, "CUDA no memory"},
    {kIdsServerErrorFirst + 24, "CUDA runtime error"},
    {kIdsServerErrorFirst + 25, "FC no memory"},
    {kIdsServerErrorFirst + 26, "pack pixel error"},
    {kIdsBlocksUnreadable, "The frame lists of the PKVD could not be read, so it was opened alone."},
    {kIdsOpenLimit, "The number of the PKVD image \r\nwhich can be displayed simultaneously is %d."},
    {kIdsCrcDetected, "The CRC error detected in the PKVD file. : %s\n"},
    {kIdsDresMethodA, "The Pkvd file of DRES mode does not open out in Method A."},
    {kIdsTriggerTimeIllegal, "Trigger time is Illegal.\n\ntherefore, the frame counter display is made a frame. "},
    {kIdsNotRecordedFile, "The file is not a recorded file (PKVD) of this system, or its header is damaged."},
    {kIdsRecordingCutShort,
     "The recorded file %s is cut short: it holds %ld of the %ld frames its header names (frames %ld to %ld); "
     "the frames after them are missing."},
    {kIdsAwbCaption, "Auto White Balance"},
    {kIdsAwbQuestion, "Do you want to calculate the White Balance from the current frame ?"},
    {kIdsGainRange, "The invalid value is set up. The values which can be set up are 0.0-8.0."},
    {kIdsGainRangeCaption, "Input range error"},
    {kIdsCutOutMeasuring,
     "Cutout set up cannot be performed during Measurement.\nPlease end Measurement, in order to do Cutout."},
    {kIdsWbMeasuring,
     "Adjustment of a white balance cannot be performed during Measurement.\nPlease end Measurement, in order "
     "to adjust white balance."},
    {kIdsWbPlaying,
     "Adjustment of a white balance cannot be performed during reproduction. \nPlease adjust a white balance "
     "after ending reproduction."},
    {kIdsMeasureInWbSetup,
     "Adjustment of Measurement cannot be performed during a custom white balance set up.\nPlease end a custom "
     "white balance set up, in order to adjust Measurement."},
    {kIdsT0SplitRecording, "The T0 frame of the connected PKVD cannot be changed."},
    {kIdsLutCountWrong, "Failed to load the file.\nThe number of lut data is incorrect."},
    {kIdsLutValueRange, "Failed to load the file.\nThe lut data of line %d is out of range (0-65535): \"%s\""},
    {kIdsT0CurrentReset, "Current Block T=0 Reset"},
    {kIdsT0AllReset, "All Block T=0 Reset"},
    {kIdsT0AllFilesReset, "All File, All Block T=0 Reset"},
    {kIdsT0Reset, "T=0 Reset"},
};

}  // namespace

std::string PkvdText(int id) {
  // The program's string table answers through the conversion texts' source.
  if (std::string text = ConversionText(id); !text.empty()) return text;
  for (const Text& t : kTexts)
    if (t.id == id) return t.english;
  return {};
}

}  // namespace pelmora
