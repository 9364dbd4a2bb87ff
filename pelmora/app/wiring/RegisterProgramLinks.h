#pragma once
// Installs the program's links to outside programs: the debug-shell window the control bar
// makes when its JD cameras connect while the options' debug switch is on, and the
// lens-control link made when they connect, which hands the cameras' auxiliary-port replies
// to the lens-control program.
namespace pelmora {
void RegisterProgramLinks();
}  // namespace pelmora
