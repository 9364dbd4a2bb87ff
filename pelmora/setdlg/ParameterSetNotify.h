#pragma once
// What the camera setting dialogs share: the parameter-changed notice (WM_APP+4, the camera's
// node and the parameter id) sent synchronously to a document's frame, and the conversion
// between microseconds and a rate per second.

#include <cstdint>
#include <string>

namespace pelmora {

class CDevCtlDoc;

inline constexpr unsigned kMsgParamChangedNotice = 0x8004;  // WM_APP+4

// Sends the notice to the document's view frame; false when the document has no frame.
bool SendParamChanged(CDevCtlDoc* doc, int paramId);
// 1000000 / v in integer arithmetic; 0 when v is 0 (microseconds to pps and back).
int64_t MicrosToPerSecond(int64_t v);
// After the current segment changed: a JD document with recorded data moves its camera to its
// current position again, so that the new segment's frame is shown; the other generations
// refresh their frame window and re-apply the position themselves (RefreshPlayPosition).
void AfterSegmentChange(CDevCtlDoc* doc);
// The text with blanks removed at both ends.
std::string SettingTextTrim(const std::string& text);

}  // namespace pelmora
