#pragma once
// The stand-in program of the V5/V6 family: what the v6cam and v5cam programs differ in, and the
// run of either (options, camera, until interrupted).

#include "testpeers/v6cam/V6Camera.h"

namespace v6cam {

struct Profile {
  const char* program;      // "v6cam"
  const char* description;  // "V6 (WK series)"
  Family family;
  const char* deviceType;   // the default device type, four characters
  const char* ttdbFolder;   // the default command tables, beside the program
  const char* headKinds;    // the default heads by slot kind ("" : one ordinary head)
  RecordingBuilder recording = nullptr;  // what REC and --record make; null: WK recordings
};

inline constexpr Profile kV6Profile{"v6cam", "V6 (WK series)", Family::V6, "wk3 ", "ttdb", ""};
// The QV camera with two heads: a P1V1 head on port 1 and a B1S4 head on ports 5 to 8 (heads 1
// and 5; a B1S4 head works on ports 1 to 4 or 5 to 8 only).
inline constexpr Profile kV5Profile{"v5cam", "V5 (QV series)", Family::V5, "qv5 ", "ttdb/v5", "2,0,0,0,4"};

// "2,0,0,0,4" (the text of --head-kinds): head kinds 0 to 4 separated by commas, slot by slot;
// false for anything else or more than 8 slots.
bool ParseHeadKinds(const std::string& text, std::vector<uint8_t>& kinds);

// Parses the options, starts the camera and serves until SIGINT or SIGTERM; the program's exit
// code (2 for a bad option, 1 when the camera cannot start).
int RunProgram(int argc, char** argv, const Profile& profile);

}  // namespace v6cam
