#pragma once
// The control's translation table between parameter ids and tt commands: 180 rows over 177 ids
// and 137 command names. For every id a row names the tt command and five converters: how a
// set and an inquiry become tt parameters, and how the camera's answer to a set, its answer to
// an inquiry and its notification become parameter values again. The row order decides which
// row wins for an id that occurs twice, in which order the parameter groups of a shared command
// are sent, and in which order the values of a reply come out.
//
// One table is built per control and only read afterwards, by the command channels of all
// nodes without a lock; the catalogue it reads has its own.

#include <cstdint>
#include <string>
#include <vector>

#include "zeloax3/IF2TT/Converters.h"
#include "zeloax3/IF2TT/DrpParam.h"

namespace zeloax3 {

// "Ax2TT Converter not support command.": a parameter id without a row, or a parameter that
// cannot be set.
class ZeloCommandNSError : public ulvoException {
 public:
  explicit ZeloCommandNSError(int line);
};

using ZeloParamList = std::vector<ZeloFuncParam>;

class CAxTTParamConverter {
 public:
  CAxTTParamConverter(std::int32_t id, std::string name, std::int32_t responseId, SetConverter set,
                      ReplyConverter setReply, SetConverter inquiryParams,
                      ReplyConverter inquiryReply, ReplyConverter notification)
      : id(id),
        name(std::move(name)),
        responseId(responseId),
        set(set),
        setReply(setReply),
        inquiryParams(inquiryParams),
        inquiryReply(inquiryReply),
        notification(notification) {}
  virtual ~CAxTTParamConverter() = default;
  CAxTTParamConverter(const CAxTTParamConverter&) = default;

  bool SetParams(const ZeloFuncParam& value, TtParamList& list) const { return set(value, list); }
  ZeloFuncParam SetReplyValue(const TtParamList& reply) const { return setReply(reply, id); }
  ZeloFuncParam InquiryReplyValue(const TtParamList& reply) const { return inquiryReply(reply, id); }
  ZeloFuncParam NotificationValue(const TtParamList& reply) const { return notification(reply, id); }

  std::int32_t id;
  std::string name;
  std::int32_t responseId;  // the status of a notification's values (10009 parameter changed)
  SetConverter set;
  ReplyConverter setReply;
  SetConverter inquiryParams;
  ReplyConverter inquiryReply;
  ReplyConverter notification;
};

class CAxTTConverter : public std::vector<CAxTTParamConverter> {
 public:
  static constexpr std::int32_t kParameterChanged = 10009;

  CAxTTConverter();  // the 180 rows in their order
  virtual ~CAxTTConverter() = default;

  // The tt command and its parameters for a value to set: the whole command, the changed
  // parameter with its new value and the command's other parameters with the catalogue's
  // values. The frame-size and play-range parameters, the live switch and the preview position
  // have rules of their own. ZeloCommandNSError for an id without a row (or a parameter that
  // cannot be set), ZeloParamError for a value of the wrong type or one that fits no frame
  // size, RangeL::illegal for an inverted play range; on any error the list is empty (the name
  // may be set). A play range of a recording not made in burst mode takes the selected segment
  // into the value's index.
  void MakeSetCommand(ZeloFuncParam& value, CDrpParameter& catalogue, std::string& name,
                      TtParamList& list) const;
  // The tt command and its parameters for an inquiry: false (the list empty, the name set) when
  // the inquiry-parameter converter refused the value; ZeloCommandNSError for an id without a
  // row.
  bool MakeInquiryCommand(const ZeloFuncParam& value, const CDrpParameter& catalogue,
                          std::string& name, TtParamList& list) const;

  // A reply's values, one per row of its command name, appended to `out`.
  // True when a row has the name.
  bool ConvertSetReply(const std::string& name, const TtParamList& reply, ZeloParamList& out) const;
  // True when a value was appended. An error reply gives each row's value with the status of
  // the set-reply converter (100 + the camera's code).
  bool ConvertInquiryReply(const std::string& name, const TtParamList& reply, ZeloParamList& out) const;
  // The values get the row's response id as their status. True when a row has the name.
  bool ConvertNotification(const std::string& name, const TtParamList& reply, ZeloParamList& out) const;
  // A value of no type for each row of the failed command. True when a row has the name.
  bool ConvertErrorReply(const std::string& name, ZeloParamList& out) const;

  // Three parameters, the first a TEXT "@ERR".
  static bool IsErrorReply(const TtParamList& reply);
  // Every row's command name followed by "\n", in table order.
  std::string CommandNameList() const;
  // The first row of an id, or null.
  const CAxTTParamConverter* FindRow(std::int32_t id) const;

 private:
  void PlayRangeCommand(ZeloFuncParam& value, CDrpParameter& catalogue, TtParamList& list) const;
  void FrameSizeCommand(const ZeloFuncParam& value, CDrpParameter& catalogue, TtParamList& list) const;
};

}  // namespace zeloax3
