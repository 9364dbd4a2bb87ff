// Portalis's load and unload: the board table is built when the library is loaded into a process
// and emptied when it is unloaded.
#include "netconfig/portalis/BoardTable.h"

namespace {

__attribute__((constructor)) void PortalisLoaded() { portalis::LoadBoardTable(); }
__attribute__((destructor)) void PortalisUnloaded() { portalis::ClearBoardTable(); }

}  // namespace
