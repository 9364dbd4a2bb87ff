// Feeds arbitrary bytes as a reply on the command connection, read as the command channel reads
// the reply to one command: the text is parsed (a malformed one is refused with its format
// error); an error reply's quoted command is unescaped, parsed in turn and mapped to the records
// it failed; any other reply is converted by its command type. The records then go into the
// head's parameter store after the change check, and a time-stamp answer into its stamp record.
// The first byte picks the camera family (the WK or the QV tables, catalogue and stamp form);
// the rest is the reply text.

#include <cstdint>
#include <list>
#include <string>

#include "zelov56/Commands/VeyTTCommand.h"
#include "zelov56/IF2TT/AxIf2ttCmd.h"
#include "zelov56/IF2TT/DrpParam.h"
#include "zelov56/IF2TT/QvTmsData.h"
#include "zelov56/Threads/ZeloThManage.h"

using namespace zelov56;

namespace {

// The records of a reply as the channel converts them; false when it has none to give.
bool RmcFuzzConvert(const CAxTTConverter& converter, const ttCommandV3& reply, std::list<ZeloFuncParam>& records) {
  if (reply.Category == 'E') {
    if (reply.Params.empty()) return false;
    ttCommandV3 failed;
    failed.SetCommandText(UnescapeText(reply.Params[0]->GetValueText()));
    return converter.TT2AxErrReply(failed.Name, records);
  }
  switch (reply.CmdType) {
    case kCmdSet:
    case kCmdExecute: return converter.TT2AxSetReply(reply.Name, reply.Params, records);
    case kCmdInquiry: return converter.TT2AxInqReply(reply.Name, reply.Params, records);
    case kCmdNotify: return converter.TT2AxNotify(reply.Name, reply.Params, records);
    default: return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const CAxTTConverter wk;
  static const CAxTTConverter qv(AxTTRowsQv());
  if (size < 1) return 0;
  const bool isQv = (data[0] & 1) != 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  CDrpParameter store(isQv ? DrpCatalogue::Qv() : DrpCatalogue::Wk());
  std::list<ZeloFuncParam> records;
  try {
    const ttCommandV3 reply(text);
    if (!RmcFuzzConvert(isQv ? qv : wk, reply, records)) return 0;
  } catch (const ulvo::ulvoException&) {
    return 0;  // refused as the channel refuses it
  }
  for (const ZeloFuncParam& r : records) {
    try {
      (void)store.IsChanged(r);
    } catch (const ZeloParamError&) {
    }
    store.Update(r);
    if (r.nParamID == 3070 && r.Has(ZFP_TEXT))
      store.AddTimeStamp(true, isQv ? TmsReplyRecord(r.strValue).Stored() : CWkTmsData(r.strValue));
  }
  return 0;
}
