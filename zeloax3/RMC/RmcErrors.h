#pragma once
// The error records of the command channel (codes 401 to 407) and the texts of the status
// codes that travel in a parameter value's status word (1 to 17).

#include <cstdint>
#include <string>

#include "ulvolib/Utility/ulvoException.h"

namespace zeloax3 {

using ulvo::ulvoException;

inline constexpr const char* kRmcSource = "RMC/rmc";

inline constexpr int kRmcOSError = 401;
inline constexpr int kRmcCmdNotSupported = 402;
inline constexpr int kRmcCmdQueueFull = 403;
inline constexpr int kRmcNotResponding = 404;
inline constexpr int kRmcSetErrorReply = 405;
inline constexpr int kRmcInquiryErrorReply = 406;
inline constexpr int kRmcMsgQNotFind = 407;

// Status codes the channel sets itself.
inline constexpr std::int32_t kStatusBusy = 1;
inline constexpr std::int32_t kStatusNotConnected = 3;
inline constexpr std::int32_t kStatusNotSupported = 4;
inline constexpr std::int32_t kStatusTimeout = 7;
inline constexpr std::int32_t kStatusIllegalParameter = 11;
inline constexpr std::int32_t kStatusLinkLost = 13;
inline constexpr std::int32_t kStatusUserAbort = 16;
// Data of the failure notices 1005 and 1004.
inline constexpr std::int32_t kNoticeOutsideMask = 21;
inline constexpr std::int32_t kNoticeInqAllTimedOut = 22;

// 401: an unexpected failure; the context text followed by "os error occured.".
class RmcOSException : public ulvoException {
 public:
  RmcOSException(int line, const std::string& context, int osError);
};

// 402: a command the camera, the table or the database does not support.
class RmcCmdNSException : public ulvoException {
 public:
  RmcCmdNSException(const char* file, int line, const std::string& text, int osError = 0);
};

// 403: "Command Queue is full!" (no send slot).
class RmcCmdQueFullException : public ulvoException {
 public:
  RmcCmdQueFullException(int line, int osError);
};

// 404: "ID %d is not responding.".
class RmcCmdNotRespondingException : public ulvoException {
 public:
  RmcCmdNotRespondingException(int line, std::int32_t id);
};

// 407: the context text followed by "API MessageQue Not Find.".
class RmcMsgQNotFind : public ulvoException {
 public:
  RmcMsgQNotFind(int line, const std::string& context);
};

// The text of a status code (each ends with a blank); "unknown status " for a code without one.
std::string RmcStatusText(std::int32_t status);

}  // namespace zeloax3
