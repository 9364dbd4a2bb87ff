// The automatic sequence log's line for one step of the loop: the step's text, " Error " after it
// where a failed step says so, and the step's code, the same for the control bar's own lines and
// for the log's writer.
#pragma once

#include <string>

namespace pelmora {

// Steps the log knows: 3 All View, 4 All Arm, 5 end-of-recording wait, 6 trigger wait, 7 Save
// Start, 8 Save End. Any other type gives an empty text.
std::string AutoSeqStepLine(int type, bool ok);

}  // namespace pelmora
