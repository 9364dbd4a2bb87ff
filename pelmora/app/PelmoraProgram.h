#pragma once
// Pelmora put together in one place: every document template, bar, server link, window and
// host that the program's parts need of each other, and the application object over them.
// The program's main() and every test that drives the whole program call BuildPelmora; a test
// gives other peers (its own program folder and options file, the camera selection answered;
// the registry store and the user's folders come from the environment, as for the program),
// never a smaller program.

#include <memory>
#include <string>

#include "pelmora/app/wiring/OpenCameraProgram.h"
#include "pelmora/shell/QuorvelApp.h"

namespace pelmora {

// What lies outside the program and may differ from a user's start.
struct ProgramPeers {
  // Where the program runs from, its options file and instance name (the running program's
  // when empty).
  StartupConfig startup;
  // Open Camera's outside answers (the selection's settings, the network check, the selection
  // dialog before it runs); the program's own when unset.
  OpenCameraProgramHooks openCamera;
};

// Joins every part of the program and makes the application object; call once per process,
// then InitInstance() on the result.
std::unique_ptr<CQuorvelApp> BuildPelmora(int& argc, char** argv, ProgramPeers peers = {});

}  // namespace pelmora
