#include "zelov56/IF2TT/AxIf2ttCmd.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "ulvolib/Utility/SplitStringEx.h"
#include "zelov56/IF2TT/AxTTTable.h"
#include "zelov56/IF2TT/DrpParam.h"

namespace zelov56 {

namespace {

constexpr const char* kSource = "IF2TT/AxIf2ttCmd";

const std::string& RequestText(const ZeloFuncParam& r) {
  if (r.nType != ZFP_TEXT) throw ZeloParamError(kSource, __LINE__);
  return r.strValue;
}

std::unique_ptr<ttParam> Text(const std::string& text) { return std::make_unique<ttStr>(text); }
std::unique_ptr<ttParam> Dec(int64_t value) {
  auto d = std::make_unique<ttDecVal>();
  d->value = value;
  return d;
}

// Pieces between separators; a trailing separator gives no trailing piece.
void CutAt(const std::string& text, char separator, ttParamList& out) {
  out.clear();
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t next = text.find(separator, pos);
    if (next == std::string::npos) break;
    out.push_back(Text(text.substr(pos, next - pos)));
    pos = next + 1;
  }
  if (pos < text.size()) out.push_back(Text(text.substr(pos)));
}

std::string Trim(const std::string& text) {
  const size_t a = text.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  return text.substr(a, text.find_last_not_of(" \t\r\n") - a + 1);
}

bool IsNumber(const ttParam& p) {
  const std::string type = p.TypeName();
  return type == "DEC" || type == "HEX";
}

// Runs a reply converter's body; record-access errors mark the record with status 11.
template <class Body>
ZeloFuncParam Converted(ZeloFuncParam record, Body&& body) {
  record.nSeqNo = -1;
  record.nStatus = 0;
  try {
    body(record);
  } catch (const ZeloParamException&) {
    record.nStatus = 11;
  }
  return record;
}

ZeloFuncParam JoinedText(const ttParamList& p, int32_t id, const char* separator) {
  return Converted(ZeloFuncParamS(id, "", 0), [&](ZeloFuncParam& r) {
    for (size_t i = 0; i < p.size(); ++i) {
      const std::string type = p[i]->TypeName();
      std::string piece;
      if (type == "TEXT") {
        piece = p[i]->GetValueText();
      } else if (type == "HEX") {
        piece = std::to_string(static_cast<long>(static_cast<int32_t>(p[i]->GetUInt64() & 0xFFFFFFFFu)));
      } else if (type == "DEC") {
        piece = std::to_string(p[i]->GetInt64());
      } else {
        throw ZeloParamError(kSource, __LINE__);
      }
      r.strValue += (i ? separator : "") + piece;
    }
  });
}

}  // namespace

// ---- build converters ----

bool Ax2TTNone(const ZeloFuncParam&, ttParamList&) { return true; }

bool Ax2TTNum(const ZeloFuncParam& r, ttParamList& out) {
  out.clear();
  switch (r.nType) {
    case ZFP_BOOL: out.push_back(Dec(r.bValue ? 1 : 0)); break;
    case ZFP_SHORT: out.push_back(Dec(r.sValue)); break;
    case ZFP_LONG: out.push_back(Dec(r.lValue)); break;
    case ZFP_QUAD: out.push_back(Dec(r.llValue)); break;
    default: throw ZeloParamError(kSource, __LINE__);
  }
  return true;
}

bool Ax2TTText(const ZeloFuncParam& r, ttParamList& out) {
  const std::string& text = RequestText(r);
  out.clear();
  out.push_back(Text(text));
  return true;
}

bool Ax2TTSpaceList(const ZeloFuncParam& r, ttParamList& out) {
  CutAt(RequestText(r), ' ', out);
  return true;
}

bool Ax2TTCommaList(const ZeloFuncParam& r, ttParamList& out) {
  CutAt(RequestText(r), ',', out);
  return true;
}

bool Ax2TTFirstWord(const ZeloFuncParam& r, ttParamList& out) {
  const std::string& text = RequestText(r);
  out.clear();
  if (text.empty()) return true;
  const size_t space = text.find(' ');
  if (space == std::string::npos) {
    out.push_back(Text(text));
    return true;
  }
  out.push_back(Text(text.substr(0, space)));
  if (space + 1 < text.size()) out.push_back(Text(text.substr(space + 1)));
  return true;
}

bool Ax2TTArg(const ZeloFuncParam& r, ttParamList& out) {
  out.clear();
  out.push_back(Dec(r.nArg));
  return true;
}

bool Ax2TTThreeLongs(const ZeloFuncParam& r, ttParamList& out) {
  const std::string text = Trim(RequestText(r));
  out.clear();
  long a = 0, b = 0, c = 0;
  if (!text.empty()) std::sscanf(text.c_str(), "%ld %ld %ld", &a, &b, &c);
  for (long v : {a, b, c}) out.push_back(Dec(v));
  return true;
}

