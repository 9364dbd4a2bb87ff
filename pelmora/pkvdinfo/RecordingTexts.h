#pragma once
// Texts the recorded-file document makes from the conversion server's properties: shutter,
// exposure and frame-rate texts, luminance encoding, recording mode, image-intensifier gate,
// time-zero lists, block summaries, frame times. Reads that fail answer the empty text, 0 or
// false as each operation says; none of them shows anything.

#include <cstdint>
#include <functional>
#include <string>

#include "common/BlockList.h"
#include "common/datetime.h"

namespace pelmora {

class CPkvdFcClient;

// The exposure time of the shutter: "---" with an image intensifier, "?us" without a
// denominator or for an older recorder's file, else the microseconds ("%0.1fus" when the
// denominator counts nanoseconds).
std::string FormatShutter(CPkvdFcClient& client, bool olderRecorder);
// The shutter text of a conversion at a limited frame rate, and the shutter line of the
// information texts; empty for a recording without shutter (ShutterSpeed -999).
std::string FormatRateOrShutter(CPkvdFcClient& client, int32_t frameRateLimit, bool olderRecorder);
// A shutter text ("OPEN", "CUSTOM", "1.5k", "500") as microseconds at a frame rate; a zero
// rate or speed gives 0.
std::string ShutterTextToMicroseconds(CPkvdFcClient& client, const std::string& shutter, int32_t frameRate,
                                      bool qvOrWk, bool olderRecorder);
// "ON", "OFF", or empty (bit 15 set, or the value cannot be read).
std::string FormatAutoExposure(CPkvdFcClient& client);
// "NORMAL", "LINEAR", "CUSTOM", "TABLE"; empty otherwise.
std::string GetLutSelText(CPkvdFcClient& client);
// The model name of the device type, with "(I.I.)" when an image intensifier is fitted.
std::string GetCameraModelText(CPkvdFcClient& client);
// "BURST", "MULTI" or "NORMAL", replaced by the recording method when the server has one.
std::string GetRecordingModeText(CPkvdFcClient& client);
// Whether that text names a burst or a multi-block recording ("MULTI(A)" counts as multi).
bool IsBurstRecording(CPkvdFcClient& client);
bool IsMultiRecording(CPkvdFcClient& client);
// An image-intensifier gate in nanoseconds as "1.23ms", "12.3us", "123ns".
std::string FormatIIGate(const std::string& digits);
// "block:frame " for every valid block whose trigger frame is not 0, trimmed at its end.
std::string GetT0ListText(const SBILIST& list, const std::function<int32_t(int16_t)>& triggerFrameOf);
// The count, then "/index first..last" per block.
std::string FormatBlockSummary(const SBILIST& list);
// A frame of a recording with a variable frame rate ("a,b,c") as a count of frame periods.
int32_t MapVariableRateFrame(const std::string& variableFrameRate, int32_t frame);

// The server's time text of a frame (nanoseconds for WK files) and its shutter fraction; false
// when the call failed.
bool GetFrameTime2Text(CPkvdFcClient& client, bool wk, int16_t block, int32_t frame, std::string& text,
                       int32_t& numerator, int32_t& denominator);
// True when the frame carries a time stamp: the text is neither empty nor a placeholder.
bool GetFrameTime2Str(CPkvdFcClient& client, bool wk, int16_t block, int32_t frame, std::string& text);
// A server time text ("yy/mm/dd hh:mm:ss.mmmuuu[nnn]", or with a four-digit year and separated
// fields) as a date-time in a layout; raises AbsTime::Invalid_arg for anything else.
AbsTime ParseServerTime(const std::string& text, int layout, int unit);

}  // namespace pelmora
