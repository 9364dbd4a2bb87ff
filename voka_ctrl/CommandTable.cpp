#include "voka_ctrl/CommandTable.h"

#include <cstdlib>

namespace voka_ctrl {

int CommandTableRow(const ulvo::C2DVector& table, int id) {
  for (size_t row = 0; row < table.Rows(); ++row) {
    if (table.Columns(row) == 0) continue;
    if (std::strtol(table.At(row, 0).c_str(), nullptr, 10) == id) return static_cast<int>(row);
  }
  return -1;
}

std::string CommandTableName(const ulvo::C2DVector& table, int id) {
  const int row = CommandTableRow(table, id);
  return row >= 0 ? table.At(static_cast<size_t>(row), 1) : std::to_string(id);
}

}  // namespace voka_ctrl
