#pragma once
// The QV, DA-8 and VOKA Eye Detail settings dialogs as the camera frames open them through the
// camera dialog factory.

#include <functional>

namespace pelmora {

class CApplicationCommands;
class CZeloBar;

void RegisterQvDetailDialogs();

// The Detail settings' operations over every camera of the control bar: "All Camera Auto View"
// through the application's command table (which asks about the automatic download first) and
// the bar's black-balance calculation. The finders answer null while there is no bar or table;
// the operation then fails (0) or does nothing.
void InstallQvDetailBarHooks(std::function<CZeloBar*()> bar, std::function<CApplicationCommands*()> commands);
// Gives the command table the bar's cameras for its automatic live view: each camera document
// takes the text, and the bar refreshes the camera's row.
void BindAutoViewCommands(CApplicationCommands& commands, std::function<CZeloBar*()> bar);

}  // namespace pelmora
