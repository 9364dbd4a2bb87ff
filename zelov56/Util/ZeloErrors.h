#pragma once
// The exceptions of the camera server. All are ulvo::ulvoException records (source, line,
// code, operating-system error, message); the classes let a catcher tell them apart.

#include <cerrno>
#include <string>

#include "ulvolib/Utility/ulvoException.h"

namespace zelov56 {

using ulvo::ulvoException;

// Base of the record-access errors.
class ZeloParamException : public ulvoException {
 public:
  using ulvoException::ulvoException;
};

// A typed access to a record of another type, or a parameter the store does not hold.
class ZeloParamError : public ZeloParamException {
 public:
  ZeloParamError(const char* source, int line)
      : ZeloParamException(source, line, 0, errno, "ZeloParamError") {}
};

// A reply with another number of parameters than its converter needs; code = parameter id.
class ZeloParamCountMismatch : public ZeloParamException {
 public:
  ZeloParamCountMismatch(const char* source, int line, int paramId)
      : ZeloParamException(source, line, paramId, errno,
                           "TT-Command responce parameter count mismatch") {}
};

// A parameter id that the conversion table does not know.
class ZeloCommandNSError : public ulvoException {
 public:
  ZeloCommandNSError(const char* source, int line)
      : ulvoException(source, line, 0, 0, "Ax2TT Converter not support command.") {}
};

// An exception with a new message and otherwise the same record.
inline ulvoException WithMessage(const ulvoException& e, std::string message) {
  ulvoException copy = e;
  copy.message = std::move(message);
  return copy;
}

}  // namespace zelov56
