#pragma once
// Conversion between parameter ids and tt commands: for a set or inquiry request the command
// name and parameters to send, for a reply, an error reply or a notification the request
// records that travel back. Each row of the camera family's id table holds a parameter id, the
// command name and five converters.

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "zelov56/Commands/TtDb.h"
#include "zelov56/IF2TT/AxTTTable.h"
#include "zelov56/IF2TT/ZeloFParam.h"

namespace zelov56 {

class CDrpParameter;

using ttParamList = std::vector<std::unique_ptr<ttParam>>;
using BuildConverter = bool (*)(const ZeloFuncParam& request, ttParamList& out);
using ReplyConverter = ZeloFuncParam (*)(const ttParamList& params, int32_t id);

class CAxTTParamConverter {
 public:
  CAxTTParamConverter(int32_t id, std::string name, int32_t notifyKind, BuildConverter set,
                      ReplyConverter setReply, BuildConverter inq, ReplyConverter inqReply,
                      ReplyConverter notify)
      : nID(id), strTTName(std::move(name)), nNotifyKind(notifyKind), pfnSet(set),
        pfnSetReply(setReply), pfnInq(inq), pfnInqReply(inqReply), pfnNotify(notify) {}
  virtual ~CAxTTParamConverter() = default;

  ZeloFuncParam SetReply(const ttParamList& p) const { return pfnSetReply(p, nID); }
  ZeloFuncParam InqReply(const ttParamList& p) const { return pfnInqReply(p, nID); }
  ZeloFuncParam Notify(const ttParamList& p) const { return pfnNotify(p, nID); }

  int32_t nID;
  std::string strTTName;
  int32_t nNotifyKind;
  BuildConverter pfnSet;       // null: the entry has no set converter
  ReplyConverter pfnSetReply;  // null: no set-reply converter
  BuildConverter pfnInq;
  ReplyConverter pfnInqReply;
  ReplyConverter pfnNotify;
};

class CAxTTConverter {
 public:
  // Built from a camera family's id table (the WK cameras' by default).
  explicit CAxTTConverter(const std::vector<AxTTRow>& rows = AxTTRows());
  virtual ~CAxTTConverter() = default;

  // The command of a set or control request with its parameters; throws ZeloCommandNSError,
  // ZeloParamError or ulvoException (the list is then empty).
  bool Ax2TTSet(const ZeloFuncParam& request, CDrpParameter& store, std::string& name,
                ttParamList& out) const;
  // The command of an inquiry; false (empty list) when its converter fails; throws
  // ZeloCommandNSError for an id without an entry.
  bool Ax2TTInq(const ZeloFuncParam& request, CDrpParameter& store, std::string& name,
                ttParamList& out) const;
  // Records of a reply; false when no entry has the name.
  bool TT2AxSetReply(const std::string& name, const ttParamList& params,
                     std::list<ZeloFuncParam>& out) const;
  bool TT2AxInqReply(const std::string& name, const ttParamList& params,
                     std::list<ZeloFuncParam>& out) const;
  bool TT2AxNotify(const std::string& name, const ttParamList& params,
                   std::list<ZeloFuncParam>& out) const;
  bool TT2AxErrReply(const std::string& name, std::list<ZeloFuncParam>& out) const;
  // Three parameters, the first the text "@ERR".
  static bool IsErrReply(const ttParamList& params);
  // The V5 build's names of the same conversions.
  bool ToSetCommand(const ZeloFuncParam& request, CDrpParameter& store, std::string& name, ttParamList& out) const {
    return Ax2TTSet(request, store, name, out);
  }
  bool ToInqCommand(const ZeloFuncParam& request, CDrpParameter& store, std::string& name, ttParamList& out) const {
    return Ax2TTInq(request, store, name, out);
  }
  bool FromCtrlReply(const std::string& name, const ttParamList& params, std::list<ZeloFuncParam>& out) const {
    return TT2AxSetReply(name, params, out);
  }
  bool FromInqReply(const std::string& name, const ttParamList& params, std::list<ZeloFuncParam>& out) const {
    return TT2AxInqReply(name, params, out);
  }
  bool FromNotice(const std::string& name, const ttParamList& params, std::list<ZeloFuncParam>& out) const {
    return TT2AxNotify(name, params, out);
  }
  bool FromErrorReply(const std::string& name, std::list<ZeloFuncParam>& out) const { return TT2AxErrReply(name, out); }
  static bool IsErrorReply(const ttParamList& params) { return IsErrReply(params); }

  const CAxTTParamConverter* FindById(int32_t id) const;
  const std::vector<CAxTTParamConverter>& Entries() const { return entries_; }

 private:
  // The row has the name and is not a repeat of an earlier row.
  bool Visits(size_t index, const std::string& name) const;

  std::vector<CAxTTParamConverter> entries_;
  std::vector<bool> repeats_;
};

// The converters (public for their tests).
bool Ax2TTNone(const ZeloFuncParam&, ttParamList&);
bool Ax2TTNum(const ZeloFuncParam& r, ttParamList& out);
bool Ax2TTText(const ZeloFuncParam& r, ttParamList& out);
bool Ax2TTSpaceList(const ZeloFuncParam& r, ttParamList& out);
bool Ax2TTCommaList(const ZeloFuncParam& r, ttParamList& out);
bool Ax2TTFirstWord(const ZeloFuncParam& r, ttParamList& out);
bool Ax2TTArg(const ZeloFuncParam& r, ttParamList& out);
bool Ax2TTThreeLongs(const ZeloFuncParam& r, ttParamList& out);
bool Ax2TTFields(const ZeloFuncParam& r, ttParamList& out);
ZeloFuncParam TT2AxNone(const ttParamList&, int32_t id);
ZeloFuncParam TT2AxLong(const ttParamList& p, int32_t id);
ZeloFuncParam TT2AxSpaceText(const ttParamList& p, int32_t id);
ZeloFuncParam TT2AxCommaText(const ttParamList& p, int32_t id);
ZeloFuncParam TT2AxAttention(const ttParamList& p, int32_t id);
ZeloFuncParam TT2AxResult(const ttParamList& p, int32_t id);

// The QV table's names of the same twelve conversions (the QV cameras' list inquiries carry
// their number in the request's argument, as the WK cameras' do).
inline constexpr BuildConverter NoArgs = Ax2TTNone;
inline constexpr BuildConverter SplitTextArgs = Ax2TTSpaceList;
inline constexpr BuildConverter TextArg = Ax2TTText;
inline constexpr BuildConverter NumberArg = Ax2TTNum;
inline constexpr BuildConverter ShortArg = Ax2TTArg;
inline constexpr BuildConverter ThreeNumberArgs = Ax2TTThreeLongs;
inline constexpr ReplyConverter NoValue = TT2AxNone;
inline constexpr ReplyConverter StatusReply = TT2AxResult;
inline constexpr ReplyConverter SpaceJoinedValue = TT2AxSpaceText;
inline constexpr ReplyConverter CommaJoinedValue = TT2AxCommaText;
inline constexpr ReplyConverter LongValue = TT2AxLong;
inline constexpr ReplyConverter AttentionValue = TT2AxAttention;

}  // namespace zelov56
