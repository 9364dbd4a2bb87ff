#pragma once
// The download times of the camera documents while the bar's automatic loop runs: one-shot
// control saves the whole recording (times 0 and 0), ALLRANGE the whole recording, and
// otherwise every camera of the cycle saves the plan's common window the bar computes. The JD,
// QV/WK and VOKA Eye documents ask through their download hosts.

namespace pelmora {

void RegisterLoopDownloadTimes();

}  // namespace pelmora
