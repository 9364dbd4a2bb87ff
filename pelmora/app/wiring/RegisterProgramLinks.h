#pragma once
// Installs the program's links to outside programs: the debug-shell window the control bar
// makes when its JD cameras connect while the options' debug switch is on.
namespace pelmora {
void RegisterProgramLinks();
}  // namespace pelmora
