// Feeds arbitrary bytes as a PC command file, read against a table of every argument kind. The
// read succeeds only without errors; every accepted command is of the table, has as many
// arguments as its entry and an index that counts the commands; only a last command may be a
// JUMP to an earlier one. The recorder labels of the commands keep three digits.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "apcmd/core/ApCmdFiles.h"
#include "apcmd/core/PcCmdTable.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

const qvapcmd::CQVPcCmdTbl& Table() {
  static const qvapcmd::CQVPcCmdTbl table = [] {
    qvapcmd::CQVPcCmdTbl t;
    t.LoadText(
        "STOP,1,\"VAL,-2,2147483647\",1,\"MODE,C,STOP\"\n"
        "BLOCK,1,\"HEX,0,FF\",1,\"TTCMD,T,R_BLOCK\"\n"
        "CAMSEL_VIDEO,2,\"SEL,1,4,8\",\"BIN,0,FF\",1,\"CAMSEL,C,VIDEO\"\n"
        "P_COMMENT,1,\"TEXT,8\",1,\"TTCMD,T,P_RMSG\"\n"
        "UPDATE_DRIVE,0,1,\"TTCMD,T,L_UPDTDRV\"\n"
        "JUMP,1,\"VAL,0,2147483647\",1,\"JUMP,C,\"\n");
    return t;
  }();
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  qvapcmd::CPcApCmd pc;
  const bool ok = pc.ReadText(text, Table());
  Check(ok == (pc.errors.empty() && !pc.commands.empty()));
  for (size_t i = 0; i < pc.commands.size(); ++i) {
    const qvapcmd::CPcApCmdData& c = pc.commands[i];
    const qvapcmd::CQVPcCmdParam* entry = Table().Find(c.name);
    Check(entry != nullptr && entry->args.size() == c.args.size());
    Check(c.index == static_cast<int32_t>(i));
    Check(c.MakeLabel().size() >= 4 && c.MakeLabel()[3] == ':');
    if (c.name == "JUMP" && ok) Check(i + 1 == pc.commands.size());
  }
  return 0;
}
