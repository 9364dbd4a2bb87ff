// Reads arbitrary text as the command-name table and looks commands up in it: a lookup finds a
// row whose first cell is the id, or none; a name comes from that row or is the id itself.

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "ulvolib/Utility/C2DVector.h"
#include "voka_ctrl/CommandTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const ulvo::C2DVector table = ulvo::C2DVector::FromText(text, ',');
  for (int id : {0, 1, 51, 63, 300, 1001, 1199, -1}) {
    const int row = voka_ctrl::CommandTableRow(table, id);
    if (row < -1 || row >= static_cast<int>(table.Rows())) std::abort();
    if (row >= 0 && std::strtol(table.At(static_cast<size_t>(row), 0).c_str(), nullptr, 10) != id) std::abort();
    try {
      const std::string name = voka_ctrl::CommandTableName(table, id);
      if (row < 0 && name != std::to_string(id)) std::abort();
    } catch (const std::out_of_range&) {
      if (row < 0 || table.Columns(static_cast<size_t>(row)) >= 2) std::abort();
    }
  }
  return 0;
}
