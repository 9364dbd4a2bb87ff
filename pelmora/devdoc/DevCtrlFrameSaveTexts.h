#pragma once
// The texts of a camera's save as the child frame reads and derives them: the progress texts
// the camera sends (byte counts, the two fields of a conversion download's progress) and the
// names derived from the downloaded file. No Qt; the readers take any text.

#include <cstdint>
#include <string>

namespace pelmora {

// The camera parameter file written beside a recording: its folder and name with ".prm".
std::string ParamFilePathOf(const std::string& recordedPath);
// The file that opens a download of an output type: the path itself for a recorded file and
// the AVI types (1, 11), the first image of a sequence otherwise ("%s_%08d%s" with frame 0 and
// ".bmp" for types 3 and 6, ".jpg" for 4, ".tif" for the rest); empty for the 16-bit TIFF
// sequences (8 to 10), which are never opened.
std::string DownloadedFileToOpen(const std::string& path, int outputType);
// "a b": a and b (split at the first blank); without a blank the whole text and empty.
void SplitFcProgressText(const std::string& text, std::string& first, std::string& second);
// The leading decimal number of a progress text (blanks before it skipped); false (value 0)
// when it has none or it does not fit 63 bits.
bool ParseByteCount(const std::string& text, int64_t& value);

}  // namespace pelmora
