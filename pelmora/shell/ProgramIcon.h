#pragma once
// The program's icon (icon 1365 of the About box, the main window and its document windows):
// a camera lens on the suite's blue, drawn for every size asked.

#include <QIcon>

namespace pelmora {

QIcon ProgramIcon();

}  // namespace pelmora
