#pragma once
// The lines the QV cameras' recordings add to a recording's property text, each with the line
// it follows (an empty anchor: the front; a missing anchor: the line is left out), and the
// camera-head type a DE-5 recording shows. The main program's property texts and the V5 camera
// server's conversion texts place and name these lines the same way.

#include <cstddef>
#include <string>

namespace pelmora {

struct QvPropertyLine {
  const char* anchor;
  const char* label;
};

// Every QV recording: trigger filter, EST filter, exposure polarity, DRES mode, camera time,
// exposure phase, black balance, its state, time stamp, camera sync (in this order).
inline constexpr QvPropertyLine kQvPropertyLines[] = {
    {"CustomTriggerValue: ", "Trigger Filter: "},
    {"ESTMode: ", "EST Filter: "},
    {"VideoFormat: ", "Exposure Signal EPO Polarity: "},
    {"ExposureTiming: ", "DRES Mode: "},
    {"Rec Trigger Mode: ", "CameraTime: "},
    {"CameraTime: ", "Exposure phase: "},
    {"Exposure phase: ", "Black Balance: "},
    {"Black Balance: ", "Black Balance State: "},
    {"Black Balance State: ", "TimeStamp:  "},
    {"AEC: ", "CameraSync: "},
};
// DE-5 recordings: the camera head's port, type and number, at the front.
inline constexpr QvPropertyLine kQv5PropertyLines[] = {
    {"", "Camera head DRP Port: "},
    {"Camera head DRP Port: ", "Camera head Type: "},
    {"Camera head Type: ", "Camera head No: "},
};
// DA-8 recordings: frame straddling and the variable frame rate, after the camera sync.
inline constexpr QvPropertyLine kQv8PropertyLines[] = {
    {"CameraSync: ", "Frame Straddling: "},
    {"Frame Straddling: ", "Variable Frame Rate: "},
};

// The head type shown for a recorded head type and the recording's camera serial number text:
// "Q-HED" heads from serial number 6000 on are K-HED heads.
std::string QvHeadTypeText(const std::string& type, const std::string& serialText);

}  // namespace pelmora
