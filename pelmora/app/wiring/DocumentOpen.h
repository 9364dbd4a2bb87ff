#pragma once
// Opening documents through the program's templates: one operation per camera template (an
// untitled document for a camera-table entry, with its colour set and its composite display
// entry), the image, AVI and waveform files, and recorded files with the values handed over
// while one opens. A recording already open in a recorded-file document is not opened twice.

#include <cstdint>
#include <functional>
#include <string>

#include "common/CameraTable.h"
#include "common/FramePos.h"
#include "pelmora/devdoc/DevDocHosts.h"
#include "pelmora/settings/GeneralOptions.h"

namespace pelmora {

class CDevCtlDoc;
class CDocManager;
class CLuvexDoc;

// The values a recorded file reads while it opens (a 16-bit value, two texts and an int); they
// hold the defaults outside an open.
struct PendingOpenParams {
  uint16_t value = 0;
  std::string first;
  std::string second;
  int number = 1;
  bool operator==(const PendingOpenParams&) const = default;
};

// One recorded file to open.
struct RecordedFileRequest {
  std::string path;
  bool visible = true;
  PendingOpenParams params;
  // The position to start at and move to; none when `hasInitialPos` is false.
  bool hasInitialPos = false;
  FramePos initialPos{0, 0};
  // Turned and mirrored so, in place of what the file recorded; as recorded when
  // `hasOrientation` is false.
  bool hasOrientation = false;
  RecordingOrientation orientation;
};

class CDocumentOpens {
 public:
  // `colours` answers the mode colours of the moment; `optionsPath` is the options file whose
  // composite display section the camera documents read.
  CDocumentOpens(CDocManager& manager, std::function<const ModeColorMap&()> colours, std::string optionsPath);

  // A camera document of a camera template (0 to 6) for an entry: untitled, colours applied,
  // its composite display entry built from the entry (and its saved settings), then shown.
  // Null when the template cannot make it.
  CDevCtlDoc* OpenCameraDoc(int templateIndex, const CTormavexJdtblParam& entry);
  CDevCtlDoc* OpenV4CameraDoc(const CTormavexJdtblParam& entry) { return OpenCameraDoc(0, entry); }
  CDevCtlDoc* OpenZeloV5CameraDoc(const CTormavexJdtblParam& entry) { return OpenCameraDoc(1, entry); }
  CDevCtlDoc* OpenQV5CameraDoc(const CTormavexJdtblParam& entry) { return OpenCameraDoc(2, entry); }
  CDevCtlDoc* OpenQV8CameraDoc(const CTormavexJdtblParam& entry) { return OpenCameraDoc(3, entry); }
  CDevCtlDoc* OpenQV2CameraDoc(const CTormavexJdtblParam& entry) { return OpenCameraDoc(4, entry); }
  CDevCtlDoc* OpenWK1CameraDoc(const CTormavexJdtblParam& entry) { return OpenCameraDoc(5, entry); }
  CDevCtlDoc* OpenJdCameraDoc(const CTormavexJdtblParam& entry) { return OpenCameraDoc(6, entry); }

  // A file of a file template (8 AVI, 10 BMP, 11 JPEG, 12 TIFF, 13 waveform): visible, colours
  // applied, refreshed. Null when it cannot be opened.
  CLuvexDoc* OpenFileDoc(int templateIndex, const std::string& path);
  CLuvexDoc* OpenAviDoc(const std::string& path) { return OpenFileDoc(8, path); }
  CLuvexDoc* OpenBmpDoc(const std::string& path) { return OpenFileDoc(10, path); }
  CLuvexDoc* OpenJpegDoc(const std::string& path) { return OpenFileDoc(11, path); }
  CLuvexDoc* OpenTiffDoc(const std::string& path) { return OpenFileDoc(12, path); }
  CLuvexDoc* OpenWaveDoc(const std::string& path) { return OpenFileDoc(13, path); }

  // Opens a recorded file; null when its recording is open already or it cannot be opened.
  CLuvexDoc* OpenRecordedFile(const RecordedFileRequest& request);
  // Whether an open recorded-file document belongs to the recording of `path` (the same file,
  // or another file of the same split recording).
  bool IsRecordingOpen(const std::string& path) const;

 private:
  CDocManager& manager_;
  std::function<const ModeColorMap&()> colours_;
  std::string optionsPath_;
};

// The values handed to the recorded file opening now (the defaults outside an open).
PendingOpenParams& CurrentPendingOpenParams();

}  // namespace pelmora
