#include "pelmora/convdlg/ConvDlgTexts.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "pelmora/conversion/ConvParam.h"
#include "pelmora/conversion/ConversionTexts.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {
namespace {

struct Text {
  int id;
  const char* english;
};

// Ids that other parts of the program's table use for other texts: always the built-in text.
constexpr int kPrivateIds[] = {4350, 4351};

constexpr Text kTexts[] = {
    {9, "Disk Full"},
    {25,
     "I cannot use the next letter, and it is\n\"?.,;*:<>\\/|\"\n\"LPT1...9\",\"COM1...9\",\"CON\",\"AUX\","
     "\"PRN\",\"CLOCK$\""},
    {26, "Invalid Conversion Range."},
    {33, "Bitmap file support is limited to 8bit or 24bit color only"},
    {34, "TIFF file support is limited to 8bit or 24bit color only"},
    {74, "No Information"},
    {75, "file '%s' already exists.\n Overwrite?."},
    {77, "%dmin %dsec remaining"},
    {256, "This file doesn't exist. "},
    {283, "The frame cutting out cannot be done about the PKVD file of the burst recording. "},
    {284,
     "The frame cutting out cannot be done about the PKVD file of the burst recording. \nPlease do the "
     "conversion setting of the following files again. \n\n%s"},
    {286,
     "Because the image doesn't exist \nin the conversion Start frame or conversion End frame ,\n the format "
     "conversion cannot be done.\n Again, please set the range. \n\n%s"},
    {287, "SaveFileName"},
    {288, "Setting range where format conversion is possible\n\n"},
    {317, "Please select the Reference Frame Rate. "},
    {509, "Setting folder does not exist, and \n%s\n please set a right folder."},
    {514, "The number of the PKVD image \r\nwhich can be displayed simultaneously is %d."},
    {542, "Collective"},
    {593, "Form error\n\n"},
    {594, "Start end range error\n\nPlease input to become %s <= %s.\n\n"},
    {595, "Characters other than a numerical value were inputted.\nPlease input a numerical value."},
    {596, "The position of inputted \"+\" is inaccurate. \nPlease input the right numerical value."},
    {597, "The position of inputted \"-\" is inaccurate. \nPlease input the right numerical value."},
    {598, "Two or more \".\"(dot) were inputted.\nPlease input the right numerical value."},
    {599, "\"%s\" Please input."},
    {600, "\"%s\" It is outside the effective range. \nPlease input the value of effective within the limits."},
    {601, "New Folder"},
    {602, "Please specify the folder of a preservation place."},
    {604,
     "Zero character was inputted. A length of one or more characters of a character sequence is required."},
    {605, "Format Conversion Aborted - File is uncompleted"},
    {606, "Format Conversion Aborted - File is completed"},
    {608,
     "Conversion is performed for PKVD of ON of a check box. Check box of PKVD to change Please turn ON."},
    {609, "%s\nThere is a conversion file name of a same name.Please attach a separate file name."},
    {610,
     "%s\nthe files after conversion is same as the files before conversion.\nPlease make it a different "
     "name."},
    {611, "Conversion Range"},
    {614,
     "%s\nA file already exists.May I perform conversion as it is?\n\n[Yes]  : Conversion is performed.\n[No]  "
     " : A parameter setup is continued without performing conversion."},
    {646,
     "I cannot use the next letter in download file name, and it is\n\"?;*:<>\\/|\"\n\"LPT1...9\",\"COM1...9\","
     "\"CON\",\"AUX\",\"PRN\",\"CLOCK$\""},
    {648,
     "%s\n\"%s\" is an inaccurate extension.\nThe right extension Please input \"%s\"(An abbreviation is "
     "possible.)"},
    {652, "Pkvd Top[sec]"},
    {653, "Pkvd Bottom[sec]"},
    {669, "Failed to get disk capacity. The right size calculation cannot be performed."},
    {670, "OK"},
    {671, "Cancel"},
    {672, "Default Conversion"},
    {673, "Space : %s. Download Size : %s. Folder : %s"},
    {678, "Block"},
    {691,
     "There is PKVD of a different set up from Conv.Begin and Conv.End setting value of a Collective line.\nA "
     "click of \"OK\" converts currently Conv.Begin and Conv.End.\nA click of \"Cancel\" returns to a [Format "
     "Conversion] Dialog."},
    {693, "It means specifying Pkvd Top, if \"---\" is inputted at Begin."},
    {695, "It means specifying Pkvd Bottom, if \"---\" is inputted at End."},
    {698,
     "The conversion range of a Collective line and the range of a Pkvd have not overlapped.\r\nIt converts the "
     "conversion range currently displayed."},
    {699,
     "The range of a Pkvd is shorter than the conversion range of a Collective line.\r\nIt converts the "
     "conversion range currently displayed."},
    {706, "MJPEG Quality Setting"},
    {713, "The file system limit was exceeded."},
    {714, "The largest possible file for a FAT32 volume is 4GB."},
    {715, "The largest possible file for a FAT volume is 2GB "},
    {716, "Set up the save range small or save the file(s) to NTFS volume"},
    {717, "The path was not found."},
    {841, "Start. Frame [F]"},
    {842, "End. Frame [F]"},
    {843, "Conv. Format"},
    {858, "Pkvd Top[F]"},
    {859, "Pkvd Bottom[F]"},
    {877,
     "As for the setting, the check box is done for PKVD of turning on.\nPlease turn on the check box of PKVD "
     "that wants to set."},
    {903, "\n Wave File : "},
    {904, "\n\n Image File of Converted : \n\t"},
    {905, "\n\n[Yes] : PKVD is converted by the current setting.\n[No] : It returns to Save Dialog."},
    {906,
     "When the folder of Wave file and Image file is different, Image file and Wave file cannot be displayed at "
     "the same time.\n"},
    {907,
     "When the prefix of Wave file and Image file is different, Image file and Wave file cannot be displayed at "
     "the same time.\n"},
    {908, "\nWave File\t\t\tConverted Image File\n"},
    {4011, "It's impossible to convert connected PKVD to a PKVD file."},
    {4012, "The following files closed.\nPlease open the file again to do the format conversion. \n%s"},
    {4028, "There is not enough resource to display the image."},
    {4081, "Start Time"},
    {4082, "End Time"},
    {4083, "Start Frame"},
    {4084, "End Frame"},
    {4099, "The conversion configuration file was made."},
    {4100, "The recording trigger mode was not able to make \n the conversion configuration file excluding NORMAL."},
    {4101, "The conversion configuration file cannot be made.\nThis Conv. Format does not support it."},
    {4104, "Connected PKVD files cannot make the conversion configuration file. "},
    {4108,
     "The number of Pkvd files that can be opened \r\nat the same time is %d or less. \r\nThe converted PKVD file "
     "was not opened,\r\nBecause the limitation has been exceeded. "},
    {4110, "By the current Conversion Algorithm setting, TIFF16 or the TIFF48 conversion does not support it."},
    {4111, "The Conv. Format choosing does not support it in the vi series."},
    {4134, "Configured to delete the source files after conversion. \nAre you sure?"},
    {4267, "Files other than BMP (24bit) cannot be converted. "},
    {4268, "The width reaching of the image cannot convert not the multiple of four height but the file. "},
    {4269,
     "The conversion configuration file cannot be made because of the conversion form not supported. "
     "\nPlease make the conversion form \"AVI\" by a predetermined conversion setting. "},
    {4273, "The Playback Frame Rate is illegal.\nPlease set the Playback Frame Rate again."},
    {4300, "The same base name as the SaveFileName cannot be set. Again, please input the SaveFileName."},
    {4349, "Conversion was aborted."},
    {4350, "Because the disk free space is insufficient, the following files cannot be made.\n"},
    {4351, "The following files cannot be made because of the limitation of the filesystem.\n"},
    {4358,
     "AVI file that exceeds 2GB cannot be preserved with AVI 1.0. \nAVI file that exceeds 2GB can be preserved "
     "by specifying AVI 2.0. "},
    {4360, "Is conversion continued?"},
    {4361, "The following files cannot be made because of the limitation of the AVI 1.0 file. "},
    {4364, "JPEG Quality Setting"},
    {4365, "MJPEG/JPEG Quality Setting"},
    {4366, "Conv. Frame Rate cannot be set up a larger value than recording frame rate."},
};

}  // namespace

QString DlgText(int templateId, int controlId, const char* english) {
  return QString::fromStdString(DialogText(templateId, controlId, english));
}

std::string ConvDlgText(int id) {
  bool shared = true;
  for (int privateId : kPrivateIds)
    if (privateId == id) shared = false;
  if (shared) {
    // The program's table first (and the conversion values' own texts).
    std::string text = ConversionText(id);
    if (!text.empty()) return text;
  }
  for (const Text& t : kTexts)
    if (t.id == id) return t.english;
  return {};
}

std::string ConvDlgFormat(int id, ...) {
  const std::string format = ConvDlgText(id);
  va_list args;
  va_start(args, id);
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format.c_str(), copy);
  va_end(copy);
  std::string out;
  if (n > 0) {
    std::vector<char> buffer(static_cast<size_t>(n) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format.c_str(), args);
    out.assign(buffer.data(), static_cast<size_t>(n));
  }
  va_end(args);
  return out;
}

std::string FormatTimeText(double seconds) { return FormatTimeOrDash(seconds); }

}  // namespace pelmora
