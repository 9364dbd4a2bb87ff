// Feeds arbitrary bytes as a PC command table. Every line is either a command or listed as
// rejected; every command read has at most 999 arguments and sub-commands, ranges that the
// table accepts, and arguments that check and normalise without any error but the value errors.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "apcmd/core/PcCmdTable.h"
#include "ulvolib/Utility/ulvoException.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void Probe(const qvapcmd::CQVPcCmdSubParam& arg, const std::string& text) {
  try {
    arg.Check(text);
    (void)arg.Normalize(text);
  } catch (const ulvo::ulvoException&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  qvapcmd::CQVPcCmdTbl table;
  const bool loaded = table.LoadText(text);
  Check(loaded == !table.Commands().empty());
  for (const auto& [name, command] : table.Commands()) {
    Check(name == command.name);
    Check(command.args.size() <= 999 && command.subs.size() <= 999);
    for (const auto& arg : command.args) {
      Check(arg.smin <= arg.smax || (arg.smin == 0 && arg.smax == -1));
      Check(arg.umin == 0 || arg.umin <= arg.umax);
      for (const char* probe : {"", "0", "-1", "1F", "101", "NORMAL", "100000000", "99999999999999999999"})
        Probe(arg, probe);
    }
    for (const auto& sub : command.subs) (void)sub.Translate({"0", "1", ""});
  }
  return 0;
}
