// Feeds arbitrary bytes as a CSV table and as either file of the tt databases (the first byte
// chooses which, and the separator of the plain table): the table keeps its rows whole, and a
// database either loads or refuses with its error, holding nothing then.

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "ulvolib/Utility/C2DVector.h"
#include "zeloax3/ttcv3db/ttcv3db.h"

namespace {

const char kCommands[] = "1,L_MODE,L,24,4000,v,,v,v,note\n2,G_X,G,2,4000,,v,,,note\n";
const char kParameters[] = "1,L_MODE,v,,,,4000,0,r0T,SEL,,,READY\tVIEW,,,READY\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const char separator = (data[0] & 1) ? ',' : '\t';
  const ulvo::C2DVector table = ulvo::C2DVector::FromText(text, separator);
  for (size_t row = 0; row < table.Rows(); ++row) {
    if (table.Columns(row) == 0) std::abort();  // a row without a cell is never kept
    for (const std::string& cell : table.Row(row))
      if (cell.find('\n') != std::string::npos) std::abort();
  }
  const bool asCommands = (data[0] & 2) != 0;
  try {
    zeloax3::ttcv3db db(asCommands ? ulvo::C2DVector::FromText(text, ',')
                                   : ulvo::C2DVector::FromText(kCommands, ','),
                        asCommands ? ulvo::C2DVector::FromText(kParameters, ',')
                                   : ulvo::C2DVector::FromText(text, ','));
    std::ostringstream out;
    for (const auto& [key, command] : db.Commands())
      for (int form = 0; form <= 5; ++form) db.WriteCommand(out, key, form, "4000", 1, 5);
  } catch (const ulvo::ulvoException&) {
  }
  return 0;
}
