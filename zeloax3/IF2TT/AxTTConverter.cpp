#include "zeloax3/IF2TT/AxTTConverter.h"

#include <cstdio>
#include <cstdlib>

#include "zeloax3/IF2TT/ConverterSupport.h"

namespace zeloax3 {

using convert::kSource;

ZeloCommandNSError::ZeloCommandNSError(int line)
    : ulvoException(kSource, line, 0, 0, "Ax2TT Converter not support command.") {}

const CAxTTParamConverter* CAxTTConverter::FindRow(std::int32_t id) const {
  for (const CAxTTParamConverter& row : *this)
    if (row.id == id) return &row;
  return nullptr;
}

// ---- set commands ----

void CAxTTConverter::MakeSetCommand(ZeloFuncParam& value, CDrpParameter& catalogue,
                                    std::string& name, TtParamList& list) const {
  const CAxTTParamConverter* row = FindRow(value.funcId);
  try {
    switch (value.funcId) {
      case 1021:
        name = value.GetBool() ? "L_BDP_YCSTART" : "L_BDP_YCABORT";
        return;
      case 1065:
      case 1069: {
        // The preview position: the six numbers of 1065 and the seventh, 1069, in one text.
        if (row == nullptr) throw ZeloCommandNSError(__LINE__);
        name = row->name;
        ZeloFuncParam joined = value.funcId == 1065 ? value : catalogue.Find(1065);
        const std::int32_t seventh =
            value.funcId == 1069 ? value.GetLong() : catalogue.Find(1069).GetLong();
        joined.SetString(joined.GetString() + " " + std::to_string(seventh));
        row->SetParams(joined, list);
        return;
      }
      case 1077:
      case 4012:
        name = "G_CHP_SEL";
        SetNumToDec(value, list);
        return;
      case 2007:
      case 2008:
      case 2027:
      case 2028:
        name = "R_CFSZ";
        FrameSizeCommand(value, catalogue, list);
        return;
      case 3016:
      case 3017:
      case 3037:
        name = "P_PLAYFRMRANGE";
        PlayRangeCommand(value, catalogue, list);
        return;
      default:
        break;
    }
    if (row == nullptr) throw ZeloCommandNSError(__LINE__);
    name = row->name;
    for (const CAxTTParamConverter& each : *this) {
      if (each.name != row->name) continue;
      if (each.id == value.funcId)
        each.SetParams(value, list);
      else
        each.SetParams(catalogue.Find(each.id), list);
    }
    for (const auto& p : list)
      if (p == nullptr) throw ZeloParamError(kSource, __LINE__);  // a position left empty
  } catch (...) {
    list.clear();
    throw;
  }
}

void CAxTTConverter::FrameSizeCommand(const ZeloFuncParam& value, CDrpParameter& catalogue,
                                      TtParamList& list) const {
  std::int32_t index = -1;
  switch (value.funcId) {
    case 2007: {
      const std::int32_t size = value.GetLong();
      index = catalogue.FrameSizeIndex(size >> 16, size & 0xFFFF);
      break;
    }
    case 2028: {
      int width = 0, height = 0;
      if (std::sscanf(value.GetString().c_str(), "%dx%d", &width, &height) == 2)
        index = catalogue.FrameSizeIndex(width, height);
      break;
    }
    case 2008:
      index = catalogue.FrameRateIndex(value.GetLong());
      break;
    case 2027:
      index = catalogue.FrameRateIndex(std::atoi(value.GetString().c_str()));
      break;
    default:
      break;
  }
  if (index < 0) throw ZeloParamError(kSource, __LINE__);
  list.push_back(convert::Dec(index));
}

void CAxTTConverter::PlayRangeCommand(ZeloFuncParam& value, CDrpParameter& catalogue,
                                      TtParamList& list) const {
  std::int32_t begin, end;
  if (value.funcId == 3016) {
    begin = value.GetLong();
    end = catalogue.Find(3017).GetLong();
  } else if (value.funcId == 3017) {
    begin = catalogue.Find(3016).GetLong();
    end = value.GetLong();
  } else {
    begin = value.GetRange().begin;
    end = value.GetRange().end;
  }
  std::int32_t segment;
  if (catalogue.Find(3024).GetShort() == 4) {  // a burst recording: within the value's segment
    segment = value.index;
    SegmentInfo block;
    if (catalogue.FindSegment(segment, block))
      ClipPlayRange(begin, end, block.recordedStart, block.recordedEnd, begin, end);
  } else {
    segment = catalogue.Find(3044).GetLong();
    value.index = static_cast<std::int16_t>(segment);
  }
  if (!RangeL::IsLegal(begin, end)) throw RangeL::illegal{};
  ZeloFuncParamRange range(3037, begin, end, kStatusNew, -1);
  range.index = static_cast<std::int16_t>(segment);
  SetPlayRange(range, list);
}

bool CAxTTConverter::MakeInquiryCommand(const ZeloFuncParam& value, const CDrpParameter&,
                                        std::string& name, TtParamList& list) const {
  const CAxTTParamConverter* row = FindRow(value.funcId);
  if (row == nullptr) throw ZeloCommandNSError(__LINE__);
  name = row->name;
  try {
    row->inquiryParams(value, list);
  } catch (const ulvoException&) {
    list.clear();
    return false;
  }
  return true;
}

// ---- replies ----

bool CAxTTConverter::IsErrorReply(const TtParamList& reply) {
  return reply.size() == 3 && reply[0] != nullptr &&
         std::string(reply[0]->TypeName()) == "TEXT" &&
         static_cast<const ttStr&>(*reply[0]).value == "@ERR";
}

bool CAxTTConverter::ConvertSetReply(const std::string& name, const TtParamList& reply,
                                     ZeloParamList& out) const {
  bool known = false;
  for (const CAxTTParamConverter& row : *this) {
    if (row.name != name) continue;
    known = true;
    ZeloFuncParam value = row.SetReplyValue(reply);
    if (value.type != ZFP_NONE) out.push_back(value);
  }
  return known;
}

bool CAxTTConverter::ConvertInquiryReply(const std::string& name, const TtParamList& reply,
                                         ZeloParamList& out) const {
  const bool error = IsErrorReply(reply);
  bool converted = false;
  for (const CAxTTParamConverter& row : *this) {
    if (row.name != name) continue;
    ZeloFuncParam value = row.InquiryReplyValue(reply);
    if (error) {
      const ZeloFuncParam result = row.SetReplyValue(reply);
      value.status = result.status;
      value.sequence = result.sequence;
    } else if (value.type == ZFP_NONE) {
      continue;
    }
    out.push_back(value);
    converted = true;
  }
  return converted;
}

bool CAxTTConverter::ConvertNotification(const std::string& name, const TtParamList& reply,
                                         ZeloParamList& out) const {
  bool known = false;
  for (const CAxTTParamConverter& row : *this) {
    if (row.name != name) continue;
    known = true;
    ZeloFuncParam value = row.NotificationValue(reply);
    if (value.type == ZFP_NONE) continue;
    value.status = row.responseId;
    out.push_back(value);
  }
  return known;
}

bool CAxTTConverter::ConvertErrorReply(const std::string& name, ZeloParamList& out) const {
  bool known = false;
  for (const CAxTTParamConverter& row : *this) {
    if (row.name != name) continue;
    known = true;
    out.push_back(ZeloFuncParamN(row.id, kStatusNew, -1));
  }
  return known;
}

std::string CAxTTConverter::CommandNameList() const {
  std::string text;
  for (const CAxTTParamConverter& row : *this) text += row.name + "\n";
  return text;
}

}  // namespace zeloax3
