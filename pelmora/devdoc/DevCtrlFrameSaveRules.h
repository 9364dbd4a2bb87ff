#pragma once
// Small rules of the camera child frame's saves, kept apart from the frame so that they can be
// checked on their own: names derived from a downloaded file, the two fields of a conversion
// download's progress text, byte counts read from progress texts, and the options the save code
// reads.

#include <cstdint>
#include <string>

namespace pelmora {

class AppOptions;
class CDevCtlDoc;

// The camera parameter file written beside a recording: its folder and name with ".prm".
std::string ParamFilePathOf(const std::string& recordedPath);
// The file that opens a download of an output type: the path itself for a recorded file and
// the AVI types (1, 11), the first image of a sequence otherwise ("%s_%08d%s" with frame 0 and
// ".bmp" for types 3 and 6, ".jpg" for 4, ".tif" for the rest); empty for the 16-bit TIFF
// sequences (8 to 10), which are never opened.
std::string DownloadedFileToOpen(const std::string& path, int outputType);
// "a b": a and b (split at the first blank); without a blank the whole text and empty.
void SplitFcProgressText(const std::string& text, std::string& first, std::string& second);
// The leading decimal number of a progress text; false (value 0) when it has none or it does
// not fit 63 bits.
bool ParseByteCount(const std::string& text, int64_t& value);
// Makes a report of a kind for the control bar's queue and posts it; a report the bar did not
// take is freed here. False when no report reached the bar.
bool PostFrameDloadReport(CDevCtlDoc* doc, int kind, int node, int value);
// The options of the running application, or a set of defaults without one.
AppOptions& FrameSaveOptions();

}  // namespace pelmora
