#include "zeloax3/RMC/RmcErrors.h"

#include <cstdio>
#include <map>

namespace zeloax3 {

RmcOSException::RmcOSException(int line, const std::string& context, int osError)
    : ulvoException(kRmcSource, line, kRmcOSError, osError, context + "os error occured.") {}

RmcCmdNSException::RmcCmdNSException(const char* file, int line, const std::string& text,
                                     int osError)
    : ulvoException(file, line, kRmcCmdNotSupported, osError, text) {}

RmcCmdQueFullException::RmcCmdQueFullException(int line, int osError)
    : ulvoException(kRmcSource, line, kRmcCmdQueueFull, osError, "Command Queue is full!") {}

namespace {

std::string NotRespondingText(std::int32_t id) {
  char text[64];
  std::snprintf(text, sizeof text, "ID %d is not responding.", id);
  return text;
}

}  // namespace

RmcCmdNotRespondingException::RmcCmdNotRespondingException(int line, std::int32_t id)
    : ulvoException(kRmcSource, line, kRmcNotResponding, 0, NotRespondingText(id)) {}

RmcMsgQNotFind::RmcMsgQNotFind(int line, const std::string& context)
    : ulvoException(kRmcSource, line, kRmcMsgQNotFind, 0, context + "API MessageQue Not Find.") {}

std::string RmcStatusText(std::int32_t status) {
  static const std::map<std::int32_t, const char*> kTexts = {
      {1, "Zelo status is bussy "},
      {2, "Node already connected "},
      {3, "Node not connected "},
      {4, "Zelo command not support "},
      {5, "TORMAVEX connection error "},
      {6, "TORMAVEX command not responding "},
      {7, "command timeout occured "},
      {8, "Zelo command queue is full "},
      {9, "Zelo OS error occured "},
      {10, "receive command illegal format "},
      {11, "receive command illegal parameter "},
      {12, "Zelo fail open fail "},
      {13, "Zelo CTLP connection fail "},
      {14, "TORMAVEX command not responding "},
      {15, "receive TIFF header illigal format "},
      {16, "command aborted couse user request "},
      {17, "command aborted couse TORMAVEX canceled "},
  };
  const auto it = kTexts.find(status);
  return it == kTexts.end() ? "unknown status " : it->second;
}

}  // namespace zeloax3
