// Pelmora, the main program of the TORMAVEX suite.
#include "pelmora/shell/QuorvelApp.h"

int main(int argc, char* argv[]) {
  pelmora::CQuorvelApp app(argc, argv);
  if (!app.InitInstance()) return app.ExitInstance();
  const int loopCode = app.exec();
  const int exitCode = app.ExitInstance();
  return loopCode != 0 ? loopCode : exitCode;
}
