#pragma once
// Small texts and rules of the bar's reports and checks across cameras.

#include <string>

#include "common/CameraTable.h"

namespace pelmora {

// The display text of a camera's exposure timing class (empty for a class without one).
std::string TimingClassText(int timingClass);
// The state text of a connection result: generation 0 JD, 1 QV, 2 WK, 3 VOKA Eye; with
// connectJdType, JD result 13 reads "Connection error or Occupied".
std::string ConnectionStateText(int generation, int result, int connectJdType);
// The refusal of a setting that rules out the waveform input: the parameter's text followed by
// string 916; 0 (text untouched) for a parameter without one.
int FormatWaveInputRefusal(int paramId, std::string& text);
// The camera-table entry's device-type code contains "qv2".
bool IsQv2Model(const CTormavexJdtblParam& entry);
// A setting value's text as a number (atoi); -1 for an empty text.
int GetParamNumber(const std::string& text);

}  // namespace pelmora
