#pragma once
// What every road through the program gives the V5/V6 camera stand-ins: a QV and a WK camera's
// settings and the servers' searches pointed at a stand-in's own port.

#include <gtest/gtest.h>

#include <cstdint>

#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "platform/registry/registry.h"
#include "testpeers/v5cam/QvRecording.h"
#include "testpeers/v6cam/V6Camera.h"

namespace pelmora::road {

// A QV camera (device "qv5 ") of the V5 stand-in answering as camera `cid`, with the program's
// command tables and the recording a QV camera makes.
inline v6cam::Options QvStandInOptions(uint16_t cid) {
  v6cam::Options options;
  options.family = v6cam::Family::V5;
  options.deviceType = "qv5 ";
  options.cameraId = cid;
  options.recording = v5cam::BuildQvFile;
  options.ttdbFolder = (ProgramRoot() / "prog" / "ttdb" / "v5").string();
  return options;
}

// A WK-1 camera (device "wk1 ") of the V6 stand-in answering as camera `cid`, with the program's
// command tables.
inline v6cam::Options WkStandInOptions(uint16_t cid) {
  v6cam::Options options;
  options.deviceType = "wk1 ";
  options.cameraId = cid;
  options.ttdbFolder = (ProgramRoot() / "prog" / "ttdb").string();
  return options;
}

// The server's search goes to the stand-in's port and waits briefly for answers.
inline void PointServerAt(const char* key, uint16_t port) {
  namespace reg = platform::registry;
  reg::Key k;
  ASSERT_EQ(reg::createKey(reg::Root::LocalMachine, key, k), reg::kSuccess);
  ASSERT_EQ(k.setDword("FindUDPPort", port), reg::kSuccess);
  ASSERT_EQ(k.setDword("FindWait", 300), reg::kSuccess);
}

}  // namespace pelmora::road
