// The command channel's translations: a request becomes one command text through the
// parameter-id converter and the tt database; a reply becomes request records, stored values
// and a result for the API thread.

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "zelov56/API/ZeloResp.h"
#include "zelov56/Commands/TtDb.h"
#include "zelov56/IF2TT/AxIf2ttCmd.h"
#include "zelov56/IF2TT/DrpParam.h"
#include "zelov56/RMC/Rmc.h"
#include "zelov56/Threads/ZeloThManage.h"
#include "zelov56/Util/Tick.h"

namespace zelov56 {

namespace {

std::string Format(const char* format, const std::string& a, long b = 0) {
  char text[512];
  std::snprintf(text, sizeof text, format, a.c_str(), b);
  return text;
}

// A control command: L_MODE's category and number.
bool IsControl(const ttCommandV3& c) { return c.Category == 'L' && c.CmdNo == 2; }

}  // namespace

void CRmc::MakeTTCommand(std::string& text, bool set, ZeloFuncParam& request) {
  try {
    CDrpParameter& store = Store(request.nCamHead);
    const CAxTTConverter* converter = node->Converter();
    ttcv3db* db = node->Database();
    if (!converter || !db) throw RmcCmdNSException(__LINE__, " no command database.");
    std::string name;
    ttParamList values;
    try {
      if (set)
        converter->Ax2TTSet(request, store, name, values);
      else
        converter->Ax2TTInq(request, store, name, values);
    } catch (const ZeloCommandNSError& e) {
      throw RmcCmdNSException(__LINE__, e.message);
    }
    ttcv3dbRec* command = db->Find(name);
    if (!command) throw RmcCmdNSException(__LINE__, Format(" command %s not found in CmndDb. CmndDb is old.", name));
    if (set ? !command->EnableS : !command->EnableI)
      throw RmcCmdNSException(__LINE__, Format(" command %s not support function", name));
    const int kind = set ? kTtSet : kTtInquiry;
    for (size_t i = 0; i < values.size(); ++i) {
      auto first = command->Params.find(static_cast<int>(i));
      if (first == command->Params.end())
        throw RmcCmdNSException(__LINE__, Format(" command %s not support function on parameter %d", name, static_cast<long>(i)));
      auto it = first;
      while (it != command->Params.end() && !UsedFor(*it->second, kind)) ++it;
      if (it == command->Params.end())
        throw RmcCmdNSException(__LINE__, Format(" command %s not support function on parameter %d", name, static_cast<long>(i)));
      ttParam& prototype = *it->second->Value;
      const std::string type = prototype.TypeName();
      const std::string valueType = values[i]->TypeName();
      if (type == "TEXT" || type == "SEL") {
        prototype.SetValueText(values[i]->GetValueText());
      } else if (type == "DEC" || type == "HEX") {
        if (valueType == "TEXT")
          prototype.SetInt64(std::strtoll(values[i]->GetValueText().c_str(), nullptr, 10));
        else if (valueType == "DEC" || valueType == "HEX")
          prototype.SetInt64(values[i]->GetInt64());
      } else {
        throw RmcCmdNSException(__LINE__, Format(" command %s. illigal parameter type[%d]", name, static_cast<long>(i)));
      }
    }
    std::ostringstream out;
    if (!db->MakeCommandText(out, name, kind, request.nSeqNo, 5))
      throw RmcCmdNSException(__LINE__, Format(set ? "set %s is not support command" : "inq %s is not support command", name));
    text = out.str();
    request.dwTime = GetTickCount();
  } catch (const ulvoException&) {
    throw;
  } catch (...) {
    throw RmcOSException(__LINE__, "MakeTTCommand");
  }
}

void CRmc::ConvertReply(const ttCommandV3& reply, std::list<ZeloFuncParam>& out) {
  const CAxTTConverter* converter = node->Converter();
  if (!converter) throw RmcCmdNSException(__LINE__, " no parameter converter.");
  std::list<ZeloFuncParam> records;
  bool converted = false;
  int16_t errorKind = 0;
  int32_t seqNo = reply.SeqNo;
  ttCommandV3 failed;
  const bool errorReply = reply.Category == 'E';
  if (errorReply) {
    if (reply.Params.empty())
      throw RmcCmdNSException(__LINE__, Format("command %s is not suport err type.", reply.Name));
    failed.SetCommandText(UnescapeText(reply.Params[0]->GetValueText()));
    converted = converter->TT2AxErrReply(failed.Name, records);
    seqNo = failed.SeqNo;
    errorKind = failed.CmdType == kCmdSet ? 0 : failed.CmdType == kCmdInquiry ? 1 : 2;
  } else {
    switch (reply.CmdType) {
      case kCmdSet:
      case kCmdExecute: converted = converter->TT2AxSetReply(reply.Name, reply.Params, records); break;
      case kCmdInquiry: converted = converter->TT2AxInqReply(reply.Name, reply.Params, records); break;
      case kCmdNotify: {
        std::list<ZeloFuncParam> unused;
        converted = converter->TT2AxNotify(reply.Name, reply.Params, unused);
        break;
      }
      default:
        throw RmcCmdNSException(__LINE__, Format("command %s is not suport type.", reply.Name));
    }
  }
  if (!converted) throw RmcCmdNSException(__LINE__, Format("command %s is not suport AxI/F conversion.", reply.Name));
  for (ZeloFuncParam& r : records) {
    r.nSeqNo = seqNo;
    if (errorReply) {
      r.nStatus = 4;
      r.nArg = errorKind;
      char text[256];
      std::snprintf(text, sizeof text, "%d I/F [%s] error response from DRP.", r.nParamID, reply.Name.c_str());
      ReportError(ulvoException("RMC/rmc", __LINE__, errorKind == 1 ? 406 : 405, 0, text));
    }
    out.push_back(r);
  }
}

namespace {

// What a set on one head also sets on the other heads of the multiple-attention list.
bool SharedWithListedHeads(int32_t id) {
  return id == 2005 || id == 2034 || id == 2036 || id == 2038 || id == 2068 || id == 3073 || id == 4007 ||
         (id >= 1001 && id <= 1998);
}

}  // namespace

void CRmc::CopyToListedHeads(const ZeloFuncParam& value) {
  if (!SharedWithListedHeads(value.nParamID)) return;
  for (const CAttention& a : kept.attentions) {
    const int32_t head = static_cast<int32_t>(a.head);
    if (head < 1) continue;
    CDrpParameter& store = Store(head);
    if (&store == &Store(lastHead)) continue;  // the head the set was for
    bool changed = false;
    try {
      changed = store.IsChanged(value);
    } catch (const ZeloParamError&) {
    }
    store.Update(value);
    if (changed && value.nParamID != 4007) {
      ZeloFuncParam notice = store.Find(value.nParamID);
      notice.nStatus = kNoticeParameterChanged;
      notice.nCamHead = head;
      PostApi(1009, notice);
    }
  }
}

void CRmc::RestoreListedModes() {
  for (const CAttention& a : kept.attentions)
    if (a.head >= 1) Store(static_cast<int32_t>(a.head)).RestoreMode(a.mode);
}

void CRmc::OnCommandReply(std::string* text) {
  if (!text) return;
  const bool current = text == singleText;
  ttCommandV3 reply;
  try {
    reply.SetCommandText(*text);
  } catch (const ulvoException& e) {
    char message[512];
    std::snprintf(message, sizeof message, "[%s] exception. %s veytt protcol not supported\n",
                  e.message.c_str(), reply.Name.c_str());
    node->LogError(WithMessage(e, message));
  }
  int32_t resultId = 0;
  switch (reply.CmdType) {
    case kCmdSet:
    case kCmdExecute: resultId = IsControl(reply) ? 1004 : 1006; break;
    case kCmdInquiry: resultId = 1008; break;
    case kCmdNotify: resultId = 1009; break;
    default:
      if (reply.Category != 'E') {
        Finished(text);
        throw RmcCmdNSException(__LINE__, "tt-command type is not suport.");
      }
  }
  std::list<ZeloFuncParam> records;
  auto failedWith = [&](const ulvoException& e, const char* format, bool report) {
    char message[512];
    std::snprintf(message, sizeof message, format, e.message.c_str(), reply.Name.c_str());
    if (report)
      ReportError(WithMessage(e, message));
    else
      node->LogError(WithMessage(e, message));
  };
  try {
    ConvertReply(reply, records);
  } catch (const RmcCmdNSException& e) {
    failedWith(e, "[%s] exception. %s Command is not supported!\n", false);
  } catch (const ZeloParamCountMismatch& e) {
    failedWith(e, "[%s] exception. %s Command is parameter count mismatch!\n", true);
  } catch (const ZeloParamError& e) {
    failedWith(e, "[%s] exception. %s Command is AxIF Type missmatch!\n", true);
  } catch (const ulvoException& e) {
    failedWith(e, "[%s] exception. %s Command is other exception occurred!\n", true);
  } catch (...) {
    char message[256];
    std::snprintf(message, sizeof message, "%s Command is system exception(%d) occurred!\n", reply.Name.c_str(), errno);
    ReportError(ulvoException("RMC/rmc", __LINE__, 401, errno, message));
  }
  const bool errorReply = reply.Category == 'E';
  ttCommandV3 failed;
  if (errorReply && !reply.Params.empty()) {
    try {
      failed.SetCommandText(UnescapeText(reply.Params[0]->GetValueText()));
    } catch (const ulvoException&) {
    }
  }
  bool pollAsked = false;
  for (ZeloFuncParam& r : records) {
    int32_t id = resultId;
    if (errorReply) {
      id = IsControl(failed) ? 1004 : r.nArg == 0 ? 1006 : 1008;
      if (current) PostSelf(id, nullptr, 2);
      if (id == 1004) Store(lastHead).RestoreMode("");  // a refused control: the mode it had
    } else {
      if (current) PostSelf(id, nullptr, 5);
      if (r.nStatus == 0) {
        if (reply.CmdType != kCmdInquiry && r.nParamID != 4007 && !pollAsked && poling != -1) {
          PostSelf(17, nullptr, 1);
          pollAsked = true;
        }
        if (reply.CmdType == kCmdInquiry && r.nParamID == 4005) {
          const CAttention attention(r.strValue);
          if (attention.low != 0 || attention.high != 0) {
            list.attention = attention;
            PostSelf(10, IntData(4), 1);
          }
        }
      } else if (id == 1004) {
        Store(lastHead).RestoreMode("");  // the camera refused the mode
      }
    }
    ZeloFuncParam* pending = node->FindRequest(r);
    const bool setReply = !errorReply && reply.CmdType != kCmdInquiry;
    if (setReply && pending) {
      pending->nStatus = r.nStatus;
      if (r.nParamID != 1502 && r.nParamID != 1673 && r.nParamID != 1674 && r.nParamID != 3001)
        Store(lastHead).Update(*pending);
      if (r.nStatus == 0) CopyToListedHeads(*pending);
    }
    if (setReply && r.nParamID == 1502 && r.nStatus != 0) RestoreListedModes();
    if (!errorReply && reply.CmdType == kCmdInquiry) {
      Store(lastHead).Update(r);
      if (!pending && (r.nParamID == 1053 || r.nParamID == 1804)) {
        r.nParamID = 1804;  // an inquiry of 1804 is answered under 1804
        pending = node->FindRequest(r);
      }
    }
    if (pending && !(setReply && r.nParamID == 4007)) {
      ZeloFuncParam copy = r;
      copy.nSeqNo = pending->nSeqNo;
      copy.nCamHead = lastHead;
      PostApi(id, copy);
    }
  }
  Finished(text);
}

}  // namespace zelov56