bool Ax2TTFields(const ZeloFuncParam& r, ttParamList& out) {
  const std::string& text = RequestText(r);
  out.clear();
  std::vector<std::string> fields;
  ulvo::SplitStringEx(fields, text, ',', '\n', false);
  for (const std::string& f : fields) out.push_back(Text(f));
  return true;
}

// ---- reply converters ----

ZeloFuncParam TT2AxNone(const ttParamList&, int32_t id) { return ZeloFuncParamN(id, -1); }

ZeloFuncParam TT2AxLong(const ttParamList& p, int32_t id) {
  return Converted(ZeloFuncParamL(id, 0, 0), [&](ZeloFuncParam& r) {
    if (p.size() != 1) throw ZeloParamCountMismatch(kSource, __LINE__, id);
    if (!IsNumber(*p[0])) throw ZeloParamError(kSource, __LINE__);
    r.lValue = static_cast<int32_t>(p[0]->GetUInt64() & 0xFFFFFFFFu);
  });
}

ZeloFuncParam TT2AxSpaceText(const ttParamList& p, int32_t id) { return JoinedText(p, id, " "); }
ZeloFuncParam TT2AxCommaText(const ttParamList& p, int32_t id) { return JoinedText(p, id, ","); }

ZeloFuncParam TT2AxAttention(const ttParamList& p, int32_t id) {
  return Converted(ZeloFuncParamS(id, "", 0), [&](ZeloFuncParam& r) {
    if (p.size() < 5) throw ZeloParamError(kSource, __LINE__);
    const std::string flags = p[0]->GetValueText();
    const std::string time = p[3]->GetValueText();
    const std::string mode = p[4]->GetValueText();
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, ",%" PRId64 ",%" PRId64 ",", p[1]->GetInt64(), p[2]->GetInt64());
    r.strValue = (flags.empty() ? "0000000000000000" : flags) + numbers +
                 (time.empty() ? "**/**/** **:**:**.******" : time) + "," + (mode.empty() ? "WAIT" : mode);
  });
}

ZeloFuncParam TT2AxResult(const ttParamList& p, int32_t id) {
  return Converted(ZeloFuncParamS(id, "", 0), [&](ZeloFuncParam& r) {
    if (p.size() != 2 && p.size() != 3) throw ZeloParamCountMismatch(kSource, __LINE__, id);
    const ttParam& code = *p[p.size() - 2];
    const ttParam& message = *p[p.size() - 1];
    if (!IsNumber(code)) throw ZeloParamError(kSource, __LINE__);
    const int32_t value = static_cast<int32_t>(code.GetUInt64() & 0xFFFFFFFFu);
    r.nStatus = value != 0 ? value + 100 : 0;
    if (std::string(message.TypeName()) != "TEXT") throw ZeloParamCountMismatch(kSource, __LINE__, id);
    r.strValue = message.GetValueText();
  });
}

// ---- the converter ----

namespace {

BuildConverter BuildOf(char letter) {
  switch (letter) {
    case 'N': return Ax2TTNum;
    case 'T': return Ax2TTText;
    case 'S': return Ax2TTSpaceList;
    case 'C': return Ax2TTCommaList;
    case 'F': return Ax2TTFirstWord;
    case 'A': return Ax2TTArg;
    case '3': return Ax2TTThreeLongs;
    case 'V': return Ax2TTFields;
    case '0': return nullptr;
    default: return Ax2TTNone;
  }
}

ReplyConverter ReplyOf(char letter) {
  switch (letter) {
    case 'R': return TT2AxResult;
    case 's': return TT2AxSpaceText;
    case 'c': return TT2AxCommaText;
    case 'L': return TT2AxLong;
    case 'W': return TT2AxAttention;
    case '0': return nullptr;
    default: return TT2AxNone;
  }
}

}  // namespace

CAxTTConverter::CAxTTConverter(const std::vector<AxTTRow>& rows) {
  entries_.reserve(rows.size());
  for (const AxTTRow& row : rows) {
    // A row that repeats an earlier one (same id and name) would give a second record of the
    // same parameter from every reply: it is kept in the table but not visited again.
    bool repeat = false;
    for (const auto& e : entries_) repeat = repeat || (e.nID == row.id && e.strTTName == row.name);
    repeats_.push_back(repeat);
    entries_.emplace_back(row.id, row.name, row.notifyKind, BuildOf(row.codes[0]),
                          ReplyOf(row.codes[1]), BuildOf(row.codes[2]), ReplyOf(row.codes[3]),
                          TT2AxNone);
  }
}

