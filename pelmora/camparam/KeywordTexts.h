#pragma once
// Display texts of the keywords cameras use for enumerated settings, and the control bar's
// synchronisation-source codes. Each forward function turns a keyword into the text shown in
// the user's language, each reverse function a shown text back into its keyword; both compare
// exactly and pass any other text through unchanged. A reverse function compares with the
// texts of the current language only.
//
// The texts come from the program's string table through the installed source (the shell
// installs its LoadString at start); without a source, or for an id the table lacks, a text
// reads as empty: a forward function then keeps its input, a reverse one compares against "".

#include <cstdint>
#include <functional>
#include <string>

namespace pelmora {

using CamParamTextSource = std::function<std::string(int id)>;
// Installs the string look-up (null: none).
void SetCamParamTextSource(CamParamTextSource source);
// The text of a string id from the installed source; empty without one.
std::string CamParamText(int id);

// Frame information display kind: C, O, P, A (and N shown as C's text) <-> 236, 237, 239, 238;
// 233 ("NONE") also reads back as C.
std::string FrameInfoKindToDisplay(const std::string& keyword);
std::string FrameInfoKindFromDisplay(const std::string& text);
// Display timing: ALWAYS, STOP <-> 4006, 4007.
std::string DisplayTimingToDisplay(const std::string& keyword);
std::string DisplayTimingFromDisplay(const std::string& text);
// Trigger time reference: FRAME, TRIG <-> 4086, 4087.
std::string TriggerTimeRefToDisplay(const std::string& keyword);
std::string TriggerTimeRefFromDisplay(const std::string& text);
// Text colour: OFF <-> "OFF", ON <-> 245, BLK <-> 246.
std::string TextColorToDisplay(const std::string& keyword);
std::string TextColorFromDisplay(const std::string& text);
// Trigger source word: TRIG <-> "Trigger", CRNT <-> "Current" (fixed texts).
std::string ParseTriggerText(const std::string& keyword);
std::string ShortTriggerText(const std::string& text);
// Image-trigger reference rule of the WK-1 (fixed texts): START, FOLLOW, MANUAL.
std::string ImageTriggerRefToDisplay(const std::string& keyword);
std::string ImageTriggerRefFromDisplay(const std::string& text);
// Time stamp kind: TRIGGER, EXPOSURE <-> 832, 833.
std::string TimeStampKindToDisplay(const std::string& keyword);
std::string TimeStampKindFromDisplay(const std::string& text);
// Signal polarity: POSI, NEGA <-> 171, 172; the long keywords POSITIVE, NEGATIVE likewise.
std::string PolarityToDisplay(const std::string& keyword);
std::string PolarityToCamera(const std::string& text);
std::string EpoPolarityToDisplay(const std::string& keyword);
std::string EpoPolarityToCamera(const std::string& text);
// Current output: POSI, NEGA <-> 107 ("CRNT ON"), 108 ("CRNT OFF").
std::string CurrentToDisplay(const std::string& keyword);
std::string CurrentToCamera(const std::string& text);
// External sync switch (forward only): OFF -> 4150, ON -> 4096.
std::string ExtSyncSwitchToDisplay(const std::string& keyword);
// External sync source: INT, EST <-> 4265, 4266; and as on/off (INT -> "OFF", EST -> "ON").
std::string ExtSyncSourceToDisplay(const std::string& keyword);
std::string ExtSyncSourceFromDisplay(const std::string& text);
std::string ExtSyncSourceOnOff(const std::string& keyword);
// Event mark display: NONE, FRAME, ALL <-> 233, 234, 235.
std::string EventMarkToDisplay(const std::string& keyword);
std::string EventMarkFromDisplay(const std::string& text);

// Synchronisation-source codes of the control bar: 1 internal (210, INT/INT), 2 QV-HUB (211,
// -/EST1), 3 IRIG/K-HUB (230, -/EST2), 4 trigger reset (1934, EST/EST2); any other code gives
// empty texts.
std::string SyncSourceText(int code);
// Stores the code whose text matches; no match leaves the code.
void SyncSourceCode(const std::string& text, int32_t& code);
std::string SyncSourceKeyword(int code);
std::string EstModeText(int code);
// INT -> 1, EST -> 4; any other keyword leaves the code.
void SyncCodeFromSource(const std::string& keyword, int32_t& code);
// OFF -> 1, EST1 and EST2 -> 4; any other keyword leaves the code and ends there when the
// code is -1. Then, with the flag set, the code becomes 5.
void SyncCodeFromEstMode(const std::string& keyword, bool flag, int32_t& code);

// String ids of these texts.
enum CamParamTextId : int {
  kIdsCrntOn = 107,
  kIdsCrntOff = 108,
  kIdsPosi = 171,
  kIdsNega = 172,
  kIdsSyncInternalTime = 210,
  kIdsSyncQvHubTime = 211,
  kIdsSyncIrigTime = 230,
  kIdsMarkNone = 233,
  kIdsMarkFrame = 234,
  kIdsMarkAll = 235,
  kIdsInfoFrame = 236,
  kIdsInfoTime = 237,
  kIdsInfoAbsTime = 238,
  kIdsInfoMemory = 239,
  kIdsColorWhite = 245,
  kIdsColorBlack = 246,
  kIdsStampTrigger = 832,
  kIdsStampExposure = 833,
  kIdsSyncTriggerReset = 1934,
  kIdsDispAlways = 4006,
  kIdsDispStop = 4007,
  kIdsTriggerFrameTime = 4086,
  kIdsTriggerSignalTime = 4087,
  kIdsEstSync = 4096,
  kIdsInternalSync = 4150,
  kIdsExtSourceInt = 4265,
  kIdsExtSourceEst = 4266,
};

}  // namespace pelmora
