#pragma once
// The errors of the socket threads (source "zeloax3/SIO/SockClientThread"):
//   701 SockOSException       a failed write, or any unexpected failure of a read or write
//   702 SockConnectException  a failure of a data connection's connect sequence
//   703 InvalidTokenException a token that fails its head checks, does not fit its buffer or
//                             arrives short

#include <string>

#include "ulvolib/Utility/ulvoException.h"

namespace zeloax3 {

inline constexpr int kSockOSError = 701;
inline constexpr int kSockConnectError = 702;
inline constexpr int kInvalidToken = 703;
inline constexpr const char* kSockSource = "zeloax3/SIO/SockClientThread";

class SockOSException : public ulvo::ulvoException {
 public:
  SockOSException(int line, const std::string& text, int osError)
      : ulvoException(kSockSource, line, kSockOSError, osError, text + "OS exception occured.") {}
};

class SockConnectException : public ulvo::ulvoException {
 public:
  SockConnectException(int line, int socketError)
      : ulvoException(kSockSource, line, kSockConnectError, socketError, "os error occured.") {}
};

class InvalidTokenException : public ulvo::ulvoException {
 public:
  InvalidTokenException(int line, const std::string& text)
      : ulvoException(kSockSource, line, kInvalidToken, 0, text) {}
};

}  // namespace zeloax3
