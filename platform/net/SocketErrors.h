#pragma once
// Socket error numbers as the camera protocols report them: the numbering that callers pass on
// in events and status codes (10060 time-out, 10061 refused, 10022 invalid, ...), mapped from
// the system's errno values.

#include <cstdint>

namespace platform::net {

inline constexpr int32_t SOCKET_ERROR = -1;
inline constexpr int INVALID_SOCKET = -1;

inline constexpr int WSAEINTR = 10004;
inline constexpr int WSAEBADF = 10009;
inline constexpr int WSAEACCES = 10013;
inline constexpr int WSAEFAULT = 10014;
inline constexpr int WSAEINVAL = 10022;
inline constexpr int WSAEMFILE = 10024;
inline constexpr int WSAEWOULDBLOCK = 10035;
inline constexpr int WSAEINPROGRESS = 10036;
inline constexpr int WSAENOTSOCK = 10038;
inline constexpr int WSAEMSGSIZE = 10040;
inline constexpr int WSAEADDRINUSE = 10048;
inline constexpr int WSAEADDRNOTAVAIL = 10049;
inline constexpr int WSAENETDOWN = 10050;
inline constexpr int WSAENETUNREACH = 10051;
inline constexpr int WSAECONNABORTED = 10053;
inline constexpr int WSAECONNRESET = 10054;
inline constexpr int WSAENOBUFS = 10055;
inline constexpr int WSAENOTCONN = 10057;
inline constexpr int WSAESHUTDOWN = 10058;
inline constexpr int WSAETIMEDOUT = 10060;
inline constexpr int WSAECONNREFUSED = 10061;
inline constexpr int WSAEHOSTUNREACH = 10065;

// The number of an errno value (0 stays 0; an errno without its own number gives 10000 + errno).
int SocketErrorFromErrno(int error);
// The errno value of a socket error number, for the system's own text of it; a number below
// 10000 is taken as an errno value already.
int ErrnoFromSocketError(int number);

}  // namespace platform::net
