#pragma once
// The camera parameter file (".prm") of one camera as the camera child frame writes it: after a
// download beside the recording, and on the user's request (command 32883).

#include <string>

class QWidget;

namespace pelmora {

class CDevCtlDoc;

// Writes the document's recording settings as a camera parameter file holding this camera only
// (CAMCOUNT 1, section REC_PARAM0), replacing a file of that name. False with the reason.
bool WriteCameraParamFile(CDevCtlDoc& doc, const std::string& path, std::string& error);
// The save dialog of a camera parameter file, started in a folder; empty when cancelled.
std::string RunParamFileSaveDialog(const std::string& startFolder, QWidget* parent);

}  // namespace pelmora
