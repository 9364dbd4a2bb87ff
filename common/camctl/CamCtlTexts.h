#pragma once
// The texts that the camera controllers report to their owner window. They come from the
// program's string table through the installed source (the main program installs its string
// look-up at start); without a source, or for an id that it does not know, the English text
// of the id is used, so a wait error never goes out as an empty report.

#include <functional>
#include <string>

namespace pelmora {

inline constexpr int kStrCommandEndTimeOut = 4305;  // "CommandEnd TimeOut [%d]ms, ParameterID[%d]"
inline constexpr int kStrAttentionTimeOut = 4306;   // "AttentionInq TimeOut [%d]ms, EventID[%d]"

using CamCtlTextSource = std::function<std::string(int id)>;
// Installs the string look-up (null: none). Call before the controllers run.
void SetCamCtlTextSource(CamCtlTextSource source);
// The text of a string id: the source's, else the built-in English one (empty when unknown).
std::string CamCtlText(int id);
// The text of a string id whose format takes two integers, formatted with them.
std::string CamCtlFormat(int id, long first, long second);
// The report of a command whose completion did not come in time: the text of
// kStrCommandEndTimeOut with the milliseconds and the awaited code, followed by the name of the
// command that code stands for (" (Stop: READY)" for 5006, say) where it names one. `v3Control`:
// the code is one of the V3 control's (1028 its mode commands), else one of the camera servers'
// and the VOKA Eye controller's (1502 theirs); a parameter's id names no command.
std::string CamCtlCommandTimeOutText(long milliseconds, int code, bool v3Control);
// The report of a set that the camera server refused at once, in the form of the command
// time-out's report: "Set Refused, ParameterID[%d]" with the parameter id.
std::string CamCtlSetRefusedText(long id);

}  // namespace pelmora
