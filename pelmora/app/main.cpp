// Pelmora, the main program of the TORMAVEX suite.
#include <cstdio>
#include <memory>

#include "pelmora/app/PelmoraProgram.h"
#include "pelmora/app/src/TerminationSignals.h"

int main(int argc, char* argv[]) {
  if (!pelmora::detail::CatchTerminationSignals()) {
    std::fprintf(stderr, "Pelmora: termination signals end the program without saving\n");
  }
  std::unique_ptr<pelmora::CQuorvelApp> app = pelmora::BuildPelmora(argc, argv);
  pelmora::detail::QuitOnTerminationSignals(*app);
  if (!app->InitInstance()) return app->ExitInstance();
  const int loopCode = pelmora::detail::TerminationRequested() ? 0 : app->exec();
  const int exitCode = app->ExitInstance();
  return loopCode != 0 ? loopCode : exitCode;
}
