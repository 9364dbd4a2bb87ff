#pragma once
// The camera parameter file (".prm") of one camera as the camera child frame writes it: after a
// download beside the recording, and on the user's request (command 32883).

#include <functional>
#include <string>
#include <vector>

#include "common/FramePos.h"

class QWidget;

namespace pelmora {

class CAutoConvFileSaveDlg;
class CConvParam;
class CDevCtlDoc;

// Writes the document's recording settings as a camera parameter file holding this camera only
// (CAMCOUNT 1, section REC_PARAM0), replacing a file of that name. False with the reason.
bool WriteCameraParamFile(CDevCtlDoc& doc, const std::string& path, std::string& error);
// How loading a recording-setting file into a camera ended, as the user is told: the status
// bar's line once the camera took the file's settings, or a box's text when nothing was set.
std::string RecordSettingsSetText(const std::string& cameraName, const std::string& path);
std::string RecordSettingsNotReadyText(const std::string& cameraName);
// Some settings were sent and the camera did not take the ones named by their keys.
std::string RecordSettingsNotAllSetText(const std::string& cameraName, const std::string& path,
                                        const std::vector<std::string>& unsetKeys);
std::string RecordSettingsUnreadText(const std::string& cameraName, const std::string& path);
std::string RecordSettingsOtherCameraText(CDevCtlDoc& doc, const std::string& path);
// A recording parameter file (".rec") that could not be read, with the reader's reason.
std::string RecordFileUnreadText(const std::string& cameraName, const std::string& reason);
// The save dialog of a camera parameter file, started in a folder; empty when cancelled.
std::string RunParamFileSaveDialog(const std::string& startFolder, QWidget* parent);
// The conversion range a conversion parameter file gives: the last block with a begin frame
// and the last block with an end frame; false when either is missing or the start lies after
// the end (block first, then frame).
bool ConvParamBlockRange(const CConvParam& params, FramePos& start, FramePos& end);
// Runs the conversion save-as dialog of the automatic conversion (DoModal); tests replace it.
std::function<int(CAutoConvFileSaveDlg&)>& AutoConvertDialogRunner();

}  // namespace pelmora
