#pragma once
// The command table's rows, built once from the vocabulary (listed rows and the rules of the
// numbered families), shared by every telegram core and the id map.

#include "telgar/CmdCtrl.h"

namespace telgar {

// The 621 rows in row order.
const CMDTBL* CommandRows();
// The row of a command name (with or without its padding); -1 when no row has it.
int FindCommandRow(const char* name);

}  // namespace telgar
