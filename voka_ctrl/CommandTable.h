#pragma once
// The command-name table "v4cmd.csv" installed beside the controller: one row per command, the
// id in decimal in the first cell and the name in the second (further cells are ignored).

#include <string>

#include "ulvolib/Utility/C2DVector.h"

namespace voka_ctrl {

// The first row whose first cell, read as a decimal number, is `id`; -1 when none is.
int CommandTableRow(const ulvo::C2DVector& table, int id);
// The command's name from its row, or the id in decimal when it has none; a row without a
// second cell throws std::out_of_range.
std::string CommandTableName(const ulvo::C2DVector& table, int id);

}  // namespace voka_ctrl