bool CAxTTConverter::Visits(size_t index, const std::string& name) const {
  return !repeats_[index] && entries_[index].strTTName == name;
}

const CAxTTParamConverter* CAxTTConverter::FindById(int32_t id) const {
  for (const auto& e : entries_)
    if (e.nID == id) return &e;
  return nullptr;
}

bool CAxTTConverter::Ax2TTSet(const ZeloFuncParam& request, CDrpParameter& store,
                              std::string& name, ttParamList& out) const {
  const int32_t id = request.nParamID;
  if (id == 2502 || id == 2503 || id == 2504 || id == 2514) {
    if (!request.Has(ZFP_TEXT)) throw ZeloParamError(kSource, __LINE__);
    name = "R_CFSZ";
    int32_t index = -1;
    if (id == 2514) {
      if (request.strValue != "TRUE") throw ZeloParamError(kSource, __LINE__);
      index = 0;
    } else if (id == 2503) {
      int width = 0, height = 0;
      if (std::sscanf(request.strValue.c_str(), "%dx%d", &width, &height) == 2)
        index = store.FszIndexForSize(width, height);
    } else {
      index = store.FszIndexForRate(static_cast<int32_t>(std::atol(request.strValue.c_str())));
    }
    if (index == -1) throw ZeloParamError(kSource, __LINE__);
    out.push_back(Dec(index));
    return true;
  }
  const CAxTTParamConverter* found = FindById(id);
  if (!found || !found->pfnSet) throw ZeloCommandNSError(kSource, __LINE__);
  name = found->strTTName;
  try {
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (!Visits(i, name)) continue;
      const CAxTTParamConverter& e = entries_[i];
      const ZeloFuncParam stored = store.Find(e.nID);
      if (e.pfnSet) e.pfnSet(&e == found ? request : stored, out);
    }
  } catch (const ZeloParamError& e) {
    out.clear();
    throw ZeloParamError(e);
  } catch (const ulvoException& e) {
    out.clear();
    throw ulvoException(e);
  }
  return true;
}

bool CAxTTConverter::Ax2TTInq(const ZeloFuncParam& request, CDrpParameter&, std::string& name,
                              ttParamList& out) const {
  const CAxTTParamConverter* found = FindById(request.nParamID);
  if (!found) throw ZeloCommandNSError(kSource, __LINE__);
  name = found->strTTName;
  try {
    if (found->pfnInq) found->pfnInq(request, out);
  } catch (const ulvoException&) {
    out.clear();
    return false;
  }
  return true;
}

bool CAxTTConverter::TT2AxSetReply(const std::string& name, const ttParamList& params,
                                   std::list<ZeloFuncParam>& out) const {
  bool any = false;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (!Visits(i, name)) continue;
    const CAxTTParamConverter& e = entries_[i];
    any = true;
    if (!e.pfnSetReply) continue;
    ZeloFuncParam r = e.SetReply(params);
    if (r.nType != 0) out.push_back(r);
  }
  return any;
}

bool CAxTTConverter::TT2AxInqReply(const std::string& name, const ttParamList& params,
                                   std::list<ZeloFuncParam>& out) const {
  bool any = false;
  const bool error = IsErrReply(params);
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (!Visits(i, name)) continue;
    const CAxTTParamConverter& e = entries_[i];
    any = true;
    if (!e.pfnInqReply) continue;
    ZeloFuncParam r = e.InqReply(params);
    if (error) {
      r.nStatus = TT2AxResult(params, e.nID).nStatus;
      out.push_back(r);
    } else if (r.nType != 0) {
      out.push_back(r);
    }
  }
  return any;
}

bool CAxTTConverter::TT2AxNotify(const std::string& name, const ttParamList& params,
                                 std::list<ZeloFuncParam>& out) const {
  bool any = false;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (!Visits(i, name)) continue;
    const CAxTTParamConverter& e = entries_[i];
    any = true;
    ZeloFuncParam r = e.Notify(params);
    if (r.nType != 0) {
      r.nStatus = e.nNotifyKind;
      out.push_back(r);
    }
  }
  return any;
}

bool CAxTTConverter::TT2AxErrReply(const std::string& name, std::list<ZeloFuncParam>& out) const {
  bool any = false;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (!Visits(i, name)) continue;
    const CAxTTParamConverter& e = entries_[i];
    any = true;
    out.push_back(ZeloFuncParam(0, e.nID, -1, -1));
  }
  return any;
}

bool CAxTTConverter::IsErrReply(const ttParamList& params) {
  return params.size() == 3 && std::string(params[0]->TypeName()) == "TEXT" &&
         params[0]->GetValueText() == "@ERR";
}

}  // namespace zelov56
