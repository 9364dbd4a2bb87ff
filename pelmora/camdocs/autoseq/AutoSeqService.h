#pragma once
// The program's automatic-sequence log: the application opens it at start-up below its data
// root and writes the camera list as its header, the camera frames and the control bar append
// their lines through AutoSeqLogLine, and the application closes it at exit.

#include <string>

#include "pelmora/camdocs/autoseq/AutoSeqLog.h"

namespace pelmora {

// The program's log (its gate asks the main frame and the control bar).
AutoSeqLog& ProgramAutoSeqLog();
// Appends a line of the control bar or a camera frame to the program's log.
void AutoSeqLogLine(const std::string& line);
// Installs the log as the application's automatic-sequence service.
void RegisterAutoSequence();

}  // namespace pelmora
